/*
 * Builds capsule-shaped button images from red source pictures. ApplyScheme recolours and lightens
 * pixels. ResizeBilinear and stretched size the pieces. CapsuleMetrics picks a picture set and cap
 * width from the height. RedRow supplies the body colours at the three exact heights 30, 45 and
 * 60. PaintCapsule loads left cap, right cap and middle pieces through a caller-supplied loader
 * and assembles them. It either stretches the middle picture or fills the body row by row from the
 * tables. FocusDots and FocusDotColour place and colour the two focus dots for the same height.
 */
#include "controls/capsule.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantorn::controls {

namespace {

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundInt(double v) { return int(std::lround(v)); }

// Colours below are written as 0x00BBGGRR, the order the pictures were made in.
constexpr QRgb fromBgr(std::uint32_t v) {
  // The low byte becomes red and the third byte blue, so 0x0000CC gives qRgb(204, 0, 0). qRgb
  // makes every result fully opaque.
  return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The red scheme's rows, top to bottom, of the three native heights (h - 1 rows each).
constexpr std::uint32_t kRows30[29] = {0x000080, 0x000011, 0x5B5B87, 0xADADE8, 0xA3A3DF, 0x9999D7,
                                       0x9191CF, 0x8888C8, 0x7F7FC2, 0x7575BC, 0x6C6CB8, 0x6363B4,
                                       0x5959B2, 0x5050B0, 0x242498, 0x000088, 0x000090, 0x000099,
                                       0x0000A1, 0x0000AA, 0x0000B2, 0x0000BB, 0x0000C3, 0x0000CC,
                                       0x0000D4, 0x0000DD, 0x0000E5, 0x0000EE, 0x000080};
// Same layout as kRows30 for height 45. RedRow bounds the row index by each table's length.
constexpr std::uint32_t kRows45[44] = {
    0x000080, 0x00000B, 0x5D5D84, 0xB4B4EF, 0xAFAFE9, 0xA9A9E3, 0xA2A2DD, 0x9C9CD7, 0x9696D2,
    0x9090CE, 0x8B8BC9, 0x8585C4, 0x7F7FC1, 0x7979BD, 0x7373BA, 0x6D6DB7, 0x6767B5, 0x6161B2,
    0x5B5BB2, 0x5555B0, 0x4F4FB0, 0x4A4AAF, 0x222299, 0x000088, 0x00008D, 0x000093, 0x000099,
    0x00009E, 0x0000A4, 0x0000AA, 0x0000AF, 0x0000B5, 0x0000BB, 0x0000C0, 0x0000C6, 0x0000CC,
    0x0000D1, 0x0000D7, 0x0000DD, 0x0000E3, 0x0000E8, 0x0000EE, 0x0000F4, 0x000080};
constexpr std::uint32_t kRows60[59] = {
    0x000080, 0x000009, 0x5E5E83, 0xB7B7F3, 0xB2B2ED, 0xAEAEE8, 0xA9A9E4, 0xA5A5E0, 0x9F9FDB,
    0x9C9CD6, 0x9797D2, 0x9393CE, 0x8E8ECA, 0x8A8AC7, 0x8686C4, 0x8181C1, 0x7D7DBE, 0x7878BD,
    0x7474B9, 0x6F6FB7, 0x6B6BB5, 0x6666B4, 0x6161B1, 0x5D5DB0, 0x5959AF, 0x5454AE, 0x5050AD,
    0x4B4BAC, 0x4747AC, 0x212196, 0x000084, 0x000088, 0x00008C, 0x000090, 0x000094, 0x000099,
    0x00009D, 0x0000A1, 0x0000A5, 0x0000AA, 0x0000AE, 0x0000B2, 0x0000B6, 0x0000BB, 0x0000BF,
    0x0000C3, 0x0000C8, 0x0000CC, 0x0000D0, 0x0000D4, 0x0000D9, 0x0000DD, 0x0000E1, 0x0000E5,
    0x0000EA, 0x0000EE, 0x0000F2, 0x0000F6, 0x000080};

// The alternative pictures keep their own colours away from their red body.
bool nearRed(int r, int g, int b) {
  // Euclidean distance from pure red (255,0,0) under 180. For example, (200,50,50) is about 89.6
  // away and counts as red, while (0,0,255) is about 360.6 away and does not.
  return std::sqrt(double((r - 255) * (r - 255) + g * g + b * b)) < 180.0;
}

// Moves a channel toward 255 by `light` percent. For example, c = 100 with light = 50 gives 100 +
// 155 * 0.5 = 177.5, which rounds to 178.
int lighten(int c, int light) { return roundInt(c + (255.0 - c) * light / 100.0); }

// Returns an empty image for a null source or a non-positive size, and the source itself when the
// size already matches. Otherwise it uses nearest-neighbour scaling that ignores aspect ratio.
QImage stretched(const QImage& img, int w, int h) {
  if (img.isNull() || w <= 0 || h <= 0) return {};
  if (img.width() == w && img.height() == h) return img;
  return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

// Maps one pixel of a red picture into a scheme by copying and swapping channels, keeping alpha.
// For example, (200,30,30) becomes (30,200,30) for DGreen and (30,200,200) for DBlue. DRed leaves
// the channels as they are.
QRgb ApplyScheme(QRgb colour, TColorSB scheme, int light, bool vell) {
  const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour), a = qAlpha(colour);
  // Measured on the source channels before remapping. Only the DCards vell case and the lightening
  // step read it.
  const bool red = nearRed(r, g, b);
  int r2 = r, g2 = g, b2 = b;
  switch (scheme) {
    case TColorSB::DRed: break;
    case TColorSB::DGreen:
      r2 = g;
      g2 = r;
      break;
    case TColorSB::DBlue:
      r2 = b;
      g2 = r;
      b2 = r;
      break;
    case TColorSB::DNavy:
      r2 = b;
      b2 = r;
      break;
    case TColorSB::DYellow: g2 = r; break;
    case TColorSB::DViolet: b2 = r; break;
    case TColorSB::DOrang:
      // Only pixels where red exceeds both other channels change. For example, (200,40,40) gives
      // b2 = 28 and g2 = 28 + round(172 * 0.4) = 97, so the result is (200,97,28).
      if (g < r && b < r) {
        b2 = roundInt(0.7 * b);
        g2 = b2 + roundInt(std::abs(r - b2) * 0.4);
      }
      break;
    case TColorSB::DCards:
      // Without vell, every pixel becomes (0.7r, 0, r). With vell, only pixels nearRed accepts
      // change and the rest keep their colours.
      if (!vell) {
        r2 = roundInt(0.7 * r);
        g2 = 0;
        b2 = r;
      } else if (red) {
        r2 = roundInt(0.6 * r);
        g2 = roundInt(0.7 * g);
        b2 = r;
      }
      break;
  }
  // Plain pictures are lightened everywhere. Vell pictures are lightened only on pixels judged
  // red.
  if (light != 0 && (!vell || red)) {
    r2 = lighten(r2, light);
    g2 = lighten(g2, light);
    b2 = lighten(b2, light);
  }
  return qRgba(r2, g2, b2, a);
}

// The conversion to straight ARGB32 lets each scan line be read as QRgb with unpremultiplied
// channels. DRed with light 0 maps every pixel to itself, so the loop is skipped.
QImage ApplyScheme(const QImage& picture, TColorSB scheme, int light, bool vell) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  if (scheme == TColorSB::DRed && light == 0) return out;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] = ApplyScheme(line[x], scheme, light, vell);
  }
  return out;
}

// Returns the input unchanged when it is null or when any source or target dimension is 1 or less.
// Each channel, alpha included, is interpolated separately on unpremultiplied values.
QImage ResizeBilinear(const QImage& picture, int width, int height) {
  if (picture.isNull() || picture.width() <= 1 || picture.height() <= 1 || width <= 1 ||
      height <= 1)
    return picture;
  const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
  const int sw = src.width(), sh = src.height();
  QImage out(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // The target row maps to y * (sh - 1) / height. For example, sh = 30, height = 45 and y = 44
    // give sy = 28.36, so y0 = 28, y1 = 29 and fy = 0.36.
    const double sy = double(y) * (sh - 1) / height;
    // The clamp keeps the lower neighbour on the last source row.
    const int y0 = int(sy), y1 = std::min(y0 + 1, sh - 1);
    const double fy = sy - y0;
    const auto* l0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
    const auto* l1 = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double sx = double(x) * (sw - 1) / width;
      const int x0 = int(sx), x1 = std::min(x0 + 1, sw - 1);
      const double fx = sx - x0;
      const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy,
                   w11 = fx * fy;
      // Weighted sum of one channel over the four neighbours. The four weights sum to 1, so a
      // uniform area keeps its value.
      auto mix = [&](int (*ch)(QRgb)) {
        return roundInt(ch(l0[x0]) * w00 + ch(l0[x1]) * w10 + ch(l1[x0]) * w01 + ch(l1[x1]) * w11);
      };
      o[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
    }
  }
  return out;
}

// Heights up to 30 use set "29", 31 to 45 use "44", and anything above uses "59". q scales the
// set's cap width by h over the set's class height, so a height equal to the class height gives q
// equal to the cap width.
TCapsuleMetrics CapsuleMetrics(int h) {
  TCapsuleMetrics m;
  if (h <= 30) {
    m = {QStringLiteral("29"), 30, 8, 0, 0};
  } else if (h <= 45) {
    m = {QStringLiteral("44"), 45, 13, 0, 0};
  } else {
    m = {QStringLiteral("59"), 60, 17, 0, 0};
  }
  m.q = roundInt(double(m.capWidth) * h / m.classHeight);
  // native is non-zero only at exactly 30, 45 or 60. For example, h = 36 falls in set "44" but
  // gets native 0 and a rescaled cap.
  m.native = h == 30 ? 1 : h == 45 ? 2 : h == 60 ? 3 : 0;
  return m;
}

// Returns the table colour for row k of native set 1, 2 or 3. An out-of-range k or any other
// native gives 0, which is transparent black.
QRgb RedRow(int native, int k) {
  switch (native) {
    case 1: return k >= 0 && k < 29 ? fromBgr(kRows30[k]) : 0;
    case 2: return k >= 0 && k < 44 ? fromBgr(kRows45[k]) : 0;
    case 3: return k >= 0 && k < 59 ? fromBgr(kRows60[k]) : 0;
    default: return 0;
  }
}

// The work image is at least 1×1 and starts transparent. Anything under 2 pixels in either
// direction comes back blank. Piece names join "Q" (vell) or "R", the set and a suffix, for
// example "R29_L". Caps and body cover rows 0 to h - 2, so the bottom row stays transparent.
QImage PaintCapsule(const TCapsuleLook& look, int w, int h, const TCapsulePictures& pictures) {
  QImage work(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  work.fill(Qt::transparent);
  if (w < 2 || h < 2) return work;
  const TCapsuleMetrics m = CapsuleMetrics(h);
  const QString base = (look.vell ? QStringLiteral("Q") : QStringLiteral("R")) + m.set;
  auto piece = [&](const QString& suffix) {
    // With no loader or a failed load, the piece is null and the drawing steps below skip it.
    const QImage img = pictures ? pictures(base + suffix) : QImage();
    return img.isNull() ? img : ApplyScheme(img, look.scheme, look.light, look.vell);
  };
  // A cap at a native height is its picture stretched to q by h - 1; at any
  // other height it is resized, smoothly when asked.
  auto cap = [&](const QImage& img) {
    if (m.native != 0 || !look.smooth) return stretched(img, m.q, h - 1);
    return ResizeBilinear(img, m.q, h - 1);
  };
  QPainter p(&work);
  const QImage left = cap(piece(QStringLiteral("_L")));
  if (!left.isNull()) p.drawImage(0, 0, left);
  const QImage right = cap(piece(QStringLiteral("_R")));
  // The right cap starts at w - q - 1, so its last column ends one pixel short of the right edge.
  if (!right.isNull()) p.drawImage(w - m.q - 1, 0, right);
  // The stretched middle picture is used for non-native heights, vell pictures and the DCards
  // scheme. Only plain pictures at the exact heights use the row tables.
  if (m.native == 0 || look.vell || look.scheme == TColorSB::DCards) {
    const QImage middle = stretched(piece(QStringLiteral("_2")), w - 2 * m.q, h - 1);
    if (!middle.isNull()) p.drawImage(m.q, 0, middle);
  } else {
    // The native heights draw the body line by line from the row table, from
    // x = cap to w - cap - 2 (the caps join it on both sides).
    const int first = m.capWidth, last = w - m.capWidth - 2;
    // The painter is ended before scan lines are written directly. The caps already drawn stay in
    // the image.
    p.end();
    // One table row per image row, 0 to h - 2. The loop does nothing when the button is too narrow
    // for first <= last.
    for (int k = 0; k <= h - 2 && first <= last; ++k) {
      // Table colours are opaque, so writing them into the premultiplied image needs no
      // premultiplying. vell is passed as false because this branch only runs for plain pictures.
      const QRgb c = ApplyScheme(RedRow(m.native, k), look.scheme, look.light, false);
      auto* line = reinterpret_cast<QRgb*>(work.scanLine(k));
      std::fill(line + first, line + last + 1, c);
    }
  }
  return work;
}

// The dot diameter rises with height: 21–30 gives 4, 31–45 gives 5, 46–60 gives 6, above 60 gives
// 7, and anything under 21 gives 3. For example, h = 30 gives d = 4 and top = round(15 - 2) = 13.
// The inset is fixed at the exact heights and equals q otherwise. rightX mirrors leftX.
TFocusDots FocusDots(int w, int h) {
  const TCapsuleMetrics m = CapsuleMetrics(h);
  TFocusDots dots{};
  dots.d = h >= 21 && h <= 30   ? 4
           : h >= 31 && h <= 45 ? 5
           : h >= 46 && h <= 60 ? 6
           : h > 60             ? 7
                                : 3;
  dots.top = roundInt(h / 2.0 - dots.d / 2.0);
  const int inset = m.native == 1 ? 10 : m.native == 2 ? 13 : m.native == 3 ? 15 : m.q;
  dots.leftX = inset;
  dots.rightX = w - inset - dots.d;
  return dots;
}

QRgb FocusDotColour(TColorSB scheme) {
  switch (scheme) {
    case TColorSB::DRed:
    case TColorSB::DYellow: return fromBgr(0xC8C8FF);
    case TColorSB::DGreen: return fromBgr(0xFFC8C8);
    case TColorSB::DBlue:
    case TColorSB::DNavy: return fromBgr(0xC8FFC8);
    case TColorSB::DViolet:
    case TColorSB::DOrang: return qRgb(255, 255, 255);
    case TColorSB::DCards: return fromBgr(0xFFB4DC);
  }
  // Reached only for a value outside the listed schemes.
  return qRgb(255, 255, 255);
}

}  // namespace vantorn::controls
