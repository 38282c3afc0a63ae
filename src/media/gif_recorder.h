// TGifRecorder: films the main window while a deal runs and writes the film as an
// animated GIF into the folder "GIFGame" of the data folder.
//
// The pictures are taken on the user-interface thread (they are pictures of the window),
// ten a second, and only the ones that differ from the one before are kept. Encoding and
// writing run on a worker thread while a plate "Creating a GIF..." stands on the window;
// the game goes on meanwhile. A file that cannot be written is reported through
// `failed` with a text of the Words table; nothing is thrown.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "media/gif_encoder.h"
#include "words/text.h"

class QLabel;
class QWidget;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::media {

struct RecorderSetup {
  bool on = false;               // the "save games as GIF" switch
  int capture = 0;               // 0 the window's client area, 1 the screen under the whole window
  int delayMs = 1000;            // delay of every frame but the last
  std::filesystem::path folder;  // where the files go ("GIFGame" of the data folder)
  words::Language language = words::Language::English;
  QString fontFamily = QStringLiteral("Comic Neue");  // the plate's text
  int fontPixels = 20;
};

class TGifRecorder : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxFrames = 250;
  static constexpr int kInterval = 100;    // ms between two pictures
  static constexpr int kLastDelay = 5000;  // ms the last picture stays
  static constexpr int kPlateWidth = 175;
  static constexpr int kPlateHeight = 40;

  // `window` is filmed; `resources` give the plate's picture (may be null).
  TGifRecorder(QWidget* window, const platform::Resources* resources);
  // Waits until every file under way is written.
  ~TGifRecorder() override;

  void setup(const RecorderSetup& s);
  const RecorderSetup& currentSetup() const { return setup_; }

  // At the start of a deal: an empty film and its first picture; the timer starts.
  void StartRecording();
  // One picture, kept when it differs from the one before (at most kMaxFrames).
  void TakeFrame();
  // At the end of a deal: the film goes to a new file, encoded on the worker thread.
  void FinishRecording();
  // After the game: the window is drawn afresh.
  void RestoreAfterRecording();

  bool recording() const { return recording_; }
  int framesTaken() const { return static_cast<int>(film_ ? film_->frameCount() : 0); }
  // Files still being encoded or written.
  int writing() const { return pending_; }
  // Blocks until every file under way is written (their signals follow on the event loop).
  void waitForWriters();
  // The capture mode actually used: the screen cannot be read on every platform.
  int captureUsed() const { return captureUsed_; }

  // Replaceable picture source and clock (tests).
  std::function<QImage()> capture;
  std::function<QDateTime()> clock;

  // The file name of a film finished at `t`, before any number that keeps it apart.
  static QString baseName(const QDateTime& t);

 Q_SIGNALS:
  void saved(const QString& path);
  // A folder or file that cannot be written: two lines for the notice window.
  void failed(const QString& line1, const QString& line2);
  // Every file under way has been written (or has failed).
  void idle();

 private:
  QImage grabWindow();
  QImage picture();
  std::filesystem::path freeName(const QDateTime& t) const;
  void showPlate();
  void written(const QString& path, bool ok);

  QWidget* window_;
  const platform::Resources* resources_;
  RecorderSetup setup_;
  QTimer TimerGIF;
  std::unique_ptr<GifAnimation> film_;
  bool recording_ = false;
  int captureUsed_ = 0;
  int pending_ = 0;
  std::set<std::filesystem::path> reserved_;  // names of files under way
  QPointer<QLabel> plate_;
  QThreadPool writers_;
};

}  // namespace vantorn::media
