#pragma once
// The state of decoding one window: the decoder's input arrays and key/value cache (one set per
// transcription, reset between windows), a snapshot of the cache, the result of one decoding
// attempt and the verdict on whether to retry it at a higher temperature.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "whisper/core/DecodingOptions.h"
#include "whisper/core/Transcription.h"

namespace murmel {

struct DecodingInputs {
  std::vector<std::int64_t> initialPrompt;
  quillory::ml::MultiArray inputIds;               // [1] int32
  quillory::ml::MultiArray cacheLength;            // [1] int32
  quillory::ml::MultiArray keyCache;               // [1, E, 1, L] float16
  quillory::ml::MultiArray valueCache;             // [1, E, 1, L] float16
  quillory::ml::MultiArray alignmentWeights;       // [L, W] float16
  quillory::ml::MultiArray kvCacheUpdateMask;      // [1, L] int32
  quillory::ml::MultiArray decoderKeyPaddingMask;  // [1, L] float16

  // Readies the inputs for the next window or attempt: cache length 0, position 0 open, and
  // positions 1 ..< maxTokenContext closed; the caches keep their contents. The context is
  // clamped to the masks' length.
  void reset(std::int64_t maxTokenContext);
};

struct DecodingCache {
  std::optional<quillory::ml::MultiArray> keyCache;
  std::optional<quillory::ml::MultiArray> valueCache;
  std::optional<quillory::ml::MultiArray> alignmentWeights;
};

struct DecodingFallback {
  bool needsFallback = false;
  std::string fallbackReason;

  // The verdict on an attempt, tried in order: first token too unlikely, silence (no fallback),
  // compression ratio, average log-probability. Nothing when every test passes.
  static std::optional<DecodingFallback> decide(const DecodingOptions& options, bool isFirstTokenLogProbTooLow,
                                                float noSpeechProb, float compressionRatio, float avgLogProb);
  bool operator==(const DecodingFallback&) const = default;
};

struct DecodingResult {
  std::string language;
  std::map<std::string, float> languageProbs;
  std::vector<std::int64_t> tokens;
  std::vector<std::map<std::int64_t, float>> tokenLogProbs;
  std::string text;
  float avgLogProb = 0;
  float noSpeechProb = 0;
  float temperature = 0;
  float compressionRatio = 0;
  std::optional<DecodingCache> cache;
  std::optional<TranscriptionTimings> timings;
  std::optional<DecodingFallback> fallback;

  static DecodingResult emptyResults() { return {}; }
};

}  // namespace murmel
