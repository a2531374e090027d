// The SenseVoice and Paraformer recognisers' cost outside the model calls, on 10 minutes of tones
// through their tone model sets (real ONNX Runtime sessions). Ten minutes is past both encoders'
// limits, so the time includes cutting the audio at pauses and joining the pieces.
//
// The baseline is a bare loop of Ort::Session::Run over sessions of the same files, fed the inputs
// the recogniser gave its models (recorded once, made into runtime values before any timing);
// recogniser and bare loop run in alternating rounds. Goal: the recogniser's time at most 5 % above
// the bare loop.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
#include "speech/asr/paraformer/ParaformerManager.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/asr/sensevoice/SenseVoiceManager.h"

namespace {

namespace fs = std::filesystem;
using namespace sonwick;
using quillory::bench::RecordingModel;
using quillory::bench::compareWithBareSessions;
using quillory::bench::wrapModel;

constexpr std::size_t tenMinutesOfFrames = 10000;  // 60 ms frames

// Ten minutes of the six tones in turn, two frames on and two off.
const std::vector<float>& tenMinutes() {
  static const std::vector<float> audio = testing::toneFrames(
      testing::toneSequence({0, 1, 2, 3, 4, 5}, tenMinutesOfFrames, 2, 2), tenMinutesOfFrames);
  return audio;
}

void BM_SenseVoiceTenMinutesAgainstBareSessions(benchmark::State& state) {
  const fs::path folder = testing::offlineToneFolder("sensevoice-small");
  auto models = SenseVoiceModels::load(folder, SenseVoiceEncoderPrecision::fp16);
  quillory::bench::CallLog log;
  const std::vector<std::shared_ptr<RecordingModel>> wrappers{
      wrapModel(models.preprocessor, folder / "SenseVoicePreprocessor.mlmodelc", log),
      wrapModel(models.encoder, folder / "SenseVoiceSmall.mlmodelc", log)};
  SenseVoiceManager manager(std::move(models), SenseVoiceConfig::defaultLanguage, SenseVoiceConfig::defaultTextNorm);
  compareWithBareSessions(state, "SenseVoice 10 min of tones, time vs bare Session::Run loop <= 1.05", wrappers, log,
                          [&] { benchmark::DoNotOptimize(manager.transcribeDetailed(tenMinutes()).text); });
}
BENCHMARK(BM_SenseVoiceTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParaformerTenMinutesAgainstBareSessions(benchmark::State& state) {
  const fs::path folder = testing::offlineToneFolder("paraformer-large-zh");
  auto models = ParaformerModels::load(folder, ParaformerPrecision::fp16);
  quillory::bench::CallLog log;
  const std::vector<std::shared_ptr<RecordingModel>> wrappers{
      wrapModel(models.preprocessor, folder / "ParaformerPreprocessor.mlmodelc", log),
      wrapModel(models.encoder, folder / "ParaformerEncoder.mlmodelc", log),
      wrapModel(models.cifAlphas, folder / "ParaformerCifAlphas.mlmodelc", log),
      wrapModel(models.decoder, folder / "ParaformerDecoder.mlmodelc", log)};
  ParaformerManager manager(std::move(models));
  compareWithBareSessions(state, "Paraformer 10 min of tones with timestamps, time vs bare Session::Run loop <= 1.05",
                          wrappers, log,
                          [&] { benchmark::DoNotOptimize(manager.transcribeWithTimestamps(tenMinutes()).size()); });
}
BENCHMARK(BM_ParaformerTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
