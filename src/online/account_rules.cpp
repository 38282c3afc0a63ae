/*
 * Pure account rules: the byte class of each character decides validity, and the field's length
 * rules follow. The profile is three text lines with an enciphered password. The rating keeps a
 * running total T recovered from the games count K and rating R, so a start charge can be taken
 * and later refunded exactly. Cycle, session and bonus helpers map counts to places and places to
 * Qexs.
 */
#include "account_rules.h"

#include <cmath>
#include <cstdio>

#include "text_cipher.h"

namespace vantorn::online {

namespace {

bool isLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) {
  switch (c) {
    case '!':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '@':
    case '_': return true;
    default: return false;
  }
}
bool allowed(char c) { return isLatinLetter(c) || isDigit(c) || isSign(c) || isCyrillicLetter(c); }

// Allowed characters only; then Cyrillic or Latin.
Validity classify(std::string_view text) {
  // One Cyrillic byte anywhere makes the whole text Cyrillic; Latin means only that none was seen.
  bool cyrillic = false;
  for (char c : text) {
    // The first disallowed byte ends the scan, so a long text with an early blank returns at once.
    if (!allowed(c)) return Validity::Invalid;
    cyrillic = cyrillic || isCyrillicLetter(c);
  }
  return cyrillic ? Validity::Cyrillic : Validity::Latin;
}

}  // namespace

bool isCyrillicLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xC0 || b == 0xA8 || b == 0xB8;  // А..я, Ё, ё in Windows-1251
}

Validity validateAccount(std::string_view text, AccountField field) {
  if (text.empty()) return Validity::Latin;
  const Validity v = classify(text);
  // Typed checks one keystroke, so only the character classes apply, not lengths.
  if (field == AccountField::Typed || v == Validity::Invalid) return v;
  if (text.size() == 1) return Validity::Invalid;
  const std::size_t n = text.size();
  switch (field) {
    case AccountField::Nick:
      if (n > 12) return Validity::Invalid;
      break;
    // The city alone keeps a Cyrillic result; e.g. a 10-byte Cyrillic city gives Cyrillic, and a
    // 16-byte one gives Invalid.
    case AccountField::City: return n > 15 ? Validity::Invalid : v;
    case AccountField::Password:
      if (n < 4 || n > 12) return Validity::Invalid;
      break;
    case AccountField::EMail: {
      if (n > 30) return Validity::Invalid;
      bool at = false;  // "@" at a position 2 .. length-1, counting from 1
      // Indices 1 to n-2 are searched, so "@ab" and "ab@" fail and "a@b" passes.
      for (std::size_t i = 1; i + 1 < n; ++i) at = at || text[i] == '@';
      if (!at) return Validity::Invalid;
      break;
    }
    case AccountField::Typed: break;
  }
  // Nick, password and e-mail get here; any Cyrillic byte in them is invalid.
  return v == Validity::Cyrillic ? Validity::Invalid : v;
}

bool mayTypeIntoAccount(char c, AccountField field) {
  const Validity v = validateAccount(std::string_view(&c, 1), AccountField::Typed);
  if (v == Validity::Invalid) return false;
  // A Latin letter, digit or sign may go into any field; a Cyrillic letter only into City.
  return v == Validity::Latin || field == AccountField::City;
}

Validity validatePassport(std::string_view text, bool city) {
  // An empty passport text passes to classify and comes out Latin.
  if (text.size() > (city ? 15u : 12u) || text.size() == 1) return Validity::Invalid;
  return classify(text);
}

// Every allowed byte may be typed, Cyrillic included, since the passport accepts Cyrillic in both
// fields.
bool mayTypeIntoPassport(char c) { return allowed(c); }

std::string writeProfile(const std::string& nick, const std::string& password) {
  return std::string(kProfileHeader) + "\r\n" + nick + "\r\n" + encipher(password, kAccountKey) +
         "\r\n";
}

std::optional<Profile> readProfile(std::string_view bytes) {
  // Lines end with CR LF; a bare LF is taken too.
  std::string lines[3];
  std::size_t pos = 0;
  // After a line with no newline, pos becomes size + 1 and the remaining lines stay empty.
  for (int i = 0; i < 3 && pos <= bytes.size(); ++i) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines[i] = std::string(line);
    pos = end + 1;
  }
  if (lines[0] != kProfileHeader) return std::nullopt;
  Profile p;
  p.nick = lines[1];
  // A password that fails to decipher becomes empty rather than failing the read.
  p.password = decipher(lines[2], kAccountKey).value_or(std::string());
  for (char& c : p.password)
    if (c == ' ' || c == '#' || c == '$') c = '-';
  return p;
}

double ratingTotal(int64_t games, double rating) {
  const double k = static_cast<double>(games);
  // T = K * (R - K / 30); e.g. K 10 and R 5 give about 46.667.
  return k * (rating - k / kCycleLength);
}

double ratingOf(double total, int64_t games) {
  // With no games the rating is defined as 0, which also avoids dividing by zero.
  if (games <= 0) return 0;
  const double k = static_cast<double>(games);
  return total / k + k / kCycleLength;
}

double ratingAtStart(int64_t games, double rating, int m) {
  // Continuing K 10, R 5 with m 1: T - 1000 is about -953.333 over 11 games, giving about -86.300.
  return ratingOf(ratingTotal(games, rating) - kStartCharge, games + m);
}

double ratingAtEnd(int64_t games, double rating, int64_t result) {
  if (games <= 0) return rating;  // no charged game to settle
  // Settling that game with result 0: T is back to about 46.667 over K 11, giving about 4.609.
  return ratingOf(ratingTotal(games, rating) + kStartCharge + static_cast<double>(result), games);
}

TQexGame gameAtEnd(const TQexGame& read, int32_t keptKonL, int m, int64_t result,
                   int32_t cycleScore) {
  TQexGame g = read;
  g.Rating = ratingAtEnd(read.Kon, read.Rating, result);
  // The cycle closes when the kept count plus this game's m reaches 30; the best score is then
  // kept and the cycle counters reset.
  if (keptKonL + m >= kCycleLength) {
    if (cycleScore > g.Best) g.Best = cycleScore;
    g.Sessions += 1;
    g.KonL = 0;
    g.Score = 0;
  } else {
    g.KonL = keptKonL + m;
    g.Score = cycleScore;
  }
  return g;
}

int cyclePlace(int64_t n) {
  // The double modulo maps negatives into 0..29: 31 gives 1, 0 gives 30, -1 gives 29.
  const int64_t r = ((n % kCycleLength) + kCycleLength) % kCycleLength;
  return r == 0 ? kCycleLength : static_cast<int>(r);
}

int sessionPlace(int64_t n, int m) {
  // A session of one game or fewer always has place 1.
  if (m <= 1) return 1;
  const int64_t r = ((n % m) + m) % m;
  return r == 0 ? m : static_cast<int>(r);
}

int cycleBonus(int64_t place) {
  if (place == 1) return 25;
  if (place >= 2 && place <= 10) return 10;
  return 0;
}

std::string ratingText(double rating) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(rating) ? rating : 0.0);
  std::string s = buf;
  // Small negatives such as -0.0004 round to "-0.000" and are shown unsigned.
  if (s == "-0.000") s = "0.000";
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

TransferCheck checkTransfer(int64_t amount, int64_t balance) {
  // NotEnough is tested first, so amount 0 against a balance of -5 gives NotEnough, not Empty.
  if (amount > balance) return TransferCheck::NotEnough;
  if (amount <= 0) return TransferCheck::Empty;
  return TransferCheck::Ok;
}

}  // namespace vantorn::online
