#pragma once
// The unified models' front end: one window of audio, left-aligned in a fixed-length buffer, to
// log-mel features normalised per band over the window's real frames (zero mean, unit spread),
// frames past the real audio zeroed, as the encoder's "mel" [1, nMels, totalFrames] and
// "mel_length" [1] inputs. The encoder therefore always sees one shape.
//
// Threading: one call at a time (the owning recogniser serialises them).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/audio/AudioMelSpectrogram.h"

namespace sonwick {

class UnifiedMelExtractor {
 public:
  static constexpr std::int64_t hopLength = 160;

  // The unified front end (16 kHz, FFT 512, hop 160, symmetric 400-sample Hann window,
  // pre-emphasis 0.97, ln(e + 2^-24), 0 to 8 kHz) for calls of `windowSamples` samples;
  // totalFrames = windowSamples / 160 + 1.
  UnifiedMelExtractor(std::int64_t nMels, std::int64_t windowSamples);

  struct Features {
    quillory::ml::MultiArray mel;        // float32 [1, nMels, totalFrames]
    quillory::ml::MultiArray melLength;  // int32 [1]: the valid frames
  };
  // `samples` holds windowSamples values; the first `validSampleCount` are real audio. The arrays
  // are the extractor's own, rewritten by the next call: a caller hands them to one prediction.
  Features extract(std::span<const float> samples, std::int64_t validSampleCount);

  std::int64_t nMels() const { return nMels_; }
  std::int64_t windowSamples() const { return windowSamples_; }
  std::int64_t totalFrames() const { return totalFrames_; }

 private:
  std::int64_t nMels_;
  std::int64_t windowSamples_;
  std::int64_t totalFrames_;
  AudioMelSpectrogram mel_;
  AudioMelSpectrogram::FlatResult scratch_;
  quillory::ml::MultiArray melOut_;
  std::vector<double> mean_, spread_;
};

}  // namespace sonwick
