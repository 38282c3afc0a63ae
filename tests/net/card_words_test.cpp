/*
 * Tests the two-byte wire spelling of cards and the one-byte suit codes. Every deck card must
 * round-trip through cardBytes, cardFromBytes and deckCardFrom, chosen cards must give fixed byte
 * pairs, and malformed input must be refused.
 */
#include "net/card_words.h"

#include <gtest/gtest.h>

#include <set>

#include "core/test_support.h"

namespace vantorn::net {
namespace {

using core::Card;
using core::testing::C;

TEST(CardWords, EveryCardRoundTripsThroughItsTwoBytes) {
  std::set<std::string> seen;
  // The loop visits 52 (number, first) pairs, so cards repeat and the set keeps only the distinct
  // spellings.
  for (int n = 1; n <= 26; ++n) {
    for (int first : {1, 2}) {
      const Card c = core::deckCard(n, first);
      const std::string two = cardBytes(c);
      ASSERT_EQ(two.size(), 2u) << c.code();
      EXPECT_EQ(cardFromBytes(two), c) << c.code();
      EXPECT_EQ(deckCardFrom(two), c) << c.code();
      EXPECT_TRUE(isCardFirstByte(two[0])) << c.code();
      seen.insert(two);
    }
  }
  EXPECT_EQ(seen.size(), 27u);  // 24 cards and three jokers, each spelled apart
}

TEST(CardWords, LettersOfTheWire) {
  struct Row {
    const char* code;
    std::string_view two;
  };
  for (const Row& r : {Row{"Pi5A", "\xD2\xEF"}, Row{"Ch09", "9\xF7"}, Row{"Bu10", "1\xE1"},
                       Row{"Kr2J", "\xC2\xEA"}, Row{"Ch3Q", "\xC4\xF7"}, Row{"Bu4K", "\xCA\xE1"},
                       Row{"PoBlue", "j1"}, Row{"PoRed", "j2"}, Row{"PoBlack", "j3"}})
    EXPECT_EQ(cardBytes(C(r.code)), r.two) << r.code;
  // The empty slot and the placeholder joker have spellings too, with '#' in the place of the
  // missing part.
  EXPECT_EQ(cardBytes(Card::empty()), "##");
  EXPECT_EQ(cardBytes(Card::anyJoker()), "j#");
}

TEST(CardWords, BytesThatNameNoCardAreRefused) {
  // "##" and "j#" are cards of the game (the empty slot, the placeholder) but not of the deck.
  EXPECT_EQ(cardFromBytes("##"), Card::empty());
  EXPECT_EQ(cardFromBytes("j#"), Card::anyJoker());
  EXPECT_FALSE(deckCardFrom("##"));
  EXPECT_FALSE(deckCardFrom("j#"));
  // The bad inputs cover wrong lengths (zero, one and three bytes), bytes in the wrong order,
  // unknown second bytes and an uppercase letter.
  for (std::string_view bad : {"9x", "j4", "9", "", "9\xF7\xF7", "#9",
                               "\xF7"
                               "9",
                               "?"
                               "?",
                               "J1"}) {
    EXPECT_FALSE(cardFromBytes(bad)) << bad;
    // Both readers must refuse each input, so a trailing extra byte cannot slip past by matching a
    // valid prefix.
    EXPECT_FALSE(deckCardFrom(bad)) << bad;
  }
  EXPECT_FALSE(isCardFirstByte('#'));
  EXPECT_FALSE(isCardFirstByte('\xF7'));
}

TEST(CardWords, SuitLetters) {
  struct Row {
    core::Suit suit;
    char byte;
    char trace;
  };
  for (const Row& r :
       {Row{core::kSuitsInOrder[0], '\xF7', 'h'}, Row{core::kSuitsInOrder[1], '\xE1', 'd'},
        Row{core::kSuitsInOrder[2], '\xEA', 'c'}, Row{core::kSuitsInOrder[3], '\xEF', 's'},
        Row{core::kNoSuit, '#', '#'}}) {
    EXPECT_EQ(suitByte(r.suit), r.byte);
    EXPECT_EQ(suitFromByte(r.byte), r.suit);
    EXPECT_EQ(traceSuitLetter(r.suit), r.trace);
  }
  // Trace letters are not wire bytes, and a card's first byte is not a suit byte.
  for (char bad : {'h', 'x', '\0', '9', '\xC2'}) EXPECT_FALSE(suitFromByte(bad)) << int(bad);
}

}  // namespace
}  // namespace vantorn::net
