// The "Master" computer player: a search over what its seat can know.
//
// For each decision it deals the unseen cards at random, consistently with the seat's view
// (seat_view.h), and plays every candidate move out to the end of the deal with the core,
// both seats continuing with the standard computer player. The candidate with the best
// mean outcome of the deal (the opponent's points minus its own) is played. The same
// dealings serve every candidate, so that their comparison does not depend on luck.
//
// Candidates are the moves the core's gate accepts for the seat, so the player only ever
// makes legal moves. It works for the colours of a local game (player 1 black).
//
// Like the rest of the core it reads no clock and draws no randomness of its own: the
// caller hands in the seed and, for a time budget, the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/game.h"
#include "core/seat_view.h"

namespace vantorn::core {

struct MasterOptions {
  // Dealings per decision. 0: as many as the time budget allows.
  int playouts = 0;
  // The budget per decision when playouts is 0, and the clock that measures it
  // (monotonic nanoseconds). Without a clock the player makes kDefaultPlayouts dealings.
  std::int64_t budgetNanos = 100'000'000;
  std::function<std::int64_t()> clock;
  std::uint64_t seed = 1;

  static constexpr int kDefaultPlayouts = 200;
  // An upper bound of dealings whatever the budget: beyond it the choice no longer changes.
  static constexpr int kMaxPlayouts = 100'000;
};

// What the last decision cost.
struct MasterStats {
  int candidates = 0;
  int playouts = 0;  // dealings made (each played out once per candidate)
};

// The standard computer player's move for whichever player is to move in play, on either
// seat (the playouts' policy for both seats).
Move standardMove(const Game& g);

// Deals the cards the view's seat cannot see at random (drawn from `rng`, a splitmix64
// state) and sets `out` up in a table that matches the view in everything the seat sees:
// stage, player to move, take, face-up card, ordered suit, hands, pile and stock. Its
// program is a receiving one with the colours of a local game. False when it cannot be
// done (a view that no game of the core produces).
bool sampleGame(const SeatView& v, std::uint64_t& rng, Game& out);

// Whether the view's seat has a choice for the Master to make now: its turn in play, or, on
// seat 2, the order of a joker turned up as the first card.
bool masterDecides(const SeatView& v);

class MasterPlayer {
 public:
  explicit MasterPlayer(MasterOptions options);

  // The move for the view's seat; masterDecides(v) must hold. Apply it with the seat's
  // number: Game::apply(v.seat, move).
  Move decide(const SeatView& v);
  const MasterStats& lastStats() const { return stats_; }

 private:
  MasterOptions options_;
  std::uint64_t state_;
  MasterStats stats_;
};

}  // namespace vantorn::core
