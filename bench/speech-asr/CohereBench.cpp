// The Cohere recogniser's cost outside its model calls, on 10 minutes of tones through the tone
// model folder (real ONNX Runtime sessions): windows of 35 s every 30 s, each with its front end,
// encoder run and decoder loop, and the join of their tokens. The baseline is a bare loop of
// Ort::Session::Run over sessions of the same files fed the recorded inputs; the two run in
// alternating rounds. Goal: at most 5 % above the bare loop.
//
// The front end alone against AudioMelSpectrogram (FFTW as well) on the same 35 s, with the
// same window, filter bank and hop: goal at most 1.5 times its time.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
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
  auto encoder = quillory::bench::wrapModel(models.encoder, folder / "cohere_encoder.mlmodelc", log);
  auto decoder = quillory::bench::wrapModel(models.decoder, folder / "cohere_decoder_cache_external_v3.mlmodelc", log);
  const CoherePipeline pipeline(std::make_shared<CohereMelSpectrogram>(CohereMelSpectrogram::forModel()));
  quillory::bench::compareWithBareSessions(
      state, "Cohere 10 min of tones, time vs bare Session::Run loop <= 1.05", {encoder, decoder}, log, [&] {
        benchmark::DoNotOptimize(pipeline.transcribe(tenMinutes(), models, CohereAsrConfig::Language::english).text);
      });
  // The front end is the engine's own work outside the models; against the tone models' few
  // microseconds per call it is most of that time, so its share is reported beside the goal.
  const CohereMelSpectrogram mel(CohereMelSpectrogram::forModel());
  const std::span<const float> audio = tenMinutes();
  state.counters["front_end_ms"] = quillory::bench::millisecondsOf([&] {
    for (std::size_t begin = 0; begin < audio.size(); begin += 480000) {
      const std::size_t length = std::min<std::size_t>(560000, audio.size() - begin);
      if (begin > 0 && length <= 80000) break;
      benchmark::DoNotOptimize(mel.compute(audio.subspan(begin, length)).mel.data());
    }
  });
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
