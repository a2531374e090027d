#pragma once
// The unified models' front end: one window of audio, left-aligned in a fixed-length buffer, to
// log-mel features normalised per band over the window's real frames (zero mean, unit spread),
// frames past the real audio zeroed, as the encoder's "mel" [1, nMels, totalFrames] and
// "mel_length" [1] inputs. The encoder therefore always sees one shape.
//
// A streaming caller whose windows overlap names each window's first stream frame: the raw log-mel
// frames that lay wholly inside the real audio of the previous window are then taken from it
// instead of being computed again (the left context of a streaming window is most of it).
//
// Threading: one call at a time (the owning recogniser serialises them).
#include <cstdint>
#include <optional>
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
  // `streamFrame`: the stream frame (of 160 samples) of samples[0], for the reuse above.
  Features extract(std::span<const float> samples, std::int64_t validSampleCount,
                   std::optional<std::int64_t> streamFrame = std::nullopt);
  // Drops the frames kept for reuse (a new stream).
  void forgetFrames();

  std::int64_t nMels() const { return nMels_; }
  std::int64_t windowSamples() const { return windowSamples_; }
  std::int64_t totalFrames() const { return totalFrames_; }

 private:
  std::int64_t nMels_;
  std::int64_t windowSamples_;
  std::int64_t totalFrames_;
  AudioMelSpectrogram mel_;
  // Raw log-mel of frames [first, last) into raw_ (frame-major), from the window's samples.
  void computeFrames(std::span<const float> samples, std::int64_t first, std::int64_t last);

  AudioMelSpectrogram::FlatResult scratch_;
  std::vector<float> raw_, previousRaw_;  // frame-major totalFrames x nMels
  // Stream frames of the previous window whose raw values depend on real audio only.
  std::int64_t reusableFrom_ = 0, reusableTo_ = 0, previousStreamFrame_ = 0;
  quillory::ml::MultiArray melOut_;
  std::vector<double> mean_, spread_;
};

}  // namespace sonwick
