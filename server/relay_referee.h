// The referee of one game at a tournament table. It keeps a copy of each seat's game, as
// that seat's program keeps it, and lets a frame pass only when the sender's own game
// makes exactly that frame for a move the core accepts from that seat now, and the other
// seat's game accepts it as its opponent's move. The result of the game is the referee's
// own scoring of what it let pass; nothing a seat reports about scores counts.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "core/game.h"
#include "net/tour_session.h"

namespace vantorn::club {

class Referee {
 public:
  enum class Verdict {
    Relay,   // the move is accepted: pass the frame on
    Ignore,  // nothing to relay and nothing wrong enough to end the game
    Foul,    // not a move this seat may make now: the seat is sent away
  };
  struct Ruling {
    Verdict verdict = Verdict::Ignore;
    std::string why;  // for the log
  };

  Referee();
  Referee(const Referee&) = delete;
  Referee& operator=(const Referee&) = delete;

  // The seat (1 or 2) that leads the deal dealt next.
  int nextLeader() const;
  // Both seats are dealt this deal frame. False when the frame does not fit the game.
  bool dealt(std::string_view frame);
  // A move frame ("h...") of seat 1 or 2.
  Ruling move(int seat, std::string_view frame);
  // "bnext" of a seat: Relay means that a new deal is due now.
  Ruling nextRound(int seat, std::string_view frame);

  // The seat (1 or 2) the game waits for now (its move, its "To Begin" or its "Next Round"),
  // or 0 when that is not one seat alone (the game is over, or a suit is being ordered).
  int awaited() const;

  // The last deal brought a total to the end of the game.
  bool finished() const { return finished_; }
  // Seat 1's result of the finished game in score points (seat 2's is its negation).
  int result() const { return result_; }
  const core::Game& game(int seat) const { return seats_[index(seat)]->game; }

 private:
  struct Seat {
    explicit Seat(int number);
    core::Game game;
    net::TourSession session;  // the seat's program as it takes the other seat's frames
    char digit;
    std::deque<std::string> expected;  // frames the seat's own game has made and still owes
  };
  static std::size_t index(int seat) { return seat == 2 ? 1 : 0; }
  // The seat's own move for the frame, applied to its own game; a refusal or why not.
  std::string ownMove(Seat& me, int seat, std::string_view frame);
  // The frames the game just made (Send events) must begin with `frame`; the rest are owed.
  std::string owed(Seat& me, std::string_view frame);
  // Scores a deal that is over, and sums up a game that is over.
  void settle();

  std::array<std::unique_ptr<Seat>, 2> seats_;
  bool finished_ = false;
  int result_ = 0;
};

}  // namespace vantorn::club
