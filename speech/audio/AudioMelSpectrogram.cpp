#include "speech/audio/AudioMelSpectrogram.h"

#include <fftw3.h>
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

// |X_k|^2 of an interleaved complex spectrum into power[k * kLanes].
QUILLORY_VECTOR_CLONES
void powerInLane(const float* x, int bins, float* power) {
  for (int k = 0; k < bins; ++k) {
    const float re = x[2 * k] * x[2 * k];
    const float im = x[2 * k + 1] * x[2 * k + 1];
    power[k * kLanes] = re + im;
  }
}

// The floored band energies of kLanes power spectra side by side into energies[m * kLanes + g].
// Bins outside a band's range have weight zero and add nothing; every lane adds its bins in the
// same order as a sum over one spectrum would.
QUILLORY_VECTOR_CLONES
void bandEnergies(const float* filterbank, const int* first, const int* last, int bins, int nMels,
                  const float* power, bool additive, float floor, float* energies) {
  for (int m = 0; m < nMels; ++m) {
    const float* row = filterbank + static_cast<std::size_t>(m) * bins;
    float e[kLanes] = {};
    for (int k = first[m]; k <= last[m]; ++k) {
      const float w = row[k];
      const float* p = power + static_cast<std::size_t>(k) * kLanes;
      for (int g = 0; g < kLanes; ++g) {
        const float product = w * p[g];
        e[g] += product;
      }
    }
    for (int g = 0; g < kLanes; ++g) energies[m * kLanes + g] = additive ? e[g] + floor : std::max(e[g], floor);
  }
}

// The logarithms of the floored energies of every lane (`lanes` of them hold frames) into `logs`,
// in one vector pass. A frame holding a value that is not a positive normal number has its
// logarithms taken by std::log instead, as logarithmsInPlace does for a single frame.
QUILLORY_VECTOR_CLONES
void logarithmsOfLanes(const float* energies, int nMels, int lanes, float* logs) {
  constexpr std::uint32_t kMinNormal = 0x00800000u, kNormalSpan = 0x7f800000u - kMinNormal;
  std::uint32_t outside[kLanes] = {};
  for (int m = 0; m < nMels; ++m) {
    for (int g = 0; g < kLanes; ++g) {
      const float v = energies[m * kLanes + g];
      outside[g] |= (std::bit_cast<std::uint32_t>(v) - kMinNormal) >= kNormalSpan;
      logs[m * kLanes + g] = lnNormal(v);
    }
  }
  for (int g = 0; g < lanes; ++g) {
    if (!outside[g]) continue;
    for (int m = 0; m < nMels; ++m) logs[m * kLanes + g] = std::log(energies[m * kLanes + g]);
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
  spectrum_ = fftwf_alloc_complex(static_cast<std::size_t>(bins));
  if (!frame_ || !spectrum_) throw std::bad_alloc();
  std::fill(frame_, frame_ + nFFT_, 0.0f);
  {
    std::lock_guard lock(fftwPlannerMutex());
    plan_->plan = fftwf_plan_dft_r2c_1d(nFFT_, frame_, static_cast<fftwf_complex*>(spectrum_), FFTW_ESTIMATE);
  }
}

AudioMelSpectrogram::~AudioMelSpectrogram() {
  if (plan_ && plan_->plan) {
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(plan_->plan);
  }
  fftwf_free(frame_);
  fftwf_free(spectrum_);
}

void AudioMelSpectrogram::powerSpectrum(float* frame, void* spectrum, float* power) const {
  const int bins = nFFT_ / 2 + 1;
  if (!plan_->plan) {
    for (int k = 0; k < bins; ++k) power[k * kGroup] = 0.0f;
    return;
  }
  // The real-input transform gives the same unscaled X_k, k = 0 ... N/2, as a complex DFT over
  // the frame with a zero imaginary part.
  fftwf_execute_dft_r2c(plan_->plan, frame, static_cast<fftwf_complex*>(spectrum));
  powerInLane(static_cast<const float*>(spectrum), bins, power);
}

void AudioMelSpectrogram::melValues(const float* power, int count, float* energies, float* out) const {
  bandEnergies(melFilterbankFlat_.data(), bandFirst_.data(), bandLast_.data(), nFFT_ / 2 + 1, nMels_, power,
               logFloorMode_ == LogFloorMode::additive, logFloor_, energies);
  logarithmsOfLanes(energies, nMels_, count, out);
}

AudioMelSpectrogram::Result AudioMelSpectrogram::compute(std::span<const float> audio) const {
  Result result;
  const long count = static_cast<long>(audio.size());
  const long frames = (count - winLength_) / hopLength_ + 1;
  if (frames <= 0) return result;
  const int bins = nFFT_ / 2 + 1;
  float* frame = fftwf_alloc_real(static_cast<std::size_t>(nFFT_));
  auto* spectrum = fftwf_alloc_complex(static_cast<std::size_t>(bins));
  if (!frame || !spectrum) {
    fftwf_free(frame);
    fftwf_free(spectrum);
    throw std::bad_alloc();
  }
  std::vector<float> power(static_cast<std::size_t>(bins) * kGroup, 0.0f);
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
    powerSpectrum(frame, spectrum, power.data());
    melValues(power.data(), 1, energies.data(), values.data());
    for (int m = 0; m < nMels_; ++m) result.mel[0][m][t] = values[static_cast<std::size_t>(m) * kGroup];
  }
  fftwf_free(frame);
  fftwf_free(spectrum);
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

  // The signal is pre-emphasised once per group of frames, whose windows overlap, and each frame
  // windowed from it into frame_ (whose zeros around the window are never written). The group's
  // log-mel values, band after band with one lane per frame, go straight to their places: eight
  // frames of a band side by side in band-major rows, or frame after frame.
  const long offset = (nFFT_ - winLength_) / 2;
  const long span = (kGroup - 1) * static_cast<long>(hopLength_) + winLength_;
  signal_.resize(static_cast<std::size_t>(span));
  energies_.resize(static_cast<std::size_t>(nMels_) * kGroup);
  logs_.resize(static_cast<std::size_t>(nMels_) * kGroup);
  for (long first = 0; first < frames; first += kGroup) {
    const int inGroup = static_cast<int>(std::min<long>(kGroup, frames - first));
    const long from = first * hopLength_ + offset;
    preemphasise(audio.data(), count, h, lastAudioSample, preemph_, from,
                 (inGroup - 1) * static_cast<long>(hopLength_) + winLength_, signal_.data());
    for (int g = 0; g < inGroup; ++g) {
      applyWindow(signal_.data() + g * hopLength_, hannWindow_.data(), winLength_, frame_ + offset);
      powerSpectrum(frame_, spectrum_, powerSpec_.data() + g);
    }
    melValues(powerSpec_.data(), inGroup, energies_.data(), logs_.data());
    const float* e = logs_.data();
    if (transposed) {
      float* out = &result.mel[static_cast<std::size_t>(first * nMels_)];
      for (int g = 0; g < inGroup; ++g) {
        for (int m = 0; m < nMels_; ++m) out[g * nMels_ + m] = e[m * kGroup + g];
      }
    } else if (inGroup == kGroup) {
      for (int m = 0; m < nMels_; ++m) std::memcpy(&result.mel[m * paddedFrames + first], e + m * kGroup, sizeof(float) * kGroup);
    } else {
      for (int m = 0; m < nMels_; ++m) std::memcpy(&result.mel[m * paddedFrames + first], e + m * kGroup, sizeof(float) * inGroup);
    }
  }
}

}  // namespace sonwick
