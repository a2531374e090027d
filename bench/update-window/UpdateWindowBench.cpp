// The release notes' markup on the window's thread, for notes as large as the feed may be
// (1 MiB), made of marks that never close: against escaping the same text, which the markup
// cannot do with less work. The goal holds the markup to the same order as the escaping.
#include <benchmark/benchmark.h>

#include <QString>

#include "app/update-window/NoteMarkup.h"
#include "bench/support/PairedRuns.h"

namespace quillory {
namespace {

constexpr int kFeedChars = 1 << 20;

QString filled(const QString& unit) { return unit.repeated(kFeedChars / unit.size()); }

void BM_OpenMarksAgainstEscaping(benchmark::State& state) {
  const QString notes[] = {filled("["), filled("_a "), filled("*a "), filled("[]("), filled("`")};
  bench::PairedResult worst;
  for (auto _ : state) {
    for (const QString& text : notes) {
      const auto result = bench::pairedRuns(
          5, [&] { benchmark::DoNotOptimize(plainMarkup(text)); }, [&] { benchmark::DoNotOptimize(noteMarkup(text)); });
      if (result.ratio > worst.ratio) worst = result;
    }
  }
  bench::reportPaired(state, worst, "1 MiB of release notes of open marks, markup within 50x of escaping them",
                      "escaping");
}
BENCHMARK(BM_OpenMarksAgainstEscaping)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
