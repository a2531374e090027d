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
  const auto* x = static_cast<const fftwf_complex*>(spectrum);
  for (int k = 0; k < bins; ++k) {
    const float re = x[k][0] * x[k][0];
    const float im = x[k][1] * x[k][1];
    power[k * kGroup] = re + im;
  }
}

void AudioMelSpectrogram::melValues(const float* power, int count, float* out) const {
  const int bins = nFFT_ / 2 + 1;
  for (int m = 0; m < nMels_; ++m) {
    const float* row = &melFilterbankFlat_[static_cast<std::size_t>(m) * bins];
    // Bins outside the band's range have weight zero and add nothing. Every lane adds its bins in
    // the same order as a sum over one spectrum would.
    float e[kGroup] = {};
    for (int k = bandFirst_[m]; k <= bandLast_[m]; ++k) {
      const float w = row[k];
      const float* p = power + static_cast<std::size_t>(k) * kGroup;
      for (int g = 0; g < kGroup; ++g) {
        const float product = w * p[g];
        e[g] += product;
      }
    }
    for (int g = 0; g < count; ++g) {
      out[g * nMels_ + m] = logFloorMode_ == LogFloorMode::additive ? e[g] + logFloor_ : std::max(e[g], logFloor_);
    }
  }
  for (int g = 0; g < count; ++g) logarithmsInPlace(out + g * nMels_, nMels_);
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
  std::vector<float> values(static_cast<std::size_t>(nMels_));
  result.mel.assign(1, std::vector<std::vector<float>>(static_cast<std::size_t>(nMels_),
                                                       std::vector<float>(static_cast<std::size_t>(frames))));
  for (long t = 0; t < frames; ++t) {
    std::fill(frame, frame + nFFT_, 0.0f);
    for (int j = 0; j < winLength_; ++j) {
      const long i = t * hopLength_ + j;
      if (i < count) frame[j] = audio[static_cast<std::size_t>(i)] * hannWindow_[j];
    }
    powerSpectrum(frame, spectrum, power.data());
    melValues(power.data(), 1, values.data());
    for (int m = 0; m < nMels_; ++m) result.mel[0][m][t] = values[m];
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

void AudioMelSpectrogram::fillFrame(std::span<const float> audio, float lastAudioSample, long pad, long t) {
  const long count = static_cast<long>(audio.size());
  const long offset = (nFFT_ - winLength_) / 2;
  // Window position in the padded signal, and how many of its samples the padded signal holds.
  const long start = t * hopLength_ + offset;
  const long n = std::max(0L, std::min(count + 2 * pad - start, static_cast<long>(winLength_)));
  std::fill(frame_, frame_ + offset, 0.0f);
  std::fill(frame_ + offset + n, frame_ + nFFT_, 0.0f);
  float* out = frame_ + offset;
  const float* window = hannWindow_.data();
  // Window samples j < lead fall on the leading zeros, j >= end on the trailing ones; sample j
  // in between is audio[start - pad + j], pre-emphasised with the sample before it.
  const long lead = std::clamp(pad - start, 0L, n);
  const long end = std::clamp(pad + count - start, lead, n);
  long j = 0;
  for (; j < lead; ++j) out[j] = 0.0f * window[j];
  const float* a = audio.data();
  const long base = start - pad;
  if (j < end && base + j == 0) {
    out[j] = (a[0] - preemph_ * lastAudioSample) * window[j];
    ++j;
  }
  for (; j < end; ++j) {
    const float scaled = preemph_ * a[base + j - 1];
    out[j] = (a[base + j] - scaled) * window[j];
  }
  for (; j < n; ++j) out[j] = 0.0f * window[j];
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

  // Band-major output: frames are computed into a frame-major block, which is then transposed in
  // small square tiles, so that both the reads of the block and the writes of the rows (far apart
  // from one another) run over a few cache lines at a time.
  constexpr long kBlock = 256;
  block_.resize(static_cast<std::size_t>(kBlock * nMels_));
  for (long first = 0; first < frames; first += kBlock) {
    const long inBlock = std::min(kBlock, frames - first);
    for (long b = 0; b < inBlock; b += kGroup) {
      const int count = static_cast<int>(std::min<long>(kGroup, inBlock - b));
      for (int g = 0; g < count; ++g) {
        fillFrame(audio, lastAudioSample, h, first + b + g);
        powerSpectrum(frame_, spectrum_, powerSpec_.data() + g);
      }
      float* values = transposed ? &result.mel[static_cast<std::size_t>((first + b) * nMels_)]
                                 : &block_[static_cast<std::size_t>(b * nMels_)];
      melValues(powerSpec_.data(), count, values);
    }
    if (!transposed) storeBandMajor(result.mel.data() + first, paddedFrames, inBlock);
  }
}

void AudioMelSpectrogram::storeBandMajor(float* out, long rowStride, long count) const {
  constexpr long kTile = 16;
  const float* block = block_.data();
  for (long b0 = 0; b0 < count; b0 += kTile) {
    const long bEnd = std::min(count, b0 + kTile);
    for (long m0 = 0; m0 < nMels_; m0 += kTile) {
      const long mEnd = std::min(static_cast<long>(nMels_), m0 + kTile);
      for (long m = m0; m < mEnd; ++m) {
        float* row = out + m * rowStride;
        for (long b = b0; b < bEnd; ++b) row[b] = block[b * nMels_ + m];
      }
    }
  }
}

}  // namespace sonwick
