// The Canary recogniser's cost outside the model calls, on 10 minutes of tones through its tone
// model set (real ONNX Runtime sessions): fifty overlapping windows, each with a preprocessor, an
// encoder and a decoder and projection run per token, joined at their seams.
//
// The baseline is a bare loop of Ort::Session::Run over sessions of the same files, fed the inputs
// the recogniser gave its models (recorded once, made into runtime values before any timing);
// recogniser and bare loop run in alternating rounds. Goal: the recogniser's time at most 5 % above
// the bare loop.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
#include "speech/asr/canary/CanaryManager.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"

namespace {

namespace fs = std::filesystem;
using namespace sonwick;
using quillory::bench::RecordingModel;

constexpr std::size_t frameSamples = 1280;        // the tone models' frame
constexpr std::size_t tenMinutesOfFrames = 7500;  // 80 ms frames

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
  const std::vector<std::shared_ptr<RecordingModel>> wrappers{
      quillory::bench::wrapModel(models.preprocessor, folder / "Preprocessor.mlmodelc", log),
      quillory::bench::wrapModel(models.encoder, folder / "EncoderInt4.mlmodelc", log),
      quillory::bench::wrapModel(models.decoder, folder / "DecoderInt4.mlmodelc", log),
      quillory::bench::wrapModel(models.projection, folder / "Projection.mlmodelc", log)};
  CanaryManager manager(std::move(models), std::vector<std::int32_t>(CanaryConfig::promptEnTranscribePnc.begin(),
                                                                     CanaryConfig::promptEnTranscribePnc.end()));
  const auto audio = tenMinutes();
  quillory::bench::compareWithBareSessions(state, "Canary 10 min of tones, time vs bare Session::Run loop <= 1.05",
                                           wrappers, log,
                                           [&] { benchmark::DoNotOptimize(manager.transcribe(audio)); });
}
BENCHMARK(BM_CanaryTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
