/*
 * Drives the GIF recorder against a small offscreen widget and decodes the files it writes. Each
 * test gets a fresh temporary folder and a recorder whose clock is fixed, so file names are
 * predictable. setup() hands the recorder a RecorderSetup, then StartRecording, TakeFrame and
 * FinishRecording are called in that order. The file is still being written after FinishRecording
 * returns and writing() counts those writes, so the tests wait for it to reach zero before reading
 * any file. The checks cover frame counts, delays, the frame cap, name clashes, a folder that
 * cannot be made and the switched-off case.
 */
#include "media/gif_recorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gif_decode.h"
#include "support/offscreen_app.h"

namespace {

namespace fs = std::filesystem;
using vantorn::media::RecorderSetup;
using vantorn::media::TGifRecorder;
using vantorn::test_support::DecodedGif;
using vantorn::test_support::decodeGif;
using vantorn::test_support::meanDifference;

// A window of the small size with one yellow square that the test moves.
class Board : public QWidget {
 public:
  // The fixed 760 by 500 is the size every recorded file is expected to have.
  Board() { setFixedSize(760, 500); }
  QPoint spot{20, 20};

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 110, 40));
    p.fillRect(QRect(spot, QSize(40, 40)), QColor(250, 220, 40));
  }
};

DecodedGif readGif(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return decodeGif(s.str());
}

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    vantorn::test_support::offscreenApp();
    dir_ = fs::temp_directory_path() /
           ("vantorn-gif-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    board_ = std::make_unique<Board>();
    board_->show();
    // Because of the board-child relation, resetting board_ in TearDown destroys the recorder too,
    // so it is never deleted here.
    recorder_ = new TGifRecorder(board_.get(), nullptr);
    // With one fixed stamp, every file in a test gets the same base name, so later files in the
    // same test get the -2 and -3 suffixes.
    recorder_->clock = [] { return QDateTime(QDate(2024, 5, 17), QTime(21, 3, 44)); };
    setup(0);
  }
  void TearDown() override {
    board_.reset();
    fs::remove_all(dir_);
  }
  void setup(int capture, bool on = true) {
    RecorderSetup s;
    s.on = on;
    s.capture = capture;
    s.delayMs = 300;
    s.folder = folder();
    recorder_->setup(s);
  }
  fs::path folder() const { return dir_ / "GIFGame"; }
  fs::path file(const char* name) const { return folder() / name; }
  void move(int x, int y) {
    board_->spot = QPoint(x, y);
    board_->update();
  }
  bool finished() {
    // qWaitFor keeps the event loop running while it polls, so pending writes can finish; the
    // limit is two minutes.
    return QTest::qWaitFor([&] { return recorder_->writing() == 0; }, 120000);
  }
  fs::path dir_;
  std::unique_ptr<Board> board_;
  TGifRecorder* recorder_ = nullptr;  // a child of the board
};

TEST_F(Recorder, ADealBecomesAnAnimatedGifOfTheWindowWithTheDelaysSet) {
  // Both capture modes: the window itself, and the screen under it (where the platform
  // cannot read the screen the window is taken instead).
  for (int capture : {0, 1}) {
    SCOPED_TRACE(capture);
    fs::remove_all(folder());
    setup(capture);
    recorder_->StartRecording();
    EXPECT_TRUE(recorder_->recording());
    for (int k = 1; k <= 3; ++k) {
      move(20 + 100 * k, 20 + 50 * k);
      recorder_->TakeFrame();
    }
    recorder_->TakeFrame();  // nothing moved: no frame
    // StartRecording takes the first frame itself, so three changed frames bring the count to
    // four.
    EXPECT_EQ(recorder_->framesTaken(), 4);
    recorder_->FinishRecording();
    EXPECT_FALSE(recorder_->recording());
    // The offscreen platform has no screen to read.
    EXPECT_EQ(recorder_->captureUsed(), 0);
    auto* plate = board_->findChild<QLabel*>(QStringLiteral("GifPlate"));
    ASSERT_NE(plate, nullptr);
    // The plate is checked before waiting, because it is hidden again once the write completes.
    EXPECT_TRUE(plate->isVisible()) << "the plate stands while the file is written";
    ASSERT_TRUE(finished());
    EXPECT_FALSE(plate->isVisible());

    const auto gif = readGif(file("2024.05.17-21.03.44.gif"));
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 760);
    EXPECT_EQ(gif.height, 500);
    ASSERT_EQ(gif.frames.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      // Every frame but the last carries the 300 ms from setup, and the last holds for 5000 ms.
      EXPECT_EQ(gif.frames[i].delayMs, i == 3 ? 5000 : 300) << i;
      if (i > 0) {
        // A mean difference above 0.1 between neighbours shows that each move was captured as its
        // own frame.
        EXPECT_GT(meanDifference(gif.frames[i].picture, gif.frames[i - 1].picture), 0.1);
      }
    }
    // The last frame is the window as it stands.
    const QImage now = board_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The alpha byte is masked off so that only the colour bytes are compared with the decoded
    // frame.
    std::vector<std::uint32_t> expected(760 * 500);
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 760; ++x) expected[y * 760 + x] = now.pixel(x, y) & 0xFFFFFFu;
    // A mean difference below 2.0 leaves room for the colour loss of a GIF palette.
    EXPECT_LT(meanDifference(gif.frames.back().picture, expected), 2.0);
  }
}

TEST_F(Recorder, AQuietDealGivesOneFrameAndTheCapHoldsAt250) {
  recorder_->StartRecording();
  for (int k = 0; k < 5; ++k) recorder_->TakeFrame();
  recorder_->FinishRecording();
  ASSERT_TRUE(finished());
  auto gif = readGif(file("2024.05.17-21.03.44.gif"));
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].delayMs, 5000);

  recorder_->StartRecording();
  // These 300 moves of 2 pixels each all change the picture, but the count stops at kMaxFrames,
  // 250.
  for (int k = 1; k <= 300; ++k) {
    move(20 + 2 * k, 200);
    recorder_->TakeFrame();
  }
  EXPECT_EQ(recorder_->framesTaken(), TGifRecorder::kMaxFrames);
  recorder_->FinishRecording();
  ASSERT_TRUE(finished());
  // The clock gives the same stamp as the first file, so this one gets the -2 suffix.
  gif = readGif(file("2024.05.17-21.03.44-2.gif"));
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.frames.size(), 250u);
  EXPECT_EQ(gif.frames.back().delayMs, 5000);
}

TEST_F(Recorder, TwoDealsEndedInOneSecondGiveTwoFiles) {
  // The second deal ends while the first one's file is still being written, and again
  // after it has been written: neither overwrites another.
  for (int deal = 0; deal < 3; ++deal) {
    recorder_->StartRecording();
    move(100 + 50 * deal, 100);
    recorder_->TakeFrame();
    recorder_->FinishRecording();
    // Only after the second deal is the write waited for. The second file is therefore named while
    // the first may still be pending, and the third after both are done.
    if (deal == 1) {
      ASSERT_TRUE(finished());
    }
  }
  ASSERT_TRUE(finished());
  for (const char* name :
       {"2024.05.17-21.03.44.gif", "2024.05.17-21.03.44-2.gif", "2024.05.17-21.03.44-3.gif"}) {
    const auto gif = readGif(file(name));
    EXPECT_TRUE(gif.ok) << name;
    // Two frames: the one StartRecording takes and the one after the move.
    EXPECT_EQ(gif.frames.size(), 2u) << name;
  }
}

TEST_F(Recorder, AFolderThatCannotBeMadeIsToldAndRecordingGoesOn) {
  // A plain file at the folder's path makes creating the folder fail.
  std::ofstream(folder()) << "a file where the folder should be";
  QSignalSpy failed(recorder_, &TGifRecorder::failed);
  recorder_->StartRecording();
  move(300, 300);
  recorder_->TakeFrame();
  recorder_->FinishRecording();
  // The failure is reported exactly once, with the message and the folder path, and no write is
  // left pending.
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Error of disk writing!"));
  EXPECT_EQ(failed[0][1].toString(), QString::fromStdString(folder().string()));
  EXPECT_EQ(recorder_->writing(), 0);

  // The next deal is recorded once the folder can be made.
  fs::remove(folder());
  QSignalSpy saved(recorder_, &TGifRecorder::saved);
  recorder_->StartRecording();
  // Recording starts again after the failure. With no TakeFrame call, the file holds only the
  // frame taken at the start.
  EXPECT_TRUE(recorder_->recording());
  recorder_->FinishRecording();
  ASSERT_TRUE(finished());
  EXPECT_EQ(saved.count(), 1);
  EXPECT_TRUE(readGif(file("2024.05.17-21.03.44.gif")).ok);
}

TEST_F(Recorder, SwitchedOffItRecordsNothing) {
  // When switched off, all three calls are ignored and not even the folder is created.
  setup(0, false);
  recorder_->StartRecording();
  recorder_->TakeFrame();
  recorder_->FinishRecording();
  EXPECT_FALSE(recorder_->recording());
  EXPECT_EQ(recorder_->writing(), 0);
  EXPECT_FALSE(fs::exists(folder()));
}

}  // namespace
