/*
 * Builds the zeroed tensors a stream starts with and picks their successors out of an encoder
 * output under names the caller supplies.
 */
#include "speech/streaming/EncoderCacheManager.h"

namespace sonwick::EncoderCacheManager {

using quillory::ml::ElementType;
using quillory::ml::MultiArray;

MultiArray createZeroArray(const quillory::ml::Shape& shape, ElementType type) {
  // A new array's storage starts zeroed, and zero bytes are 0 in every element type.
  return MultiArray(shape, type);
}

EncoderCaches createInitialCaches(const CacheConfig& config) {
  EncoderCaches caches;
  caches.channel = createZeroArray(config.channelShape, ElementType::float32);
  caches.time = createZeroArray(config.timeShape, ElementType::float32);
  // A zero length marks no context frame as valid yet, which fits the zeroed tensors above.
  caches.len = createZeroArray(config.lenShape, ElementType::int32);
  return caches;
}

ExtractedCaches extractCachesFromOutput(const quillory::ml::FeatureProvider& output, const std::string& channelKey,
                                        const std::string& timeKey, const std::string& lenKey) {
  // Fields can be absent independently, so check each one before use.
  return {output.featureValue(channelKey), output.featureValue(timeKey), output.featureValue(lenKey)};
}

}  // namespace sonwick::EncoderCacheManager
