/*
 * Pins the exact wording of the instruction and the summary, and the wrapping of the arrow-key
 * steps. The expected strings are written out in full, so a change to a phrase, a separator or the
 * order of the fields fails here. The summary cases expect the English source texts and so need to
 * run without a translation in effect.
 */
#include "app/command-bar/CommandCombo.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// Ends the main part of each instruction; typed words come after it, not before.
constexpr const char* kTail = ". Keep every concrete detail and do not add facts.";

TEST(CommandComboTest, InstructionJoinsThePhrasesInTheirOrder) {
  using C = CommandCombo;
  const C all{C::Length::longer, C::Tone::casual, C::Format::email, C::Language::german};
  EXPECT_EQ(C::instruction(all, ""),
            std::string("Make it a little longer and fuller; make the tone more casual; lay it out as a plain email "
                        "body in short paragraphs; write it in German") +
                kTail);
  // The extra text is only white space, so no "Also:" may appear.
  EXPECT_EQ(C::instruction({C::Length::shorter, C::Tone::keep, C::Format::bullets, C::Language::keep}, " \n"),
            std::string("Make it shorter and tighter; format it as a bullet list, one point per line starting with "
                        "\"- \"") +
                kTail);
  EXPECT_EQ(C::instruction({C::Length::keep, C::Tone::keep, C::Format::keep, C::Language::english}, ""),
            std::string("Write it in English") + kTail);
  // Trimming takes the outer spaces but keeps the line break inside the typed words.
  EXPECT_EQ(C::instruction({}, "  fix the names\nand dates "),
            std::string("Fix punctuation, capitalisation, and filler only") + kTail + " Also: fix the names\nand dates");
}

TEST(CommandComboTest, SummaryDescribesTheChoicesAndTheTypedWords) {
  using C = CommandCombo;
  EXPECT_EQ(C::summary({}, "   "), "Nothing set yet. Pick a change, or type one above.");
  EXPECT_EQ(C::summary({C::Length::keep, C::Tone::keep, C::Format::keep, C::Language::german}, ""),
            "Makes it in German, keeping every detail.");
  // Covers both parts at once: phrases joined by a comma, one space between the sentences, and the
  // typed word trimmed.
  EXPECT_EQ(C::summary({C::Length::shorter, C::Tone::keep, C::Format::bullets, C::Language::keep}, " names "),
            "Makes it shorter, as bullets, keeping every detail. Also: \u201Cnames\u201D.");
  EXPECT_EQ(C::summary({}, "names"), "Also: \u201Cnames\u201D.");
}

TEST(CommandComboTest, CycleStepsOneRowAndWraps) {
  CommandCombo combo;
  combo.cycle(2, 1);
  EXPECT_EQ(combo.format, CommandCombo::Format::bullets);
  // Format has four choices: from bullets (1), three more steps reach 4, which wraps to 0, `keep`.
  combo.cycle(2, 1);
  combo.cycle(2, 1);
  combo.cycle(2, 1);
  EXPECT_EQ(combo.format, CommandCombo::Format::keep);
  combo.tone = CommandCombo::Tone::casual;
  // Stepping back from the first choice: casual is 0, and -1 wraps to 2, formal.
  combo.cycle(1, -1);
  EXPECT_EQ(combo.tone, CommandCombo::Tone::formal);
  combo.cycle(7, 1);  // any other row is the language
  EXPECT_EQ(combo.language, CommandCombo::Language::english);
  EXPECT_EQ(combo.length, CommandCombo::Length::keep);
  // Every row wraps at its own count of choices, both ways.
  combo.cycle(3, 1);
  // Language stood at english (1) after row 7, so two steps give 3, which wraps to 0, `keep`.
  combo.cycle(3, 1);
  EXPECT_EQ(combo.language, CommandCombo::Language::keep);
  combo.cycle(3, -1);
  EXPECT_EQ(combo.language, CommandCombo::Language::german);
  combo.cycle(0, 1);
  // Length starts at `keep`, which is 1 here and not 0, so two steps wrap round to shorter.
  combo.cycle(0, 1);
  EXPECT_EQ(combo.length, CommandCombo::Length::shorter);
  // Format is back at 0, so one step back gives 3, email.
  combo.cycle(2, -1);
  EXPECT_EQ(combo.format, CommandCombo::Format::email);
}

}  // namespace
}  // namespace quillory
