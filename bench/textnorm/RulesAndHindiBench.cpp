// The custom-rule table under readers on many threads, and the Hindi pipeline's growth with the
// text and its time per kilobyte of runs of quarter and half words. Not run by the tests:
// build/default/bench/textnorm/bench_textnorm_rules_hindi
#include "bench/support/PairedRuns.h"
#include "textnorm/itn/hi/Pipeline.h"
#include "textnorm/rules/CustomRules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kParsesPerThread = 4000;

void parses() {
  for (int k = 0; k < kParsesPerThread; ++k) {
    // A phrase no rule has: every parse scans the whole table.
    benchmark::DoNotOptimize(textnorm::custom_rules::parse("  No Such Spoken Phrase  "));
  }
}

// The machine's own parallelism in the same run: the table's scan with no lock and no
// lower-casing, on one thread and on eight.
std::vector<std::string> bareKeys;
void bareScans() {
  const std::string key = "no such spoken phrase";
  for (int k = 0; k < kParsesPerThread; ++k) {
    bool found = false;
    for (const auto& candidate : bareKeys) found = found || candidate == key;
    benchmark::DoNotOptimize(found);
  }
}

template <void (*Work)()>
void onEightThreads() {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) threads.emplace_back(Work);
  for (auto& thread : threads) thread.join();
}

void BM_RuleParsesOnEightThreads(benchmark::State& state) {
  for (int k = 0; k < 1000; ++k) bareKeys.push_back("spoken phrase " + std::to_string(k));
  textnorm::custom_rules::clear_rules();
  for (int k = 0; k < 1000; ++k) textnorm::custom_rules::add_rule("spoken phrase " + std::to_string(k), "written " + std::to_string(k));
  for (auto _ : state) {
    // The same work on each of eight threads as on the one: eight times the parses.
    const auto result = quillory::bench::pairedRuns(9, [] { std::thread(parses).join(); }, onEightThreads<parses>);
    const auto bare = quillory::bench::pairedRuns(9, [] { std::thread(bareScans).join(); }, onEightThreads<bareScans>);
    const double speedup = 8.0 / result.ratio;
    state.counters["speedup"] = speedup;
    std::printf("GOAL custom_rules::parse with 1,000 rules, parses per second on 8 threads over 1, at least 6x: %.2fx "
                "(median of %d paired rounds; 1 thread %.1f ms, 8 threads %.1f ms for 8x the parses; a bare scan "
                "without the lock reaches %.2fx on this machine now)\n",
                speedup, result.rounds, result.baselineMs, result.caseMs, 8.0 / bare.ratio);
    std::fflush(stdout);
  }
  textnorm::custom_rules::clear_rules();
}
BENCHMARK(BM_RuleParsesOnEightThreads)->Iterations(1)->Unit(benchmark::kMillisecond);

// Running Hindi with every class of the pipeline in it, and plain words between.
std::string hindiWords(std::size_t count) {
  const std::vector<std::string> sentence = {
      "मेरे", "पास", "दो", "सौ", "पचास", "रुपये", "पचास", "पैसे", "हैं", "और", "पंद्रह", "अगस्त", "उन्नीस", "सौ",
      "सैंतालीस", "को", "साढ़े", "सात", "बजे", "हम", "दस", "बाई", "बारह", "फुट", "के", "कमरे", "में", "तीन", "दशमलव",
      "एक", "चार", "मीटर", "चले", "बीसवीं", "सदी", "तीन", "बटा", "चार", "नौ", "आठ", "सात", "छह", "घर"};
  std::string out;
  for (std::size_t k = 0; k < count; ++k) out += sentence[k % sentence.size()] + " ";
  return out;
}

void BM_HindiPipelineGrowth(benchmark::State& state) {
  const std::string thousand = hindiWords(1000), tenThousand = hindiWords(10000);
  for (auto _ : state) {
    // The 1,000 words are normalised ten times a round, so that both sides run about as long and
    // the load of a shared machine falls on them alike; the ratio is to one of the ten.
    const auto result = quillory::bench::pairedMeasures(
        11,
        [&] {
          return quillory::bench::millisecondsOf([&] {
                   for (int k = 0; k < 10; ++k) benchmark::DoNotOptimize(textnorm::normalize_hi(thousand));
                 }) /
                 10;
        },
        [&] { return quillory::bench::millisecondsOf([&] { benchmark::DoNotOptimize(textnorm::normalize_hi(tenThousand)); }); });
    quillory::bench::reportPaired(state, result, "Hindi pipeline of 10,000 words over 1,000, at most 10.5x", "1,000 words");
  }
}
BENCHMARK(BM_HindiPipelineGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Hindi pipeline's time per kilobyte at 100 KB against that at 1 KB for texts of one quarter or
// half word said again and again, each of which looks along the run of number words after it:
// one call on 100 KB against a hundred calls on 1 KB, in paired rounds.
void BM_HindiTimePerKilobyteOfShareWords(benchmark::State& state) {
  const char* const units[] = {"सवा ", "साढ़े ", "पौने ", "सवा दो ", "सवा साढ़े पौने ढाई डेढ़ "};
  for (auto _ : state) {
    for (const std::string unit : units) {
      std::string small, large;
      while (small.size() < 1024) small += unit;
      while (large.size() < 102400) large += unit;
      const auto result = quillory::bench::pairedRuns(
          3, [&] { for (int k = 0; k < 100; ++k) benchmark::DoNotOptimize(textnorm::normalize_hi(small)); },
          [&] { benchmark::DoNotOptimize(textnorm::normalize_hi(large)); });
      quillory::bench::reportPaired(state, result, "Hindi pipeline time per KB of \"" + unit + "\" at 100 KB over that at 1 KB, at most 1.5x",
                                    "100 x 1 KB");
    }
  }
}
BENCHMARK(BM_HindiTimePerKilobyteOfShareWords)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
