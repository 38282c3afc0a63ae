/*
 * Builds the view one seat gets of a game. SeatMemory learns from the game's event list whether
 * the current deal's stock has been turned over from the pile. Its observe must see each step's
 * events before they are cleared, and seatView then asks it whether to copy the stock cards.
 */
#include "core/seat_view.h"

namespace vantorn::core {

// A Dealt event stores the game and deal numbers and clears the flag. A later PileTurned in the
// same list sets the flag, so the order of the events decides the result.
void SeatMemory::observe(const Game& g) {
  for (const Event& e : g.events()) {
    if (const auto* dealt = std::get_if<ev::Dealt>(&e)) {
      game_ = g.gameNumber();
      deal_ = dealt->deal;
      turned_ = false;
    } else if (std::holds_alternative<ev::PileTurned>(e)) {
      turned_ = true;
    }
  }
}

bool SeatMemory::stockKnown(const Game& g) const {
  // A memory that missed the deal knows nothing about its stock.
  return turned_ && game_ == g.gameNumber() && deal_ == g.dealNumber();
}

bool CardRow::contains(Card c) const {
  for (int i = 0; i < count; ++i)
    if (at(i) == c) return true;
  return false;
}

// The opponent is 3 - seat, so seat must be 1 or 2.
SeatView seatView(const Game& g, int seat, const SeatMemory& memory) {
  SeatView v;
  v.seat = seat;
  v.program = g.config().program;
  v.stage = g.stage();
  v.request = g.suitRequest();
  v.toMove = g.toMove();
  v.took = g.tookThisTurn();
  v.firstMover = g.firstMover();
  v.dealNumber = g.dealNumber();
  v.ownTotal = g.total(seat);
  v.opponentTotal = g.total(3 - seat);

  v.faceUp = g.table().faceUp.card;
  // The ordered suit is reported only while the face-up card is a joker.
  v.orderedSuit = v.faceUp.isJoker() ? g.table().orderedSuit : kNoSuit;
  const Hand& own = g.hand(seat);
  for (int i = 1; i <= own.count(); ++i) v.hand.push(own.card(i));
  v.opponentCount = g.hand(3 - seat).count();

  const StockList& list = g.stock();
  v.stockCount = list.stockCount;
  // Stock list slots are 1-based: 1..stockCount hold the stock, and stockCount+1 up to nextFree-1
  // hold the pile, oldest first.
  for (int i = list.stockCount + 1; i < list.nextFree; ++i) v.pile.push(list.at(i).card);
  v.stockKnown = memory.stockKnown(g);
  if (v.stockKnown)
    for (int i = 1; i <= list.stockCount; ++i) v.stock.push(list.at(i).card);
  return v;
}

}  // namespace vantorn::core
