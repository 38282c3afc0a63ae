// QexCalendar01.dll: the frame "R_BASE" (a tear-off calendar page, 60 by 100), the zodiac
// signs "R_01".."R_12" (26 by 30, drawn at (17, 65) of the date picture, under the day and
// the month), and the Chinese-year animals and the pictures of the holiday rows (54 by 70,
// drawn at (3, 27) of the page, under its binding). Everything but the frame is transparent
// around its picture.
#include "decor.h"
#include "generators.h"
#include "paint.h"

#include <QLinearGradient>

#include <cstdio>

namespace assets {

namespace {

QImage calendarFrame() {
  QImage base = canvas(60, 100);
  QPainter p(&base);
  antialias(p);
  // The page.
  QLinearGradient page(0, 0, 0, 100);
  page.setColorAt(0, QColor(255, 252, 240));
  page.setColorAt(1, QColor(240, 228, 200));
  p.setBrush(page);
  p.setPen(QPen(QColor(150, 110, 40), 1.5));
  p.drawRoundedRect(QRectF(1, 4, 58, 95), 5, 5);
  // The binding along the top, with two rings.
  QLinearGradient band(0, 4, 0, 18);
  band.setColorAt(0, QColor(210, 50, 45));
  band.setColorAt(1, QColor(150, 25, 25));
  p.setBrush(band);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(1.5, 4.5, 57, 13), 4, 4);
  p.drawRect(QRectF(1.5, 12, 57, 6));
  for (double x : {15.0, 45.0}) {
    p.setBrush(QColor(60, 40, 30));
    p.drawEllipse(QPointF(x, 10), 2.2, 2.2);
    p.setPen(QPen(QColor(190, 190, 200), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(x - 3, 0.5, 6, 10), 0, 180 * 16);
    p.setPen(Qt::NoPen);
  }
  p.end();
  return base;
}

bool isZodiac(const QString& name) {
  return name.size() == 4 && name.startsWith(QLatin1String("R_")) && name[2].isDigit() &&
         name[3].isDigit();
}

}  // namespace

void makeCalendar(Sink& sink) {
  sink.png("R_BASE", calendarFrame());
  for (const QString& line : sourceData("calendar.txt").split('\n')) {
    if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
    const QStringList f = line.split('|');
    if (f.size() != 2) {
      std::fprintf(stderr, "assetgen: bad line in calendar.txt: %s\n", qPrintable(line));
      continue;
    }
    const QString name = f[0].trimmed();
    const bool zodiac = isZodiac(name);
    QImage img = zodiac ? canvas(26, 30) : canvas(54, 70);
    QPainter p(&img);
    antialias(p);
    if (zodiac)
      drawEmoji(p, QRectF(1, 3, 24, 24), f[1].trimmed());
    else
      drawEmoji(p, QRectF(4, 8, 46, 46), f[1].trimmed());
    p.end();
    sink.png(name, img);
  }
}

}  // namespace assets
