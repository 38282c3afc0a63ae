// The online tournament end to end: real vantorn programs, unattended, logged in to their
// own accounts on a real vantorn-club on loopback, at a table of its relay.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include <chrono>
#include <thread>

#include "club_fixture.h"
#include "files/history.h"
#include "net/tour_frames.h"
#include "support/data_folder.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "tour_seat_model.h"

namespace vantorn::club::testing {
namespace {

namespace fs = std::filesystem;

using RunResult = vantorn::test_support::CommandResult;

using vantorn::test_support::slurp;

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

class Tournament : public ClubFixture {
 protected:
  // A program's own data folder (the profile file would be in the folder above it).
  fs::path dataFor(const std::string& nick) {
    const fs::path data = dir.path() / nick / "data";
    EXPECT_TRUE(vantorn::test_support::initDataFolder(VANTORN_FILES_PATH, data));
    return data;
  }

  std::future<RunResult> play(const std::string& nick, const std::string& args) {
    // A program that hangs is ended, and fails the test.
    const std::string command = "QT_QPA_PLATFORM=offscreen timeout 150 " +
                                std::string(VANTORN_PATH) + " --data-dir " +
                                dataFor(nick).string() + " --club " + club->base() + " --account " +
                                nick + " --password secret1 " + args + " 2>&1";
    return std::async(std::launch::async,
                      [command] { return vantorn::test_support::runCommand(command); });
  }

  // The history lines of kind tournament of a program.
  std::vector<files::HistoryRow> tournamentRows(const std::string& nick) const {
    std::vector<files::HistoryRow> rows;
    const fs::path folder = dir.path() / nick / "data" / "History";
    if (!fs::exists(folder)) return rows;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".hst")
        for (const auto& row : files::historyRows(slurp(entry.path())))
          if (row.kind == 'T') rows.push_back(row);
    return rows;
  }

  // A scripted seat on the relay's wire at `table`: seat 1 sits before the program comes; seat 2
  // first waits (at most a minute) until somebody sits in seat 1.
  std::unique_ptr<TcpClient> scriptedSeat(int table, int seat, const std::string& nick) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seat == 2 && client.ReadSeat(tournament(), table, 1).value.Nick == "X") {
      if (std::chrono::steady_clock::now() > end) return nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    online::TQexClient me;
    me.Nick = nick;
    me.City = "Omsk";
    me.Country = "Russia";
    me.IP = "127.0.0.1";
    if (client.SetSeat(tournament(), table, seat, online::SeatChange::Take, me) !=
        online::SeatOutcome::Done)
      return nullptr;
    auto c = std::make_unique<TcpClient>(club->relayBase() + table);
    const char n = static_cast<char>('0' + seat);
    c->send(net::makeTourFrame(seat == 1 ? "connect1" : "connect21", n));
    if (c->receive(20) != net::makeTourFrame(std::string("connect") + n + "ok", '0'))
      return nullptr;
    return c;
  }

  // The scripted seat plays honestly on its connection until it has sent `moves` move
  // frames, then its connection drops. False when that does not happen within a minute.
  static bool playMovesThenDrop(TcpClient& c, SeatModel& seat, int moves) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int sent = 0;
    while (sent < moves) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (auto out = seat.step()) {
        if (!out->empty()) c.send(*out);
        if (!out->empty() && (*out)[0] == 'h') ++sent;
        continue;
      }
      const std::string bytes = c.receiveSome(200);
      if (!bytes.empty()) seat.receive(bytes);
    }
    c.close();
    return true;
  }

  // Seat `seat` of `table` is free on the club within a minute.
  bool seatFreed(int table, int seat) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (client.ReadSeat(tournament(), table, seat).value.Nick != "X") {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  // The club's tournament state letter, set in its database as an operator would, with the
  // club stopped (it is the file's only writer while it runs).
  void setServerState(const std::string& letter) {
    club.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "club.db").string().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const std::string sql = "UPDATE server_info SET state = '" + letter + "' WHERE id = 1";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    start({});
  }
};

TEST_F(Tournament, TwoProgramsPlayAWholeGameAtTableThree) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  registerUser("Ann");
  registerUser("Bob");
  auto ann = play("Ann", "--autoplay --fast --tournament 3 --games 1");
  auto bob = play("Bob", "--autoplay --fast --tournament 3 --games 1");
  const RunResult a = ann.get(), b = bob.get();
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;

  // The club counted one game for each, with opposite score changes, and moved the ratings.
  const auto ra = client.ReadTourRating(tournament(), "Ann");
  const auto rb = client.ReadTourRating(tournament(), "Bob");
  ASSERT_TRUE(ra.ok && rb.ok);
  EXPECT_EQ(ra.value.games, 1);
  EXPECT_EQ(rb.value.games, 1);
  EXPECT_EQ(ra.value.score, -rb.value.score);
  EXPECT_NE(ra.value.score, 0) << "a game between two seats ends with a difference";
  EXPECT_NE(ra.value.rating, 1000);
  EXPECT_EQ(ra.value.rating - 1000, 1000 - rb.value.rating);

  // Each history holds one tournament line: the score change and the two seats' names.
  for (const auto& [nick, other, rating] :
       {std::tuple{"Ann", "Bob", ra.value}, std::tuple{"Bob", "Ann", rb.value}}) {
    SCOPED_TRACE(nick);
    const auto rows = tournamentRows(nick);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::stoll(rows[0].result), rating.score);
    EXPECT_EQ(trim(rows[0].player), std::string(nick) + "/" + other);
    EXPECT_EQ(trim(rows[0].games), "1");
    // The players' pictures were kept beside the history.
    EXPECT_TRUE(fs::exists(dir.path() / nick / "data" / "History" / (std::string(other) + ".bmp")));
  }

  // The club's game counters: one online game, counted by seat 1 only; no local game.
  const auto counters = client.ReadStats(stats(), online::kGameNumber);
  ASSERT_TRUE(counters.ok);
  EXPECT_EQ(counters.value.StatX[5], 1);
  EXPECT_EQ(counters.value.StatX[0] + counters.value.StatX[4], 0);
  EXPECT_EQ(counters.value.Stat1, 2) << "both programs were launched";

  // The table is free again.
  const auto tables = client.ReadTables(tournament());
  ASSERT_TRUE(tables.ok);
  EXPECT_EQ(tables.value[2].Seat1.Nick, "X");
  EXPECT_EQ(tables.value[2].Seat2.Nick, "X");
}

TEST_F(Tournament, TheSlowSideRunsOutOfTime) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  registerUser("Ann");
  // Nobody plays for Ann (no --autoplay): seat 1 begins, and its clock runs out.
  auto ann = play("Ann", "--fast --tournament 6 --games 1");
  auto bob = scriptedSeat(6, 2, "Bob");
  ASSERT_TRUE(bob);
  ASSERT_EQ(bob->receive(net::kTourDealFrameSize).size(), net::kTourDealFrameSize);
  // Ann's program sent "TOut": the relay tells seat 2 "T".
  EXPECT_EQ(bob->receive(20, 60000), net::makeTourFrame("T", '0'));
  const RunResult a = ann.get();
  EXPECT_EQ(a.status, 3) << a.output;
  EXPECT_NE(a.output.find("Your time is up! You lose!"), std::string::npos) << a.output;
  EXPECT_EQ(client.ReadSeat(tournament(), 6, 1).value.Nick, "X");
  EXPECT_EQ(client.ReadSeat(tournament(), 6, 2).value.Nick, "X");
  EXPECT_TRUE(tournamentRows("Ann").empty());
}

// The scripted opponent's connection drops after its first moves, with the program in either
// seat: the program reports the interruption, both seats are free, the run ends with its
// error status, and nothing is recorded.
TEST_F(Tournament, ADroppedOpponentEndsTheGameAndFreesTheSeats) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  registerUser("Ann");
  registerUser("Cid");
  for (const int programSeat : {2, 1}) {
    SCOPED_TRACE("the program in seat " + std::to_string(programSeat));
    const int table = programSeat == 2 ? 7 : 8;
    const std::string nick = programSeat == 2 ? "Ann" : "Cid";
    std::future<RunResult> ann;
    std::unique_ptr<TcpClient> bob;
    if (programSeat == 2) {
      bob = scriptedSeat(table, 1, "Bob");
      ASSERT_TRUE(bob);
      ann = play(nick, "--autoplay --fast --tournament " + std::to_string(table) + " --games 1");
    } else {
      ann = play(nick, "--autoplay --fast --tournament " + std::to_string(table) + " --games 1");
      bob = scriptedSeat(table, 2, "Bob");
      ASSERT_TRUE(bob);
    }
    SeatModel model(3 - programSeat);
    EXPECT_TRUE(playMovesThenDrop(*bob, model, 2));
    const RunResult a = ann.get();
    EXPECT_EQ(a.status, 3) << a.output;
    EXPECT_NE(a.output.find("Player Bob interrupted the game!"), std::string::npos) << a.output;
    EXPECT_TRUE(seatFreed(table, 1));
    EXPECT_TRUE(seatFreed(table, 2));
    EXPECT_TRUE(tournamentRows(nick).empty());
    EXPECT_EQ(client.ReadTourRating(tournament(), nick).value.games, 0);
  }
}

// The scripted seat 1 never moves: the relay's idle time-out (six seconds here) ends the
// game for it and sends it away, and the program hears that its opponent's time is up. In
// the deals that seat 2 leads, the game first waits for the program's card: the time-out
// leaves a program that has just started, on a busy machine, time enough to play it.
TEST_F(Tournament, ASilentOpponentLosesOnTheRelaysClock) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  ClubProcess::Options options;
  options.extra = {"--relay-idle", "6"};
  start(options);
  registerUser("Ann");
  auto bob = scriptedSeat(5, 1, "Bob");
  ASSERT_TRUE(bob);
  auto ann = play("Ann", "--autoplay --fast --tournament 5 --games 1");
  ASSERT_EQ(bob->receive(net::kTourDealFrameSize, 60000).size(), net::kTourDealFrameSize);
  EXPECT_TRUE(bob->closedByPeer(60000));
  const RunResult a = ann.get();
  EXPECT_EQ(a.status, 3) << a.output;
  EXPECT_NE(a.output.find("Player Bob time is up!"), std::string::npos) << a.output;
  EXPECT_TRUE(seatFreed(5, 1));
  EXPECT_TRUE(seatFreed(5, 2));
  EXPECT_TRUE(tournamentRows("Ann").empty());
  EXPECT_EQ(client.ReadTourRating(tournament(), "Ann").value.games, 0);
}

// Nobody comes: the program sits in seat 1 alone, leaves the seat once its wait is over and
// ends the run with an error status.
TEST_F(Tournament, ASeatLeftAloneIsGivenUpAfterItsWait) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  registerUser("Ann");
  auto ann = play("Ann", "--autoplay --fast --tournament 4 --games 1 --tournament-wait 3");
  bool sat = false;
  while (!sat && ann.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    sat = client.ReadSeat(tournament(), 4, 1).value.Nick == "Ann";
  EXPECT_TRUE(sat) << "the program never sat in seat 1";
  const RunResult a = ann.get();
  EXPECT_NE(a.status, 0) << a.output;
  EXPECT_EQ(client.ReadSeat(tournament(), 4, 1).value.Nick, "X");
  EXPECT_EQ(client.ReadSeat(tournament(), 4, 2).value.Nick, "X");
  EXPECT_TRUE(tournamentRows("Ann").empty());
}

TEST_F(Tournament, AServerThatIsOffSeatsNobody) {
  if (testsUsePostgres()) GTEST_SKIP() << "one store is enough for the programs";
  registerUser("Ann");
  setServerState("N");
  // The lobby shows "Server Off" everywhere; waiting alone ends the run with an error.
  auto ann = play("Ann", "--autoplay --fast --tournament 4 --games 1 --tournament-wait 3");
  const RunResult a = ann.get();
  EXPECT_NE(a.status, 0) << a.output;
  EXPECT_EQ(client.ReadSeat(tournament(), 4, 1).value.Nick, "X");
  EXPECT_TRUE(tournamentRows("Ann").empty());
}

}  // namespace
}  // namespace vantorn::club::testing
