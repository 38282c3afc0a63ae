// What one seat of a game can know, and nothing more: its own hand, the face-up pile with
// the ordered suit, the cards played, how many cards the other hand and the stock hold, and
// the stock itself once it is made of played cards. A computer player that searches is
// handed this view, never the game, so it cannot look at hidden cards.
#pragma once

#include <array>
#include <cstdint>

#include "core/card.h"
#include "core/game.h"

namespace vantorn::core {

// What a seat remembers between its looks at the table: whether the pile was turned over
// into the stock in the current deal. Before that the stock holds the unseen cards of the
// deal; after it, the stock is played cards whose order everybody saw. The seat learns it
// from the game's events (everybody sees the pile being turned), so a driver feeds the
// memory with every step's events before it clears them.
class SeatMemory {
 public:
  void observe(const Game& g);
  // The stock of the game's current deal is known card by card.
  bool stockKnown(const Game& g) const;

 private:
  std::int32_t game_ = -1;
  int deal_ = -1;
  bool turned_ = false;
};

// A card list of up to 26 cards, in order.
struct CardRow {
  std::array<Card, 26> cards{};
  int count = 0;

  void push(Card c) { cards[static_cast<std::size_t>(count++)] = c; }
  Card at(int i) const { return cards[static_cast<std::size_t>(i)]; }
  bool contains(Card c) const;
  friend bool operator==(const CardRow&, const CardRow&) = default;
};

struct SeatView {
  int seat = 2;  // 1 or 2; the other player is the opponent
  Program program = Program::Local;
  Stage stage = Stage::Finished;
  SuitRequest request = SuitRequest::None;
  int toMove = 1;
  bool took = false;  // the player to move took a card this turn
  int firstMover = 1;
  int dealNumber = 0;
  std::int32_t ownTotal = 0, opponentTotal = 0;

  Card faceUp{};
  Suit orderedSuit = kNoSuit;
  CardRow hand;  // the seat's own hand, in slot order
  CardRow pile;  // the face-up pile, oldest first; its last card is the face-up card
  int opponentCount = 0;
  int stockCount = 0;
  bool stockKnown = false;
  CardRow stock;  // the stock, next card first, only when stockKnown; otherwise empty

  int opponent() const { return 3 - seat; }
  friend bool operator==(const SeatView&, const SeatView&) = default;
};

// The view of `seat` (1 or 2) of the game, with what the seat remembers.
SeatView seatView(const Game& g, int seat, const SeatMemory& memory);

}  // namespace vantorn::core
