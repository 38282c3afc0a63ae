#include "core/card.h"

namespace vantorn::core {

namespace {

// The parts of the face picture names: by rank index (nine .. ace) and by suit index
// (hearts, diamonds, clubs, spades), as CardInfo numbers them; the jokers by id.
constexpr std::array<std::string_view, 6> kRankCodes = {"09", "10", "2J", "3Q", "4K", "5A"};
constexpr std::array<std::string_view, 4> kSuitCodes = {"Ch", "Bu", "Kr", "Pi"};
constexpr std::array<std::string_view, 3> kJokerCodes = {"PoBlue", "PoRed", "PoBlack"};

}  // namespace

std::optional<Card> Card::fromCode(std::string_view code) {
  for (std::size_t j = 0; j < kJokerCodes.size(); ++j)
    if (code == kJokerCodes[j]) return fromId(static_cast<std::uint8_t>(kFirstJokerId + j));
  if (code.size() != 4) return std::nullopt;
  for (std::size_t s = 0; s < kSuitCodes.size(); ++s) {
    if (code.substr(0, 2) != kSuitCodes[s]) continue;
    for (std::size_t r = 0; r < kRankCodes.size(); ++r)
      if (code.substr(2) == kRankCodes[r]) return Card(static_cast<Rank>(r), static_cast<Suit>(s));
  }
  return std::nullopt;
}

std::string Card::code() const {
  if (id_ >= kFirstJokerId && id_ < kAnyJokerId)
    return std::string(kJokerCodes[id_ - kFirstJokerId]);
  const CardInfo& i = info();
  if (i.rank >= kRankCodes.size() || i.suit >= kSuitCodes.size()) return {};
  return std::string(kSuitCodes[i.suit]) + std::string(kRankCodes[i.rank]);
}

Card deckCard(int number, int firstMover) {
  if (number >= 1 && number <= 24) {
    // By rank (nine, ten, jack, queen, king, ace), each in the four suits in display order.
    return Card(static_cast<Rank>((number - 1) / 4), static_cast<Suit>((number - 1) % 4));
  }
  if (number == 25) return Card::blueJoker();
  if (number == 26) return firstMover == 1 ? Card::blackJoker() : Card::redJoker();
  return Card::empty();
}

}  // namespace vantorn::core
