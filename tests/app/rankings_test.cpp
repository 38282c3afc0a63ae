// The world lists and the statistics end to end: the real vantorn, unattended, against a
// real vantorn-club on loopback with a fresh database, read back through the client library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "club_fixture.h"
#include "files/history.h"
#include "files/player_file.h"
#include "support/data_folder.h"
#include "support/file_text.h"
#include "support/run_command.h"

namespace vantorn::club::testing {
namespace {

namespace fs = std::filesystem;

using vantorn::test_support::slurp;

class Rankings : public ClubFixture {
 protected:
  void SetUp() override {
    ClubFixture::SetUp();
    data = makeData("game");
  }

  fs::path makeData(const std::string& name) const {
    const fs::path d = dir.path() / name / "data";
    EXPECT_TRUE(vantorn::test_support::initDataFolder(VANTORN_FILES_PATH, d));
    return d;
  }

  std::string program(const fs::path& d, const std::string& args) const {
    return "QT_QPA_PLATFORM=offscreen " + std::string(VANTORN_PATH) + " --data-dir " + d.string() +
           " --club " + club->base() + " " + args;
  }

  vantorn::test_support::CommandResult run(const std::string& args) const {
    return vantorn::test_support::runCommand(program(data, args) + " 2>&1");
  }

  online::TQexStat stats() {
    const auto s = client.ReadStats(this->stats_url(), online::kGameNumber);
    EXPECT_TRUE(s.ok);
    return s.value;
  }
  std::string stats_url() const { return ClubFixture::stats(); }

  // The results of the recorded games of a kind, in order.
  std::vector<long long> results(const fs::path& d, char kind) const {
    std::vector<long long> out;
    if (!fs::exists(d / "History")) return out;
    for (const auto& entry : fs::directory_iterator(d / "History"))
      for (const auto& row : files::historyRows(slurp(entry.path())))
        if (row.kind == kind) out.push_back(std::stoll(row.result));
    return out;
  }

  fs::path data;
};

TEST_F(Rankings, LaunchesAndLocalGamesAreCounted) {
  auto r = run("--autoplay --fast --games 2 --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<long long> g = results(data, 'L');
  ASSERT_EQ(g.size(), 2u);
  online::TQexStat s = stats();
  EXPECT_EQ(s.Stat1, 1);
  EXPECT_EQ(s.Stat2, 1) << "the first launch is a unique one";
  EXPECT_EQ(s.StatX[0], 2);
  EXPECT_EQ(s.StatX[1], 0);
  long long won = 0, lost = 0;
  for (long long x : g) (x > 0 ? won : lost) += x > 0 ? x : -x;
  EXPECT_EQ(s.StatX[2], won);
  EXPECT_EQ(s.StatX[3], lost);
  EXPECT_EQ(s.StatX[4] + s.StatX[5], 0);

  // The second run's launch is no longer unique: the settings remember the first.
  r = run("--autoplay --fast --games 1 --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;
  s = stats();
  EXPECT_EQ(s.Stat1, 2);
  EXPECT_EQ(s.Stat2, 1);
  EXPECT_EQ(s.StatX[0], 3);
}

TEST_F(Rankings, ThirtiethGameEntersTheSeriesUnderThePassport) {
  // Tester has played 29 games of his series with 400 points.
  files::PlayerFileStore store(data / "Vantorn.clb");
  ASSERT_FALSE(store.storeRecord(files::formatRecord("Tester", 0, 29, 400, ""), false).error);
  // Somebody stands far ahead in the world list already.
  online::TopListEntry best;
  best.nick = "Leader";
  best.city = "Paris";
  best.country = "1-015";
  best.score = 90000;
  best.R7 = "W";
  ASSERT_TRUE(client.SubmitTopList(games(), best).ok);

  const auto r = run("--autoplay --fast --games 1 --name Tester");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<long long> g = results(data, 'L');
  ASSERT_EQ(g.size(), 1u);
  const long long series = 400 + g[0];
  EXPECT_NE(r.output.find("world top ten place 2 score " + std::to_string(series)),
            std::string::npos)
      << r.output;

  const auto list = client.ReadTopList(games(), online::kDesktopListId);
  ASSERT_TRUE(list.ok);
  EXPECT_EQ(list.value[0].Nick, "Leader");
  const online::TQexRecord& mine = list.value[1];
  EXPECT_EQ(mine.Place, 2);
  EXPECT_EQ(mine.Nick, "Incognito");
  EXPECT_EQ(mine.City, "Moscow");
  EXPECT_EQ(mine.Country, "1-001");
  EXPECT_EQ(mine.R07, "M");
  EXPECT_EQ(mine.Score, series);
  const online::TQexStat s = stats();
  EXPECT_EQ(s.StatX[0], 1);
  EXPECT_EQ(s.StatX[1], 1) << "the thirtieth game ends a cycle";
}

TEST_F(Rankings, ANetworkGameIsCountedByItsHostOnly) {
  const fs::path guest = makeData("guest");
  const std::string port = std::to_string(freePort());
  // The host, then the guest once the host listens; both are waited for.
  const std::string script =
      "timeout 180 env " + program(data, "--autoplay --fast --host " + port + " --name Alice") +
      " >/dev/null 2>&1 & H=$!; for i in $(seq 1000); do ss -Hltn 'sport = :" + port +
      "' | grep -q . && break; sleep 0.02; done; timeout 180 env " +
      program(guest, "--autoplay --fast --join 127.0.0.1:" + port + " --name Bob") +
      " >/dev/null 2>&1; C=$?; wait $H; echo \"$C $?\"";
  const auto r = vantorn::test_support::runCommand("sh -c '" + [&] {
    std::string q;
    for (char c : script) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q;
  }() + "'");
  ASSERT_EQ(r.output, "0 0\n");
  ASSERT_EQ(results(data, 'N').size(), 1u);
  // The finished game is recorded once, as a network game, on both sides.
  EXPECT_TRUE(results(data, 'L').empty());
  EXPECT_TRUE(results(guest, 'L').empty());
  EXPECT_EQ(results(guest, 'N').size(), 1u);
  const online::TQexStat s = stats();
  EXPECT_EQ(s.Stat1, 2) << "both programs were launched";
  EXPECT_EQ(s.StatX[4], 1) << "one game of the host's session";
  EXPECT_EQ(s.StatX[0] + s.StatX[2] + s.StatX[3] + s.StatX[5], 0);
}

}  // namespace
}  // namespace vantorn::club::testing
