// The relay's referee in process: honest seats play whole games through it without a
// single refusal and its score is the seats' own; moves a seat may not make are fouls.
#include "relay_referee.h"

#include <gtest/gtest.h>

#include <functional>

#include "net/card_words.h"
#include "tour_seat_model.h"

using namespace vantorn;
using namespace vantorn::club;
using namespace vantorn::club::testing;
using net::makeTourFrame;

namespace {

// Two honest seats with the referee between them, as the relay places it.
struct Table {
  explicit Table(unsigned seed) : rng(seed) {}
  Referee referee;
  SeatModel seats[2]{SeatModel(1), SeatModel(2)};
  std::mt19937 rng;
  bool ended = false;
  int deals = 0;
  std::string reported;  // seat 1's "o" frame

  SeatModel& seat(int s) { return seats[s - 1]; }
  void deal() {
    const std::string frame = relayDeal(rng, referee.nextLeader());
    ASSERT_TRUE(referee.dealt(frame));
    ++deals;
    deliver(1, frame);
    deliver(2, frame);
  }
  void deliver(int to, const std::string& bytes) {
    for (const auto& n : seat(to).receive(bytes).notices)
      ASSERT_NE(n.kind, net::TourNoticeKind::Refused) << "seat " << to << ": " << n.text;
  }
  // A seat's frames as the relay handles them.
  void fromSeat(int s, const std::string& bytes) {
    for (std::size_t i = 0; i + net::kTourFrameWidth <= bytes.size(); i += net::kTourFrameWidth) {
      const std::string f = bytes.substr(i, net::kTourFrameWidth);
      if (f[0] == 'o') {
        reported = f;
      } else if (f.rfind("bnext", 0) == 0) {
        const Referee::Ruling r = referee.nextRound(s, f);
        ASSERT_EQ(r.verdict, Referee::Verdict::Relay) << r.why;
        deal();
      } else {
        const Referee::Ruling r = referee.move(s, f);
        ASSERT_EQ(r.verdict, Referee::Verdict::Relay) << "seat " << s << " " << f << ": " << r.why;
        deliver(3 - s, f);
        if (referee.finished() && !ended) {
          ended = true;
          deliver(1, makeTourFrame("e", net::kServerSeatDigit));
          deliver(2, makeTourFrame("e", net::kServerSeatDigit));
        }
      }
    }
  }
  // One step of whichever seat has something to do; false when neither has.
  bool step() {
    for (int s = 1; s <= 2; ++s)
      if (auto out = seat(s).step()) {
        fromSeat(s, *out);
        return true;
      }
    return false;
  }
  // Plays until `until` holds (or nothing more happens).
  void playUntil(const std::function<bool()>& until) {
    for (int n = 0; n < 20000 && !until() && !::testing::Test::HasFatalFailure(); ++n)
      if (!step()) break;
  }
};

}  // namespace

TEST(Referee, HonestSeatsPlayWholeGamesAndTheScoreIsTheirs) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Table t(seed);
    t.deal();
    t.playUntil([&] { return !t.reported.empty(); });
    ASSERT_TRUE(t.ended);
    ASSERT_FALSE(t.reported.empty());
    EXPECT_GT(t.deals, 1);
    // The referee's result is the one seat 1 reports from its own game.
    EXPECT_EQ(t.referee.result(), t.seat(1).game.outcome().result);
    EXPECT_EQ(net::parseTourResult(t.reported)->first, t.referee.result());
    // Seat 2 scores its last deal on its own driver tick.
    while (t.seat(2).game.stage() == core::Stage::DealOver) t.seat(2).game.tick();
    EXPECT_EQ(t.referee.game(2).total(1), t.seat(2).game.total(1));
    EXPECT_EQ(t.referee.game(2).total(2), t.seat(2).game.total(2));
  }
}

TEST(Referee, MovesASeatMayNotMakeAreFouls) {
  struct Case {
    const char* name;
    // The offending seat and frame, once the seat to move can play a card from its hand.
    std::function<std::pair<int, std::string>(Table&, int mover)> offence;
  };
  auto frameOf = [](int s, const std::string& content) {
    return makeTourFrame(content, static_cast<char>('0' + s));
  };
  const Case cases[] = {
      {"a card not held",
       [&](Table& t, int mover) {
         // A card of the opponent's hand, which the mover's game holds as player 1's.
         return std::pair{
             mover,
             frameOf(mover, "hhod" + net::cardBytes(t.seat(mover).game.hand(1).card(1)) + "#")};
       }},
      {"a move out of turn",
       [&](Table&, int mover) {
         return std::pair{3 - mover, frameOf(3 - mover, "htake")};
       }},
      {"a repeated move",
       [&](Table& t, int mover) {
         const std::string sent = *t.seat(mover).step();
         t.fromSeat(mover, sent);
         return std::pair{mover, sent.substr(0, net::kTourFrameWidth)};
       }},
      {"a pass before a take",
       [&](Table&, int mover) {
         return std::pair{mover, frameOf(mover, "hpass")};
       }},
      {"a start the first card did not make",
       [&](Table&, int) {
         return std::pair{2, frameOf(2, "hsitkon2")};
       }},
      {"not a move",
       [&](Table&, int mover) {
         return std::pair{mover, frameOf(mover, "hhodzz#")};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t(7);
    t.deal();
    // Honest play until a seat is to move in play and may play a card.
    auto moverNow = [&]() {
      for (int s = 1; s <= 2; ++s) {
        const core::Game& g = t.seat(s).game;
        if (g.stage() == core::Stage::InPlay && g.state() == core::GameState::PlayerTwoToMove &&
            !g.tookThisTurn() &&
            g.check(2, core::Move::play(g.hand(2).card(1))) == core::Refusal::None)
          return s;
      }
      return 0;
    };
    t.playUntil([&] { return moverNow() != 0; });
    const int mover = moverNow();
    ASSERT_NE(mover, 0);
    const auto [offender, frame] = c.offence(t, mover);
    const Referee::Ruling r = t.referee.move(offender, frame);
    EXPECT_EQ(r.verdict, Referee::Verdict::Foul) << frame;
    EXPECT_FALSE(r.why.empty());
  }
}

TEST(Referee, NextRoundOnlyWhenADealIsDue) {
  Table t(3);
  t.deal();
  // In the middle of a deal "bnext" deals nothing.
  EXPECT_EQ(t.referee.nextRound(1, makeTourFrame("bnext1", '1')).verdict, Referee::Verdict::Ignore);
  t.playUntil([&] { return t.seat(1).game.stage() == core::Stage::AwaitNextDeal; });
  ASSERT_EQ(t.seat(1).game.stage(), core::Stage::AwaitNextDeal);
  // Seat 2 never deals; seat 1 once.
  EXPECT_EQ(t.referee.nextRound(2, makeTourFrame("bnext1", '2')).verdict, Referee::Verdict::Ignore);
  EXPECT_EQ(t.referee.nextRound(1, makeTourFrame("bnext1", '1')).verdict, Referee::Verdict::Relay);
  EXPECT_EQ(t.referee.nextRound(1, makeTourFrame("bnext1", '1')).verdict, Referee::Verdict::Ignore);
}
