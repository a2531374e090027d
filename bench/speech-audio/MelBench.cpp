// Log-mel frames per second over one hour of 16 kHz audio, whole and in 30-second pieces, each
// against a bare FFTW loop over the same frames (window, transform, power: the limit the mel
// path can approach). The ratio of the two in one run is the figure that counts.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"

namespace {

const std::vector<float>& oneHour() {
  static const std::vector<float> samples = [] {
    std::vector<float> s(16000ull * 3600);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = 0.3f * std::sin(0.17f * static_cast<float>(i % 100000)) + noise(random);
    return s;
  }();
  return samples;
}

constexpr std::size_t kPiece = 16000 * 30;

// The input in pieces of `piece` samples (the whole hour when 0).
std::vector<std::span<const float>> pieces(std::size_t piece) {
  const auto& audio = oneHour();
  if (piece == 0) return {std::span<const float>(audio)};
  std::vector<std::span<const float>> out;
  for (std::size_t at = 0; at < audio.size(); at += piece) {
    out.emplace_back(audio.data() + at, std::min(piece, audio.size() - at));
  }
  return out;
}

// A fresh result for every call, as a one-off caller gets it.
void BM_LogMel(benchmark::State& state) {
  const auto parts = pieces(static_cast<std::size_t>(state.range(0)));
  sonwick::AudioMelSpectrogram mel;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (const auto& part : parts) {
      auto result = mel.computeFlat(part);
      frames += result.melLength;
      benchmark::DoNotOptimize(result.mel.data());
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// One result buffer for every piece, as a caller that analyses piece after piece keeps it.
void BM_LogMelReused(benchmark::State& state) {
  const auto parts = pieces(static_cast<std::size_t>(state.range(0)));
  sonwick::AudioMelSpectrogram mel;
  sonwick::AudioMelSpectrogram::FlatResult result;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (const auto& part : parts) {
      mel.computeFlatInto(result, part);
      frames += result.melLength;
      benchmark::DoNotOptimize(result.mel.data());
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_BareFftw(benchmark::State& state) {
  const auto parts = pieces(static_cast<std::size_t>(state.range(0)));
  constexpr int n = 512, hop = 160, win = 400, offset = (n - win) / 2;
  std::vector<float> window(win);
  for (int i = 0; i < win; ++i) window[i] = 0.5f * (1.0f - std::cos(6.2831855f * static_cast<float>(i) / (win - 1)));
  float* frame = fftwf_alloc_real(n);
  fftwf_complex* spectrum = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, frame, spectrum, FFTW_ESTIMATE);
  std::vector<float> power(n / 2 + 1);
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (const auto& audio : parts) {
      // The same frame count as the centre-padded mel path.
      const std::int64_t total = (static_cast<std::int64_t>(audio.size()) + 2 * (n / 2) - win) / hop + 1;
      for (std::int64_t t = 0; t < total; ++t) {
        std::fill(frame, frame + n, 0.0f);
        const std::int64_t start = t * hop - n / 2 + offset;
        for (int j = 0; j < win; ++j) {
          const std::int64_t i = start + j;
          if (i >= 0 && i < static_cast<std::int64_t>(audio.size()))
            frame[offset + j] = audio[static_cast<std::size_t>(i)] * window[j];
        }
        fftwf_execute(plan);
        for (int k = 0; k <= n / 2; ++k) power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
        benchmark::DoNotOptimize(power.data());
      }
      frames += total;
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  fftwf_destroy_plan(plan);
  fftwf_free(frame);
  fftwf_free(spectrum);
}

}  // namespace

BENCHMARK(BM_BareFftw)->Name("BM_BareFftw/oneHour")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogMel)->Name("BM_LogMel/oneHour")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareFftw)->Name("BM_BareFftw/pieces30s")->Arg(kPiece)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogMel)->Name("BM_LogMel/pieces30s")->Arg(kPiece)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogMelReused)
    ->Name("BM_LogMelReused/pieces30s")
    ->Arg(kPiece)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
