/*
 * Checks the normaliser against a recording fake and, in the last test, against the linked
 * library. FakeLibrary replaces the text entries and freeString, so a test can see what was sent,
 * choose the answer and count releases. A scripted tagger fixes the word classes, which makes the
 * shielding predictable without WordNet data. The tests cover shielding alone, the round trip
 * through sentence calls, NULL answers, NULs inside the text, and what happens to the other fields
 * of a result.
 */
#include "speech/text/TextNormalizer.h"

#include "platform/text/ScriptedLexicalTagger.h"
#include "textnorm/api/Nemo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace sonwick {
namespace {

using quillory::text::LexicalClass;
using quillory::text::ScriptedLexicalTagger;

// A library that records what reaches it and answers with `answer` of it (NULL when absent).
struct FakeLibrary {
  // Holds the texts in call order. The entries with options push a line of their arguments just
  // before the text, so after such a call the text is last and the arguments are second to last.
  std::vector<std::string> seen;
  std::function<std::optional<std::string>(const std::string&)> answer = [](const std::string& text) { return text; };
  int released = 0;

  char* reply(const char* text) {
    seen.emplace_back(text);
    const auto written = answer(text);
    // The fake's freeString uses std::free, so the answer must come from malloc, as strdup's does.
    return written ? strdup(written->c_str()) : nullptr;
  }

  NormalizerLibrary entries() {
    // Starting from the linked entries leaves the rule, count and version calls real. The lambdas
    // hold `this`, so the FakeLibrary must stay in place and outlive the normaliser built from it.
    NormalizerLibrary library = NormalizerLibrary::linked();
    const auto one = [this](const char* text) { return reply(text); };
    library.normalize = one;
    library.normalizeSentence = one;
    library.tnNormalize = one;
    library.tnNormalizeSentence = one;
    library.normalizeSentenceWithOptions = [this](const char* text, int aviation, unsigned span, int keep) {
      seen.push_back("options " + std::to_string(aviation) + " " + std::to_string(span) + " " + std::to_string(keep));
      return reply(text);
    };
    library.normalizeSentenceLangWithOptions = [this](const char* text, const char* code, int aviation, unsigned span,
                                                      int keep, int small) {
      seen.push_back(std::string(code) + " " + std::to_string(aviation) + " " + std::to_string(span) + " " +
                     std::to_string(keep) + " " + std::to_string(small));
      return reply(text);
    };
    library.freeString = [this](char* text) {
      // Counts calls to freeString, so a test can compare it with the number of answers that were
      // not NULL.
      ++released;
      std::free(text);
    };
    return library;
  }
};

// The keys carry the spelling used in the tests, such as "Dash" beside "dash". "period" has no
// entry, and "colon" has the class `none`; the cases below expect both to stay unshielded.
std::shared_ptr<ScriptedLexicalTagger> tagger() {
  return std::make_shared<ScriptedLexicalTagger>(std::map<std::string, LexicalClass, std::less<>>{
      {"Dash", LexicalClass::noun}, {"dash", LexicalClass::noun}, {"plus", LexicalClass::adjective},
      {"slash", LexicalClass::verb}, {"DOT", LexicalClass::adverb}, {"dashboard", LexicalClass::other},
      {"colon", LexicalClass::none}});
}

// The first three placeholders protectSpokenWords gives out when the text holds none of them
// itself.
const std::string kE000 = "\uE000", kE001 = "\uE001", kE002 = "\uE002";

// In " add a  Dash of plus " the five pieces are joined by single spaces, "Dash" takes U+E000 and
// "plus" takes U+E001. A text without listed words keeps its double spaces, because it returns
// before the rebuild.
TEST(TextNormalizer, ShieldsListedWordsTheTaggerReadsAsOrdinaryWords) {
  const TextNormalizer normalizer(NormalizerLibrary::linked(), tagger());
  const struct {
    std::string text, sent;
  } cases[] = {
      {"a  b  c", "a  b  c"},  // no listed word: byte for byte
      {"dash", "dash"},        // one word is never shielded
      {" add a  Dash of plus ", "add a " + kE000 + " of " + kE001},
      {"Dash slash DOT period", kE000 + " " + kE001 + " " + kE002 + " period"},
      {"dash dash", kE000 + " " + kE001},
      {"colon here", "colon here"},                // the tagger has no class for it
      {"dashboard and dash", "dashboard and dash"},  // judged by its first occurrence, inside "dashboard"
      {"a dash,", "a dash,"},                      // the piece is "dash,"
      {kE000 + " dash", kE000 + " " + kE001},        // the user's own U+E000 is no placeholder
      {kE000 + kE001 + " dash", kE000 + kE001 + " " + kE002},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizer.protectSpokenWords(c.text).text, c.sent) << c.text;
  // The two spellings get separate placeholders, so each comes back with its own capitals.
  const auto shielded = normalizer.protectSpokenWords("Dash and dash");
  ASSERT_EQ(shielded.placeholders.size(), 2u);
  EXPECT_EQ(shielded.placeholders[0], std::make_pair(kE000, std::string("Dash")));
  EXPECT_EQ(shielded.placeholders[1], std::make_pair(kE001, std::string("dash")));
}

TEST(TextNormalizer, SentenceCallsPutTheShieldedWordsBack) {
  FakeLibrary fake;
  // The brackets show that what the library writes around a placeholder survives the swap back.
  fake.answer = [](const std::string& text) { return "<" + text + ">"; };
  const TextNormalizer normalizer(fake.entries(), tagger());
  // The text already holds U+E000, so "Dash" goes out as U+E001. Only that one is turned back into
  // a word, and the user's own character stays.
  EXPECT_EQ(normalizer.normalizeSentence("a Dash and " + kE000), "<a Dash and " + kE000 + ">");
  ASSERT_FALSE(fake.seen.empty());
  EXPECT_EQ(fake.seen.back(), "a " + kE001 + " and " + kE000);
  // The double space is lost because "dash" is listed, so the text is rebuilt from its pieces.
  EXPECT_EQ(normalizer.normalizeSentence("x  dash", 3), "<x dash>");
  EXPECT_EQ(fake.seen[fake.seen.size() - 2], "options 0 3 0");
  EXPECT_EQ(normalizer.normalizeSentence("x dash", 0, true), "<x dash>");
  // A span limit of 0 is passed on unchanged. The last number is the small-numbers flag, 1 for
  // true and 0 for false.
  EXPECT_EQ(fake.seen[fake.seen.size() - 2], "en 0 0 0 1");
  EXPECT_EQ(normalizer.normalizeSentence("x dash", 7, false), "<x dash>");
  EXPECT_EQ(fake.seen[fake.seen.size() - 2], "en 0 7 0 0");
  // Four sentence calls have been made so far, each with one answer to release.
  EXPECT_EQ(fake.released, 4) << "each returned string released once";
  // Written-to-spoken and the one-expression call shield nothing.
  EXPECT_EQ(normalizer.normalize("a dash"), "<a dash>");
  EXPECT_EQ(normalizer.tnNormalize("a dash"), "<a dash>");
  EXPECT_EQ(normalizer.tnNormalizeSentence("a dash"), "<a dash>");
  EXPECT_EQ(fake.seen.back(), "a dash");
}

// For "  a Dash " the library sees the shortened, shielded text, yet the caller must get the outer
// spaces and the word back. A result whose text comes back equal keeps its metrics.
TEST(TextNormalizer, ALibraryThatGivesNothingGivesTheInputBack) {
  FakeLibrary fake;
  fake.answer = [](const std::string&) { return std::nullopt; };
  const TextNormalizer normalizer(fake.entries(), tagger());
  EXPECT_EQ(normalizer.normalizeSentence("  a Dash "), "  a Dash ") << "the input, not the shielded text";
  EXPECT_EQ(normalizer.normalizeSentence("a Dash", 4), "a Dash");
  EXPECT_EQ(normalizer.normalize(" x "), " x ");
  EXPECT_EQ(normalizer.tnNormalize("$5"), "$5");
  ASRResult result;
  result.text = "a Dash";
  result.performanceMetrics = ASRPerformanceMetrics{};
  EXPECT_TRUE(normalizer.normalize(result).performanceMetrics.has_value());
  // No answer was given, so freeString must not have been called.
  EXPECT_EQ(fake.released, 0);
}

TEST(TextNormalizer, TextAfterANulIsNormalisedToo) {
  FakeLibrary fake;
  fake.answer = [](const std::string& text) { return text == "b" ? std::nullopt : std::optional<std::string>("[" + text + "]"); };
  const TextNormalizer normalizer(fake.entries(), tagger());
  // The explicit length is needed because a string built from the literal alone would stop at the
  // first NUL. The 12 bytes are 3 + 1 + 1 + 1 + 6.
  const std::string text("one\0b\0a dash", 12);
  EXPECT_EQ(normalizer.normalizeSentence(text), std::string("[one]\0b\0[a dash]", 16));
  // Each piece is shielded separately, so the numbering starts again at U+E000 in the third one.
  // The middle piece gets NULL and falls back alone, without affecting its neighbours.
  EXPECT_EQ(fake.seen, (std::vector<std::string>{"one", "b", "a " + kE000}));
  // A leading NUL makes an empty first piece, which is still sent and comes back as "[]".
  EXPECT_EQ(normalizer.tnNormalize(std::string("\0x", 2)), std::string("[]\0[x]", 6));
}

// Fills the optional fields so that a copy which lost one would show. When the text changes, only
// the text and the performance metrics may differ.
TEST(TextNormalizer, AResultKeepsItsMetricsOnlyWhenItsTextStays) {
  FakeLibrary fake;
  fake.answer = [](const std::string& text) { return text == "same" ? text : "changed"; };
  const TextNormalizer normalizer(fake.entries(), tagger());
  ASRResult result;
  result.text = "same";
  result.confidence = 0.5f;
  result.duration = 2;
  result.processingTime = 0.25;
  result.tokenTimings = std::vector<TokenTiming>{{"▁same", 7, 0.0, 0.5, 0.9f}};
  result.performanceMetrics = ASRPerformanceMetrics{};
  result.ctcDetectedTerms = std::vector<std::string>{"a"};
  result.ctcAppliedTerms = std::vector<std::string>{"b"};
  result.ctcReplacements = std::vector<VocabularyRescoringResult>{};
  EXPECT_TRUE(normalizer.normalize(result).performanceMetrics.has_value());
  result.text = "other";
  const ASRResult changed = normalizer.normalize(result);
  EXPECT_EQ(changed.text, "changed");
  EXPECT_FALSE(changed.performanceMetrics.has_value());
  EXPECT_EQ(changed.confidence, 0.5f);
  EXPECT_EQ(changed.duration, 2);
  EXPECT_EQ(changed.processingTime, 0.25);
  EXPECT_EQ(changed.tokenTimings, result.tokenTimings);
  EXPECT_EQ(changed.ctcDetectedTerms, result.ctcDetectedTerms);
  EXPECT_EQ(changed.ctcAppliedTerms, result.ctcAppliedTerms);
  EXPECT_TRUE(changed.ctcReplacements.has_value());
}

TEST(TextNormalizer, OverTheLinkedLibrary) {
  const TextNormalizer normalizer(NormalizerLibrary::linked(), tagger());
  EXPECT_TRUE(normalizer.isNativeAvailable);
  EXPECT_TRUE(normalizer.isTnAvailable());
  EXPECT_EQ(normalizer.version(), "0.3.4");
  // Custom rules live in the library, not in this object, so the test clears them before counting
  // and again at the end.
  normalizer.clearRules();
  normalizer.addRule("Dash", "-");
  normalizer.addRule(std::string("x\0y", 3), "z");
  EXPECT_EQ(normalizer.ruleCount(), 1u) << "a NUL in a rule makes none";
  // A rule outranks every grammar, but not a shielded word.
  EXPECT_EQ(normalizer.normalizeSentence("dash"), "-");
  EXPECT_EQ(normalizer.normalizeSentence("a  Dash of salt"), "a Dash of salt");
  // "colon" has no class and stays open to the grammar, which writes the mark. "dash" is a noun,
  // so it is hidden and comes back as a word despite the rule.
  EXPECT_EQ(normalizer.normalizeSentence("note colon dash"), "note : dash") << "the tagger shields the noun, not the mark";
  EXPECT_EQ(normalizer.normalize("DASH"), "-");
  EXPECT_FALSE(normalizer.removeRule("no rule"));
  // The rule for "Dash" is still there, so without the NUL check this call would remove it and the
  // next expectation would fail.
  EXPECT_FALSE(normalizer.removeRule(std::string("dash\0", 5)));
  EXPECT_TRUE(normalizer.removeRule("DASH"));
  normalizer.addRule("a", "b");
  normalizer.clearRules();
  EXPECT_EQ(normalizer.ruleCount(), 0u);
  EXPECT_EQ(&TextNormalizer::shared(), &TextNormalizer::shared());
}

}  // namespace
}  // namespace sonwick
