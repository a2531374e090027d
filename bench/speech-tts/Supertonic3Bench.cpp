// Supertonic-3 on a text of 10,000 characters, over models of the real widths (random weights):
// - the manager's time against the least work it must do: the bare replay of its own model calls
//   (a Session::Run loop over the engine's sessions fed the recorded inputs) and the waveform, the
//   vocoder's outputs, gathered into one fresh vector of the result's length (the audio the
//   manager returns in memory its caller owns; the replay alone dropped every output), in paired
//   rounds, in each of seven fresh processes ("--child bare-rounds"); the figure is the median of
//   the processes' ratios. Goal: at most 5 % above.
// - the text side alone (chunking and preprocessing every chunk into its id row) against the
//   model time of the same synthesis. Goal: at most 1 % of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

#include "bench/support/BareSessionComparison.h"
#include "speech/runtime/HugePages.h"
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
  std::size_t speak() {
    const auto result = manager.synthesize(tenThousandCharacters(), "en", style);
    benchmark::DoNotOptimize(result.samples.data());
    return result.samples.size();
  }
};

// One round of the floor: the replay, with the vocoder's outputs gathered into one fresh result of
// the engine's length, the default pause between chunks written as zeros. The result is faulted in
// at once, in huge pages where the kernel has them (the cheapest way to first touch 100 MB; page
// by page it cost several times more), and the samples copied are as many in all as the engine
// returns (it cuts each waveform at its predicted length: the last outputs here are cut instead).
void gatherWaveforms(quillory::bench::BareSessions& bare, const quillory::bench::RecordingModel* vocoder,
                     std::size_t chunks, std::size_t samples) {
  const auto pause = static_cast<std::size_t>(44100.0F * Supertonic3Constants::defaultSilenceDuration);
  std::vector<float> result;
  result.reserve(samples);
  adviseHugePages(result.data(), samples * sizeof(float));
  populateForWriting(result.data(), samples * sizeof(float));
  std::size_t chunk = 0;
  bare.run([&](const quillory::bench::RecordingModel& model, const std::vector<std::string>& names,
               std::vector<Ort::Value>& outputs) {
    if (&model != vocoder) return;
    if (chunk++ > 0) result.insert(result.end(), pause, 0.0F);
    const auto wav = quillory::bench::BareSessions::floats(names, outputs, "wav");
    const std::size_t room = samples - result.size() - pause * (chunks - chunk);
    result.insert(result.end(), wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(std::min(wav.size(), room)));
  });
  if (result.size() != samples) throw std::runtime_error("the gathered waveform differs from the engine's in length");
  benchmark::DoNotOptimize(result.data());
}

// Seven fresh processes of at least 9 paired rounds of about 2.5 s each (see
// compareInFreshProcesses): one process of some 50 rounds gave 1.01x-1.06x from run to run.
void BM_Supertonic3AgainstBareSessions(benchmark::State& state) {
  quillory::bench::compareInFreshProcesses(
      state, "Supertonic-3 10,000 characters, time vs bare Session::Run loop gathering the waveform <= 1.05",
      "bare-rounds", 7);
}
BENCHMARK(BM_Supertonic3AgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A fresh process's paired rounds of the comparison above.
int bareRoundsChild() {
  Engine engine;
  const std::size_t samples = engine.speak();
  const quillory::bench::RecordingModel* vocoder = engine.loader.loadedFrom("Vocoder");
  if (!vocoder) return 1;
  const std::size_t chunks = Supertonic3TextChunker::chunksForModel(tenThousandCharacters(), "en").size();
  quillory::bench::printBareSessionResult(quillory::bench::measureAgainstBareSessions(
      engine.loader.wrappers, engine.loader.log, [&] { engine.speak(); },
      quillory::bench::Settling{.least = 9, .most = 61, .budgetSeconds = 20},
      quillory::bench::BareSessions::Sessions::engines,
      [&](quillory::bench::BareSessions& bare) { gatherWaveforms(bare, vocoder, chunks, samples); }));
  return 0;
}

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

int main(int argc, char** argv) {
  if (quillory::bench::isChildCase(argc, argv, "bare-rounds")) return bareRoundsChild();
  return quillory::bench::runBenchmarks(argc, argv);
}
