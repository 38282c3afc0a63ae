/*
 * Tests the game simulator through run(), which plays games from 26-number card permutations,
 * random or read from text. run() sends trace lines to a sink and hands the Game to a step
 * callback after each step. The in-process tests use that callback to check the card containers
 * and the legality of every traced play, and use the sink to check first-mover alternation and
 * that the trace is repeatable. Other tests check how a permutation file reports bad lines,
 * compare a fixed signature trace, and play master-level seats. The built program is also run
 * through popen to check its exit codes and output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "core/computer.h"
#include "net/card_words.h"
#include "simulator.h"

namespace vantorn::sim {
namespace {

using namespace core;

// The invariants of the card containers, checked after every step of every game.
void checkInvariants(const Game& g) {
  // Before the first deal nothing has been dealt, so there is nothing to check.
  if (g.dealNumber() == 0) return;
  const StockList& s = g.stock();
  const TableState& t = g.table();
  // List slots 1 to nextFree-1 hold every card outside the hands, split between stock and table.
  // For example, nextFree 9 means 8 such cards. The last filled slot is the face-up card.
  ASSERT_EQ(s.stockCount + t.tableCount, s.nextFree - 1);
  ASSERT_GE(s.stockCount, 0);
  ASSERT_GE(t.tableCount, 1);
  ASSERT_EQ(s.at(s.nextFree - 1).card, t.faceUp.card);
  // Every one of the 26 cards of this deal lies exactly once in a hand or in the list.
  std::array<int, 28> seen{};
  // Jokers are matched first, so their rank and suit are never put through the range checks below.
  auto count = [&](Card c) {
    static constexpr std::array<Card, 3> kJokers = {Card::blueJoker(), Card::redJoker(),
                                                    Card::blackJoker()};
    for (std::size_t j = 0; j < kJokers.size(); ++j) {
      if (c == kJokers[j]) {
        ++seen[24 + j];
        return;
      }
    }
    const auto r = static_cast<std::size_t>(c.rank());
    const auto suit = static_cast<std::size_t>(c.suit());
    ASSERT_LT(r, 6u);
    ASSERT_LT(suit, 4u);
    ++seen[r * 4 + suit];
  };
  // A hand fills slots 1 to count with no gaps, and each filled slot caches its card's points.
  for (int p = 1; p <= 2; ++p) {
    const Hand& h = g.hand(p);
    ASSERT_LE(h.count(), 12);
    for (int i = 1; i <= 12; ++i) {
      ASSERT_EQ(h.slot(i).isEmpty(), i > h.count());
      if (i <= h.count()) {
        count(h.card(i));
        ASSERT_EQ(h.slot(i).points, h.card(i).points());
      }
    }
  }
  // List slots below nextFree are filled and all slots from nextFree up are empty.
  for (int i = 1; i <= 26; ++i) {
    ASSERT_EQ(s.at(i).isEmpty(), i >= s.nextFree);
    if (i < s.nextFree) count(s.at(i).card);
  }
  // 24 plain cards, the blue joker and one of the red or black jokers make the deal's 26 cards. A
  // first mover of 1 holds the black joker (26), and a first mover of 2 holds the red (25).
  for (std::size_t i = 0; i < 24; ++i) ASSERT_EQ(seen[i], 1) << "card " << i;
  ASSERT_EQ(seen[24], 1);                             // the blue joker
  ASSERT_EQ(seen[g.firstMover() == 1 ? 26 : 25], 1);  // the first mover's own joker
  ASSERT_EQ(seen[g.firstMover() == 1 ? 25 : 26], 0);
  // An ordered suit exists only while the face-up card is a joker.
  if (t.orderedSuit != kNoSuit) {
    ASSERT_TRUE(t.faceUp.card.isJoker());
  }
  // A completed game has a total at kGameLimit or above, and its result is the score difference
  // times its multiplier.
  if (g.state() == GameState::GameFinished && g.gameCompleted()) {
    const GameOutcome& o = g.outcome();
    ASSERT_TRUE(o.total1 >= kGameLimit || o.total2 >= kGameLimit);
    ASSERT_EQ(o.preliminary, o.total1 - o.total2);
    ASSERT_EQ(o.result, o.preliminary * resultMultiplier(o.preliminary));
  }
}

// The parameter sets options.queue and picks the seed, 11 for queue and 5 for winner.
class Invariants : public ::testing::TestWithParam<bool> {};

TEST_P(Invariants, HoldAfterEveryStepOfTenThousandGames) {
  Options options;
  options.games = 10000;
  options.queue = GetParam();
  RandomPermutations random(GetParam() ? 11 : 5);
  Summary summary;
  std::string error;
  // An ASSERT inside the lambda only returns from the lambda, so a fatal failure is rethrown as an
  // exception to stop the games.
  const bool ok = run(
      options, [&](std::string&) { return std::optional(random.next()); }, {}, summary, error,
      [&](const Game& g) {
        checkInvariants(g);
        if (::testing::Test::HasFatalFailure()) throw std::runtime_error("invariant broken");
      });
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(summary.games, 10000);
  EXPECT_EQ(summary.positive + summary.negative + summary.zero, 10000);
  // Both seats play the same procedure, so each side should win more than a tenth of 10000 games.
  EXPECT_GT(summary.positive, 1000);  // both seats play the same procedure
  EXPECT_GT(summary.negative, 1000);
  // On average every game takes more than two deals.
  EXPECT_GT(summary.deals, summary.games * 2);
}

INSTANTIATE_TEST_SUITE_P(Queue, Invariants, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Queue" : "Winner"; });

// Every card the trace shows as played was held by the player to move and matched the
// face-up card or the ordered suit at that moment; the rule is spelled out here again
// rather than asked of the game.
TEST(Simulator, EveryPlayedCardWasLegalWhenPlayed) {
  Options options;
  options.games = 10000;
  options.trace = true;  // the trace's events are what is checked
  RandomPermutations random(23);
  Summary summary;
  std::string error;
  // Holds the game as it stood at the previous step. Each Played event is checked against that
  // earlier state, because g already shows the card moved.
  std::optional<Game> before;
  std::int64_t plays = 0;
  // The trace is turned on only to produce events, and its lines are thrown away.
  const bool ok = run(
      options, [&](std::string&) { return std::optional(random.next()); }, [](std::string_view) {},
      summary, error,
      [&](const Game& g) {
        for (const Event& event : g.events()) {
          const auto* played = std::get_if<ev::Played>(&event);
          if (!played) continue;
          const ev::Played& e = *played;
          ++plays;
          ASSERT_TRUE(before.has_value());
          const Game& b = *before;
          ASSERT_EQ(b.stage(), Stage::InPlay);
          ASSERT_EQ(b.toMove(), e.player);
          // find returns 0 when the card is not in the hand, because slots count from 1.
          ASSERT_NE(b.hand(e.player).find(e.card), 0);
          const Card up = b.table().faceUp.card;
          const Suit ordered = b.table().orderedSuit;
          const bool legal =
              e.card.isJoker() ||
              (ordered != kNoSuit ? e.card.suit() == ordered
                                  : e.card.rank() == up.rank() || e.card.suit() == up.suit());
          ASSERT_TRUE(legal) << e.card.code() << " on " << up.code() << " ordered "
                             << net::traceSuitLetter(ordered);
        }
        before = g;
        if (::testing::Test::HasFatalFailure()) throw std::runtime_error("illegal play");
      });
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(summary.games, 10000);
  // More than 50 plays per game on average shows the check really ran.
  EXPECT_GT(plays, summary.games * 50);
}

// In queue mode the first mover alternates between deals within a game. The first deal of each new
// game is led by the game number: games 1 and 3 start with player 1, and game 2 with player 2.
TEST(Simulator, QueueAlternatesTheFirstMover) {
  Options options;
  options.games = 3;
  options.queue = true;
  options.trace = true;
  RandomPermutations random(3);
  std::vector<int> firsts;
  std::vector<int> gameOfDeal;
  int game = 0;
  Summary summary;
  std::string error;
  ASSERT_TRUE(run(
      options, [&](std::string&) { return std::optional(random.next()); },
      [&](std::string_view line) {
        if (line.rfind("game ", 0) == 0) ++game;
        if (line.rfind("deal ", 0) == 0) {
          // Takes the digit after "first " in a line such as "deal 1 first 1".
          firsts.push_back(line[line.find("first ") + 6] - '0');
          gameOfDeal.push_back(game);
        }
      },
      summary, error));
  // The loop starts at the second deal, since the very first deal has nothing before it to compare
  // with.
  for (std::size_t i = 1; i < firsts.size(); ++i) {
    if (gameOfDeal[i] != gameOfDeal[i - 1]) {
      EXPECT_EQ(firsts[i], gameOfDeal[i] % 2 == 1 ? 1 : 2);  // the game number leads
    } else {
      EXPECT_EQ(firsts[i], 3 - firsts[i - 1]);
    }
  }
}

// Returns the trace text, one line per sink call. The summary line is added only when run()
// succeeds; on failure the text stops where the run stopped and error is set.
std::string traceOf(const std::string& perms, std::int64_t games, std::string& error) {
  Options options;
  options.games = games;
  options.trace = true;
  PermutationFile file(perms);
  std::string out;
  Summary summary;
  if (!run(
          options, [&](std::string& e) { return file.next(e); },
          [&](std::string_view l) { out.append(l).push_back('\n'); }, summary, error))
    return out;
  return out + summaryLine(summary) + "\n";
}

TEST(PermutationFile, RefusesBadLinesNamingThem) {
  const std::string good = "26 25 24 23 22 21 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1";
  struct Row {
    std::string text;
    std::string error;
  };
  for (const Row& r : {
           Row{"# comment\n\n" + good.substr(0, good.size() - 2) + "\n", "line 3:"},  // 25 numbers
           Row{good + " 1\n", "line 1:"},
           Row{"   \n" + std::string("1 1") + good.substr(4) + "\n", "line 2:"},
           Row{"x" + good + "\n", "line 1:"},
           Row{good + "\r\n#\n", "line 3: no permutation left"},
       }) {
    PermutationFile f(r.text);
    std::string error;
    // Reads until next() fails, so error holds the first refusal.
    while (f.next(error)) {}
    EXPECT_EQ(error.rfind(r.error, 0), 0u) << r.text << " gave " << error;
  }
  // A CRLF line ending is accepted.
  PermutationFile crlf(good + "\r\n");
  std::string error;
  EXPECT_TRUE(crlf.next(error).has_value()) << error;
}

TEST(Simulator, SamePermutationsGiveTheSameTrace) {
  RandomPermutations random(7);
  std::ostringstream perms;
  for (int i = 0; i < 400; ++i) {
    for (int n : random.next()) perms << n << ' ';
    perms << "\n";
  }
  std::string e1, e2;
  const std::string a = traceOf(perms.str(), 20, e1);
  const std::string b = traceOf(perms.str(), 20, e2);
  EXPECT_TRUE(e1.empty()) << e1;
  // Equal input must give byte-identical traces, and the trace must reach a result.
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("result "), std::string::npos);
}

// The trace of a fixed permutation file is the core's signature: any change to the rules'
// behaviour changes it. When a change is intended, update the fixture and say why.
TEST(Simulator, SignatureOfTheFixedDeals) {
  // The data files are found through this environment variable, so the test fails without it.
  const char* dir = std::getenv("VANTORN_SOURCE_DIR");
  ASSERT_NE(dir, nullptr);
  std::ifstream perms(std::string(dir) + "/tests/sim/data/signature.perms");
  std::ifstream expected(std::string(dir) + "/tests/sim/data/signature.trace");
  ASSERT_TRUE(perms && expected);
  std::stringstream p, t;
  p << perms.rdbuf();
  t << expected.rdbuf();
  std::string error;
  const std::string trace = traceOf(p.str(), 10, error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(trace, t.str());
}

// Master seats, on either side or both: every step keeps the invariants, every one of their
// moves passes the core's gate (run() fails on a refused one), and the games end.
TEST(Simulator, MasterSeatsPlayWholeGames) {
  struct Case {
    Level seat1, seat2;
  };
  // A master seat on side 1, on side 2, and on both.
  for (const Case c : {Case{Level::Master, Level::Standard}, Case{Level::Standard, Level::Master},
                       Case{Level::Master, Level::Master}}) {
    Options options;
    options.games = 4;
    options.seat1 = c.seat1;
    options.seat2 = c.seat2;
    options.playouts = 6;
    RandomPermutations random(31);
    Summary summary;
    std::string error;
    const bool ok = run(
        options, [&](std::string&) { return std::optional(random.next()); }, {}, summary, error,
        [&](const Game& g) {
          checkInvariants(g);
          if (::testing::Test::HasFatalFailure()) throw std::runtime_error("invariant broken");
        });
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(summary.games, 4);
    EXPECT_GT(summary.masterDecisions, 40);
    EXPECT_GT(summary.searchPlayouts.size(), 10u);
    // Every search recorded used exactly the 6 playouts asked for.
    for (int n : summary.searchPlayouts) ASSERT_EQ(n, 6);
    EXPECT_TRUE(summary.searchNanos.empty());  // no clock was given
  }
}

// Runs the built simulator through the shell, with stderr merged into the captured output. Returns
// the exit code, or -1 when popen fails or the program does not exit normally.
int runSim(const std::string& args, std::string& out) {
  const std::string cmd = std::string(VANTORN_SIM_PATH) + " " + args + " 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  std::size_t n;
  out.clear();
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int status = pclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimulatorProgram, CommandLine) {
  std::string out;
  // Success exits with 0. An unknown option, a missing value and a negative count each exit with
  // 2.
  EXPECT_EQ(runSim("--games 3 --seed 9", out), 0);
  EXPECT_EQ(out.rfind("summary games 3 deals ", 0), 0u) << out;
  EXPECT_EQ(runSim("--bogus", out), 2);
  EXPECT_NE(out.find("usage:"), std::string::npos);
  EXPECT_EQ(runSim("--games", out), 2);
  EXPECT_EQ(runSim("--games -1", out), 2);

  // mkstemp replaces the XXXXXX in the buffer itself with a unique name.
  char name[] = "/tmp/vantorn-perms-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string text =
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26\n"
      "1 2 3\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  // The first line plays, so the trace begins. The 3-number second line then fails the run with
  // exit 2 before any summary is printed.
  EXPECT_EQ(runSim(std::string("--games 5 --trace --perms ") + name, out), 2);
  EXPECT_EQ(out.rfind("game 1\ndeal 1 first 1", 0), 0u) << out;
  EXPECT_NE(out.find("line 2"), std::string::npos) << out;
  EXPECT_EQ(out.find("summary"), std::string::npos);
  unlink(name);
}

// With --playouts a match is reproducible, and the seats swapped play the same deals.
TEST(SimulatorProgram, MasterLevels) {
  std::string a, b, swapped;
  EXPECT_EQ(runSim("--games 2 --seed 4 --trace --seat1 master --playouts 12", a), 0);
  EXPECT_EQ(runSim("--games 2 --seed 4 --trace --seat1 master --playouts 12", b), 0);
  // The same seed and playout count give an identical trace.
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("master decisions "), std::string::npos) << a;
  // The capitalised level name is accepted too.
  EXPECT_EQ(runSim("--games 2 --seed 4 --trace --seat2 Master --playouts 12", swapped), 0);
  // Cuts a game's trace from its "game N" line to the end of the "hand 2" line. Matching cuts show
  // that swapping the master to the other seat does not change the deals.
  auto firstDeal = [](const std::string& trace, const std::string& game) {
    const std::size_t at = trace.find("game " + game + "\n");
    if (at == std::string::npos) return std::string();
    const std::size_t hand2 = trace.find("hand 2 ", at);
    return trace.substr(at, trace.find('\n', hand2) - at);  // up to the dealt hands
  };
  for (const std::string game : {"1", "2"}) {
    EXPECT_FALSE(firstDeal(a, game).empty());
    EXPECT_EQ(firstDeal(a, game), firstDeal(swapped, game));
  }
  std::string out;
  // An unknown level, a missing level and zero playouts are all usage errors.
  EXPECT_EQ(runSim("--seat1 expert", out), 2);
  EXPECT_EQ(runSim("--seat2", out), 2);
  EXPECT_EQ(runSim("--seat1 master --playouts 0", out), 2);
}

}  // namespace
}  // namespace vantorn::sim
