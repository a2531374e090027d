#pragma once
// The NeuTTS engine's fixed numbers. The model sizes are one geometry value
// (`NeuTtsGeometry::neuTts2e()`) that the model set checks against the loaded models; tests run
// the same code over a smaller one.
#include <array>
#include <string_view>

#include "speech/runtime/ModuleConstants.h"

namespace sonwick {

namespace NeuTtsConstants {
inline constexpr int hopLength = 480;  // samples per speech code (50 codes per second)
inline constexpr int codebookSize = 65'536;
inline constexpr int prefillLength = 768;
inline constexpr int maxContext = 2048;
inline constexpr int maxCodecCodes = 2000;
inline constexpr float temperature = 1.0F;
inline constexpr int topK = 50;
inline constexpr int minNewTokens = 50;
inline constexpr int layerCount = 28;
inline constexpr std::array<std::string_view, 4> speakers{"emily", "paul", "sophie", "steven"};
inline constexpr std::array<std::string_view, 7> emotions{"angry", "disgusted", "fearful", "happy",
                                                          "neutral", "sad", "surprised"};
inline constexpr std::string_view defaultSpeaker = "emily";
inline constexpr std::string_view defaultEmotion = "neutral";
}  // namespace NeuTtsConstants

struct NeuTtsGeometry {
  int prefillLength = NeuTtsConstants::prefillLength;
  int maxContext = NeuTtsConstants::maxContext;
  int layerCount = NeuTtsConstants::layerCount;
  int kvHeads = NeuTtsConstants::kvHeads;
  int headDim = NeuTtsConstants::headDim;
  int maxCodecCodes = NeuTtsConstants::maxCodecCodes;

  static NeuTtsGeometry neuTts2e() { return {}; }

  // Values of one layer's key (or value) cache: 1,048,576 for the real model.
  long long layerCacheCount() const { return static_cast<long long>(kvHeads) * maxContext * headDim; }
  bool operator==(const NeuTtsGeometry&) const = default;
};

}  // namespace sonwick
