/*
 * Feeds small texts to `parse` and checks label numbers, lookups, error wording and tone digits.
 * The first test pins the two orders the catalog keeps: labels and characters sorted, candidates
 * as the text lists them. The second catches the load error and compares its full text, and the
 * third runs a table of readings through `toneDigitForm`.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"

namespace sonwick {
namespace {

using Catalog = MandarinPolyphoneCatalog;

TEST(MandarinPolyphoneCatalog, LabelsAndCharactersInCodePointOrder) {
  // The text mixes runs of spaces, a tab, an empty line, a comment and a repeated entry, and none
  // of them may shift the numbers below.
  const std::string text = "# comment\n行   ㄏㄤˊ\n\n行 ㄒㄧㄥˊ\n为 ㄨㄟˋ\n为\tㄨㄟˊ\n行 ㄏㄤˊ\n";
  const auto catalog = Catalog::parse(text);
  EXPECT_EQ(catalog.labels, (std::vector<std::string>{"ㄏㄤˊ", "ㄒㄧㄥˊ", "ㄨㄟˊ", "ㄨㄟˋ"}));
  EXPECT_EQ(catalog.chars, (std::vector<std::string>{"为", "行"}));
  // ㄨㄟˋ is label 3 and ㄨㄟˊ label 2, but the text names ㄨㄟˋ first, so the list is 3, 2 and not
  // sorted.
  EXPECT_EQ(catalog.candidatesByChar.at("为"), (std::vector<int>{3, 2}));
  EXPECT_EQ(catalog.candidatesByChar.at("行"), (std::vector<int>{0, 1}));  // the repeated line counts once
  EXPECT_EQ(catalog.charIndex.at("为"), 0);
  EXPECT_EQ(catalog.charIndex.at("行"), 1);
  // CR LF and CR alone read as LF.
  std::string crlf, cr;
  for (const char c : text) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  for (const auto& variant : {crlf, cr}) {
    const auto other = Catalog::parse(variant);
    EXPECT_EQ(other.labels, catalog.labels);
    EXPECT_EQ(other.candidatesByChar, catalog.candidatesByChar);
  }
  EXPECT_EQ(catalog.bopomofo(0), "ㄏㄤˊ");
  EXPECT_EQ(catalog.bopomofoDigitForm(3), "ㄨㄟ4");
  EXPECT_FALSE(catalog.bopomofo(-1));
  EXPECT_FALSE(catalog.bopomofo(4));
  EXPECT_EQ(catalog.candidates("中"), nullptr);
  EXPECT_TRUE(Catalog::parse("# only\n\n  \n").labels.empty());
}

TEST(MandarinPolyphoneCatalog, MalformedLinesQuoteWhatFailed) {
  // In the cases of two lines the quoted text comes from the second, so the first must have been
  // accepted.
  const struct {
    std::string text;
    std::string description;
  } cases[] = {
      {"为\n", "POLYPHONIC_CHARS.txt parse error: expected '<hanzi><sep><bopomofo>', got '为'"},
      {"  为ㄨㄟˋ  \n", "POLYPHONIC_CHARS.txt parse error: expected '<hanzi><sep><bopomofo>', got '为ㄨㄟˋ'"},
      {"为人 ㄨㄟˋ\n", "POLYPHONIC_CHARS.txt parse error: expected single hanzi in column 1, got '为人'"},
      {"行 ㄏㄤˊ\n为 \t \n", "POLYPHONIC_CHARS.txt parse error: expected '<hanzi><sep><bopomofo>', got '为'"},
      {"为 \u3000\tx\n为 \t\u3000", "POLYPHONIC_CHARS.txt parse error: expected '<hanzi><sep><bopomofo>', got '为'"},
  };
  for (const auto& c : cases) {
    try {
      Catalog::parse(c.text);
      // A call that returns has to fail here, or a case without an exception would pass unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const Catalog::LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.description);
    }
  }
  // Spaces after the character are trimmed with the line, so it has one column.
  try {
    Catalog::parse("为 \u3000");
    ADD_FAILURE();
  } catch (const Catalog::LoadError& e) {
    EXPECT_EQ(e.message(), "expected '<hanzi><sep><bopomofo>', got '为'");
  }
}

TEST(MandarinPolyphoneCatalog, ToneDigitForm) {
  // A leading ˙ is no final mark, so ˙ㄇㄚ gains a 1; a final 0 lies outside 1 to 5, so ㄇㄚ0 becomes
  // ㄇㄚ01.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"ㄇㄚˇ", "ㄇㄚ3"}, {"ㄇㄚ", "ㄇㄚ1"}, {"ㄇㄚ˙", "ㄇㄚ5"}, {"ㄇㄚˊ", "ㄇㄚ2"}, {"ㄇㄚˋ", "ㄇㄚ4"},
           {"ㄇㄚ4", "ㄇㄚ4"}, {"", ""}, {"˙ㄇㄚ", "˙ㄇㄚ1"}, {"ㄇㄚ0", "ㄇㄚ01"}}) {
    EXPECT_EQ(Catalog::toneDigitForm(in), out) << in;
  }
}

}  // namespace
}  // namespace sonwick
