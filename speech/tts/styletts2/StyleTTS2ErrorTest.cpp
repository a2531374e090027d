/*
 * Pins down the StyleTTS2 engine's error texts and its fixed numbers. The first test builds one
 * error of each kind and compares its kind and whole sentence; the second compares constants with
 * literal values. Neither loads a model, so a changed constant shows up here before it reaches
 * one. The expected values are written out rather than derived, as otherwise they would change
 * along with the code.
 */
#include "speech/tts/styletts2/StyleTTS2Error.h"

#include <gtest/gtest.h>

#include "speech/tts/styletts2/StyleTTS2Constants.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

using Kind = StyleTTS2Error::Kind;

TEST(StyleTTS2ErrorTest, DescriptionsAreBuiltFromTheirPayloads) {
  struct Case {
    StyleTTS2Error error;
    Kind kind;
    std::string text;
  } cases[] = {
      {StyleTTS2Error::modelFileNotFound("bert_fp16.mlmodelc"), Kind::modelFileNotFound,
       "StyleTTS2 model file not found: bert_fp16.mlmodelc"},
      {StyleTTS2Error::corruptedModel("bert_fp16.mlmodelc", "bad graph"), Kind::corruptedModel,
       "StyleTTS2 model appears corrupted: bert_fp16.mlmodelc (bad graph)"},
      {StyleTTS2Error::downloadFailed("offline"), Kind::downloadFailed, "StyleTTS2 download failed: offline"},
      {StyleTTS2Error::unsupportedReferenceAudio("x"), Kind::unsupportedReferenceAudio,
       "StyleTTS2 reference audio could not be loaded: x"},
      {StyleTTS2Error::textTooLong(300, 256), Kind::textTooLong, "Text produced 300 tokens; StyleTTS2 max bucket holds 256."},
      // The largest bucket is named whatever the payload.
      {StyleTTS2Error::noBucketAvailable(300), Kind::noBucketAvailable,
       "No StyleTTS2 token-axis bucket fits 300 tokens (max bucket = 256)."},
      {StyleTTS2Error::phonemizationFailed("none"), Kind::phonemizationFailed, "StyleTTS2 phonemization failed: none"},
      {StyleTTS2Error::inferenceFailed("bert", "no output value"), Kind::inferenceFailed,
       "StyleTTS2 bert inference failed: no output value"},
      {StyleTTS2Error::invalidTensorShape("bert.d_en", "[1, C, 57]", "[1, 512]"), Kind::invalidTensorShape,
       "StyleTTS2 bert.d_en tensor shape mismatch: expected [1, C, 57], got [1, 512]"},
      {StyleTTS2Error::notInitialized(), Kind::notInitialized,
       "StyleTTS2 manager has not been initialized. Call initialize() first."},
      {StyleTTS2Error::invalidArgument("alpha nan is outside 0.0 to 1.0"), Kind::invalidArgument,
       "StyleTTS2 alpha nan is outside 0.0 to 1.0."},
  };
  // Comparing the kind as well as the text catches a factory that words its error correctly but
  // labels it with another kind.
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_EQ(std::string(c.error.what()), c.text);
  }
  // The limit is derived from the last bucket: 256 less one place for the pad token gives 255.
  // Changing the buckets therefore moves both values checked here.
  EXPECT_EQ(StyleTTS2Constants::maxPhonemeChunkChars, 255);
  EXPECT_EQ((StyleTTS2Constants::bucketTokenSizes), (std::array<int, 3>{64, 128, 256}));
}


// The real models' numbers.
TEST(StyleTTS2Constants, TheRealModels) {
  namespace c = StyleTTS2Constants;
  // Each row carries its name because the comparison happens inside a shared helper, where a
  // failure could not otherwise tell which constant was wrong.
  ttstest::expectRealNumbers({
      {"sampleRate", c::sampleRate, 24'000},
      {"hopSamples", c::hopSamples, 300},
      {"tailTrimSamples", c::tailTrimSamples, 50},
      {"defaultBertTokens", c::defaultBertTokens, 57},
      {"melFilterSampleRate", c::melFilterSampleRate, 16'000},
      {"melNFFT", c::melNFFT, 2048},
      {"melWinLength", c::melWinLength, 1200},
      {"melHopLength", c::melHopLength, 300},
      {"melNMels", c::melNMels, 80},
      {"diffusionSteps", c::diffusionSteps, 5},
      {"styleDim", c::styleDim, 256},
      {"refSplit", c::refSplit, 128},
  });
  // The fractional constants cannot go into the table above, whose values are of type long long.
  // Exact comparison works because both sides come from the same literal in the same type.
  EXPECT_EQ(c::melLogEpsilon, 0.00001F);
  EXPECT_EQ(c::melLogMean, -4.0F);
  EXPECT_EQ(c::melLogStd, 4.0F);
  EXPECT_EQ(c::sigmaMin, 0.0001);
  EXPECT_EQ(c::sigmaMax, 3.0);
  EXPECT_EQ(c::rhoSchedule, 9.0);
  // The F suffix matters: 0.3F widened to double is not equal to 0.3, so a plain double literal
  // would fail.
  EXPECT_EQ(c::defaultAlpha, 0.3F);
  EXPECT_EQ(c::defaultBeta, 0.7F);
}

}  // namespace
}  // namespace sonwick
