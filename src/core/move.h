// A move of either seat as the rules see it, with the few values that travel with it.
#pragma once

#include <cstdint>

#include "core/card.h"

namespace vantorn::core {

// How the dealing side of a network game announced the start of play.
enum class PeerStart : std::uint8_t {
  OrderSuit,  // the local human orders the suit of a turned-up joker
  Jack,       // player 1 takes two cards, the local human moves
  Queen,      // player 1 takes one card, the local human moves
  King,       // the local human moves
  Begin,      // play starts, the local human moves first
};

// Why a suit is being asked for.
// FirstCard: a joker turned up with player 1 to move first, on the dealing side;
// PeerFirstCard: the same asked by the dealing side of a network game;
// PeerOrders: the dealing side waits for the other program's order of that joker.
enum class SuitRequest : std::uint8_t { None, HumanJoker, FirstCard, PeerFirstCard, PeerOrders };

// One action of either seat. Every play, take and pass, the start of a deal, a suit
// answer and the end-of-deal buttons go through Game::check() and Game::apply().
struct Move {
  enum class Kind : std::uint8_t { Play, Take, Pass, Begin, Choose, NextRound, SumUp };
  Kind kind = Kind::Take;
  Card card{};                         // Play: the card
  Suit suit = kNoSuit;                 // Play: the suit a joker orders; Choose: the answer
  PeerStart start = PeerStart::Begin;  // Begin by player 1: how the dealing side began

  static constexpr Move play(Card c, Suit s = kNoSuit) { return {Kind::Play, c, s, {}}; }
  static constexpr Move take() { return {Kind::Take, {}, kNoSuit, {}}; }
  static constexpr Move pass() { return {Kind::Pass, {}, kNoSuit, {}}; }
  // Player 2: "To Begin". Player 1: the dealing side's start message.
  static constexpr Move begin(PeerStart s = PeerStart::Begin) {
    return {Kind::Begin, {}, kNoSuit, s};
  }
  static constexpr Move choose(Suit s) { return {Kind::Choose, {}, s, {}}; }
  static constexpr Move nextRound() { return {Kind::NextRound, {}, kNoSuit, {}}; }
  static constexpr Move sumUp() { return {Kind::SumUp, {}, kNoSuit, {}}; }
  friend constexpr bool operator==(const Move&, const Move&) = default;
};

}  // namespace vantorn::core
