/*
 * Pins down the text functions around a rewrite request: building the message, cleaning the reply,
 * comparing texts loosely, splitting them into tokens and diffing them by word. The larger tests
 * run tables of literal cases and print the input of a failing row. Several cases use malformed
 * UTF-8 or canonically equivalent spellings, where comparing bytes and comparing characters give
 * different answers.
 */
#include "app/command-bar/CommandText.h"

#include <gtest/gtest.h>

namespace quillory::commandtext {
namespace {

using Kind = Segment::Kind;

TEST(CommandTextTest, EnvelopeHoldsTheTrimmedRequestAndTheTextAsGiven) {
  EXPECT_EQ(envelope("Good morning", "  make it shorter\n"),
            "<request>\nmake it shorter\n</request>\n\n<text>\nGood morning\n</text>\n\nReply with the edited text "
            "only.");
  // Only the instruction is trimmed; the text keeps its leading space and final newline.
  EXPECT_EQ(envelope(" two\nlines ", "x"), "<request>\nx\n</request>\n\n<text>\n two\nlines \n</text>\n\nReply with "
                                          "the edited text only.");
}

TEST(CommandTextTest, StripEnvelopeRemovesWhatTheModelAdded) {
  struct Case {
    const char* reply;
    const char* source;
    const char* cleaned;
  };
  // Clean-up runs once in a fixed order: fence, <text>, <result>, quotes. So <text> around
  // <result> loses both wrappers, while in the reverse nesting the inner <text> stays, its turn
  // being over. A lone quote mark is a single character and is not taken for a pair.
  const Case cases[] = {
      {"```markdown\nHi\n```   ", "x", "Hi"},
      {"```\nHi\nthere", "x", "Hi\nthere"},  // no closing fence: the lines after the first
      {"Sure:\n```\nHi\n```", "x", "Sure:\n```\nHi\n```"},
      {"<text>\nHi\n</text>", "x", "Hi"},
      {"<result>Hi</result>", "x", "Hi"},
      {"<text><result>Hi</result></text>", "x", "Hi"},
      {"<result><text>Hi</text></result>", "x", "<text>Hi</text>"},
      {"<text>Hi", "x", "<text>Hi"},
      {"\"Hi there\"", "Hi", "Hi there"},
      {"\"Hi there\"", "\"Hi\"", "\"Hi there\""},  // the source had them too
      {"\u201CHi\u201D", "x", "Hi"},
      {"'Hi'", "x", "Hi"},
      {"\"", "x", "\""},
      {"\" Hi \"", "x", " Hi "},  // the spaces inside the quotes stay
      {"```\n<text>\"Hello there.\"</text>\n```", "x", "Hello there."},
      {"", "x", ""},
      {" \n\t ", "x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stripEnvelope(c.reply, c.source), c.cleaned) << c.reply;
}

TEST(CommandTextTest, ComparisonKeyIgnoresCaseAndSpacing) {
  EXPECT_EQ(comparisonKey("Good,  Morning\n"), comparisonKey("good, morning"));
  // A space is written only between two words: leading white space finds the key still empty, and
  // trailing white space has no word after it.
  EXPECT_EQ(comparisonKey("  Ä\tB  "), "ä b");
  EXPECT_EQ(comparisonKey("Good  Morning \n Team"), "good morning team");  // one space, words whole
  EXPECT_EQ(comparisonKey(""), "");
}

// The byte literals are split after \xa0 because a following b would be read as one more hex
// digit. The bytes \xed\xa0\x80 encode a surrogate, so they count as three malformed characters,
// yet stay in the token they touch.
TEST(CommandTextTest, TokensAreRunsOfSpaceAndOfText) {
  EXPECT_EQ(tokenize("a  b\u00A0c\r\nd"), (std::vector<std::string>{"a", "  ", "b", "\u00A0", "c", "\r\n", "d"}));
  EXPECT_TRUE(tokenize("").empty());
  // A malformed byte is never white space, nor does it swallow the bytes after it.
  EXPECT_EQ(tokenize("a\xa0" "b\x85 c\xe9 d\xed\xa0\x80"),
            (std::vector<std::string>{"a\xa0" "b\x85", " ", "c\xe9", " ", "d\xed\xa0\x80"}));
}

TEST(CommandTextTest, WordDiffMarksRemovedAndAddedWords) {
  struct Case {
    const char* oldText;
    const char* newText;
    std::vector<Segment> segments;
  };
  // When dropping the old token or skipping the new one keeps an equally long common sequence, the
  // removal comes first, hence "b" removed before "c" added. In "the big cat" skipping "big" still
  // leaves "cat" to match, so it is added at once. Same segments carry the old text's spelling.
  const Case cases[] = {
      {"", "", {}},
      {"", "a b", {{Kind::added, "a b"}}},
      {"a b", "", {{Kind::removed, "a b"}}},
      {"same text", "same text", {{Kind::same, "same text"}}},
      {"a b", "a c", {{Kind::same, "a "}, {Kind::removed, "b"}, {Kind::added, "c"}}},
      {"the cat", "the big cat", {{Kind::same, "the "}, {Kind::added, "big "}, {Kind::same, "cat"}}},
      {"a b", "c d",
       {{Kind::removed, "a"}, {Kind::added, "c"}, {Kind::same, " "}, {Kind::removed, "b"}, {Kind::added, "d"}}},
      // Canonically equivalent words are the same word.
      {"caf\u00E9 ok", "cafe\u0301 fine", {{Kind::same, "caf\u00E9 "}, {Kind::removed, "ok"}, {Kind::added, "fine"}}},
      // Bytes that are not UTF-8 are compared as they are: two different ones are two words.
      {"a \xff", "a \xa8", {{Kind::same, "a "}, {Kind::removed, "\xff"}, {Kind::added, "\xa8"}}},
      {"a \xff", "a \xff", {{Kind::same, "a \xff"}}},
      {"caf\xe9 ok", "cafe\xcc\x81 ok", {{Kind::removed, "caf\xe9"}, {Kind::added, "cafe\xcc\x81"}, {Kind::same, " ok"}}},
      // Different spaces are different white space, unless canonically the same character.
      {"a\u2003b", "a\u2002b",
       {{Kind::same, "a"}, {Kind::removed, "\u2003"}, {Kind::added, "\u2002"}, {Kind::same, "b"}}},
      {"a\u00A0b", "a b", {{Kind::same, "a"}, {Kind::removed, "\u00A0"}, {Kind::added, " "}, {Kind::same, "b"}}},
      {"a\u2000b", "a\u2002b", {{Kind::same, "a\u2000b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(wordDiff(c.oldText, c.newText, kDiffLimit), c.segments) << c.oldText;
}

TEST(CommandTextTest, WordDiffGivesUpAboveTheSizeLimit) {
  std::string oldText;
  std::string newText;
  // Each round adds a word and a space, two tokens. The spaces match on both sides, so a real diff
  // would contain same segments; two whole-text segments show that no table was used.
  for (int i = 0; i < 1000; ++i) {
    oldText += "old" + std::to_string(i) + " ";
    newText += "new" + std::to_string(i) + " ";
  }
  // 2,000 tokens each: 4,000,000 cells, more than 1600².
  EXPECT_EQ(wordDiff(oldText, newText, kDiffLimit),
            (std::vector<Segment>{{Kind::removed, oldText}, {Kind::added, newText}}));
}

}  // namespace
}  // namespace quillory::commandtext
