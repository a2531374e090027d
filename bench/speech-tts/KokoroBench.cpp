// Kokoro over stage models of the real widths (random weights), on phoneme text that the Japanese
// front end passes through as it is:
// - the manager's time on a text of three chunks against the bare replay of its own model calls (a
//   Session::Run loop over sessions of the same files fed the recorded inputs), in paired rounds.
//   Goal: at most 5 % above.
// - the time per chunk of a text of 100 chunks against the time of a text of one chunk. Goal: at
//   most 10 % above.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
#include "speech/models/ModelHub.h"
#include "speech/tts/kokoro/KokoroAneManager.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;

// About 500 phoneme scalars per chunk, each chunk ending at a comma.
std::string chunks(int count) {
  std::string one;
  while (one.size() < 490) one += "ca ac, ";
  std::string text;
  for (int i = 0; i < count; ++i) text += one;
  return text;
}

struct Engine {
  quillory::bench::RecordingLoader loader;
  KokoroAneManager manager{KokoroAneVariant::japanese, [this] {
                             KokoroAneManagerConfig config;
                             config.directory = std::filesystem::path(KOKORO_WIDE_FIXTURE);
                             config.computeUnits = KokoroAneComputeUnits::cpuOnly();
                             config.loader = &loader;
                             return config;
                           }()};
  Engine() {
    ModelHub::setOfflineMode(true);  // everything is in the fixture folder
    manager.initialize();
  }
  void speak(const std::string& text) { benchmark::DoNotOptimize(manager.synthesizeDetailed(text).samples.data()); }
};

void BM_KokoroAgainstBareSessions(benchmark::State& state) {
  Engine engine;
  const std::string text = chunks(3);
  engine.speak(text);
  quillory::bench::compareWithBareSessions(state, "Kokoro 3 chunks, time vs bare Session::Run loop <= 1.05",
                                           engine.loader.wrappers, engine.loader.log, [&] { engine.speak(text); });
}
BENCHMARK(BM_KokoroAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KokoroPerChunkOfALongText(benchmark::State& state) {
  Engine engine;
  const std::string one = chunks(1);
  const std::string hundred = chunks(100);
  engine.speak(one);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        3, [&] { return quillory::bench::millisecondsOf([&] { engine.speak(one); }); },
        [&] { return quillory::bench::millisecondsOf([&] { engine.speak(hundred); }) / 100; });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Kokoro time per chunk of 100 chunks vs one chunk <= 1.10",
                                  "one-chunk text");
  }
}
BENCHMARK(BM_KokoroPerChunkOfALongText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
