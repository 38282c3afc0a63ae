// vantorn-sim: plays whole games computer against computer and prints their trace.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "simulator.h"

namespace {

constexpr const char* kUsage =
    "usage: vantorn-sim [--games N] [--perms FILE] [--queue] [--seed S] [--trace]\n"
    "                   [--seat1 LEVEL] [--seat2 LEVEL] [--playouts N]\n"
    "  LEVEL is standard (the default) or master; --playouts fixes the Master's dealings\n"
    "  per decision in place of its 100 ms budget, so that a run can be repeated.\n";

int usage(const std::string& why) {
  std::cerr << "vantorn-sim: " << why << "\n" << kUsage;
  return 2;
}

// Accepts only a whole base-10 number that is at least min. "12x" fails because end stops at 'x'.
// An out-of-range value sets errno and fails. "-1" fails when min is 0. strtoll skips leading
// spaces, so " 5" is accepted.
bool parseNumber(std::string_view s, long long min, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const std::string str(s);
  const long long v = std::strtoll(str.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min) return false;
  out = v;
  return true;
}

// Trace output goes through one large buffer: a thousand games are a few megabytes.
class Output {
 public:
  // The destructor flushes whatever is still buffered when out goes out of scope.
  ~Output() { flush(); }
  void line(std::string_view s) {
    buf_.append(s);
    buf_.push_back('\n');
    // The buffer is written once it grows past 1 MiB (1048576 bytes), which keeps memory bounded
    // on long traces.
    if (buf_.size() > (1u << 20)) flush();
  }
  void flush() {
    if (!buf_.empty()) std::fwrite(buf_.data(), 1, buf_.size(), stdout);
    std::fflush(stdout);
    buf_.clear();
  }

 private:
  std::string buf_;
};

// The Master's effort on stderr: how many decisions searched, their dealings and, on the
// clock, their time (median and worst).
void reportMaster(const vantorn::sim::Summary& s) {
  // The vector is taken by value, so sorting leaves the summary unchanged. An empty vector gives a
  // zero value. For an even count the upper middle is used: with 4 values, index 2.
  auto median = [](auto v) {
    if (v.empty()) return typename decltype(v)::value_type{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::fprintf(stderr, "master decisions %lld searched %zu dealings median %d",
               static_cast<long long>(s.masterDecisions), s.searchPlayouts.size(),
               median(s.searchPlayouts));
  // Covers the wall-clock and CPU timings in turn, skipping an empty one. The label is chosen by
  // comparing the pointer.
  for (const auto* t : {&s.searchNanos, &s.searchCpuNanos}) {
    if (t->empty()) continue;
    const auto worst = *std::max_element(t->begin(), t->end());
    std::fprintf(stderr, " %s median %.1f ms worst %.1f ms", t == &s.searchNanos ? "time" : "cpu",
                 median(*t) / 1e6, static_cast<double>(worst) / 1e6);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  vantorn::sim::Options options;
  std::string permsPath;
  bool haveSeed = false;
  unsigned long long seed = 0;

  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the argument after the option, advancing i, and fails when the option is the last
    // argument.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    long long n = 0;
    if (a == "--games") {
      if (!value(v) || !parseNumber(v, 0, n)) return usage("--games needs a count");
      options.games = n;
    } else if (a == "--perms") {
      if (!value(v) || v.empty()) return usage("--perms needs a file");
      permsPath = std::string(v);
    } else if (a == "--queue") {
      options.queue = true;
    } else if (a == "--seed") {
      if (!value(v) || !parseNumber(v, 0, n)) return usage("--seed needs a number");
      seed = static_cast<unsigned long long>(n);
      haveSeed = true;
    } else if (a == "--trace") {
      options.trace = true;
    } else if (a == "--seat1" || a == "--seat2") {
      std::optional<vantorn::sim::Level> level;
      if (!value(v) || !(level = vantorn::sim::parseLevel(v)))
        return usage(std::string(a) + " needs standard or master");
      (a == "--seat1" ? options.seat1 : options.seat2) = *level;
    } else if (a == "--playouts") {
      // --playouts must be between 1 and 1000000. So it can never produce the 0 that makes the
      // clocks below get installed.
      if (!value(v) || !parseNumber(v, 1, n) || n > 1'000'000)
        return usage("--playouts needs a count from 1 to 1000000");
      options.playouts = static_cast<int>(n);
    } else {
      return usage("unknown argument " + std::string(a));
    }
  }

  const bool masters =
      options.seat1 == vantorn::sim::Level::Master || options.seat2 == vantorn::sim::Level::Master;
  vantorn::sim::PermutationSource source;
  std::optional<vantorn::sim::PermutationFile> file;
  std::optional<vantorn::sim::RandomPermutations> random;
  // The permutation file is read whole into memory and handed to PermutationFile.
  if (!permsPath.empty()) {
    std::ifstream in(permsPath, std::ios::binary);
    if (!in) {
      std::cerr << "vantorn-sim: cannot read " << permsPath << "\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    file.emplace(text.str());
    // The lambdas capture file and random by reference. Both are declared in main, so they outlive
    // run.
    source = [&](std::string& error) { return file->next(error); };
  } else {
    // Without --seed, the seed comes from the system clock, so each run differs. With --perms and
    // no --seed, the seed stays 0, and that is what masterSeed receives.
    if (!haveSeed)
      seed = static_cast<unsigned long long>(
          std::chrono::system_clock::now().time_since_epoch().count());
    random.emplace(seed);
    source = [&](std::string&) { return std::optional(random->next()); };
    // With a Master seat each game gets its own deals, so that a match with the seats
    // swapped plays the same deals.
    if (masters) options.onGameStart = [&](std::int64_t k) { random->startGame(k); };
  }
  options.masterSeed = seed;
  if (masters && options.playouts == 0) {
    // Wall time comes from the steady clock in nanoseconds.
    options.clock = [] {
      return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
    };
    // CPU time of the calling thread. For example, 2 s and 5 ns give 2000000005.
    options.cpuClock = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
  }

  Output out;
  vantorn::sim::TraceSink sink;
  // Without --trace the sink stays empty, and only the summary line is printed.
  if (options.trace) sink = [&](std::string_view line) { out.line(line); };
  vantorn::sim::Summary summary;
  std::string error;
  if (!vantorn::sim::run(options, source, sink, summary, error)) {
    // The trace written so far goes out before the error message appears on stderr.
    out.flush();
    std::cerr << "vantorn-sim: " << (permsPath.empty() ? "" : permsPath + ": ") << error << "\n";
    return 2;
  }
  // The summary line always ends stdout. The Master report follows on stderr only when a seat is a
  // Master.
  out.line(vantorn::sim::summaryLine(summary));
  out.flush();
  if (masters) reportMaster(summary);
  return 0;
}
