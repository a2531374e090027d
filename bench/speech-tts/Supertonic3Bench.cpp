// Supertonic-3 on a text of 10,000 characters, over models of the real widths (random weights):
// - the manager's time against the bare replay of its own model calls (a Session::Run loop over
//   sessions of the same files fed the recorded inputs), in paired rounds. Goal: at most 5 % above.
// - the text side alone (chunking and preprocessing every chunk into its id row) against the
//   model time of the same synthesis. Goal: at most 1 % of it.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
#include "speech/tts/supertonic3/Supertonic3Manager.h"
#include "speech/tts/supertonic3/Supertonic3ResourceDownloader.h"
#include "speech/tts/supertonic3/Supertonic3TextChunker.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;

const std::string& tenThousandCharacters() {
  static const std::string text = [] {
    const std::string sentences[] = {
        "The committee met on Tuesday, and after a long discussion it agreed on the plan. ",
        "Prices rose again, e.g., for bread, milk and coffee; nobody was surprised. ",
        "She walked to the station \u2014 it was raining \u2014 and caught the last train home! ",
        "Caf\u00e9 owners said the na\u00efve forecast was wrong. Was it? ",
    };
    std::string all;
    for (std::size_t i = 0; all.size() < 10000; ++i) all += sentences[i % 4];
    all.resize(10000);
    return all;
  }();
  return text;
}

struct Engine {
  quillory::bench::RecordingLoader loader;
  Supertonic3Manager manager{std::filesystem::path(SUPERTONIC_WIDE_FIXTURE), ml::ComputeUnits::cpuOnly,
                             Supertonic3VectorEstimator::dynamic(Supertonic3Quantization::int8), loader};
  Supertonic3VoiceStyle style =
      Supertonic3ResourceDownloader::loadVoiceStyle(Supertonic3Voice::m1, std::filesystem::path(SUPERTONIC_WIDE_FIXTURE));
  Engine() { manager.initialize(); }
  void speak() { benchmark::DoNotOptimize(manager.synthesize(tenThousandCharacters(), "en", style).samples.data()); }
};

void BM_Supertonic3AgainstBareSessions(benchmark::State& state) {
  Engine engine;
  quillory::bench::compareWithBareSessions(state, "Supertonic-3 10,000 characters, time vs bare Session::Run loop <= 1.05",
                                           engine.loader.wrappers, engine.loader.log, [&] { engine.speak(); },
                                           quillory::bench::Settling{}, quillory::bench::BareSessions::Sessions::engines);
}
BENCHMARK(BM_Supertonic3AgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Supertonic3TextSideAgainstModelTime(benchmark::State& state) {
  Engine engine;
  const Supertonic3UnicodeProcessor processor(
      Supertonic3UnicodeProcessor::readIndexer(std::filesystem::path(SUPERTONIC_WIDE_FIXTURE) / "supertonic-3" /
                                               "unicode_indexer.json"));
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        3,
        [&] {
          engine.loader.clearSeconds();
          engine.speak();
          return engine.loader.modelSeconds() * 1000;
        },
        [&] {
          return quillory::bench::millisecondsOf([&] {
            for (const auto& chunk : Supertonic3TextChunker::chunksForModel(tenThousandCharacters(), "en")) {
              benchmark::DoNotOptimize(processor.process({chunk}, {"en"}).textIds.data());
            }
          });
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Supertonic-3 text side of 10,000 characters vs model time <= 0.01",
                                  "model calls of the synthesis");
  }
}
BENCHMARK(BM_Supertonic3TextSideAgainstModelTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
