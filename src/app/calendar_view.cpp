#include "app/calendar_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/resources.h"
#include "table/fonts.h"

namespace vantorn::app {
namespace {

constexpr int kTickInterval = 10000;  // ms between two turns of the right picture
constexpr int kPictureWidth = 60, kPictureHeight = 100;
// Design places of the two pictures (left edges; both at top 95).
constexpr int kLeftX = 150, kRightX = 550, kTop = 95;
// Where the pictures go on the frame.
constexpr QPoint kZodiacAt(17, 65), kPictureAt(3, 27);
constexpr int kDayY = 22, kMonthY = 42;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Type sizes are in points of a 96-dpi screen.
int pointsToPixels(int points) { return table::roundEven(points * 4.0 / 3.0); }

}  // namespace

void DrawCentredText(const QString& text, int x0, int x1, QPainter& canvas, int y) {
  const QFontMetrics fm(canvas.font());
  const int width = fm.horizontalAdvance(text);
  const int left = x0 + (x1 - x0 - width) / 2;  // truncates towards zero
  canvas.drawText(left, y + fm.ascent(), text);
}

CalendarView::CalendarView(const platform::Resources& resources, QWidget* parent)
    : QObject(parent), resources_(resources) {
  ImCalL = new QLabel(parent);
  ImCalR = new QLabel(parent);
  ImCalL->setObjectName(QStringLiteral("ImCalL"));
  ImCalR->setObjectName(QStringLiteral("ImCalR"));
  for (QLabel* l : {ImCalL, ImCalR}) {
    l->resize(kPictureWidth, kPictureHeight);
    l->hide();
  }
  now_ = [] { return QDateTime::currentDateTime(); };
  TimerCal.setInterval(kTickInterval);  // stopped until a build succeeds
  connect(&TimerCal, &QTimer::timeout, this, &CalendarView::TimerCalTimer);
}

void CalendarView::hide() {
  ImCalL->hide();
  ImCalR->hide();
}

bool CalendarView::ShowCalendar() {
  const CalendarContext ctx = context_ ? context_() : CalendarContext{};
  const table::Geometry& g = ctx.geometry;
  // The pictures keep their design size, centred on their stretched places.
  auto place = [&](QLabel* l, int a) {
    l->move(g.keepX(a, kPictureWidth), g.keepY(kTop, kPictureHeight));
  };
  place(ImCalL, kLeftX);
  place(ImCalR, kRightX);
  // The background under each picture, so that the calendar seems drawn on the table.
  auto under = [&](QLabel* l) {
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (!ctx.background.isNull()) {
      QPainter p(&img);
      p.drawImage(QPoint(0, 0), ctx.background,
                  QRect(l->x(), l->y(), kPictureWidth, kPictureHeight));
    }
    return img;
  };
  InfoCal = TInfoCal{};
  InfoCal.Picture[1] = under(ImCalL);
  for (int k = 2; k <= 8; ++k) InfoCal.Picture[static_cast<std::size_t>(k)] = under(ImCalR);

  int count = 0;
  if (!BuildCalendarPictures(QStringLiteral("Comic Sans MS"), 0, 0, ctx.language, count)) {
    hide();
    TimerCal.stop();
    return false;
  }
  count_ = count;
  ImCalL->setToolTip(InfoCal.Hint[1]);
  ImCalL->setPixmap(QPixmap::fromImage(InfoCal.Picture[1]));
  TimerCal.start(kTickInterval);
  position_ = 2;
  ImCalL->show();
  ImCalR->show();
  ImCalL->raise();
  ImCalR->raise();
  showRight();
  return true;
}

bool CalendarView::BuildCalendarPictures(const QString& fontName, int daySize, int monthSize,
                                         words::Language language, int& count) {
  const auto pack = resources_.openPack(kCalendarPack);
  if (!pack) return false;
  // A picture the pack lacks stays null: its place shows the frame alone.
  auto png = [&](const std::string& name) {
    QImage img;
    if (auto bytes = pack->data(qs(name), QStringLiteral("RT_RCDATA"))) img.loadFromData(*bytes);
    return img;
  };
  const QDate date = now_().date();
  day_ = calendar::calendarDay({date.year(), date.month(), date.day()}, language, monthSize);
  const QImage frame = png("R_BASE");

  // Picture 1: the day number and the month name, red on a Sunday, over the sign.
  {
    QPainter p(&InfoCal.Picture[1]);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!frame.isNull()) p.drawImage(0, 0, frame);
    p.setPen(day_.sunday ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QFont f(QString::fromStdString(table::freeFontFamily(fontName.toStdString())));
    f.setPixelSize(pointsToPixels(daySize > 0 ? daySize : calendar::kDaySize));
    p.setFont(f);
    DrawCentredText(qs(day_.dayNumber), 0, kPictureWidth, p, kDayY);
    f.setPixelSize(pointsToPixels(day_.monthSize));
    p.setFont(f);
    DrawCentredText(qs(day_.monthName), 0, kPictureWidth, p, kMonthY);
    const QImage sign = png(day_.pictures[0].name);
    if (!sign.isNull()) p.drawImage(kZodiacAt, sign);
  }
  InfoCal.Hint[1] = qs(day_.pictures[0].hint);
  // Picture 2, the Chinese year, and 3 onwards, today's rows.
  for (int k = 2; k <= day_.count(); ++k) {
    const auto& pic = day_.pictures[static_cast<std::size_t>(k - 1)];
    QPainter p(&InfoCal.Picture[static_cast<std::size_t>(k)]);
    if (!frame.isNull()) p.drawImage(0, 0, frame);
    const QImage img = png(pic.name);
    if (!img.isNull()) p.drawImage(kPictureAt, img);
    InfoCal.Hint[static_cast<std::size_t>(k)] = qs(pic.hint);
  }
  count = day_.count();
  return true;
}

void CalendarView::showRight() {
  if (count_ < 2) return;  // nothing built yet
  const auto k = static_cast<std::size_t>(position_);
  ImCalR->setToolTip(InfoCal.Hint[k]);
  ImCalR->setPixmap(QPixmap::fromImage(InfoCal.Picture[k]));
  ++position_;
  if (position_ > count_) position_ = 2;
}

void CalendarView::TimerCalTimer() {
  const bool menuShown = context_ && context_().menuShown;
  // In the first 30 seconds after midnight the menu shows the new day's calendar.
  const QTime t = now_().time();
  if (menuShown && t >= QTime(0, 0, 0) && t <= QTime(0, 0, 30)) ShowCalendar();
  if (!menuShown) hide();
  showRight();
  if (checks_) checks_();
}

}  // namespace vantorn::app
