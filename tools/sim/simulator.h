// Headless play of whole local games, computer against computer, through the game core.
// Player 1 is the black computer player; player 2 (red) is the same decision procedure on
// the colour-mirrored view, answering everything the desktop program would ask the human.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"

namespace vantorn::sim {

// Supplies the permutation of each shuffle; returns nullopt (and sets error) to stop.
using PermutationSource = std::function<std::optional<core::Permutation>(std::string& error)>;

struct Summary {
  std::int64_t games = 0, deals = 0, positive = 0, negative = 0, zero = 0;
  // Decisions of Master seats that searched (more than one candidate): their time in
  // nanoseconds when a clock was given, and the dealings each made.
  std::vector<std::int64_t> searchNanos;
  std::vector<std::int64_t> searchCpuNanos;  // the same decisions' CPU time, with a cpuClock
  std::vector<int> searchPlayouts;
  std::int64_t masterDecisions = 0;
};

// Which computer player plays a seat.
enum class Level : std::uint8_t { Standard, Master };
std::optional<Level> parseLevel(std::string_view name);

struct Options {
  std::int64_t games = 1;
  bool queue = false;
  bool trace = false;
  Level seat1 = Level::Standard, seat2 = Level::Standard;
  // Master's effort: a fixed number of dealings per decision, or (0) its time budget on
  // `clock` (monotonic nanoseconds).
  int playouts = 0;
  std::int64_t budgetNanos = 100'000'000;
  std::function<std::int64_t()> clock;
  // The CPU time of the deciding thread (nanoseconds), to tell the search's own time from
  // the time it waited for a core on a busy machine; only reported.
  std::function<std::int64_t()> cpuClock;
  std::uint64_t masterSeed = 1;
  // Called before each game k (1-based) starts, before its first shuffle.
  std::function<void(std::int64_t)> onGameStart;
};

// Called with each finished trace line (without the newline).
using TraceSink = std::function<void(std::string_view line)>;

// Plays the games. Returns false with `error` set when the permutation source failed.
// `observer`, when set, sees the game after every step (tests check invariants with it).
using Observer = std::function<void(const core::Game&)>;
bool run(const Options& options, const PermutationSource& perms, const TraceSink& sink,
         Summary& summary, std::string& error, const Observer& observer = {});

// A seeded uniform shuffle, identical on every platform.
class RandomPermutations {
 public:
  explicit RandomPermutations(std::uint64_t seed) : seed_(seed), state_(seed) {}
  core::Permutation next();
  // Restarts the draws from a state that depends only on the seed and the game number, so
  // that game k gets the same deals whatever the games before it did.
  void startGame(std::int64_t game);

 private:
  std::uint64_t nextWord();
  std::uint64_t seed_;
  std::uint64_t state_;
};

// Permutations read line by line from text (one per line, 26 numbers; blank lines and
// lines starting with '#' skipped; a trailing CR ignored).
class PermutationFile {
 public:
  explicit PermutationFile(std::string text) : text_(std::move(text)) {}
  std::optional<core::Permutation> next(std::string& error);

 private:
  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

std::string summaryLine(const Summary& s);

}  // namespace vantorn::sim
