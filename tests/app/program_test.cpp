/*
 * Runs the built program as a child process on the offscreen Qt platform against a fresh temporary
 * data folder, then checks its exit status, its combined output, the history file, the club player
 * file and the settings file it leaves. Each test calls install to fill the folder before running
 * the program, except where a missing file is the case under test. The recorded files are read
 * back through the files library, and the separate files tool also checks them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/history.h"
#include "files/player_file.h"
#include "support/data_folder.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using RunResult = vantorn::test_support::CommandResult;

// Stderr is merged into the output so that warnings and notices can be searched in one string; the
// arguments are pasted into the shell command line as they stand.
RunResult run(const std::string& args) {
  return vantorn::test_support::runCommand("QT_QPA_PLATFORM=offscreen " +
                                           std::string(VANTORN_PATH) + " " + args + " 2>&1");
}

using vantorn::test_support::slurp;

class Program : public ::testing::Test {
 protected:
  // A failed ASSERT here returns only from install, so the calling test goes on and fails on its
  // own later checks.
  void install() { ASSERT_TRUE(vantorn::test_support::initDataFolder(VANTORN_FILES_PATH, dir_)); }
  vantorn::test_support::TempDir temp_{"vantorn-app"};
  // This member is set from temp_, so it must stay declared after temp_: members are initialized
  // in declaration order.
  const fs::path dir_ = temp_.path();
};

TEST_F(Program, AutoplayedGamesAreRecordedInTheHistoryAndTheClub) {
  install();
  const RunResult r =
      run("--data-dir " + dir_.string() + " --autoplay --fast --games 3 --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;

  const std::string history = slurp(dir_ / "History" / "Vantorn_I0001.hst");
  const auto v = vantorn::files::validateHistory(history);
  ASSERT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.records, 3);
  const auto rows = vantorn::files::historyRows(history);
  ASSERT_EQ(rows.size(), 3u);
  // The results of the three games are summed so the club record's score can be compared with the
  // whole series.
  long long sum = 0;
  for (const auto& row : rows) {
    EXPECT_EQ(row.player.substr(0, 6), "Tester");
    EXPECT_EQ(row.kind, 'L');
    sum += std::stoll(row.result);
  }

  // The club holds the player once, with three games and the series score of all three.
  const auto file = vantorn::files::PlayerFile::parse(slurp(dir_ / "Vantorn.clb"));
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->sumsMatch());
  // Slot 1 must hold Tester and slot 2 must be empty, which shows the three games were merged into
  // a single record.
  const auto rec = vantorn::files::parseRecord(file->record(1));
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->name.substr(0, 6), "Tester");
  EXPECT_EQ(rec->games, 3);
  EXPECT_EQ(rec->score, sum);
  EXPECT_TRUE(vantorn::files::recordIsEmpty(file->record(2)));
  EXPECT_TRUE(fs::exists(dir_ / "Vantorn.ini"));
  // The file tool agrees that both files are sound.
  for (const fs::path& f : {dir_ / "Vantorn.clb", dir_ / "History" / "Vantorn_I0001.hst"})
    EXPECT_EQ(
        std::system(
            (std::string(VANTORN_FILES_PATH) + " check " + f.string() + " >/dev/null").c_str()),
        0)
        << f;
}

// At the Master level the program's seat is played by the Master: the game is played to its
// end and recorded, the log tells the decisions' time, and the level file and the settings
// file (its 35 lines) are left as they were.
TEST_F(Program, MasterLevelPlaysTheProgramsSeat) {
  install();
  { std::ofstream(dir_ / "Vantorn.level") << "Master\n"; }
  const RunResult r =
      run("--data-dir " + dir_.string() + " --autoplay --fast --games 1 --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("master: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("decisions searched, time median "), std::string::npos) << r.output;
  const auto v = vantorn::files::validateHistory(slurp(dir_ / "History" / "Vantorn_I0001.hst"));
  ASSERT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.records, 1);
  EXPECT_EQ(slurp(dir_ / "Vantorn.level"), "Master\n");
  const std::string ini = slurp(dir_ / "Vantorn.ini");
  // The settings file is expected to keep exactly 35 lines after a Master game.
  EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 35);

  // Without the file the standard player plays, and nothing about the Master is logged.
  fs::remove(dir_ / "Vantorn.level");
  // This run has no --name, and it reuses the data folder the first run left behind.
  const RunResult s = run("--data-dir " + dir_.string() + " --autoplay --fast --games 1");
  ASSERT_EQ(s.status, 0) << s.output;
  EXPECT_EQ(s.output.find("master: "), std::string::npos) << s.output;
}

TEST_F(Program, MissingOrDamagedPlayerFileEndsTheStartWithoutWritingSettings) {
  // Nothing is installed yet, so the start must fail with status 1 and name the missing club file.
  RunResult r = run("--data-dir " + dir_.string() + " --autoplay --fast --games 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Vantorn.clb"), std::string::npos) << r.output;

  install();
  std::string bytes = slurp(dir_ / "Vantorn.net");
  // The byte at index 3 is swapped between '#' and '$', so the file differs from the installed one
  // whichever of the two it held: '#' becomes '$', anything else becomes '#'.
  bytes[3] = bytes[3] == '#' ? '$' : '#';
  std::ofstream(dir_ / "Vantorn.net", std::ios::binary) << bytes;
  r = run("--data-dir " + dir_.string() + " --autoplay --fast --games 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Vantorn.net"), std::string::npos) << r.output;
  // A refused start must leave no settings file and no History folder behind.
  EXPECT_FALSE(fs::exists(dir_ / "Vantorn.ini"));
  EXPECT_FALSE(fs::exists(dir_ / "History"));
}

TEST_F(Program, AGameClosedAtItsSummaryIsRecorded) {
  install();
  const RunResult r =
      run("--data-dir " + dir_.string() + " --autoplay --fast --close-at-summary --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string history = slurp(dir_ / "History" / "Vantorn_I0001.hst");
  const auto v = vantorn::files::validateHistory(history);
  ASSERT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.records, 1);
  const auto file = vantorn::files::PlayerFile::parse(slurp(dir_ / "Vantorn.clb"));
  ASSERT_TRUE(file.has_value());
  const auto rec = vantorn::files::parseRecord(file->record(1));
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->name.substr(0, 6), "Tester");
  EXPECT_EQ(rec->games, 1);
}

TEST_F(Program, AReadOnlyPlayerFileIsToldAndLeftAsItWas) {
  install();
  const fs::path club = dir_ / "Vantorn.clb";
  const std::string before = slurp(club);
  fs::permissions(club, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const RunResult r =
      run("--data-dir " + dir_.string() + " --autoplay --fast --games 2 --name Tester");
  // Write permission is given back before any ASSERT can end the test, so the temporary folder can
  // still be cleaned up.
  fs::permissions(club, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(r.status, 0) << r.output;
  // The warning once at the start, the notice after each of the two games.
  std::size_t warnings = 0, notices = 0;
  // Each search resumes one byte past the last hit, so an occurrence is never counted twice; two
  // notices in the output give a count of 2.
  for (std::size_t at = 0;
       (at = r.output.find("has incorrect attributes!", at)) != std::string::npos; ++at)
    ++warnings;
  for (std::size_t at = 0;
       (at = r.output.find("The result of the game was not saved!", at)) != std::string::npos; ++at)
    ++notices;
  EXPECT_EQ(warnings, 1u) << r.output;
  EXPECT_EQ(notices, 2u) << r.output;
  EXPECT_NE(r.output.find("Vantorn.clb"), std::string::npos) << r.output;
  EXPECT_EQ(slurp(club), before);
  // The history still has both games.
  const auto v = vantorn::files::validateHistory(slurp(dir_ / "History" / "Vantorn_I0001.hst"));
  EXPECT_TRUE(v.valid);
  EXPECT_EQ(v.records, 2);
}

TEST_F(Program, BadArgumentsAreRefused) {
  install();
  // A games count that is not a number and a size of 9 must each end the program with status 2.
  EXPECT_EQ(run("--data-dir " + dir_.string() + " --games x").status, 2);
  EXPECT_EQ(run("--data-dir " + dir_.string() + " --size 9").status, 2);
}

}  // namespace
