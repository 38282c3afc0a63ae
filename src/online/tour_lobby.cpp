/*
 * Derives the tournament lobby's display and seating choices from the tables and server info read
 * from the service. seatButtons sets the caption, enabled flag and occupant of each table's two
 * seat buttons relative to the player's own seat; the other helpers format the server message,
 * build an empty-seat record and locate the relay.
 */
#include "tour_lobby.h"

namespace vantorn::online {

std::array<SeatButton, 2> seatButtons(const LobbyState& lobby, int table, const OwnSeat& own) {
  std::array<SeatButton, 2> b{};
  if (!lobby.serverOn() || table < 1 || table > 10) return b;  // "Server Off", disabled
  const TQexTable& t = lobby.tables[static_cast<std::size_t>(table - 1)];
  const bool mine1 = own.table == table && own.seat == 1;
  if (mine1) {
    b[0] = {SeatCaption::LogOff, true, {}, 0};
  } else if (!seatFree(t.Seat1)) {
    b[0] = {SeatCaption::Taken, false, t.Seat1.Nick, t.Seat1.Score};
  } else {
    b[0] = {SeatCaption::TakeIt, !own.seated(), {}, 0};
  }
  // Seat 2 opens only once seat 1 is occupied; with both free it shows Free and is disabled. It
  // has no LogOff case and shows Taken whenever it is occupied.
  if (!seatFree(t.Seat2))
    b[1] = {SeatCaption::Taken, false, t.Seat2.Nick, t.Seat2.Score};
  else if (!seatFree(t.Seat1))
    b[1] = {SeatCaption::TakeIt, !own.seated(), {}, 0};
  else
    b[1] = {SeatCaption::Free, false, {}, 0};
  return b;
}

std::string serverMessage(const LobbyState& lobby) {
  if (!lobby.infoOk) return {};
  std::string m = lobby.info.message;
  for (char& c : m)
    if (c == '_') c = ' ';
  return m;
}

int messageSize(const std::string& message) {
  // Up to 39 characters gives size 0, 40..54 gives 1, and anything longer gives 2.
  if (message.size() > 54) return 2;
  if (message.size() > 39) return 1;
  return 0;
}

TQexClient freeSeatEntry(bool afterConnectionError) {
  TQexClient c;
  c.Nick = c.Country = c.City = c.IP = "X";
  c.Score = c.Kon = c.Rating = 0;
  // Sex is the only field that depends on the flag.
  c.Sex = afterConnectionError ? 'M' : 'X';
  return c;
}

bool sameAddressRefused(const std::string& ownIp, const std::string& seat1Ip,
                        const std::string& relayIp) {
  // Refused when the player's IP equals seat 1's, unless the relay is on the loopback address.
  return ownIp == seat1Ip && relayIp != "127.0.0.1";
}

RelayTarget relayTarget(const Tables& tables, int table) {
  return {relayAddress(tables), relayPort(tables, table)};
}

}  // namespace vantorn::online
