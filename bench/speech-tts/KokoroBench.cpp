// Kokoro over stage models of the real widths (random weights), on phoneme text that the Japanese
// front end passes through as it is:
// - the manager's time on a text of three chunks against the least work it must do: the bare
//   replay of its own model calls (a Session::Run loop over the engine's sessions fed the recorded
//   inputs) and each chunk's audio, the tail's output, copied into one fresh vector of the whole's
//   length (the joined audio the manager returns in memory its caller owns; the replay alone
//   dropped every output), in paired rounds, in each of seven fresh processes ("--child
//   bare-rounds"); the figure is the median of the processes' ratios. Goal: at most 5 % above.
// - the time per chunk of a text of 100 chunks against the time of a text of one chunk. Goal: at
//   most 10 % above.
// - the peak memory a text of 100 chunks adds beyond its own output samples against that of a text
//   of 10 chunks (past the engine's working set), each in a fresh process ("--child text-memory <chunks>") over an engine that has
//   already spoken once. Goal: at most 1.1x (a synthesis that held every chunk's samples before
//   joining them, or moved the whole as it grew, would add about its output again).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "bench/support/BareSessionComparison.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PeakMemory.h"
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

// Seven fresh processes of some 20-60 paired rounds of about 0.2 s each (see
// compareInFreshProcesses), where one process of up to 400 rounds gave 1.00x-1.06x from run to run.
void BM_KokoroAgainstBareSessions(benchmark::State& state) {
  quillory::bench::compareInFreshProcesses(
      state, "Kokoro 3 chunks, time vs bare Session::Run loop gathering the audio <= 1.05", "bare-rounds", 7);
}
BENCHMARK(BM_KokoroAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A fresh process's paired rounds of the comparison above.
int bareRoundsChild() {
  Engine engine;
  const std::string text = chunks(3);
  const std::size_t samples = engine.manager.synthesizeDetailed(text).samples.size();
  const quillory::bench::RecordingModel* tail = engine.loader.loadedFrom("KokoroTail");
  if (!tail) return 1;
  const auto floor = [&](quillory::bench::BareSessions& bare) {
    std::vector<float> joined;
    joined.reserve(samples);
    bare.run([&](const quillory::bench::RecordingModel& model, const std::vector<std::string>& names,
                 std::vector<Ort::Value>& outputs) {
      if (&model != tail) return;
      const auto audio = quillory::bench::BareSessions::floats(names, outputs, "audio");
      joined.insert(joined.end(), audio.begin(), audio.end());
    });
    benchmark::DoNotOptimize(joined.data());
  };
  quillory::bench::printBareSessionResult(quillory::bench::measureAgainstBareSessions(
      engine.loader.wrappers, engine.loader.log, [&] { engine.speak(text); },
      quillory::bench::Settling{.least = 21, .most = 61, .budgetSeconds = 15},
      quillory::bench::BareSessions::Sessions::engines, floor));
  return 0;
}

void BM_KokoroPerChunkOfALongText(benchmark::State& state) {
  Engine engine;
  const std::string one = chunks(1);
  const std::string hundred = chunks(100);
  engine.speak(one);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        quillory::bench::Settling{}, [&] { return quillory::bench::millisecondsOf([&] { engine.speak(one); }); },
        [&] { return quillory::bench::millisecondsOf([&] { engine.speak(hundred); }) / 100; });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Kokoro time per chunk of 100 chunks vs one chunk <= 1.10",
                                  "one-chunk text");
  }
}
BENCHMARK(BM_KokoroPerChunkOfALongText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KokoroPeakMemoryBeyondTheOutput(benchmark::State& state) {
  constexpr int shortChunks = 10, longChunks = 100;
  for (auto _ : state) {
    const auto small = quillory::bench::runChildCase({"text-memory", std::to_string(shortChunks)});
    const auto large = quillory::bench::runChildCase({"text-memory", std::to_string(longChunks)});
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->at(0) / small->at(0);
    state.counters["ratio"] = ratio;
    std::printf("GOAL Kokoro peak memory beyond the output samples, %d chunks over %d, at most 1.1x: "
                "%.2fx (%.1f MiB vs %.1f MiB; the long text's samples %.1f MiB, the short one's %.1f MiB)\n",
                longChunks, shortChunks, ratio, large->at(0), small->at(0), large->at(1), small->at(1));
  }
}
BENCHMARK(BM_KokoroPeakMemoryBeyondTheOutput)->Unit(benchmark::kSecond)->Iterations(1);

// A fresh process's case: the peak a text of `count` chunks adds to an engine that has spoken
// once, less its output samples; then those samples' megabytes.
int textMemoryChild(int count) {
  Engine engine;
  const std::string text = chunks(count);
  engine.speak(chunks(1));
  double outputMegabytes = 0;
  const quillory::bench::PeakMemory peak;
  {
    const auto result = engine.manager.synthesizeDetailed(text);
    outputMegabytes = static_cast<double>(result.samples.size() * sizeof(float)) / (1024.0 * 1024.0);
  }
  std::printf("%f %f\n", peak.addedPeakMegabytes() - outputMegabytes, outputMegabytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (quillory::bench::isChildCase(argc, argv, "text-memory", 1)) return textMemoryChild(std::atoi(argv[3]));
  if (quillory::bench::isChildCase(argc, argv, "bare-rounds")) return bareRoundsChild();
  return quillory::bench::runBenchmarks(argc, argv);
}
