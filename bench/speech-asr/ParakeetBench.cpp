// The Parakeet recogniser's cost outside the model calls, session build time per model, and peak
// memory for a 10- and a 60-minute file (real ONNX Runtime sessions).
//
// Overhead: one 15 s window is recognised, over the tone models that carry layers of random
// weights at the real widths (made by the build: make_parakeet_tone_models.py --wide), so that
// the model calls cost what real ones do, while every model call's inputs are recorded. The
// baseline is a bare loop of Ort::Session::Run over sessions of the same files, with the recorded
// inputs made into runtime values once, before any timing; recognition and bare loop run in
// alternating rounds. Goal: the recogniser's time outside the runtime's at most a few per cent.
//
// Memory: on the tone model set, each length runs in a fresh process of this program ("--memory-case <minutes>"), whose
// peak resident memory above the level it had before the recognition is the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "bench/speech-asr/ToneSpeechWav.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

using quillory::bench::RecordingModel;

// Every recorded call in the order the recogniser made it.
quillory::bench::CallLog& callLog() {
  static quillory::bench::CallLog log;
  return log;
}

struct Recorded {
  AsrModels models;
  std::vector<std::shared_ptr<RecordingModel>> wrappers;
};

std::filesystem::path wideFolder() { return PARAKEET_WIDE_FIXTURE; }

Recorded& recorded() {
  static Recorded r = [] {
    Recorded out{AsrModels::loadLocal(wideFolder(), AsrModelVersion::v3, std::nullopt,
                                      ParakeetEncoderPrecision::int8), {}};
    const std::pair<std::shared_ptr<ml::Model>*, const char*> slots[] = {
        {&out.models.preprocessor, "Preprocessor.mlmodelc"},
        {&out.models.encoder, "Encoder.mlmodelc"},
        {&out.models.decoder, "Decoder.mlmodelc"},
        {&out.models.joint, "JointDecisionv3.mlmodelc"}};
    for (const auto& [slot, name] : slots) {
      auto wrapper = std::make_shared<RecordingModel>(*slot, wideFolder() / name / "model.onnx", callLog());
      out.wrappers.push_back(wrapper);
      *slot = wrapper;
    }
    return out;
  }();
  return r;
}

// 15 s of tone words: a word every 0.8 s.
const std::vector<float>& window() {
  static const std::vector<float> samples = [] {
    std::vector<SpokenTone> words;
    for (int i = 0; i < 18; ++i) words.push_back({static_cast<ToneWord>(i % 5), 2 + 10 * i, 5});
    return speak(words, 240000);
  }();
  return samples;
}

void BM_RecogniserWindowAgainstBareSessions(benchmark::State& state) {
  Recorded& r = recorded();
  AsrManager manager(ASRConfig::defaults(), r.models);
  {
    callLog().clear();
    for (auto& w : r.wrappers) w->recording = true;
    TdtDecoderState warm = TdtDecoderState::make(2);
    manager.transcribe(std::span<const float>(window()), warm);
    for (auto& w : r.wrappers) w->recording = false;
  }
  quillory::bench::BareSessions bare(callLog());
  bare.run();  // the sessions' first run allocates their buffers
  double inside = 0, recogniser = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        15, [&] { bare.run(); },
        [&] {
          for (auto& w : r.wrappers) w->seconds = 0;
          const auto start = Clock::now();
          TdtDecoderState decoderState = TdtDecoderState::make(2);
          benchmark::DoNotOptimize(manager.transcribe(std::span<const float>(window()), decoderState).text);
          recogniser += std::chrono::duration<double>(Clock::now() - start).count();
          for (auto& w : r.wrappers) inside += w->seconds;
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "Parakeet 15 s window at the real widths, time vs bare Session::Run loop <= 1.05",
                                  "bare Session::Run loop");
    std::printf("Rounds' ratios of the window to the bare loop: quartiles %.3f and %.3f around the median %.3f\n",
                result.lowRatio, result.highRatio, result.ratio);
    const double outside = (recogniser - inside) / inside * 100;
    state.counters["outside_models_pct"] = outside;
    std::printf("GOAL Parakeet 15 s window at the real widths, time outside model calls < 5 %%: %.2f %% "
                "(%.1f ms outside, %.1f ms in model calls over %d runs)\n",
                outside, (recogniser - inside) * 1000, inside * 1000, result.rounds);
    std::fflush(stdout);
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}
BENCHMARK(BM_RecogniserWindowAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SessionBuild(benchmark::State& state) {
  static const char* names[] = {"Preprocessor.mlmodelc", "Encoder.mlmodelc", "Decoder.mlmodelc",
                                "JointDecisionv3.mlmodelc"};
  const char* name = names[state.range(0)];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(ml::onnxLoader().load(toneModelFolder() / name, {}));
}
BENCHMARK(BM_SessionBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// In the child: the models loaded, the high-water mark reset, then the file through the file
// road (disk-backed source, overlapping windows). Prints the peak above the level before, MiB.
int memoryCase(const std::filesystem::path& file) {
  AsrManager manager(ASRConfig::defaults(), AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                                                 ParakeetEncoderPrecision::int8));
  const quillory::bench::PeakMemory memory;
  TdtDecoderState decoderState = TdtDecoderState::make(2);
  benchmark::DoNotOptimize(manager.transcribe(file, decoderState).text);
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

// Peak memory of a 10- and of a 60-minute file, each in a fresh process.
void BM_FilePeakMemory(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("parakeet-bench");
  std::map<int, double> peaks;
  for (auto _ : state) {
    for (int minutes : {10, 60}) {
      const auto file = dir.path() / ("tone-" + std::to_string(minutes) + ".wav");
      quillory::bench::writeToneSpeechWav(file, 60 * static_cast<std::size_t>(minutes), false);
      const auto numbers = quillory::bench::runChildCase({"memory", file.string()});
      std::filesystem::remove(file);
      if (!numbers) {
        state.SkipWithError("the memory case did not report");
        return;
      }
      peaks[minutes] = numbers->front();
      state.counters["peak_added_MB_" + std::to_string(minutes) + "min"] = peaks[minutes];
    }
  }
  std::printf("GOAL Parakeet peak memory independent of length: 60 min %.1f MB, 10 min %.1f MB (%+.1f MB)\n",
              peaks[60], peaks[10], peaks[60] - peaks[10]);
}
BENCHMARK(BM_FilePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryCase(argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
