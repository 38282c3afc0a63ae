/*
 * Referees one game by running both seats' programs side by side: each Seat pairs its own
 * core::Game with a TourSession that feeds the other seat's frames into that game. dealt hands the
 * deal frame to both sessions. move first applies the frame to the sender's game (ownMove, owed),
 * queueing any further frames that move made, and then hands it to the other seat's session.
 * settle then scores a finished deal and sums up seat 1's game. Events are cleared around every
 * step, so owed sees only what the last apply made.
 */
#include "relay_referee.h"

#include "net/move_words.h"
#include "net/tour_frames.h"

namespace vantorn::club {

using core::Move;
using core::Program;
using core::Refusal;
using core::Stage;

// The seat number picks the game's tournament program and the digit, '1' or '2', that
// makeTourFrame stamps into the frames this seat's game makes.
Referee::Seat::Seat(int number)
    : game(core::GameConfig{number == 1 ? Program::TourSeat1 : Program::TourSeat2, false}),
      session(game, number),
      digit(static_cast<char>('0' + number)) {}

Referee::Referee() {
  seats_[0] = std::make_unique<Seat>(1);
  seats_[1] = std::make_unique<Seat>(2);
}

int Referee::nextLeader() const {
  // Seat 1's game says who moves first in its numbering: 2 is seat 1 itself.
  return seats_[0]->game.nextFirstMover() == 2 ? 1 : 2;
}

int Referee::awaited() const {
  if (finished_) return 0;
  // Seat 1's "To Begin" is a move of its own only when it makes a frame; when it makes none,
  // the deal begins with seat 2's first card.
  if (const core::Game& g1 = game(1); g1.check(2, Move::begin()) == Refusal::None) {
    // Tried on a copy, so the const referee changes nothing.
    core::Game trial = g1;
    trial.clearEvents();
    trial.apply(2, Move::begin());
    for (const core::Event& e : trial.events())
      if (std::holds_alternative<core::ev::Send>(e)) return 1;
    return 2;
  }
  // A seat waits when it is to move in play or may press begin or next round; if both seats wait,
  // none is awaited alone and 0 is returned.
  int found = 0;
  for (int seat = 1; seat <= 2; ++seat) {
    const core::Game& g = game(seat);
    const bool waits =
        (g.stage() == Stage::InPlay && g.state() == core::GameState::PlayerTwoToMove) ||
        g.check(2, Move::begin()) == Refusal::None ||
        g.check(2, Move::nextRound()) == Refusal::None;
    if (!waits) continue;
    if (found != 0) return 0;
    found = seat;
  }
  return found;
}

bool Referee::dealt(std::string_view frame) {
  bool ok = true;
  // Each seat's owed frames are dropped, so a new deal starts with nothing expected; ok stays true
  // only if both sessions report Dealt.
  for (auto& seat : seats_) {
    seat->expected.clear();
    seat->game.clearEvents();
    const net::TourOutput out = seat->session.onBytes(frame);
    bool taken = false;
    for (const auto& n : out.notices) taken = taken || n.kind == net::TourNoticeKind::Dealt;
    ok = ok && taken;
  }
  return ok;
}

// Example: a move whose game emits three Send events must match the sent frame with the first one;
// the other two go into expected, and the seat's next two frames must equal them in order (see
// move).
std::string Referee::owed(Seat& me, std::string_view frame) {
  std::deque<std::string> made;
  for (const core::Event& e : me.game.events())
    if (const auto* send = std::get_if<core::ev::Send>(&e))
      made.push_back(net::makeTourFrame(net::moveMessage(send->move, send->dealWinner), me.digit));
  me.game.clearEvents();
  if (made.empty()) return "the move makes no frame";
  // Only the first eight characters go into the reason, for the log.
  if (made.front() != frame) return "the move makes " + made.front().substr(0, 8);
  made.pop_front();
  me.expected = std::move(made);
  return {};
}

std::string Referee::ownMove(Seat& me, int seat, std::string_view frame) {
  core::Game& g = me.game;
  g.clearEvents();
  // Seat 1 presses "To Begin" without a frame of its own when its opponent simply moves
  // first; otherwise its first frame is what the first card made.
  if (seat == 1 && g.stage() == Stage::AwaitBegin) {
    const Refusal r = g.apply(2, Move::begin());
    if (r != Refusal::None) return std::string(core::refusalName(r));
    // Begin was applied for real; if it made no frame, the frame now sent is read below as the
    // first card.
    bool made = false;
    for (const core::Event& e : g.events())
      made = made || std::holds_alternative<core::ev::Send>(e);
    if (made) return owed(me, frame);
  }
  const auto parsed = net::readMoveMessage(frame);
  if (!parsed) return "not a move";
  Move own = *parsed;
  if (own.kind == Move::Kind::Begin) return "a start the first card did not make";
  // The order of a turned-up joker travels as that joker played with the suit.
  const auto request = g.suitRequest();
  if (own.kind == Move::Kind::Play &&
      (request == core::SuitRequest::FirstCard || request == core::SuitRequest::PeerFirstCard)) {
    if (!(own.card == g.table().faceUp.card)) return "the turned-up joker is ordered first";
    own = Move::choose(own.suit);
  }
  const Refusal r = g.apply(2, own);
  if (r != Refusal::None) return std::string(core::refusalName(r));
  return owed(me, frame);
}

Referee::Ruling Referee::move(int seat, std::string_view frame) {
  if (seat != 1 && seat != 2) return {Verdict::Foul, "no seat"};
  if (finished_) return {Verdict::Ignore, "the game is over"};
  Seat& me = *seats_[index(seat)];
  Seat& other = *seats_[index(3 - seat)];
  if (frame.size() != net::kTourFrameWidth) return {Verdict::Foul, "not a frame"};
  // While owed frames remain, the sender's game is not advanced: the frame must be the next owed
  // one, byte for byte.
  if (!me.expected.empty()) {
    if (me.expected.front() != frame)
      return {Verdict::Foul, "expected " + me.expected.front().substr(0, 8)};
    me.expected.pop_front();
  } else if (std::string why = ownMove(me, seat, frame); !why.empty()) {
    return {Verdict::Foul, why};
  }
  // The other seat's program takes it as its opponent's move.
  other.game.clearEvents();
  const net::TourOutput out = other.session.onBytes(frame);
  // Cleared on both sides, so events from the opponent's move don't linger in the other seat's
  // game.
  other.game.clearEvents();
  for (const auto& n : out.notices)
    if (n.kind == net::TourNoticeKind::Refused) return {Verdict::Foul, "the other seat: " + n.text};
  // A Foul from the other seat returns before this, so nothing is scored for a refused frame.
  settle();
  return {Verdict::Relay, {}};
}

Referee::Ruling Referee::nextRound(int seat, std::string_view frame) {
  if (seat != 1 && seat != 2) return {Verdict::Foul, "no seat"};
  if (finished_) return {Verdict::Ignore, "the game is over"};
  if (!net::parseTourNext(frame)) return {Verdict::Ignore, "malformed"};
  // Settling first ticks on a deal that just ended before next round is tried; a refusal here is
  // only Ignore.
  settle();
  core::Game& g = seats_[index(seat)]->game;
  const Refusal r = g.apply(2, Move::nextRound());
  g.clearEvents();
  if (r != Refusal::None) return {Verdict::Ignore, std::string(core::refusalName(r))};
  return {Verdict::Relay, {}};
}

// Only seat 1's game is summed up; its outcome becomes result_ once, since finished_ then stops
// this and every later move.
void Referee::settle() {
  for (auto& seat : seats_)
    if (seat->game.stage() == Stage::DealOver) seat->game.tick();
  core::Game& g1 = seats_[0]->game;
  if (!finished_ && g1.stage() == Stage::AwaitSumUp &&
      g1.apply(2, Move::sumUp()) == Refusal::None) {
    finished_ = true;
    result_ = g1.outcome().result;
  }
  for (auto& seat : seats_) seat->game.clearEvents();
}

}  // namespace vantorn::club
