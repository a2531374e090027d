#include "app/shell/SilenceDetector.h"

#include <algorithm>

namespace quillory {

bool SilenceDetector::feed(float level, double time) {
  constexpr float kFloorRise = 0.0005f;
  constexpr float kSpeechFactor = 2.2f;
  constexpr float kSpeechLevel = 0.09f;
  // The floor follows any drop at once and creeps upwards while the level stays higher.
  const float start = floor_.value_or(level);
  const float floor = std::min(start + kFloorRise, level);
  floor_ = floor;
  float threshold = floor * kSpeechFactor;
  if (threshold < kSpeechLevel) threshold = kSpeechLevel;
  if (level > threshold) {
    heardSpeech_ = true;
    lastVoice_ = time;
  }
  return heardSpeech_ && time >= minimumTake_ && time - lastVoice_ >= silence_;
}

}  // namespace quillory
