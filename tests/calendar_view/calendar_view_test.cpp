// The calendar pictures: what they show and say for a day handed in, how the right one
// turns, the midnight rebuild, and a run without the calendar pack.
#include <gtest/gtest.h>

#include "support/offscreen_app.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include "app/calendar_view.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"

namespace vantorn::app {
namespace {

using table::Geometry;

struct Fixture {
  explicit Fixture(const QString& packDir)
      : resources(platform::builtinResourceLibrary(), packDir, QString()) {
    view = new CalendarView(resources, &parent);
    view->setContext([this] { return context; });
    view->setNow([this] { return now; });
    view->setTickChecks([this] { ++checks; });
    context.geometry = Geometry::forSetting(1, 1920, 1080);
    QImage bg(760, 500, QImage::Format_RGB32);
    bg.fill(QColor(0, 90, 0));
    context.background = bg;
    context.menuShown = true;
  }
  void at(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
    now = QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
  }
  QString right() const { return view->ImCalR->toolTip(); }

  QApplication& app = test_support::offscreenApp();  // before any widget
  platform::Resources resources;
  QWidget parent;
  CalendarView* view = nullptr;
  CalendarContext context;
  QDateTime now;
  int checks = 0;
};

QString packDir() { return QStringLiteral(VANTORN_PACK_DIR); }

TEST(CalendarView, TurnsThroughTheYearAndTodaysRows) {
  Fixture f(packDir());
  f.at(2025, 1, 20);
  ASSERT_TRUE(f.view->ShowCalendar());
  EXPECT_TRUE(f.view->shown());
  EXPECT_TRUE(f.view->TimerCal.isActive());
  EXPECT_EQ(f.view->TimerCal.interval(), 10000);
  EXPECT_EQ(f.view->count(), 4);
  EXPECT_EQ(f.view->ImCalL->toolTip(), "Capricorn");
  EXPECT_EQ(f.view->ImCalL->pos(), QPoint(150, 95));
  EXPECT_EQ(f.view->ImCalR->pos(), QPoint(550, 95));
  const QStringList expected = {
      "Inauguration day (Holiday United States)",
      "National memorial day of a civil-rights leader (Holiday United States)", "Year Of The Snake",
      "Inauguration day (Holiday United States)"};
  EXPECT_EQ(f.right(), "Year Of The Snake");
  for (int k = 0; k < expected.size(); ++k) {
    f.view->TimerCalTimer();
    EXPECT_EQ(f.right(), expected[k]) << k;
    EXPECT_EQ(f.checks, k + 1);  // every tick runs the checks once
  }
}

TEST(CalendarView, KeepsItsDesignSizeCentredOnAStretchedPlace) {
  Fixture f(packDir());
  f.context.geometry = Geometry::forSetting(3, 1920, 1080);
  f.at(2025, 3, 21);
  ASSERT_TRUE(f.view->ShowCalendar());
  const Geometry& g = f.context.geometry;
  EXPECT_EQ(f.view->ImCalL->size(), QSize(60, 100));
  EXPECT_EQ(f.view->ImCalL->x(),
            table::roundEven(g.sx() * 150) + table::roundEven((g.sx() - 1) * 30));
  EXPECT_EQ(f.view->ImCalR->y(),
            table::roundEven(g.sy() * 95) + table::roundEven((g.sy() - 1) * 50));
  // A day without rows: the right picture keeps showing the Chinese year.
  EXPECT_EQ(f.view->count(), 2);
  f.view->TimerCalTimer();
  f.view->TimerCalTimer();
  EXPECT_EQ(f.right(), "Year Of The Snake");
}

// Pixels of the day number's band that are clearly red, and clearly dark.
std::pair<int, int> numberInk(const QImage& picture) {
  int red = 0, dark = 0;
  for (int y = 22; y < 40; ++y)
    for (int x = 15; x < 45; ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
      if (c.red() < 70 && c.green() < 70 && c.blue() < 70) ++dark;
    }
  return {red, dark};
}

TEST(CalendarView, SundayIsWrittenInRed) {
  Fixture f(packDir());
  f.at(2025, 6, 22);  // a Sunday
  ASSERT_TRUE(f.view->ShowCalendar());
  const auto [redSunday, darkSunday] = numberInk(f.view->InfoCal.Picture[1]);
  f.at(2025, 6, 23);
  ASSERT_TRUE(f.view->ShowCalendar());
  const auto [redMonday, darkMonday] = numberInk(f.view->InfoCal.Picture[1]);
  EXPECT_GT(redSunday, 5);
  EXPECT_EQ(darkSunday, 0);
  EXPECT_EQ(redMonday, 0);
  EXPECT_GT(darkMonday, 5);
  // The day's single row, a memorial day without a label.
  f.at(2025, 6, 22);
  ASSERT_TRUE(f.view->ShowCalendar());
  f.view->TimerCalTimer();
  EXPECT_EQ(f.right(), "Day of remembrance and mourning");
}

TEST(CalendarView, RebuildsInTheFirstHalfMinuteAfterMidnightOnTheMenu) {
  Fixture f(packDir());
  f.at(2024, 12, 31, 23, 59, 55);
  ASSERT_TRUE(f.view->ShowCalendar());
  EXPECT_EQ(f.view->count(), 2);
  EXPECT_EQ(f.right(), "Year Of The Dragon");
  // Off the menu the new day waits: the pictures hide and keep turning.
  f.context.menuShown = false;
  f.at(2025, 1, 1, 0, 0, 5);
  f.view->TimerCalTimer();
  EXPECT_FALSE(f.view->shown());
  EXPECT_EQ(f.view->count(), 2);
  EXPECT_EQ(f.checks, 1);
  // On the menu within the first 30 seconds: the new year's animal and New Year.
  f.context.menuShown = true;
  f.at(2025, 1, 1, 0, 0, 30);
  f.view->TimerCalTimer();
  EXPECT_TRUE(f.view->shown());
  EXPECT_EQ(f.view->count(), 3);
  EXPECT_EQ(f.right(), "New Year");
  // Later in the day nothing is rebuilt.
  f.at(2025, 1, 2, 0, 0, 40);
  f.view->TimerCalTimer();
  EXPECT_EQ(f.view->count(), 3);
  EXPECT_EQ(f.right(), "Year Of The Snake");
}

TEST(CalendarView, HintsFollowTheLanguage) {
  Fixture f(packDir());
  f.context.language = words::Language::Russian;
  f.at(2025, 5, 9);
  ASSERT_TRUE(f.view->ShowCalendar());
  EXPECT_EQ(f.view->ImCalL->toolTip(), "Телец");
  f.view->TimerCalTimer();
  EXPECT_EQ(f.right(),
            "День Победы в Великой Отечественной войне (80-я годовщина, Российский "
            "праздник)");
}

TEST(CalendarView, APictureThePackLacksLeavesTheFrameAlone) {
  Fixture f(QStringLiteral(VANTORN_PARTIAL_PACK_DIR));
  f.at(2025, 1, 20);
  ASSERT_TRUE(f.view->ShowCalendar());
  EXPECT_EQ(f.view->count(), 4);
  const auto pack = f.resources.openPack(kCalendarPack);
  ASSERT_TRUE(pack);
  QImage frame;
  ASSERT_TRUE(frame.loadFromData(*pack->data("R_BASE", "RT_RCDATA")));
  QImage expected(60, 100, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&expected);
    p.drawImage(0, 0, f.context.background, 550, 95, 60, 100);
    p.drawImage(0, 0, frame);
  }
  for (std::size_t k : {2u, 3u, 4u})
    EXPECT_EQ(f.view->InfoCal.Picture[k].convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32))
        << k;
  EXPECT_EQ(f.view->InfoCal.Hint[3], "Inauguration day (Holiday United States)");
  // The sign the pack holds is drawn over the frame of the date picture.
  EXPECT_NE(f.view->InfoCal.Picture[1].copy(17, 65, 26, 30).convertToFormat(QImage::Format_RGB32),
            expected.copy(17, 65, 26, 30).convertToFormat(QImage::Format_RGB32));
}

TEST(CalendarView, WithoutThePackNoCalendarAndNoTick) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
  Fixture f(dir.path() + "/data");
  f.at(2025, 1, 20);
  EXPECT_FALSE(f.view->ShowCalendar());
  EXPECT_FALSE(f.view->shown());
  EXPECT_TRUE(f.view->ImCalR->isHidden());
  // The tick (and with it the news and chat checks) never starts.
  EXPECT_FALSE(f.view->TimerCal.isActive());
  // A calendar that was shown goes when the pack goes.
  Fixture g(packDir());
  g.at(2025, 1, 20);
  ASSERT_TRUE(g.view->ShowCalendar());
  g.resources =
      platform::Resources(platform::builtinResourceLibrary(), dir.path() + "/data", QString());
  EXPECT_FALSE(g.view->ShowCalendar());
  EXPECT_FALSE(g.view->shown());
  EXPECT_FALSE(g.view->TimerCal.isActive());
}

}  // namespace
}  // namespace vantorn::app
