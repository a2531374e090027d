#include "speech/streaming/unified/UnifiedMelExtractor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sonwick {

namespace {

AudioMelSpectrogram::Config frontEnd(std::int64_t nMels) {
  AudioMelSpectrogram::Config c;
  c.sampleRate = 16000;
  c.nMels = static_cast<int>(nMels);
  c.nFFT = 512;
  c.hopLength = static_cast<int>(UnifiedMelExtractor::hopLength);
  c.winLength = 400;
  c.preemph = 0.97f;
  c.padTo = 1;
  c.logFloor = 5.9604645e-08f;
  c.logFloorMode = AudioMelSpectrogram::LogFloorMode::additive;
  c.windowPeriodic = false;
  return c;
}

}  // namespace

UnifiedMelExtractor::UnifiedMelExtractor(std::int64_t nMels, std::int64_t windowSamples)
    : nMels_(nMels),
      windowSamples_(windowSamples),
      totalFrames_(windowSamples / hopLength + 1),
      mel_(frontEnd(nMels)) {
  if (windowSamples <= 0) throw std::invalid_argument("the mel window must hold samples");
  melOut_ = quillory::ml::MultiArray({1, nMels_, totalFrames_}, quillory::ml::ElementType::float32);
}

void UnifiedMelExtractor::forgetFrames() { reusableFrom_ = reusableTo_ = 0; }

void UnifiedMelExtractor::computeFrames(std::span<const float> samples, std::int64_t first, std::int64_t last) {
  if (first >= last) return;
  // Frame j reads the pre-emphasised samples [160j - 200, 160j + 200) of the centre-padded window.
  // Computed over a piece of the window that starts two frames early (their padding differs and
  // they are dropped) and reaches the end of the window or past the last frame's samples.
  const std::int64_t from = std::max<std::int64_t>(0, first - 2);
  const std::int64_t begin = from * hopLength;
  const std::int64_t end = last >= totalFrames_ ? windowSamples_
                                                : std::min(windowSamples_, (last - 1) * hopLength + 200);
  const float previous = begin > 0 ? samples[static_cast<std::size_t>(begin - 1)] : 0.0f;
  mel_.computeFlatTransposedInto(scratch_, samples.subspan(static_cast<std::size_t>(begin),
                                                           static_cast<std::size_t>(end - begin)),
                                 previous, AudioMelSpectrogram::PaddingMode::center, static_cast<int>(last - from));
  std::copy(scratch_.mel.begin() + (first - from) * nMels_, scratch_.mel.begin() + (last - from) * nMels_,
            raw_.begin() + first * nMels_);
}

UnifiedMelExtractor::Features UnifiedMelExtractor::extract(std::span<const float> samples,
                                                           std::int64_t validSampleCount,
                                                           std::optional<std::int64_t> streamFrame) {
  const auto frames = totalFrames_;
  const auto bands = nMels_;
  raw_.resize(static_cast<std::size_t>(frames * bands));
  // Frames of this window that depend on real audio only: from frame 2 (the sample before the
  // first it reads is inside the window) to the last whose samples end within the valid ones.
  const std::int64_t realFrom = 2;
  const std::int64_t realTo = std::clamp<std::int64_t>((validSampleCount - 200) / hopLength + 1, realFrom, frames);
  std::int64_t reuseFrom = 0, reuseTo = 0;
  if (streamFrame) {
    reuseFrom = std::max(realFrom, reusableFrom_ - *streamFrame);
    reuseTo = std::min(realTo, reusableTo_ - *streamFrame);
  }
  if (reuseFrom < reuseTo) {
    for (std::int64_t j = reuseFrom; j < reuseTo; ++j) {
      const std::int64_t previous = j + *streamFrame - previousStreamFrame_;
      std::copy(previousRaw_.begin() + previous * bands, previousRaw_.begin() + (previous + 1) * bands,
                raw_.begin() + j * bands);
    }
    computeFrames(samples, 0, reuseFrom);
    computeFrames(samples, reuseTo, frames);
  } else {
    computeFrames(samples, 0, frames);
  }
  if (streamFrame && realFrom < realTo) {
    previousRaw_.swap(raw_);
    previousStreamFrame_ = *streamFrame;
    reusableFrom_ = *streamFrame + realFrom;
    reusableTo_ = *streamFrame + realTo;
  } else {
    forgetFrames();
    previousRaw_.swap(raw_);
  }
  const std::vector<float>& values = previousRaw_;  // this window's raw log-mel
  const std::int64_t valid = std::clamp<std::int64_t>(validSampleCount / hopLength, 0, frames);

  float* out = melOut_.dataAs<float>();
  std::fill(out, out + bands * frames, 0.0f);  // frames past `valid` stay 0
  if (valid > 0) {
    const float* in = values.data();  // frame t, band m at t * bands + m
    const double d = valid == 1 ? 1.0 : static_cast<double>(valid - 1);
    mean_.assign(static_cast<std::size_t>(bands), 0.0);
    spread_.assign(static_cast<std::size_t>(bands), 0.0);
    for (std::int64_t t = 0; t < valid; ++t) {
      for (std::int64_t m = 0; m < bands; ++m) mean_[m] += in[t * bands + m];
    }
    for (auto& v : mean_) v /= static_cast<double>(valid);
    for (std::int64_t t = 0; t < valid; ++t) {
      for (std::int64_t m = 0; m < bands; ++m) {
        const double x = in[t * bands + m] - mean_[m];
        spread_[m] += x * x;
      }
    }
    for (auto& v : spread_) v = 1.0 / (std::sqrt(v / d) + 1e-5);
    for (std::int64_t t = 0; t < valid; ++t) {
      for (std::int64_t m = 0; m < bands; ++m) {
        out[m * frames + t] = static_cast<float>((in[t * bands + m] - mean_[m]) * spread_[m]);
      }
    }
  }
  const std::int32_t length = static_cast<std::int32_t>(valid);
  return {melOut_, quillory::ml::MultiArray::fromInts({1}, std::span(&length, 1))};
}

}  // namespace sonwick
