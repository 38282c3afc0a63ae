/*
 * Checks how cards turn into short text codes and back, their rank order and points, suit and rank
 * matching, which seat owns a card under each program kind, the deck order for each first mover,
 * and the twelve-slot hand that closes gaps on removal.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/card.h"
#include "core/containers.h"
#include "test_support.h"

namespace vantorn::core {
namespace {
using testing::C;

TEST(Card, EveryCardRoundTripsThroughItsCode) {
  std::set<std::string> codes;
  // Each of the 26 deck positions is drawn for both first movers; the two decks differ only in
  // their own joker, so 52 draws give 27 distinct codes.
  for (int n = 1; n <= 26; ++n) {
    for (int first : {1, 2}) {
      const Card c = deckCard(n, first);
      ASSERT_FALSE(c.isEmpty());
      EXPECT_EQ(Card::fromCode(c.code()), c);
      codes.insert(c.code());
    }
  }
  EXPECT_EQ(codes.size(), 27u);  // 24 cards and three jokers
  EXPECT_EQ(Card::redJoker().code(), "PoRed");
  EXPECT_EQ(C("Kr3Q").code(), "Kr3Q");
  EXPECT_EQ(Card::empty().code(), "");
  EXPECT_EQ(Card::anyJoker().code(), "");
  EXPECT_FALSE(Card::fromCode("Pi11").has_value());
  EXPECT_FALSE(Card::fromCode("Xx09").has_value());
  EXPECT_FALSE(Card::fromCode("PoGreen").has_value());
}

TEST(Card, RankOrderAndPoints) {
  struct Row {
    const char* code;
    int order;
    int points;
  };
  // Rank order runs from nine (1) to ace (6), with jokers at 0; points are face value for nine and
  // ten, 2, 3 and 4 for jack, queen and king, and 11 for the ace.
  for (const Row& r : {Row{"Ch09", 1, 9}, Row{"Pi2J", 2, 2}, Row{"Kr3Q", 3, 3}, Row{"Bu4K", 4, 4},
                       Row{"Ch10", 5, 10}, Row{"Pi5A", 6, 11}, Row{"PoBlue", 0, 0}}) {
    EXPECT_EQ(C(r.code).rankOrder(), r.order) << r.code;
    EXPECT_EQ(C(r.code).points(), r.points) << r.code;
  }
  // The empty card reports 99 for both, above every real card.
  EXPECT_EQ(Card::empty().points(), 99);
  EXPECT_EQ(Card::empty().rankOrder(), 99);
}

TEST(Card, JokerMatchesNothingButAnotherJokerByRank) {
  const Card j1 = Card::blueJoker();
  for (int n = 1; n <= 24; ++n) {
    EXPECT_FALSE(j1.sameSuit(deckCard(n, 1)));
    EXPECT_FALSE(j1.sameRank(deckCard(n, 1)));
  }
  EXPECT_TRUE(j1.sameRank(Card::blackJoker()));
  EXPECT_FALSE(j1.sameSuit(Card::blackJoker()));
}

TEST(Card, OwnershipFollowsTheSeatTable) {
  const Card ks = C("Pi4K");
  // Ownership depends on program and seat: the black king is seat 1's on a server but seat 2's on
  // a network client or tournament seat 2, and locally seat 2 owns the red jack.
  EXPECT_TRUE(isOwnPicture(Program::NetServer, 1, ks));
  EXPECT_TRUE(isOwnPicture(Program::NetClient, 2, ks));
  EXPECT_FALSE(isOwnPicture(Program::NetClient, 1, ks));
  EXPECT_TRUE(isOwnPicture(Program::TourSeat2, 2, ks));
  EXPECT_TRUE(isOwnPicture(Program::Local, 2, C("Bu2J")));
  // The black joker is seat 1's own card but not a picture; the blue joker belongs to neither
  // seat.
  EXPECT_TRUE(isOwnCard(Program::Local, 1, Card::blackJoker()));
  EXPECT_FALSE(isOwnPicture(Program::Local, 1, Card::blackJoker()));
  EXPECT_FALSE(isOwnCard(Program::Local, 1, Card::blueJoker()));
  EXPECT_FALSE(isOwnCard(Program::Local, 2, Card::blueJoker()));
  EXPECT_FALSE(isOwnCard(Program::Local, 1, C("Pi5A")));
}

TEST(Card, DeckHoldsTheBlueJokerAndTheFirstMoversJoker) {
  std::set<std::string> second;
  for (int n = 1; n <= 26; ++n) second.insert(deckCard(n, 2).code());
  EXPECT_TRUE(second.count("PoBlue"));
  EXPECT_TRUE(second.count("PoRed"));
  EXPECT_FALSE(second.count("PoBlack"));
  EXPECT_EQ(deckCard(26, 1), Card::blackJoker());
  EXPECT_EQ(deckCard(1, 1), C("Ch09"));
  EXPECT_EQ(deckCard(4, 1), C("Pi09"));
  EXPECT_EQ(deckCard(24, 1), C("Pi5A"));
}

TEST(Hand, FullHandRefusesAndRemovalCloses) {
  Hand h;
  for (int n = 1; n <= 12; ++n) ASSERT_TRUE(h.append(CardSlot::of(deckCard(n, 1))));
  EXPECT_FALSE(h.append(CardSlot::of(deckCard(13, 1))));
  EXPECT_EQ(h.count(), 12);

  Hand five;
  for (int n = 1; n <= 5; ++n) five.append(CardSlot::of(deckCard(n, 1)));
  // Slots count from 1; removing slot 1 shifts the rest left and leaves the old last slot empty
  // with 99 points.
  ASSERT_TRUE(five.remove(1));
  EXPECT_EQ(five.count(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(five.card(i), deckCard(i + 1, 1));
  EXPECT_TRUE(five.slot(5).isEmpty());
  EXPECT_EQ(five.slot(5).points, 99);
  // Removal outside 1..count fails, and find gives the 1-based slot or 0 when the card is absent.
  EXPECT_FALSE(five.remove(5));
  EXPECT_FALSE(five.remove(0));
  EXPECT_EQ(five.find(deckCard(3, 1)), 2);
  EXPECT_EQ(five.find(deckCard(1, 1)), 0);
}

}  // namespace
}  // namespace vantorn::core
