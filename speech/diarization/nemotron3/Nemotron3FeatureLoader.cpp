/*
 * Walks a finished mel sequence core by core, giving each core whatever context exists around it.
 * Successive cores meet without gap or overlap, while their context windows may overlap.
 */
#include "speech/diarization/nemotron3/Nemotron3FeatureLoader.h"

#include <algorithm>

namespace sonwick {

Nemotron3MelGeometry::Nemotron3MelGeometry(const Nemotron3Config& config) {
  // Validation refuses a zero chunk length, with which `next` would never advance.
  config.validate();
  const auto s = config.subsamplingFactor;
  lcMel = s * config.chunkLeftContext;
  rcMel = s * config.chunkRightContext;
  coreMel = s * config.chunkLen;
  melFeatures = config.melFeatures;
  capacityMel = config.chunkMelFrames();
}

Nemotron3FeatureLoader::Nemotron3FeatureLoader(const Nemotron3Config& config, std::span<const float> features,
                                               std::int64_t featLength, std::int64_t featSeqLength)
    : geometry_(config), featSeq_(features), featLength_(featLength), featSeqLength_(featSeqLength) {
  if (featLength < 0 || std::int64_t(features.size()) < featLength * geometry_.melFeatures)
    throw std::invalid_argument("Nemotron 3 features: fewer values than " + std::to_string(featLength) + " frames");
}

std::optional<Nemotron3FeatureChunk> Nemotron3FeatureLoader::next() {
  if (startFeat_ >= featLength_) return std::nullopt;
  const auto& g = geometry_;
  Nemotron3FeatureChunk chunk;
  chunk.coreStart = startFeat_;
  chunk.coreEnd = std::min(featLength_, startFeat_ + g.coreMel);
  // Context shrinks at both ends of the sequence: the first chunk has none on the left.
  chunk.leftOffset = std::min(g.lcMel, startFeat_);
  const auto windowStart = startFeat_ - chunk.leftOffset;
  chunk.rightOffset = std::min(featLength_ - chunk.coreEnd, g.rcMel);
  const auto windowEnd = chunk.coreEnd + chunk.rightOffset;
  // Zeroed in full first, so whatever the copy leaves uncovered is padding.
  chunk.features.assign(std::size_t(g.capacityMel * g.melFeatures), 0.0f);
  std::copy(featSeq_.begin() + windowStart * g.melFeatures, featSeq_.begin() + windowEnd * g.melFeatures,
            chunk.features.begin());
  // Frames at or past `featSeqLength_` are copied but not counted; a window lying wholly behind it
  // gets 0, not a negative length.
  chunk.length = std::max<std::int64_t>(0, std::min(windowEnd - windowStart, featSeqLength_ - windowStart));
  startFeat_ = chunk.coreEnd;
  return chunk;
}

}  // namespace sonwick
