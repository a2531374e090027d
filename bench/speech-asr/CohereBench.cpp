// The Cohere recogniser's cost outside its model calls, on 10 minutes of tones through the tone
// model folder (real ONNX Runtime sessions): windows of 35 s every 30 s, each with its front end,
// encoder run and decoder loop, and the join of their tokens. The baseline is a bare loop of
// Ort::Session::Run over sessions of the same files fed the recorded inputs; the two run in
// alternating rounds. Goal: at most 5 % above the bare loop.
//
// The front end alone against AudioMelSpectrogram (FFTW as well) on the same 35 s, with the
// same window, filter bank and hop: goal at most 1.5 times its time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/PairedRuns.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/asr/cohere/CoherePipeline.h"
#include "speech/asr/cohere/CohereToneAudio.h"
#include "speech/audio/AudioMelSpectrogram.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using quillory::bench::RecordingModel;

// Ten minutes of the six tones in turn, a burst every 3 s.
const std::vector<float>& tenMinutes() {
  static const std::vector<float> audio = [] {
    std::vector<testing::ToneBurst> bursts;
    for (int i = 0; i < 200; ++i) bursts.push_back({i % 6, 1.0 + 3.0 * i});
    return testing::cohereToneAudio(bursts, 600.0);
  }();
  return audio;
}

void BM_CohereTenMinutesAgainstBareSessions(benchmark::State& state) {
  const auto folder = testing::cohereToneFolder();
  auto models = CoherePipeline::loadModels(folder, folder, folder, CoherePipeline::DecoderVariant::v3);
  quillory::bench::CallLog log;
  auto encoder = std::make_shared<RecordingModel>(models.encoder, folder / "cohere_encoder.mlmodelc" / "model.onnx", log);
  auto decoder = std::make_shared<RecordingModel>(
      models.decoder, folder / "cohere_decoder_cache_external_v3.mlmodelc" / "model.onnx", log);
  models.encoder = encoder;
  models.decoder = decoder;
  const CoherePipeline pipeline(std::make_shared<CohereMelSpectrogram>(CohereMelSpectrogram::forModel()));
  auto recognise = [&] {
    benchmark::DoNotOptimize(pipeline.transcribe(tenMinutes(), models, CohereAsrConfig::Language::english).text);
  };

  encoder->recording = decoder->recording = true;
  recognise();
  encoder->recording = decoder->recording = false;
  quillory::bench::BareSessions bare(log);
  bare.run();
  double inside = 0, whole = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { bare.run(); },
        [&] {
          encoder->seconds = decoder->seconds = 0;
          const auto start = std::chrono::steady_clock::now();
          recognise();
          whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          inside += encoder->seconds + decoder->seconds;
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Cohere 10 min of tones, time vs bare Session::Run loop <= 1.05",
                                  "bare Session::Run loop");
    state.counters["outside_models_pct"] = (whole - inside) / inside * 100;
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}
BENCHMARK(BM_CohereTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CohereFrontEndAgainstAudioMelSpectrogram(benchmark::State& state) {
  const std::span<const float> window = std::span(tenMinutes()).first(560000);
  const CohereMelSpectrogram cohere(CohereMelSpectrogram::forModel());
  AudioMelSpectrogram reference;  // 16 kHz, 128 bands, 512-point FFT, window 400, hop 160, pre-emphasis 0.97
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        15, [&] { benchmark::DoNotOptimize(reference.computeFlat(window).mel.data()); },
        [&] { benchmark::DoNotOptimize(cohere.compute(window).mel.data()); });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Cohere front end on 35 s vs AudioMelSpectrogram <= 1.5",
                                  "AudioMelSpectrogram::computeFlat");
  }
}
BENCHMARK(BM_CohereFrontEndAgainstAudioMelSpectrogram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
