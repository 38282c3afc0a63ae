/*
 * Plays a strip of 48-pixel frames: setStrip fixes the frame count, timer ticks advance the
 * 1-based frame, and paintEvent draws that frame's slice of the strip; makeWindowIcon returns
 * nullptr when the strip will not load.
 */
#include "app/animated_icon.h"

#include <QPainter>

#include "app/window_style.h"
#include "platform/resources.h"

namespace vantorn::app {

AnimatedIcon::AnimatedIcon(QWidget* parent) : QWidget(parent) {
  setFixedSize(kFrameSize, kFrameSize);
  // Mouse events pass through to whatever lies beneath the icon.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&FTimer, &QTimer::timeout, this, &AnimatedIcon::tick);
}

void AnimatedIcon::setStrip(const QImage& strip) {
  FStrip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A 480 by 48 strip gives 10 frames; a strip shorter than 48 gives none, so tick and paint do
  // nothing.
  FFrames = strip.height() >= kFrameSize ? strip.width() / kFrameSize : 0;
  FFrame = 1;
  update();
}

bool AnimatedIcon::loadStrip(const platform::Resources& res, const QString& name) {
  QImage strip;
  platform::LoadPackPng(res, QStringLiteral("GIcon48") + name, kWindowGraphicsPack, strip);
  setStrip(strip);
  return FFrames > 0;
}

void AnimatedIcon::tick() {
  if (FFrames == 0) return;
  // With 10 frames, frame 10 wraps back to 1.
  FFrame = FFrame >= FFrames ? 1 : FFrame + 1;
  update();
}

void AnimatedIcon::setInterval(int intervalMs) {
  if (intervalMs <= 0) {
    FTimer.stop();
    return;
  }
  FTimer.start(intervalMs);
}

QImage AnimatedIcon::currentFrame() const {
  if (FFrames == 0) return {};
  // Frame 3 starts at x = 96.
  return FStrip.copy((FFrame - 1) * kFrameSize, 0, kFrameSize, kFrameSize);
}

void AnimatedIcon::paintEvent(QPaintEvent*) {
  if (FFrames == 0) return;
  QPainter p(this);
  p.drawImage(QPoint(0, 0), FStrip, QRect((FFrame - 1) * kFrameSize, 0, kFrameSize, kFrameSize));
}

AnimatedIcon* makeWindowIcon(const WindowStyle& style, const QString& name, QWidget* parent,
                             int intervalMs) {
  auto* icon = new AnimatedIcon(parent);
  icon->setObjectName(QStringLiteral("Icon48") + name);
  if (!icon->loadStrip(styleResources(style), name)) {
    // A failed load deletes the widget, so the parent keeps no empty child.
    delete icon;
    return nullptr;
  }
  icon->setInterval(intervalMs);
  return icon;
}

}  // namespace vantorn::app
