#include "speech/diarization/nemotron3/Nemotron3FeatureLoader.h"

#include <algorithm>

namespace sonwick {

Nemotron3FeatureLoader::Nemotron3FeatureLoader(const Nemotron3Config& config, std::span<const float> features,
                                               std::int64_t featLength, std::int64_t featSeqLength)
    : featSeq_(features), featLength_(featLength), featSeqLength_(featSeqLength) {
  config.validate();
  const auto s = config.subsamplingFactor;
  lcMel_ = s * config.chunkLeftContext;
  rcMel_ = s * config.chunkRightContext;
  coreMel_ = s * config.chunkLen;
  melFeatures_ = config.melFeatures;
  capacityMel_ = config.chunkMelFrames();
  if (featLength < 0 || std::int64_t(features.size()) < featLength * melFeatures_)
    throw std::invalid_argument("Nemotron 3 features: fewer values than " + std::to_string(featLength) + " frames");
}

std::optional<Nemotron3FeatureChunk> Nemotron3FeatureLoader::next() {
  if (startFeat_ >= featLength_) return std::nullopt;
  Nemotron3FeatureChunk chunk;
  chunk.coreStart = startFeat_;
  chunk.coreEnd = std::min(featLength_, startFeat_ + coreMel_);
  chunk.leftOffset = std::min(lcMel_, startFeat_);
  const auto windowStart = startFeat_ - chunk.leftOffset;
  chunk.rightOffset = std::min(featLength_ - chunk.coreEnd, rcMel_);
  const auto windowEnd = chunk.coreEnd + chunk.rightOffset;
  chunk.features.assign(std::size_t(capacityMel_ * melFeatures_), 0.0f);
  std::copy(featSeq_.begin() + windowStart * melFeatures_, featSeq_.begin() + windowEnd * melFeatures_,
            chunk.features.begin());
  chunk.length = std::max<std::int64_t>(0, std::min(windowEnd - windowStart, featSeqLength_ - windowStart));
  startFeat_ = chunk.coreEnd;
  return chunk;
}

}  // namespace sonwick
