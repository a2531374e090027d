#pragma once
// Times for the tokens of one Paraformer pass: the CIF alphas fired again on a grid three times
// finer than the encoder frames, each token's span then moved onto the nearest stretch of speech
// in the audio's energy envelope; pieces joined at their "@@" marks form one segment.
//
// Pure; may run on any thread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/asr/sensevoice/ModelFolder.h"

namespace sonwick {

struct TimestampedSegment {
  double startTime = 0;  // seconds from the start of the audio
  double endTime = 0;
  std::string text;
  bool operator==(const TimestampedSegment&) const = default;
};

namespace ParaformerTimestamps {

// The decoder's logits, the token count, the T alphas and the 16 kHz samples (before scaling).
std::vector<TimestampedSegment> computeTimestamps(const quillory::ml::MultiArray& logits, std::int64_t tokenCount,
                                                  std::span<const float> alphas, std::span<const float> audio,
                                                  const PieceVocabulary& vocabulary);
// The indices where a running sum reaches the threshold (one unit is taken off at each).
std::vector<std::int64_t> firePositions(std::span<const float> weights, float threshold);
// Root mean square of each whole frame of `frameSeconds`.
std::vector<float> frameRMS(std::span<const float> samples, double sampleRate, double frameSeconds);
// Centred mean over `window` values, from the unsmoothed input.
std::vector<float> movingAverage(const std::vector<float>& values, int window);
// The value at index q × (count − 1) of the sorted values; 0 for none.
float quantile(std::vector<float> values, double q);

}  // namespace ParaformerTimestamps

}  // namespace sonwick
