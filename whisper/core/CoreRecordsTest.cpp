// Decoding options, results and timings, model support tables, the fallback verdict and the text
// utilities.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Decoding.h"
#include "whisper/core/DecodingOptions.h"
#include "whisper/core/Logging.h"
#include "whisper/core/ModelSupport.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/core/Transcription.h"
#include "whisper/core/WhisperError.h"

namespace murmel {
namespace {

using quillory::json::DecodeError;

TEST(DecodingOptions, DefaultsResolutionAndJson) {
  const DecodingOptions defaults = DecodingOptions::make();
  EXPECT_FALSE(defaults.detectLanguage);
  EXPECT_EQ(defaults.concurrentWorkerCount, 16);
  // Counts the encoded keys of default options, so adding or dropping an encoded field changes
  // this number.
  EXPECT_EQ(toJson(defaults).size(), 21u);
  EXPECT_EQ(toJson(defaults)["task"].dump(), R"({"transcribe":{}})");
  // With only the first argument given as false, detection is switched on; an explicit false as
  // the second argument wins over that derived value.
  EXPECT_TRUE(DecodingOptions::make(false).detectLanguage);
  EXPECT_FALSE(DecodingOptions::make(false, false).detectLanguage);
  // An explicit worker count of 0 is kept and not replaced by the default of 16.
  EXPECT_EQ(DecodingOptions::make(true, std::nullopt, std::nullopt, 0).concurrentWorkerCount, 0);

  DecodingOptions full = defaults;
  full.language = "de";
  full.task = DecodingTask::translate;
  full.maxInitialTimestamp = 1.5f;
  full.maxWindowSeek = 32000;
  full.promptTokens = std::vector<std::int64_t>{1, 2};
  // The empty prefix list and the cleared threshold below are the edge cases of the round trip:
  // both must come back exactly as they went in.
  full.prefixTokens = std::vector<std::int64_t>{};
  full.logProbThreshold.reset();
  full.chunkingStrategy = ChunkingStrategy::vad;
  full.clipTimestamps = {1.0f, 2.5f};
  for (const auto& options : {defaults, full}) {
    // Going through dumped text, not just the JSON object, also checks that the numbers survive
    // being printed and parsed.
    EXPECT_EQ(decodingOptionsFromJson(nlohmann::json::parse(toJson(options).dump())), options);
  }

  auto json = nlohmann::json::parse(toJson(defaults).dump());
  json["language"] = nullptr;
  EXPECT_FALSE(decodingOptionsFromJson(json).language);
  // Each case spoils one key of a fresh copy, so only that key can cause the error. A task must be
  // an object with exactly one key, so none and two both fail; nlohmann reads the nested list of
  // string-first pairs as such an object.
  for (const auto& [key, value] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"task", nlohmann::json::object()},
           {"task", {{"transcribe", nlohmann::json::object()}, {"translate", nlohmann::json::object()}}},
           {"chunkingStrategy", "VAD"},
           {"topK", "five"}}) {
    auto bad = json;
    bad[key] = value;
    EXPECT_THROW(decodingOptionsFromJson(bad), DecodeError) << key;
  }
  auto missing = json;
  // A null value is accepted for the language above, but leaving out this key altogether is an
  // error.
  missing.erase("suppressTokens");
  EXPECT_THROW(decodingOptionsFromJson(missing), DecodeError);
}

TEST(DecodingOptions, SeekClipRanges) {
  using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;
  auto ranges = [](std::vector<float> clips) {
    DecodingOptions o;
    o.clipTimestamps = std::move(clips);
    return o.seekClipRanges(480000);
  };
  // Clip times are seconds, turned into samples at 16 kHz and paired as start and end. Without
  // any, the range starts at 0; a start without a partner runs to the content length, so 1, 3 and
  // 5 seconds give (16000, 48000) and (80000, 480000).
  EXPECT_EQ(ranges({}), (Ranges{{0, 480000}}));
  EXPECT_EQ(ranges({2.0f}), (Ranges{{32000, 480000}}));
  EXPECT_EQ(ranges({1.0f, 3.0f, 5.0f}), (Ranges{{16000, 48000}, {80000, 480000}}));
  // Times are neither sorted nor checked, so a reversed pair stays reversed.
  EXPECT_EQ(ranges({3.0f, 1.0f}), (Ranges{{48000, 16000}}));
  // Positions are rounded to the nearest sample: 2.00003 s is 32000.48 and becomes 32000, while
  // 0.00009375 s is 1.5 and becomes 2, where truncation would give 1.
  EXPECT_EQ(ranges({2.00003f}), (Ranges{{32000, 480000}}));
  EXPECT_EQ(ranges({0.00009375f}), (Ranges{{2, 480000}}));
}

// Builds a segment whose three tokens and three log probability entries line up by position.
// Leaving out `words` means no word list at all, which the JSON test tells apart from an empty
// one.
TranscriptionSegment segment(std::int64_t id, float start, float end, std::optional<std::vector<WordTiming>> words = {}) {
  TranscriptionSegment s;
  s.id = id;
  s.start = start;
  s.end = end;
  s.text = " text";
  s.tokens = {50364, 100, 50400};
  s.tokenLogProbs = {{{50364, -0.5f}}, {{100, -0.25f}}, {{50400, 0.0f}}};
  s.words = std::move(words);
  return s;
}

TEST(TranscriptionResult, JsonFormsAndReports) {
  // The ids 7 and 3 differ from the positions on purpose of the log check below, where segments
  // are numbered 0 and 1 by position.
  const TranscriptionResult result("hi", {segment(7, 1.5f, 3.0f), segment(3, 3.0f, 4.0f, std::vector<WordTiming>{})}, "en", {});
  const auto json = toJson(result);
  // The class form writes an absent seek time as null and needs the key when reading; the struct
  // form leaves the key out and accepts its absence.
  EXPECT_TRUE(json["seekTime"].is_null());
  EXPECT_FALSE(json["segments"][0].contains("words"));
  EXPECT_TRUE(json["segments"][1]["words"].is_array());
  // JSON object keys are strings, so token ids are written as text. The value -0.5 is exact in
  // binary, which keeps the dumped text stable.
  EXPECT_EQ(json["segments"][0]["tokenLogProbs"][0].dump(), R"({"50364":-0.5})");
  const auto parsed = nlohmann::json::parse(json.dump());
  const TranscriptionResult back = resultFromJson(parsed);
  EXPECT_EQ(back.segments(), result.segments());
  auto withoutSeek = parsed;
  withoutSeek.erase("seekTime");
  EXPECT_THROW(resultFromJson(withoutSeek), DecodeError);
  EXPECT_FALSE(resultStructFromJson(withoutSeek).seekTime);
  EXPECT_FALSE(toJson(TranscriptionResultStruct{"", {}, "en", {}, std::nullopt}).contains("seekTime"));

  quillory::ScopedLogCapture capture;
  Logging::setLevel(LogLevel::debug);
  result.logSegments();
  TranscriptionResult({}, {}, "en", {}).logTimings();
  // The level is not tied to this test, so it is set back for the tests that run after it in the
  // same process.
  Logging::setLevel(LogLevel::info);
  const auto lines = capture.sink().messages();
  // One message per segment and a single multi-line message for all the timings.
  ASSERT_EQ(lines.size(), 3u);
  // The double space is the separator followed by the space that the segment text itself begins
  // with.
  EXPECT_EQ(lines[0], "[Segment 0] [1.50 --> 3.00]  text");
  EXPECT_EQ(lines[1], "[Segment 1] [3.00 --> 4.00]  text");
  EXPECT_NE(lines[2].find("Time to first token:           0.00 seconds"), std::string::npos);
  EXPECT_NE(lines[2].find("Total Tokens:                  0\n"), std::string::npos);
  EXPECT_NE(lines[2].find("Fallbacks:                     0.0"), std::string::npos);

  const TranscriptionTimings timings;
  // Timings without any work are not guarded against division by zero: infinity and NaN reach the
  // caller. NaN equals nothing, not even itself, hence `isnan`.
  EXPECT_EQ(timings.realTimeFactor(), 0);
  EXPECT_TRUE(std::isinf(timings.speedFactor()));
  EXPECT_TRUE(std::isnan(timings.tokensPerSecond()));
}

TEST(ModelSupportConfig, BuiltInTableAndMerging) {
  const auto& builtIn = ModelSupportConfig::fallback();
  EXPECT_EQ(builtIn.knownModels().size(), 22u);
  EXPECT_EQ(Constants::knownModels().size(), 22u);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Mac14,2", "openai_whisper-large-v3-v20240930"},   {"MacBookPro18,3", "openai_whisper-large-v3-v20240930_626MB"},
      {"MacBookPro16,1", "openai_whisper-base"},          {"iPad13,16", "openai_whisper-large-v3-v20240930_626MB"},
      {"iPad13,1", "openai_whisper-base"},                {"iPhone11,2", "openai_whisper-tiny"}};
  for (const auto& [device, model] : cases) EXPECT_EQ(builtIn.modelSupport(device).defaultModel, model) << device;
  EXPECT_EQ(builtIn.modelSupport("MacBookPro16,1").supported.size(), 22u);
  EXPECT_EQ(builtIn.modelSupport("iPad15,7").supported.size(), 14u);  // row 2 beats the shorter iPad15
  EXPECT_TRUE(builtIn.modelSupport("Mac14,2").disabled.empty());

  const auto merged = modelSupportConfigFromJson(nlohmann::json::parse(
      R"({"name": "murmel-coreml", "version": "1", "device_support": [{"identifiers": ["Mac14"], "models": {"default": "mine", "supported": ["mine"]}}]})"));
  // A remote configuration under the package's own name is merged with the built-in rows, so one
  // row sent becomes six. Its own default wins, and its 23 supported models are one more than the
  // 22 built in.
  ASSERT_EQ(merged.deviceSupports().size(), 6u);
  EXPECT_EQ(merged.deviceSupports()[0].models.supported.size(), 23u);
  EXPECT_EQ(merged.deviceSupports()[0].models.defaultModel, "mine");
  const auto alone = modelSupportConfigFromJson(nlohmann::json::parse(R"({"name": "x", "version": "1", "device_support": []})"));
  EXPECT_TRUE(alone.deviceSupports().empty());
  // Even with no device rows at all, a lookup still answers with the base model.
  EXPECT_EQ(alone.modelSupport("Mac14,2").defaultModel, "openai_whisper-base");
  EXPECT_THROW(modelSupportConfigFromJson(nlohmann::json::parse(R"({"name": "x", "version": "1"})")), DecodeError);

  // The vocabulary size weighs more than the second number: 384 gives `largev3` with 51866 but
  // `base` with the unknown size 50000.
  EXPECT_EQ(variantFromVocabulary(51864, 1280), ModelVariant::baseEn);
  EXPECT_EQ(variantFromVocabulary(51865, 640), ModelVariant::base);
  EXPECT_EQ(variantFromVocabulary(51866, 384), ModelVariant::largev3);
  EXPECT_EQ(variantFromVocabulary(50000, 384), ModelVariant::base);
  EXPECT_EQ(tokenizerRepository(ModelVariant::largev2), "openai/whisper-large-v2");
  // Paths are reduced to their model folder and ordered by model size, neither alphabetically nor
  // as given. `config.json` and the tiny entry drop out, while large-v3 keeps its place despite a
  // size suffix.
  EXPECT_EQ(formatModelFiles({"openai_whisper-small/a", "openai_whisper-large-v3_947MB/b", "openai_whisper-base.en/c",
                              "openai_whisper-large-v2_turbo/d", "openai_whisper-tiny_39MB/e", "config.json"}),
            (std::vector<std::string>{"openai_whisper-base.en", "openai_whisper-small", "openai_whisper-large-v2_turbo",
                                      "openai_whisper-large-v3_947MB"}));
}

TEST(DecodingFallback, Verdicts) {
  const DecodingOptions o;
  // The checks run in a fixed order and the first hit decides. A failed first token therefore wins
  // even over a no-speech probability of 0.99.
  EXPECT_EQ(DecodingFallback::decide(o, true, 0.99f, 1, 0), (DecodingFallback{true, "firstTokenLogProbThreshold"}));
  // Silence comes next and means no retry, although the ratio of 9 and the log probability of -9
  // would both ask for one.
  EXPECT_EQ(DecodingFallback::decide(o, false, 0.7f, 9, -9), (DecodingFallback{false, "silence"}));
  // The limits themselves still pass: 0.6 is not yet silence, and below, a ratio of 2.4 and a log
  // probability of -1.0 bring no verdict.
  EXPECT_EQ(DecodingFallback::decide(o, false, 0.6f, 2.5f, -2), (DecodingFallback{true, "compressionRatioThreshold"}));
  EXPECT_EQ(DecodingFallback::decide(o, false, 0, 2.4f, -1.5f), (DecodingFallback{true, "logProbThreshold"}));
  EXPECT_FALSE(DecodingFallback::decide(o, false, 0, 2.4f, -1.0f));
  DecodingOptions none;
  none.noSpeechThreshold.reset();
  none.compressionRatioThreshold.reset();
  none.logProbThreshold.reset();
  // A cleared threshold switches its check off, so even extreme values give no verdict.
  EXPECT_FALSE(DecodingFallback::decide(none, false, 1, 100, -100));
}

TEST(TextUtilities, RatiosMergingAndText) {
  // A hundred equal tokens must exceed 2.4, the highest ratio the fallback test lets pass; this is
  // how repetition is noticed.
  EXPECT_GT(TextUtilities::compressionRatio(std::vector<std::int64_t>(100, 7)), 2.4f);
  EXPECT_LT(TextUtilities::compressionRatio(std::vector<std::int64_t>{1, 2, 3}), 1.5f);
  EXPECT_TRUE(std::isinf(TextUtilities::compressionRatio(std::string())));

  TranscriptionTimings a, b;
  a.pipelineStart = 100;
  a.fullPipeline = 10;
  b.pipelineStart = 105;
  b.fullPipeline = 10;
  auto first = std::make_shared<TranscriptionResult>("A", std::vector{segment(0, 0, 1), segment(1, 1, 2)}, "de", a);
  auto second = std::make_shared<TranscriptionResult>("B", std::vector{segment(0, 0, 1)}, "en", b);
  // The null result adds no segments, but the merged text shows two spaces where its empty place
  // was joined.
  const auto merged = TranscriptionUtilities::mergeTranscriptionResults({first, nullptr, second});
  EXPECT_EQ(merged->text(), "A  B");
  EXPECT_EQ(merged->language(), "de");
  ASSERT_EQ(merged->segments().size(), 3u);
  // The id is 1 while the position is 2, so merged segments must be indexed by position, not by
  // id.
  EXPECT_EQ(merged->segments()[2].id, 1);
  EXPECT_EQ(merged->timings().pipelineStart, 100);
  // The runs span 100 to 110 and 105 to 115, so the merged length is 115 - 100 = 15; adding the
  // durations would count the overlap twice.
  EXPECT_EQ(merged->timings().fullPipeline, 15);
  EXPECT_EQ(TranscriptionUtilities::mergeTranscriptionResults({}, std::vector<WordTiming>{{"x", {}, 0, 0, 0}})->text(), "x");

  const auto moved = TranscriptionUtilities::updateSegmentTimings(segment(0, 1, 2, std::vector<WordTiming>{{"w", {}, 1, 2, 1}}), 1.5f);
  // The offset of 1.5 s is 1.5 * 16000 = 24000 samples, and the word that started at 1 s moves to
  // 2.5 s.
  EXPECT_EQ(moved.seek, 24000);
  EXPECT_EQ(moved.words->front().start, 2.5f);

  const std::vector<WordTiming> before = {{"Good", {}, 0, 1, 1}, {"morning", {}, 1, 2, 1}, {"all", {}, 2, 3, 1}};
  const std::vector<WordTiming> after = {{"good", {}, 0, 1, 1}, {"Morning!", {}, 1, 2, 1}, {"again", {}, 2, 3, 1}};
  // Words are compared without case or punctuation, so "morning" matches "Morning!" and the prefix
  // ends at the third word. The differing suffix is taken from the second list.
  EXPECT_EQ(TranscriptionUtilities::findLongestCommonPrefix(before, after).size(), 2u);
  EXPECT_EQ(TranscriptionUtilities::findLongestDifferentSuffix(before, after).front().word, "again");
  EXPECT_EQ(normalized("Well-known, FACT!"), "well known fact");
  EXPECT_EQ(trimmingSpecialTokenCharacters("<|en|>"), "en");
  EXPECT_EQ(Constants::languageCodes().size(), 100u);
  EXPECT_TRUE(Constants::languageCodes().count("jw") && Constants::languageCodes().count("haw"));
}

TEST(WhisperError, MessagesAndEquality) {
  quillory::ScopedLogCapture capture;
  const auto error = WhisperError::tokenizerUnavailable();
  EXPECT_EQ(error, WhisperError::tokenizerUnavailable("Tokenizer is unavailable"));
  // Equality covers the kind of error as well as its message.
  EXPECT_FALSE(error == WhisperError::modelsUnavailable("Tokenizer is unavailable"));
  EXPECT_EQ(error.errorDescription(), "Tokenizer is unavailable");
  // Called only for its side effect: each call logs the message once, so two calls leave two
  // entries and creating the errors leaves none.
  error.errorDescription();
  EXPECT_EQ(capture.sink().messages().size(), 2u);
}

}  // namespace
}  // namespace murmel
