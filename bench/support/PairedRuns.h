#pragma once
// A case timed against its baseline in the same process, in alternating rounds (baseline first in
// even rounds, the case first in odd ones), so that the load of a shared machine falls on both
// alike. The figure that counts is the median of the per-round ratios; each benchmark prints it
// with its goal and the baseline's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quillory::bench {

struct PairedResult {
  double ratio = 0;       // median of case time / baseline time
  double baselineMs = 0;  // median baseline time
  double caseMs = 0;      // median case time
  int rounds = 0;
  double lowRatio = 0, highRatio = 0;  // the first and third quartiles of the rounds' ratios
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The value a quarter (0.25) or three quarters (0.75) of the way up the sorted values.
inline double quantile(std::vector<double> values, double at) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1) + 0.5)];
}

template <class Work>
double millisecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// How many paired rounds a comparison runs when a fixed count would leave its figure to chance: at
// least `least`, then more until the median ratio has settled (its standard error, estimated from
// the ratios' interquartile range, under `precision` of it), and at most `most` rounds or
// `budgetSeconds` of them. Two runs then agree within a few `precision`s.
struct Settling {
  int least = 9;
  int most = 61;
  double precision = 0.01;
  double budgetSeconds = 120;
};

namespace detail {
// The rounds of pairedMeasures, run while `more(ratios, elapsed seconds)` holds.
template <class More, class Baseline, class Case>
PairedResult pairedRounds(More&& more, Baseline&& baseline, Case&& subject) {
  std::vector<double> ratios, baselines, cases;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; more(ratios, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
       ++round) {
    double base = 0, time = 0;
    if (round % 2 == 0) {
      base = baseline();
      time = subject();
    } else {
      time = subject();
      base = baseline();
    }
    if (base < 0 || time < 0) return PairedResult{};
    ratios.push_back(time / base);
    baselines.push_back(base);
    cases.push_back(time);
  }
  return PairedResult{median(ratios),        median(baselines),     median(cases), static_cast<int>(ratios.size()),
                      quantile(ratios, 0.25), quantile(ratios, 0.75)};
}
}  // namespace detail

// As pairedRuns, with each side measuring itself: `baseline` and `subject` answer the
// milliseconds that count (a part of what they do), or a negative number when the round failed,
// which ends the runs with no result (rounds 0).
template <class Baseline, class Case>
PairedResult pairedMeasures(int rounds, Baseline&& baseline, Case&& subject) {
  return detail::pairedRounds([rounds](const std::vector<double>& done, double) { return int(done.size()) < rounds; },
                              baseline, subject);
}

// As pairedMeasures, for as many rounds as `settling` asks.
template <class Baseline, class Case>
PairedResult pairedMeasures(const Settling& settling, Baseline&& baseline, Case&& subject) {
  const auto more = [&settling](const std::vector<double>& ratios, double seconds) {
    const int done = static_cast<int>(ratios.size());
    if (done < settling.least) return true;
    if (done >= settling.most || seconds >= settling.budgetSeconds) return false;
    // The standard error of a median: about 1.2533 sigma / sqrt(n), sigma about IQR / 1.349.
    const double spread = quantile(ratios, 0.75) - quantile(ratios, 0.25);
    return 0.929 * spread / std::sqrt(static_cast<double>(done)) > settling.precision * median(ratios);
  };
  return detail::pairedRounds(more, baseline, subject);
}

template <class Baseline, class Case>
PairedResult pairedRuns(int rounds, Baseline&& baseline, Case&& subject) {
  return pairedMeasures(
      rounds, [&] { return millisecondsOf(baseline); }, [&] { return millisecondsOf(subject); });
}

template <class Baseline, class Case>
PairedResult pairedRuns(const Settling& settling, Baseline&& baseline, Case&& subject) {
  return pairedMeasures(
      settling, [&] { return millisecondsOf(baseline); }, [&] { return millisecondsOf(subject); });
}

// Sets the case's counters and prints one line: the goal, the ratio, and both times. With
// `inverse`, the ratio printed is baseline / case (a speed against the baseline's).
inline void reportPaired(benchmark::State& state, const PairedResult& result, const std::string& goal,
                         const std::string& baselineName, bool inverse = false) {
  const double shown = inverse ? 1.0 / result.ratio : result.ratio;
  state.counters["ratio"] = shown;
  state.counters["baseline_ms"] = result.baselineMs;
  state.counters["case_ms"] = result.caseMs;
  std::printf("GOAL %s: %.2fx (median of %d paired rounds; %s %.1f ms, case %.1f ms)\n", goal.c_str(), shown,
              result.rounds, baselineName.c_str(), result.baselineMs, result.caseMs);
  std::fflush(stdout);
}

}  // namespace quillory::bench
