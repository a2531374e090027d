#pragma once
// The three state tensors a cache-aware streaming encoder carries from chunk to chunk: the
// attention context of every layer ("cache_last_channel"), the convolution context of every
// layer ("cache_last_time") and the number of valid context frames ("cache_last_channel_len").
// Created as zeros at the start of a stream and read back from each encoder output.
#include <optional>
#include <string>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"

namespace sonwick::EncoderCacheManager {

struct CacheConfig {
  quillory::ml::Shape channelShape;
  quillory::ml::Shape timeShape;
  quillory::ml::Shape lenShape;
};

struct EncoderCaches {
  quillory::ml::MultiArray channel;  // float32
  quillory::ml::MultiArray time;     // float32
  quillory::ml::MultiArray len;      // int32
};

struct ExtractedCaches {
  std::optional<quillory::ml::MultiArray> channel;
  std::optional<quillory::ml::MultiArray> time;
  std::optional<quillory::ml::MultiArray> len;
};

// An array of the shape and type, every element 0. A negative dimension throws
// std::invalid_argument.
quillory::ml::MultiArray createZeroArray(const quillory::ml::Shape& shape, quillory::ml::ElementType type);
EncoderCaches createInitialCaches(const CacheConfig& config);
// Each key looked up on its own; a missing output is none.
ExtractedCaches extractCachesFromOutput(const quillory::ml::FeatureProvider& output, const std::string& channelKey,
                                        const std::string& timeKey, const std::string& lenKey);

}  // namespace sonwick::EncoderCacheManager
