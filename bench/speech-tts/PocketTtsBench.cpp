// PocketTTS over models of the real widths (random weights, tools/make_pockettts_tone_models.py
// --wide), the 6-layer german pack with 512-position key/value caches:
// - per-frame work outside the model calls: a streamed text against the bare replay of its own
//   model calls (a Session::Run loop over sessions of the same files fed the recorded inputs), in
//   paired rounds. Goal: at most 5 % above.
// - first-frame latency of a 2,000-word text against a 10-word text, in paired rounds. Goal: at
//   most 20 % above (only the first chunk may be conditioned before the first frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/BareSessionComparison.h"
#include "speech/models/ModelHub.h"
#include "speech/tts/pockettts/PocketTtsManager.h"

namespace {

using namespace sonwick;

std::string words(int count) {
  static const char* pool[] = {"die", "Sonne", "scheint", "heute", "sehr", "hell", "und", "wir", "gehen", "spazieren"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += (i ? " " : "") + std::string(pool[i % 10]);
    if (i % 12 == 11) text += ".";
  }
  return text + ".";
}

struct Engine {
  quillory::bench::RecordingLoader loader;
  PocketTtsManager manager;
  explicit Engine()
      : manager(
            [] {
              ModelHub::setOfflineMode(true);  // the cache is complete
              PocketTtsManager::Options options;
              options.language = PocketTtsLanguage::german;
              options.directory = std::filesystem::path(POCKETTTS_WIDE_FIXTURE);
              options.computeUnits = PocketTtsComputeUnits::uniform(ComputeUnits::cpuOnly);
              return options;
            }(),
            loader) {
    manager.initialize();
  }
  void speak(const std::string& text) {
    PocketTtsManager::Synthesis options;
    options.temperature = 0.7f;
    auto stream = manager.synthesizeStreaming(text, options);
    while (auto frame = stream->next()) benchmark::DoNotOptimize(frame->samples.data());
  }
};

void BM_PocketTtsAgainstBareSessions(benchmark::State& state) {
  Engine engine;
  const std::string text = words(40);
  quillory::bench::compareWithBareSessions(state, "PocketTTS 40 words streamed, time vs bare Session::Run loop <= 1.05",
                                           engine.loader.wrappers, engine.loader.log, [&] { engine.speak(text); });
}
BENCHMARK(BM_PocketTtsAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PocketTtsFirstFrameLatency(benchmark::State& state) {
  Engine engine;
  const std::string shortText = words(10), longText = words(2000);
  const auto firstFrame = [&](const std::string& text) {
    PocketTtsManager::Synthesis options;
    options.temperature = 0.7f;
    const auto start = std::chrono::steady_clock::now();
    auto stream = engine.manager.synthesizeStreaming(text, options);
    const auto frame = stream->next();
    benchmark::DoNotOptimize(frame->samples.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };  // dropping the stream stops the rest of the text
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        7, [&] { return firstFrame(shortText); }, [&] { return firstFrame(longText); });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "PocketTTS first frame of 2,000 words vs 10 words <= 1.20",
                                  "10 words");
  }
}
BENCHMARK(BM_PocketTtsFirstFrameLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
