/*
 * Exercises chunk sizes, metadata reading and prompt lookup. The metadata tests share a fixture
 * that writes JSON text to one file in a temporary directory, then hand the path to the English
 * reader, the multilingual reader or both. Tables of cases pin down how each kind of missing,
 * mistyped or fractional value falls back, and the failure test separates the exception types.
 * Prompt lookup needs no file: it runs on a configuration filled in by hand.
 */
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"

#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/nemotron/NemotronChunkSize.h"

namespace sonwick {
namespace {

TEST(NemotronChunkSize, RawValuesRepositoriesAndFolders) {
  EXPECT_EQ(nemotronChunkSize::fromRawValue(1120), NemotronChunkSize::ms1120);
  // A raw value must equal a known size; nothing is rounded to the nearest one.
  for (long long other : {1000LL, 0LL, -560LL}) EXPECT_FALSE(nemotronChunkSize::fromRawValue(other)) << other;
  EXPECT_EQ(nemotronChunkSize::allCases,
            (std::array{NemotronChunkSize::ms2240, NemotronChunkSize::ms1120, NemotronChunkSize::ms560}));
  EXPECT_EQ(nemotronChunkSize::subdirectory(NemotronChunkSize::ms560), "nemotron_coreml_560ms");
  for (auto size : nemotronChunkSize::allCases) {
    // The repository's sub-path is the size's folder.
    EXPECT_EQ(subPath(nemotronChunkSize::repo(size)), nemotronChunkSize::subdirectory(size));
  }
  // 224 default frames times 160 samples for English, 112 times 160 for multilingual.
  EXPECT_EQ(NemotronStreamingConfig().chunkSamples(), 35840);
  EXPECT_EQ(NemotronMultilingualStreamingConfig().chunkSamples(), 17920);
}

class MetadataFile : public ::testing::Test {
 protected:
  // Each call replaces the same metadata.json, so a test must finish reading one text before it
  // writes the next.
  std::filesystem::path write(const std::string& text) {
    const auto file = dir_.path() / "metadata.json";
    quillory::files::writeAtomically(file, text);
    return file;
  }
  quillory::files::PrivateTempDir dir_{"nemotron-metadata"};
};

TEST_F(MetadataFile, FallbacksAndTypesPerKey) {
  // One text feeds both readers because their fallbacks differ: 56 chunk frames alone leave the
  // English chunk at 1120 ms and 121 total frames, but give the multilingual one 560 ms and 65.
  // The rows also show that 56.0 counts as an integer, while 56.5, a quoted number, null and true
  // are treated as absent.
  struct Case {
    const char* json;
    std::int64_t chunkMs, totalFrames, blank, sampleRate, chunkFrames;  // English reader
    std::int64_t multiChunkMs, multiTotalFrames, multiBlank;             // multilingual reader
  } cases[] = {
      {"{}", 1120, 121, 1024, 16000, 112, 1120, 121, 13087},
      {R"({"chunk_mel_frames": 56})", 1120, 121, 1024, 16000, 56, 560, 65, 13087},
      {R"({"vocab_size": 500})", 1120, 121, 1024, 16000, 112, 1120, 121, 500},
      {R"({"sample_rate": "16000", "chunk_mel_frames": 56.0})", 1120, 121, 1024, 16000, 56, 560, 65, 13087},
      {R"({"chunk_mel_frames": 56.5, "sample_rate": 8000})", 1120, 121, 1024, 8000, 112, 1120, 121, 13087},
      {R"({"chunk_mel_frames": 28, "chunk_ms": 280, "total_mel_frames": 37, "blank_idx": 12})", 280, 37, 12, 16000, 28,
       280, 37, 12},
      {R"({"chunk_mel_frames": null, "chunk_ms": true})", 1120, 121, 1024, 16000, 112, 1120, 121, 13087},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto file = write(c.json);
    const auto english = NemotronStreamingConfig::from(file);
    EXPECT_EQ(english.chunkMs, c.chunkMs);
    EXPECT_EQ(english.totalMelFrames, c.totalFrames);
    EXPECT_EQ(english.blankIdx, c.blank);
    EXPECT_EQ(english.sampleRate, c.sampleRate);
    EXPECT_EQ(english.chunkMelFrames, c.chunkFrames);
    const auto multi = NemotronMultilingualStreamingConfig::from(file);
    EXPECT_EQ(multi.chunkMs, c.multiChunkMs);
    EXPECT_EQ(multi.totalMelFrames, c.multiTotalFrames);
    EXPECT_EQ(multi.blankIdx, c.multiBlank);
  }
  // Holds for the multilingual type, whose member defaults equal its reader's fallbacks. The
  // English defaults describe a longer chunk, so the same comparison would fail there.
  EXPECT_EQ(NemotronMultilingualStreamingConfig::from(write("{}")), NemotronMultilingualStreamingConfig());
}

TEST_F(MetadataFile, ListsAndMaps) {
  // The quoted "24" spoils its whole list, so the channel shape expected below is the fallback,
  // while the valid time shape is taken from the file.
  const auto file = write(R"({"cache_channel_shape": [1, "24", 70, 1024], "cache_time_shape": [1, 2, 8, 4],
      "lang_tag_token_ids": [5, 5, 7], "prompt_dictionary": {"en": 1, "de": 2}})");
  const auto english = NemotronStreamingConfig::from(file);
  EXPECT_EQ(english.cacheChannelShape, (std::vector<std::int64_t>{1, 24, 70, 1024}));
  EXPECT_EQ(english.cacheTimeShape, (std::vector<std::int64_t>{1, 2, 8, 4}));
  const auto multi = NemotronMultilingualStreamingConfig::from(file);
  EXPECT_EQ(multi.langTagTokenIds, (std::set<std::int64_t>{5, 7}));
  EXPECT_EQ(multi.promptDictionary, (std::map<std::string, std::int64_t>{{"en", 1}, {"de", 2}}));
  // A single quoted id rejects the dictionary, which brings back the fallback holding "auto".
  EXPECT_TRUE(NemotronMultilingualStreamingConfig::from(write(R"({"prompt_dictionary": {"en": "1"}})"))
                  .promptDictionary.contains("auto"));
}

TEST_F(MetadataFile, Failures) {
  // Returns the text of an ASRError, or a marker when nothing is thrown; an exception of another
  // type passes through and fails the test.
  auto message = [](auto read) {
    try {
      read();
    } catch (const ASRError& e) {
      return std::string(e.what());
    }
    return std::string("no ASRError");
  };
  const auto array = write("[1, 2]");
  EXPECT_EQ(message([&] { NemotronStreamingConfig::from(array); }), "ASR processing failed: Invalid metadata.json format");
  EXPECT_EQ(message([&] { NemotronMultilingualStreamingConfig::from(array); }),
            "ASR processing failed: Invalid multilingual metadata.json format");
  EXPECT_THROW(NemotronStreamingConfig::from(write("{not json")), quillory::json::DecodeError);
  // A bare number is valid JSON, so this reaches the check for an object instead of failing in the
  // parser.
  EXPECT_THROW(NemotronStreamingConfig::from(write("3")), ASRError);
  EXPECT_THROW(NemotronStreamingConfig::from(dir_.path() / "absent.json"), std::system_error);
  // A chunk length whose sample count overflows is refused rather than wrapped.
  EXPECT_THROW(NemotronStreamingConfig::from(write(R"({"chunk_mel_frames": 9000000000000000000})")), ASRError);
}

TEST(NemotronMultilingualStreamingConfig, PromptIdLookups) {
  NemotronMultilingualStreamingConfig config;
  config.promptDictionary = {{"auto", 101}, {"en", 1}, {"de", 2}, {"pt-BR", 3}, {"zh-HANT-TW", 4}};
  // Differs from the id of "auto", so a result of 7 proves the default was used and not a
  // dictionary entry.
  config.defaultPromptId = 7;
  // "pt_br" needs both the dash and the upper-case region, "EN" the lower-case language, and
  // "de-AT" the fall back to the language alone. Codes without a language, such as "---", end at
  // 7.
  const std::pair<std::optional<std::string>, std::int64_t> cases[] = {
      {std::nullopt, 7}, {"", 7},     {"xx", 7},         {"auto", 101}, {"pt_br", 3},
      {"EN", 1},         {"de-AT", 2}, {"zh-hant-tw", 4}, {"--de", 2},   {"---", 7},
  };
  for (const auto& [code, id] : cases) EXPECT_EQ(config.promptId(code), id) << code.value_or("(none)");
}

}  // namespace
}  // namespace sonwick
