// The tournament lobby's rules without the window: what each seat button of a table says and
// whether it can be pressed, the server's state and message, the relay's address, and the
// entries the lobby sends when it frees a seat. Pure; the window draws what this decides.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "service_client.h"
#include "service_records.h"

namespace vantorn::online {

// The seat of this program: table 1..10 and seat 1 or 2, or table 0 when not seated.
struct OwnSeat {
  int table = 0;
  int seat = 0;
  bool seated() const { return table != 0; }
};

// What a seat button shows.
enum class SeatCaption : std::uint8_t {
  ServerOff,  // "Server Off"
  LogOff,     // "Log off": this program's own seat 1
  Taken,      // nick + " : " + score
  TakeIt,     // "Take the place of"
  Free,       // "Free": seat 2 while nobody waits in seat 1
};

struct SeatButton {
  SeatCaption caption = SeatCaption::ServerOff;
  bool enabled = false;
  std::string nick;  // Taken: the seat's nick
  std::int32_t score = 0;
};

// The lobby's view of the service after a refresh.
struct LobbyState {
  bool tablesOk = false;
  bool infoOk = false;
  Tables tables{};
  ServerInfo info;
  // Both requests succeeded and the state letter is "Y".
  bool serverOn() const { return tablesOk && infoOk && info.state == "Y"; }
};

// A seat is free when its nick is "X".
inline bool seatFree(const TQexSeat& s) { return s.Nick == "X"; }

// The two buttons of table t (1..10).
std::array<SeatButton, 2> seatButtons(const LobbyState& lobby, int table, const OwnSeat& own);

// The message line: the server's message with every "_" a blank, or "" when the state
// could not be read (the window says "No Connect").
std::string serverMessage(const LobbyState& lobby);
// The type of the message line: 0 normal, 1 smaller (over 39 characters), 2 smallest (over 54).
int messageSize(const std::string& message);

// The entry that frees a seat: "X" everywhere, zeros, and Sex "X" (or "M" when the seat is
// freed after a connection error).
TQexClient freeSeatEntry(bool afterConnectionError = false);

// Seat 2 may not be taken by a player behind the same public address as seat 1's, unless
// the relay is on this computer.
bool sameAddressRefused(const std::string& ownIp, const std::string& seat1Ip,
                        const std::string& relayIp);

// The relay of table t: table 1's IP and table 1's Port - 1 + t.
struct RelayTarget {
  std::string host;
  int port = 0;
};
RelayTarget relayTarget(const Tables& tables, int table);

}  // namespace vantorn::online
