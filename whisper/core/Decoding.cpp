/*
 * Rewinds the cache length and masks before decoding starts over, and turns an attempt's scores
 * into a verdict in which the first matching test wins.
 */
#include "whisper/core/Decoding.h"

#include <algorithm>

namespace murmel {

void DecodingInputs::reset(std::int64_t maxTokenContext) {
  cacheLength.setValue(0, 0);
  decoderKeyPaddingMask.setValue(0, 0);
  kvCacheUpdateMask.setValue(0, 1);
  const std::int64_t n = std::min(maxTokenContext, kvCacheUpdateMask.count());
  // Starts at 1 so that position 0 stays open; entries from n onward keep their earlier values.
  for (std::int64_t i = 1; i < n; ++i) {
    decoderKeyPaddingMask.setValue(i, -10000);
    kvCacheUpdateMask.setValue(i, 0);
  }
}

std::optional<DecodingFallback> DecodingFallback::decide(const DecodingOptions& o, bool firstTokenTooLow,
                                                         float noSpeechProb, float compressionRatio, float avgLogProb) {
  if (firstTokenTooLow) return DecodingFallback{true, "firstTokenLogProbThreshold"};
  // Tested before the two thresholds below, so a silent window with a poor average is not retried.
  if (o.noSpeechThreshold && noSpeechProb > *o.noSpeechThreshold) return DecodingFallback{false, "silence"};
  if (o.compressionRatioThreshold && compressionRatio > *o.compressionRatioThreshold) {
    return DecodingFallback{true, "compressionRatioThreshold"};
  }
  if (o.logProbThreshold && avgLogProb < *o.logProbThreshold) return DecodingFallback{true, "logProbThreshold"};
  return std::nullopt;
}

}  // namespace murmel
