// Simulated games per second, without the trace: the core's speed figure.
#include <benchmark/benchmark.h>

#include "simulator.h"

namespace {

// Runs state.range(0) whole games per iteration and adds up the games each Summary reports, so the
// counter measures finished games, not iterations.
void BM_SimulatedGames(benchmark::State& state) {
  // A fixed seed gives every run the same deals, so figures from different runs can be compared.
  vantorn::sim::RandomPermutations random(7);
  vantorn::sim::Options options;
  options.games = state.range(0);
  options.queue = false;
  std::int64_t games = 0;
  for (auto _ : state) {
    vantorn::sim::Summary summary;
    std::string error;
    vantorn::sim::run(
        options, [&](std::string&) { return std::optional(random.next()); }, {}, summary, error);
    games += summary.games;
    benchmark::DoNotOptimize(summary);
  }
  // kIsRate divides the total by the measured time, so 5000 games in 2 s reads as 2500 games/s.
  state.counters["games/s"] =
      benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedGames)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Decide(benchmark::State& state) {
  using namespace vantorn::core;
  // Seven of the twelve slots get cards (all with second argument 1); the other five stay
  // value-initialised.
  std::array<CardSlot, 12> hand{};
  const int numbers[] = {9, 10, 13, 17, 21, 25, 6};
  for (std::size_t i = 0; i < 7; ++i) hand[i] = CardSlot::of(deckCard(numbers[i], 1));
  // The same card, hand and kNoSuit on every iteration, so only the cost of decide itself is
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(decide(deckCard(4, 1), hand, kNoSuit));
}
BENCHMARK(BM_Decide);

}  // namespace

BENCHMARK_MAIN();
