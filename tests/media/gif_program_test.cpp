// The real program, unattended: every deal of a game at window size 1 becomes a GIF file;
// at another size the setting is switched off and nothing is recorded.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "files/file_io.h"
#include "files/settings.h"
#include "gif_decode.h"
#include "support/data_folder.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

using RunResult = vantorn::test_support::CommandResult;

// The program runs on Qt's offscreen platform so no display is needed. Its stderr is folded into
// stdout, so a failed assertion prints both. VANTORN_PATH supplies the executable.
RunResult run(const std::string& args) {
  return vantorn::test_support::runCommand("QT_QPA_PLATFORM=offscreen " +
                                           std::string(VANTORN_PATH) + " " + args + " 2>&1");
}

class RecordedProgram : public ::testing::Test {
 protected:
  // The data folder is named after the process id and the test, so concurrent runs do not share
  // files. Any leftover from an earlier run is removed first.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vantorn-gifrun-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    ASSERT_TRUE(vantorn::test_support::initDataFolder(VANTORN_FILES_PATH, dir_));
    vantorn::files::Settings s;
    s.saveGif = true;
    // GIF saving is on with capture mode 0 and a 200 ms delay, which the first test reads back
    // from the frames.
    s.gifCapture = 0;
    s.gifDelay = 200;
    ASSERT_TRUE(
        vantorn::files::writeFileAtomic(dir_ / "Vantorn.ini", vantorn::files::writeSettings(s)));
  }
  void TearDown() override { fs::remove_all(dir_); }
  // An absent GIFGame folder gives an empty list, which the switched-off test relies on.
  std::vector<fs::path> gifs() const {
    std::vector<fs::path> out;
    if (fs::is_directory(dir_ / "GIFGame"))
      for (const auto& e : fs::directory_iterator(dir_ / "GIFGame")) out.push_back(e.path());
    return out;
  }
  fs::path dir_;
};

TEST_F(RecordedProgram, EveryDealOfAGameIsOneGif) {
  // The output reports how many deals the single game took, and that count must equal the number
  // of files.
  const RunResult r = run("--data-dir " + dir_.string() + " --autoplay --fast --games 1");
  ASSERT_EQ(r.status, 0) << r.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("over after ([0-9]+) deals"))) << r.output;
  const std::size_t deals = std::stoul(m[1]);
  const auto files = gifs();
  ASSERT_EQ(files.size(), deals) << r.output;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto gif = vantorn::test_support::decodeGif(bytes.str());
    ASSERT_TRUE(gif.ok) << p;
    EXPECT_EQ(gif.width, 760);
    EXPECT_EQ(gif.height, 500);
    ASSERT_GE(gif.frames.size(), 1u) << p;
    // The last frame holds 5000 ms and every earlier one holds the 200 ms from the settings. With
    // a single frame the loop does not run.
    EXPECT_EQ(gif.frames.back().delayMs, 5000) << p;
    for (std::size_t i = 0; i + 1 < gif.frames.size(); ++i)
      EXPECT_EQ(gif.frames[i].delayMs, 200) << p << " frame " << i;
  }
}

TEST_F(RecordedProgram, AnotherWindowSizeSwitchesRecordingOff) {
  // At size 3 no file appears, and saveGif is written back as off to the settings file, so the
  // switch outlasts the run.
  const RunResult r = run("--data-dir " + dir_.string() + " --autoplay --fast --games 1 --size 3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(gifs().empty());
  const auto ini = vantorn::files::loadSettings(dir_ / "Vantorn.ini");
  EXPECT_FALSE(ini.settings.saveGif);
}

}  // namespace
