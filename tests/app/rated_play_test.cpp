// Rated play end to end: the real vantorn, unattended, against a real vantorn-club on
// loopback with a fresh database; the account is checked through the client library.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "club_fixture.h"
#include "files/history.h"
#include "online/account_rules.h"
#include "support/data_folder.h"
#include "support/file_text.h"
#include "support/run_command.h"

extern char** environ;

namespace vantorn::club::testing {
namespace {

namespace fs = std::filesystem;

using RunResult = vantorn::test_support::CommandResult;

using vantorn::test_support::slurp;

class RatedPlay : public ClubFixture {
 protected:
  void SetUp() override {
    ClubFixture::SetUp();
    // The data folder sits one level down, so that the profile file (in the folder above it)
    // stays inside the test's own folder.
    data = dir.path() / "game" / "data";
    ASSERT_TRUE(vantorn::test_support::initDataFolder(VANTORN_FILES_PATH, data));
  }

  std::string command(const std::string& args) const {
    return "QT_QPA_PLATFORM=offscreen " + std::string(VANTORN_PATH) + " --data-dir " +
           data.string() + " --club " + club->base() + " " + args + " 2>&1";
  }

  RunResult run(const std::string& args) const {
    return vantorn::test_support::runCommand(command(args));
  }

  online::TQexGame game(const std::string& nick, const std::string& pw = "secret1") {
    const auto g = client.ReadGame(account(), nick, pw);
    EXPECT_TRUE(g.ok);
    return g.value;
  }

  // The results of the rated games in the history files, in order.
  std::vector<long long> ratedResults() const {
    std::vector<long long> results;
    for (const auto& entry : fs::directory_iterator(data / "History"))
      for (const auto& row : files::historyRows(slurp(entry.path())))
        if (row.kind == 'A') results.push_back(std::stoll(row.result));
    return results;
  }

  fs::path data;
};

TEST_F(RatedPlay, ThreeGamesFromTheProfileFileSettleTheRatingAndTheCycle) {
  registerUser("Ivan");
  // The login remembered in the profile file above the data folder.
  std::ofstream(data.parent_path() / "QexUser.qex", std::ios::binary)
      << online::writeProfile("Ivan", "secret1");
  const RunResult r = run("--autoplay --fast --rated --games 3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("secret1"), std::string::npos) << "the password is never logged";

  const std::vector<long long> results = ratedResults();
  ASSERT_EQ(results.size(), 3u) << r.output;
  long long total = 0;
  for (long long g : results) total += g;
  const online::TQexGame g = game("Ivan");
  EXPECT_EQ(g.Kon, 3);
  EXPECT_NEAR(g.Rating, online::ratingOf(static_cast<double>(total), 3), 1e-3);
  EXPECT_EQ(g.KonL, 3);
  EXPECT_EQ(g.Score, total);
  EXPECT_EQ(g.Sessions, 0);
  // The local club is not touched by rated games.
  EXPECT_EQ(std::system((std::string(VANTORN_FILES_PATH) + " check " +
                         (data / "Vantorn.clb").string() + " >/dev/null")
                            .c_str()),
            0);
}

TEST_F(RatedPlay, LoginsThatFailStartNoRatedGame) {
  struct Case {
    const char* what;
    std::string profile;  // the profile file's bytes ("" none)
    std::string args;
  } cases[] = {
      {"a profile whose header is wrong",
       "Qex User Fil\r\nIvan\r\n" + online::writeProfile("Ivan", "secret1").substr(22), ""},
      {"a damaged profile", "Qex User File\r\nIvan\r\n\x01\x02garbage\r\n", ""},
      {"a wrong password", "", "--account Ivan --password wrong99"},
  };
  registerUser("Ivan");
  for (const Case& c : cases) {
    fs::remove(data.parent_path() / "QexUser.qex");
    if (!c.profile.empty())
      std::ofstream(data.parent_path() / "QexUser.qex", std::ios::binary) << c.profile;
    const RunResult r = run("--autoplay --fast --rated --games 1 " + c.args);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.output;
    EXPECT_EQ(game("Ivan").Kon, 0) << c.what;
  }
}

TEST_F(RatedPlay, BlankInThePasswordOfTheProfileLogsInWithAMinus) {
  registerUser("Petr", "se-cret1");
  std::ofstream(data.parent_path() / "QexUser.qex", std::ios::binary)
      << online::writeProfile("Petr", "se cret1");
  const RunResult r = run("--autoplay --fast --rated --games 1");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(game("Petr", "se-cret1").Kon, 1) << r.output;
}

TEST_F(RatedPlay, ThirtiethGameCompletesTheCycleWithTheListEntryAndBonus) {
  registerUser("Ivan");
  // 29 games of the cycle are played, with a cycle score that no single game can spoil.
  online::TQexGame before;
  before.Kon = 29;
  before.KonL = 29;
  before.Score = 2000;
  before.Rating = online::ratingOf(2000, 29);
  ASSERT_TRUE(client.WriteGame(account(), "Ivan", "secret1", before));
  const RunResult r = run("--autoplay --fast --rated --games 1 --account Ivan --password secret1");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<long long> results = ratedResults();
  ASSERT_EQ(results.size(), 1u);
  const long long cycleScore = 2000 + results[0];

  const online::TQexGame g = game("Ivan");
  EXPECT_EQ(g.Kon, 30);
  EXPECT_EQ(g.Sessions, 1);
  EXPECT_EQ(g.KonL, 0);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.Best, cycleScore);
  EXPECT_NEAR(g.Rating, online::ratingOf(2000.0 + static_cast<double>(results[0]), 30), 1e-3);

  const auto list = client.ReadTopList(games(), online::kAccountListId);
  ASSERT_TRUE(list.ok);
  EXPECT_EQ(list.value[0].Nick, "Ivan");
  EXPECT_EQ(list.value[0].Score, cycleScore);
  EXPECT_EQ(list.value[0].City, "Omsk");
  // Place 1 earns 25 Qexs, credited and shown.
  EXPECT_EQ(client.ReadQexs(account(), "Ivan").value, 25);
  EXPECT_NE(r.output.find("account list place 1, score " + std::to_string(cycleScore) +
                          ", bonus 25 Qexs, balance 25"),
            std::string::npos)
      << r.output;
}

TEST_F(RatedPlay, AbandonedGameStaysCharged) {
  registerUser("Ivan");
  // Played at the normal pace, the game is still running when the program is killed.
  const std::string cmd = command("--autoplay --rated --games 1 --account Ivan --password secret1");
  pid_t pid = -1;
  const char* argv[] = {"/bin/sh", "-c", nullptr, nullptr};
  const std::string exec = "exec env " + cmd + " >/dev/null 2>&1";
  argv[2] = exec.c_str();
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  online::TQexGame g;
  for (int i = 0; i < 600 && g.Kon == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g = game("Ivan");
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  g = game("Ivan");
  EXPECT_EQ(g.Kon, 1);
  EXPECT_NEAR(g.Rating, -1000 + 1.0 / 30, 1e-3);
  EXPECT_EQ(g.KonL, 0);
}

}  // namespace
}  // namespace vantorn::club::testing
