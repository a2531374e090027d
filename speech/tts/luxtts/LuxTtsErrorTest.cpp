#include "speech/tts/luxtts/LuxTtsError.h"

#include <gtest/gtest.h>

#include "speech/tts/luxtts/LuxTtsConstants.h"

namespace sonwick {
namespace {

using Kind = LuxTtsError::Kind;

TEST(LuxTtsError, DescribesEveryKindWithItsPayload) {
  const std::tuple<LuxTtsError, Kind, const char*> cases[] = {
      {LuxTtsError::downloadFailed("offline"), Kind::downloadFailed, "LuxTTS model download failed: offline"},
      {LuxTtsError::modelFileNotFound("gpu/TextEncoder.mlmodelc"), Kind::modelFileNotFound,
       "LuxTTS model file not found: gpu/TextEncoder.mlmodelc"},
      {LuxTtsError::corruptedModel("vocoder/Vocoder282.mlmodelc", "bad graph"), Kind::corruptedModel,
       "LuxTTS model vocoder/Vocoder282.mlmodelc failed to load: bad graph"},
      {LuxTtsError::tokenizerFailed(""), Kind::tokenizerFailed, "LuxTTS tokenizer failure: "},
      {LuxTtsError::invalidPromptAudio("no samples"), Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: no samples"},
      {LuxTtsError::inputTooLong("x"), Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: x"},
      {LuxTtsError::degenerateDuration(120, 130), Kind::degenerateDuration,
       "LuxTTS duration estimate is degenerate: features length 120 < token count 130 yields < 1 frame per token, "
       "which would collapse every frame onto the pad slot (prompt too short or too many tokens)"},
      {LuxTtsError::inferenceFailed("continuation prompt resample", "x"), Kind::inferenceFailed,
       "LuxTTS inference failed at continuation prompt resample: x"},
      {LuxTtsError::notInitialized(), Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first."},
  };
  for (const auto& [error, kind, text] : cases) {
    EXPECT_EQ(error.kind(), kind);
    EXPECT_STREQ(error.what(), text);
  }
  EXPECT_EQ(LuxTtsConstants::vocoderBuckets, (std::array<int, 2>{282, 555}));
}

}  // namespace
}  // namespace sonwick
