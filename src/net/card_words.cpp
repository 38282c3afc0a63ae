/*
 * Converts between core::Card or core::Suit values and their two-byte wire spelling through small
 * letter tables indexed by rank, suit and joker number. Decoding searches the same tables with
 * indexOf, so each table serves both directions.
 */
#include "net/card_words.h"

#include <array>

namespace vantorn::net {

namespace {

// The letters by rank index (nine, ten, jack, queen, king, ace) and by suit index (hearts,
// diamonds, clubs, spades), as the card's info numbers them.
constexpr std::array<char, 6> kRankLetters = {'9', '1', '\xC2', '\xC4', '\xCA', '\xD2'};
constexpr std::array<char, 4> kSuitLetters = {'\xF7', '\xE1', '\xEA', '\xEF'};
constexpr char kJokerLetter = 'j';
constexpr char kNone = '#';
// Indexed by card id minus kFirstJokerId; the fourth entry pairs the placeholder joker with the
// none byte.
constexpr std::array<char, 4> kJokerDigits = {'1', '2', '3', kNone};  // by id from the first
// Five entries so that suitIndex's 4 for no suit lands on the none letter.
constexpr std::array<char, 5> kTraceLetters = {'h', 'd', 'c', 's', kNone};

int indexOf(const auto& letters, char c) {
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (letters[i] == c) return static_cast<int>(i);
  return -1;
}

// The suit index 0..3 of a suit, 4 for none.
std::size_t suitIndex(core::Suit s) { return core::isSuit(s) ? static_cast<std::size_t>(s) : 4; }

}  // namespace

std::string cardBytes(core::Card c) {
  // The empty card is the none byte twice.
  if (c.isEmpty()) return {kNone, kNone};
  if (c.isJoker())
    return {kJokerLetter,
            kJokerDigits[static_cast<std::size_t>(c.id() - core::Card::kFirstJokerId)]};
  const core::CardInfo& i = c.info();
  // A rank or suit outside the tables is spelled as two question marks, which cardFromBytes
  // rejects.
  if (i.rank >= kRankLetters.size() || i.suit >= kSuitLetters.size()) return "??";
  return {kRankLetters[i.rank], kSuitLetters[i.suit]};
}

std::optional<core::Card> cardFromBytes(std::string_view two) {
  if (two.size() != 2) return std::nullopt;
  if (two[0] == kNone && two[1] == kNone) return core::Card::empty();
  if (two[0] == kJokerLetter) {
    const int j = indexOf(kJokerDigits, two[1]);
    if (j < 0) return std::nullopt;
    return core::Card::fromId(static_cast<std::uint8_t>(core::Card::kFirstJokerId + j));
  }
  // The rank comes from the first byte and the suit from the second, each as its position in its
  // table.
  const int r = indexOf(kRankLetters, two[0]), s = indexOf(kSuitLetters, two[1]);
  if (r < 0 || s < 0) return std::nullopt;
  return core::Card(static_cast<core::Rank>(r), static_cast<core::Suit>(s));
}

std::optional<core::Card> deckCardFrom(std::string_view two) {
  const auto c = cardFromBytes(two);
  if (!c || c->isEmpty() || *c == core::Card::anyJoker()) return std::nullopt;
  return c;
}

bool isCardFirstByte(char c) { return c == kJokerLetter || indexOf(kRankLetters, c) >= 0; }

char suitByte(core::Suit s) {
  const std::size_t i = suitIndex(s);
  return i < kSuitLetters.size() ? kSuitLetters[i] : kNone;
}

std::optional<core::Suit> suitFromByte(char b) {
  if (b == kNone) return core::kNoSuit;
  const int i = indexOf(kSuitLetters, b);
  if (i < 0) return std::nullopt;
  return static_cast<core::Suit>(i);
}

char traceSuitLetter(core::Suit s) { return kTraceLetters[suitIndex(s)]; }

}  // namespace vantorn::net
