// Two players at one table, playing through the relay: connect frames, deals, refereed
// moves, the result, and the ends of a game. The seats are honest programs on the relay's
// wire (the game core and the seat session) unless a test makes one cheat.
#include <chrono>
#include <functional>
#include <set>

#include "club_fixture.h"
#include "net/card_words.h"
#include "net/tour_frames.h"
#include "tour_seat_model.h"

using namespace vantorn;
using namespace vantorn::club::testing;
using net::makeTourFrame;

namespace {

class Relay : public ClubFixture {
 protected:
  // Ann sits in seat 1 and Bob in seat 2 of table t, as the lobby does, and both connect.
  void seatBoth(int t) {
    ASSERT_EQ(client.SetSeat(tournament(), t, 1, online::SeatChange::Take, player("Ann")),
              online::SeatOutcome::Done);
    ASSERT_EQ(client.SetSeat(tournament(), t, 2, online::SeatChange::Take, player("Bob")),
              online::SeatOutcome::Done);
    seat1 = connectSeat(t, 1);
    seat2 = connectSeat(t, 2);
    ASSERT_TRUE(seat1 && seat2);
  }

  // A connection that holds the seat: the relay answers its "connect" frame. A seat still
  // held by a connection that is closing is refused, so this tries again until it is free.
  std::unique_ptr<TcpClient> connectSeat(int t, int seat) {
    const std::string hello =
        seat == 1 ? makeTourFrame("connect1", '1') : makeTourFrame("connect21", '2');
    const std::string ok = makeTourFrame(seat == 1 ? "connect1ok" : "connect2ok", '0');
    for (int attempt = 0; attempt < 50; ++attempt) {
      auto c = std::make_unique<TcpClient>(club->relayBase() + t);
      c->send(hello);
      if (c->receive(20, 2000) == ok) return c;
    }
    return nullptr;
  }

  static online::TQexClient player(const std::string& nick) {
    online::TQexClient c;
    c.Nick = nick;
    c.Rating = 1000;
    c.Country = "Russia";
    c.City = "Omsk";
    c.IP = "127.0.0.1";
    return c;
  }

  // Both seats receive the same valid deal; returns it.
  net::TourDeck expectDeal() {
    std::string d1 = seat1->receive(net::kTourDealFrameSize);
    std::string d2 = seat2->receive(net::kTourDealFrameSize);
    EXPECT_EQ(d1, d2);
    auto deck = net::parseTourDealFrame(d1);
    EXPECT_TRUE(deck) << "not a deal frame: " << d1;
    return deck.value_or(net::TourDeck{});
  }

  static std::set<std::string> cardsOf(const net::TourDeck& deck) {
    std::set<std::string> cards;
    for (const auto& slot : deck) cards.insert(net::cardBytes(slot.card));
    return cards;
  }

  TcpClient& conn(int s) { return s == 1 ? *seat1 : *seat2; }

  // Both seats' programs take the frames that have arrived; false when none had.
  bool receiveAll(int waitMs) {
    bool any = false;
    for (int s = 1; s <= 2; ++s) {
      const std::string bytes = conn(s).receiveSome(any ? 0 : waitMs);
      if (bytes.empty()) continue;
      any = true;
      for (const auto& n : model(s).receive(bytes).notices) {
        if (n.kind == net::TourNoticeKind::Refused) refused[s - 1] = true;
        if (n.kind == net::TourNoticeKind::OpponentLeft) left[s - 1] = true;
        if (n.kind == net::TourNoticeKind::GameOver) over[s - 1] = true;
      }
    }
    return any;
  }
  // Honest play on the wire until `until` holds; false when it does not within a minute.
  bool playUntil(const std::function<bool()>& until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!until()) {
      if (std::chrono::steady_clock::now() > end) return false;
      bool acted = false;
      for (int s = 1; s <= 2 && !acted; ++s)
        if (auto out = model(s).step()) {
          if (!out->empty()) conn(s).send(*out);
          acted = true;
        }
      receiveAll(acted ? 0 : 20);
    }
    return true;
  }
  SeatModel& model(int s) { return *models[s - 1]; }
  // The seat whose turn it is with a card it may play, or 0.
  int moverWithACard() {
    for (int s = 1; s <= 2; ++s) {
      const core::Game& g = model(s).game;
      if (g.stage() == core::Stage::InPlay && g.state() == core::GameState::PlayerTwoToMove &&
          !g.tookThisTurn() &&
          g.check(2, core::Move::play(g.hand(2).card(1))) == core::Refusal::None)
        return s;
    }
    return 0;
  }

  std::unique_ptr<TcpClient> seat1, seat2;
  std::unique_ptr<SeatModel> models[2]{std::make_unique<SeatModel>(1),
                                       std::make_unique<SeatModel>(2)};
  bool refused[2] = {false, false}, left[2] = {false, false}, over[2] = {false, false};
};

}  // namespace

TEST_F(Relay, DealsAFreshShuffleWithTheLeadersJoker) {
  seatBoth(4);
  // Seat 2, black, leads the first deal: the deck holds "j1" and "j3".
  auto first = expectDeal();
  auto cards = cardsOf(first);
  EXPECT_EQ(cards.size(), 26u);
  EXPECT_TRUE(cards.count("j1") && cards.count("j3"));
  EXPECT_FALSE(cards.count("j2"));
  for (const auto& slot : first) {
    EXPECT_EQ(slot.points, slot.card.points());
    EXPECT_EQ(slot.rankOrder, slot.card.rankOrder());
  }
  // A chat frame that arrives in pieces goes on whole.
  const std::string chat = makeTourFrame("shello", '1');
  seat1->send(chat.substr(0, 7));
  seat1->send(chat.substr(7));
  EXPECT_EQ(seat2->receive(20), chat);
}

TEST_F(Relay, AWholeGameIsScoredByTheRelayNotByTheSeats) {
  seatBoth(3);
  // Reports of a result in the middle of the game change nothing and end nothing.
  seat2->send(net::makeTourResult(500, -500, '2'));
  seat1->send(net::makeTourResult(-700, 700, '1'));
  ASSERT_TRUE(playUntil([&] { return model(1).resultSent && over[0] && over[1]; }))
      << "the game did not end";
  EXPECT_FALSE(refused[0] || refused[1]);
  const int result = model(1).game.outcome().result;
  // A false report after the end is logged and ignored as well.
  seat1->send(net::makeTourResult(result + 40, -result - 40, '1'));
  EXPECT_TRUE(seat2->receive(20, 300).empty());

  // Scores opposite, one game each, ratings moved: what the relay's own scoring says.
  auto ann = client.ReadTourRating(tournament(), "Ann");
  auto bob = client.ReadTourRating(tournament(), "Bob");
  EXPECT_EQ(ann.value.score, result);
  EXPECT_EQ(bob.value.score, -result);
  EXPECT_EQ(ann.value.games, 1);
  EXPECT_EQ(bob.value.games, 1);
  if (result != 0) {
    EXPECT_EQ(ann.value.rating > 1000, result > 0);
    EXPECT_EQ(ann.value.rating - 1000, 1000 - bob.value.rating);
  }
  // The table is free again, and the top ten knows both.
  auto tables = client.ReadTables(tournament());
  EXPECT_EQ(tables.value[2].Seat1.Nick, "X");
  EXPECT_EQ(tables.value[2].Seat2.Nick, "X");
  auto top = client.ReadTourTop10(tournament(), 's');
  EXPECT_EQ(top.value[0].Nick, result >= 0 ? "Ann" : "Bob");
  EXPECT_EQ(client.ReadTourPlace(tournament(), 'k', 1).value, 1);
  EXPECT_EQ(client.ReadTourPlace(tournament(), 'k', 0).value, 3);

  // After the end a dropped connection sends nothing more.
  seat2->close();
  EXPECT_TRUE(seat1->receive(20, 300).empty());
}

TEST_F(Relay, AnIllegalMoveIsNotRelayedAndEndsThatSeatsGame) {
  struct Case {
    const char* name;
    int table;
    // The cheating seat and its frame, when the seat to move may play a card.
    std::function<std::pair<int, std::string>(int mover)> cheat;
  };
  auto frame = [](int s, const std::string& content) {
    return makeTourFrame(content, static_cast<char>('0' + s));
  };
  const Case cases[] = {
      {"a card not held", 5,
       [&](int mover) {
         // A card of the opponent's hand (player 1's in the mover's own game).
         return std::pair{
             mover, frame(mover, "hhod" + net::cardBytes(model(mover).game.hand(1).card(1)) + "#")};
       }},
      {"a move out of turn", 6,
       [&](int mover) {
         return std::pair{3 - mover, frame(3 - mover, "htake")};
       }},
      {"a repeated move", 8,
       [&](int mover) {
         const std::string sent = *model(mover).step();
         conn(mover).send(sent);
         return std::pair{mover, sent.substr(0, net::kTourFrameWidth)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models[0] = std::make_unique<SeatModel>(1);
    models[1] = std::make_unique<SeatModel>(2);
    refused[0] = refused[1] = left[0] = left[1] = false;
    seatBoth(c.table);
    ASSERT_TRUE(playUntil([&] { return moverWithACard() != 0; }));
    const auto [cheater, bytes] = c.cheat(moverWithACard());
    conn(cheater).send(bytes);
    const int honest = 3 - cheater;
    // The honest seat hears "a" as for a dropped connection, and never the cheat (its game
    // would refuse it).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!left[honest - 1] && std::chrono::steady_clock::now() < end) receiveAll(200);
    EXPECT_TRUE(left[honest - 1]);
    EXPECT_FALSE(refused[honest - 1]);
    EXPECT_TRUE(conn(cheater).closedByPeer());
    auto tables = client.ReadTables(tournament());
    EXPECT_EQ(tables.value[static_cast<std::size_t>(c.table - 1)].Seat1.Nick, "X");
    EXPECT_EQ(tables.value[static_cast<std::size_t>(c.table - 1)].Seat2.Nick, "X");
    EXPECT_EQ(client.ReadTourRating(tournament(), "Ann").value.games, 0);
    EXPECT_EQ(client.ReadTourRating(tournament(), "Bob").value.games, 0);
    seat1->close();
    seat2->close();
  }
}

TEST_F(Relay, DroppedConnectionSendsAAndFreesTheTable) {
  seatBoth(2);
  expectDeal();
  seat2->close();
  EXPECT_EQ(seat1->receive(20), makeTourFrame("a", '0'));
  auto tables = client.ReadTables(tournament());
  EXPECT_EQ(tables.value[1].Seat1.Nick, "X");
  EXPECT_EQ(tables.value[1].Seat2.Nick, "X");
  EXPECT_EQ(client.ReadTourRating(tournament(), "Ann").value.games, 0);
}

TEST_F(Relay, TimeOutAndLeavingAreAnnounced) {
  seatBoth(7);
  expectDeal();
  seat2->send(makeTourFrame("TOut", '2'));
  EXPECT_EQ(seat1->receive(20), makeTourFrame("T", '0'));
  seat1->close();
  seat2->close();

  // A new pair at the same table: "disA" from seat 1 gives "a" to seat 2.
  seatBoth(7);
  expectDeal();
  seat1->send(makeTourFrame("disA", '1'));
  EXPECT_EQ(seat2->receive(20), makeTourFrame("a", '0'));
}

// The relay closes the connection within ten seconds (what was sent before is read and
// dropped).
bool sentAway(TcpClient& c) {
  for (int i = 0; i < 1000; ++i) {
    if (c.closedByPeer(10000)) return true;
    if (c.receiveSome(0).empty()) return false;
  }
  return false;
}

// A game that waits for a silent seat ends after the relay's idle time-out (two seconds
// here): the silent seat loses as on its own clock ("T" to the other seat) and is sent away,
// nothing is recorded, and the winner's connection, left open after the game, is closed
// after the time-out too, so that the next pair finds the table free. First nobody moves
// after the deal: the game waits for seat 1's "To Begin", or for seat 2 when that makes no
// frame of its own (which one depends on the deal), and the seat it waits for loses. Then
// seat 2 is silent once seat 1 has played up to seat 2's card.
TEST_F(Relay, ASilentSeatLosesOnTimeAndTheTableIsFreed) {
  ClubProcess::Options options;
  options.extra = {"--relay-idle", "2"};
  start(options);
  for (const int silent : {1, 2}) {
    SCOPED_TRACE("seat " + std::to_string(silent) + " silent");
    models[0] = std::make_unique<SeatModel>(1);
    models[1] = std::make_unique<SeatModel>(2);
    seatBoth(5);
    ASSERT_FALSE(HasFatalFailure());
    if (silent == 2) {
      // Seat 1 plays (its start, an order of the turned-up joker, its first card when it
      // leads) until the game waits for seat 2's card.
      ASSERT_TRUE(playUntil([&] { return model(1).game.dealNumber() > 0; }));
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!(model(1).game.stage() == core::Stage::InPlay &&
               model(1).game.state() == core::GameState::PlayerOneToMove)) {
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        if (auto out = model(1).step()) {
          if (!out->empty()) seat1->send(*out);
          continue;
        }
        receiveAll(20);
      }
    }
    const std::string timeUp = makeTourFrame("T", '0');
    int loser = silent;
    if (silent == 1) {
      expectDeal();
      std::string heard[2];
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (heard[0].find(timeUp) == std::string::npos &&
             heard[1].find(timeUp) == std::string::npos && std::chrono::steady_clock::now() < end)
        for (int s = 1; s <= 2; ++s) heard[s - 1] += conn(s).receiveSome(20);
      ASSERT_NE(heard[0].find(timeUp) == std::string::npos,
                heard[1].find(timeUp) == std::string::npos)
          << "exactly one seat hears that the other's time is up";
      loser = heard[1].find(timeUp) != std::string::npos ? 1 : 2;
    } else {
      const std::string frames = conn(1).receive(20, 10000);
      EXPECT_EQ(frames.substr(frames.size() < 20 ? 0 : frames.size() - 20), timeUp);
    }
    TcpClient& winner = conn(3 - loser);
    EXPECT_TRUE(sentAway(conn(loser)));
    const auto tables = client.ReadTables(tournament());
    ASSERT_TRUE(tables.ok);
    EXPECT_EQ(tables.value[4].Seat1.Nick, "X");
    EXPECT_EQ(tables.value[4].Seat2.Nick, "X");
    EXPECT_TRUE(sentAway(winner));
    EXPECT_EQ(client.ReadTourRating(tournament(), "Ann").value.games, 0);
    EXPECT_EQ(client.ReadTourRating(tournament(), "Bob").value.games, 0);
  }
}

TEST_F(Relay, RefusesNonsenseAndDoubleClaims) {
  TcpClient a(club->relayBase() + 1), b(club->relayBase() + 1);
  a.send(makeTourFrame("connect1", '1'));
  EXPECT_EQ(a.receive(20), makeTourFrame("connect1ok", '0'));
  b.send(makeTourFrame("connect1", '1'));  // seat 1 is taken
  EXPECT_TRUE(b.closedByPeer());
  TcpClient c(club->relayBase() + 1);
  c.send(std::string(5000, 'h'));  // beyond the receive limit
  EXPECT_TRUE(c.closedByPeer());
  TcpClient d(club->relayBase() + 1);
  d.send(makeTourFrame("hhodxx#", '2'));  // moves before "connect" are ignored
  EXPECT_TRUE(a.receive(20, 300).empty());
  // The relay still serves the table.
  TcpClient e(club->relayBase() + 1);
  e.send(makeTourFrame("connect21", '2'));
  EXPECT_EQ(e.receive(20), makeTourFrame("connect2ok", '0'));
  EXPECT_EQ(a.receive(net::kTourDealFrameSize).size(), net::kTourDealFrameSize);
}

TEST_F(Relay, SeatTwoWithoutAnOpponentIsSentAway) {
  ASSERT_EQ(client.SetSeat(tournament(), 9, 1, online::SeatChange::Take, player("Ann")),
            online::SeatOutcome::Done);
  ASSERT_EQ(client.SetSeat(tournament(), 9, 2, online::SeatChange::Take, player("Bob")),
            online::SeatOutcome::Done);
  online::TQexClient free;
  free.Nick = free.Country = free.City = free.IP = "X";
  ASSERT_EQ(client.SetSeat(tournament(), 9, 1, online::SeatChange::Leave, free),
            online::SeatOutcome::Done);
  TcpClient lonely(club->relayBase() + 9);
  lonely.send(makeTourFrame("connect21", '2'));
  EXPECT_TRUE(lonely.closedByPeer());
  // Its seat is free again for the lobby.
  EXPECT_EQ(client.ReadSeat(tournament(), 9, 2).value.Nick, "X");
}
