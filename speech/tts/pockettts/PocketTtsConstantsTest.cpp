/*
 * Pins the fixed facts the PocketTTS code relies on: the language table, error texts, compute unit
 * presets and model dimensions. Expected values are written out as literals rather than derived
 * from the code, so changing a constant fails here until the literal is changed as well. No model
 * is loaded and no file is read directly by these tests.
 */
#include "speech/tts/pockettts/PocketTtsConstants.h"

#include <gtest/gtest.h>

#include "speech/tts/pockettts/PocketTtsComputeUnits.h"
#include "speech/tts/shared/RealModelChecks.h"
#include "speech/tts/pockettts/PocketTtsFlowLM.h"
#include "speech/tts/pockettts/PocketTtsResourceDownloader.h"
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

namespace sonwick {
namespace {

TEST(PocketTtsLanguage, PacksTable) {
  struct Row {
    PocketTtsLanguage language;
    std::string raw, folder;
    int layers;
    float temperature;
    bool cloningBackfills;
  };
  // Rows must follow the order of allPocketTtsLanguages, because the two are compared index by
  // index. The two English packs are easy to mix up: "english" maps to the folder english_2026-10,
  // while "english_2026-04" maps to the folder named plain english.
  const std::vector<Row> rows = {
      {PocketTtsLanguage::english, "english", "v2.1/english_2026-10", 6, 0.3f, true},
      {PocketTtsLanguage::english2026Apr, "english_2026-04", "v2.1/english", 6, 0.7f, false},
      {PocketTtsLanguage::french24L, "french_24l", "v2.1/french_24l", 24, 0.7f, true},
      {PocketTtsLanguage::german, "german", "v2.1/german", 6, 0.7f, false},
      {PocketTtsLanguage::german24L, "german_24l", "v2.1/german_24l", 24, 0.7f, true},
      {PocketTtsLanguage::italian, "italian", "v2.1/italian", 6, 0.7f, false},
      {PocketTtsLanguage::italian24L, "italian_24l", "v2.1/italian_24l", 24, 0.7f, true},
      {PocketTtsLanguage::portuguese, "portuguese", "v2.1/portuguese", 6, 0.7f, false},
      {PocketTtsLanguage::portuguese24L, "portuguese_24l", "v2.1/portuguese_24l", 24, 0.7f, true},
      {PocketTtsLanguage::spanish, "spanish", "v2.1/spanish", 6, 0.7f, false},
      {PocketTtsLanguage::spanish24L, "spanish_24l", "v2.1/spanish_24l", 24, 0.7f, true},
  };
  // Fatal on purpose: the loop indexes both lists with the same i, so unequal sizes would read
  // past the end of one.
  ASSERT_EQ(allPocketTtsLanguages.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.raw);
    EXPECT_EQ(allPocketTtsLanguages[i], row.language);
    EXPECT_EQ(rawValue(row.language), row.raw);
    // Parses the raw name back, so the two conversions must stay inverse to each other.
    EXPECT_EQ(pocketTtsLanguage(row.raw), row.language);
    EXPECT_EQ(repoSubdirectory(row.language), row.folder);
    EXPECT_EQ(transformerLayers(row.language), row.layers);
    EXPECT_EQ(defaultTemperature(row.language), row.temperature);
    EXPECT_EQ(PocketTtsResourceDownloader::takesCloningBackfills(row.language), row.cloningBackfills);
  }
  // Matching is exact and case-sensitive. "french" fails because only the 24-layer pack exists,
  // and "english_2026-10" because it is a folder name, not a raw value.
  for (const char* raw : {"English", "french", "english_2026-10", ""}) EXPECT_FALSE(pocketTtsLanguage(raw)) << raw;
}

TEST(PocketTtsError, DescribesEachKind) {
  // An empty detail still leaves the prefix with its trailing space.
  EXPECT_STREQ(PocketTTSError::processingFailed("").what(), "Processing failed: ");
  // The argument is inserted whole between "Model " and " not found", even when it is already a
  // phrase.
  EXPECT_STREQ(PocketTTSError::modelNotFound("PocketTTS model not initialized").what(),
               "Model PocketTTS model not initialized not found");
  EXPECT_STREQ(PocketTTSError::corruptedModel("x").what(), "Model x is corrupted");
  EXPECT_STREQ(PocketTTSError::downloadFailed("x").what(), "Download failed: x");
}

TEST(PocketTtsComputeUnits, PresetsAndResolution) {
  using U = ComputeUnits;
  using Resolved = PocketTtsComputeUnits::Resolved;
  EXPECT_EQ(PocketTtsComputeUnits::defaults(), PocketTtsComputeUnits{});
  EXPECT_NE(PocketTtsComputeUnits::defaults(), PocketTtsComputeUnits::uniform(U::cpuOnly));
  // Four parts avoid the Neural Engine by using CPU and GPU, while one stays on the CPU alone.
  EXPECT_EQ(PocketTtsComputeUnits::avoidNeuralEngine(),
            (PocketTtsComputeUnits{U::cpuAndGPU, U::cpuAndGPU, U::cpuAndGPU, U::cpuOnly, U::cpuAndGPU}));
  PocketTtsComputeUnits oneCpu;
  oneCpu.mimiEncoder = U::cpuOnly;
  EXPECT_NE(oneCpu, PocketTtsComputeUnits{});  // absent and present differ

  // The flag changes just the second slot, flowLM, when nothing was chosen: true gives
  // cpuAndNeuralEngine, false gives all. The other three resolve the same either way.
  EXPECT_EQ(PocketTtsComputeUnits{}.resolvedUnits(true), (Resolved{U::all, U::cpuAndNeuralEngine, U::all, U::cpuOnly}));
  EXPECT_EQ(PocketTtsComputeUnits{}.resolvedUnits(false), (Resolved{U::all, U::all, U::all, U::cpuOnly}));
  PocketTtsComputeUnits given;
  given.flowLM = U::cpuOnly;
  given.mimiDecoder = U::all;
  // An explicit choice wins over the flag: true would otherwise have put flowLM on
  // cpuAndNeuralEngine. Slots left unset keep their defaults, as the next check shows.
  EXPECT_EQ(given.resolvedUnits(true).flowLM, U::cpuOnly);
  EXPECT_EQ(given.resolvedUnits(false), (Resolved{U::all, U::cpuOnly, U::all, U::all}));

  EXPECT_EQ(computeUnitsDescription(U::cpuAndNeuralEngine), "cpuAndNeuralEngine");
  EXPECT_EQ(computeUnitsDescription(static_cast<U>(7)), "unknown(7)");
}


// The real models' numbers.
TEST(PocketTtsConstants, TheRealModels) {
  namespace c = PocketTtsConstants;
  // Several rows depend on each other and must change together. One frame is 1920 / 24,000 s, or
  // 80 ms, so 125 voice frames last 10 s, which is exactly the encoder's 240,000 input samples.
  // The prompt length equals the cloner's frame limit, and the prefill chunk equals the
  // conditioning prefill maximum.
  ttstest::expectRealNumbers({
      {"audioSampleRate", c::audioSampleRate, 24'000},
      {"samplesPerFrame", c::samplesPerFrame, 1920},
      {"latentDim", c::latentDim, 32},
      {"embeddingDim", c::embeddingDim, 1024},
      {"transformerDim", c::transformerDim, 1024},
      {"kvCacheMaxLen", c::kvCacheMaxLen, 512},
      {"maxTokensPerChunk", c::maxTokensPerChunk, 512},
      {"preferredTokensPerChunk", c::preferredTokensPerChunk, 50},
      {"condPrefillMaxTokens", c::condPrefillMaxTokens, 256},
      {"prefill rows per call", PocketTtsFlowLM::prefillChunk, 256},
      {"extraFramesAfterDetection", c::extraFramesAfterDetection, 2},
      {"shortTextWordThreshold", c::shortTextWordThreshold, 5},
      {"shortTextPadFrames", c::shortTextPadFrames, 3},
      {"longTextExtraFrames", c::longTextExtraFrames, 1},
      {"vocabSize", c::vocabSize, 4001},
      {"numLsdSteps", c::numLsdSteps, 8},
      {"voicePromptLength", c::voicePromptLength, 125},
      {"cloner maxVoiceFrames", PocketTtsVoiceCloner::maxVoiceFrames, 125},
      {"cloner sampleRate", PocketTtsVoiceCloner::sampleRate, 24'000},
      {"cloner encoderInputSamples", PocketTtsVoiceCloner::encoderInputSamples, 240'000},
  });
  // Compared as floats with the f suffix, since 0.7f and the double 0.7 are different values.
  EXPECT_EQ(c::eosThreshold, -4.0f);
  EXPECT_EQ(c::temperature, 0.7f);
}

}  // namespace
}  // namespace sonwick
