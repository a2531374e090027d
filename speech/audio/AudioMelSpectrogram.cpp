#include "speech/audio/AudioMelSpectrogram.h"

#include <fftw3.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "speech/audio/FftwPlanner.h"
#include "speech/audio/VectorLog.h"

namespace sonwick {
namespace {

constexpr float kMelBreak = 15.000001f;
constexpr float kLogStep = 0.068751775f;
constexpr float kLinearStep = 66.666664f;

float hzToMel(float f) { return f >= 1000.0f ? kMelBreak + std::log(f / 1000.0f) / kLogStep : f / kLinearStep; }

float melToHz(float m) { return m >= kMelBreak ? 1000.0f * std::exp((m - kMelBreak) * kLogStep) : m * kLinearStep; }

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The loops over every sample and every band are compiled once per vector width and picked for
// the processor that runs at the first call; each clone computes the same values (no contraction,
// no reassociation), only in wider registers.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLORY_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define QUILLORY_VECTOR_CLONES
#endif

constexpr int kLanes = 8;  // AudioMelSpectrogram::kGroup

// `length` values of the centre-padded, pre-emphasised signal from padded position `from` on:
// zero outside the audio, a[i] - preemph * a[i - 1] within (`last` standing before a[0]).
QUILLORY_VECTOR_CLONES
void preemphasise(const float* a, long count, long pad, float last, float preemph, long from, long length,
                  float* out) {
  // Positions i in [from, from + length) map to audio index q = i - pad.
  const long begin = std::clamp(pad - from, 0L, length);
  const long end = std::clamp(pad + count - from, begin, length);
  long i = 0;
  for (; i < begin; ++i) out[i] = 0.0f;
  const long base = from - pad;
  if (i < end && base + i == 0) {
    out[i] = a[0] - preemph * last;
    ++i;
  }
  for (; i < end; ++i) {
    const float scaled = preemph * a[base + i - 1];
    out[i] = a[base + i] - scaled;
  }
  for (; i < length; ++i) out[i] = 0.0f;
}

QUILLORY_VECTOR_CLONES
void applyWindow(const float* signal, const float* window, int length, float* out) {
  for (int j = 0; j < length; ++j) out[j] = signal[j] * window[j];
}

// |X_k|^2 of kLanes interleaved complex spectra (spectrum g at spectra + g * stride floats) into
// power[k * kLanes + g]: bin k of every spectrum side by side, as the band sums read them.
void powersOfLanesPortable(const float* spectra, std::size_t stride, int bins, float* power) {
  for (int g = 0; g < kLanes; ++g) {
    const float* x = spectra + g * stride;
    for (int k = 0; k < bins; ++k) {
      const float re = x[2 * k] * x[2 * k];
      const float im = x[2 * k + 1] * x[2 * k + 1];
      power[k * kLanes + g] = re + im;
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same in AVX2 registers: eight bins of each spectrum squared and their pairs added, then the
// eight-by-eight block turned so that a register holds one bin of every spectrum. Each value is
// the same single product-product-sum as above.
// |X_k|^2 of the eight complex values at x, in the order k + 0, 1, 4, 5 | k + 2, 3, 6, 7.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 powersOfEightBins(const float* x) {
  const __m256 a = _mm256_loadu_ps(x), b = _mm256_loadu_ps(x + 8);
  return _mm256_hadd_ps(_mm256_mul_ps(a, a), _mm256_mul_ps(b, b));
}

[[gnu::target("avx2")]] void powersOfLanesAvx2(const float* spectra, std::size_t stride, int bins, float* power) {
  int k = 0;
  for (; k + 8 <= bins; k += 8) {
    const float* x = spectra + 2 * k;
    const __m256 p0 = powersOfEightBins(x), p1 = powersOfEightBins(x + stride);
    const __m256 p2 = powersOfEightBins(x + 2 * stride), p3 = powersOfEightBins(x + 3 * stride);
    const __m256 p4 = powersOfEightBins(x + 4 * stride), p5 = powersOfEightBins(x + 5 * stride);
    const __m256 p6 = powersOfEightBins(x + 6 * stride), p7 = powersOfEightBins(x + 7 * stride);
    const __m256 t0 = _mm256_unpacklo_ps(p0, p1), t1 = _mm256_unpackhi_ps(p0, p1);
    const __m256 t2 = _mm256_unpacklo_ps(p2, p3), t3 = _mm256_unpackhi_ps(p2, p3);
    const __m256 t4 = _mm256_unpacklo_ps(p4, p5), t5 = _mm256_unpackhi_ps(p4, p5);
    const __m256 t6 = _mm256_unpacklo_ps(p6, p7), t7 = _mm256_unpackhi_ps(p6, p7);
    // Frames 0-3 | the same frames of the bin four further, for bins k + 0, 1, 2, 3 (in u0 ... u3)
    // and frames 4-7 alike (u4 ... u7); each pair's halves are joined into one bin's eight frames.
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xee);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xee);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xee);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xee);
    float* out = power + static_cast<std::size_t>(k) * kLanes;
    _mm256_storeu_ps(out + 0 * kLanes, _mm256_permute2f128_ps(u0, u4, 0x20));
    _mm256_storeu_ps(out + 1 * kLanes, _mm256_permute2f128_ps(u1, u5, 0x20));
    _mm256_storeu_ps(out + 4 * kLanes, _mm256_permute2f128_ps(u2, u6, 0x20));
    _mm256_storeu_ps(out + 5 * kLanes, _mm256_permute2f128_ps(u3, u7, 0x20));
    _mm256_storeu_ps(out + 2 * kLanes, _mm256_permute2f128_ps(u0, u4, 0x31));
    _mm256_storeu_ps(out + 3 * kLanes, _mm256_permute2f128_ps(u1, u5, 0x31));
    _mm256_storeu_ps(out + 6 * kLanes, _mm256_permute2f128_ps(u2, u6, 0x31));
    _mm256_storeu_ps(out + 7 * kLanes, _mm256_permute2f128_ps(u3, u7, 0x31));
  }
  for (; k < bins; ++k) {
    for (int g = 0; g < kLanes; ++g) {
      const float* x = spectra + g * stride;
      const float re = x[2 * k] * x[2 * k];
      const float im = x[2 * k + 1] * x[2 * k + 1];
      power[k * kLanes + g] = re + im;
    }
  }
}
#endif

using PowersOfLanes = void (*)(const float*, std::size_t, int, float*);

PowersOfLanes powersOfLanesForThisProcessor() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) return powersOfLanesAvx2;
#endif
  return powersOfLanesPortable;
}

// kLanes floats in one value: the band sums below are written on whole lanes, which the compiler
// keeps in one register of the width each clone has (two halves without AVX).
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

// Through memory, so that no function passes a vector in registers whose width differs between
// the clones.
inline void loadLanes(Lanes& v, const float* p) { std::memcpy(&v, p, sizeof v); }
inline void storeLanes(float* p, const Lanes& v) { std::memcpy(p, &v, sizeof v); }

// The floored band energies of kLanes power spectra side by side into energies[m * kLanes + g].
// Bins outside a band's range have weight zero and add nothing; every lane adds its bins in the
// same order as a sum over one spectrum would. Four bands are summed at once, each on its own
// register, so that no band waits for the previous one's additions.
QUILLORY_VECTOR_CLONES
void bandEnergies(const float* filterbank, const int* first, const int* last, int bins, int nMels,
                  const float* power, bool additive, float floor, float* energies) {
  const Lanes floors = Lanes{} + floor;
  Lanes p;
  // Band m's sum on from its bin first[m] + from, floored and stored.
  const auto rest = [&](int m, int from, Lanes& e) {
    const float* row = filterbank + static_cast<std::size_t>(m) * bins;
    for (int k = first[m] + from; k <= last[m]; ++k) {
      loadLanes(p, power + static_cast<std::size_t>(k) * kLanes);
      e += row[k] * p;
    }
    const Lanes floored = additive ? e + floors : (e < floors ? floors : e);
    storeLanes(energies + m * kLanes, floored);
  };
  int m = 0;
  for (; m + 4 <= nMels; m += 4) {
    int common = bins;
    for (int j = 0; j < 4; ++j) common = std::min(common, last[m + j] - first[m + j] + 1);
    const float* w0 = filterbank + static_cast<std::size_t>(m) * bins + first[m];
    const float* w1 = w0 + bins + (first[m + 1] - first[m]);
    const float* w2 = w1 + bins + (first[m + 2] - first[m + 1]);
    const float* w3 = w2 + bins + (first[m + 3] - first[m + 2]);
    const float* p0 = power + static_cast<std::size_t>(first[m]) * kLanes;
    const float* p1 = power + static_cast<std::size_t>(first[m + 1]) * kLanes;
    const float* p2 = power + static_cast<std::size_t>(first[m + 2]) * kLanes;
    const float* p3 = power + static_cast<std::size_t>(first[m + 3]) * kLanes;
    Lanes e0{}, e1{}, e2{}, e3{}, q0, q1, q2, q3;
    for (int i = 0; i < common; ++i) {
      loadLanes(q0, p0 + i * kLanes);
      loadLanes(q1, p1 + i * kLanes);
      loadLanes(q2, p2 + i * kLanes);
      loadLanes(q3, p3 + i * kLanes);
      e0 += w0[i] * q0;
      e1 += w1[i] * q1;
      e2 += w2[i] * q2;
      e3 += w3[i] * q3;
    }
    rest(m, common, e0);
    rest(m + 1, common, e1);
    rest(m + 2, common, e2);
    rest(m + 3, common, e3);
  }
  for (; m < nMels; ++m) {
    Lanes e{};
    rest(m, 0, e);
  }
}

// The logarithms of the floored energies of every lane (`lanes` of them hold frames) into
// out[m * stride + g], in one vector pass. A frame holding a value that is not a positive normal
// number has its logarithms taken by std::log instead, as logarithmsInPlace does for a single
// frame.
QUILLORY_VECTOR_CLONES
void logarithmsOfLanes(const float* energies, int nMels, int lanes, float* out, std::size_t stride) {
  // Positive normal numbers are the bit patterns FLT_MIN ... FLT_MAX; the test of every lane is
  // gathered in a register of its own, apart from the logarithms, so that no value waits for it.
  using LaneBits = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));
  constexpr std::uint32_t kMinNormal = 0x00800000u, kNormalSpan = 0x7f800000u - kMinNormal;
  LaneBits outside{}, bits;
  for (int m = 0; m < nMels; ++m) {
    std::memcpy(&bits, energies + m * kLanes, sizeof bits);
    outside |= reinterpret_cast<LaneBits>(bits - kMinNormal >= kNormalSpan);
  }
  for (int m = 0; m < nMels; ++m) {
    float* row = out + m * stride;
    for (int g = 0; g < kLanes; ++g) row[g] = lnNormal(energies[m * kLanes + g]);
  }
  for (int g = 0; g < lanes; ++g) {
    if (outside[g] == 0) continue;
    for (int m = 0; m < nMels; ++m) out[m * stride + g] = std::log(energies[m * kLanes + g]);
  }
}

}  // namespace

namespace detail {

void* allocateLargeBuffer(std::size_t bytes) {
  if (bytes >= 4 * kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p == nullptr) throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: a kernel without huge pages ignores it
    return p;
  }
  void* p = std::malloc(std::max<std::size_t>(bytes, 1));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void freeLargeBuffer(void* p) noexcept { std::free(p); }

}  // namespace detail

struct AudioMelSpectrogram::Plan {
  fftwf_plan plan = nullptr;
};

AudioMelSpectrogram::AudioMelSpectrogram() : AudioMelSpectrogram(Config{}) {}

AudioMelSpectrogram::AudioMelSpectrogram(Config c)
    : sampleRate_(c.sampleRate),
      nFFT_(c.nFFT),
      hopLength_(c.hopLength),
      winLength_(c.winLength),
      nMels_(c.nMels),
      padTo_(std::max(1, c.padTo)),
      fMin_(0.0f),
      fMax_(static_cast<float>(c.sampleRate) * 0.5f),
      preemph_(c.preemph),
      logFloor_(c.logFloor),
      logFloorMode_(c.logFloorMode),
      windowPeriodic_(c.windowPeriodic),
      plan_(std::make_unique<Plan>()) {
  if (hopLength_ < 1 || winLength_ < 1 || winLength_ > nFFT_ || nMels_ < 1 || sampleRate_ < 1 ||
      (!windowPeriodic_ && !c.window && winLength_ < 2)) {
    throw std::invalid_argument("mel spectrogram parameters out of range");
  }
  const int bins = nFFT_ / 2 + 1;

  if (c.window) {
    if (static_cast<int>(c.window->size()) != winLength_) throw std::invalid_argument("mel window has the wrong length");
    hannWindow_ = std::move(*c.window);
  } else {
    hannWindow_.resize(static_cast<std::size_t>(winLength_));
    const float denominator = static_cast<float>(windowPeriodic_ ? winLength_ : winLength_ - 1);
    for (int i = 0; i < winLength_; ++i) {
      hannWindow_[i] = 0.5f * (1.0f - std::cos(6.2831855f * static_cast<float>(i) / denominator));
    }
  }

  if (c.filterbank) {
    if (static_cast<int>(c.filterbank->size()) != nMels_ * bins) {
      throw std::invalid_argument("mel filterbank has the wrong size");
    }
    melFilterbankFlat_ = std::move(*c.filterbank);
    for (int m = 0; m < nMels_; ++m) {
      melFilterbank_.emplace_back(melFilterbankFlat_.begin() + m * bins, melFilterbankFlat_.begin() + (m + 1) * bins);
    }
  } else {
    const float melMin = hzToMel(fMin_);
    const float melMax = hzToMel(fMax_);
    std::vector<float> edges(static_cast<std::size_t>(nMels_ + 2));
    for (int i = 0; i < nMels_ + 2; ++i) {
      edges[i] = melToHz(static_cast<float>(i) * (melMax - melMin) / static_cast<float>(nMels_ + 1) + melMin);
    }
    std::vector<float> freqs(static_cast<std::size_t>(bins));
    for (int j = 0; j < bins; ++j) {
      freqs[j] = static_cast<float>(j) * static_cast<float>(sampleRate_) / static_cast<float>(nFFT_);
    }
    melFilterbank_.assign(static_cast<std::size_t>(nMels_), std::vector<float>(static_cast<std::size_t>(bins), 0.0f));
    for (int i = 0; i < nMels_; ++i) {
      const float l = edges[i], ctr = edges[i + 1], u = edges[i + 2];
      const float s = 2.0f / (u - l);
      for (int j = 0; j < bins; ++j) {
        const float f = freqs[j];
        if (l <= f && f < ctr) {
          melFilterbank_[i][j] = (f - l) * s / (ctr - l);
        } else if (ctr <= f && f <= u) {
          melFilterbank_[i][j] = (u - f) * s / (u - ctr);
        }
      }
    }
    melFilterbankFlat_.reserve(static_cast<std::size_t>(nMels_ * bins));
    for (const auto& row : melFilterbank_) melFilterbankFlat_.insert(melFilterbankFlat_.end(), row.begin(), row.end());
  }
  bandFirst_.assign(static_cast<std::size_t>(nMels_), 0);
  bandLast_.assign(static_cast<std::size_t>(nMels_), -1);
  for (int m = 0; m < nMels_; ++m) {
    const float* row = &melFilterbankFlat_[static_cast<std::size_t>(m) * bins];
    int first = 0, last = bins - 1;
    while (first < bins && row[first] == 0.0f) ++first;
    while (last >= first && row[last] == 0.0f) --last;
    bandFirst_[m] = first;
    bandLast_[m] = last;
  }

  powerSpec_.assign(static_cast<std::size_t>(bins) * kGroup, 0.0f);
  frame_ = fftwf_alloc_real(static_cast<std::size_t>(nFFT_));
  spectra_ = fftwf_alloc_real(spectrumStride() * kGroup);
  if (!frame_ || !spectra_) throw std::bad_alloc();
  std::fill(frame_, frame_ + nFFT_, 0.0f);
  std::fill(spectra_, spectra_ + spectrumStride() * kGroup, 0.0f);
  {
    std::lock_guard lock(fftwPlannerMutex());
    plan_->plan =
        fftwf_plan_dft_r2c_1d(nFFT_, frame_, reinterpret_cast<fftwf_complex*>(spectra_), FFTW_ESTIMATE);
  }
}

AudioMelSpectrogram::~AudioMelSpectrogram() {
  if (plan_ && plan_->plan) {
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(plan_->plan);
  }
  fftwf_free(frame_);
  fftwf_free(spectra_);
}

std::size_t AudioMelSpectrogram::spectrumStride() const {
  // Whole 32-byte steps, so that every lane's spectrum is aligned as the planned one is.
  return (static_cast<std::size_t>(nFFT_ / 2 + 1) * 2 + 7) / 8 * 8;
}

void AudioMelSpectrogram::spectrumOf(const float* frame, float* spectrum) const {
  const int bins = nFFT_ / 2 + 1;
  if (!plan_->plan) {
    std::fill(spectrum, spectrum + 2 * bins, 0.0f);
    return;
  }
  // The real-input transform gives the same unscaled X_k, k = 0 ... N/2, as a complex DFT over
  // the frame with a zero imaginary part.
  fftwf_execute_dft_r2c(plan_->plan, const_cast<float*>(frame), reinterpret_cast<fftwf_complex*>(spectrum));
}

void AudioMelSpectrogram::melValues(const float* spectra, int count, float* power, float* energies, float* out,
                                    std::size_t stride) const {
  static const PowersOfLanes powersOfLanes = powersOfLanesForThisProcessor();
  powersOfLanes(spectra, spectrumStride(), nFFT_ / 2 + 1, power);
  bandEnergies(melFilterbankFlat_.data(), bandFirst_.data(), bandLast_.data(), nFFT_ / 2 + 1, nMels_, power,
               logFloorMode_ == LogFloorMode::additive, logFloor_, energies);
  logarithmsOfLanes(energies, nMels_, count, out, stride);
}

AudioMelSpectrogram::Result AudioMelSpectrogram::compute(std::span<const float> audio) const {
  Result result;
  const long count = static_cast<long>(audio.size());
  const long frames = (count - winLength_) / hopLength_ + 1;
  if (frames <= 0) return result;
  const int bins = nFFT_ / 2 + 1;
  float* frame = fftwf_alloc_real(static_cast<std::size_t>(nFFT_));
  float* spectra = fftwf_alloc_real(spectrumStride() * kGroup);
  if (!frame || !spectra) {
    fftwf_free(frame);
    fftwf_free(spectra);
    throw std::bad_alloc();
  }
  std::fill(spectra, spectra + spectrumStride() * kGroup, 0.0f);
  std::vector<float> power(static_cast<std::size_t>(bins) * kGroup);
  std::vector<float> energies(static_cast<std::size_t>(nMels_) * kGroup);
  std::vector<float> values(static_cast<std::size_t>(nMels_) * kGroup);
  result.mel.assign(1, std::vector<std::vector<float>>(static_cast<std::size_t>(nMels_),
                                                       std::vector<float>(static_cast<std::size_t>(frames))));
  for (long t = 0; t < frames; ++t) {
    std::fill(frame, frame + nFFT_, 0.0f);
    for (int j = 0; j < winLength_; ++j) {
      const long i = t * hopLength_ + j;
      if (i < count) frame[j] = audio[static_cast<std::size_t>(i)] * hannWindow_[j];
    }
    spectrumOf(frame, spectra);
    melValues(spectra, 1, power.data(), energies.data(), values.data(), kGroup);
    for (int m = 0; m < nMels_; ++m) result.mel[0][m][t] = values[static_cast<std::size_t>(m) * kGroup];
  }
  fftwf_free(frame);
  fftwf_free(spectra);
  result.melLength = static_cast<int>(frames);
  return result;
}

AudioMelSpectrogram::FlatResult AudioMelSpectrogram::computeFlat(std::span<const float> audio, float lastAudioSample) {
  FlatResult result;
  computeFlatImpl(result, audio, lastAudioSample, PaddingMode::center, std::nullopt, false);
  return result;
}

AudioMelSpectrogram::FlatResult AudioMelSpectrogram::computeFlatTransposed(std::span<const float> audio,
                                                                           float lastAudioSample,
                                                                           PaddingMode paddingMode,
                                                                           std::optional<int> expectedFrameCount) {
  FlatResult result;
  computeFlatImpl(result, audio, lastAudioSample, paddingMode, expectedFrameCount, true);
  return result;
}

void AudioMelSpectrogram::computeFlatInto(FlatResult& into, std::span<const float> audio, float lastAudioSample) {
  computeFlatImpl(into, audio, lastAudioSample, PaddingMode::center, std::nullopt, false);
}

void AudioMelSpectrogram::computeFlatTransposedInto(FlatResult& into, std::span<const float> audio,
                                                    float lastAudioSample, PaddingMode paddingMode,
                                                    std::optional<int> expectedFrameCount) {
  computeFlatImpl(into, audio, lastAudioSample, paddingMode, expectedFrameCount, true);
}

void AudioMelSpectrogram::computeFlatImpl(FlatResult& result, std::span<const float> audio, float lastAudioSample,
                                          PaddingMode mode, std::optional<int> expected, bool transposed) {
  const long count = static_cast<long>(audio.size());
  const long h = mode == PaddingMode::center ? nFFT_ / 2 : 0;
  long frames;
  if (mode == PaddingMode::center) {
    const long numerator = count + 2 * h - winLength_;
    frames = numerator < 0 ? 0 : numerator / hopLength_ + 1;
  } else {
    frames = std::max(0L, (count - nFFT_) / hopLength_ + 1);
  }
  if (expected) frames = *expected;

  if (frames < 1 || count == 0) {
    result.mel.assign(static_cast<std::size_t>(nMels_), 0.0f);
    result.melLength = 0;
    result.numFrames = 1;
    return;
  }
  const long paddedFrames = padTo_ * ((frames + padTo_ - 1) / padTo_);
  // Every value up to `frames` is written below; only the frames added by padTo are cleared.
  result.mel.resize(static_cast<std::size_t>(nMels_ * paddedFrames));
  result.melLength = static_cast<int>(frames);
  result.numFrames = static_cast<int>(paddedFrames);
  if (transposed) {
    std::fill(result.mel.begin() + frames * nMels_, result.mel.end(), 0.0f);
  } else {
    for (int m = 0; m < nMels_; ++m) {
      float* row = &result.mel[static_cast<std::size_t>(m * paddedFrames)];
      std::fill(row + frames, row + paddedFrames, 0.0f);
    }
  }

  // The signal is pre-emphasised once per block of frames, whose windows overlap, and each frame
  // windowed from it into frame_ (whose zeros around the window are never written). A group's
  // log-mel values, band after band with one lane per frame, go straight to their band-major rows
  // when the group is whole; a short group's, and the frame-major layout's, pass through logs_.
  constexpr long kBlock = 4 * kGroup;
  const long offset = (nFFT_ - winLength_) / 2;
  const long hop = hopLength_;
  signal_.resize(static_cast<std::size_t>((kBlock - 1) * hop + winLength_));
  energies_.resize(static_cast<std::size_t>(nMels_) * kGroup);
  logs_.resize(static_cast<std::size_t>(nMels_) * kGroup);
  for (long first = 0; first < frames; first += kGroup) {
    const int inGroup = static_cast<int>(std::min<long>(kGroup, frames - first));
    if (first % kBlock == 0) {
      const long inBlock = std::min(kBlock, frames - first);
      preemphasise(audio.data(), count, h, lastAudioSample, preemph_, first * hop + offset,
                   (inBlock - 1) * hop + winLength_, signal_.data());
    }
    const float* signal = signal_.data() + (first % kBlock) * hop;
    for (int g = 0; g < inGroup; ++g) {
      applyWindow(signal + g * hop, hannWindow_.data(), winLength_, frame_ + offset);
      spectrumOf(frame_, spectra_ + g * spectrumStride());
    }
    if (!transposed && inGroup == kGroup) {
      melValues(spectra_, inGroup, powerSpec_.data(), energies_.data(), &result.mel[first],
                static_cast<std::size_t>(paddedFrames));
      continue;
    }
    melValues(spectra_, inGroup, powerSpec_.data(), energies_.data(), logs_.data(), kGroup);
    const float* e = logs_.data();
    if (transposed) {
      float* out = &result.mel[static_cast<std::size_t>(first * nMels_)];
      for (int g = 0; g < inGroup; ++g) {
        for (int m = 0; m < nMels_; ++m) out[g * nMels_ + m] = e[m * kGroup + g];
      }
    } else {
      for (int m = 0; m < nMels_; ++m) std::memcpy(&result.mel[m * paddedFrames + first], e + m * kGroup, sizeof(float) * inGroup);
    }
  }
}

}  // namespace sonwick
