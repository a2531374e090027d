#include "speech/streaming/unified/UnifiedMelExtractor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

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
}

UnifiedMelExtractor::Features UnifiedMelExtractor::extract(std::span<const float> samples,
                                                           std::int64_t validSampleCount) {
  const auto frames = totalFrames_;
  const auto bands = nMels_;
  mel_.computeFlatTransposedInto(scratch_, samples, 0.0f, AudioMelSpectrogram::PaddingMode::center,
                                 static_cast<int>(frames));
  const std::int64_t valid = std::clamp<std::int64_t>(validSampleCount / hopLength, 0, frames);

  quillory::ml::MultiArray mel({1, bands, frames}, quillory::ml::ElementType::float32);
  float* out = mel.dataAs<float>();  // new arrays are zeroed: frames past `valid` stay 0
  if (valid > 0) {
    const float* in = scratch_.mel.data();  // frame t, band m at t * bands + m
    const double d = valid == 1 ? 1.0 : static_cast<double>(valid - 1);
    std::vector<double> mean(static_cast<std::size_t>(bands), 0.0);
    std::vector<double> spread(static_cast<std::size_t>(bands), 0.0);
    for (std::int64_t t = 0; t < valid; ++t) {
      for (std::int64_t m = 0; m < bands; ++m) mean[m] += in[t * bands + m];
    }
    for (auto& v : mean) v /= static_cast<double>(valid);
    for (std::int64_t t = 0; t < valid; ++t) {
      for (std::int64_t m = 0; m < bands; ++m) {
        const double x = in[t * bands + m] - mean[m];
        spread[m] += x * x;
      }
    }
    for (std::int64_t m = 0; m < bands; ++m) {
      const double scale = 1.0 / (std::sqrt(spread[m] / d) + 1e-5);
      float* row = out + m * frames;
      for (std::int64_t t = 0; t < valid; ++t) row[t] = static_cast<float>((in[t * bands + m] - mean[m]) * scale);
    }
  }
  const std::int32_t length = static_cast<std::int32_t>(valid);
  return {std::move(mel), quillory::ml::MultiArray::fromInts({1}, std::span(&length, 1))};
}

}  // namespace sonwick
