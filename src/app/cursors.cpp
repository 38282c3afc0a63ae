/*
 * Loads the program's own cursors from PNG strips in the resource pack and hands them out by role
 * through CursorSet. Widgets given a role are remembered in widgets_. One QTimer advances a frame
 * counter shared by all of them and re-sets the cursor on each widget whose role has more than one
 * frame. setOwn switches every remembered widget between own and system cursors and starts or
 * stops that timer.
 */
#include "app/cursors.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>

#include "platform/resources.h"

namespace vantorn::app {

namespace {

constexpr int kFrameSize = 32;

// The Arrow role takes the default branch.
Qt::CursorShape systemShape(CursorRole role) {
  switch (role) {
    case CursorRole::Hand: return Qt::PointingHandCursor;
    case CursorRole::Wait: return Qt::WaitCursor;
    case CursorRole::Edit: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
  }
}

int textNumber(const QImage& img, const char* key, int fallback, int lo, int hi) {
  bool ok = false;
  const int v = img.text(QString::fromLatin1(key)).toInt(&ok);
  return ok && v >= lo && v <= hi ? v : fallback;
}

}  // namespace

AnimatedCursor LoadAnimatedCursor(const platform::Resources& res, const QString& name,
                                  const QString& type, QString* error) {
  AnimatedCursor out;
  QByteArray bytes;
  // Any result other than Loaded is reported as "not found".
  const platform::PackLoad load = res.loadBytes(name, type, QString(), bytes);
  if (load != platform::PackLoad::Loaded) {
    if (error) *error = QStringLiteral("The cursor resource %1 was not found").arg(name);
    return out;
  }
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "png");
  QImage strip = reader.read();
  // A strip must be exactly one frame high and at least one frame wide.
  if (strip.isNull() || strip.height() != kFrameSize || strip.width() < kFrameSize) {
    if (error)
      *error = QStringLiteral("The cursor %1 cannot be read: %2").arg(name, reader.errorString());
    return out;
  }
  // The frame count may not exceed what the strip holds, whatever its text says.
  const int available = strip.width() / kFrameSize;
  // A 96-wide strip holds 3 frames. A Frames key of "5" is cut to 3, and a missing key also gives
  // 3.
  const int frames = std::min(textNumber(strip, "Frames", available, 1, 1 << 20), available);
  // A hot spot outside the 32 by 32 frame falls back to 0.
  const int hotX = textNumber(strip, "HotX", 0, 0, kFrameSize - 1);
  const int hotY = textNumber(strip, "HotY", 0, 0, kFrameSize - 1);
  out.rateMs = textNumber(strip, "Rate", 100, 10, 5000);
  for (int f = 0; f < frames; ++f)
    out.frames.push_back(QCursor(
        QPixmap::fromImage(strip.copy(f * kFrameSize, 0, kFrameSize, kFrameSize)), hotX, hotY));
  return out;
}

// Each role's result goes into the slot its enum value names. A failed load leaves that slot empty
// and adds its message to errors_, and current() then gives the system shape for that role.
CursorSet::CursorSet(const platform::Resources& res, QObject* parent) : QObject(parent) {
  const struct {
    CursorRole role;
    const char* name;
    const char* type;
  } sources[] = {{CursorRole::Arrow, "CURARROW", "CURSOR"},
                 {CursorRole::Hand, "CURHAND", "ANICURSOR"},
                 {CursorRole::Wait, "CURWAIT", "ANICURSOR"},
                 {CursorRole::Edit, "CUREDIT", "ANICURSOR"}};
  for (const auto& s : sources) {
    QString error;
    own_cursors_[static_cast<std::size_t>(s.role)] =
        LoadAnimatedCursor(res, QString::fromLatin1(s.name), QString::fromLatin1(s.type), &error);
    if (!error.isEmpty()) errors_ << error;
  }
  connect(&timer_, &QTimer::timeout, this, &CursorSet::tick);
  restartTimer();
}

void CursorSet::restartTimer() {
  // One timer at the fastest frame time of the animated cursors.
  int rate = 0;
  for (const AnimatedCursor& c : own_cursors_)
    if (c.frames.size() > 1) rate = rate == 0 ? c.rateMs : std::min(rate, c.rateMs);
  // With no animated cursor loaded, or with own cursors off, the timer stays stopped.
  if (own_ && rate > 0)
    timer_.start(rate);
  else
    timer_.stop();
}

void CursorSet::setOwn(bool own) {
  own_ = own;
  restartTimer();
  // Widgets that have been destroyed are skipped here but stay in the list.
  for (const auto& [w, role] : widgets_)
    if (w) w->setCursor(current(role));
}

QCursor CursorSet::current(CursorRole role) const {
  const AnimatedCursor& c = own_cursors_[static_cast<std::size_t>(role)];
  // A cursor that could not be loaded shows the system's shape.
  if (!own_ || !c.valid()) return QCursor(systemShape(role));
  // All roles share frame_, taken modulo each cursor's frame count: at frame_ 7, a 3-frame cursor
  // shows frame 1.
  return c.frames[frame_ % c.frames.size()];
}

void CursorSet::apply(QWidget* w, CursorRole role) {
  if (!w) return;
  bool known = false;
  // A widget that is already known only has its role replaced, so it is never listed twice.
  for (auto& [widget, r] : widgets_)
    if (widget == w) {
      r = role;
      known = true;
    }
  if (!known) {
    // Destroyed widgets are purged only when a new widget is added.
    std::erase_if(widgets_, [](const auto& entry) { return entry.first.isNull(); });
    widgets_.emplace_back(w, role);
  }
  w->setCursor(current(role));
}

void CursorSet::applyToWindow(QWidget* window) {
  apply(window, CursorRole::Arrow);
  // The buttons and edit lines are found among all of the window's descendants, not only its
  // direct children.
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) apply(b, CursorRole::Hand);
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) apply(e, CursorRole::Edit);
}

void CursorSet::tick() {
  // Only widgets whose role is animated are re-set; still cursors keep the cursor they were given.
  ++frame_;
  for (const auto& [w, role] : widgets_)
    if (w && own_cursors_[static_cast<std::size_t>(role)].frames.size() > 1)
      w->setCursor(current(role));
}

}  // namespace vantorn::app
