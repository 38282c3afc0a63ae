// The holiday calendar above the menu: two small pictures, `ImCalL` with today's date and
// its sign of the zodiac, and `ImCalR`, which turns every 10 seconds (`TimerCal`) through
// the animal of the Chinese year and the pictures of today's holidays, each with its hint.
//
// What the pictures show comes from the pure calendar layer (src/calendar); this class
// draws them from the calendar pack QexCalendar01.dll over a copy of the table's
// background, so that they seem drawn on the table. Without the pack there is no calendar
// and the tick never runs, so neither do the checks it drives.
//
// Ownership: the main window owns one CalendarView for the whole run; the two labels are
// children of the widget handed in (the menu screen), so they hide with it.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>

#include "calendar/calendar.h"
#include "table/geometry.h"
#include "words/text.h"

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

inline const QString kCalendarPack = QStringLiteral("QexCalendar01.dll");

// The eight pictures and hints of the calendar: 1 the date, 2 the Chinese year, 3..8 today's
// rows (index 0 unused, as the pictures are counted from 1).
struct TInfoCal {
  std::array<QImage, 9> Picture;
  std::array<QString, 9> Hint;
};

// What a build needs from the main window at the moment it runs.
struct CalendarContext {
  table::Geometry geometry;
  QImage background;  // the background picture at the client size (may be null)
  words::Language language = words::Language::English;
  bool menuShown = false;
};

// Writes text at height y (the top of the text) with its left edge at
// x0 + trunc((x1 - x0 - width of the text) / 2).
void DrawCentredText(const QString& text, int x0, int x1, QPainter& canvas, int y);

class CalendarView : public QObject {
  Q_OBJECT
 public:
  CalendarView(const platform::Resources& resources, QWidget* parent);

  // The window's state at the moment of a build or a tick.
  void setContext(std::function<CalendarContext()> context) { context_ = std::move(context); }
  // The clock: today's date and the time of day (default: the system's local time).
  void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }
  // The news and chat checks that every tick runs last. Until they are set a tick checks
  // nothing; they never run without the calendar pack, since the tick does not run then.
  void setTickChecks(std::function<void()> checks) { checks_ = std::move(checks); }

  // Builds and shows the calendar; false (both pictures hidden, the tick stopped) when the
  // calendar pack is missing. A true result moves the menu's candlesticks outwards.
  bool ShowCalendar();
  // Draws the pictures and hints of today into `InfoCal`; false when the pack is missing.
  // Sizes of 0 take the defaults (12 for the day number, 8 for the month name).
  bool BuildCalendarPictures(const QString& fontName, int daySize, int monthSize,
                             words::Language language, int& count);
  // The calendar tick (every 10 seconds while the calendar is built).
  void TimerCalTimer();
  void hide();

  bool shown() const { return !ImCalL->isHidden(); }
  int count() const { return count_; }
  int position() const { return position_; }
  const calendar::CalendarDay& day() const { return day_; }

  QLabel* ImCalL = nullptr;
  QLabel* ImCalR = nullptr;
  QTimer TimerCal;
  TInfoCal InfoCal;

 private:
  void showRight();

  const platform::Resources& resources_;
  std::function<CalendarContext()> context_;
  std::function<QDateTime()> now_;
  std::function<void()> checks_;
  calendar::CalendarDay day_;
  int count_ = 0;     // 2 + the number of today's rows shown
  int position_ = 2;  // the picture ImCalR shows next (2..count)
};

}  // namespace vantorn::app
