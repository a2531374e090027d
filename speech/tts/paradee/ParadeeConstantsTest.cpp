/*
 * Checks the lookups between raw strings, voices, languages, variants and repositories, then the
 * exact text of the error messages, then the numbers expected of the real models. The expected
 * values are written out as literals and not derived from the tables under test, so a change to a
 * voice list or a message must be made here as well. The tests share no state and can run in any
 * order.
 */
#include "speech/tts/paradee/ParadeeConstants.h"

#include <gtest/gtest.h>

#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

using Voice = ParadeeVoice;

TEST(ParadeeConstants, RawValuesVoicesAndRepositories) {
  EXPECT_EQ(Paradee::versionFromRawValue("1.3"), ParadeeVersion::v13);
  // An unknown version gives nothing; there is no fallback to a near one.
  EXPECT_EQ(Paradee::versionFromRawValue("1.1"), std::nullopt);
  EXPECT_EQ(Paradee::voiceFromRawValue("em_alex"), Voice::emAlex);
  // Matching is case sensitive, here for the capital A and below for FP32.
  EXPECT_EQ(Paradee::voiceFromRawValue("Af_heart"), std::nullopt);
  EXPECT_EQ(Paradee::languageFromRawValue("en-gb"), ParadeeLanguage::britishEnglish);
  EXPECT_EQ(Paradee::variantFromRawValue("FP32"), std::nullopt);
  // The round trip runs over the whole list, so a voice whose raw value does not read back fails
  // here.
  for (const auto v : Paradee::allVoices) EXPECT_EQ(Paradee::voiceFromRawValue(Paradee::rawValue(v)), v);

  EXPECT_EQ(Paradee::voices(ParadeeVersion::v10).size(), 1U);
  // The two iterators come from separate calls, so voices must hand out views over the same
  // storage each time.
  const std::vector<Voice> v12(Paradee::voices(ParadeeVersion::v12).begin(), Paradee::voices(ParadeeVersion::v12).end());
  // Order counts as well as membership: unsupportedVoice lists the voices in this order.
  EXPECT_EQ(v12, (std::vector<Voice>{Voice::afHeart, Voice::bfIsabella, Voice::amPuck, Voice::bmFable}));
  EXPECT_EQ(Paradee::voices(ParadeeVersion::v13).size(), 8U);
  // The index is the position; the English voices are those below 4.
  for (const auto v : Paradee::allVoices) {
    EXPECT_EQ(Paradee::isEnglish(Paradee::language(v)), Paradee::voiceIndex(v) < 4) << Paradee::rawValue(v);
  }
  // Pins one exact index, because the loop above only tells on which side of 4 a voice falls.
  EXPECT_EQ(Paradee::voiceIndex(Voice::ffSiwis), 6);
  EXPECT_TRUE(Paradee::isBritish(Voice::bmFable));
  EXPECT_FALSE(Paradee::isBritish(Voice::amPuck));
  EXPECT_EQ(Paradee::language(Voice::hmOmega), ParadeeLanguage::hindi);

  EXPECT_EQ(Paradee::repo(ParadeeVariant::fp32, ParadeeVersion::v12), Repo::paradeeV12Fp32);
  // With the version left out, the repository without a version in its name is expected.
  EXPECT_EQ(Paradee::repo(ParadeeVariant::int8), Repo::paradeeInt8);
  EXPECT_EQ(Paradee::repo(ParadeeVariant::int8, ParadeeVersion::v13), Repo::paradeeV13Int8);
  EXPECT_EQ(folderName(Paradee::repo(ParadeeVariant::fp32, ParadeeVersion::v13)), "paradee-8m-coreml/v1.3/fp32");
  EXPECT_EQ(Paradee::subdirectory(ParadeeVariant::int8), "int8");
}

// Covers every factory word for word. unsupportedVoice appears twice: 1.2 is a known version and
// lists its voices, 2.0 is not and shows a question mark.
TEST(ParadeeError, Messages) {
  const struct {
    ParadeeError error;
    const char* message;
  } cases[] = {
      {ParadeeError::unsupportedVoice("ff_siwis", "1.2"),
       "Paradee 1.2 has no voice ff_siwis; its voices are af_heart, bf_isabella, am_puck, bm_fable."},
      {ParadeeError::unsupportedVoice("af_heart", "2.0"), "Paradee 2.0 has no voice af_heart; its voices are ?."},
      {ParadeeError::durationOverflow(4213, 4000),
       "Predicted duration 4213 frames exceeds the model limit (4000); shorten the input."},
      {ParadeeError::unsupportedComputeUnits("cpuAndGPU"),
       "Paradee does not support compute units cpuAndGPU: the LSTMs abort on the GPU. Use .cpuOnly or "
       ".cpuAndNeuralEngine."},
      {ParadeeError::corruptedModel("ParadeeText.mlmodelc", "bad"), "Paradee model ParadeeText.mlmodelc failed to load: bad"},
      {ParadeeError::downloadFailed("x"), "Paradee model download failed: x"},
      {ParadeeError::modelFileNotFound("vocab.json"), "Paradee model file not found: vocab.json"},
      {ParadeeError::inputProcessingFailed("x"), "Paradee input processing failed: x"},
      {ParadeeError::predictionFailed("x"), "Paradee CoreML prediction failed: x"},
      {ParadeeError::notInitialized(), "Paradee backend is not initialized; call initialize() first."},
  };
  // Wrapping what() in a std::string makes this a comparison of text and not of two pointers.
  for (const auto& c : cases) EXPECT_EQ(std::string(c.error.what()), c.message);
}


// The real models' numbers.
TEST(ParadeeConstants, TheRealModels) {
  namespace c = ParadeeConstants;
  // At 600 samples per frame and 24000 samples per second a frame lasts 25 ms, so 4000 frames are
  // 100 seconds of audio.
  ttstest::expectRealNumbers({
      {"sampleRate", c::sampleRate, 24'000},
      {"samplesPerFrame", c::samplesPerFrame, 600},
      {"maxFrames", c::maxFrames, 4000},
      {"maxPhonemeLength", c::maxPhonemeLength, 510},
      {"prosodyChannels", c::prosodyChannels, 224},
      {"textChannels", c::textChannels, 512},
  });
  // Exact comparison is fine for this float, as 1.0 has an exact binary form.
  EXPECT_EQ(c::defaultSpeed, 1.0F);
}

}  // namespace
}  // namespace sonwick
