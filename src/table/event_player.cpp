/*
 * Turns the core's queued events into timed table animation. take() moves events into the queue,
 * and next() applies them one by one to the view's scene. Pauses, pile turnovers, waited sounds
 * and card flights set waiting_ and arm a timer whose end resumes next(). Work from whenIdle()
 * runs only once the queue has drained, and idle() is emitted when nothing is queued or waited on.
 * A flight follows a precomputed millisecond timeline, sampled every 8 ms against an elapsed
 * clock.
 */
#include "table/event_player.h"

#include <cmath>

#include "table/table_view.h"

namespace vantorn::table {

using core::Event;

int FlightPace::sleepAfterStep(int speed) {
  switch (speed) {
    case 1: return 2;
    case 2: return 1;
    case 3:
    case 4:
      // Speed 3 sleeps when the counter reaches 2 and speed 4 when it reaches 3. The counter is
      // shared, so a flight carries on the count of the one before.
      if (++counter_ < speed - 1) return 0;
      counter_ = 0;
      return 1;
    default: return 0;
  }
}

// Example at speed 1 with 3 steps: the steps show at 0.35, 2.70 and 5.05 ms, each one a draw plus
// a 2 ms sleep.
std::vector<FlightStep> flightSchedule(int steps, int speed, FlightPace& pace) {
  std::vector<FlightStep> out;
  out.reserve(static_cast<std::size_t>(std::max(0, steps)));
  double at = 0;
  for (int step = 1; step <= steps; ++step) {
    if (speed == 6 && step == 1 && steps > 1) continue;  // the first step is not drawn
    at += kFlightDrawMs;
    out.push_back({step, at});
    at += pace.sleepAfterStep(speed);
  }
  return out;
}

double flightDuration(int steps, int speed) {
  FlightPace pace;
  const auto schedule = flightSchedule(steps, std::clamp(speed, 1, 6), pace);
  // This is the time of the last drawn step, so the trailing sleep is not counted: 3 steps at
  // speed 1 take 5.05 ms.
  return schedule.empty() ? 0.0 : schedule.back().at;
}

EventPlayer::EventPlayer(TableView* view, QObject* parent) : QObject(parent), view_(view) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &EventPlayer::finishWait);
  flightTimer_.setInterval(8);
  connect(&flightTimer_, &QTimer::timeout, this, &EventPlayer::flightStep);
}

void EventPlayer::take(core::Game& game) {
  for (const Event& e : game.events()) queue_.push_back(e);
  game.clearEvents();
  // Inside next(), the running loop picks up the new events itself.
  if (!waiting_ && !playing_) next();
}

void EventPlayer::whenIdle(std::function<void()> work) {
  if (!busy() && !playing_) {
    work();
    return;
  }
  deferred_.push_back(std::move(work));
}

void EventPlayer::finishWait() {
  waiting_ = false;
  next();
}

void EventPlayer::next() {
  playing_ = true;
  for (;;) {
    playEvents();
    // The loop stops while a timer or flight is pending; finishWait() or flightStep() re-enters
    // next() later.
    if (waiting_ || deferred_.empty()) break;
    // The queue ran empty: the oldest deferred work may add events of its own.
    const std::function<void()> work = std::move(deferred_.front());
    deferred_.pop_front();
    work();
  }
  playing_ = false;
  if (queue_.empty() && !waiting_) Q_EMIT idle();
}

void EventPlayer::playEvents() {
  while (!queue_.empty() && !waiting_) {
    const Event e = queue_.front();
    queue_.pop_front();
    view_->scene().apply(e);
    if (const auto* pause = std::get_if<core::ev::Pause>(&e)) {
      if (!options_.fast && pause->ms > 0) {
        waiting_ = true;
        timer_.start(pause->ms);
      }
    } else if (const auto* flight = std::get_if<core::ev::Flight>(&e)) {
      if (!options_.fast && options_.flyCards) startFlight(*flight);
    } else if (const auto* turned = std::get_if<core::ev::PileTurned>(&e)) {
      // One layer every 300 ms until the pile's layers are spent.
      turnoverSteps_ = std::min(5, (turned->pileBefore + 3) / 4);
      // A pile of 10 cards gives (10+3)/4 = 3 layers, a 900 ms wait. An empty pile gives 0 layers
      // and no wait.
      if (!options_.fast && turnoverSteps_ > 0) {
        waiting_ = true;
        timer_.start(300 * turnoverSteps_);
      }
    } else if (onEvent) {
      const int wait = onEvent(e);
      if (wait > 0 && !options_.fast) {
        waiting_ = true;
        timer_.start(wait);
      }
    }
    view_->update();
  }
}

void EventPlayer::startFlight(const core::ev::Flight& e) {
  flight_ = e;
  const QPoint a = view_->flightStart(e);
  const QPoint b = view_->flightEnd(e);
  // The step count is the larger axis distance: from (100,50) to (40,300) it is max(60,250) = 250.
  // A zero-length flight returns without waiting, so playback goes on.
  flightSteps_ = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  if (flightSteps_ == 0) return;
  schedule_ = flightSchedule(flightSteps_, std::clamp(options_.flightSpeed, 1, 6), pace_);
  scheduleAt_ = 0;
  waiting_ = true;
  flightClock_.start();
  // A card leaving the stock shows its back, through the empty card.
  view_->setSprite(view_->cardPicture(e.from == core::Place::Stock ? core::Card::empty() : e.card),
                   a);
  flightTimer_.start();
}

QPoint flightPoint(QPoint a, QPoint b, int step) {
  // The pixel line of the flight: the major axis moves one pixel per step, the other
  // follows the line rounded half to even.
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  if (std::abs(dx) >= std::abs(dy)) {
    if (dx == 0) return a;
    const int x = a.x() + (dx > 0 ? step : -step);
    // Example: with dx 60, dy -20 and step 30, y is a.y - 10.
    return {x, static_cast<int>(std::nearbyint(double(dy) * (x - a.x()) / dx + a.y()))};
  }
  const int y = a.y() + (dy > 0 ? step : -step);
  return {static_cast<int>(std::nearbyint(double(dx) * (y - a.y()) / dy + a.x())), y};
}

void EventPlayer::flightStep() {
  const QPoint a = view_->flightStart(flight_);
  const QPoint b = view_->flightEnd(flight_);
  // Show the last step of the timeline that is due by now.
  const double now = static_cast<double>(flightClock_.nsecsElapsed()) / 1e6;
  while (scheduleAt_ + 1 < schedule_.size() && schedule_[scheduleAt_ + 1].at <= now) ++scheduleAt_;
  // The loop skips to the last entry already due. Before the first entry is due, its step is shown
  // anyway. The flight ends once the last entry is due.
  const bool done =
      schedule_.empty() || (scheduleAt_ + 1 == schedule_.size() && schedule_.back().at <= now);
  const int step = schedule_.empty() ? flightSteps_ : schedule_[scheduleAt_].step;
  const QPoint at = flightPoint(a, b, step);
  view_->setSprite(
      view_->cardPicture(flight_.from == core::Place::Stock ? core::Card::empty() : flight_.card),
      at);
  if (done) {
    flightTimer_.stop();
    // A null image removes the sprite before playback resumes.
    view_->setSprite(QImage(), {});
    waiting_ = false;
    next();
  }
}

}  // namespace vantorn::table
