/*
 * Plays a short frame animation in its own top-level window centred on a screen point. load reads
 * a horizontal strip from the graphics pack once and cuts it into square kSize frames. Each
 * TouchEffectAt opens a TouchWindow that paints from TouchEffect's frames vector, steps on a
 * kFrameMs timer and closes and deletes itself after the last frame. window_ tracks the current
 * window, so a new touch closes the previous one.
 */
#include "app/touch_effect.h"

#include <QCursor>
#include <QPainter>

#include "platform/resources.h"

namespace vantorn::app {

namespace {

// The window that shows the frames over whatever is below it.
class TouchWindow : public QWidget {
 public:
  explicit TouchWindow(const std::vector<QImage>& frames)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        frames_(frames) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TouchEffect::kSize, TouchEffect::kSize);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      // The index advances before the repaint. With 5 frames, frame 0 shows until the first tick,
      // ticks 1 to 4 show frames 1 to 4, and the fifth tick closes the window.
      if (++frame_ >= static_cast<int>(frames_.size())) {
        timer_.stop();
        close();
        return;
      }
      update();
    });
    timer_.start(TouchEffect::kFrameMs);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Source mode first wipes the translucent surface, so the previous frame does not show through
    // the next one.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (frame_ < static_cast<int>(frames_.size()))
      p.drawImage(0, 0, frames_[static_cast<std::size_t>(frame_)]);
  }

 private:
  const std::vector<QImage>& frames_;
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace

TouchEffect::TouchEffect(const platform::Resources& res, QObject* parent)
    : QObject(parent), res_(res) {}

bool TouchEffect::load() {
  // Read once per run while the pack is there; a pack removed later is noticed.
  if (!res_.packPresent(QStringLiteral("QexCGraph1.dll"))) return false;
  // The strip is cut only on the first call after the pack check passes. Later calls just report
  // whether any frames came out, even if that first read failed.
  if (loaded_) return !frames_.empty();
  loaded_ = true;
  QImage strip;
  if (!platform::LoadPackPng(res_, QStringLiteral("GTouch"), QStringLiteral("QexCGraph1.dll"),
                             strip) ||
      strip.isNull() || strip.height() < kSize)
    return false;
  // Only whole squares are used: a 530-pixel strip gives five frames (x = 0 to 400) and the last
  // 30 columns are dropped.
  for (int x = 0; x + kSize <= strip.width(); x += kSize)
    frames_.push_back(
        strip.copy(x, 0, kSize, kSize).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return !frames_.empty();
}

bool TouchEffect::TouchEffectAt(QPoint globalCentre) {
  if (!load()) return false;
  if (window_) window_->close();  // a new touch replaces one still showing
  auto* w = new TouchWindow(frames_);
  w->move(globalCentre - QPoint(kSize / 2, kSize / 2));
  w->show();
  window_ = w;
  return true;
}

bool TouchEffect::play() { return TouchEffectAt(QCursor::pos()); }

}  // namespace vantorn::app
