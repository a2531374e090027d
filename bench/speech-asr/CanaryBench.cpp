// The Canary recogniser's cost outside the model calls, on 10 minutes of tones through its tone
// model set (real ONNX Runtime sessions): fifty overlapping windows, each with a preprocessor, an
// encoder and a decoder and projection run per token, joined at their seams.
//
// The baseline is a bare loop of Ort::Session::Run over sessions of the same files, fed the inputs
// the recogniser gave its models (recorded once, made into runtime values before any timing);
// recogniser and bare loop run in alternating rounds. Goal: the recogniser's time at most 5 % above
// the bare loop.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/PairedRuns.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/asr/canary/CanaryManager.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"

namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using namespace sonwick;
using quillory::bench::RecordingModel;

constexpr std::size_t frameSamples = 1280;            // the tone models' frame
constexpr std::size_t tenMinutesOfFrames = 7500;      // 80 ms frames

// Ten minutes of tones, two frames on and two off, in an order that does not repeat within a window.
std::vector<float> tenMinutes() {
  std::vector<int> order;
  for (unsigned state = 11; order.size() < 500;) {
    state = state * 1103515245u + 12345u;
    order.push_back(static_cast<int>((state >> 16) % 6));
  }
  return testing::toneFrames(testing::toneSequence(order, tenMinutesOfFrames, 2, 2), tenMinutesOfFrames,
                             frameSamples);
}

void BM_CanaryTenMinutesAgainstBareSessions(benchmark::State& state) {
  const fs::path folder = testing::offlineToneFolder("canary-1b-v2");
  auto models = CanaryModels::load(folder, CanaryPrecision::int4);
  quillory::bench::CallLog log;
  std::vector<std::shared_ptr<RecordingModel>> wrappers;
  for (auto [slot, name] : {std::pair{&models.preprocessor, "Preprocessor"}, {&models.encoder, "EncoderInt4"},
                            {&models.decoder, "DecoderInt4"}, {&models.projection, "Projection"}}) {
    auto wrapper = std::make_shared<RecordingModel>(*slot, folder / (std::string(name) + ".mlmodelc") / "model.onnx", log);
    *slot = wrapper;
    wrappers.push_back(wrapper);
  }
  CanaryManager manager(std::move(models), std::vector<std::int32_t>(CanaryConfig::promptEnTranscribePnc.begin(),
                                                                     CanaryConfig::promptEnTranscribePnc.end()));
  const auto audio = tenMinutes();
  const auto recognise = [&] { benchmark::DoNotOptimize(manager.transcribe(audio)); };

  for (auto& w : wrappers) w->recording = true;
  recognise();
  for (auto& w : wrappers) w->recording = false;
  quillory::bench::BareSessions bare(log);
  bare.run();
  double inside = 0, whole = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { bare.run(); },
        [&] {
          for (auto& w : wrappers) w->seconds = 0;
          const auto start = std::chrono::steady_clock::now();
          recognise();
          whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          for (auto& w : wrappers) inside += w->seconds;
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Canary 10 min of tones, time vs bare Session::Run loop <= 1.05",
                                  "bare Session::Run loop");
    state.counters["outside_models_pct"] = (whole - inside) / inside * 100;
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}
BENCHMARK(BM_CanaryTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
