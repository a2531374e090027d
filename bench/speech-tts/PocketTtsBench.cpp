// PocketTTS over models of the real widths (random weights, tools/make_pockettts_tone_models.py
// --wide), the 6-layer german pack with 512-position key/value caches:
// - per-frame work outside the model calls: a streamed text against the least work it must do:
//   the bare replay of its own model calls (a Session::Run loop over the engine's sessions fed the
//   recorded inputs) and each frame's samples, the Mimi decoder's [1, 1, 1920] output, copied into
//   a vector of its own (the frame the consumer gets; the replay alone dropped every output), in
//   paired rounds, in each of seven fresh processes ("--child bare-rounds"); the figure is the
//   median of the processes' ratios. The hand-over of each frame to the consumer's thread is the
//   case's own cost. Goal: at most 5 % above.
// - first-frame latency of a 2,000-word text against a 10-word text, in paired rounds. Goal: at
//   most 20 % above (only the first chunk may be conditioned before the first frame).
// - peak memory of a long session (400 sentences fed one by one) against a short one (5), each in
//   a fresh process ("--child session-memory <sentences>"), above the loaded engine, while the
//   consumer drops every frame as it comes: the output samples are not counted. Goal: the long
//   session's peak at most 1.1x the short one's (a session that kept its text, frames or caches
//   would grow with the text; the long text's samples are printed for scale).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "bench/support/BareSessionComparison.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PeakMemory.h"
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

// Seven fresh processes of some 20-60 paired rounds of about 0.25 s each (see
// compareInFreshProcesses): one process's ratio swung from 0.93x to 1.14x from run to run, with
// the time outside the calls steady at 2-2.5 %.
void BM_PocketTtsAgainstBareSessions(benchmark::State& state) {
  quillory::bench::compareInFreshProcesses(
      state, "PocketTTS 40 words streamed, time vs bare Session::Run loop handing out the frames <= 1.05",
      "bare-rounds", 7);
}
BENCHMARK(BM_PocketTtsAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A fresh process's paired rounds of the comparison above.
int bareRoundsChild() {
  Engine engine;
  const std::string text = words(40);
  const quillory::bench::RecordingModel* mimi = engine.loader.loadedFrom("mimi_decoder");
  if (!mimi) return 1;
  const auto floor = [mimi](quillory::bench::BareSessions& bare) {
    bare.run([&](const quillory::bench::RecordingModel& model, const std::vector<std::string>&,
                 std::vector<Ort::Value>& outputs) {
      if (&model != mimi) return;
      for (const Ort::Value& output : outputs) {
        if (output.GetTensorTypeAndShapeInfo().GetShape() != std::vector<std::int64_t>{1, 1, 1920}) continue;
        const float* values = quillory::bench::BareSessions::floats(output).data();
        std::vector<float> frame(values, values + 1920);
        benchmark::DoNotOptimize(frame.data());
        break;
      }
    });
  };
  quillory::bench::printBareSessionResult(quillory::bench::measureAgainstBareSessions(
      engine.loader.wrappers, engine.loader.log, [&] { engine.speak(text); },
      quillory::bench::Settling{.least = 21, .most = 61, .budgetSeconds = 15},
      quillory::bench::BareSessions::Sessions::engines, floor));
  return 0;
}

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
    // Rounds of some 60 ms whose ratios spread by a third under load: 7 of them gave 1.03x-1.32x
    // from run to run; as many as settle the median, up to 401 or 60 s.
    const auto result = quillory::bench::pairedMeasures(
        quillory::bench::Settling{.least = 21, .most = 401, .budgetSeconds = 60},
        [&] { return firstFrame(shortText); }, [&] { return firstFrame(longText); });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "PocketTTS first frame of 2,000 words vs 10 words <= 1.20",
                                  "10 words");
  }
}
BENCHMARK(BM_PocketTtsFirstFrameLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PocketTtsSessionPeakMemory(benchmark::State& state) {
  constexpr int shortSentences = 5, longSentences = 400;
  for (auto _ : state) {
    const auto small = quillory::bench::runChildCase({"session-memory", std::to_string(shortSentences)});
    const auto large = quillory::bench::runChildCase({"session-memory", std::to_string(longSentences)});
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->at(0) / small->at(0);
    state.counters["ratio"] = ratio;
    std::printf("GOAL PocketTTS session peak memory beyond the output samples, %d sentences over %d, at most 1.1x: "
                "%.2fx (%.1f MiB vs %.1f MiB; the long session's samples %.1f MiB, the short one's %.2f MiB)\n",
                longSentences, shortSentences, ratio, large->at(0), small->at(0), large->at(1), small->at(1));
  }
}
BENCHMARK(BM_PocketTtsSessionPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

// A fresh process's case: the peak a session of `sentences` sentences adds to the loaded engine,
// then the megabytes of samples it produced.
int sessionMemoryChild(int sentences) {
  Engine engine;
  const quillory::bench::PeakMemory peak;
  std::size_t samples = 0;
  {
    auto session = engine.manager.makeSession(std::nullopt, 0.7f, 7);
    auto frames = session->frames();
    for (int i = 0; i < sentences; ++i) session->enqueue(words(11));
    session->finish();
    while (auto frame = frames->next()) samples += frame->samples.size();
  }
  std::printf("%f %f\n", peak.addedPeakMegabytes(), static_cast<double>(samples * sizeof(float)) / (1024.0 * 1024.0));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (quillory::bench::isChildCase(argc, argv, "session-memory", 1)) return sessionMemoryChild(std::atoi(argv[3]));
  if (quillory::bench::isChildCase(argc, argv, "bare-rounds")) return bareRoundsChild();
  return quillory::bench::runBenchmarks(argc, argv);
}
