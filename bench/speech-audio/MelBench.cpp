// Log-mel over one hour of 16 kHz audio, whole and in 30-second pieces (one result buffer reused
// from round to round), each against a bare FFTW loop over the same frames
// (window, transform, power: the limit the mel path can approach), in alternating rounds. Goal:
// the library at 0.8x the bare loop's speed or better. The whole hour also reports what writing
// a fresh buffer of the result's size costs alone, which a one-off caller pays, and is held to
// the goal with a result made afresh by each call (computeFlat on a new extractor, and
// computeFlatTransposed, as the offline diarizers call it) beside the bare loop writing into
// fresh memory of the same size: the kernel's work of handing out that memory counts in both.
// The streaming recognisers call the front end through NemotronMelExtractor, once per chunk, each
// chunk's tensor dropped before the next: its line runs that call over the whole hour.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <sys/mman.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <span>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/streaming/nemotron/NemotronMelExtractor.h"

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

// The two element-wise loops of the bare path, built for the machine's vectors as the library's
// loops are, so that the floor is not held back by narrower code than the case gets.
BARE_VECTOR_CLONES
void windowed(const float* samples, const float* window, int length, float* out) {
  for (int j = 0; j < length; ++j) out[j] = samples[j] * window[j];
}

BARE_VECTOR_CLONES
void powerOf(const fftwf_complex* spectrum, int bins, float* power) {
  for (int k = 0; k < bins; ++k) power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
}

// Window, transform and power spectrum of every frame the centre-padded mel path computes, and
// nothing else: the least work any FFT-based log-mel does before its mel projection. The frame's
// zero padding is written once; only the few frames that reach past either end of the audio test
// their samples' bounds.
class BareFftw {
 public:
  BareFftw() {
    for (int i = 0; i < kWin; ++i) window_[i] = 0.5f * (1.0f - std::cos(6.2831855f * static_cast<float>(i) / (kWin - 1)));
    frame_ = fftwf_alloc_real(kN);
    spectrum_ = fftwf_alloc_complex(kN / 2 + 1);
    std::fill(frame_, frame_ + kN, 0.0f);
    // Planned as the library plans, so that both run the same transform.
    plan_ = fftwf_plan_dft_r2c_1d(kN, frame_, spectrum_, FFTW_ESTIMATE);
  }
  ~BareFftw() {
    fftwf_destroy_plan(plan_);
    fftwf_free(frame_);
    fftwf_free(spectrum_);
  }
  BareFftw(const BareFftw&) = delete;
  BareFftw& operator=(const BareFftw&) = delete;

  // With `bands`, each frame's first kBands power values go to bands + t * kBands, as a
  // frame-major result of as many values a frame would hold them.
  std::int64_t run(std::span<const float> audio, float* bands = nullptr) {
    constexpr int offset = (kN - kWin) / 2;
    const auto size = static_cast<std::int64_t>(audio.size());
    const std::int64_t total = (size + 2 * (kN / 2) - kWin) / kHop + 1;
    float* const frame = frame_ + offset;
    for (std::int64_t t = 0; t < total; ++t) {
      const std::int64_t start = t * kHop - kN / 2 + offset;
      if (start >= 0 && start + kWin <= size) {
        windowed(audio.data() + start, window_.data(), kWin, frame);
      } else {
        for (int j = 0; j < kWin; ++j) {
          const std::int64_t i = start + j;
          frame[j] = i >= 0 && i < size ? audio[static_cast<std::size_t>(i)] * window_[j] : 0.0f;
        }
      }
      fftwf_execute(plan_);
      powerOf(spectrum_, kN / 2 + 1, power_.data());
      if (bands != nullptr) std::memcpy(bands + t * kBands, power_.data(), sizeof(float) * kBands);
      benchmark::DoNotOptimize(power_.data());
    }
    return total;
  }

 private:
  static constexpr int kN = 512, kHop = 160, kWin = 400;

 public:
  static constexpr int kBands = 128;

  static std::size_t framesOf(std::span<const float> audio) { return (audio.size() + 2 * (kN / 2) - kWin) / kHop + 1; }

 private:
  std::array<float, kWin> window_{};
  std::array<float, kN / 2 + 1> power_{};
  float* frame_ = nullptr;
  fftwf_complex* spectrum_ = nullptr;
  fftwf_plan plan_ = nullptr;
};

constexpr int kRounds = 9;

void BM_LogMelOneHour(benchmark::State& state) {
  const auto whole = pieces(0);
  sonwick::AudioMelSpectrogram mel;
  BareFftw bare;
  // The result's buffer is kept from round to round, as a caller that analyses more than once
  // keeps it (computeFlatInto).
  sonwick::AudioMelSpectrogram::FlatResult reused;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        kRounds, [&] { bare.run(whole[0]); },
        [&] {
          mel.computeFlatInto(reused, whole[0]);
          benchmark::DoNotOptimize(reused.mel.data());
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "log-mel, one hour, speed vs bare FFTW >= 0.8", "bare FFTW", true);
  }
  // What the fresh result alone costs the case: memory of its size, allocated as the library
  // allocates it, written once and freed, as often. On a virtual machine that hands freed memory
  // back to its host this can take longer than the bare loop itself.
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

// A fresh buffer of `bytes`, in the kernel's cheapest memory for it: asked for huge pages, so
// that its first writes fault once per 2 MiB (where the kernel must compact memory for them first,
// that costs what small pages do).
struct FreshPages {
  static constexpr std::size_t kHuge = std::size_t{2} << 20;
  explicit FreshPages(std::size_t bytes) : data(std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge)) {
    if (data == nullptr) throw std::bad_alloc();
    ::madvise(data, (bytes + kHuge - 1) / kHuge * kHuge, MADV_HUGEPAGE);
  }
  ~FreshPages() { std::free(data); }
  FreshPages(const FreshPages&) = delete;
  FreshPages& operator=(const FreshPages&) = delete;
  void* data;
};

// A result made afresh by every call, as a one-off caller gets it: computeFlat on a new
// extractor's first call, and computeFlatTransposed, which the offline diarizers call once per
// recording. The case pays for the memory of its result, and so does the bare loop, which writes
// 128 of each frame's power values into fresh memory of the result's size, frame after frame.
void BM_LogMelFreshResult(benchmark::State& state) {
  const auto whole = pieces(0);
  const bool transposed = state.range(0) == 1;
  BareFftw bare;
  const std::size_t bytes = sizeof(float) * BareFftw::kBands * BareFftw::framesOf(whole[0]);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        kRounds,
        [&] {
          const FreshPages fresh(bytes);
          bare.run(whole[0], static_cast<float*>(fresh.data));
          benchmark::DoNotOptimize(fresh.data);
        },
        [&] {
          sonwick::AudioMelSpectrogram mel;
          const auto fresh = transposed ? mel.computeFlatTransposed(whole[0]) : mel.computeFlat(whole[0]);
          benchmark::DoNotOptimize(fresh.mel.data());
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  std::string("log-mel, one hour into a fresh result (") +
                                      (transposed ? "computeFlatTransposed" : "computeFlat on a new extractor") +
                                      "), speed vs bare FFTW into fresh memory >= 0.8",
                                  "bare FFTW into fresh memory", true);
  }
}

void BM_LogMelThroughTheExtractor(benchmark::State& state) {
  const auto whole = pieces(0);
  const sonwick::NemotronMelExtractor extractor{std::make_shared<sonwick::AudioMelSpectrogram>(), 128, 160};
  BareFftw bare;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        kRounds, [&] { bare.run(whole[0]); },
        [&] {
          const auto tensor = extractor.extract(whole[0]);
          benchmark::DoNotOptimize(tensor.data());
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "log-mel, one hour through the recognisers' extractor, speed vs bare FFTW >= 0.8",
                                  "bare FFTW", true);
  }
}

void BM_LogMelPieces(benchmark::State& state) {
  const auto parts = pieces(kPiece);
  sonwick::AudioMelSpectrogram mel;
  sonwick::AudioMelSpectrogram::FlatResult reused;
  BareFftw bare;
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
    quillory::bench::reportPaired(state, result, "log-mel, one hour in 30 s pieces, speed vs bare FFTW >= 0.8",
                                  "bare FFTW", true);
  }
}

}  // namespace

BENCHMARK(BM_LogMelOneHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogMelFreshResult)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogMelThroughTheExtractor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogMelPieces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
