/*
 * Holds the arithmetic and checks behind the diarizer timeline's records: turning seconds into
 * frame counts, scoring activity, building and checking a configuration, merging segments and
 * reading single values out of prediction blocks. One conversion from seconds serves both the
 * configuration's pads and minimums and the time form of a segment, so they round alike. Building
 * a configuration does not check it; validate() is a separate call. The two prediction lookups
 * share one bounds-checked helper.
 */
#include "speech/diarization/DiarizerTimelineRecords.h"

#include <cmath>
#include <limits>

namespace sonwick {

std::int64_t secondsToFrames(float seconds, float frameDurationSeconds) {
  // The negated comparison also refuses a NaN duration, which `<= 0` would let through.
  if (!(frameDurationSeconds > 0)) throw std::invalid_argument("The frame duration must be positive");
  const float quotient = seconds / frameDurationSeconds;
  const float rounded = std::round(quotient);  // halves away from zero
  // The bound lies just under 2^63 (about 9.22e18), so the cast below stays in range; casting a
  // larger float would be undefined behaviour.
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18f)
    throw std::invalid_argument("The duration is not a finite number of frames");
  return static_cast<std::int64_t>(rounded);
}

float evaluateActivity(DiarizerActivityType type, float probability) {
  if (type == DiarizerActivityType::sigmoids) return probability;
  constexpr float lower = 0.000001f;
  constexpr float upper = 0.999999f;
  float p = probability;
  // Without the clamp, 0 or 1 would score as an infinity and spoil any mean it enters. With it, 0
  // gives log(1e-6), about -13.8155. NaN fails both comparisons and comes out as NaN.
  if (p <= lower) p = lower;
  if (p > upper) p = upper;
  return std::log(p / (1.0f - p));
}

DiarizerTimelineConfig DiarizerTimelineConfig::fromSeconds(const Seconds& s) {
  DiarizerTimelineConfig config;
  config.numSpeakers = s.numSpeakers.value_or(1);
  config.frameDurationSeconds = s.frameDurationSeconds.value_or(0.08f);
  config.onsetThreshold = s.onsetThreshold;
  config.offsetThreshold = s.offsetThreshold;
  // The setters divide by frameDurationSeconds, so it has to be assigned before them. Negative
  // seconds pass through as negative frame counts, which validate() refuses later.
  config.setOnsetPadSeconds(s.onsetPadSeconds);
  config.setOffsetPadSeconds(s.offsetPadSeconds);
  config.setMinDurationOn(s.minDurationOn);
  config.setMinDurationOff(s.minDurationOff);
  config.activityType = s.activityType;
  config.maxStoredFrames = s.maxStoredFrames;
  config.storeSegments = s.storeSegments;
  return config;
}

DiarizerTimelineConfig DiarizerTimelineConfig::defaults(std::int64_t numSpeakers, float frameDurationSeconds) {
  DiarizerTimelineConfig config;
  config.numSpeakers = numSpeakers;
  config.frameDurationSeconds = frameDurationSeconds;
  return config;
}

const DiarizerTimelineConfig& DiarizerTimelineConfig::sortformerDefault() {
  // Built on first use, under the language's thread-safe static initialisation; callers share this
  // one object.
  static const DiarizerTimelineConfig config = defaults(4, 0.08f);
  return config;
}

void DiarizerTimelineConfig::validate() const {
  auto require = [](bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(std::string("Diarizer timeline: ") + what);
  };
  require(numSpeakers >= 1, "numSpeakers must be at least 1");
  // NaN fails the first test and infinity the second.
  require(frameDurationSeconds > 0 && std::isfinite(frameDurationSeconds), "frameDurationSeconds must be positive");
  require(onsetPadFrames >= 0 && offsetPadFrames >= 0, "pad frames must not be negative");
  require(minFramesOn >= 0 && minFramesOff >= 0, "minimum durations must not be negative");
  // An absent limit passes without being read, and 0 is accepted.
  require(!maxStoredFrames || *maxStoredFrames >= 0, "maxStoredFrames must not be negative");
}

DiarizerSegment::DiarizerSegment(std::int64_t speakerIndex, std::int64_t startFrame, std::int64_t endFrame,
                                 bool finalized, float frameDurationSeconds, float activity)
    : id(quillory::Uuid::random()),
      speakerIndex(speakerIndex),
      startFrame(startFrame),
      endFrame(endFrame),
      isFinalized(finalized),
      frameDurationSeconds(frameDurationSeconds),
      activity(activity) {}

DiarizerSegment DiarizerSegment::fromTimes(std::int64_t speakerIndex, float startTime, float endTime, bool finalized,
                                           float frameDurationSeconds, float activity) {
  // The ends are rounded separately: at 0.08 s, 0.2 s to 0.6 s is 2.5 to 7.5 frames and becomes 3
  // to 8.
  return DiarizerSegment(speakerIndex, secondsToFrames(startTime, frameDurationSeconds),
                         secondsToFrames(endTime, frameDurationSeconds), finalized, frameDurationSeconds, activity);
}

void DiarizerSegment::absorb(const DiarizerSegment& other) {
  const float own = float(length());
  const float theirs = float(other.length());
  // This must come before the range is widened, because length() reads the range. Frames in both
  // segments count twice and a gap between them not at all: 10 frames at 0.8 with 25 at 0.2 give
  // 13 / 35, about 0.37.
  activity = own + theirs <= 0 ? 0.0f : (theirs * other.activity + own * activity) / (own + theirs);
  startFrame = std::min(startFrame, other.startFrame);
  endFrame = std::max(endFrame, other.endFrame);
}

DiarizerChunkResult::DiarizerChunkResult(std::int64_t startFrame, std::vector<float> finalizedPredictions,
                                         std::int64_t finalizedFrameCount, std::vector<float> tentativePredictions,
                                         std::int64_t tentativeFrameCount)
    : finalizedPredictions(std::move(finalizedPredictions)),
      finalizedFrameCount(finalizedFrameCount),
      startFrame(startFrame),
      tentativePredictions(std::move(tentativePredictions)),
      tentativeFrameCount(tentativeFrameCount) {}

namespace {
float blockValue(const std::vector<float>& values, std::int64_t frameCount, std::int64_t speaker, std::int64_t frame,
                 std::int64_t numSpeakers) {
  // An index check alone would not do: with two speakers, speaker 2 of frame 0 would land on
  // speaker 0 of frame 1. Negative values must go before the unsigned cast.
  if (frame < 0 || speaker < 0 || frame >= frameCount || speaker >= numSpeakers) return 0;
  const auto index = static_cast<std::size_t>(frame * numSpeakers + speaker);
  // The caller supplies the frame count separately from the list, so a list shorter than the count
  // claims still reads as 0.
  return index < values.size() ? values[index] : 0.0f;
}
}  // namespace

float DiarizerChunkResult::probability(std::int64_t speaker, std::int64_t frame, std::int64_t numSpeakers) const {
  return blockValue(finalizedPredictions, finalizedFrameCount, speaker, frame, numSpeakers);
}

float DiarizerChunkResult::tentativeProbability(std::int64_t speaker, std::int64_t frame,
                                                std::int64_t numSpeakers) const {
  return blockValue(tentativePredictions, tentativeFrameCount, speaker, frame, numSpeakers);
}

namespace {
// A free function, since the text is needed for the base class before the error's own fields
// exist.
std::string timelineErrorText(DiarizerTimelineError::Kind kind, std::int64_t count, std::int64_t numSpeakers) {
  const char* which = kind == DiarizerTimelineError::Kind::misalignedFinalizedPredictions
                          ? "The number of finalized predictions ("
                          : "The number of tentative predictions (";
  return which + std::to_string(count) + ") isn't a multiple of the speaker count (" + std::to_string(numSpeakers) +
         ").";
}
}  // namespace

DiarizerTimelineError::DiarizerTimelineError(Kind kind, std::int64_t count, std::int64_t numSpeakers)
    : std::runtime_error(timelineErrorText(kind, count, numSpeakers)),
      kind_(kind),
      count_(count),
      numSpeakers_(numSpeakers) {}

}  // namespace sonwick
