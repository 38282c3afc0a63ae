/*
 * Plays player 2's seat with the computer's decision procedure. When player 2 is red, the cards
 * are mirrored before asking and the chosen suit is mapped back. autoplayStep handles a pending
 * suit question first, then waits on a due deal. It then presses the begin button and finally acts
 * on the game state.
 */
#include "core/autoplay.h"

#include <array>

namespace vantorn::core {

namespace {

// Player 2 is the human seat.
bool humanIsRed(const Game& g) { return playerColour(g.config().program, 2) == Colour::Red; }

// The table as the black computer player sees it: mirrored when the human is red.
Card view(bool red, Card c) { return red ? mirror(c) : c; }
Suit viewSuit(bool red, Suit s) { return red ? mirrorSuit(s) : s; }

}  // namespace

Decision decideForHuman(const Game& g) {
  const Card up = g.table().faceUp.card;
  // The ordered suit is passed only when the face-up card is a joker.
  const Suit ordered = up.isJoker() ? g.table().orderedSuit : kNoSuit;
  return decide(up, g.hand(2), ordered, humanIsRed(g));
}

Suit firstCardOrderForHuman(const Game& g) {
  const bool red = humanIsRed(g);
  // Slots 1–5 hold the human's first five cards, slot 6 the placeholder joker, and the remaining
  // slots stay default.
  std::array<CardSlot, 12> asked{};
  for (int i = 1; i <= 5; ++i)
    asked[static_cast<std::size_t>(i - 1)] = CardSlot::of(view(red, g.hand(2).card(i)));
  asked[5] = CardSlot::of(Card::anyJoker());
  // An empty face-up card asks the procedure for a first-card decision.
  const Decision d = decide(Card::empty(), asked, kNoSuit);
  return viewSuit(red, d.order());
}

bool autoplayStep(Game& g) {
  switch (g.suitRequest()) {
    case SuitRequest::FirstCard:
    case SuitRequest::PeerFirstCard: g.chooseSuit(firstCardOrderForHuman(g)); return true;
    case SuitRequest::HumanJoker: {
      const Decision d = decideForHuman(g);
      g.chooseSuit(d.order());
      return true;
    }
    case SuitRequest::PeerOrders: return false;  // the other program orders
    case SuitRequest::None: break;
  }
  // Nothing is done while a deal is pending.
  if (g.dealDue()) return false;
  const bool pressable = g.actionButton().enabled;
  if (g.phase() == DealPhase::AwaitBegin) {
    if (!pressable) return false;
    g.pressAction();
    return true;
  }
  switch (g.state()) {
    case GameState::PlayerTwoToMove: {
      if (!g.running()) return false;
      const Decision d = decideForHuman(g);
      // An empty first plan entry means no card to play, so the action button takes or passes.
      if (d.plan[0].isEmpty()) {
        if (!pressable) return false;
        g.pressAction();
        return true;
      }
      const ClickResult r = g.clickCard(g.hand(2).find(d.plan[0]));
      // When a card needs a suit, the suit from the same decision is given at once.
      if (r == ClickResult::NeedSuit) g.chooseSuit(d.order());
      return r != ClickResult::Ignored;
    }
    case GameState::AwaitNextRound:
    case GameState::AwaitSumUp:
      if (!pressable) return false;
      g.pressAction();
      return true;
    default: return false;
  }
}

}  // namespace vantorn::core
