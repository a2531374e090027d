/*
 * Checks a diarization configuration, derives window and step lengths in samples from it, and
 * builds changed or flat-argument configurations. The step is computed from the already truncated
 * window, and both conversions pass through fitsInt64 before casting. Only validate throws; the
 * sample methods fall back to 0 or 1, and the builders accept values unchecked, so validate
 * belongs after the last change and before the sample counts are relied on.
 */
#include "speech/diarization/OfflineDiarizerConfig.h"

#include <cmath>

#include "speech/runtime/StringUtils.h"

namespace sonwick {

namespace {
// As a double this literal rounds up to 2^63, one more than int64 can hold. The comparisons are
// therefore strict: the next double below it still fits, while casting 2^63 itself would be
// undefined.
constexpr double int64Limit = 9223372036854775807.0;
bool fitsInt64(double value) { return std::isfinite(value) && value < int64Limit && value > -int64Limit; }
}  // namespace

// Conditions are written as !(in range) because a comparison with NaN is false: !(x > 0) rejects
// NaN, where x <= 0 would let it through. Keep that form in new rules. Batch size faults carry the
// kind invalidBatchSize and the others invalidConfiguration, so the choice of factory matters to
// code that branches on kind.
void OfflineDiarizerConfig::validate() const {
  using E = OfflineDiarizationError;
  const auto& c = clustering;
  const auto& s = segmentation;
  if (!(c.threshold > 0 && c.threshold <= 2)) {
    throw E::invalidConfiguration("clustering.threshold must be within (0, 2], got " + StringUtils::shortestDecimal(c.threshold));
  }
  if (!(c.warmStartFa > 0 && c.warmStartFb > 0)) {
    throw E::invalidConfiguration("clustering warm-start Fa/Fb must be positive (Fa=" + StringUtils::shortestDecimal(c.warmStartFa) +
                                  ", Fb=" + StringUtils::shortestDecimal(c.warmStartFb) + ")");
  }
  if (!(s.windowDurationSeconds > 0)) {
    throw E::invalidConfiguration("segmentation.windowDurationSeconds must be positive, got " +
                                  StringUtils::shortestDecimal(s.windowDurationSeconds));
  }
  if (!(s.sampleRate >= 1)) throw E::invalidConfiguration("sampleRate must be positive");
  if (!(s.stepRatio > 0 && s.stepRatio <= 1)) {
    throw E::invalidConfiguration("segmentation.stepRatio must be within (0, 1], got " + StringUtils::shortestDecimal(s.stepRatio));
  }
  if (!(s.batchSize >= 1 && s.batchSize <= 32)) {
    throw E::invalidBatchSize(
        "segmentation.batchSize must be within 1...32 (the segmentation model's batch range), got " +
        std::to_string(s.batchSize));
  }
  if (!(embedding.batchSize >= 1)) throw E::invalidBatchSize("embeddingBatchSize must be > 0");
  // Split from the lower bound only to give its own message; together they allow 1 to 32.
  if (!(embedding.batchSize <= 32)) throw E::invalidBatchSize("embeddingBatchSize must be <= 32 to fit PLDA batch limits");
  if (!(vbx.maxIterations >= 1)) {
    throw E::invalidConfiguration("maxVBxIterations must be > 0, got " + std::to_string(vbx.maxIterations));
  }
  if (!(vbx.convergenceTolerance > 0)) throw E::invalidConfiguration("convergenceTolerance must be positive");
  if (!(embedding.minSegmentDurationSeconds >= 0)) throw E::invalidConfiguration("embedding.minSegmentDuration must be >= 0");
  if (!(postProcessing.minGapDurationSeconds >= 0)) throw E::invalidConfiguration("minGapDuration must be >= 0");
  // Checked even while zero-vote re-embedding is disabled, so a negative duration fails either
  // way.
  if (!(zeroVoteReembed.minDurationSeconds >= 0)) {
    throw E::invalidConfiguration("zeroVoteReembed.minDurationSeconds must be >= 0, got " +
                                  StringUtils::shortestDecimal(zeroVoteReembed.minDurationSeconds));
  }
  if (!(s.minDurationOn >= 0)) throw E::invalidConfiguration("segmentation.minDurationOn must be >= 0");
  if (!(s.minDurationOff >= 0)) throw E::invalidConfiguration("segmentation.minDurationOff must be >= 0");
  if (!(s.speechOnsetThreshold >= 0 && s.speechOnsetThreshold <= 1)) {
    throw E::invalidConfiguration("speechOnsetThreshold must be within [0, 1], got " +
                                  StringUtils::shortestDecimal(s.speechOnsetThreshold));
  }
  // Relies on the onset check above: an offset no larger than the onset is then also at most 1.
  // With onset 0.5, an offset of 0.6 fails.
  if (!(s.speechOffsetThreshold >= 0 && s.speechOffsetThreshold <= s.speechOnsetThreshold)) {
    throw E::invalidConfiguration("speechOffsetThreshold must be within [0, speechOnsetThreshold], got " +
                                  StringUtils::shortestDecimal(s.speechOffsetThreshold));
  }
  // A window that cannot be counted in samples cannot be cut.
  if (!fitsInt64(s.windowDurationSeconds * static_cast<double>(s.sampleRate))) {
    // Window and rate are already known to be positive, so what lands here is an infinite or too
    // large product, such as an infinite window.
    throw E::invalidConfiguration("segmentation window of " + StringUtils::shortestDecimal(s.windowDurationSeconds) + " s at " +
                                  std::to_string(s.sampleRate) + " Hz exceeds the supported sample range");
  }
}

// The cast drops the fraction: 0.5 s at 11025 Hz is 5512.5 and gives 5512.
std::int64_t OfflineDiarizerConfig::samplesPerWindow() const {
  const double product = segmentation.windowDurationSeconds * static_cast<double>(segmentation.sampleRate);
  // Casting such a value would be undefined, so an unvalidated configuration yields 0 instead.
  if (!fitsInt64(product)) return 0;
  return static_cast<std::int64_t>(product);
}

std::int64_t OfflineDiarizerConfig::samplesPerStep() const {
  const double product = static_cast<double>(samplesPerWindow()) * segmentation.stepRatio;
  const auto step = fitsInt64(product) ? static_cast<std::int64_t>(product) : 0;
  // A window of 3 samples with ratio 0.2 gives 0.6, which truncates to 0; raising it to 1 means
  // that advancing by the step still moves forward.
  return step < 1 ? 1 : step;
}

// Replaces both bounds, so an empty argument removes that bound instead of keeping the old one.
OfflineDiarizerConfig OfflineDiarizerConfig::withSpeakers(std::optional<std::int64_t> min,
                                                          std::optional<std::int64_t> max) const {
  auto copy = *this;
  copy.clustering.minSpeakers = min;
  copy.clustering.maxSpeakers = max;
  // An exact count left from before would contradict the new range; resolveSpeakerCountConstraints
  // lets an exact count override both bounds.
  copy.clustering.numSpeakers.reset();
  return copy;
}

// The mirror case: setting the count clears both bounds, so the copy holds either a range or an
// exact count, not both.
OfflineDiarizerConfig OfflineDiarizerConfig::withSpeakers(std::int64_t exactly) const {
  auto copy = *this;
  copy.clustering.numSpeakers = exactly;
  copy.clustering.minSpeakers.reset();
  copy.clustering.maxSpeakers.reset();
  return copy;
}

// Several neighbouring parameters share a type, such as Fa, Fb and windowDuration, so swapped
// arguments still compile; check the order at each call.
OfflineDiarizerConfig OfflineDiarizerConfig::flat(double clusteringThreshold, double Fa, double Fb, double windowDuration,
                                                std::int64_t sampleRate, double segmentationStepRatio,
                                                std::int64_t embeddingBatchSize, bool embeddingExcludeOverlap,
                                                EmbeddingSkipStrategy embeddingSkipStrategy, double minSegmentDuration,
                                                double minGapDuration, bool exclusiveSegments, float speechOnsetThreshold,
                                                float speechOffsetThreshold, double segmentationMinDurationOn,
                                                double segmentationMinDurationOff, std::int64_t maxVBxIterations,
                                                double convergenceTolerance,
                                                std::optional<std::string> embeddingExportPath) {
  // Starts from the member defaults, which is where the fields without a parameter get their
  // values. Changing a default in the header therefore changes this result too.
  OfflineDiarizerConfig c;
  c.clustering.threshold = clusteringThreshold;
  c.clustering.warmStartFa = Fa;
  c.clustering.warmStartFb = Fb;
  c.segmentation.windowDurationSeconds = windowDuration;
  c.segmentation.sampleRate = sampleRate;
  c.segmentation.stepRatio = segmentationStepRatio;
  c.embedding.batchSize = embeddingBatchSize;
  c.embedding.excludeOverlap = embeddingExcludeOverlap;
  c.embedding.skipStrategy = embeddingSkipStrategy;
  c.embedding.minSegmentDurationSeconds = minSegmentDuration;
  c.postProcessing.minGapDurationSeconds = minGapDuration;
  c.postProcessing.exclusiveSegments = exclusiveSegments;
  c.segmentation.speechOnsetThreshold = speechOnsetThreshold;
  c.segmentation.speechOffsetThreshold = speechOffsetThreshold;
  c.segmentation.minDurationOn = segmentationMinDurationOn;
  c.segmentation.minDurationOff = segmentationMinDurationOff;
  c.vbx.maxIterations = maxVBxIterations;
  c.vbx.convergenceTolerance = convergenceTolerance;
  c.exportSettings.embeddingsPath = std::move(embeddingExportPath);
  return c;
}

}  // namespace sonwick
