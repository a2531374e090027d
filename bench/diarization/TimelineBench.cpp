// The diarizer timeline fed one frame per chunk against 1,000 frames per chunk, over the same
// 100,000 frames of four speakers taking turns: the per-frame cost of the small chunks.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/support/PairedRuns.h"
#include "speech/diarization/DiarizerTimeline.h"

namespace sonwick {
namespace {

// Builds one fixed matrix of speaker probabilities, then feeds it whole through a fresh timeline
// at each of two chunk sizes, so that the paired runs differ only in how many calls carry the same
// frames.
constexpr std::size_t frames = 100000;
constexpr std::int64_t speakers = 4;

// Frame after frame, four values each. The fixed seed gives the same turns on every run. A new
// speaker is drawn in about one frame of 40, and one draw in four picks the same speaker again, so
// a turn lasts about 53 frames on average.
std::vector<float> turns() {
  std::mt19937 random(3);
  std::vector<float> values;
  values.reserve(frames * speakers);
  int active = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    if (random() % 40 == 0) active = int(random() % speakers);
    for (int s = 0; s < speakers; ++s) values.push_back(s == active ? 0.8f + float(random() % 10) / 100 : 0.05f);
  }
  return values;
}

void feed(const std::vector<float>& values, std::size_t chunkFrames) {
  auto config = DiarizerTimelineConfig::defaults(speakers, 0.08f);
  config.maxStoredFrames = 1000;
  config.minFramesOff = 2;
  DiarizerTimeline timeline(config);
  // Counted in floats, not frames: 1,000 frames make 4,000 values and 100 calls, one frame makes 4
  // values and 100,000 calls.
  const auto step = chunkFrames * speakers;
  for (std::size_t at = 0; at < values.size(); at += step)
    benchmark::DoNotOptimize(timeline.addPredictions({values.begin() + std::ptrdiff_t(at),
                                                      values.begin() + std::ptrdiff_t(std::min(at + step, values.size()))}));
}

void BM_TimelineChunkSize(benchmark::State& state) {
  // Made once, outside the timed runs.
  const auto values = turns();
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { feed(values, 1000); }, [&] { feed(values, 1); });
    quillory::bench::reportPaired(state, result, "timeline per-frame cost, 1-frame over 1,000-frame chunks, at most 2x",
                                  "1,000-frame chunks");
  }
}
BENCHMARK(BM_TimelineChunkSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonwick
