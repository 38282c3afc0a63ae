/*
 * Paints an animated intro frame by frame into a fixed 760×500 off-screen picture and shows it
 * stretched over the widget. Each DrawIntro call redraws the whole picture: two gradient frames,
 * centred texts, logos, four cards circling a rectangle, and the title spelled out in moving
 * colours. It then advances frame_ and asks for a repaint, so the animation runs only as fast as
 * something calls DrawIntro. The widget lets mouse events through to what lies below it.
 */
#include "app/intro_screen.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/ui_text.h"
#include "platform/resources.h"
#include "table/fonts.h"

namespace vantorn::app {

namespace {

// With 100 frames per side, one lap round the four corners takes 400 frames.
constexpr int kSide = 100;  // frames a card takes from one corner to the next
// The order must stay clockwise: cardPosition walks from each entry to the next and wraps from the
// last back to the first.
const QPoint kCorners[4] = {{155, 68}, {550, 68}, {550, 362}, {155, 362}};  // clockwise
// The ten letter colours: purple, aqua, orange, navy, red, green, yellow, blue, maroon, lime.
const QColor kLetters[10] = {{128, 0, 128}, {0, 255, 255}, {255, 128, 64}, {0, 0, 128},
                             {255, 0, 0},   {0, 128, 0},   {255, 255, 0},  {0, 0, 255},
                             {128, 0, 0},   {0, 255, 0}};

// The length is passed explicitly, so the view need not end in a null character.
QString utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Only the outline is drawn, 6 pixels wide with 12-pixel rounded corners. Its colour runs along
// the diagonal from top-left to bottom-right, and no brush fills the inside.
void gradientFrame(QPainter& p, const QRect& r, QColor from, QColor to) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.setPen(QPen(QBrush(g), 6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, 12, 12);
}

}  // namespace

// Builds the date from month 10 of the words table and a fixed day and year, in the order each
// language writes dates. Languages without a case of their own get the day-month-year form of the
// default branch.
QString releaseDate(words::Language language) {
  const QString month = utf8(words::monthName(10, language));
  switch (language) {
    case words::Language::English: return month + QStringLiteral(" 18, 2022");
    case words::Language::Chinese:
    case words::Language::Japanese:
      return QStringLiteral("2022年") + month + QStringLiteral("18日");
    case words::Language::Korean:
      return QStringLiteral("2022년 ") + month + QStringLiteral(" 18일");
    case words::Language::German:
    case words::Language::Czech: return QStringLiteral("18. ") + month + QStringLiteral(" 2022");
    case words::Language::Spanish:
      return QStringLiteral("18 de ") + month + QStringLiteral(" de 2022");
    default: return QStringLiteral("18 ") + month + QStringLiteral(" 2022");
  }
}

// WA_OpaquePaintEvent fits because paintEvent covers the whole rect with the picture. The cards
// come from GIntro1 to GIntro4, and the first frame is drawn here so that a paint before the first
// tick already shows something.
IntroScreen::IntroScreen(const platform::Resources& resources, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image1"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int k = 0; k < 4; ++k)
    platform::LoadPackPng(resources, QStringLiteral("GIntro%1").arg(k + 1), QString(),
                          cards_[static_cast<std::size_t>(k)]);
  platform::LoadPackPng(resources, QStringLiteral("Logo"), QString(), logo_);
  picture_ = QImage(760, 500, QImage::Format_RGB32);
  DrawIntro();
}

// Cards start 100 frames apart, one per side. Example: card 1 at frame 30 gives t = 130, side 1
// and f = 0.3. It moves from (550,68) towards (550,362) and lands at y = 68 + round(294 × 0.3) =
// 156, that is (550,156).
QPoint IntroScreen::cardPosition(int card, int frame) {
  const int t = (frame + card * kSide) % (4 * kSide);
  const int side = t / kSide;
  const double f = (t % kSide) / double(kSide);
  const QPoint a = kCorners[side], b = kCorners[(side + 1) % 4];
  return QPoint(a.x() + qRound((b.x() - a.x()) * f), a.y() + qRound((b.y() - a.y()) * f));
}

// One more letter every 5 frames, capped at the title's length: frame 0 shows 1 letter, frame 12
// shows 3.
int IntroScreen::lettersShown(int frame, int titleLength) {
  return std::min(frame / 5 + 1, titleLength);
}

void IntroScreen::DrawIntro() {
  // The whole picture is repainted each frame, so nothing of the previous frame stays.
  picture_.fill(Qt::black);
  QPainter p(&picture_);
  p.setRenderHint(QPainter::Antialiasing);
  gradientFrame(p, QRect(QPoint(130, 50), QPoint(630, 450)), QColor(200, 30, 30),
                QColor(240, 200, 40));
  gradientFrame(p, QRect(QPoint(230, 150), QPoint(530, 350)), QColor(40, 90, 220),
                QColor(40, 200, 120));

  QFont comic(QString::fromStdString(table::freeFontFamily("Comic Sans MS")));
  comic.setPixelSize(24);
  comic.setBold(true);
  p.setFont(comic);
  // Each text is centred in a 300-pixel column from x = 230, inside the inner frame.
  auto centred = [&](const QString& text, int top, QColor colour) {
    p.setPen(colour);
    p.drawText(QRect(230, top, 300, 30), Qt::AlignHCenter | Qt::AlignTop, text);
  };
  centred(QStringLiteral("Vantorn team"), 240, QColor(255, 0, 0));
  centred(releaseDate(language_), 265, QColor(0, 0, 255));
  centred(QStringLiteral("V 5.7f"), 315, QColor(0, 0x64, 0x64));
  // The two logos flank the version line, clear of the date above it.
  for (int x : {250, 478}) p.drawImage(QRect(x, 305, 32, 32), logo_);

  for (int k = 0; k < 4; ++k) {
    const QImage& card = cards_[static_cast<std::size_t>(k)];
    const QPoint at = cardPosition(k, frame_);
    // The grey 60×70 box is filled first, so a card still shows as a box when its picture is empty
    // or smaller.
    p.fillRect(QRect(at, QSize(60, 70)), QColor(192, 192, 192));
    p.drawImage(at, card);
  }

  const QString title = utf8(words::titleUpper(language_));
  QFont arial(QString::fromStdString(table::freeFontFamily("Arial")));
  arial.setPixelSize(52);
  arial.setBold(true);
  p.setFont(arial);
  const QFontMetrics fm(arial);
  const int shown = lettersShown(frame_, static_cast<int>(title.size()));
  // The start is chosen so that the full title would be centred on x = 380. Letters are placed by
  // their own advances, so a partly shown title already stands where the full one will.
  int x = 380 - fm.horizontalAdvance(title) / 2;
  for (int i = 0; i < shown; ++i) {
    // Adding frame_/5 to the index gives each letter the next colour every 5 frames: at frame 10
    // the first letter uses index 2 and the second index 3.
    p.setPen(kLetters[(i + frame_ / 5) % 10]);
    p.drawText(x, 175 + fm.ascent(), title.at(i));
    x += fm.horizontalAdvance(title.at(i));
  }
  // The painter is ended before update(), so painting into picture_ is finished when the widget is
  // next painted.
  p.end();
  ++frame_;
  update();
}

void IntroScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // picture_ is stretched to the widget's size with smoothing.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), picture_);
}

}  // namespace vantorn::app
