/*
 * Computes the twelve per-game statistics counters and reads and writes the chat and news state
 * files. It also converts chat text to and from its wire form and counts timer ticks for the
 * background checks. lines and number are a lenient reader shared by both state files.
 */
#include "rankings.h"

#include <charconv>
#include <vector>

#include "account_rules.h"

namespace vantorn::online {

namespace {

constexpr int64_t kSeriesLength = 30;

std::vector<std::string_view> lines(std::string_view bytes) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
      // No empty entry is added at the very end, so "5\r\n" gives one line. Each lone '\r' or '\n'
      // still ends a line, so "\r\r" gives two empty lines.
      if (i == bytes.size() && start == i) break;
      out.push_back(bytes.substr(start, i - start));
      if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return out;
}

// A whole decimal number (blanks around it allowed); 0 for anything else.
int64_t number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Overflow, a sign alone, trailing text, or an empty or blank-only string all give 0.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

}  // namespace

std::array<int32_t, 12> gameCounters(const FinishedGame& g) {
  std::array<int32_t, 12> r{};
  if (g.mode == GameMode::Local) {
    r[0] = 1;
    // Games 30 and 60 set r[1]; game 0 or a negative number never does.
    if (g.gameNumber > 0 && g.gameNumber % kSeriesLength == 0) r[1] = 1;
    if (g.result > 0) r[2] = g.result;
    if (g.result < 0) r[3] = -g.result;
  } else if (g.mode == GameMode::Network) {
    // Only the host reports a network game, with its connection's game count; otherwise all twelve
    // stay 0.
    if (g.host) r[4] = static_cast<int32_t>(g.sessionGames);
  } else if (g.seat == 1) {
    r[5] = 1;
  }
  return r;
}

ChatState readChatState(std::string_view bytes) {
  const auto l = lines(bytes);
  ChatState s;
  // An empty file reads as lastSeen 0, not the default 1 of ChatState.
  s.lastSeen = l.empty() ? 0 : number(l[0]);
  s.lastAtBottom = l.size() > 1 && l[1] == "1";
  s.openOnNew = l.size() > 2 && l[2] == "1";
  return s;
}

std::string writeChatState(const ChatState& s) {
  return std::to_string(s.lastSeen) + "\r\n" + (s.lastAtBottom ? "1" : "0") + "\r\n" +
         (s.openOnNew ? "1" : "0") + "\r\n";
}

int64_t readNewsState(std::string_view bytes) {
  const auto l = lines(bytes);
  return l.empty() ? 0 : number(l[0]);
}

std::string writeNewsState(int64_t n) { return std::to_string(n) + "\r\n"; }

std::string chatWire(std::string_view text) {
  std::string out(text);
  // Chat keeps the characters a passport may hold; anything else goes out as "_".
  for (char& c : out)
    if (!mayTypeIntoPassport(c)) c = '_';
  return out;
}

std::string chatShown(std::string_view wire) {
  std::string out(wire);
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

std::string chatStamp(std::string_view time, std::string_view date, std::string_view title) {
  std::string s(time);
  s += '_';
  s += date;
  s += '_';
  s += title;
  return chatWire(s);
}

CheckTick CheckSchedule::menuShownFirst() { return {true, true}; }

CheckTick CheckSchedule::tick(bool menuShown, bool newsWaiting, bool chatWaiting) {
  ++ticks_;
  CheckTick t;
  // The counter starts at 0 and is raised first, so news can come on ticks 3, 6, 9 and chat on
  // ticks 90, 180. menuShownFirst leaves the counter alone.
  t.news = menuShown && !newsWaiting && ticks_ % 3 == 0;
  t.chat = !chatWaiting && ticks_ % 90 == 0;
  return t;
}

}  // namespace vantorn::online
