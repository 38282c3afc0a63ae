/*
 * Paints small flags by number into images for the language choice. languageFlag fills a white
 * image, hands it either to the band painter or to a painter of its own for that flag, then
 * outlines the result. languageFlagIcon packs two sizes of that image into one icon. Every shape
 * is placed relative to the target rectangle, so any size works.
 */
#include "app/flags.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace vantorn::app {

namespace {

// Splits r into equal bands, or into bands proportional to the weights when there is exactly one
// weight per colour; each band starts where the previous one ended. Example: weights {1, 2, 1}
// over a height of 16 give bands of 4, 8 and 4, while three colours with no weights take a third
// each.
void bands(QPainter& p, const QRectF& r, std::initializer_list<QColor> colours, bool vertical,
           std::initializer_list<double> weights = {}) {
  double total = 0;
  for (double w : weights) total += w;
  const int n = static_cast<int>(colours.size());
  double at = 0;
  int i = 0;
  for (const QColor& c : colours) {
    // A weights list of the wrong length is ignored as a whole rather than partly applied.
    const double w = weights.size() == colours.size() ? *(weights.begin() + i) / total : 1.0 / n;
    const QRectF band =
        vertical ? QRectF(r.left() + at * r.width(), r.top(), w * r.width(), r.height())
                 : QRectF(r.left(), r.top() + at * r.height(), r.width(), w * r.height());
    p.fillRect(band, c);
    at += w;
    ++i;
  }
}

// Ten points alternate between the outer radius and 0.38 of it, 36 degrees apart, starting
// straight up (-pi/2) before the rotation, which gives a five-pointed star.
QPolygonF star(QPointF centre, double outer, double rotation = 0) {
  QPolygonF poly;
  for (int k = 0; k < 10; ++k) {
    const double radius = (k % 2 == 0) ? outer : outer * 0.38;
    const double a = -std::numbers::pi / 2 + rotation + k * std::numbers::pi / 5;
    poly << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
  }
  return poly;
}

void unitedKingdom(QPainter& p, const QRectF& r) {
  const QColor blue(1, 33, 105), red(200, 16, 46);
  p.fillRect(r, blue);
  const double w = r.width(), h = r.height();
  // The wide white diagonals go first and the narrower red ones over them, then the white and red
  // crosses are filled on top, so each later shape covers the earlier ones; pen widths scale with
  // the height.
  p.setPen(QPen(Qt::white, h * 0.2));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.topRight());
  p.setPen(QPen(red, h * 0.07));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.topRight());
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(r.left() + w * 0.4, r.top(), w * 0.2, h), Qt::white);
  p.fillRect(QRectF(r.left(), r.top() + h * 0.333, w, h * 0.334), Qt::white);
  p.fillRect(QRectF(r.left() + w * 0.44, r.top(), w * 0.12, h), red);
  p.fillRect(QRectF(r.left(), r.top() + h * 0.4, w, h * 0.2), red);
}

void china(QPainter& p, const QRectF& r) {
  p.fillRect(r, QColor(222, 41, 16));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 222, 0));
  // Positions use a unit of one twentieth of the height: at 24x16 that is 0.8 px, so the large
  // star sits at (4, 4) with radius 2.4 and the four small stars have radius 0.8, each turned by
  // 0.3 rad.
  const double u = r.height() / 20.0;
  p.drawPolygon(star(r.topLeft() + QPointF(5 * u, 5 * u), 3 * u));
  const QPointF small[] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
  for (const QPointF& s : small) p.drawPolygon(star(r.topLeft() + s * u, u, 0.3));
}

void czech(QPainter& p, const QRectF& r) {
  bands(p, r, {Qt::white, QColor(215, 20, 26)}, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(17, 69, 126));
  // The triangle joins both left corners to the point half the width in at mid-height, over the
  // two horizontal bands.
  p.drawPolygon(
      QPolygonF({r.topLeft(), QPointF(r.left() + r.width() / 2, r.center().y()), r.bottomLeft()}));
}

void japan(QPainter& p, const QRectF& r) {
  p.fillRect(r, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(188, 0, 45));
  // The radius is 0.3 of the height, so at 24x16 the disc is 4.8 px round the centre.
  const double radius = r.height() * 0.3;
  p.drawEllipse(r.center(), radius, radius);
}

void korea(QPainter& p, const QRectF& r) {
  p.fillRect(r, Qt::white);
  const double radius = r.height() * 0.25;
  const QPointF c = r.center();
  const QColor red(205, 46, 58), blue(0, 71, 160);
  // The yin-yang circle: red above, blue below, each half bulging into the other.
  QPainterPath top;
  top.moveTo(c.x() - radius, c.y());
  // The path runs over the top of the big circle from left to right, down round the right small
  // circle to the centre, then up round the left small circle back to its start.
  top.arcTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 180, -180);
  top.arcTo(QRectF(c.x(), c.y() - radius / 2, radius, radius), 0, -180);
  top.arcTo(QRectF(c.x() - radius, c.y() - radius / 2, radius, radius), 0, 180);
  p.setPen(Qt::NoPen);
  p.setBrush(blue);
  // The whole disc is filled blue first and the red path is painted over it, so only what lies
  // outside the path stays blue.
  p.drawEllipse(c, radius, radius);
  p.setBrush(red);
  p.drawPath(top);
  // Four trigrams, reduced to short black bars in the corners.
  p.setPen(QPen(Qt::black, std::max(1.0, r.height() / 14)));
  const double dx = r.width() * 0.3, dy = r.height() * 0.3, len = r.height() * 0.1;
  const QPointF corners[] = {{-dx, -dy}, {dx, dy}, {dx, -dy}, {-dx, dy}};
  for (const QPointF& k : corners) {
    const QPointF m = c + k;
    // sx is +1 for the top-left and bottom-right corners and -1 for the other two; it flips the
    // bars' slope and their stacking offset together, and because the offset (sx, -1) is
    // perpendicular to the bar direction (1, sx), the three bars stay parallel and half a bar
    // length apart.
    const double sx = (k.x() * k.y() > 0) ? 1 : -1;
    for (int bar = -1; bar <= 1; ++bar) {
      const QPointF off(bar * len * 0.5 * sx, -bar * len * 0.5);
      p.drawLine(m + off + QPointF(-len * 0.6, -len * 0.6 * sx),
                 m + off + QPointF(len * 0.6, len * 0.6 * sx));
    }
  }
}

}  // namespace

QImage languageFlag(int language, QSize size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  // Any number not listed, 0 included, draws the flag from unitedKingdom.
  switch (language) {
    case 1: bands(p, r, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}, false); break;
    case 2: bands(p, r, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false); break;
    case 3: bands(p, r, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true); break;
    case 4:
      bands(p, r, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, false,
            {1, 2, 1});
      break;
    case 5: china(p, r); break;
    case 6: bands(p, r, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true); break;
    case 7: czech(p, r); break;
    case 8: japan(p, r); break;
    case 9: korea(p, r); break;
    default: unitedKingdom(p, r); break;
  }
  // The frame is drawn without antialiasing on the last pixel row and column (size - 1), so it
  // stays a crisp one-pixel border inside the image.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QColor(60, 60, 60));
  p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
  return img;
}

QIcon languageFlagIcon(int language) {
  QIcon icon;
  // Two sizes let the icon choose the nearer pixmap instead of scaling a single one.
  icon.addPixmap(QPixmap::fromImage(languageFlag(language, QSize(24, 16))));
  icon.addPixmap(QPixmap::fromImage(languageFlag(language, QSize(48, 32))));
  return icon;
}

}  // namespace vantorn::app
