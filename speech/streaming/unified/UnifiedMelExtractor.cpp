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

UnifiedMelExtractor::Features UnifiedMelExtractor::extract(std::span<const float> samples,
                                                           std::int64_t validSampleCount) {
  const auto frames = totalFrames_;
  const auto bands = nMels_;
  mel_.computeFlatTransposedInto(scratch_, samples, 0.0f, AudioMelSpectrogram::PaddingMode::center,
                                 static_cast<int>(frames));
  const std::int64_t valid = std::clamp<std::int64_t>(validSampleCount / hopLength, 0, frames);

  float* out = melOut_.dataAs<float>();
  std::fill(out, out + bands * frames, 0.0f);  // frames past `valid` stay 0
  if (valid > 0) {
    const float* in = scratch_.mel.data();  // frame t, band m at t * bands + m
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
