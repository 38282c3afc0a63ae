#include "media/gif_recorder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <system_error>

#include "files/file_io.h"
#include "platform/resources.h"

namespace vantorn::media {

namespace {
QString wordText(words::Entry e, words::Language l) {
  const std::string_view t = words::text(e, l);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
QString pathText(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Platforms without a screen to read: their "screen" holds the window's last flushed
// picture at best, so the window itself is taken there. (Wayland gives no picture at all,
// which the caller catches.)
bool screenReadable() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

TGifRecorder::TGifRecorder(QWidget* window, const platform::Resources* resources)
    : QObject(window), window_(window), resources_(resources) {
  TimerGIF.setInterval(kInterval);
  connect(&TimerGIF, &QTimer::timeout, this, &TGifRecorder::TakeFrame);
  // One film at a time: the other core stays free for the window.
  writers_.setMaxThreadCount(1);
  clock = [] { return QDateTime::currentDateTime(); };
}

TGifRecorder::~TGifRecorder() { waitForWriters(); }

void TGifRecorder::setup(const RecorderSetup& s) {
  setup_ = s;
  if (!setup_.on && recording_) {
    TimerGIF.stop();
    film_.reset();
    recording_ = false;
  }
}

QString TGifRecorder::baseName(const QDateTime& t) {
  // "yyyy mm dd" and "hh nn ss" with every space made a point.
  return t.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss"));
}

std::filesystem::path TGifRecorder::freeName(const QDateTime& t) const {
  // Two deals that end within the same second get "-2", "-3" ... before ".gif".
  const std::string base = baseName(t).toStdString();
  for (int n = 1;; ++n) {
    const std::filesystem::path p =
        setup_.folder / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".gif");
    std::error_code ec;
    if (!reserved_.count(p) && !std::filesystem::exists(p, ec)) return p;
  }
}

QImage TGifRecorder::grabWindow() {
  if (setup_.capture == 1 && screenReadable()) {
    // The screen under the whole window, frame included, as much as the client size
    // holds; the screen shows what has been painted, so it is brought up to date first.
    // Where the platform cannot read the screen the window itself is taken.
    window_->repaint();
    QScreen* screen = window_->screen();
    const QRect frame = window_->frameGeometry();
    QImage img;
    if (screen)
      img = screen->grabWindow(0, frame.x(), frame.y(), window_->width(), window_->height())
                .toImage();
    captureUsed_ = img.isNull() ? 0 : 1;
    if (!img.isNull()) return img;
  }
  captureUsed_ = 0;
  return window_->grab().toImage();
}

QImage TGifRecorder::picture() {
  QImage img;
  if (capture) {
    img = capture();
  } else {
    // The plate stands on the window while a film is written; it is no part of the game.
    const bool plate = plate_ && plate_->isVisible();
    if (plate) plate_->hide();
    img = grabWindow();
    if (plate) plate_->show();
  }
  if (img.isNull()) return img;
  img = img.convertToFormat(QImage::Format_RGB32);
  if (film_ && img.size() != QSize(film_->width(), film_->height())) {
    // A picture of another size (a high-density screen) is brought to the film's size.
    img = img.scaled(film_->width(), film_->height(), Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation);
  }
  return img;
}

void TGifRecorder::StartRecording() {
  if (!setup_.on) return;
  TimerGIF.stop();
  film_ = std::make_unique<GifAnimation>(window_->width(), window_->height());
  recording_ = true;
  TimerGIF.start();
  TakeFrame();
}

void TGifRecorder::TakeFrame() {
  if (!setup_.on || !recording_ || !film_) return;
  if (static_cast<int>(film_->frameCount()) >= kMaxFrames) return;
  const QImage img = picture();
  if (img.isNull()) return;
  film_->addFrame(reinterpret_cast<const std::uint32_t*>(img.constBits()),
                  static_cast<int>(img.bytesPerLine() / 4), setup_.delayMs);
}

void TGifRecorder::FinishRecording() {
  if (!setup_.on || !recording_) return;
  TimerGIF.stop();
  recording_ = false;
  std::shared_ptr<GifAnimation> film(film_.release());
  if (!film || film->frameCount() == 0) return;
  film->setLastDelay(kLastDelay);

  std::error_code ec;
  std::filesystem::create_directories(setup_.folder, ec);
  if (ec || !std::filesystem::is_directory(setup_.folder, ec)) {
    Q_EMIT failed(wordText(words::Entry::ErrorOfDiskWriting, setup_.language),
                  pathText(setup_.folder));
    return;
  }
  const std::filesystem::path path = freeName(clock());
  reserved_.insert(path);
  ++pending_;
  showPlate();
  writers_.start([this, film, path] {
    const std::string bytes = encodeGif(*film);
    const bool ok = !bytes.empty() && files::writeFileAtomic(path, bytes);
    QMetaObject::invokeMethod(
        this, [this, path, ok] { written(pathText(path), ok); }, Qt::QueuedConnection);
  });
}

void TGifRecorder::written(const QString& path, bool ok) {
  reserved_.erase(std::filesystem::path(path.toStdString()));
  --pending_;
  if (pending_ == 0 && plate_) plate_->hide();
  if (ok)
    Q_EMIT saved(path);
  else
    Q_EMIT failed(wordText(words::Entry::ErrorOfDiskWriting, setup_.language), path);
  if (pending_ == 0) {
    window_->update();
    Q_EMIT idle();
  }
}

void TGifRecorder::waitForWriters() { writers_.waitForDone(); }

void TGifRecorder::showPlate() {
  if (!plate_) {
    plate_ = new QLabel(window_);
    plate_->setObjectName(QStringLiteral("GifPlate"));
    plate_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QImage bar;
  if (resources_) platform::LoadPackPng(*resources_, QStringLiteral("AdvBar3"), QString(), bar);
  QImage face(kPlateWidth, kPlateHeight, QImage::Format_ARGB32_Premultiplied);
  face.fill(QColor(0, 0, 0, 0));
  QPainter p(&face);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!bar.isNull())
    p.drawImage(QRect(0, 0, kPlateWidth, kPlateHeight), bar);
  else
    p.fillRect(face.rect(), QColor(255, 236, 140));
  QFont f(setup_.fontFamily);
  f.setPixelSize(std::max(1, setup_.fontPixels));
  p.setFont(f);
  p.setPen(Qt::red);
  p.drawText(QRect(0, 10, kPlateWidth, kPlateHeight - 10), Qt::AlignHCenter | Qt::AlignTop,
             wordText(words::Entry::CreatingGif, setup_.language));
  p.end();
  plate_->setPixmap(QPixmap::fromImage(face));
  plate_->setGeometry((window_->width() - kPlateWidth) / 2, (window_->height() - kPlateHeight) / 2,
                      kPlateWidth, kPlateHeight);
  plate_->show();
  plate_->raise();
}

void TGifRecorder::RestoreAfterRecording() {
  if (!setup_.on) return;
  window_->update();
}

}  // namespace vantorn::media
