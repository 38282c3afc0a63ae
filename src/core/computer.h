// The computer player: a pure function of the face-up card, its hand and the ordered
// suit. It always plays black (the colour of player 1 on the dealing side); another
// colour is played by mirroring the view (see mirror()).
#pragma once

#include <array>
#include <cstdint>

#include "core/card.h"
#include "core/containers.h"

namespace vantorn::core {

// The six black picture cards, as indices into the chain table.
enum BlackPicture : std::uint8_t { Js, Jc, Qs, Qc, Ks, Kc, None = 0xFF };
Card blackPictureCard(BlackPicture p);

// One row of the chain table: a run of black picture cards in which each card matches
// the one before it; five-card rows end in None.
using Chain = std::array<BlackPicture, 6>;
inline constexpr int kChainCount = 84;
const std::array<Chain, kChainCount>& chainTable();

// A move plan: slot 0 is the move to make now; an empty card means take (or pass,
// after a take this turn). The rest of the plan is what the computer intends next.
using MovePlan = std::array<Card, 12>;

// Larger than two registers on purpose: it is returned in the caller's memory and read
// there byte by byte (a 14-byte value came back in registers, rebuilt from overlapping
// stack copies that the processor could not forward, which cost a tenth of a decision).
struct Decision {
  MovePlan plan{};
  bool suitChosen = false;  // the joker step ran and chose `suit`
  Suit suit = kNoSuit;
  std::int32_t size = 0;  // how many cards the plan holds
  // The suit a joker played now orders: the chosen one, spades when the joker step did not
  // run (the computer's choice whenever it must order without a plan).
  Suit order() const { return suitChosen ? suit : Suit::Spades; }
};

// Decides the next move. `faceUp` is the face-up card (the empty card when the first
// turned-up joker is to be ordered), `orderedSuit` the ordered suit or kNoSuit.
Decision decide(Card faceUp, const std::array<CardSlot, 12>& hand, Suit orderedSuit);
// The same on the bare cards of the hand (slot 1 at index 0).
Decision decide(Card faceUp, const std::array<Card, 12>& hand, Suit orderedSuit);
// The same on a hand as the game holds it. With `red`, the player plays red: the decision
// is the one taken on the colour-mirrored view of the table (mirror()), handed back in the
// real colours.
Decision decide(Card faceUp, const Hand& hand, Suit orderedSuit, bool red = false);

// The colour mirror: hearts <-> spades, diamonds <-> clubs, the red joker <-> the black one.
constexpr Suit mirrorSuit(Suit s) {
  switch (s) {
    case Suit::Hearts: return Suit::Spades;
    case Suit::Spades: return Suit::Hearts;
    case Suit::Diamonds: return Suit::Clubs;
    case Suit::Clubs: return Suit::Diamonds;
    default: return s;
  }
}
constexpr Card mirror(Card c) {
  if (c == Card::redJoker()) return Card::blackJoker();
  if (c == Card::blackJoker()) return Card::redJoker();
  if (c.isJoker() || c.isEmpty() || c.id() == Card::kInvalidId) return c;
  return Card(c.rank(), mirrorSuit(c.suit()));
}

}  // namespace vantorn::core
