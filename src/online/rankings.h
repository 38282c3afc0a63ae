// The rules of the world lists, the statistics counters, the chat and the news that need no
// network: the twelve game counters sent after every game, the chat and news state files,
// the chat message and its time stamp as they travel, the chat board's bands, and the
// schedule of the background news and chat checks. Texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "service_records.h"

namespace vantorn::online {

// --- Game counters ------------------------------------------------------------------------

enum class GameMode { Local, Network, Tournament };

struct FinishedGame {
  GameMode mode = GameMode::Local;
  int64_t gameNumber = 1;    // the local player's game number (games before + 1)
  int32_t result = 0;        // G: the human's result, positive when he won
  bool host = false;         // network game: this program created it
  int64_t sessionGames = 0;  // network game: the games of this connection, this one included
  int seat = 0;              // tournament game: this player's seat (1 or 2)
};

// R1..R12 of the statistics service (index 0 is R1).
std::array<int32_t, 12> gameCounters(const FinishedGame& game);

// --- Chat and news state files ------------------------------------------------------------

inline constexpr std::string_view kChatStateFileName = "QexChatQex.ini";
inline constexpr std::string_view kNewsStateFileName = "QexNewsQex.ini";

struct ChatState {
  int64_t lastSeen = 1;  // the newest message the player has seen
  bool lastAtBottom = false;
  bool openOnNew = false;  // open the chat window by itself when a message arrives
  bool operator==(const ChatState&) const = default;
};

// Three lines; a first line that is not a number reads as 0, lines 2 and 3 are on only
// when they are "1". A file that does not exist is the state {1, off, off}.
ChatState readChatState(std::string_view bytes);
std::string writeChatState(const ChatState& state);
// One line: the newest news item opened; anything but a number reads as 0.
int64_t readNewsState(std::string_view bytes);
std::string writeNewsState(int64_t number);

// --- Chat messages ------------------------------------------------------------------------

// Latin and Cyrillic letters (Windows-1251), digits and ! ( ) , - . @ _ travel as they are;
// every other byte, the blank included, becomes "_".
std::string chatWire(std::string_view text);
// What the windows show of a wire text: "_" as a blank.
std::string chatShown(std::string_view wire);
// The time stamp of a message: time, "_", date, "_", the game's title, made wire-safe.
std::string chatStamp(std::string_view time, std::string_view date, std::string_view title);
// The longest message a player may type.
inline constexpr int kChatMaxLength = 80;
// At most one message per this many milliseconds.
inline constexpr int kChatSendPauseMs = 15000;

// The band (1..10) of row k (1..10) of the board's answer.
inline int chatBand(int row, bool lastAtBottom) { return lastAtBottom ? 11 - row : row; }
// Rows whose nick is "#" are empty places of the answer.
inline bool rowShown(const TQexRecord& r) { return r.Nick != "#"; }

// --- News and chat checks -----------------------------------------------------------------

// Which checks a tick of the 10-second calendar timer runs.
struct CheckTick {
  bool news = false;
  bool chat = false;
};

class CheckSchedule {
 public:
  // The first showing of the menu: both checks at once.
  CheckTick menuShownFirst();
  // One tick: the news check every third tick while the menu is shown and no news waits;
  // the chat check every 90th tick while no message waits.
  CheckTick tick(bool menuShown, bool newsWaiting, bool chatWaiting);

 private:
  int64_t ticks_ = 0;
};

}  // namespace vantorn::online
