// An honest tournament seat for the relay's tests: the program's own game and seat session,
// played by the unattended player. It takes the relay's frames and says which frames it
// sends next.
#pragma once

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>

#include "core/autoplay.h"
#include "core/game.h"
#include "net/tour_frames.h"
#include "net/tour_session.h"

namespace vantorn::club::testing {

struct SeatModel {
  explicit SeatModel(int number)
      : seat(number),
        game(core::GameConfig{number == 1 ? core::Program::TourSeat1 : core::Program::TourSeat2,
                              false}),
        session(game, number) {}

  // Frames from the relay.
  net::TourOutput receive(const std::string& bytes) {
    game.clearEvents();
    net::TourOutput out = session.onBytes(bytes);
    game.clearEvents();
    return out;
  }

  // One step of the seat's own play: the frames it sends (possibly none), or nullopt when
  // nothing is due. Seat 1 reports its result once it has summed up.
  std::optional<std::string> step() {
    game.clearEvents();
    bool acted = true;
    if (game.stage() == core::Stage::DealOver)
      game.tick();
    else
      acted = core::autoplayStep(game);
    if (!acted) return std::nullopt;
    std::string out = session.outgoing(game.events());
    game.clearEvents();
    if (seat == 1 && game.gameCompleted() && !resultSent) {
      out += session.result();
      resultSent = true;
    }
    return out;
  }

  int seat;
  core::Game game;
  net::TourSession session;
  bool resultSent = false;
};

// A deal as the relay makes it: a shuffle of the deck numbers holding the leader's joker.
inline std::string relayDeal(std::mt19937& rng, int leaderSeat) {
  std::array<int, 26> n{};
  std::iota(n.begin(), n.end(), 1);
  std::shuffle(n.begin(), n.end(), rng);
  net::TourDeck deck{};
  for (std::size_t i = 0; i < 26; ++i)
    deck[i] = core::CardSlot::of(core::deckCard(n[i], leaderSeat == 2 ? 1 : 2));
  return net::makeTourDealFrame(deck);
}

}  // namespace vantorn::club::testing
