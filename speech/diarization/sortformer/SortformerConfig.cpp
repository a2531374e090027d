/*
 * Holds the streaming Sortformer settings, keeps the dependent lengths consistent, and offers
 * named presets. Construction and each setter finish in `adjust`, which corrects out-of-range
 * lengths silently instead of throwing. The streaming state takes its buffer capacities from such
 * an adjusted configuration.
 */
#include "speech/diarization/sortformer/SortformerConfig.h"

#include <algorithm>

namespace sonwick {

// Delegates so that the default arguments go through `adjust` as well.
SortformerConfig::SortformerConfig() : SortformerConfig(Arguments{}) {}

SortformerConfig::SortformerConfig(const Arguments& a)
    : precision(a.precision),
      chunkLeftContext(a.chunkLeftContext),
      chunkRightContext(a.chunkRightContext),
      debugMode(a.debugMode),
      silenceThreshold(a.silenceThreshold),
      predScoreThreshold(a.predScoreThreshold),
      scoresBoostLatest(a.scoresBoostLatest),
      strongBoostRate(a.strongBoostRate),
      weakBoostRate(a.weakBoostRate),
      minPosScoresRate(a.minPosScoresRate),
      modelVariant_(a.modelVariant),
      chunkLen_(a.chunkLen),
      fifoLen_(a.fifoLen),
      spkcacheLen_(a.spkcacheLen),
      spkcacheUpdatePeriod_(a.spkcacheUpdatePeriod),
      spkcacheSilFramesPerSpk_(a.spkcacheSilFramesPerSpk) {
  adjust();
}

// The order matters: the cache length depends on the corrected silence frames, and the update
// period on the corrected chunk and FIFO lengths.
void SortformerConfig::adjust() {
  chunkLen_ = std::max<std::int64_t>(1, chunkLen_);
  fifoLen_ = std::max<std::int64_t>(0, fifoLen_);
  spkcacheSilFramesPerSpk_ = std::max<std::int64_t>(0, spkcacheSilFramesPerSpk_);
  // Leaves room for the silence frames plus at least one more frame per speaker: with 3 silence
  // frames the cache holds at least 4 * `numSpeakers` frames.
  spkcacheLen_ = std::max(spkcacheLen_, (spkcacheSilFramesPerSpk_ + 1) * numSpeakers);
  // Keeps the period between one chunk and FIFO plus chunk. With chunk 6 and FIFO 40, a period of
  // 100 becomes 46 and a period of 2 becomes 6.
  spkcacheUpdatePeriod_ = std::max(chunkLen_, std::min(spkcacheUpdatePeriod_, fifoLen_ + chunkLen_));
}

// Corrections overwrite the stored values, so undoing a change may not restore the others. From
// chunk 6, FIFO 40 and period 31, setting the chunk to 340 lifts the period to 340, and setting it
// back to 6 leaves 46.
void SortformerConfig::setChunkLen(std::int64_t value) {
  chunkLen_ = value;
  adjust();
}

// Enlarge the FIFO before asking for a longer update period, because the period is capped against
// the FIFO length in force at that moment.
void SortformerConfig::setFifoLen(std::int64_t value) {
  fifoLen_ = value;
  adjust();
}

void SortformerConfig::setSpkcacheLen(std::int64_t value) {
  spkcacheLen_ = value;
  adjust();
}

void SortformerConfig::setSpkcacheUpdatePeriod(std::int64_t value) {
  spkcacheUpdatePeriod_ = value;
  adjust();
}

// Raising this can enlarge the speaker cache, and lowering it again does not shrink the cache
// back.
void SortformerConfig::setSpkcacheSilFramesPerSpk(std::int64_t value) {
  spkcacheSilFramesPerSpk_ = value;
  adjust();
}

namespace {
// Arguments not named here keep their defaults. The four lengths share one type, so swapping two
// of them in a call still compiles.
SortformerConfig preset(SortformerConfig::Variant variant, std::int64_t chunkLen, std::int64_t rightContext,
                        std::int64_t fifoLen, std::int64_t updatePeriod) {
  return SortformerConfig({.modelVariant = variant,
                           .chunkLen = chunkLen,
                           .chunkRightContext = rightContext,
                           .fifoLen = fifoLen,
                           .spkcacheUpdatePeriod = updatePeriod});
}
using V = SortformerConfig::Variant;
}  // namespace

// Returns the same object as `fastV2_1`, not a copy.
const SortformerConfig& SortformerConfig::defaultPreset() { return fastV2_1(); }
const SortformerConfig& SortformerConfig::fastV2() {
  // Built once on first use and shared by reference afterwards. To change a preset, copy it and
  // use the setters on the copy.
  static const auto value = preset(V::fastV2, 6, 7, 40, 31);
  return value;
}
const SortformerConfig& SortformerConfig::fastV2_1() {
  static const auto value = preset(V::fastV2_1, 6, 7, 40, 31);
  return value;
}
const SortformerConfig& SortformerConfig::balancedV2() {
  static const auto value = preset(V::balancedV2, 6, 7, 188, 144);
  return value;
}
const SortformerConfig& SortformerConfig::balancedV2_1() {
  static const auto value = preset(V::balancedV2_1, 6, 7, 188, 144);
  return value;
}
const SortformerConfig& SortformerConfig::highContextV2() {
  // The period of 340 sits exactly at its lower bound, the chunk length, so `adjust` leaves it
  // unchanged.
  static const auto value = preset(V::highContextV2, 340, 40, 40, 340);
  return value;
}
const SortformerConfig& SortformerConfig::highContextV2_1() {
  static const auto value = preset(V::highContextV2_1, 340, 40, 40, 340);
  return value;
}
const SortformerConfig& SortformerConfig::efficientV2_1() {
  static const auto value = preset(V::efficientV2_1, 25, 7, 40, 31);
  return value;
}

// The update period and silence frames are not passed on, so `isCompatible` cannot tell apart two
// configurations that differ in those alone.
ModelNames::Sortformer::Configuration SortformerConfig::namesConfiguration() const {
  return {.modelVariant = modelVariant_,
          .precision = precision,
          .subsamplingFactor = int(subsamplingFactor),
          .chunkLen = int(chunkLen_),
          .chunkLeftContext = int(chunkLeftContext),
          .chunkRightContext = int(chunkRightContext),
          .fifoLen = int(fifoLen_),
          .spkcacheLen = int(spkcacheLen_)};
}

bool SortformerConfig::isCompatible(const SortformerConfig& other) const {
  return ModelNames::Sortformer::isCompatible(namesConfiguration(), other.namesConfiguration());
}

// Reserves room for the cache plus one update period and the FIFO plus one chunk, so growth within
// those limits does not reallocate. Both buffers start empty, while the mean silence embedding
// starts at full length, filled with zeros.
SortformerStreamingState::SortformerStreamingState(const SortformerConfig& config)
    : meanSilenceEmbedding(std::size_t(SortformerConfig::preEncoderDims), 0.0f) {
  spkcache.reserve(std::size_t((config.spkcacheLen() + config.spkcacheUpdatePeriod()) * SortformerConfig::preEncoderDims));
  fifo.reserve(std::size_t((config.fifoLen() + config.chunkLen()) * SortformerConfig::preEncoderDims));
}

// Swapping with an empty vector gives the memory back, which `clear()` would not do. The mean
// silence embedding ends up empty instead of zero-filled, so a cleaned state differs from a newly
// constructed one.
void SortformerStreamingState::cleanup() {
  std::vector<float>().swap(spkcache);
  std::vector<float>().swap(fifo);
  std::vector<float>().swap(meanSilenceEmbedding);
  spkcachePreds.reset();
  fifoPreds.reset();
  spkcacheLength = 0;
  fifoLength = 0;
  silenceFrameCount = 0;
}

}  // namespace sonwick
