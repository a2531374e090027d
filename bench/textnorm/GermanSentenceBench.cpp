// German sentence inverse normalisation as the text grows: every span of up to 16 tokens is
// offered to the whole German chain, so the work per token is bounded and 10,000 tokens should
// cost ten times 1,000. The last 15 positions of any text offer fewer spans, which at 100 tokens
// is a large enough share that a linear loop costs 10.26 times as much for 1,000 tokens as for
// 100 (counted in instructions); at 10,000 over 1,000 it costs 10.04 times as much.
// Not run by the tests: build/default/bench/textnorm/bench_textnorm_german
#include "bench/support/PairedRuns.h"
#include "textnorm/core/SpokenToWritten.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Running German with money, dates, times, measures, negatives and plain words between.
std::string germanTokens(std::size_t count) {
  const std::vector<std::string> sentence = {
      "ich",   "habe",     "fünf",    "euro",   "und",     "zwanzig",       "cent",    "bezahlt", "am",
      "erster", "mai",     "zweitausendvierundzwanzig",   "um",      "vierzehn", "uhr",    "dreißig", "waren",
      "es",    "minus",    "fünf",    "grad",   "die",     "strecke",       "war",     "zehn",    "kilometer",
      "lang",  "und",      "drei",    "viertel", "liter",  "kosten",        "zweihundertdreiundvierzig", "dollar",
      "halb",  "drei",     "kommt",   "der",    "zwanzigste", "gast",       "null",    "drei",    "null",
      "eins",  "zwei",     "drei",    "vier",   "fünf",    "sechs",         "sieben",  "danke"};
  std::string out;
  for (std::size_t k = 0; k < count; ++k) out += sentence[k % sentence.size()] + " ";
  return out;
}

void BM_GermanSentenceGrowth(benchmark::State& state) {
  const std::string thousand = germanTokens(1000), tenThousand = germanTokens(10000);
  for (auto _ : state) {
    // The 1,000 tokens are normalised ten times a round, so that both sides run about as long and
    // the load of a shared machine falls on them alike; the ratio is to one of the ten.
    const auto result = quillory::bench::pairedMeasures(
        11,
        [&] {
          return quillory::bench::millisecondsOf([&] {
                   for (int k = 0; k < 10; ++k) {
                     benchmark::DoNotOptimize(textnorm::normalize_sentence_with_max_span_lang(thousand, "de", 16));
                   }
                 }) /
                 10;
        },
        [&] {
          return quillory::bench::millisecondsOf(
              [&] { benchmark::DoNotOptimize(textnorm::normalize_sentence_with_max_span_lang(tenThousand, "de", 16)); });
        });
    quillory::bench::reportPaired(state, result, "German sentence of 10,000 tokens over 1,000, at most 10.5x",
                                  "1,000 tokens");
  }
}
BENCHMARK(BM_GermanSentenceGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
