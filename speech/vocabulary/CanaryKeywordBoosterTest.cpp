/*
 * Checks how hand-made detections and real audio change a transcript. The table tests build
 * detections with `spotted`, pass them to `apply` on a `booster` made from the case's `Settings`,
 * and compare text and term lists, so no audio is involved. The last test runs the whole path:
 * Canary transcribes synthetic tones, then the same samples go through `boost` of a booster loaded
 * from a cache folder that the test fills first. Model sets and tokenizer are shared, while each
 * call of `booster` builds a new booster around them.
 */
#include "speech/vocabulary/CanaryKeywordBooster.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/canary/CanaryManager.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/models/ModelHub.h"
#include "speech/streaming/unified/UnifiedToneAudio.h"
#include "speech/vocabulary/CtcToneFolder.h"
#include "tests/support/SharedUntilTestsEnd.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

using testing::ctcToneFolder;

// The minimum score is not a setting: `booster` fixes it at -10. The insertion floor of -5 lies
// above it, so a score of -6 counts as detected but is too low to be inserted, while -11 is not
// even detected.
struct Settings {
  float minSimilarity = 0.6f;
  float maxSimilarity = CanaryKeywordBooster::defaultMaxSimilarity;
  bool insertOnMiss = true;
  float insertScoreFloor = -5.0f;
};

auto& boosterCtcModels = quillory::testing::SharedUntilTestsEnd<CtcModels>::make(
    [] { return CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m); });
auto& boosterCanaryModels = quillory::testing::SharedUntilTestsEnd<CanaryModels>::make(
    [] { return CanaryModels::load(testing::offlineToneFolder("canary-1b-v2"), CanaryPrecision::int4); });

// The tokenizer is a function-local static: the first call loads it and later boosters share it.
// The settings are passed by position and three of them are floats, so swapping the two
// similarities would still compile.
CanaryKeywordBooster booster(const Settings& settings = {}) {
  static const auto tokenizer = CtcTokenizer::load(ctcToneFolder);
  return CanaryKeywordBooster(CtcKeywordSpotter(boosterCtcModels.get(), 1024), tokenizer, -10.0f, settings.minSimilarity,
                              settings.maxSimilarity, settings.insertOnMiss, settings.insertScoreFloor);
}

// The default start is the middle of the table's one second of audio, which for four words means
// in front of the third. Fields not set here keep their defaults.
KeywordDetection spotted(const std::string& term, float score, double startTime = 0.5) {
  KeywordDetection detection;
  detection.term = CustomVocabularyTerm(term);
  detection.score = score;
  detection.startTime = startTime;
  return detection;
}

// The changed letters sit at 0, 2, 4 and so on, so `changed` may be at most half of `count`,
// rounded up, or the index runs past the end. With 100 letters, 3 changes give a similarity of
// 0.97 and 4 give 0.96, either side of the upper limit.
std::string letters(std::size_t count, std::size_t changed) {
  std::string out(count, 'a');
  for (std::size_t i = 0; i < changed; ++i) out[i * 2] = 'b';
  return out;
}

struct Case {
  const char* name;
  Settings settings;
  std::string transcript;
  std::vector<KeywordDetection> detections;  // over one second of audio
  CanaryKeywordBooster::Result expected;
};

TEST(CanaryKeywordBooster, CorrectsTheTranscriptTowardsTheDetections) {
  // With insertion on, a term refused as a replacement could still be inserted and change the
  // text. Turning it off lets a case show the replacement decision alone.
  const Settings noInsertion{.insertOnMiss = false};
  // "quilory" lacks one of the 8 letters of "Quillory", so its similarity is 1 - 1/8 = 0.875;
  // minimums of 0.875 and 0.876 therefore test both sides of an inclusive limit. In the multi-word
  // case "New York" is applied before the better scored "York", which is then already present and
  // so is detected but not applied.
  const std::vector<Case> cases{
      {"no detection reaches the minimum score", {}, "good  day ", {spotted("Quillory", -11)}, {"good  day ", {}, {}}},
      {"a kept detection re-joins the words", {}, "good  day ", {spotted("good", -1)}, {"good day", {"good"}, {}}},
      {"present inside a longer word", {}, "we concatenate", {spotted("cat", -1)}, {"we concatenate", {"cat"}, {}}},
      {"present across a run of spaces", {}, "in New   York", {spotted("new york", -1)}, {"in New York", {"new york"}, {}}},
      {"the closest run is replaced", {}, "I use quilory daily", {spotted("Quillory", -1)},
       {"I use Quillory daily", {"Quillory"}, {"Quillory"}}},
      {"similarity equal to the minimum is replaced", {.minSimilarity = 0.875f}, "I use quilory",
       {spotted("Quillory", -1)}, {"I use Quillory", {"Quillory"}, {"Quillory"}}},
      {"similarity below the minimum is kept", {.minSimilarity = 0.876f, .insertOnMiss = false}, "I use quilory",
       {spotted("Quillory", -1)}, {"I use quilory", {"Quillory"}, {}}},
      {"similarity 0.97 is not replaced", noInsertion, "x " + letters(100, 3), {spotted(letters(100, 0), -1)},
       {"x " + letters(100, 3), {letters(100, 0)}, {}}},
      {"similarity just below 0.97 is replaced", noInsertion, "x " + letters(100, 4), {spotted(letters(100, 0), -1)},
       {"x " + letters(100, 0), {letters(100, 0)}, {letters(100, 0)}}},
      {"punctuation is ignored, so an equal run is inserted beside", {}, "I can-not go", {spotted("cannot", -1)},
       {"I can-not cannot go", {"cannot"}, {"cannot"}}},
      {"half of four words goes before the third", {}, "one two three four", {spotted("Zed", -1, 0.5)},
       {"one two Zed three four", {"Zed"}, {"Zed"}}},
      {"a start of 0 goes in front", {}, "one two three four", {spotted("Zed", -1, 0.0)},
       {"Zed one two three four", {"Zed"}, {"Zed"}}},
      {"a start at the end appends", {}, "one two three four", {spotted("Zed", -1, 1.0)},
       {"one two three four Zed", {"Zed"}, {"Zed"}}},
      {"a start past the end appends", {}, "one two three four", {spotted("Zed", -1, 7.0)},
       {"one two three four Zed", {"Zed"}, {"Zed"}}},
      {"a score below the insertion floor inserts nothing", {}, "one two three four", {spotted("Zed", -6)},
       {"one two three four", {"Zed"}, {}}},
      {"a term of spaces alone writes nothing", {}, "one two", {spotted("  ", -1, 0.0)}, {"one two", {"  "}, {}}},
      {"an all-space transcript receives nothing", {}, "   ", {spotted("Zed", -1)}, {"", {"Zed"}, {}}},
      {"a term longer than the transcript is inserted", {}, "hi", {spotted("New York City", -1, 0.0)},
       {"New York City hi", {"New York City"}, {"New York City"}}},
      {"multi-word terms go first", noInsertion, "I love new yolk",
       {spotted("York", -1), spotted("New York", -2)}, {"I love New York", {"New York", "York"}, {"New York"}}},
      {"of two spellings the higher score wins", noInsertion, "I use quilory",
       {spotted("Quillory", -3), spotted("QUILLORY", -2)}, {"I use QUILLORY", {"QUILLORY"}, {"QUILLORY"}}},
      {"of two spellings scored alike the first wins", noInsertion, "I use quilory",
       {spotted("Quillory", -2), spotted("QUILLORY", -2)}, {"I use Quillory", {"Quillory"}, {"Quillory"}}},
      {"capitals sort first", {}, "alpha Zeta", {spotted("alpha", -1), spotted("Zeta", -1)},
       {"alpha Zeta", {"Zeta", "alpha"}, {}}},
  };
  for (const auto& c : cases) {
    // 16000 samples make one second, so each start time in the table is also the fraction of the
    // transcript where an insertion belongs.
    EXPECT_EQ(booster(c.settings).apply(c.transcript, c.detections, 16000), c.expected) << c.name;
  }
}

TEST(CanaryKeywordBooster, TheInsertionPointIsTheStartOverTheAudiosLength) {
  // Position = words x start / duration, halves going up; the duration is at least a millisecond.
  struct Placement {
    std::size_t samples;
    double startTime;
    const char* expected;
  };
  // The starts 0.25, 0.3125 and 0.1875 are exact in binary, so the halves are hit without rounding
  // error: 4 x 0.3125 / 0.5 = 2.5 goes up to 3. 0.1874 gives 1.4992 and goes down to 1. With no
  // samples the duration counts as 0.001 s, and 4 x 0.0004 / 0.001 = 1.6 goes to 2.
  const Placement placements[] = {
      {8000, 0.25, "one two Zed three four"},      // half a second of audio: 0.5 of the way
      {8000, 0.3125, "one two three Zed four"},    // 2.5 words: the half goes up
      {8000, 0.1875, "one two Zed three four"},    // 1.5 words
      {8000, 0.1874, "one Zed two three four"},    // just below the half
      {0, 0.0004, "one two Zed three four"},       // no audio: 0.4 of a millisecond
      {17, 0.0004, "one two Zed three four"},      // 17 samples are longer: 1.88 words
      {20, 0.0004, "one Zed two three four"},      // 1.25 ms: 1.28 words
  };
  for (const Placement& p : placements) {
    EXPECT_EQ(booster().apply("one two three four", {spotted("Zed", -1, p.startTime)}, p.samples).text, p.expected)
        << p.samples << " samples, start " << p.startTime;
  }
}

TEST(CanaryKeywordBooster, TermsWithoutCtcTokensAreTokenised) {
  CustomVocabularyContext vocabulary;
  // "new" and "kept" are shorter than this minimum, yet three terms are expected back: preparing
  // carries the limit along without filtering by it.
  vocabulary.minTermLength = 5;
  vocabulary.terms.emplace_back("Quillory", 2.0f, std::vector<std::string>{"quill aura"}, std::nullopt, std::nullopt,
                                0.9f);
  vocabulary.terms.emplace_back("new", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{});
  vocabulary.terms.emplace_back("kept", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{7, 8});
  const auto prepared = booster().prepareVocabulary(vocabulary);
  EXPECT_EQ(prepared.minTermLength, 5);
  ASSERT_EQ(prepared.terms.size(), 3u);
  EXPECT_EQ(prepared.terms[0].ctcTokenIds, (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(prepared.terms[0].aliases, std::vector<std::string>{"quill aura"});
  EXPECT_EQ(prepared.terms[0].weight, 2.0f);
  // A term that gets its ids from the tokenizer keeps its aliases and weight but comes back
  // without a similarity minimum of its own. A term that already has ids comes back equal to the
  // original.
  EXPECT_EQ(prepared.terms[0].minSimilarity, std::nullopt);
  EXPECT_EQ(prepared.terms[1].ctcTokenIds, (std::vector<int>{105, 106}));
  EXPECT_EQ(prepared.terms[2], vocabulary.terms[2]);
}

TEST(CanaryKeywordBooster, NormalisingDropsPunctuationOnly) {
  EXPECT_EQ(CanaryKeywordBooster::normalize("Can-Not, «Ça»!"), "cannot ça");
  // Currency and plus signs are symbols, not punctuation, and stay, whereas the underscore counts
  // as punctuation and goes.
  EXPECT_EQ(CanaryKeywordBooster::normalize("5€ + x_y"), "5€ + xy");
}

// Canary's tone models write "day", "to" and "day" (1250, 1500 and 1250 Hz); between the first two
// the CTC tone models hear "quillory" (440, 700, 1100 and 1800 Hz), which Canary does not hear.
TEST(CanaryKeywordBooster, ATermCanaryMissedIsInsertedWhereItWasSpoken) {
  auto audio = testing::toneFrames({{3, 2}, {4, 20}, {3, 24}}, 28, 1280);
  // The four tones follow each other at 6, 9, 12 and 15, after the word placed at 2 and before the
  // one at 20. A start near 6 of 28 puts the term at 3 x 6 / 28 = 0.64 words, which rounds to 1:
  // right behind the first "day".
  for (int k = 0; k < 4; ++k) testing::addTone(audio, std::vector{440.0, 700.0, 1100.0, 1800.0}[k], 6 + 3 * k, 3);
  CanaryManager canary(boosterCanaryModels.get(), CanaryLanguage::english, CanaryLanguage::english, true);
  const std::string transcript = canary.transcribe(audio);
  // The rest only makes sense if Canary missed the term, hence a stop here and not a mere failure.
  ASSERT_EQ(transcript, "day to day");

  quillory::files::PrivateTempDir data("canary-booster-home");
  quillory::testing::ScopedEnv home{"XDG_DATA_HOME", data.path().string()};
  // The variable must be set before the cache directory is asked for, as the path is meant to lie
  // in the temporary folder. The parent has to exist because a recursive copy creates the target
  // folder but not the folders above it.
  fs::create_directories(CtcModels::defaultCacheDirectory(CtcModelVariant::ctc110m).parent_path());
  fs::copy(ctcToneFolder, CtcModels::defaultCacheDirectory(CtcModelVariant::ctc110m), fs::copy_options::recursive);
  // Offline mode encloses the load, so the set has to come from the copied folder and not from a
  // download.
  ModelHub::setOfflineMode(true);
  const auto loaded = CanaryKeywordBooster::load(-8.0f, 0.7f, true, -8.0f);
  ModelHub::setOfflineMode(false);

  CustomVocabularyContext vocabulary;
  vocabulary.terms.emplace_back("Quillory");
  // Nothing in the audio sounds like this term, so it must be missing from the detected list.
  vocabulary.terms.emplace_back("Neill");
  const auto boosted = loaded.boost(transcript, audio, vocabulary);
  EXPECT_EQ(boosted, (CanaryKeywordBooster::Result{"day Quillory to day", {"Quillory"}, {"Quillory"}}));
  // Boosting the corrected text again changes nothing: the term is still detected in the audio,
  // but the transcript now has it, so the applied list is empty.
  EXPECT_EQ(loaded.boost(boosted.text, audio, vocabulary),
            (CanaryKeywordBooster::Result{"day Quillory to day", {"Quillory"}, {}}));
}

}  // namespace
}  // namespace sonwick
