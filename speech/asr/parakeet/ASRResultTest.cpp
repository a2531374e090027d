/*
 * Checks the value types around the recogniser: word grouping, the JSON form of results,
 * configuration defaults and clamps, derived constants and error texts. The cases need neither
 * models nor audio. Expected values are mostly literals, so changing a constant or a wording in
 * the code makes a test fail until it is changed here as well.
 */
#include "speech/asr/parakeet/ASRResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "speech/asr/parakeet/ASRConfig.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

// Spelled as bytes instead of taken from ASRConstants, so a change to sentencePieceWordBoundary
// shows up as a failure.
const std::string kMark = "\xE2\x96\x81";

TEST(ASRTypes, WordTimingsGroupPiecesAndSkipSpecialTokens) {
  const std::vector<TokenTiming> tokens{{kMark + "ab", 1, 0.0, 0.2, 1}, {"cd", 2, 0.2, 0.3, 1}, {kMark + "ef", 3, 0.4, 0.6, 1}};
  const std::vector<WordTiming> expected{{"abcd", 0.0, 0.3}, {"ef", 0.4, 0.6}};
  EXPECT_EQ(buildWordTimings(tokens), expected);
  std::vector<TokenTiming> noisy = tokens;
  // This insertion comes first because its index refers to the original list: the blank lands
  // between "ab" and "cd", inside a word. Its times of 5 to 6 would show in the expected 0.0 to
  // 0.3 if it were not skipped.
  noisy.insert(noisy.begin() + 1, {"<blank>", 0, 5, 6, 1});
  noisy.insert(noisy.begin(), {"<unk>", 0, 5, 6, 1});
  noisy.push_back({"<pad>", 0, 7, 8, 1});
  EXPECT_EQ(buildWordTimings(noisy), expected);

  EXPECT_EQ(buildWordTimings({{"ab", 1, 0.5, 0.6, 1}}), (std::vector<WordTiming>{{"ab", 0.5, 0.6}}));
  // Two lone marks never gather any text, so no word comes out.
  EXPECT_TRUE(buildWordTimings({{kMark, 1, 0, 1, 1}, {kMark, 1, 1, 2, 1}}).empty());
  EXPECT_TRUE(buildWordTimings({}).empty());
  // A lone mark followed by a continuation: the continuation starts the word with its own times.
  EXPECT_EQ(buildWordTimings({{kMark, 1, 0, 1, 1}, {"xy", 2, 1, 2, 1}}), (std::vector<WordTiming>{{"xy", 1, 2}}));
}

TEST(ASRTypes, ResultJsonLeavesOutAbsentFieldsAndRequiresTheOthers) {
  ASRResult result;
  result.text = "hi";
  result.confidence = 0.5f;
  result.duration = 10;
  result.processingTime = 0.5;
  const auto json = result.toJson();
  // Comparing the complete key list checks both that absent fields are left out and that the keys
  // keep their order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"text", "confidence", "duration", "processingTime"}));
  // 10 s of audio in 0.5 s of processing gives 20.
  EXPECT_FLOAT_EQ(result.rtfx(), 20.0f);

  result.tokenTimings = std::vector<TokenTiming>{{kMark + "hi", 7, 0.08, 0.16, 0.9f}};
  result.ctcDetectedTerms = std::vector<std::string>{"hi"};
  // Going through dumped text exercises the written form, not just the in-memory object. ASRResult
  // has no equality operator, so the fields are compared one by one.
  const ASRResult back = ASRResult::fromJson(quillory::json::Json::parse(result.toJson().dump()));
  EXPECT_EQ(back.tokenTimings, result.tokenTimings);
  EXPECT_EQ(back.ctcDetectedTerms, result.ctcDetectedTerms);
  EXPECT_FALSE(back.ctcAppliedTerms.has_value());

  // Just processingTime is missing, so the exception can be traced to that key.
  auto missing = quillory::json::Json::parse(R"({"text":"a","confidence":1,"duration":1})");
  EXPECT_THROW(ASRResult::fromJson(missing), quillory::json::DecodeError);
  // The fractional tokenId is the sole fault; the other members are valid.
  auto wrongType = quillory::json::Json::parse(R"({"token":"a","tokenId":1.5,"startTime":0,"endTime":1,"confidence":1})");
  EXPECT_THROW(TokenTiming::fromJson(wrongType), quillory::json::DecodeError);
}

// Every default against its published value, written out rather than read back from the code.
TEST(ASRTypes, ConfigDefaults) {
  const TdtConfig& t = TdtConfig::defaults();
  EXPECT_TRUE(t.includeTokenDuration);
  EXPECT_EQ(t.maxSymbolsPerStep, 10);
  EXPECT_EQ(t.durationBins, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(t.blankId, 8192);
  EXPECT_EQ(t.boundarySearchFrames, 20);
  EXPECT_EQ(t.maxTokensPerChunk, 150);
  EXPECT_EQ(t.consecutiveBlankLimit, 5);

  const ASRConfig& d = ASRConfig::defaults();
  EXPECT_EQ(d.sampleRate, 16000);
  EXPECT_EQ(d.encoderHiddenSize, 1024);
  EXPECT_EQ(d.parallelChunkConcurrency, 4);
  EXPECT_TRUE(d.streamingEnabled);
  EXPECT_EQ(d.streamingThreshold, 480000);
  EXPECT_FALSE(d.melChunkContextOverride.has_value());
  EXPECT_TRUE(d.melChunkContext());
  EXPECT_FALSE(d.dualDecodeArbitration);
  EXPECT_TRUE(d.seamGapRepair);
  EXPECT_EQ(d.seamGapRepairMinGapSeconds, 0.5);
  EXPECT_TRUE(d.seamTimingRealignment);
  EXPECT_EQ(d.resamplerQuality, AudioConverter::ResamplerQuality::balanced);
  EXPECT_TRUE(d.tdtConfig == t);
}

TEST(ASRTypes, ConfigClamps) {
  const ASRConfig& d = ASRConfig::defaults();
  // Varies the two clamped arguments and the mel override, and holds the rest at their defaults.
  auto make = [&](int concurrency, double gap, std::optional<bool> mel) {
    return ASRConfig::make(16000, TdtConfig::defaults(), 1024, concurrency, true, 480000, mel, false, true, gap, true,
                           AudioConverter::ResamplerQuality::balanced);
  };
  // The concurrency is at least 1 (below 2 becomes 1), the gap at least 0.5 s.
  const struct {
    int concurrency;
    int clampedConcurrency;
  } concurrencies[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}};
  for (const auto& c : concurrencies) {
    EXPECT_EQ(make(c.concurrency, 0.8, std::nullopt).parallelChunkConcurrency, c.clampedConcurrency) << c.concurrency;
  }
  const struct {
    double gap;
    double clampedGap;
  } gaps[] = {{0.2, 0.5}, {0.4999, 0.5}, {0.5, 0.5}, {0.5001, 0.5001}, {0.8, 0.8}, {std::nan(""), 0.5}};
  // NaN compares false with everything, so the result depends on how the clamp is written:
  // std::max(0.5, gap) yields 0.5, while std::max(gap, 0.5) would let NaN through.
  for (const auto& c : gaps) EXPECT_EQ(make(2, c.gap, std::nullopt).seamGapRepairMinGapSeconds, c.clampedGap) << c.gap;
  EXPECT_FALSE(make(2, 0.8, false).melChunkContext());

  ASRConfig zero = d;
  // Set directly, past the clamp in `make`. A rebuild would turn the 0 into 1, so a 0 that
  // survives proves the config was returned as it was.
  zero.parallelChunkConcurrency = 0;
  zero.tdtConfig.blankId = 1024;
  EXPECT_EQ(zero.withBlankId(1024).parallelChunkConcurrency, 0);  // unchanged when it already matches
  ASRConfig v2 = d.withBlankId(1024);
  EXPECT_EQ(v2.tdtConfig.blankId, 1024);
  // With the blank id put back, equality with the defaults shows that the rebuild altered no other
  // field.
  v2.tdtConfig.blankId = 8192;
  EXPECT_EQ(v2, d);
}

TEST(ASRTypes, ConstantsAndErrorTexts) {
  EXPECT_EQ(ASRConstants::calculateEncoderFrames(0), 0);
  // Partial frames round up: 1279 / 1280 gives 1, 2561 / 1280 gives 3, and a full window of 240000
  // / 1280 = 187.5 gives 188.
  EXPECT_EQ(ASRConstants::calculateEncoderFrames(1279), 1);
  EXPECT_EQ(ASRConstants::calculateEncoderFrames(2561), 3);
  EXPECT_EQ(ASRConstants::calculateEncoderFrames(240000), 188);
  EXPECT_EQ(ASRConstants::minimumRequiredSamples(44100), 13230);
  EXPECT_EQ(ASRConstants::minimumRequiredSamples(16000), 4800);
  // Id 9 fails because one mark is removed and the second stays in front of the full stop. Id 10
  // fails because the whole remaining piece must equal a mark, and ".." does not.
  const Vocabulary vocabulary{{5, kMark + "?"}, {6, "\xEF\xBC\x9F"}, {7, kMark + "a"}, {8, " !"}, {9, kMark + kMark + "."}, {10, ".."}};
  EXPECT_EQ(ASRConstants::punctuationTokenIds(vocabulary), (std::set<int>{5, 6, 8}));

  EXPECT_STREQ(ASRError::fileAccessFailed("/tmp/a.wav", std::runtime_error("gone")).what(),
               "Failed to access audio file at /tmp/a.wav: gone");
  EXPECT_STREQ(ASRError::unsupportedPlatform("exactly this").what(), "exactly this");
}

}  // namespace
}  // namespace sonwick
