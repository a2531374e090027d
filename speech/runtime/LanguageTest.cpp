/*
 * Checks the language table, the script rules and the top-k filter, and also the edit distance,
 * the performance metrics and the host description. Most cases compare against fixed text or
 * numbers worked out by hand. The last test also reads the running host, where only loose bounds
 * can hold, and starts threads to check that the host line is logged once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/log/Logger.h"
#include "speech/runtime/ASRPerformanceMetrics.h"
#include "speech/runtime/Language.h"
#include "speech/runtime/StringUtils.h"
#include "speech/runtime/SystemInfo.h"

namespace sonwick {
namespace {

// The first and last entries and the count guard the table's order, on which lookups by enumerator
// depend. "EN" must fail because codes are matched case-sensitively.
TEST(Language, KnowsTheCodesAndScripts) {
  ASSERT_EQ(allLanguages().size(), 28u);
  EXPECT_EQ(allLanguages().front(), Language::english);
  EXPECT_EQ(allLanguages().back(), Language::greek);
  EXPECT_FALSE(languageFromRawValue("EN"));
  EXPECT_EQ(languageFromRawValue("sr"), Language::serbian);
  EXPECT_EQ(script(Language::serbian), Script::cyrillic);
  EXPECT_EQ(rawValue(Language::greek), "el");
}

TEST(Language, TestsScripts) {
  // "café €5" is Latin because é is in range and the euro sign passes as currency. The curly
  // apostrophe makes "it’s" foreign to all three scripts, and a single Latin "a" spoils both the
  // Cyrillic and the Greek word.
  struct Case {
    const char* text;
    bool nonLatin, nonCyrillic, nonGreek;
  } cases[] = {
      {"", false, false, false},         {"café €5", false, true, true}, {"it\u2019s", true, true, true},
      {"привет", true, false, true},     {"при1,", true, false, true},   {"приa", true, true, true},
      {"καλημέρα", true, true, false},   {"καλά!", true, true, false},   {"καa", true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasNonLatinCharacters(c.text), c.nonLatin) << c.text;
    EXPECT_EQ(hasNonCyrillicCharacters(c.text), c.nonCyrillic) << c.text;
    EXPECT_EQ(hasNonGreekCharacters(c.text), c.nonGreek) << c.text;
  }
}

TEST(Language, FiltersTopKCandidatesByScript) {
  const std::map<int, std::string> vocab = {{1, "\u2581привет"}, {2, "\u2581hello"}, {3, "\u2581"}, {4, "мир"}, {5, "x"}};
  // Five ids meet three logits, so ids 4 and 5 are never looked at.
  const int ids[] = {1, 2, 3, 4, 5};
  const float logits[] = {3.0f, 2.0f, 1.0f};
  // Only three candidates count; the Cyrillic one loses in Latin, the boundary mark qualifies.
  auto r = filterTopKByScript(ids, logits, vocab, Script::latin);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first, 2);
  // The rejected Cyrillic candidate has the highest logit, 3, and stays in the sum: the exponents
  // are 0, -1 and -2, and id 2 gets about 0.245.
  const float s = std::exp(0.f) + std::exp(-1.f) + std::exp(-2.f);
  EXPECT_FLOAT_EQ(r->second, std::exp(-1.f) / s);

  // Id 9 is not in the vocabulary, so it loses in spite of its logit of 10.
  const int missing[] = {9, 2};
  const float high[] = {10.f, 1.f};
  EXPECT_EQ(filterTopKByScript(missing, high, vocab, Script::latin)->first, 2);
  const int tie[] = {2, 5};
  const float equal[] = {1.f, 1.f};
  EXPECT_EQ(filterTopKByScript(tie, equal, vocab, Script::latin)->first, 2);
  // Without a finite maximum a candidate is still chosen, but with probability 0.
  const float inf[] = {-INFINITY, -INFINITY};
  EXPECT_EQ(filterTopKByScript(tie, inf, vocab, Script::latin)->second, 0.f);
  // One id against two logits leaves one candidate, "hello", which is not Cyrillic, so there is no
  // result.
  const int cyr[] = {2};
  EXPECT_FALSE(filterTopKByScript(cyr, equal, vocab, Script::cyrillic));
  EXPECT_FALSE(filterTopKByScript({}, {}, vocab, Script::greek));
}

// Swapping two letters costs 2, as there is no transposition step. The precomposed and the
// decomposed é are the same character, and the family emoji, five code points held together by
// joiners, is removed as one.
TEST(StringUtils, CountsEditsInUserPerceivedCharacters) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {{"", "abc", 3},   {"book", "back", 2}, {"abc", "abc", 0},
               {"ab", "ba", 2},  {"caf\u00e9", "cafe\u0301", 0},
               {"a\U0001F468\u200D\U0001F469\u200D\U0001F467b", "ab", 1}};
  for (const auto& c : cases) EXPECT_EQ(StringUtils::levenshteinDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
  EXPECT_EQ(StringUtils::levenshteinDistance(std::vector<int>{1, 2, 3}, std::vector<int>{1, 3}), 1u);
}

// The first values show the rounding: 0.1234 prints as 0.123 and 12.34 as 12.3.
TEST(ASRPerformanceMetrics, SummarisesAndRoundTripsJson) {
  ASRPerformanceMetrics m{0.1234, 0.5, 0.25, 0.9, 12.34f, 256, std::nullopt};
  EXPECT_EQ(m.summary(),
            "Performance Metrics:\n- Preprocessor: 0.123s\n- Encoder: 0.500s\n- Decoder: 0.250s\n- Total: 0.900s\n"
            "- RTFx: 12.3x real-time\n- Peak Memory: 256.0 MB\n- GPU Utilization: N/A");
  m.gpuUtilization = 37.26f;
  EXPECT_TRUE(m.summary().ends_with("\n- GPU Utilization: 37.3%"));

  m.gpuUtilization.reset();
  auto json = m.toJson();
  // An unset optional is left out of the JSON rather than written as null.
  EXPECT_FALSE(json.contains("gpuUtilization"));
  EXPECT_EQ(json.begin().key(), "preprocessorTime");
  auto back = ASRPerformanceMetrics::fromJson(quillory::json::Json::parse(json.dump()));
  EXPECT_EQ(back.encoderTime, 0.5);
  EXPECT_FALSE(back.gpuUtilization);
  // Reading accepts null as well as an absent key for the optional value, whereas a missing `rtfx`
  // must throw.
  auto withNull = quillory::json::Json::parse(json.dump());
  withNull["gpuUtilization"] = nullptr;
  EXPECT_FALSE(ASRPerformanceMetrics::fromJson(withNull).gpuUtilization);
  withNull.erase("rtfx");
  EXPECT_THROW(ASRPerformanceMetrics::fromJson(withNull), quillory::json::DecodeError);
}

TEST(SystemInfo, DescribesTheHostOnce) {
  // Facts filled in by hand keep the expected line independent of the machine that runs the test.
  SystemInfo::HostFacts facts;
  facts.kernelRelease = "6.1.0";
  facts.distribution = "Debian GNU/Linux 12 (bookworm)";
  facts.architecture = "x86_64";
  facts.hardwareModel = "Standard PC";
  facts.activeProcessors = 4;
  facts.totalProcessors = 8;
  facts.physicalMemoryBytes = 16ull << 30;
  EXPECT_EQ(SystemInfo::summary(facts),
            "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm)), arch=x86_64, chip=Standard PC, cores=4/8, mem=16 GB");
  // The processor name wins over the hardware model; with neither set, the chip reads
  // "UnknownChip".
  facts.processorName = "Some CPU";
  EXPECT_NE(SystemInfo::summary(facts).find("chip=Some CPU,"), std::string::npos);
  facts.processorName.reset();
  facts.hardwareModel.reset();
  EXPECT_NE(SystemInfo::summary(facts).find("chip=UnknownChip,"), std::string::npos);
  EXPECT_EQ(SystemInfo::binaryByteCount(1536), "1.5 KB");

  EXPECT_TRUE(SystemInfo::summary().starts_with("Linux "));
  // `value_or(0)` turns a reading that failed into a failed check.
  EXPECT_GT(SystemInfo::currentResidentMemoryBytes().value_or(0), 0u);
  EXPECT_GE(SystemInfo::peakResidentMemoryBytes().value_or(0), SystemInfo::currentResidentMemoryBytes().value_or(0));

  // The capture must exist before the first call, or the single message would be missed. Four
  // threads race for it, and a fifth call after the joins must add nothing.
  quillory::ScopedLogCapture capture;
  AppLogger logger("VadManager");
  std::vector<std::thread> loaders;
  for (int i = 0; i < 4; ++i) loaders.emplace_back([&] { SystemInfo::logOnce(logger); });
  for (auto& t : loaders) t.join();
  SystemInfo::logOnce(logger);
  EXPECT_EQ(capture.sink().messages().size(), 1u);
}

}  // namespace
}  // namespace sonwick
