// The Master computer player: what its seat view holds and hides, the tables it deals to
// match a view, and its decisions.
#include "core/master_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "core/autoplay.h"
#include "core/seat_view.h"
#include "test_support.h"

namespace vantorn::core {
namespace {

struct Step {
  int player;
  Move move;
};

Permutation shuffled(std::mt19937& rng) {
  Permutation p{};
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), rng);
  return p;
}

// A local deal played by the standard player on both seats, one action at a time, with the
// actions recorded and a memory per seat fed after each.
class Table {
 public:
  explicit Table(const Permutation& perm, std::int32_t gameNumber = 1) {
    game.startGame(gameNumber, 0);
    game.deal(perm);
    observe();
  }

  // The next action of the deal (starting it, a first-card order, a move); false at its end.
  bool step() {
    Step s{2, Move::begin()};
    if (game.stage() == Stage::AskingSuit) {
      s = {2, Move::choose(firstCardOrderForHuman(game))};
    } else if (game.stage() == Stage::InPlay) {
      s = {game.toMove(), standardMove(game)};
    } else if (game.stage() != Stage::AwaitBegin) {
      return false;
    }
    EXPECT_EQ(game.apply(s.player, s.move), Refusal::None);
    steps.push_back(s);
    observe();
    return true;
  }
  void replay(const std::vector<Step>& script) {
    for (const Step& s : script) {
      ASSERT_EQ(game.apply(s.player, s.move), Refusal::None);
      observe();
    }
  }
  SeatView view(int seat) const {
    return seatView(game, seat, memory[static_cast<std::size_t>(seat - 1)]);
  }
  bool turned() const { return turnedOver; }

  Game game{GameConfig{}};
  std::vector<Step> steps;

 private:
  void observe() {
    for (SeatMemory& m : memory) m.observe(game);
    for (const Event& e : game.events())
      if (std::holds_alternative<ev::PileTurned>(e)) turnedOver = true;
    game.clearEvents();
  }
  std::array<SeatMemory, 2> memory;
  bool turnedOver = false;
};

// The cards the seat cannot see before the pile is first turned over: the opponent's hand
// and the stock. Exchanging them in the shuffle and playing the same actions again gives a
// table that differs only in what the seat cannot see.
Permutation exchangeUnseen(const Game& g, int seat, const Permutation& perm, std::mt19937& rng) {
  std::vector<Card> unseen;
  const Hand& other = g.hand(3 - seat);
  for (int i = 1; i <= other.count(); ++i) unseen.push_back(other.card(i));
  for (int i = 1; i <= g.stock().stockCount; ++i) unseen.push_back(g.stock().at(i).card);
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < 26; ++i)
    if (std::find(unseen.begin(), unseen.end(), deckCard(perm[i], g.firstMover())) != unseen.end())
      at.push_back(i);
  std::vector<int> numbers;
  for (std::size_t i : at) numbers.push_back(perm[i]);
  std::shuffle(numbers.begin(), numbers.end(), rng);
  Permutation out = perm;
  for (std::size_t k = 0; k < at.size(); ++k) out[at[k]] = numbers[k];
  return out;
}

TEST(SeatView, UnseenCardsInAnotherOrderLeaveTheViewAlone) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    std::mt19937 rng(seed);
    const Permutation perm = shuffled(rng);
    const int seat = 1 + static_cast<int>(seed % 2);
    Table a(perm, static_cast<std::int32_t>(seed));
    const int stop = 1 + static_cast<int>(rng() % 25);
    while (static_cast<int>(a.steps.size()) < stop && a.step()) {}
    if (a.turned() || a.game.stage() != Stage::InPlay) continue;
    // A joker turned up as the first card is ordered by player 1 from his hand, for all to
    // see: exchanging that hand is not consistent with the order.
    if (a.game.stock().at(a.game.stock().stockCount + 1).card.isJoker()) continue;

    const Permutation other = exchangeUnseen(a.game, seat, perm, rng);
    Table b(other, static_cast<std::int32_t>(seed));
    b.replay(a.steps);
    if (a.game.hand(3 - seat).slots() == b.game.hand(3 - seat).slots() &&
        a.game.stock().slots == b.game.stock().slots)
      continue;  // the shuffle happened to keep every unseen card in place
    ++compared;
    EXPECT_EQ(a.view(seat), b.view(seat)) << "seed " << seed;
    EXPECT_FALSE(a.view(seat).stockKnown);
    EXPECT_EQ(a.view(seat).stock.count, 0);
    // The other seat sees its own hand: its view differs whenever that hand did.
    if (a.game.hand(3 - seat).slots() != b.game.hand(3 - seat).slots()) {
      EXPECT_NE(a.view(3 - seat), b.view(3 - seat));
    }
  }
  EXPECT_GT(compared, 30);
}

TEST(SeatView, TheStockIsShownOnceThePileWasTurnedOverAndUntilTheNextDeal) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 400 && checked < 5; ++seed) {
    std::mt19937 rng(seed);
    Table t(shuffled(rng));
    while (!t.turned() && t.step()) {}
    if (!t.turned() || t.game.stage() != Stage::InPlay) continue;
    ++checked;
    for (int seat = 1; seat <= 2; ++seat) {
      const SeatView v = t.view(seat);
      ASSERT_TRUE(v.stockKnown);
      ASSERT_EQ(v.stock.count, t.game.stock().stockCount);
      for (int i = 0; i < v.stock.count; ++i)
        EXPECT_EQ(v.stock.at(i), t.game.stock().at(i + 1).card);
    }
    // A memory that saw the turnover of another deal knows nothing of this one.
    SeatMemory stale;
    stale.observe(t.game);
    Game next(GameConfig{});
    next.startGame(2, 0);
    next.deal(shuffled(rng));
    EXPECT_FALSE(seatView(next, 2, stale).stockKnown);
  }
  EXPECT_EQ(checked, 5);
}

// Every table dealt for a view shows the seat exactly that view, in every kind of position:
// after a take, a face-up joker with either player to move, a face-up picture card whose
// owner is not to move, the first-card order, a stock already turned over.
TEST(MasterPlayer, DealtTablesShowTheSeatItsOwnView) {
  int took = 0, joker1 = 0, joker2 = 0, pictureOther = 0, firstOrder = 0, known = 0, all = 0;
  std::uint64_t rngState = 7;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    Table t(shuffled(rng), static_cast<std::int32_t>(seed));
    do {
      for (int seat = 1; seat <= 2; ++seat) {
        const SeatView v = t.view(seat);
        if (!masterDecides(v)) continue;
        Game sample(GameConfig{});
        ASSERT_TRUE(sampleGame(v, rngState, sample)) << "seed " << seed;
        SeatMemory none;
        SeatView seen = seatView(sample, seat, none);
        EXPECT_EQ(seen.stage, v.stage);
        EXPECT_EQ(seen.toMove, v.toMove);
        EXPECT_EQ(seen.took, v.took);
        EXPECT_EQ(seen.faceUp, v.faceUp);
        EXPECT_EQ(seen.orderedSuit, v.orderedSuit);
        EXPECT_EQ(seen.hand, v.hand);
        EXPECT_EQ(seen.pile, v.pile);
        EXPECT_EQ(seen.opponentCount, v.opponentCount);
        EXPECT_EQ(seen.stockCount, v.stockCount);
        if (v.stockKnown) {
          for (int i = 0; i < v.stock.count; ++i)
            EXPECT_EQ(sample.stock().at(i + 1).card, v.stock.at(i));
          ++known;
        }
        ++all;
        took += v.took;
        if (v.faceUp.isJoker() && v.stage == Stage::InPlay) ++(v.toMove == 1 ? joker1 : joker2);
        if (v.faceUp.isPicture() && (ownerColour(v.faceUp) == Colour::Black ? 1 : 2) != v.toMove)
          ++pictureOther;
        firstOrder += v.stage == Stage::AskingSuit;
      }
    } while (t.step());
  }
  EXPECT_GT(all, 1000);
  EXPECT_GT(took, 0);
  EXPECT_GT(joker1, 0);
  EXPECT_GT(joker2, 0);
  EXPECT_GT(pictureOther, 0);
  EXPECT_GT(firstOrder, 0);
  EXPECT_GT(known, 0);
}

TEST(MasterPlayer, AFixedSeedGivesAFixedDecision) {
  // Positions with a real choice, from the first deals of a few games.
  int decided = 0;
  for (unsigned seed = 1; seed <= 30 && decided < 6; ++seed) {
    std::mt19937 rng(seed);
    Table t(shuffled(rng));
    do {
      const SeatView v = t.view(t.game.toMove());
      if (!masterDecides(v) || v.hand.count < 3) continue;
      MasterOptions o;
      o.playouts = 40;
      o.seed = seed;
      MasterPlayer first(o), second(o);
      const Move m = first.decide(v);
      if (first.lastStats().candidates < 2) continue;
      EXPECT_EQ(second.decide(v), m);
      EXPECT_EQ(first.lastStats().playouts, 40);
      EXPECT_EQ(t.game.check(v.seat, m), Refusal::None);
      ++decided;
      break;
    } while (t.step());
  }
  EXPECT_EQ(decided, 6);
}

}  // namespace
}  // namespace vantorn::core
