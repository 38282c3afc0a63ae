// The music player and the radio heard on a real sound server: a private sound daemon with
// a null output, started once for this program; what reaches the output is recorded from the
// null output's monitor and measured with sox. The music and the station come from real
// vantorn-club processes on loopback, each with its own Icecast station (--radio).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <memory>

#include "app/internet_radio.h"
#include "app/music_player.h"
#include "club_process.h"
#include "platform/audio_stream.h"
#include "platform/resources.h"
#include "platform/resources_builtin.h"
#include "support/offscreen_app.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;
using club::testing::ClubProcess;
using club::testing::TempDir;

constexpr int kRate = 22050;
// Sound is "heard" above this RMS amplitude (full scale 1.0); the null output is silent
// (exactly 0) when nothing plays.
constexpr double kHeard = 0.002;
constexpr double kSilent = 0.0005;

void spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

// Runs the loop until `done` holds or the time is up.
template <typename F>
bool waitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) spin(20);
  return done();
}

class SoundDaemon {
 public:
  SoundDaemon() {
    const QString daemon = QStandardPaths::findExecutable("pulseaudio");
    if (daemon.isEmpty() || !dir_.isValid()) return;
    socket_ = dir_.filePath("native");
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", dir_.path());
    env_.insert("XDG_RUNTIME_DIR", dir_.path());
    env_.insert("PULSE_SERVER", "unix:" + socket_);
    server_.setProcessEnvironment(env_);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(daemon, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                           "--use-pid-file=no",
                           "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_,
                           "--load=module-null-sink sink_name=vantorn_null rate=44100"});
    if (!server_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(socket_) && t.elapsed() < 10000) QThread::msleep(20);
    // The program finds the server the way a desktop session announces it.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
  }
  ~SoundDaemon() {
    server_.kill();
    server_.waitForFinished(5000);
  }
  bool running() const { return QFileInfo::exists(socket_); }
  const QProcessEnvironment& env() const { return env_; }

 private:
  QTemporaryDir dir_;
  QString socket_;
  QProcessEnvironment env_;
  QProcess server_;
};

// What the null output plays, as 16-bit mono samples at kRate.
class Recorder {
 public:
  explicit Recorder(const QProcessEnvironment& env) {
    proc_.setProcessEnvironment(env);
    proc_.start(QStandardPaths::findExecutable("parec"),
                {"--device=vantorn_null.monitor", "--raw", "--format=s16le", "--channels=1",
                 QString("--rate=%1").arg(kRate), "--latency-msec=20"});
    // Recording has begun when the first samples (silence) arrive.
    if (proc_.waitForStarted(5000)) waitFor([this] { return proc_.bytesAvailable() > 0; }, 10000);
  }
  ~Recorder() {
    proc_.kill();
    proc_.waitForFinished(2000);
  }
  bool started() { return proc_.state() == QProcess::Running && proc_.bytesAvailable() > 0; }
  // The RMS amplitude of what plays during the next `ms` milliseconds, measured by sox.
  double rmsOver(int ms) {
    spin(100);
    proc_.readAllStandardOutput();  // what came before
    spin(ms);
    return soxRms(proc_.readAllStandardOutput());
  }

  static double soxRms(const QByteArray& pcm) {
    QTemporaryDir dir;
    const QString raw = dir.filePath("rec.raw");
    QFile f(raw);
    if (pcm.isEmpty()) return -2;  // nothing recorded at all
    if (!f.open(QIODevice::WriteOnly) || f.write(pcm) != pcm.size()) return -1;
    f.close();
    QProcess sox;
    sox.start(QStandardPaths::findExecutable("sox"),
              {"-t", "raw", "-r", QString::number(kRate), "-e", "signed-integer", "-b", "16", "-c",
               "1", raw, "-n", "stat"});
    if (!sox.waitForFinished(30000)) return -1;
    // "RMS     amplitude:     0.123456" on the error channel.
    for (const QByteArray& line : sox.readAllStandardError().split('\n'))
      if (line.startsWith("RMS     amplitude:")) return line.mid(18).trimmed().toDouble();
    return -1;
  }

 private:
  QProcess proc_;
};

class RadioSound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::offscreenApp();
    daemon_ = new SoundDaemon;
    platform::BASS_Init(-1, 44100, 0, nullptr);
  }
  static void TearDownTestSuite() {
    platform::BASS_Free();
    delete daemon_;
    daemon_ = nullptr;
  }
  void SetUp() override {
    for (const char* tool : {"pulseaudio", "parec", "sox", "lame", "icecast2", "ezstream"})
      ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
          << tool << " is installed by scripts/setup.sh";
    ASSERT_TRUE(daemon_->running());
    fs::create_directories(temp_.path() / "prog");
    resources_ = std::make_unique<platform::Resources>(
        platform::builtinResourceLibrary(),
        QString::fromStdString((temp_.path() / "prog").string()), QStringLiteral(VANTORN_PACK_DIR));
    window_ = std::make_unique<QWidget>();
    window_->resize(800, 600);
  }

  std::unique_ptr<ClubProcess> startClub(const fs::path& statics) {
    ClubProcess::Options o;
    o.extra = {"--static", statics.string(), "--radio"};
    return std::make_unique<ClubProcess>(temp_.path(), o);
  }

  // A radio whose station list came from the club, switched to the club's own station.
  std::unique_ptr<TRadioControl> clubRadio(const ClubProcess& club) {
    auto radio = std::make_unique<TRadioControl>(*resources_, window_.get(), temp_.path() / "prog",
                                                 fs::path());
    bool checked = false;
    radio->startUpCheck(false, QString::fromStdString(club.base()), [&] { checked = true; });
    EXPECT_TRUE(waitFor([&] { return checked; }));
    EXPECT_TRUE(radio->FRadio.CanUse) << "the list was downloaded and the pack is there";
    EXPECT_TRUE(radio->chooseStation("CLB0001"));
    EXPECT_EQ(radio->FRadio.Name, "Vantorn Club Radio");
    return radio;
  }

  // Switches the radio on. The club's station goes on the air a moment after the club
  // starts; until then a stream of it cannot be opened and plays nothing, so the radio is
  // switched off and on again until it plays.
  static bool switchOnUntilPlaying(TRadioControl& radio) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (radio.FRadio.Enabled) radio.toggle();
      radio.toggle();
      if (waitFor([&] { return platform::streamIsPlaying(radio.stream()); }, 5000)) return true;
    }
    return false;
  }

  static SoundDaemon* daemon_;
  TempDir temp_;
  std::unique_ptr<platform::Resources> resources_;
  std::unique_ptr<QWidget> window_;
};

SoundDaemon* RadioSound::daemon_ = nullptr;

// The club's own tracks and its station, as built.
TEST_F(RadioSound, AClubTrackAndTheClubsStationPlayAndStop) {
  auto club = startClub(VANTORN_CLUB_STATIC);
  Recorder rec(daemon_->env());
  ASSERT_TRUE(rec.started());
  EXPECT_LT(rec.rmsOver(300), kSilent) << "nothing plays yet";

  TMyMediaPL player(*resources_, window_.get());
  bool ready = false;
  player.onReady = [&] { ready = true; };
  player.start(QString::fromStdString(club->base()));
  ASSERT_TRUE(waitFor([&] { return ready; }));
  ASSERT_TRUE(player.Create) << "the club lists eight tracks";
  EXPECT_EQ(player.Max, 8);
  player.ImagePlayClick();
  ASSERT_TRUE(waitFor([&] { return platform::streamIsPlaying(player.stream()); }))
      << player.URL[size_t(player.N)].toStdString();
  EXPECT_TRUE(waitFor([&] {
    return platform::BASS_ChannelGetLength(player.stream(), platform::BASS_POS_BYTE) >
           60 * platform::kStreamBytesPerSecond;
  })) << "a track of our own is longer than a minute";
  const double track = rec.rmsOver(1500);
  std::printf("RMS heard: %.4f of a club track at volume 50\n", track);
  EXPECT_GT(track, kHeard) << "the track is heard";
  player.ImagePlayClick();
  EXPECT_FALSE(player.Play);
  EXPECT_LT(rec.rmsOver(1000), kSilent) << "paused";

  auto radio = clubRadio(*club);
  ASSERT_TRUE(switchOnUntilPlaying(*radio));
  EXPECT_TRUE(radio->FRadio.Enabled);
  EXPECT_EQ(platform::BASS_ChannelGetLength(radio->stream(), platform::BASS_POS_BYTE), 0u)
      << "a broadcast has no length";
  const double station = rec.rmsOver(1500);
  std::printf("RMS heard: %.4f of the club's station at volume 30\n", station);
  EXPECT_GT(station, kHeard) << "the station is heard";
  radio->toggle();
  EXPECT_FALSE(radio->FRadio.Enabled);
  EXPECT_EQ(radio->stream(), 0u);
  EXPECT_LT(rec.rmsOver(1000), kSilent) << "the radio stopped";
}

// Short tone tracks of our own: the next track starts when one has played to its end, and
// volume steps change what is heard.
class RadioTones : public RadioSound {
 protected:
  void SetUp() override {
    RadioSound::SetUp();
    if (HasFatalFailure()) return;
    const fs::path musik = temp_.path() / "static" / "musik";
    fs::create_directories(musik);
    for (int i = 0; i < 5; ++i) {
      const QString wav = QString::fromStdString((temp_.path() / "tone.wav").string());
      const QString mp3 = QString::fromStdString(
          (musik / ("Tone_Maker~Tone_" + std::to_string(i + 1) + ".mp3")).string());
      ASSERT_EQ(
          QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3",
                                    "sine", QString::number(330 + 110 * i), "gain", "-8"}),
          0);
      ASSERT_EQ(QProcess::execute("lame", {"--quiet", "-b", "128", wav, mp3}), 0);
    }
    club_ = startClub(temp_.path() / "static");
  }
  std::unique_ptr<ClubProcess> club_;
};

TEST_F(RadioTones, TheNextTrackStartsWhereOneEnds) {
  Recorder rec(daemon_->env());
  ASSERT_TRUE(rec.started());
  TMyMediaPL player(*resources_, window_.get());
  bool ready = false;
  player.onReady = [&] { ready = true; };
  player.start(QString::fromStdString(club_->base()));
  ASSERT_TRUE(waitFor([&] { return ready; }));
  ASSERT_TRUE(player.Create);
  player.ImagePlayClick();
  const platform::HSTREAM first = player.stream();
  ASSERT_TRUE(waitFor([&] { return platform::streamIsPlaying(first); }));
  EXPECT_GT(rec.rmsOver(500), kHeard);
  // The 500 ms timer moves on only at the end: the last position seen of the first track is
  // near its length.
  std::uint64_t length = 0, last = 0;
  ASSERT_TRUE(waitFor([&] {
    if (player.stream() != first) return true;
    length = platform::BASS_ChannelGetLength(first, platform::BASS_POS_BYTE);
    last = platform::BASS_ChannelGetPosition(first, platform::BASS_POS_BYTE);
    return false;
  })) << "a new track was opened";
  EXPECT_GT(length, 2 * platform::kStreamBytesPerSecond);
  EXPECT_GE(last, length * 8 / 10);
  EXPECT_TRUE(player.Play);
  ASSERT_TRUE(waitFor([&] { return platform::streamIsPlaying(player.stream()); }));
  EXPECT_GT(rec.rmsOver(500), kHeard) << "the next track is heard";
}

TEST_F(RadioTones, VolumeStepsChangeTheLevelHeard) {
  Recorder rec(daemon_->env());
  ASSERT_TRUE(rec.started());
  auto radio = clubRadio(*club_);
  radio->setVolume(50);
  ASSERT_TRUE(switchOnUntilPlaying(*radio));
  spin(500);
  const double half = rec.rmsOver(1200);
  EXPECT_GT(half, kHeard);
  for (int i = 0; i < 4; ++i) radio->setVolume(radio->FRadio.Volume - kRadioVolumeStep);
  EXPECT_EQ(radio->FRadio.Volume, 10);
  const double low = rec.rmsOver(1200);
  for (int i = 0; i < 12; ++i) radio->setVolume(radio->FRadio.Volume + kRadioVolumeStep);
  EXPECT_EQ(radio->FRadio.Volume, 100) << "the volume stops at 100";
  const double full = rec.rmsOver(1200);
  std::printf("RMS heard: %.4f at volume 10, %.4f at 50, %.4f at 100\n", low, half, full);
  EXPECT_GT(low, kSilent / 10);
  EXPECT_LT(low, half * 0.5) << low << " at 10, " << half << " at 50";
  EXPECT_GT(full, half * 1.4) << full << " at 100, " << half << " at 50";
}

}  // namespace
}  // namespace vantorn::app
