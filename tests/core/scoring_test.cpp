/*
 * Checks the end-of-deal scoring against tables. dealPenalty is scored on hands built from face
 * codes, each with a given own joker, and resultMultiplier on preliminary differences of either
 * sign.
 */
#include <gtest/gtest.h>

#include "core/scoring.h"
#include "test_support.h"

namespace vantorn::core {
namespace {
using testing::C;

// Appends one slot per code in the order given, so the hand's positions follow the list.
Hand handWith(std::initializer_list<std::string_view> codes) {
  Hand h;
  for (auto code : codes) h.append(CardSlot::of(C(code)));
  return h;
}

TEST(Scoring, DealPenalty) {
  struct Row {
    std::initializer_list<std::string_view> hand;
    Card ownJoker;
    std::int32_t penalty;
  };
  const Card black = Card::blackJoker();
  const Card red = Card::redJoker();
  for (const Row& r : {
           Row{{"Pi5A", "Kr10"}, black, 21},
           Row{{"PoBlack"}, black, 40},            // own joker alone
           Row{{"PoBlack", "PoBlue"}, black, 60},  // own joker and the blue one
           Row{{"PoBlack", "Ch5A"}, black, 0},     // own joker makes aces free
           Row{{"PoBlack", "Ch5A", "Bu5A", "Kr10"}, black, 10},
           Row{{"PoBlack", "Ch10"}, black, 10},
           Row{{"PoBlue"}, red, 20},             // another joker alone
           Row{{"PoBlue", "PoBlack"}, red, 40},  // both jokers are the other's
           Row{{"PoBlue", "Ch09"}, red, 9},
           Row{{"Ch09", "Bu2J", "Kr3Q", "Pi4K", "Ch10", "Bu5A"}, red, 39},
       }) {
    // Each row's hand is built fresh and scored against that row's own joker.
    EXPECT_EQ(dealPenalty(handWith(r.hand), r.ownJoker), r.penalty);
  }
}

TEST(Scoring, MultiplierBySizeOfTheDifference) {
  struct Row {
    std::int32_t prelim, mult;
  };
  // The rows mark the band edges by size alone, whatever the sign. Below 50 gives 1, from 50 to 99
  // gives 2, from 100 to 149 gives 3, and 150 or more gives 4, so both -50 and 50 give 2.
  for (const Row& r :
       {Row{0, 1}, Row{35, 1}, Row{49, 1}, Row{-49, 1}, Row{50, 2}, Row{-50, 2}, Row{-80, 2},
        Row{99, 2}, Row{100, 3}, Row{105, 3}, Row{149, 3}, Row{150, 4}, Row{-400, 4}}) {
    EXPECT_EQ(resultMultiplier(r.prelim), r.mult) << r.prelim;
  }
  // A worked result: 105 falls in the third band, so 105 × 3 = 315. Likewise -80 × 2 = -160.
  EXPECT_EQ(105 * resultMultiplier(105), 315);
  EXPECT_EQ(-80 * resultMultiplier(-80), -160);
}

}  // namespace
}  // namespace vantorn::core
