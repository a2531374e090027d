#include "speech/asr/parakeet/SlidingWindowTranscript.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

const AppLogger logger("SlidingWindowASR");

TEST(SlidingWindowTranscript, ConfirmationLagsOneWindow) {
  SlidingWindowTranscript t{"", "a b", std::nullopt};
  t.update(0.9f, "c", true, " ", 12.0, 10.0, logger);
  EXPECT_EQ(t.confirmed, "a b");
  EXPECT_EQ(t.volatileText, "c");
  t.update(0.9f, "d", true, " ", 13.0, 10.0, logger);
  EXPECT_EQ(t.confirmed, "a b c");
  EXPECT_EQ(t.volatileText, "d");
  // Not confirmed: the window text joins the volatile text.
  t.update(0.5f, "e", false, " ", 14.0, 10.0, logger);
  EXPECT_EQ(t.volatileText, "d e");
  // A confident window while nothing is volatile confirms nothing.
  SlidingWindowTranscript empty;
  empty.update(0.9f, "x", true, " ", 12.0, 10.0, logger);
  EXPECT_EQ(empty.confirmed, "");
  EXPECT_EQ(empty.volatileText, "x");
  // Japanese: no separator.
  SlidingWindowTranscript japanese{"", "今日", std::nullopt};
  japanese.update(0.5f, "は", false, "", 4.0, 10.0, logger);
  EXPECT_EQ(japanese.volatileText, "今日は");
}

TEST(SlidingWindowTranscript, ASplitWordIsFinishedByTheNextWindow) {
  SlidingWindowTranscript t{"", "we like straw", std::nullopt};
  EXPECT_EQ(t.mergeSplitWord("berries too", "berries too", "straw"), "too");
  EXPECT_EQ(t.volatileText, "we like strawberries");
  // The transcript ends in another form of the word: only the trailing punctuation goes on.
  SlidingWindowTranscript other{"", "we like Strawbs", std::nullopt};
  EXPECT_EQ(other.mergeSplitWord("berries, too", "berries, too", "straw"), "too");
  EXPECT_EQ(other.volatileText, "we like Strawbs,");
  // Nothing to join onto, or a first word the decode did not give: unchanged.
  SlidingWindowTranscript none;
  EXPECT_EQ(none.mergeSplitWord("berries too", "berries too", "straw"), "berries too");
  EXPECT_EQ(t.mergeSplitWord("Berry x", "berry x", "straw"), "Berry x");
}

TEST(SlidingWindowTranscript, ReDecodedTrailingTextIsTakenOff) {
  SlidingWindowTranscript t{"", "the river", std::nullopt};
  t.removeDroppedText("river", false, nullptr);
  EXPECT_EQ(t.volatileText, "the");
  SlidingWindowTranscript exact{"", "river", std::nullopt};
  exact.removeDroppedText("river", false, nullptr);
  EXPECT_EQ(exact.volatileText, "");
  // The confirmed text is tried when the volatile one does not end with it; then the last rendered word.
  SlidingWindowTranscript confirmed{"by the river", "", std::string("River")};
  confirmed.removeDroppedText("banks", false, nullptr);
  EXPECT_EQ(confirmed.confirmed, "by the river");
  confirmed.removeDroppedText("river", false, nullptr);
  EXPECT_EQ(confirmed.confirmed, "by the");
  SlidingWindowTranscript japanese{"", "今日は", std::nullopt};
  japanese.removeDroppedText("は", true, nullptr);
  EXPECT_EQ(japanese.volatileText, "今日");
}

// Stands in for a boosting session: only the outer-punctuation rule is used here (a trailing
// comma or full stop of the last original word goes onto the replacement).
class PunctuationOnly final : public WindowVocabularyBoosting {
 public:
  std::size_t termCount() const override { return 0; }
  std::optional<WindowRescore> rescore(const std::string&, const std::vector<TokenTiming>&, std::span<const float>,
                                       std::stop_token) const override {
    return std::nullopt;
  }
  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>& originalWords) const override {
    const std::string& last = originalWords.back();
    return !last.empty() && (last.back() == ',' || last.back() == '.') ? replacement + last.back() : replacement;
  }
};

VocabularyRescoringResult replacement(std::string original, std::optional<std::string> word, bool apply = true) {
  return {std::move(original), 0.5f, std::move(word), 0.9f, apply, "test"};
}

TEST(SlidingWindowTranscript, ReplacementsAreRenderedIntoTheText) {
  const PunctuationOnly boosting;
  struct Case {
    std::string text;
    std::vector<VocabularyRescoringResult> replacements;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"I use quill aura, daily", {replacement("quill aura,", "Quillory")}, "I use Quillory, daily"},
      // The last occurrence is replaced; words are joined by single spaces.
      {"cube  netties and cube netties", {replacement("cube netties", "Kubernetes")}, "cube netties and Kubernetes"},
      // Not applied, no word, an empty word, or words that are not in the text: skipped.
      {"cube netties", {replacement("cube netties", "Kubernetes", false)}, "cube netties"},
      {"cube netties", {replacement("cube netties", std::nullopt)}, "cube netties"},
      {"cube netties", {replacement("cube netties", "")}, "cube netties"},
      {"cube", {replacement("cube netties", "Kubernetes")}, "cube"},
      {"cube netties", {replacement(" ", "Kubernetes")}, "cube netties"},  // an original without words
      {"Cube netties", {replacement("cube netties", "Kubernetes")}, "Cube netties"},  // exact match only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlidingWindowTranscript::applyReplacements(c.text, c.replacements, &boosting), c.expected) << c.text;
  }

  // The last word as the transcript shows it.
  const std::vector<VocabularyRescoringResult> applied{replacement("aura.", "Quillory")};
  EXPECT_EQ(SlidingWindowTranscript::renderedLastWord("quill Aura", "Quillory.", applied), "Quillory");
  EXPECT_EQ(SlidingWindowTranscript::renderedLastWord("quill aura", "quill aura!", {}), "aura!");
  EXPECT_EQ(SlidingWindowTranscript::renderedLastWord("", "x", applied), std::nullopt);
  EXPECT_EQ(SlidingWindowTranscript::renderedLastWord("a", "", {}), std::nullopt);

  // Re-decoded trailing text that the previous window's replacement rendered is taken off too.
  SlidingWindowTranscript t{"", "we use Quillory,", std::nullopt};
  t.lastReplacements = {replacement("quill aura,", "Quillory")};
  t.removeDroppedText("quill aura,", false, &boosting);
  EXPECT_EQ(t.volatileText, "we use");
}

}  // namespace
}  // namespace sonwick
