/*
 * Tests finishLocalGame against a club file in a temporary folder. Each test starts from the
 * delivered player file, which SetUp writes atomically, and finishes one or two games. It then
 * reads the file back through PlayerFile::parse and parseRecord, and through readPlayer as the
 * menu does. The first test checks a new player's record, rating and password. The second pushes a
 * player to his thirtieth game and checks that the series closes with him in first place, that his
 * record restarts at score zero in the same slot, and that the history validates with two records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/finish_game.h"
#include "files/file_io.h"
#include "files/history.h"
#include "files/player_file.h"
#include "support/temp_dir.h"

namespace vantorn::app {
namespace {

namespace fs = std::filesystem;

class FinishGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files::writeFileAtomic(clb(), files::PlayerFile::delivered().bytes()));
  }
  fs::path clb() const { return dir_ / "Vantorn.clb"; }
  // Records a failure if the file no longer parses but still returns the delivered file, so later
  // record lookups in the test run on valid data instead of crashing.
  files::PlayerFile load() const {
    std::ifstream in(clb(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    auto f = files::PlayerFile::parse(s.str());
    EXPECT_TRUE(f.has_value());
    return f.value_or(files::PlayerFile::delivered());
  }
  static core::GameOutcome outcome(int gameNumber, int result, int initial) {
    core::GameOutcome o;
    o.gameNumber = gameNumber;
    o.result = result;
    o.initialGeneralScore = initial;
    // The new score is derived as initial plus result; for example 400 + 20 = 420, which the
    // second test expects as seriesScore.
    o.newGeneralScore = initial + result;
    return o;
  }
  test_support::TempDir temp_{"vantorn-finish"};
  // Declared after temp_ because members initialise in declaration order, so the folder must exist
  // before its path is copied here.
  const fs::path dir_ = temp_.path();
};

TEST_F(FinishGame, NewPlayerJoinsTheClubAndTheHistory) {
  CurrentPlayer p;
  p.name = "Anna";
  p.password = "ab1";
  const FinishResult r = finishLocalGame(p, outcome(1, 50, 0), clb(), dir_ / "History",
                                         files::Stamp{2026, 12, 11, 15, 0});
  EXPECT_FALSE(r.historyError.has_value());
  EXPECT_FALSE(r.playerFileError.has_value());
  EXPECT_DOUBLE_EQ(r.newRating, 1.0);  // one game, +50 points: 50 / 50
  const auto rec = files::parseRecord(load().record(1));
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->games, 1);
  EXPECT_EQ(rec->score, 50);
  // The stored code decodes to the password padded with spaces to five characters, while
  // readPlayer below returns it without the padding.
  EXPECT_EQ(files::decodePassword(rec->passwordCode).value_or(""), "ab1  ");
  // Read back as the menu does.
  const auto again = readPlayer(clb(), 1);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->name, "Anna");
  EXPECT_EQ(again->password, "ab1");
  EXPECT_EQ(again->games, 1);
}

TEST_F(FinishGame, RegisteredPlayerIsReplacedAndTheSeriesEndsAtThirty) {
  CurrentPlayer p;
  p.name = "Boris";
  finishLocalGame(p, outcome(1, 10, 0), clb(), dir_ / "History", files::Stamp{});
  auto boris = readPlayer(clb(), 1);
  ASSERT_TRUE(boris.has_value());
  // Only this in-memory copy changes; the next finishLocalGame call writes it back, so the player
  // reaches his thirtieth game.
  boris->games = 29;  // as if he had played 29 games
  boris->score = 400;
  const FinishResult r =
      finishLocalGame(*boris, outcome(30, 20, 400), clb(), dir_ / "History", files::Stamp{});
  EXPECT_TRUE(r.seriesEnded);
  EXPECT_EQ(r.topTenPlace, 1);
  EXPECT_EQ(r.seriesScore, 420);
  const files::PlayerFile f = load();
  const auto rec = files::parseRecord(f.record(1));
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->games, 30);
  EXPECT_EQ(rec->score, 0);  // a new series starts
  // The second slot stays empty, so the finished player replaced his own record rather than being
  // added again.
  EXPECT_TRUE(files::recordIsEmpty(f.record(2)));
  const auto history = files::HistoryStore{dir_ / "History", "Vantorn.clb"}.validate(1);
  EXPECT_TRUE(history.valid);
  // Two records, matching the two finished games against the same club file.
  EXPECT_EQ(history.records, 2);
}

}  // namespace
}  // namespace vantorn::app
