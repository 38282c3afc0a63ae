#include "core/card.h"

namespace vantorn::core {

using namespace cp1251;

namespace {

struct RankInfo {
  char letter;
  const char* code;  // rank part of the face name
};

constexpr std::array<RankInfo, 6> kRanks = {{
    {kNine, "09"},
    {kTen, "10"},
    {kJack, "2J"},
    {kQueen, "3Q"},
    {kKing, "4K"},
    {kAce, "5A"},
}};

struct SuitInfo {
  char letter;
  const char* code;
};

constexpr std::array<SuitInfo, 4> kSuits = {{
    {kHearts, "Ch"},
    {kDiamonds, "Bu"},
    {kClubs, "Kr"},
    {kSpades, "Pi"},
}};

const RankInfo* rankInfo(char r) {
  for (const auto& i : kRanks)
    if (i.letter == r) return &i;
  return nullptr;
}

const SuitInfo* suitInfo(char s) {
  for (const auto& i : kSuits)
    if (i.letter == s) return &i;
  return nullptr;
}

}  // namespace

bool isSuitLetter(char c) { return suitInfo(c) != nullptr; }

std::optional<Card> Card::fromCode(std::string_view code) {
  if (code == "PoBlue") return blueJoker();
  if (code == "PoRed") return redJoker();
  if (code == "PoBlack") return blackJoker();
  if (code.size() != 4) return std::nullopt;
  for (const auto& s : kSuits) {
    if (code.substr(0, 2) != s.code) continue;
    for (const auto& r : kRanks)
      if (code.substr(2) == r.code) return Card(r.letter, s.letter);
  }
  return std::nullopt;
}

std::string Card::code() const {
  if (isJoker()) {
    switch (suit()) {
      case '1': return "PoBlue";
      case '2': return "PoRed";
      case '3': return "PoBlack";
      default: return {};
    }
  }
  const RankInfo* r = rankInfo(rank());
  const SuitInfo* s = suitInfo(suit());
  if (!r || !s) return {};
  return std::string(s->code) + r->code;
}

Card deckCard(int number, int firstMover) {
  if (number >= 1 && number <= 24) {
    const int rank = (number - 1) / 4;  // nine, ten, jack, queen, king, ace
    static constexpr std::array<char, 6> kDeckRanks = {kNine, kTen, kJack, kQueen, kKing, kAce};
    return Card(kDeckRanks[rank], kSuits[(number - 1) % 4].letter);
  }
  if (number == 25) return Card::blueJoker();
  if (number == 26) return firstMover == 1 ? Card::blackJoker() : Card::redJoker();
  return Card::empty();
}

}  // namespace vantorn::core
