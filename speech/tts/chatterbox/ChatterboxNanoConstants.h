#pragma once
// The Chatterbox Nano model's fixed numbers and its two output capacities. The geometry is one
// value (`ChatterboxNanoGeometry::nano()`) that the model set checks against the loaded models;
// tests run the same code over a smaller one. The extended capacity doubles the flow token and
// mel frame buckets of the standard one.
#include <optional>
#include <string>
#include <string_view>

#include "speech/models/ModelFamilyOptions.h"

namespace sonwick {

namespace ChatterboxNanoCapacity {
std::string_view rawValue(ChatterboxNanoOutputCapacity capacity);  // "standard", "extended"
std::optional<ChatterboxNanoOutputCapacity> fromRawValue(std::string_view raw);  // exact match only
}  // namespace ChatterboxNanoCapacity

struct ChatterboxNanoGeometry {
  int hiddenSize = 768;
  int textVocabSize = 50276;
  int outputVocabSize = 6563;  // scores per step; start and stop follow the speech tokens
  int speechVocabSize = 6561;
  int prefillLength = 512;
  int maxContext = 1536;
  int layerCount = 12;
  int kvHeads = 12;
  int headDim = 64;
  int maxNewTokens = 1000;
  int flowTokenBucket = 500;  // the standard capacity's
  int silenceToken = 4299;

  static ChatterboxNanoGeometry nano() { return {}; }

  int startSpeechToken() const { return speechVocabSize; }
  int stopSpeechToken() const { return speechVocabSize + 1; }
  int tokenBucket(ChatterboxNanoOutputCapacity capacity) const {
    return capacity == ChatterboxNanoOutputCapacity::extended ? 2 * flowTokenBucket : flowTokenBucket;
  }
  int melFrameBucket(ChatterboxNanoOutputCapacity capacity) const { return 2 * tokenBucket(capacity); }
  // Speech tokens one synthesis may generate: with the prompt and the 3 silence tokens they fill
  // the flow bucket at most.
  int generationBudget(ChatterboxNanoOutputCapacity capacity, int promptTokens) const {
    const int budget = tokenBucket(capacity) - promptTokens - 3;
    return budget > 0 ? budget : 0;
  }
  long long layerCacheCount() const { return static_cast<long long>(kvHeads) * maxContext * headDim; }
  bool operator==(const ChatterboxNanoGeometry&) const = default;
};

namespace ChatterboxNanoConstants {
inline constexpr int silenceTokenCount = 3;
inline constexpr float temperature = 0.8F;
inline constexpr int topK = 1000;
inline constexpr float topP = 0.95F;
inline constexpr float repetitionPenalty = 1.2F;
inline constexpr const char* defaultVoice = "default";
}  // namespace ChatterboxNanoConstants

}  // namespace sonwick
