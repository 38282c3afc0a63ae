// The tournament lobby's seat buttons, server state and relay address.
#include "online/tour_lobby.h"

#include <gtest/gtest.h>

namespace vantorn::online {
namespace {

// Tests the tournament lobby helpers against hand-built lobby states. onWith marks tables and info
// as loaded, sets server state "Y" and fills tables[2] with two nicks scored 12 and -7; the tests
// reach that entry as table 3. A nick of "X" stands for a free seat, the same nick freeSeatEntry
// gives. seatButtons turns a state, a table number and the player's own seat into two captioned
// buttons. With info or tables not loaded, or with a state other than "Y", every seat becomes a
// disabled ServerOff button.
LobbyState onWith(const std::string& nick1, const std::string& nick2) {
  LobbyState l;
  l.tablesOk = l.infoOk = true;
  l.info.state = "Y";
  l.tables[2].Seat1.Nick = nick1;
  l.tables[2].Seat1.Score = 12;
  l.tables[2].Seat2.Nick = nick2;
  l.tables[2].Seat2.Score = -7;
  return l;
}

TEST(TourLobby, SeatButtonsOfATable) {
  using C = SeatCaption;
  struct Case {
    const char* name;
    std::string nick1, nick2;
    OwnSeat own;
    C c1;
    bool e1;
    C c2;
    bool e2;
  };
  // In these cases at most one button is enabled. With both seats free, seat 1 is an enabled
  // TakeIt and seat 2 a disabled Free. Sitting at another table (own {5, 1}) keeps the captions
  // but disables taking a seat.
  const Case cases[] = {
      {"both free", "X", "X", {}, C::TakeIt, true, C::Free, false},
      {"both free, seated elsewhere", "X", "X", {5, 1}, C::TakeIt, false, C::Free, false},
      {"somebody waits", "Ann", "X", {}, C::Taken, false, C::TakeIt, true},
      {"somebody waits, seated elsewhere", "Ann", "X", {5, 1}, C::Taken, false, C::TakeIt, false},
      {"own seat 1", "Me", "X", {3, 1}, C::LogOff, true, C::TakeIt, false},
      {"seat 1 free, seat 2 taken", "X", "Bob", {}, C::TakeIt, true, C::Taken, false},
      {"both taken", "Ann", "Bob", {}, C::Taken, false, C::Taken, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto b = seatButtons(onWith(c.nick1, c.nick2), 3, c.own);
    EXPECT_EQ(b[0].caption, c.c1);
    EXPECT_EQ(b[0].enabled, c.e1);
    EXPECT_EQ(b[1].caption, c.c2);
    EXPECT_EQ(b[1].enabled, c.e2);
  }
  const auto taken = seatButtons(onWith("Ann", "Bob"), 3, {});
  EXPECT_EQ(taken[0].nick, "Ann");
  EXPECT_EQ(taken[0].score, 12);
  EXPECT_EQ(taken[1].score, -7);
}

TEST(TourLobby, ServerOffDisablesEverySeat) {
  LobbyState off = onWith("Ann", "X");
  off.info.state = "N";
  LobbyState noTables = onWith("Ann", "X");
  noTables.tablesOk = false;
  LobbyState noInfo = onWith("Ann", "X");
  noInfo.infoOk = false;
  for (const LobbyState& l : {off, noTables, noInfo})
    for (int t = 1; t <= 10; ++t)
      for (const SeatButton& b : seatButtons(l, t, {}))
        EXPECT_TRUE(b.caption == SeatCaption::ServerOff && !b.enabled);
  EXPECT_EQ(serverMessage(noInfo), "");
}

TEST(TourLobby, MessageRelayAndEntries) {
  LobbyState l = onWith("X", "X");
  l.info.message = "Good_luck_to_all!";
  EXPECT_EQ(serverMessage(l), "Good luck to all!");
  // The size class steps up at 40 characters: 39 gives 0, 40 gives 1 and 55 gives 2.
  EXPECT_EQ(messageSize(std::string(39, 'a')), 0);
  EXPECT_EQ(messageSize(std::string(40, 'a')), 1);
  EXPECT_EQ(messageSize(std::string(55, 'a')), 2);

  l.tables[0].IP = "192.0.2.5";
  l.tables[0].Port = 5000;
  EXPECT_EQ(relayTarget(l.tables, 1).port, 5000);
  // Table t's relay port is table 1's port plus t - 1, so table 10 gets 5000 + 9 = 5009 on the
  // same host.
  EXPECT_EQ(relayTarget(l.tables, 10).port, 5009);
  EXPECT_EQ(relayTarget(l.tables, 10).host, "192.0.2.5");

  EXPECT_TRUE(sameAddressRefused("203.0.113.9", "203.0.113.9", "192.0.2.5"));
  EXPECT_FALSE(sameAddressRefused("203.0.113.9", "203.0.113.9", "127.0.0.1"));
  EXPECT_FALSE(sameAddressRefused("203.0.113.9", "203.0.113.8", "192.0.2.5"));

  EXPECT_EQ(freeSeatEntry().Sex, 'X');
  EXPECT_EQ(freeSeatEntry(true).Sex, 'M');
  EXPECT_EQ(freeSeatEntry().Nick, "X");
}

}  // namespace
}  // namespace vantorn::online
