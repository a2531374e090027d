// Log-mel over one hour of 16 kHz audio, whole and in 30-second pieces, each into a result buffer
// kept from round to round, against a bare log-mel loop over the same frames (BareLogMel: all the
// work the case must do, written plainly), in alternating rounds. Goal: the library at 0.8x the
// bare loop's speed or better. The whole hour also reports what writing a fresh buffer of the
// result's size costs alone, which a one-off caller of computeFlat pays beside.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/audio/VectorLog.h"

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

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BARE_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define BARE_VECTOR_CLONES
#endif

// The element-wise loops of the bare path, built for the machine's vectors as the library's loops
// are, so that the floor is not held back by narrower code than the case gets.
BARE_VECTOR_CLONES
void preemphasisedWindow(const float* samples, float preemph, const float* window, int length, float* out) {
  for (int j = 0; j < length; ++j) out[j] = (samples[j] - preemph * samples[j - 1]) * window[j];
}

BARE_VECTOR_CLONES
void powerOf(const fftwf_complex* spectrum, int bins, float* power) {
  for (int k = 0; k < bins; ++k) power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
}

// Everything the centre-padded, pre-emphasised log-mel path must do, written plainly, one frame
// after another: the pre-emphasised and windowed frame, its transform, its power spectrum, each
// band's sum over the bins where its filter is not zero, the logarithm of the floored sums, and
// the frame's values written to the output, which is one buffer kept from round to round and
// written in frame order. The frame's zero padding is written once; only the few frames that
// reach past either end of the audio test their samples' bounds.
class BareLogMel {
 public:
  explicit BareLogMel(const sonwick::AudioMelSpectrogram& mel)
      : window_(mel.getHannWindow()), nMels_(mel.nMels()) {
    for (const auto& row : mel.getFilterbank()) {
      int first = 0, last = static_cast<int>(row.size()) - 1;
      while (first < last && row[static_cast<std::size_t>(first)] == 0.0f) ++first;
      while (last > first && row[static_cast<std::size_t>(last)] == 0.0f) --last;
      bands_.push_back({first, std::vector<float>(row.begin() + first, row.begin() + last + 1)});
    }
    frame_ = fftwf_alloc_real(kN);
    spectrum_ = fftwf_alloc_complex(kN / 2 + 1);
    std::fill(frame_, frame_ + kN, 0.0f);
    // Planned as the library plans, so that both run the same transform.
    plan_ = fftwf_plan_dft_r2c_1d(kN, frame_, spectrum_, FFTW_ESTIMATE);
  }
  ~BareLogMel() {
    fftwf_destroy_plan(plan_);
    fftwf_free(frame_);
    fftwf_free(spectrum_);
  }
  BareLogMel(const BareLogMel&) = delete;
  BareLogMel& operator=(const BareLogMel&) = delete;

  std::int64_t run(std::span<const float> audio) {
    constexpr int offset = (kN - kWin) / 2;
    const auto size = static_cast<std::int64_t>(audio.size());
    const std::int64_t total = (size + 2 * (kN / 2) - kWin) / kHop + 1;
    out_.resize(static_cast<std::size_t>(total * nMels_));
    float* const frame = frame_ + offset;
    for (std::int64_t t = 0; t < total; ++t) {
      const std::int64_t start = t * kHop - kN / 2 + offset;
      if (start >= 1 && start + kWin <= size) {
        preemphasisedWindow(audio.data() + start, kPreemph, window_.data(), kWin, frame);
      } else {
        const auto at = [&](std::int64_t i) { return i >= 0 && i < size ? audio[static_cast<std::size_t>(i)] : 0.0f; };
        for (int j = 0; j < kWin; ++j) frame[j] = (at(start + j) - kPreemph * at(start + j - 1)) * window_[j];
      }
      fftwf_execute(plan_);
      powerOf(spectrum_, kN / 2 + 1, power_.data());
      for (int m = 0; m < nMels_; ++m) {
        const Band& band = bands_[static_cast<std::size_t>(m)];
        float sum = 0.0f;
        for (std::size_t k = 0; k < band.weights.size(); ++k) sum += band.weights[k] * power_[band.first + k];
        energies_[m] = sum + kFloor;
      }
      sonwick::logarithms(energies_.data(), out_.data() + t * nMels_, static_cast<std::size_t>(nMels_));
    }
    benchmark::DoNotOptimize(out_.data());
    return total;
  }

 private:
  static constexpr int kN = 512, kHop = 160, kWin = 400;
  static constexpr float kPreemph = 0.97f, kFloor = 5.9604645e-08f;
  struct Band {
    int first;
    std::vector<float> weights;  // from bin `first` to the band's last non-zero one
  };
  std::vector<float> window_;
  int nMels_;
  std::vector<Band> bands_;
  std::array<float, kN / 2 + 1> power_{};
  std::array<float, 256> energies_{};
  std::vector<float> out_;
  float* frame_ = nullptr;
  fftwf_complex* spectrum_ = nullptr;
  fftwf_plan plan_ = nullptr;
};

constexpr int kRounds = 9;

void BM_LogMelOneHour(benchmark::State& state) {
  const auto whole = pieces(0);
  sonwick::AudioMelSpectrogram mel;
  BareLogMel bare(mel);
  // The result's buffer is kept from round to round, as a caller that analyses more than once
  // keeps it (computeFlatInto); the bare loop keeps its own.
  sonwick::AudioMelSpectrogram::FlatResult reused;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        kRounds, [&] { bare.run(whole[0]); },
        [&] {
          mel.computeFlatInto(reused, whole[0]);
          benchmark::DoNotOptimize(reused.mel.data());
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "log-mel, one hour, speed vs the bare log-mel loop >= 0.8",
                                  "bare log-mel loop", true);
  }
  // What a fresh result costs a one-off caller (computeFlat) beside: memory of its size, allocated
  // as the library allocates it, written once and freed. On a virtual machine that hands freed
  // memory back to its host this can take longer than the analysis itself.
  const std::size_t bytes = sizeof(float) * 128 * static_cast<std::size_t>(whole[0].size() / 160 + 1);
  std::vector<double> touches;
  for (int round = 0; round < kRounds; ++round) {
    touches.push_back(quillory::bench::millisecondsOf([&] {
      sonwick::MelBuffer buffer(bytes / sizeof(float));
      std::memset(buffer.data(), 0, bytes);
      benchmark::DoNotOptimize(buffer.data());
    }));
  }
  state.counters["fresh_result_write_ms"] = quillory::bench::median(touches);
  std::printf("A fresh result of %.0f MB, written once, alone: %.1f ms (median of %d)\n", static_cast<double>(bytes) / 1e6,
              quillory::bench::median(touches), kRounds);
}

void BM_LogMelPieces(benchmark::State& state) {
  const auto parts = pieces(kPiece);
  sonwick::AudioMelSpectrogram mel;
  sonwick::AudioMelSpectrogram::FlatResult reused;
  BareLogMel bare(mel);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        kRounds,
        [&] {
          for (const auto& part : parts) bare.run(part);
        },
        [&] {
          for (const auto& part : parts) {
            mel.computeFlatInto(reused, part);
            benchmark::DoNotOptimize(reused.mel.data());
          }
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "log-mel, one hour in 30 s pieces, speed vs the bare log-mel loop >= 0.8",
                                  "bare log-mel loop", true);
  }
}

}  // namespace

BENCHMARK(BM_LogMelOneHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogMelPieces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
