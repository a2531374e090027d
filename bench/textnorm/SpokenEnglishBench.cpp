// English sentence inverse normalisation as the text grows from 1 KB to 100 KB: number words
// side by side ("twenty five" again and again) and dictated prose with amounts, dates and digit
// runs. Each token starts at most a bounded number of span classifications, so the time per
// kilobyte stays the same and the memory is that of the text. The floor is what no sentence
// normaliser avoids: every word of the text looked up once in the number words and copied to
// the output. Not run by the tests: build/default/bench/textnorm/bench_textnorm_spoken_english
#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "textnorm/api/Nemo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

constexpr std::size_t kSmall = 1024;
constexpr std::size_t kLarge = 100 * 1024;

struct Kind {
  const char* name;
  const char* words;  // repeated, a space after each repetition
};

constexpr Kind kKinds[] = {
    {"number words", "twenty five"},
    {"prose", "i paid twenty five dollars on may fifth and then called one two three four five six seven eight nine "
              "oh one two three four five six at half past ten p m"},
};

const Kind& kindNamed(std::string_view name) {
  for (const auto& kind : kKinds) {
    if (name == kind.name) return kind;
  }
  std::abort();
}

std::string textOf(const Kind& kind, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) {
    out += kind.words;
    out += ' ';
  }
  return out;
}

std::string normalized(const std::string& text) {
  char* written = nemo_normalize_sentence(text.c_str());
  std::string out = written != nullptr ? written : "";
  nemo_free_string(written);
  return out;
}

// The floor: each word found in the number words once and copied after its blank.
std::string floorOf(std::string_view text) {
  static const std::unordered_set<std::string_view> kNumberWords{
      "zero",    "one",     "two",       "three",    "four",     "five",    "six",      "seven",   "eight",
      "nine",    "ten",     "eleven",    "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
      "eighteen", "nineteen", "twenty",  "thirty",   "forty",    "fifty",   "sixty",    "seventy", "eighty",
      "ninety",  "hundred", "thousand",  "million",  "billion",  "oh"};
  std::string out;
  out.reserve(text.size());
  std::size_t numbers = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) {
      const std::string_view word = text.substr(at, end - at);
      numbers += kNumberWords.count(word);
      if (!out.empty()) out += ' ';
      out += word;
    }
    at = end + 1;
  }
  benchmark::DoNotOptimize(numbers);
  return out;
}

void BM_SpokenEnglishPerKilobyte(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& kind : kKinds) {
      const std::string small = textOf(kind, kSmall), large = textOf(kind, kLarge);
      // The 1 KB text runs a hundred times a round, so that both sides take about as long and the
      // load of a shared machine falls on them alike; the ratio is per kilobyte.
      const auto result = quillory::bench::pairedMeasures(
          5,
          [&] {
            return quillory::bench::millisecondsOf([&] {
                     for (std::size_t k = 0; k < kLarge / kSmall; ++k) benchmark::DoNotOptimize(normalized(small));
                   }) /
                   static_cast<double>(kLarge / kSmall);
          },
          [&] {
            return quillory::bench::millisecondsOf([&] { benchmark::DoNotOptimize(normalized(large)); }) /
                   static_cast<double>(kLarge / kSmall);
          });
      quillory::bench::reportPaired(state, result,
                                    std::string("nemo_normalize_sentence of ") + kind.name +
                                        ", time per KB at 100 KB within 1.5x of that at 1 KB (ratio at most 1.5)",
                                    "per KB at 1 KB");
      const auto overFloor = quillory::bench::pairedRuns(
          3, [&] { benchmark::DoNotOptimize(floorOf(large)); }, [&] { benchmark::DoNotOptimize(normalized(large)); });
      quillory::bench::reportPaired(state, overFloor,
                                    std::string("(information) nemo_normalize_sentence of ") + kind.name +
                                        " at 100 KB over one number-word look-up and copy per word",
                                    "floor");
    }
  }
}
BENCHMARK(BM_SpokenEnglishPerKilobyte)->Iterations(1)->Unit(benchmark::kMillisecond);

int memoryChild(const Kind& kind, std::size_t bytes) {
  const std::string text = textOf(kind, bytes);
  normalized("twenty five");  // the tables are built before the case begins
  const quillory::bench::PeakMemory peak;
  benchmark::DoNotOptimize(normalized(text));
  std::printf("%f\n", peak.addedPeakMegabytes());
  return 0;
}

void BM_SpokenEnglishPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& kind : kKinds) {
      const auto large = quillory::bench::runChildCase({"memory", kind.name, std::to_string(kLarge)});
      if (!large) {
        state.SkipWithError("memory child failed");
        return;
      }
      state.counters[std::string("peak_mb_") + (kind.name[0] == 'n' ? "numbers" : "prose")] = large->front();
      std::printf("GOAL nemo_normalize_sentence of %s, peak memory at 100 KB under 64 MB: %.1f MB\n", kind.name,
                  large->front());
    }
  }
}
BENCHMARK(BM_SpokenEnglishPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryChild(kindNamed(argv[3]), static_cast<std::size_t>(std::atol(argv[4])));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
