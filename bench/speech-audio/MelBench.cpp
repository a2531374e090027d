// Log-mel frames per second over one hour of 16 kHz audio, against a bare FFTW loop over the
// same frames (window, transform, power: the limit the mel path can approach).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"

namespace {

const std::vector<float>& oneHour() {
  static const std::vector<float> samples = [] {
    std::vector<float> s(16000ull * 3600);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.17f * static_cast<float>(i % 100000)) + noise(random);
    return s;
  }();
  return samples;
}

void BM_LogMelOneHour(benchmark::State& state) {
  const auto& audio = oneHour();
  sonwick::AudioMelSpectrogram mel;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto result = mel.computeFlat(audio);
    frames += result.melLength;
    benchmark::DoNotOptimize(result.mel.data());
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_BareFftwOneHour(benchmark::State& state) {
  const auto& audio = oneHour();
  constexpr int n = 512, hop = 160, win = 400, offset = (n - win) / 2;
  std::vector<float> window(win);
  for (int i = 0; i < win; ++i) window[i] = 0.5f * (1.0f - std::cos(6.2831855f * static_cast<float>(i) / (win - 1)));
  float* frame = fftwf_alloc_real(n);
  fftwf_complex* spectrum = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, frame, spectrum, FFTW_ESTIMATE);
  std::vector<float> power(n / 2 + 1);
  // The same frame count as the centre-padded mel path.
  const std::int64_t total = (static_cast<std::int64_t>(audio.size()) + 2 * (n / 2) - win) / hop + 1;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (std::int64_t t = 0; t < total; ++t) {
      std::fill(frame, frame + n, 0.0f);
      const std::int64_t start = t * hop - n / 2 + offset;
      for (int j = 0; j < win; ++j) {
        const std::int64_t i = start + j;
        if (i >= 0 && i < static_cast<std::int64_t>(audio.size())) frame[offset + j] = audio[static_cast<std::size_t>(i)] * window[j];
      }
      fftwf_execute(plan);
      for (int k = 0; k <= n / 2; ++k) power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
      benchmark::DoNotOptimize(power.data());
    }
    frames += total;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  fftwf_destroy_plan(plan);
  fftwf_free(frame);
  fftwf_free(spectrum);
}

}  // namespace

BENCHMARK(BM_LogMelOneHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BareFftwOneHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
