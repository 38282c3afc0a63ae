// The move gate: every action of either seat at every stage of a local game, from a table;
// a refused action changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "core/autoplay.h"
#include "core/game.h"
#include "test_support.h"

namespace vantorn::core {
namespace {

using R = Refusal;

// What a refused action must leave alone.
struct Snapshot {
  // Stage of the game when the snapshot was taken.
  Stage stage;
  int toMove;
  bool took;
  // Both hands are kept slot by slot, so a card moved within a hand also counts as a change.
  std::array<CardSlot, 12> hand1, hand2;
  TableState table;
  int stockCount;
  // Reads every field from the game's own accessors, so a snapshot taken before an action can be
  // compared with one taken after it.
  explicit Snapshot(const Game& g)
      : stage(g.stage()),
        toMove(g.toMove()),
        took(g.tookThisTurn()),
        hand1(g.hand(1).slots()),
        hand2(g.hand(2).slots()),
        table(g.table()),
        stockCount(g.stock().stockCount) {}
  // The table is compared only by its face-up card, its ordered suit and its count. Any other part
  // of TableState may differ between two snapshots that compare equal.
  bool operator==(const Snapshot& o) const {
    return stage == o.stage && toMove == o.toMove && took == o.took && hand1 == o.hand1 &&
           hand2 == o.hand2 && table.faceUp == o.table.faceUp &&
           table.orderedSuit == o.table.orderedSuit && table.tableCount == o.table.tableCount &&
           stockCount == o.stockCount;
  }
};

// Fills the permutation with 1, 2, 3 and so on, then orders it by rng. The same seed always gives
// the same deal.
Permutation shuffled(std::mt19937& rng) {
  Permutation p{};
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), rng);
  return p;
}

// Plays seeded local games, both seats by the computer, until `at` holds before a step.
Game reach(const std::function<bool(const Game&)>& at) {
  // Each seed gives one fixed game, so a row that is reached once is reached again on every run.
  for (unsigned seed = 1; seed < 200; ++seed) {
    std::mt19937 rng(seed);
    Game g(GameConfig{});
    // Checked before startGame, so a game that was never started can match as well.
    if (at(g)) return g;
    g.startGame(static_cast<std::int32_t>(seed), 0);
    // The step cap ends a game that never finishes; the next seed is then tried.
    for (int steps = 0; steps < 20000; ++steps) {
      if (at(g)) return g;
      if (g.stage() == Stage::Finished) break;
      // A due deal is dealt from the seeded shuffle. Otherwise the computer takes one action for
      // whichever seat it can. When autoplayStep takes no action, tick is called so the loop still
      // moves the game on.
      if (g.dealDue())
        g.deal(shuffled(rng));
      else if (!autoplayStep(g))
        g.tick();
    }
  }
  // The failure is recorded but a fresh game is still returned, so the checks that follow fail
  // visibly instead of crashing.
  ADD_FAILURE() << "stage not reached";
  return Game(GameConfig{});
}

// Player 2's held cards that may and may not be played now (jokers aside).
std::optional<Card> heldCard(const Game& g, bool legal) {
  // Hand positions run from 1 to count.
  for (int i = 1; i <= g.hand(2).count(); ++i) {
    const Card c = g.hand(2).card(i);
    // Returns the first non-joker in hand order whose legality equals the flag. Without such a
    // card the result is empty, and callers fall back to a foreign card.
    if (!c.isJoker() && g.legal(c) == legal) return c;
  }
  return std::nullopt;
}
bool holdsJoker(const Game& g) {
  for (int i = 1; i <= g.hand(2).count(); ++i)
    if (g.hand(2).card(i).isJoker()) return true;
  return false;
}
// A card that is in neither hand.
Card notHeld(const Game& g) {
  // Walks deck numbers 1 to 26 through the first mover's deck. The card found may lie in the stock
  // or on the table.
  for (int n = 1; n <= 26; ++n) {
    const Card c = deckCard(n, g.firstMover());
    if (g.hand(1).find(c) == 0 && g.hand(2).find(c) == 0) return c;
  }
  return Card::empty();
}

// The order of the columns is the order of each row's expected refusals. kCols is the number of
// columns.
enum Col {
  Play2,     // a held card that matches
  NoMatch2,  // a held card that does not
  Joker2,    // a held joker without a suit
  Foreign2,  // a card player 2 does not hold
  Take2,
  Pass2,
  Begin2,
  Choose2,
  Next2,
  SumUp2,
  Take1,
  Begin1,
  Deal,  // deal(): None when it deals
  kCols
};

struct Row {
  const char* name;
  std::function<bool(const Game&)> at;
  // One expected refusal per column, indexed by Col.
  std::array<R, kCols> expected;
};

TEST(Gate, EveryActionAtEveryStageOfALocalGame) {
  // Demands a playable card, an unplayable one, a joker and more than one card. Each player-2
  // column then has a real card of its kind to try.
  const auto inPlay2 = [](const Game& g) {
    return g.stage() == Stage::InPlay && g.toMove() == 2 && !g.tookThisTurn() &&
           heldCard(g, true) && heldCard(g, false) && holdsJoker(g) && g.hand(2).count() > 1;
  };
  // N stands for an accepted action, X for one refused as not possible now.
  const R N = R::None, X = R::NotNow;
  const std::vector<Row> rows = {
      // name            play2 nomatch joker foreign take2 pass2 begin2 choose next sumup take1
      // begin1 deal
      {"finished",
       [](const Game& g) { return g.stage() == Stage::Finished; },
       {X, X, X, X, X, X, X, X, X, X, X, X, X}},
      {"deal due",
       [](const Game& g) { return g.dealDue(); },
       {X, X, X, X, X, X, X, X, X, X, X, X, N}},
      {"awaiting begin",
       [](const Game& g) { return g.stage() == Stage::AwaitBegin; },
       {X, X, X, X, X, X, N, X, X, X, X, R::NotYours, X}},
      {"in play, player 2 to move",
       inPlay2,
       {N, R::NoMatch, R::NeedsSuit, R::NotHeld, N, R::NothingTaken, X, X, X, X, R::NotYourTurn, X,
        X}},
      {"in play, player 1 to move",
       [](const Game& g) {
         // When player 1 is to move, every action of player 2 during play is refused as not his
         // turn. Only Take1 is accepted.
         return g.stage() == Stage::InPlay && g.toMove() == 1 && !g.tookThisTurn() &&
                heldCard(g, true) && heldCard(g, false);
       },
       {R::NotYourTurn, R::NotYourTurn, R::NotYourTurn, R::NotYourTurn, R::NotYourTurn,
        R::NotYourTurn, X, X, X, X, N, X, X}},
      {"in play, player 2 took",
       [](const Game& g) {
         // After a take, a second take is refused while a pass is accepted. No joker is held here,
         // so the Joker2 column falls back to the foreign card and is refused as not held.
         return g.stage() == Stage::InPlay && g.toMove() == 2 && g.tookThisTurn() &&
                heldCard(g, true) && heldCard(g, false) && !holdsJoker(g);
       },
       {N, R::NoMatch, R::NotHeld, R::NotHeld, R::AlreadyTook, N, X, X, X, X, R::NotYourTurn, X,
        X}},
      {"asking suit",
       [](const Game& g) { return g.stage() == Stage::AskingSuit; },
       {X, X, X, X, X, X, X, N, X, X, X, X, X}},
      {"deal over",
       [](const Game& g) { return g.stage() == Stage::DealOver; },
       {X, X, X, X, X, X, X, X, X, X, X, X, X}},
      {"awaiting next deal",
       [](const Game& g) { return g.stage() == Stage::AwaitNextDeal; },
       {X, X, X, X, X, X, X, X, N, X, X, X, X}},
      {"awaiting sum-up",
       [](const Game& g) { return g.stage() == Stage::AwaitSumUp; },
       {X, X, X, X, X, X, X, X, X, N, X, X, X}},
  };
  // Each row is searched for separately from seed 1 onwards.
  for (const Row& row : rows) {
    Game at = reach([&](const Game& g) {
      // The suit question is asked by a click on a joker; reach it from a joker in hand.
      if (std::string_view(row.name) == "asking suit") return inPlay2(g);
      return row.at(g);
    });
    // Clicks the first joker in player 2's hand. The click must ask for a suit, which is meant to
    // put the game in AskingSuit.
    if (std::string_view(row.name) == "asking suit") {
      int joker = 1;
      while (!at.hand(2).card(joker).isJoker()) ++joker;
      ASSERT_EQ(at.clickCard(joker), ClickResult::NeedSuit);
    }
    // Confirms that the position found, or made by the click, really belongs to the row.
    ASSERT_TRUE(row.at(at)) << row.name;
    for (int col = 0; col < kCols; ++col) {
      // A copy, so every column starts from the same position.
      Game g = at;
      const Snapshot before(g);
      // Computed before the action, for the columns that need a card player 2 has no fitting card
      // for.
      const Card foreign = notHeld(g);
      R got = R::NotNow;
      switch (static_cast<Col>(col)) {
        case Play2: got = g.apply(2, Move::play(heldCard(g, true).value_or(foreign))); break;
        case NoMatch2: got = g.apply(2, Move::play(heldCard(g, false).value_or(foreign))); break;
        case Joker2: {
          Card j = foreign;
          for (int i = 1; i <= g.hand(2).count(); ++i)
            if (g.hand(2).card(i).isJoker()) j = g.hand(2).card(i);
          got = g.apply(2, Move::play(j));
          break;
        }
        case Foreign2: got = g.apply(2, Move::play(foreign)); break;
        case Take2: got = g.apply(2, Move::take()); break;
        case Pass2: got = g.apply(2, Move::pass()); break;
        case Begin2: got = g.apply(2, Move::begin()); break;
        case Choose2: got = g.apply(2, Move::choose(Suit::Clubs)); break;
        case Next2: got = g.apply(2, Move::nextRound()); break;
        case SumUp2: got = g.apply(2, Move::sumUp()); break;
        case Take1: got = g.apply(1, Move::take()); break;
        case Begin1: got = g.apply(1, Move::begin(PeerStart::Begin)); break;
        case Deal: {
          std::mt19937 rng(1);
          // deal reports only success or failure, so success is mapped to None and failure to
          // NotNow.
          got = g.deal(shuffled(rng)) ? R::None : R::NotNow;
          break;
        }
        case kCols: break;
      }
      const R want = row.expected[static_cast<std::size_t>(col)];
      // Compared by name, so a failure prints readable refusals.
      EXPECT_EQ(refusalName(got), refusalName(want)) << row.name << ", column " << col;
      // A refused action must leave the snapshot untouched. An accepted one must change something
      // the snapshot holds.
      if (got != R::None)
        EXPECT_TRUE(Snapshot(g) == before) << row.name << ", column " << col;
      else
        EXPECT_FALSE(Snapshot(g) == before) << row.name << ", column " << col;
    }
  }
}

TEST(Gate, StageDerivesTheGameStateAndPhase) {
  struct Case {
    Stage stage;
    int toMove;
    GameState state;
    DealPhase phase;
    bool running;
  };
  const Case cases[] = {
      {Stage::AwaitBegin, 2, GameState::PlayerTwoToMove, DealPhase::AwaitBegin, true},
      {Stage::InPlay, 2, GameState::PlayerTwoToMove, DealPhase::InPlay, true},
      {Stage::InPlay, 1, GameState::PlayerOneToMove, DealPhase::InPlay, true},
      // A turned-up joker with player 1 first: the human orders, the driver waits.
      {Stage::AskingSuit, 1, GameState::PlayerOneToMove, DealPhase::InPlay, false},
      {Stage::DealOver, 0, GameState::DealOver, DealPhase::InPlay, true},
      {Stage::AwaitNextDeal, 0, GameState::AwaitNextRound, DealPhase::InPlay, true},
      {Stage::AwaitSumUp, 0, GameState::AwaitSumUp, DealPhase::InPlay, true},
      {Stage::Finished, 0, GameState::GameFinished, DealPhase::InPlay, false},
  };
  for (const Case& c : cases) {
    // dealNumber above 0 skips the undealt start. A toMove of 0 accepts either mover.
    const Game g = reach([&](const Game& x) {
      return x.stage() == c.stage && x.dealNumber() > 0 &&
             (c.toMove == 0 || x.toMove() == c.toMove);
    });
    EXPECT_EQ(g.state(), c.state) << stageName(c.stage);
    EXPECT_EQ(g.phase(), c.phase) << stageName(c.stage);
    EXPECT_EQ(g.running(), c.running) << stageName(c.stage);
    // None of these positions is waiting for a deal.
    EXPECT_EQ(g.dealDue(), false);
  }
  // A new game waits for its first deal in game state 20; a next deal in 11.
  Game g(GameConfig{});
  // Started but not yet dealt: the game reports GameFinished and is not running.
  g.startGame(1, 0);
  EXPECT_EQ(g.state(), GameState::GameFinished);
  EXPECT_FALSE(g.running());
  // The first position where a later deal is due. It reports AwaitNextRound instead.
  const Game next = reach([](const Game& x) { return x.dealDue() && x.dealNumber() > 0; });
  EXPECT_EQ(next.state(), GameState::AwaitNextRound);
}

}  // namespace
}  // namespace vantorn::core
