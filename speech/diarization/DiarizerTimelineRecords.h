#pragma once
// The records around the streaming diarizers' timeline: its configuration, the activity score
// of a segment, the speaker segment itself, the block of predictions a diarizer hands over and
// the result of one timeline update, and the timeline's error.
//
// Time is counted in frames: frame f covers f * frameDurationSeconds up to (f + 1) *
// frameDurationSeconds. Predictions are frame-major float lists: speaker s of frame f lies at
// f * numSpeakers + s.
//
// Plain values without locks: copies are independent and may cross threads freely.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json/Uuid.h"

namespace sonwick {

// The number of frames `seconds` spans, rounded to the nearest frame, halves away from zero.
// Throws std::invalid_argument when the frame duration is not positive or the quotient is not a
// finite number within the integer range.
std::int64_t secondsToFrames(float seconds, float frameDurationSeconds);

enum class DiarizerActivityType { sigmoids, logits };

// The space a segment's mean activity is taken in: the probability itself (sigmoids) or its
// log-odds, clamped to [1e-6, 0.999999] first (logits).
float evaluateActivity(DiarizerActivityType type, float probability);

struct DiarizerTimelineConfig {
  std::int64_t numSpeakers = 1;
  float frameDurationSeconds = 0.08f;
  float onsetThreshold = 0.5f;   // a silent slot starts speaking strictly above it
  float offsetThreshold = 0.5f;  // a speaking slot goes on at or above it
  std::int64_t onsetPadFrames = 0;
  std::int64_t offsetPadFrames = 0;
  std::int64_t minFramesOn = 0;   // shorter speech runs are dropped
  std::int64_t minFramesOff = 0;  // gaps of at most this many frames are bridged
  std::optional<std::int64_t> maxStoredFrames;  // absent keeps all finalized predictions, 0 none
  DiarizerActivityType activityType = DiarizerActivityType::sigmoids;
  bool storeSegments = true;  // keep segments in per-slot speakers, not only in updates

  // The seconds form: each duration becomes a frame count (`secondsToFrames`) at the given
  // frame duration, or 0.08 s when it is absent.
  struct Seconds {
    std::optional<std::int64_t> numSpeakers;
    std::optional<float> frameDurationSeconds;
    float onsetThreshold = 0.5f;
    float offsetThreshold = 0.5f;
    float onsetPadSeconds = 0;
    float offsetPadSeconds = 0;
    float minDurationOn = 0;
    float minDurationOff = 0;
    DiarizerActivityType activityType = DiarizerActivityType::sigmoids;
    std::optional<std::int64_t> maxStoredFrames;
    bool storeSegments = true;
  };
  static DiarizerTimelineConfig fromSeconds(const Seconds& seconds);

  static DiarizerTimelineConfig defaults(std::int64_t numSpeakers, float frameDurationSeconds);
  static const DiarizerTimelineConfig& sortformerDefault();  // 4 speakers, 0.08 s frames

  float onsetPadSeconds() const { return float(onsetPadFrames) * frameDurationSeconds; }
  float offsetPadSeconds() const { return float(offsetPadFrames) * frameDurationSeconds; }
  float minDurationOn() const { return float(minFramesOn) * frameDurationSeconds; }
  float minDurationOff() const { return float(minFramesOff) * frameDurationSeconds; }
  void setOnsetPadSeconds(float seconds) { onsetPadFrames = secondsToFrames(seconds, frameDurationSeconds); }
  void setOffsetPadSeconds(float seconds) { offsetPadFrames = secondsToFrames(seconds, frameDurationSeconds); }
  void setMinDurationOn(float seconds) { minFramesOn = secondsToFrames(seconds, frameDurationSeconds); }
  void setMinDurationOff(float seconds) { minFramesOff = secondsToFrames(seconds, frameDurationSeconds); }

  // Throws std::invalid_argument naming the first field out of range: no speaker slot, a frame
  // duration that is not positive, a negative pad, minimum or storage limit.
  void validate() const;
};

struct DiarizerSegment {
  // Frame form; a new random id.
  DiarizerSegment(std::int64_t speakerIndex, std::int64_t startFrame, std::int64_t endFrame, bool finalized,
                  float frameDurationSeconds, float activity = 0);
  // Time form: both times rounded to frames (`secondsToFrames`); a new random id.
  static DiarizerSegment fromTimes(std::int64_t speakerIndex, float startTime, float endTime, bool finalized,
                                   float frameDurationSeconds, float activity = 0);

  quillory::Uuid id;
  std::int64_t speakerIndex = 0;
  std::int64_t startFrame = 0;  // negative when the onset pad reaches before frame 0
  std::int64_t endFrame = 0;    // exclusive
  bool isFinalized = false;
  float frameDurationSeconds = 0.08f;
  float activity = 0;  // mean activity score

  float startTime() const { return float(startFrame) * frameDurationSeconds; }
  float endTime() const { return float(endFrame) * frameDurationSeconds; }
  float duration() const { return float(endFrame - startFrame) * frameDurationSeconds; }
  std::int64_t length() const { return endFrame - startFrame; }
  std::string speakerLabel() const { return "Speaker " + std::to_string(speakerIndex); }

  // Segments that only touch overlap.
  bool overlaps(const DiarizerSegment& other) const {
    return endFrame >= other.startFrame && other.endFrame >= startFrame;
  }
  // Takes in `other`: the length-weighted mean activity, then the union of the frame ranges.
  void absorb(const DiarizerSegment& other);
  void extendEnd(std::int64_t toFrame) { endFrame = std::max(endFrame, toFrame); }
  void extendStart(std::int64_t toFrame) { startFrame = std::min(startFrame, toFrame); }

  // Ordered by start, end, then slot; equal when the frames and the slot are (the id,
  // activity and finalized flag do not take part).
  bool operator==(const DiarizerSegment& other) const {
    return startFrame == other.startFrame && endFrame == other.endFrame && speakerIndex == other.speakerIndex;
  }
  auto operator<=>(const DiarizerSegment& other) const {
    if (auto c = startFrame <=> other.startFrame; c != 0) return c;
    if (auto c = endFrame <=> other.endFrame; c != 0) return c;
    return speakerIndex <=> other.speakerIndex;
  }
};

struct DiarizerChunkResult {
  DiarizerChunkResult() = default;
  DiarizerChunkResult(std::int64_t startFrame, std::vector<float> finalizedPredictions, std::int64_t finalizedFrameCount,
                      std::vector<float> tentativePredictions, std::int64_t tentativeFrameCount);

  std::vector<float> finalizedPredictions;
  std::int64_t finalizedFrameCount = 0;
  std::int64_t startFrame = 0;  // absolute frame of the first finalized frame
  std::vector<float> tentativePredictions;
  std::int64_t tentativeFrameCount = 0;

  std::int64_t tentativeStartFrame() const { return startFrame + finalizedFrameCount; }
  // The value of `speaker` in `frame` (counted from the block's first frame); 0 outside.
  float probability(std::int64_t speaker, std::int64_t frame, std::int64_t numSpeakers) const;
  float tentativeProbability(std::int64_t speaker, std::int64_t frame, std::int64_t numSpeakers) const;
};

struct DiarizerTimelineUpdate {
  std::vector<DiarizerSegment> finalizedSegments;  // segments this update made final
  std::vector<DiarizerSegment> tentativeSegments;  // every tentative segment after it
  DiarizerChunkResult chunkResult;                 // the block that was applied
};

class DiarizerTimelineError : public std::runtime_error {
 public:
  enum class Kind { misalignedFinalizedPredictions, misalignedTentativePredictions };
  DiarizerTimelineError(Kind kind, std::int64_t count, std::int64_t numSpeakers);

  Kind kind() const { return kind_; }
  std::int64_t count() const { return count_; }
  std::int64_t numSpeakers() const { return numSpeakers_; }

 private:
  Kind kind_;
  std::int64_t count_;
  std::int64_t numSpeakers_;
};

}  // namespace sonwick
