/*
 * Paints playing-card faces and card backs into QImages, with every length scaled by a unit u
 * equal to the card width divided by 69. make builds a DeckTheme for a deck number by starting
 * from base() and overriding colours, figures, motif, border kind, index labels and sometimes
 * emoji pips, and deckTheme keeps one theme per deck number. paintFace paints the paper and
 * border, then picks the drawing by suit and rank: a joker when suit is negative, pips for ranks 0
 * and 1, a court figure for ranks 2 to 4, and an ace otherwise. drawBack paints a back from a
 * style and an index alone, without a theme. Every emoji goes through one static cache keyed by
 * emoji and pixel size, so a pip repeated on many cards is rendered once.
 */
#include "face_art.h"

#include "paint.h"

#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace assets {
namespace {

// Keys join the emoji text, width and height, so one emoji drawn at two sizes gets two entries.
// Entries are never removed, and callers get the stored image back by value.
QImage cachedEmoji(const QString& e, int w, int h) {
  static QHash<QString, QImage> cache;
  const QString key = QString("%1|%2|%3").arg(e).arg(w).arg(h);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, emojiImage(e, w, h));
  return *it;
}

void emojiAt(QPainter& p, const QString& e, const QRectF& box) {
  // Width and height are truncated and clamped to at least 1, so a box narrower than a pixel still
  // asks for a valid image. The image is placed by its own size around the box centre, not at the
  // box's top-left corner.
  const QImage img = cachedEmoji(e, std::max(1, int(box.width())), std::max(1, int(box.height())));
  p.drawImage(QPointF(box.center().x() - img.width() / 2.0, box.center().y() - img.height() / 2.0),
              img);
}

// Suits 0 and 1 are red and suits 2 and 3 are black. t.index holds the labels for ranks 0 to 5.
// t.figure[0..2] serves ranks 2 to 4, because paintCourt reads figure[rank - 2]. pip and border
// are not set here, so suits fall back to vector shapes and the border takes DeckTheme's own
// default.
DeckTheme base() {
  DeckTheme t;
  t.paper = QColor(255, 253, 246);
  t.frame = QColor(40, 40, 40);
  t.panel = QColor(250, 236, 200);
  t.accent = QColor(30, 60, 150);
  t.suitColour[0] = t.suitColour[1] = QColor(200, 16, 32);
  t.suitColour[2] = t.suitColour[3] = QColor(20, 20, 20);
  const char* idx[6] = {"9", "10", "J", "Q", "K", "A"};
  for (int i = 0; i < 6; ++i) t.index[i] = idx[i];
  t.figure[0] = "💂";
  t.figure[1] = "👸";
  t.figure[2] = "🤴";
  t.motif = "⚜️";
  return t;
}

// Deck numbers that have no case take the default branch and return the base theme unchanged. Each
// case overrides only the fields it names, so any unnamed field keeps its base value.
DeckTheme make(int deck) {
  DeckTheme t = base();
  // The lambda replaces only the index labels. Calling it before or after a case's figure
  // assignments therefore gives the same theme.
  auto russian = [&] {
    const char* idx[6] = {"9", "10", "В", "Д", "К", "Т"};
    for (int i = 0; i < 6; ++i) t.index[i] = QString::fromUtf8(idx[i]);
  };
  switch (deck) {
    case 1:
      t.motif = "🛡️";
      t.panel = QColor(220, 200, 160);
      t.accent = QColor(120, 30, 30);
      t.border = 1;
      t.figure[0] = "🏹";
      t.figure[2] = "🫅";
      break;
    case 5:
      t.motif = "☘️";
      t.panel = QColor(200, 230, 200);
      t.accent = QColor(20, 110, 60);
      t.border = 2;
      t.figure[0] = "🧝";
      t.figure[1] = "🧚";
      t.figure[2] = "🧙";
      break;
    case 6:
      t.motif = "👑";
      t.panel = QColor(255, 230, 150);
      t.accent = QColor(170, 120, 0);
      t.border = 1;
      t.figure[0] = "🦸";
      t.figure[2] = "🫅";
      break;
    case 7:
      t.motif = "💎";
      t.panel = QColor(240, 210, 230);
      t.accent = QColor(110, 20, 90);
      t.figure[0] = "🤵";
      t.figure[1] = "👰";
      t.figure[2] = "🫅";
      break;
    case 10:
      t.motif = "🎩";
      t.panel = QColor(225, 215, 240);
      t.accent = QColor(70, 40, 120);
      t.figure[0] = "🤺";
      t.figure[1] = "💃";
      t.figure[2] = "🤴";
      break;
    case 11:
      t.motif = "🪶";
      t.panel = QColor(240, 215, 170);
      t.accent = QColor(150, 70, 20);
      t.border = 2;
      t.figure[0] = "🏹";
      t.figure[1] = "🪶";
      t.figure[2] = "🦅";
      break;
    case 12:
      t.motif = "🌹";
      t.panel = QColor(250, 225, 230);
      t.accent = QColor(170, 30, 70);
      t.border = 2;
      t.figure[0] = "🌷";
      t.figure[1] = "🌹";
      t.figure[2] = "🥀";
      break;
    case 13:
      t.motif = "🦜";
      t.panel = QColor(205, 240, 210);
      t.accent = QColor(0, 130, 90);
      t.figure[0] = "🦜";
      t.figure[1] = "🦜";
      t.figure[2] = "🦜";
      break;
    case 15:
      t.motif = "🎭";
      t.panel = QColor(235, 225, 200);
      t.accent = QColor(90, 60, 30);
      t.border = 1;
      t.figure[0] = "🤹";
      t.figure[1] = "👸";
      t.figure[2] = "🤴";
      break;
    case 16:
      t.motif = "🕰️";
      t.panel = QColor(215, 225, 240);
      t.accent = QColor(30, 50, 100);
      t.border = 1;
      t.figure[0] = "👮";
      break;
    case 17:
      t.motif = "🏰";
      t.panel = QColor(245, 225, 190);
      t.accent = QColor(130, 20, 20);
      t.border = 1;
      t.figure[0] = "🤺";
      t.figure[2] = "🫅";
      break;
    case 18:
      t.motif = "🚌";
      t.panel = QColor(245, 240, 230);
      t.accent = QColor(200, 20, 20);
      t.figure[0] = "💂";
      break;
    case 20:
      t.motif = "💖";
      t.panel = QColor(255, 220, 230);
      t.accent = QColor(220, 40, 110);
      t.figure[0] = "💌";
      t.figure[1] = "💃";
      break;
    case 21:
      t.motif = "🍂";
      t.panel = QColor(235, 240, 210);
      t.accent = QColor(160, 90, 20);
      t.border = 2;
      t.figure[0] = "🌸";
      t.figure[1] = "🌻";
      t.figure[2] = "❄️";
      break;
    case 22:
      t.motif = "🍇";
      t.panel = QColor(230, 220, 245);
      t.accent = QColor(90, 40, 130);
      t.border = 1;
      t.figure[0] = "🧑‍🌾";
      break;
    case 23:
      t.motif = "⚔️";
      t.panel = QColor(210, 200, 180);
      t.accent = QColor(60, 60, 60);
      t.border = 1;
      t.figure[0] = "🗡️";
      t.figure[1] = "🧝‍♀️";
      break;
    case 25:
      t.motif = "🎀";
      t.panel = QColor(30, 30, 30);
      t.accent = QColor(230, 30, 120);
      t.figure[0] = "🕺";
      t.figure[1] = "💃";
      t.figure[2] = "🤵";
      break;
    case 27:
      t.motif = "⭐";
      t.panel = QColor(250, 220, 200);
      t.accent = QColor(200, 0, 0);
      russian();
      t.figure[0] = "🧑‍🚀";
      t.figure[1] = "👩‍🌾";
      t.figure[2] = "👷";
      break;
    case 28:
      t.motif = "🧸";
      t.paper = QColor(245, 250, 255);
      t.panel = QColor(190, 225, 255);
      t.accent = QColor(0, 120, 220);
      t.border = 1;
      t.figure[0] = "🤖";
      t.figure[1] = "🧚";
      t.figure[2] = "🦸";
      break;
    case 30:  // tournament suits: French signs in the German colours
      // Only suits 1 and 3 are recoloured, so suit 0 stays red and suit 2 stays black from base.
      t.suitColour[1] = QColor(230, 160, 0);
      t.suitColour[3] = QColor(20, 130, 40);
      t.motif = "🏆";
      t.panel = QColor(240, 240, 225);
      t.accent = QColor(40, 90, 40);
      {
        const char* idx[6] = {"9", "10", "B", "D", "K", "A"};
        for (int i = 0; i < 6; ++i) t.index[i] = idx[i];
      }
      break;
    case 32:
      t.motif = "🌺";
      t.paper = QColor(255, 255, 255);
      t.panel = QColor(255, 250, 240);
      t.accent = QColor(200, 40, 20);
      t.border = 2;
      t.figure[0] = "🧑‍🌾";
      t.figure[2] = "🫅";
      russian();
      break;
    case 33:
      t.motif = "🏹";
      t.panel = QColor(220, 240, 225);
      t.accent = QColor(20, 100, 70);
      t.figure[0] = "🦌";
      t.figure[1] = "🧝‍♀️";
      t.figure[2] = "🧙";
      break;
    case 34:
      t.motif = "🏇";
      t.panel = QColor(230, 215, 190);
      t.accent = QColor(120, 70, 20);
      t.border = 1;
      t.figure[0] = "🤺";
      russian();
      break;
    case 35:
      t.motif = "🂠";
      t.paper = QColor(255, 255, 255);
      t.panel = QColor(235, 240, 250);
      t.accent = QColor(60, 90, 160);
      t.figure[0] = "🤵";
      t.figure[1] = "👩";
      t.figure[2] = "🧔";
      break;
    case 37:
      t.motif = "🪆";
      t.panel = QColor(250, 215, 200);
      t.accent = QColor(190, 30, 30);
      t.border = 2;
      t.figure[0] = "🧑‍🌾";
      t.figure[1] = "👩‍🦰";
      t.figure[2] = "🧔";
      russian();
      break;
    case 38:
      t.motif = "🗿";
      t.panel = QColor(215, 235, 200);
      t.accent = QColor(30, 110, 90);
      t.border = 2;
      t.figure[0] = "🐆";
      t.figure[1] = "🌽";
      t.figure[2] = "☀️";
      break;
    case 39:
      t.motif = "🧺";
      t.paper = QColor(250, 240, 215);
      t.panel = QColor(235, 210, 160);
      t.accent = QColor(130, 90, 30);
      t.border = 2;
      t.figure[0] = "🐻";
      t.figure[1] = "👩‍🌾";
      t.figure[2] = "🧔";
      russian();
      break;
    case 41:
    case 42:
    case 43:
    case 44: {
      const char* motif[4] = {"🎻", "🏰", "🐂", "💃"};
      // deck - 41 maps decks 41 to 44 onto entries 0 to 3. For example, deck 43 takes the third
      // motif and the third accent colour.
      t.motif = motif[deck - 41];
      t.panel = QColor(250, 230, 180);
      t.accent = deck == 41   ? QColor(170, 20, 20)
                 : deck == 42 ? QColor(20, 70, 150)
                 : deck == 43 ? QColor(150, 90, 0)
                              : QColor(120, 20, 100);
      // These decks replace all six labels, including the last-rank label that base sets to "A".
      const char* idx[6] = {"9", "10", "S", "C", "R", "A"};
      for (int i = 0; i < 6; ++i) t.index[i] = idx[i];
      t.figure[0] = "🧑‍🦱";
      t.figure[1] = "🏇";
      t.figure[2] = "🤴";
      if (deck >= 42) {  // Spanish suits: cups, coins, clubs, swords
        t.pip[0] = "🏆";
        t.pip[1] = "🪙";
        t.pip[2] = "🪵";
        t.pip[3] = "🗡️";
      }
      t.border = 1;
      break;
    }
    case 45:
      t.motif = "🐉";
      t.panel = QColor(250, 215, 190);
      t.accent = QColor(190, 20, 20);
      t.border = 2;
      t.figure[0] = "🐼";
      t.figure[1] = "🏮";
      t.figure[2] = "🐲";
      break;
    case 47:
      t.motif = "🍺";
      t.panel = QColor(240, 235, 210);
      t.accent = QColor(30, 60, 130);
      t.border = 1;
      t.figure[0] = "🧔";
      t.figure[1] = "👩‍🦰";
      t.figure[2] = "🫅";
      break;
    default: break;
  }
  return t;
}

// Returns a square of side size centred on (cx, cy). For example, (10, 20, 4) gives the rectangle
// from (8, 18) to (12, 22).
QRectF pipBox(double cx, double cy, double size) {
  return QRectF(cx - size / 2, cy - size / 2, size, size);
}

// An emoji pip is turned by rotating the painter about the box centre, and save/restore keeps that
// rotation away from later drawing. A vector suit is turned by mapping the path itself. The vector
// branch leaves the painter with no pen and the suit brush, so callers set their own pen
// afterwards.
void drawPip(QPainter& p, const DeckTheme& t, int suit, const QRectF& box, bool flip) {
  if (!t.pip[suit].isEmpty()) {
    p.save();
    if (flip) {
      p.translate(box.center());
      p.rotate(180);
      p.translate(-box.center());
    }
    emojiAt(p, t.pip[suit], box);
    p.restore();
    return;
  }
  QPainterPath path = suitPath(Suit(suit), box);
  if (flip) {
    QTransform tr;
    tr.translate(box.center().x(), box.center().y());
    tr.rotate(180);
    tr.translate(-box.center().x(), -box.center().y());
    path = tr.map(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(t.suitColour[suit]);
  p.drawPath(path);
}

// The border kind decides what is drawn inside the rectangle inset by 2.2 units. Kind 0 or below
// draws nothing. Kind 1 draws two rounded rectangles one unit apart. Kind 2 draws one rounded
// rectangle plus dots along its top and bottom edges. Any value above 2 draws only the single
// rectangle.
void drawBorder(QPainter& p, const DeckTheme& t, const QRectF& r, double unit) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(t.accent, std::max(1.0, unit * 0.5)));
  const QRectF inner = r.adjusted(unit * 2.2, unit * 2.2, -unit * 2.2, -unit * 2.2);
  if (t.border >= 1) p.drawRoundedRect(inner, unit, unit);
  if (t.border == 1) p.drawRoundedRect(inner.adjusted(unit, unit, -unit, -unit), unit, unit);
  if (t.border == 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(t.accent);
    const int n = 9;
    // i runs from 0 to n inclusive, so the 9 gaps give 10 dots per edge, the first and last
    // sitting on the corners.
    for (int i = 0; i <= n; ++i) {
      const double x = inner.left() + inner.width() * i / n;
      p.drawEllipse(QPointF(x, inner.top() + unit * 0.9), unit * 0.35, unit * 0.35);
      p.drawEllipse(QPointF(x, inner.bottom() - unit * 0.9), unit * 0.35, unit * 0.35);
    }
  }
}

// The same label and pip are drawn twice. The second pass translates to (w, h) and rotates 180
// degrees, so the same local coordinates land upside down in the bottom-right corner.
void drawIndex(QPainter& p, const DeckTheme& t, int suit, int rank, double w, double h) {
  const double u = w / 69.0;
  const QColor c = suit >= 0 ? t.suitColour[suit] : t.accent;
  for (int corner = 0; corner < 2; ++corner) {
    p.save();
    if (corner == 1) {
      p.translate(w, h);
      p.rotate(180);
    }
    const QString label = t.index[rank];
    // Two-character labels are made smaller to fit the 15-unit box. At w = 69 (u = 1), "10" is
    // drawn at 11.5 and "K" at 14.
    const double fs = (label.size() > 1 ? 11.5 : 14) * u;
    drawText(p, QRectF(1 * u, 2 * u, 15 * u, 15 * u), label, font(kSerif, fs, true), c);
    // flip stays false here because the whole painter is already rotated for the second corner.
    drawPip(p, t, suit, QRectF(3.5 * u, 17 * u, 10 * u, 10 * u), false);
    p.restore();
  }
}

// The panel is inset 16 units at the sides and 8 units at the top and bottom.
void paintCourt(QPainter& p, const DeckTheme& t, int suit, int rank, double w, double h) {
  const double u = w / 69.0;
  const QRectF panel(16 * u, 8 * u, w - 32 * u, h - 16 * u);
  QLinearGradient g(panel.topLeft(), panel.bottomRight());
  g.setColorAt(0, t.panel.lighter(108));
  g.setColorAt(1, t.panel.darker(108));
  p.setBrush(g);
  p.setPen(QPen(t.accent, std::max(1.0, 0.8 * u)));
  p.drawRoundedRect(panel, 2 * u, 2 * u);
  // Top half: the figure, the suit and the deck's emblem; the bottom half is the
  // same half turned round, as on a double-headed court card.
  const double half = panel.height() / 2;
  // The top half is painted once on its own canvas, then drawn twice: once at the panel's
  // top-left, and once after rotating about the panel's bottom-right corner, which fills the lower
  // half upside down.
  QImage top = canvas(int(panel.width()), int(half));
  {
    QPainter q(&top);
    antialias(q);
    const double fw = top.width(), fh = top.height();
    const QString fig = t.figure[rank - 2];
    emojiAt(q, fig, QRectF(fw * 0.18, fh * 0.12, fw * 0.64, fh * 0.8));
    // The rank-4 court gets a small crown above the figure unless its figure is exactly "🤴". Any
    // other figure, including "🫅", still gets the crown.
    if (rank == 4 && fig != "🤴") emojiAt(q, "👑", QRectF(fw * 0.35, 0, fw * 0.3, fh * 0.25));
    drawPip(q, t, suit, QRectF(2 * u, 2 * u, 9 * u, 9 * u), false);
    emojiAt(q, t.motif, QRectF(fw - 11 * u, 2 * u, 9 * u, 9 * u));
  }
  p.drawImage(QPointF(panel.left(), panel.top()), top);
  p.save();
  p.translate(panel.left() + panel.width(), panel.bottom());
  p.rotate(180);
  p.drawImage(QPointF(0, 0), top);
  p.restore();
  // The line across the panel's centre hides the seam between the two copies of the half image.
  p.setPen(QPen(t.accent, std::max(1.0, 0.5 * u)));
  p.drawLine(QPointF(panel.left() + 2 * u, panel.center().y()),
             QPointF(panel.right() - 2 * u, panel.center().y()));
}

// Eight pips sit in columns at 34% and 66% of the width, on four rows spread evenly from 17% to
// 83% of the height, with the lower two rows flipped. Rank 0 adds one pip in the centre, for nine.
// Rank 1 adds two middle pips, upright between rows 0 and 1 and flipped between rows 2 and 3, for
// ten.
void paintPips(QPainter& p, const DeckTheme& t, int suit, int rank, double w, double h) {
  const double u = w / 69.0;
  // The pip size is 13 units, shrunk when the card is squatter than 69:94 and never enlarged,
  // because the factor is capped at 1. For w = 69 and h = 94 the size is 13. For h = 80 the factor
  // is about 0.85, giving about 11.1.
  const double size = 13 * u * std::min(1.0, h / w * 69.0 / 94.0 + 0.0);
  const double lx = w * 0.34, rx = w * 0.66, cx = w / 2;
  const double top = h * 0.17, bottom = h * 0.83;
  auto row = [&](int i) { return top + (bottom - top) * i / 3.0; };
  for (int i = 0; i < 4; ++i) {
    const bool flip = i >= 2;
    drawPip(p, t, suit, pipBox(lx, row(i), size), flip);
    drawPip(p, t, suit, pipBox(rx, row(i), size), flip);
  }
  if (rank == 0) {
    drawPip(p, t, suit, pipBox(cx, (row(1) + row(2)) / 2, size), false);
  } else {
    drawPip(p, t, suit, pipBox(cx, (row(0) + row(1)) / 2, size), false);
    drawPip(p, t, suit, pipBox(cx, (row(2) + row(3)) / 2, size), true);
  }
}

// The large pip (30 units) sits inside a 22-unit circle, and the deck motif sits just below that
// circle's lower edge.
void paintAce(QPainter& p, const DeckTheme& t, int suit, double w, double h) {
  const double u = w / 69.0;
  const QPointF c(w / 2, h / 2);
  p.setPen(QPen(t.accent, std::max(1.0, 0.6 * u)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 22 * u, 22 * u);
  const double s = 30 * u;
  drawPip(p, t, suit, pipBox(c.x(), c.y(), s), false);
  emojiAt(p, t.motif, QRectF(c.x() - 5 * u, c.y() + 24 * u, 10 * u, 10 * u));
}

// colour is the rank that paintFace passes for jokers. 0 gives blue with gold, 1 gives red with
// gold, and any other value gives black with grey.
void paintJoker(QPainter& p, const DeckTheme& t, int colour, double w, double h) {
  const double u = w / 69.0;
  const QColor c = colour == 0   ? QColor(20, 70, 200)
                   : colour == 1 ? QColor(205, 20, 30)
                                 : QColor(25, 25, 25);
  const QColor c2 = colour == 0   ? QColor(250, 210, 40)
                    : colour == 1 ? QColor(250, 210, 40)
                                  : QColor(180, 180, 180);
  // Jester's cap: three points with bells.
  QPainterPath cap;
  const double cx = w / 2, base = h * 0.55;
  // The outline goes up to three tips, at x offsets of -17, 0 and +17 units, and back down. The
  // bells below are centred on those same tips.
  cap.moveTo(cx - 14 * u, base);
  cap.quadTo(cx - 19 * u, base - 22 * u, cx - 17 * u, base - 32 * u);
  cap.quadTo(cx - 7 * u, base - 18 * u, cx, base - 40 * u);
  cap.quadTo(cx + 7 * u, base - 18 * u, cx + 17 * u, base - 32 * u);
  cap.quadTo(cx + 19 * u, base - 22 * u, cx + 14 * u, base);
  cap.closeSubpath();
  p.setPen(QPen(c.darker(150), std::max(1.0, 0.6 * u)));
  p.setBrush(c);
  p.drawPath(cap);
  p.setBrush(c2);
  for (QPointF b : {QPointF(cx - 17 * u, base - 32 * u), QPointF(cx, base - 40 * u),
                    QPointF(cx + 17 * u, base - 32 * u)})
    p.drawEllipse(b, 3.2 * u, 3.2 * u);
  p.setBrush(c2);
  p.drawRoundedRect(QRectF(cx - 16 * u, base - 2 * u, 32 * u, 6 * u), 2 * u, 2 * u);
  // Face under the cap.
  p.setBrush(QColor(255, 224, 190));
  p.drawEllipse(QPointF(cx, base + 12 * u), 11 * u, 10 * u);
  p.setBrush(c);
  p.drawEllipse(QPointF(cx - 4 * u, base + 10 * u), 1.4 * u, 1.4 * u);
  p.drawEllipse(QPointF(cx + 4 * u, base + 10 * u), 1.4 * u, 1.4 * u);
  p.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, so this draws from 200 to 340 degrees: the lower
  // part of the ellipse, which forms a smile.
  p.drawArc(QRectF(cx - 6 * u, base + 10 * u, 12 * u, 8 * u), 200 * 16, 140 * 16);
  // "JOKER" down both sides.
  const QFont f = font(kSans, 7.5 * u, true);
  const QString word = "JOKER";
  // One letter is drawn per 8-unit step. The right column starts at h - 45u, so its last box, at h
  // - 13u, ends 5 units above the bottom, matching the left column's 5-unit top margin.
  for (int i = 0; i < word.size(); ++i) {
    drawText(p, QRectF(2.5 * u, 5 * u + i * 8 * u, 9 * u, 8 * u), word.mid(i, 1), f, c);
    drawText(p, QRectF(w - 11.5 * u, h - 45 * u + i * 8 * u, 9 * u, 8 * u), word.mid(i, 1), f, c);
  }
  emojiAt(p, t.motif, QRectF(cx - 6 * u, h - 17 * u, 12 * u, 12 * u));
}

}  // namespace

// Each deck number is built once by make, and the function returns a reference to the hash's
// stored value.
const DeckTheme& deckTheme(int deck) {
  static QHash<int, DeckTheme> cache;
  auto it = cache.find(deck);
  if (it == cache.end()) it = cache.insert(deck, make(deck));
  return *it;
}

// An opaque face fills the whole image with no outline. Otherwise the rounded rectangle is inset
// by half a pixel so its 1-pixel frame lies inside the image. Jokers return before drawIndex, so
// they have no corner indices.
void paintFace(QImage& img, const DeckTheme& t, int suit, int rank, bool opaque) {
  QPainter p(&img);
  antialias(p);
  const double w = img.width(), h = img.height();
  const double u = w / 69.0;
  p.setPen(opaque ? Qt::NoPen : QPen(t.frame, 1));
  p.setBrush(t.paper);
  if (opaque)
    p.drawRect(QRectF(0, 0, w, h));
  else
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5 * u, 5 * u);
  drawBorder(p, t, QRectF(0, 0, w, h), u);
  if (suit < 0) {
    paintJoker(p, t, rank, w, h);
    return;
  }
  drawIndex(p, t, suit, rank, w, h);
  if (rank <= 1)
    paintPips(p, t, suit, rank, w, h);
  else if (rank <= 4)
    paintCourt(p, t, suit, rank, w, h);
  else
    paintAce(p, t, suit, w, h);
}

// This draws an upright suit sign with the theme's colours, or its emoji pip when the theme has
// one.
void paintSuitSign(QPainter& p, const DeckTheme& t, int suit, const QRectF& box) {
  drawPip(p, t, suit, box, false);
}

// index must be 0 to 9, since it indexes a fixed table of ten entries.
QString backName(int index) {
  static const char* const names[10] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                        "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
  return names[index];
}

// style must be 0 to 12. Style 0 maps to an empty suffix.
QString backStyleSuffix(int style) {
  static const char* const sfx[13] = {"",    "Cl1", "Cl2", "Car", "Cro", "Che", "Dia",
                                      "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};
  return sfx[style];
}

// index picks the hue from hues[10], so it must be 0 to 9. The main colour is darker for style 0
// (value 150) than for other styles (170). Patterns are clipped to the rectangle inset 4 units, so
// anything drawn past its edge is cut off.
QImage drawBack(int style, int index, int w, int h, bool opaque) {
  QImage img = canvas(w, h, opaque ? QColor(Qt::white) : QColor(Qt::transparent));
  QPainter p(&img);
  antialias(p);
  const double u = w / 69.0;
  // Each weekday (or picture) gets its own hue; each style its own pattern.
  const int hues[10] = {0, 30, 55, 120, 200, 230, 280, 320, 170, 90};
  const QColor main = QColor::fromHsv(hues[index], 200, style == 0 ? 150 : 170);
  const QColor light = QColor::fromHsv(hues[index], 90, 245);
  const QRectF all(0.5, 0.5, w - 1, h - 1);
  p.setPen(opaque ? Qt::NoPen : QPen(QColor(40, 40, 40), 1));
  p.setBrush(Qt::white);
  if (opaque)
    p.drawRect(QRectF(0, 0, w, h));
  else
    p.drawRoundedRect(all, 5 * u, 5 * u);
  const QRectF in = QRectF(0, 0, w, h).adjusted(4 * u, 4 * u, -4 * u, -4 * u);
  p.setClipRect(in);
  p.setPen(Qt::NoPen);
  p.setBrush(main);
  p.drawRect(in);
  Rng rng(uint64_t(style) * 100 + index);
  // d starts at -h and runs to w + h, so diagonals that begin left of the panel or end beyond it
  // still cross every part of it. The clip trims the overhang.
  auto lattice = [&](double step, QColor c, double width) {
    p.setPen(QPen(c, width));
    for (double d = -h; d < w + h; d += step) {
      p.drawLine(QPointF(in.left() + d, in.top()), QPointF(in.left() + d + h, in.top() + h));
      p.drawLine(QPointF(in.left() + d, in.top()), QPointF(in.left() + d - h, in.top() + h));
    }
  };
  // Odd rows are shifted half a cell, and every row starts half a cell before the left edge, so
  // edge cells are partly cut by the clip. The emoji list is offset by index: for example, index 3
  // starts at list[3].
  auto emojiGrid = [&](const QStringList& list, double cell) {
    int k = 0;
    for (double y = in.top() + cell * 0.1; y < in.bottom(); y += cell)
      for (double x = in.left() + ((int((y - in.top()) / cell) % 2) ? cell / 2 : 0) - cell / 2;
           x < in.right(); x += cell)
        emojiAt(p, list[(k++ + index) % list.size()],
                QRectF(x + cell * 0.12, y + cell * 0.12, cell * 0.76, cell * 0.76));
  };
  // Styles 0 and 1 draw the same diagonal lattice and differ only in the main colour's value.
  // Style 2 uses a square grid and adds a fleur-de-lis under the suit. All three put the suit
  // index % 4 in the central oval.
  switch (style) {
    case 0:
    case 1:
    case 2: {
      if (style == 2) {
        p.setPen(QPen(light, std::max(1.0, 0.8 * u)));
        for (double x = in.left(); x < in.right(); x += 4 * u)
          p.drawLine(QPointF(x, in.top()), QPointF(x, in.bottom()));
        for (double y = in.top(); y < in.bottom(); y += 4 * u)
          p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
      } else {
        lattice(5 * u, light, std::max(1.0, 0.8 * u));
      }
      p.setPen(QPen(light, 1.5 * u));
      p.setBrush(main);
      const QRectF oval(w / 2 - 18 * u, h / 2 - 24 * u, 36 * u, 48 * u);
      p.drawEllipse(oval);
      const Suit s = Suit(index % 4);
      p.setPen(Qt::NoPen);
      p.setBrush(light);
      p.drawPath(suitPath(s, QRectF(w / 2 - 10 * u, h / 2 - 10 * u, 20 * u, 20 * u)));
      if (style == 2) emojiAt(p, "⚜️", QRectF(w / 2 - 6 * u, h / 2 + 11 * u, 12 * u, 10 * u));
      break;
    }
    case 3: {  // carpet
      for (double y = in.top(); y < in.bottom(); y += 10 * u)
        for (double x = in.left(); x < in.right(); x += 10 * u) {
          // The colour parity comes from the absolute x and y divided by the cell size, so the
          // checker pattern is aligned to the image, not to the inset rectangle. Each diamond
          // touches the midpoints of its cell's edges, leaving the main colour showing in the
          // corners.
          p.setBrush(((int(x / (10 * u)) + int(y / (10 * u))) % 2) ? light : main.darker(130));
          p.setPen(Qt::NoPen);
          QPolygonF dmd;
          dmd << QPointF(x + 5 * u, y) << QPointF(x + 10 * u, y + 5 * u)
              << QPointF(x + 5 * u, y + 10 * u) << QPointF(x, y + 5 * u);
          p.drawPolygon(dmd);
        }
      break;
    }
    case 4: {  // cross
      p.setBrush(light);
      p.drawRect(QRectF(w / 2 - 5 * u, in.top(), 10 * u, in.height()));
      // The horizontal bar sits at 40% of the height, not at the centre.
      p.drawRect(QRectF(in.left(), h * 0.4 - 5 * u, in.width(), 10 * u));
      p.setBrush(main.darker(140));
      p.drawRect(QRectF(w / 2 - 2 * u, in.top(), 4 * u, in.height()));
      p.drawRect(QRectF(in.left(), h * 0.4 - 2 * u, in.width(), 4 * u));
      break;
    }
    case 5: {  // chess
      const double c = 8 * u;
      // Squares are added while their top-left corner is inside the panel, so the last row and
      // column may overhang and are trimmed by the clip.
      for (int y = 0; y * c < in.height(); ++y)
        for (int x = 0; x * c < in.width(); ++x) {
          p.setBrush((x + y) % 2 ? QColor(245, 235, 210) : main.darker(120));
          p.drawRect(QRectF(in.left() + x * c, in.top() + y * c, c, c));
        }
      const QString pieces[10] = {"♚", "♛", "♜", "♝", "♞", "♟", "♔", "♕", "♖", "♘"};
      p.setBrush(QColor(255, 255, 255, 220));
      p.drawEllipse(QPointF(w / 2, h / 2), 19 * u, 19 * u);
      drawText(p, QRectF(0, 0, w, h), pieces[index], font(kSans, 30 * u), QColor(20, 20, 20));
      break;
    }
    case 6: lattice(9 * u, light, 2.5 * u); break;  // diamond
    case 7: {                                       // knightly
      lattice(8 * u, main.lighter(130), 1 * u);
      // Odd indices get a shield and even indices get crossed swords.
      emojiAt(p, index % 2 ? "🛡️" : "⚔️",
              QRectF(w / 2 - 20 * u, h / 2 - 20 * u, 40 * u, 40 * u));
      break;
    }
    case 8: emojiGrid({"🐱", "🐶", "🦊", "🐻", "🐼", "🐨", "🐯", "🦁", "🐸", "🐰"}, 22 * u); break;
    case 9: emojiGrid({"🌸", "🌻", "🌷", "🌹", "🌼", "🌺", "💐", "🪷", "🥀", "🌾"}, 20 * u); break;
    case 10:
      emojiGrid({"🏰", "🗼", "🗽", "🕌", "⛩️", "🏛️", "🗿", "🌉", "🏯", "⛪"}, 30 * u);
      break;
    case 11: emojiGrid({"🎲", "🎯", "🎸", "🚀", "⚓", "🎈", "🍀", "💎", "🌈", "🔔"}, 22 * u); break;
    case 12: {  // Russian: matryoshka on a folk ornament
      lattice(7 * u, QColor(240, 200, 60), 1.2 * u);
      emojiAt(p, "🪆", QRectF(w / 2 - 22 * u, h / 2 - 28 * u, 44 * u, 56 * u));
      break;
    }
  }
  (void)rng;
  // Clipping is turned off so the outer half of the final outline, which lies outside the inset
  // rectangle, is not cut away.
  p.setClipping(false);
  p.setPen(QPen(QColor(255, 255, 255), 1.2 * u));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(in, 2 * u, 2 * u);
  return img;
}

}  // namespace assets
