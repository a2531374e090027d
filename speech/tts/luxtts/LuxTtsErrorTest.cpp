/*
 * Checks each error factory for its kind and exact text, and pins the numeric constants of the
 * LuxTTS models. The error table holds ready-made errors, so one loop can compare all of them. The
 * constants are written out again as literals, so an accidental edit of the constants header shows
 * up here as a failure.
 */
#include "speech/tts/luxtts/LuxTtsError.h"

#include <gtest/gtest.h>

#include "speech/tts/luxtts/LuxTtsConstants.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

using Kind = LuxTtsError::Kind;

TEST(LuxTtsError, DescribesEveryKindWithItsPayload) {
  // One row per enumerator of Kind; a new kind needs a row here, since nothing else in the test
  // would notice that it is absent.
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
      {LuxTtsError::invalidArgument("x"), Kind::invalidArgument, "LuxTTS invalid argument: x"},
  };
  for (const auto& [error, kind, text] : cases) {
    EXPECT_EQ(error.kind(), kind);
    // Compares characters; EXPECT_EQ on two const char pointers would compare addresses.
    EXPECT_STREQ(error.what(), text);
  }
  EXPECT_EQ(LuxTtsConstants::vocoderBuckets, (std::array<int, 2>{282, 555}));
}


// The real models' numbers.
TEST(LuxTtsConstants, TheRealModels) {
  namespace c = LuxTtsConstants;
  // Some values depend on each other and have to change together. The prompt limit of 120,000
  // samples is 5.0 seconds at 24,000 Hz. The 48 kHz hop of 512 is the 256 hop doubled, as the
  // output rate is twice the mel rate. The crossfade of 1440 samples is 0.03 seconds at 48,000 Hz.
  ttstest::expectRealNumbers({
      {"melSampleRate", c::melSampleRate, 24'000},
      {"outputSampleRate", c::outputSampleRate, 48'000},
      {"nFFT", c::nFFT, 1024},
      {"hopLength", c::hopLength, 256},
      {"nMels", c::nMels, 100},
      {"maxTokens", c::maxTokens, 256},
      {"maxFrames", c::maxFrames, 1024},
      {"featDim", c::featDim, 100},
      {"numSteps", c::numSteps, 4},
      {"maxPromptSamples", c::maxPromptSamples, 120'000},
      {"hop48k", c::hop48k, 512},
      {"continuationSpanTokens", c::continuationSpanTokens, 102},
      {"minimumSpanTokens", c::minimumSpanTokens, 8},
      {"spuriousPauseRetries", c::spuriousPauseRetries, 3},
      {"continuationSeedStride", static_cast<long long>(c::continuationSeedStride), 64},
      {"continuationSpanFrameBudget", c::continuationSpanFrameBudget, 468},
      {"crossfadeSamples", c::crossfadeSamples, 1440},
      {"defaultSeed", static_cast<long long>(c::defaultSeed), 42},
  });
  // These are exact comparisons, so the F suffix matters: 0.1F and 0.1 are different values once
  // the float is widened to double, and a float constant of 0.1F would not equal the unsuffixed
  // literal.
  EXPECT_EQ(c::logMelFloor, 1.0e-7F);
  EXPECT_EQ(c::featScale, 0.1F);
  EXPECT_EQ(c::tShift, 0.5);
  EXPECT_EQ(c::guidanceScale, 3.0F);
  EXPECT_EQ(c::targetRms, 0.1F);
  EXPECT_EQ(c::maxPromptSeconds, 5.0);
  EXPECT_EQ(c::maxPromptFramesPerToken, 12.0);
  EXPECT_EQ(c::pauseFloorDb, -45.0F);
  EXPECT_EQ(c::pauseMinimumSeconds, 0.08);
  EXPECT_EQ(c::continuationCrossfadeSeconds, 0.03);
}

}  // namespace
}  // namespace sonwick
