/*
 * Turns a deck, a back style and a card class into resource names and pack file names. A face name
 * is the card code plus the deck suffix, plus "B" for the large classes; some decks take their
 * number-card pictures from other decks through kBorrow. A back name joins one of ten back bases,
 * a style suffix and a size letter. The name functions reset out-of-range input to deck 0, style 0
 * or back 1 rather than failing.
 */
#include "table/decks.h"

#include <array>

namespace vantorn::table {

namespace {

// The deck suffixes of decks 1..47.
constexpr std::array<const char*, kDeckCount> kSuffix = {
    "",    "Med", "Mod", "Anc", "Bar", "Cel", "Cor", "Cro", "Eng", "Fra", "His", "Nat",
    "Old", "Par", "Roy", "Sha", "Big", "004", "Lon", "Cl2", "Hea", "Sea", "Rhi", "Me2",
    "Doo", "Boy", "Epi", "USR", "Pla", "SkN", "SkT", "SkF", "Bel", "Dia", "Kny", "Pas",
    "Rus", "Sla", "May", "Lub", "Fra", "Mus", "BS1", "BS2", "BS3", "Chi", "BIt", "Cze"};

// Decks that borrow the pictures of the ranks 2..10 (first) and of the aces (second).
struct Borrow {
  int deck;
  const char* first;
  const char* aces;
};
// Applies only to cards that are neither jokers nor pictures. Aces take the second suffix and the
// other ranks the first: deck 6 gives "Cor" for an ace and "Mod" for a nine.
constexpr std::array<Borrow, 8> kBorrow = {{{6, "Mod", "Cor"},
                                            {7, "Mod", "Mod"},
                                            {10, "Mod", "Mod"},
                                            {13, "Mod", "Mod"},
                                            {19, "Sea", "Sea"},
                                            {20, "Sea", "Sea"},
                                            {25, "Rhi", "Boy"},
                                            {27, "Big", "USR"}}};

// Indexed by back style. Style 0 has no suffix and is the built-in set.
constexpr std::array<const char*, kBackStyleCount> kBackSuffix = {
    "", "Cl1", "Cl2", "Car", "Cro", "Che", "Dia", "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};

// Indexed by back minus 1.
constexpr std::array<const char*, 10> kBacks = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                                "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};

bool validDeck(int deck) { return deck >= 0 && deck < kDeckCount; }

}  // namespace

std::string deckPack(int deck) {
  // Deck 0, and any number outside 1..47, is built in and has no pack.
  if (deck >= 1 && deck <= 31) return "QexCards06A.dll";
  if (deck >= 32 && deck <= 39) return "QexCards06B.dll";
  if (deck >= 40 && deck <= 47) return "QexCards06C.dll";
  return {};
}

// The narrow decks are 28..47, apart from 40 and 45.
bool deckNarrow(int deck) { return validDeck(deck) && deck >= 28 && deck != 40 && deck != 45; }

std::string faceName(core::Card c, int deck, int cardClass) {
  if (!validDeck(deck)) deck = 0;
  std::string suffix = kSuffix[static_cast<std::size_t>(deck)];
  if (!c.isJoker() && !c.isPicture()) {
    for (const Borrow& b : kBorrow)
      if (b.deck == deck) suffix = c.rank() == core::Rank::Ace ? b.aces : b.first;
  }
  // Example: deck 1 at class 2 gives the card code followed by "MedB".
  return c.code() + suffix + (cardClass == 1 ? "" : "B");
}

std::string backName(int back, int style, int cardClass, bool narrow) {
  if (back < 1 || back > 10) back = 1;
  if (style < 0 || style >= kBackStyleCount) style = 0;
  // Example: back 3, style 1, class 2 with a narrow deck gives "Ob03WeCl1U"; at class 1 the same
  // back gives "Ob03WeCl1".
  const char* size = cardClass == 1 ? "" : narrow ? "U" : "B";
  return std::string(kBacks[static_cast<std::size_t>(back - 1)]) +
         kBackSuffix[static_cast<std::size_t>(style)] + size;
}

std::string backPack(int style, int cardClass, bool narrow) {
  // The built-in backs serve only style 0, and only for a wide deck or at class 1; every other
  // combination is in the second cards pack.
  return style == 0 && (!narrow || cardClass == 1) ? std::string() : std::string("QexCards06B.dll");
}

int backCount(int style) { return style >= 8 && style <= 11 ? 10 : 7; }

}  // namespace vantorn::table
