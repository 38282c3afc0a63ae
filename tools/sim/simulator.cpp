/*
 * Plays batches of local computer-against-computer games through the game core and reports counts
 * and Master search statistics. `run` builds one `Game` and, for each seat set to Master, a
 * `MasterSeat` seeded from the Master seed and the seat number. It then steps each game until it
 * is finished. A step either deals a shuffle from the permutation source, lets a Master seat move,
 * runs `autoplayStep`, or calls `tick`. After every step, `flush` passes the recorded events to
 * the observer, then to the Master memories, then to the `Tracer`, and clears them.
 * `RandomPermutations` gives reproducible shuffles that restart for each game, and
 * `PermutationFile` reads shuffles from text.
 */
#include "simulator.h"

#include <charconv>
#include <memory>
#include <utility>

#include "core/autoplay.h"
#include "core/master_player.h"
#include "core/seat_view.h"
#include "net/card_words.h"

namespace vantorn::sim {

using namespace core;

namespace {

// A safety net against a rule fault that would stall a game: no real game comes near it.
constexpr int kMaxStepsPerGame = 1'000'000;

// Turns each recorded event into trace text, one sink call per line; a deal produces three lines.
class Tracer {
 public:
  explicit Tracer(const TraceSink& sink) : sink_(sink) {}

  void print(const Game& g) {
    // With an empty sink no text is built at all.
    if (!sink_) return;
    for (const Event& e : g.events()) line(e);
  }

 private:
  void line(const Event& e) {
    // One buffer is reused for every line to avoid a fresh string per event.
    s_.clear();
    if (const auto* x = std::get_if<ev::GameStarted>(&e)) {
      s_ = "game " + std::to_string(x->game);
    } else if (const auto* d = std::get_if<ev::Dealt>(&e)) {
      s_ = "deal " + std::to_string(d->deal) + " first " + std::to_string(d->firstMover) + " up " +
           d->faceUp.code();
      sink_(s_);
      // Hands are stored from index 0, but players are printed from 1 to match the other event
      // lines.
      for (std::size_t p = 0; p < 2; ++p) {
        s_ = "hand " + std::to_string(p + 1);
        for (std::size_t i = 0; i < 5; ++i) s_ += " " + d->hands[p][i].code();
        sink_(s_);
      }
      // Its lines are already sent, so the shared sink call at the end must be skipped.
      return;
    } else if (const auto* x = std::get_if<ev::Played>(&e)) {
      s_ = "play " + std::to_string(x->player) + " " + x->card.code();
    } else if (const auto* x = std::get_if<ev::Ordered>(&e)) {
      s_ = "order " + std::to_string(x->player) + " " + net::traceSuitLetter(x->suit);
    } else if (const auto* x = std::get_if<ev::Took>(&e)) {
      s_ = "take " + std::to_string(x->player) + " " + x->card.code();
    } else if (const auto* x = std::get_if<ev::HandFull>(&e)) {
      s_ = "full " + std::to_string(x->player);
    } else if (const auto* x = std::get_if<ev::PileTurned>(&e)) {
      s_ = "turnover " + std::to_string(x->stockAfter);
    } else if (const auto* x = std::get_if<ev::Passed>(&e)) {
      s_ = "pass " + std::to_string(x->player);
    } else if (const auto* x = std::get_if<ev::Scored>(&e)) {
      s_ = "score " + std::to_string(x->loser) + " " + std::to_string(x->penalty) + " " +
           std::to_string(x->total1) + " " + std::to_string(x->total2);
    } else if (const auto* x = std::get_if<ev::Summary>(&e)) {
      s_ = "result " + std::to_string(x->preliminary) + " " + std::to_string(x->multiplier) + " " +
           std::to_string(x->result);
    } else {
      // Event kinds not listed here produce no trace line.
      return;
    }
    sink_(s_);
  }

  // Held by reference, so the sink passed in must outlive the tracer; in `run` both share one
  // scope.
  const TraceSink& sink_;
  std::string s_;
};

// A seat played by the Master, with what it remembers of the deal.
struct MasterSeat {
  MasterSeat(int s, MasterOptions o) : seat(s), player(std::move(o)) {}
  int seat;
  MasterPlayer player;
  SeatMemory memory;
};

// Folds b into a with a hash-combine step, then applies the splitmix64 finalizer, so inputs that
// differ by one (seats 1 and 2, games k and k+1) give unrelated 64-bit words.
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

// Only the all-lowercase and capitalised spellings are accepted; for example "MASTER" gives
// nullopt.
std::optional<Level> parseLevel(std::string_view name) {
  if (name == "standard" || name == "Standard") return Level::Standard;
  if (name == "master" || name == "Master") return Level::Master;
  return std::nullopt;
}

bool run(const Options& options, const PermutationSource& perms, const TraceSink& sink,
         Summary& summary, std::string& error, const Observer& observer) {
  Game game(GameConfig{Program::Local, options.queue});
  std::array<std::unique_ptr<MasterSeat>, 2> masters;
  for (int seat = 1; seat <= 2; ++seat) {
    if ((seat == 1 ? options.seat1 : options.seat2) != Level::Master) continue;
    MasterOptions mo;
    mo.playouts = options.playouts;
    mo.budgetNanos = options.budgetNanos;
    mo.clock = options.clock;
    // Seats 1 and 2 get different seeds from one Master seed, so two Master seats do not search
    // identically.
    mo.seed = mix(options.masterSeed, static_cast<std::uint64_t>(seat));
    masters[static_cast<std::size_t>(seat - 1)] = std::make_unique<MasterSeat>(seat, mo);
  }
  const bool anyMaster = masters[0] || masters[1];
  // A Master seat learns from the events what everybody sees (the pile turned over).
  game.setRecording((options.trace && static_cast<bool>(sink)) || anyMaster);
  Tracer tracer(sink);
  // The order matters: observer, memories and trace each see the same events once, and they are
  // cleared only afterwards. Without the clear, the next flush would replay them.
  auto flush = [&] {
    if (observer) observer(game);
    for (auto& m : masters)
      if (m) m->memory.observe(game);
    tracer.print(game);
    game.clearEvents();
  };
  // The Master's move when its seat has a choice; false when it has none.
  auto masterStep = [&](int seat) {
    MasterSeat* m = masters[static_cast<std::size_t>(seat - 1)].get();
    if (!m) return false;
    const SeatView view = seatView(game, seat, m->memory);
    // A seat with no choice to make is left to the autoplay branch of the game loop.
    if (!masterDecides(view)) return false;
    const std::int64_t t0 = options.clock ? options.clock() : 0;
    const std::int64_t c0 = options.cpuClock ? options.cpuClock() : 0;
    const Move move = m->player.decide(view);
    ++summary.masterDecisions;
    // `masterDecisions` counts every decision, but times and playouts are kept only for real
    // searches, so the vectors can be shorter.
    if (m->player.lastStats().candidates > 1) {
      if (options.clock) summary.searchNanos.push_back(options.clock() - t0);
      if (options.cpuClock) summary.searchCpuNanos.push_back(options.cpuClock() - c0);
      summary.searchPlayouts.push_back(m->player.lastStats().playouts);
    }
    // The error is set before returning false, so the loop's next branch sees it and stops the
    // run.
    if (game.apply(seat, move) != Refusal::None) {
      error = "the core refused a move of the Master on seat " + std::to_string(seat);
      return false;
    }
    return true;
  };

  for (std::int64_t k = 1; k <= options.games; ++k) {
    if (options.onGameStart) options.onGameStart(k);
    game.startGame(static_cast<std::int32_t>(k), 0);
    flush();
    int steps = 0;
    // A pending deal is checked first, so a deal that is due keeps the loop going even when the
    // state reads finished.
    while (game.dealDue() || game.state() != GameState::GameFinished) {
      // The count restarts at zero for each game.
      if (++steps > kMaxStepsPerGame) {
        error = "game " + std::to_string(k) + " did not finish";
        return false;
      }
      // Branches are tried in a fixed order: a due deal, then Master seat 1, then Master seat 2
      // (only when seat 1 declined), then a stop on an error from `masterStep`, then autoplay, and
      // finally `tick`.
      if (game.dealDue()) {
        // The source fills `error` itself when it returns nullopt.
        auto p = perms(error);
        if (!p) return false;
        game.deal(*p);
        ++summary.deals;
      } else if (anyMaster && (masterStep(1) || masterStep(2))) {
      } else if (!error.empty()) {
        return false;
      } else if (!autoplayStep(game)) {
        game.tick();  // nothing for the second seat: the driver moves the first or scores
      }
      flush();
    }
    ++summary.games;
    // Each game is counted by the sign of its result alone.
    const std::int32_t result = game.outcome().result;
    if (result > 0)
      ++summary.positive;
    else if (result < 0)
      ++summary.negative;
    else
      ++summary.zero;
  }
  return true;
}

std::uint64_t RandomPermutations::nextWord() {
  // splitmix64: a small, well-mixed generator whose output is the same everywhere.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// For example, game 3 always starts from mix(seed, 3), however many words games 1 and 2 drew.
void RandomPermutations::startGame(std::int64_t game) {
  state_ = mix(seed_, static_cast<std::uint64_t>(game));
}

// Starts from the identity 1..26 and applies 25 swaps with bounds 26 down to 2.
Permutation RandomPermutations::next() {
  Permutation p{};
  for (int i = 0; i < 26; ++i) p[static_cast<std::size_t>(i)] = i + 1;
  // Fisher-Yates with unbiased bounded draws, from the last position down. Each step's
  // bound is a constant, so its division is a multiplication.
  auto step = [&]<std::uint64_t bound>() {
    // The limit is the largest multiple of bound not above UINT64_MAX. Words at or above it are
    // redrawn, so r % bound is uniform.
    constexpr std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t r;
    do r = nextWord();
    while (r >= limit);
    // Swaps the last unfixed position with a uniform index in [0, bound).
    std::swap(p[bound - 1], p[static_cast<std::size_t>(r % bound)]);
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) { (step.template operator()<26 - I>(), ...); }
  (std::make_index_sequence<25>{});
  return p;
}

// Resumes at `pos_` and returns the first line that is neither blank nor a comment. `line_` counts
// every line consumed, so error messages name the 1-based line.
std::optional<Permutation> PermutationFile::next(std::string& error) {
  while (pos_ < text_.size()) {
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string_view line(text_.data() + pos_, end - pos_);
    // On a last line without a newline this steps one past the end, which ends the loop.
    pos_ = end + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '#') continue;
    if (line.find_first_not_of(" \t\r\f\v") == std::string_view::npos) continue;

    Permutation p{};
    int n = 0;
    std::size_t i = 0;
    bool bad = false;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' ||
                                 line[i] == '\f' || line[i] == '\v'))
        ++i;
      if (i >= line.size()) break;
      std::size_t j = i;
      while (j < line.size() && !(line[j] == ' ' || line[j] == '\t' || line[j] == '\r' ||
                                  line[j] == '\f' || line[j] == '\v'))
        ++j;
      int value = 0;
      const auto [ptr, ec] = std::from_chars(line.data() + i, line.data() + j, value);
      // Rejects tokens with trailing non-digits such as "12a", values that overflow int, and a
      // 27th number.
      if (ec != std::errc() || ptr != line.data() + j || n >= 26) {
        bad = true;
        break;
      }
      p[static_cast<std::size_t>(n++)] = value;
      i = j;
    }
    // Fewer than 26 numbers fails too; ranges and duplicates are checked by `isPermutation`.
    // `pos_` has already passed the bad line, so a later call continues after it.
    if (bad || n != 26 || !isPermutation(p)) {
      error = "line " + std::to_string(line_) + ": not a permutation of 1..26";
      return std::nullopt;
    }
    return p;
  }
  // Names the line just after the last one read.
  error = "line " + std::to_string(line_ + 1) + ": no permutation left (end of file)";
  return std::nullopt;
}

// Gives only the five counts, in a fixed order; the search statistics are not included.
std::string summaryLine(const Summary& s) {
  return "summary games " + std::to_string(s.games) + " deals " + std::to_string(s.deals) +
         " positive " + std::to_string(s.positive) + " negative " + std::to_string(s.negative) +
         " zero " + std::to_string(s.zero);
}

}  // namespace vantorn::sim
