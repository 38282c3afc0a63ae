#include "core/autoplay.h"

#include <algorithm>
#include <array>

namespace vantorn::core {

namespace {

bool humanIsRed(const Game& g) { return playerColour(g.config().program, 2) == Colour::Red; }

// The colour mirror (mirror()) of every card id, by table.
struct MirrorTable {
  std::array<Card, Card::kIds> to{};
  constexpr MirrorTable() {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = mirror(Card::fromId(static_cast<std::uint8_t>(i)));
  }
};
constexpr MirrorTable kMirror{};

// The table as the black computer player sees it: mirrored when the human is red.
Card view(bool red, Card c) { return red ? kMirror.to[c.id()] : c; }
Suit viewSuit(bool red, Suit s) { return red ? mirrorSuit(s) : s; }

}  // namespace

Decision decideForHuman(const Game& g) {
  const bool red = humanIsRed(g);
  const Card up = g.table().faceUp.card;
  const Suit ordered = up.isJoker() ? g.table().orderedSuit : kNoSuit;
  const Hand& h = g.hand(2);
  if (!red) return decide(up, h, ordered);
  std::array<Card, 12> hand;
  const auto n = std::min(static_cast<std::size_t>(h.count()), hand.size());
  for (std::size_t i = 0; i < n; ++i) hand[i] = view(true, h.slots()[i].card);
  Decision d = decide(view(true, up), hand.data(), static_cast<int>(n), mirrorSuit(ordered));
  // The plan is filled from its start; the rest stays empty, which the mirror keeps.
  for (Card& c : d.plan) {
    if (c.isEmpty()) break;
    c = view(true, c);
  }
  d.suit = mirrorSuit(d.suit);
  return d;
}

Suit firstCardOrderForHuman(const Game& g) {
  const bool red = humanIsRed(g);
  std::array<CardSlot, 12> asked{};
  for (int i = 1; i <= 5; ++i)
    asked[static_cast<std::size_t>(i - 1)] = CardSlot::of(view(red, g.hand(2).card(i)));
  asked[5] = CardSlot::of(Card::anyJoker());
  const Decision d = decide(Card::empty(), asked, kNoSuit);
  return viewSuit(red, d.suitChosen ? d.suit : cp1251::kSpades);
}

bool autoplayStep(Game& g) {
  switch (g.suitRequest()) {
    case SuitRequest::FirstCard:
    case SuitRequest::PeerFirstCard: g.chooseSuit(firstCardOrderForHuman(g)); return true;
    case SuitRequest::HumanJoker: {
      const Decision d = decideForHuman(g);
      g.chooseSuit(d.suitChosen ? d.suit : cp1251::kSpades);
      return true;
    }
    case SuitRequest::PeerOrders: return false;  // the other program orders
    case SuitRequest::None: break;
  }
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
      if (d.plan[0].isEmpty()) {
        if (!pressable) return false;
        g.pressAction();
        return true;
      }
      const ClickResult r = g.clickCard(g.hand(2).find(d.plan[0]));
      if (r == ClickResult::NeedSuit) g.chooseSuit(d.suitChosen ? d.suit : cp1251::kSpades);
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
