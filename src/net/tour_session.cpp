/*
 * Turns table-server bytes into core operations and notices, and the core's Send events, chat and
 * the result into 20-byte frames stamped with the local seat digit. onBytes cuts the stream with a
 * TowardsProgram receiver and hands each frame to frame(), which dispatches on its first byte. A
 * deal frame feeds the core's receiveDeal; a move frame feeds game_.apply as core player 1, since
 * the local seat is loaded as core player 2. over_, clock_ and owner_ are shared by every handler:
 * once over_ is set, deals, moves, chat and the clock are ignored or refused.
 */
#include "net/tour_session.h"

#include "net/direct_messages.h"

namespace vantorn::net {

using core::GameState;

// Any seat other than 2 is taken as seat 1, so seatDigit() is always '1' or '2'.
TourSession::TourSession(core::Game& game, int seat) : game_(game), seat_(seat == 2 ? 2 : 1) {}

std::string TourSession::connected() const {
  return makeTourFrame(seat_ == 2 ? std::string("connect21") : std::string("connect1"),
                       seatDigit());
}

// Events other than Send produce nothing; each Send becomes one 20-byte frame, appended in event
// order.
std::string TourSession::outgoing(const core::Events& events) const {
  std::string out;
  for (const core::Event& e : events)
    if (const auto* send = std::get_if<core::ev::Send>(&e))
      out += makeTourFrame(moveMessage(send->move, send->dealWinner), seatDigit());
  return out;
}

std::string TourSession::chat(std::string_view text) const {
  // Text is cut to 15 bytes, so "s" plus the text never exceeds 16 bytes and always gets "#"
  // padding before the seat digit.
  if (text.empty() || over_) return {};
  return makeTourFrame(std::string("s") + std::string(text.substr(0, 15)), seatDigit());
}

std::string TourSession::result() const {
  // Only seat 1 reports the result, and only once the core says the game is completed; the second
  // number is the negation, e.g. 40 gives 40 and -40.
  if (seat_ != 1 || !game_.gameCompleted()) return {};
  const int a = game_.outcome().result;
  return makeTourResult(a, -a, seatDigit());
}

void TourSession::restartClock() {
  if (over_) return;
  clock_ = kTourMoveSeconds;
  // Core player 2 is the local seat, so PlayerTwoToMove gives owner 2, the local clock; any other
  // state gives the opponent's.
  owner_ = game_.state() == GameState::PlayerTwoToMove ? 2 : 1;
}

TourOutput TourSession::onBytes(std::string_view bytes) {
  TourOutput out;
  // On overflow the receiver has already dropped its buffer, so no frame of these bytes is
  // handled.
  if (!receiver_.feed(bytes)) {
    out.notices.push_back({TourNoticeKind::Refused, "flood"});
    return out;
  }
  while (auto f = receiver_.next()) frame(*f, out);
  return out;
}

void TourSession::frame(const std::string& f, TourOutput& out) {
  switch (tourFrameKind(f)) {
    case TourFrameKind::Chat: out.notices.push_back({TourNoticeKind::Chat, tourChatText(f)}); break;
    case TourFrameKind::Deal: {
      const auto deck = parseTourDealFrame(f);
      if (!deck || over_) {
        out.notices.push_back({TourNoticeKind::Refused, "deal"});
        break;
      }
      // A new game on the first deal of the connection, the next deal afterwards. A deal
      // that overtakes the scoring of the last one is preceded by that scoring, so both
      // seats count every deal.
      if (game_.dealNumber() == 0 && !game_.dealDue()) game_.startGame(1, 0);
      if (game_.state() == GameState::DealOver && game_.phase() == core::DealPhase::InPlay)
        game_.tick();
      const TourSeatDeal seat = dealForSeat(*deck, seat_);
      core::ReceivedDeal d;
      // Core hand 1 is the other seat and hand 2 the local one, matching apply(1, ...) for remote
      // moves.
      for (std::size_t i = 0; i < 5; ++i) {
        d.hand1[i] = seat.opponent[i];
        d.hand2[i] = seat.own[i];
      }
      for (std::size_t i = 0; i < 16; ++i) d.stock.slots[i] = seat.stock[i];
      // The 16 stock slots are cards 11 to 26, and card 26 is also the face-up card, so 15 are
      // counted as stock and 17 is the first slot past them.
      d.stock.stockCount = 15;
      d.stock.nextFree = 17;
      d.tableCount = 1;
      d.faceUp = seat.faceUp;
      d.firstMover = game_.nextFirstMover();
      // If the core refuses the deal, the clock keeps its previous owner and value.
      if (!game_.receiveDeal(d)) {
        out.notices.push_back({TourNoticeKind::Refused, "deal"});
        break;
      }
      out.notices.push_back({TourNoticeKind::Dealt, {}});
      // Seat 1 begins the deal; its clock runs first.
      clock_ = kTourMoveSeconds;
      // For seat 1 the local clock (owner 2) starts; for seat 2 the opponent's.
      owner_ = seat_ == 1 ? 2 : 1;
      break;
    }
    case TourFrameKind::Move: {
      if (over_) break;
      // The frame's content is a move message of the other seat; the core's gate decides.
      const auto move = readMoveMessage(f);
      // An unreadable move message is refused as NotNow without touching the core.
      const core::Refusal r = move ? game_.apply(1, *move) : core::Refusal::NotNow;
      if (r != core::Refusal::None) {
        out.notices.push_back(
            {TourNoticeKind::Refused, "move: " + std::string(core::refusalName(r))});
        break;
      }
      restartClock();
      break;
    }
    // Unlike Left and TimeUp, this case runs even after the game has ended, so it notifies again
    // each time.
    case TourFrameKind::GameOver:
      over_ = true;
      clock_ = 0;
      owner_ = 0;
      out.notices.push_back({TourNoticeKind::GameOver, {}});
      break;
    case TourFrameKind::Left:
      if (over_) break;  // the game had already ended
      over_ = true;
      clock_ = 0;
      owner_ = 0;
      out.notices.push_back({TourNoticeKind::OpponentLeft, {}});
      break;
    case TourFrameKind::TimeUp:
      if (over_) break;
      over_ = true;
      clock_ = 0;
      owner_ = 0;
      out.notices.push_back({TourNoticeKind::OpponentTimeUp, {}});
      break;
    case TourFrameKind::Other: break;
  }
}

TourOutput TourSession::tick() {
  TourOutput out;
  // A stopped or already expired clock does nothing, so ticks after time-up are harmless.
  if (over_ || owner_ == 0 || clock_ <= 0) return out;
  --clock_;
  // The opponent's clock only counts down here; its expiry is reported by the server's "T" frame.
  if (owner_ != 2) return out;
  if (clock_ > 0) {
    // The clock is decremented first: going from 9 to 8 gives "A", from 8 to 7 gives "B", and from
    // 1 to 0 falls through to time-up.
    out.notices.push_back({TourNoticeKind::ClockTick, clock_ > 7 ? "A" : "B"});
    return out;
  }
  // The local player's time is up.
  over_ = true;
  owner_ = 0;
  out.bytes = makeTourFrame("TOut", seatDigit());
  out.notices.push_back({TourNoticeKind::OwnTimeUp, {}});
  return out;
}

}  // namespace vantorn::net
