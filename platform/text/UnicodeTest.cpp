#include "platform/text/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <tuple>

namespace quillory::text {
namespace {

TEST(Unicode, TrimsUnicodeWhiteSpaceAndLineBreaks) {
  EXPECT_EQ(trimmed(" \t\n First part.  \u00A0\u2028"), "First part.");
  EXPECT_EQ(trimmed("\u3000"), "");
  EXPECT_TRUE(isBlank(" \n "));
  EXPECT_EQ(trimmed("a b"), "a b");
  // Any class of scalars: punctuation at both ends, none inside; an invalid sequence stops it.
  EXPECT_EQ(trimmedWhere("\u00AB\u00BFhola, t\u00FA?\u00BB", isPunctuation), "hola, t\u00FA");
  EXPECT_EQ(trimmedWhere("...", isPunctuation), "");
  EXPECT_EQ(trimmedWhere(".\xFF.", isPunctuation), "\xFF");
  using Words = std::vector<std::string_view>;
  EXPECT_EQ(splitAtWhiteSpace("  one,\ttwo\n\u00A0thr\u00E9e\u2028 "), (Words{"one,", "two", "thr\u00E9e"}));
  EXPECT_EQ(splitAtWhiteSpace(" \n "), Words{});
}

// ASCII takes a shorter road than the Unicode tables: every byte reads as they say it.
TEST(Unicode, AsciiIsWhiteSpaceAndLowerCaseAsTheUnicodeTablesSay) {
  for (char32_t c = 0; c < 0x80; ++c) {
    const std::string one(1, static_cast<char>(c));
    const bool space = u_isUWhiteSpace(static_cast<UChar32>(c));
    EXPECT_EQ(isWhiteSpace(c), space) << static_cast<int>(c);
    EXPECT_EQ(trimmed(one + "a" + one), space ? "a" : one + "a" + one) << static_cast<int>(c);
    EXPECT_EQ(splitAtWhiteSpace("a" + one + "\u00E9").size(), space ? 2u : 1u) << static_cast<int>(c);
    EXPECT_EQ(toLower(one + "\u00C9"), toLower(one) + "\u00E9") << static_cast<int>(c);
  }
}

TEST(Unicode, LettersOrNumbersAreWhatCanBeSpoken) {
  for (const char* text : {"a", " 7 ", "\u00E9", "\u4E2D", "\u0663", "\u00BD", "x\U0001F600"}) {
    EXPECT_TRUE(hasLetterOrNumber(text)) << text;
  }
  // Emoji with their variation selector and joiner, punctuation, symbols, marks alone.
  for (const char* text : {"", "  \n", "\U0001F600 \U0001F389", "\u2764\uFE0F", "\U0001F468\u200D\U0001F469", "?!",
                           "\u2122 $ %", "\u0301"}) {
    EXPECT_FALSE(hasLetterOrNumber(text)) << text;
  }
}

TEST(Unicode, CountsAndCutsGraphemeClusters) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one cluster
  const std::string text = "e\u0301" + family + "x";
  EXPECT_EQ(graphemeCount(text), 3u);
  EXPECT_EQ(graphemePrefix(text, 2), "e\u0301" + family);
  EXPECT_EQ(graphemePrefix("abc", 10), "abc");
  EXPECT_EQ(graphemeCount(""), 0u);
  // ASCII runs, CR LF as one cluster, and the ASCII character that a combining mark or a joiner
  // extends.
  EXPECT_EQ(graphemeCount("ab\r\ncd\n\r"), 7u);
  EXPECT_EQ(graphemeCount("abe\u0301x"), 4u);
  EXPECT_EQ(graphemePrefix("abe\u0301x", 3), "abe\u0301");
  EXPECT_EQ(graphemeCount("x\r\n\u0301"), 3u);
  EXPECT_EQ(graphemeCount("ok " + family + family + "!"), 6u);
  // A bounded count stops at its limit and counts clusters, not bytes, below it.
  EXPECT_EQ(graphemeCount(text, 2), 2u);
  EXPECT_EQ(graphemeCount(text, 3), 3u);
  EXPECT_EQ(graphemeCount(text, 50), 3u);
  EXPECT_EQ(graphemeCount(text, 0), 0u);
}

TEST(Unicode, ScalarsWithTheirByteRanges) {
  // Invalid bytes read as U+FFFD, one each, so that the ranges still tile the text.
  const std::string text = "a\xff\u3042\U0001F642\xe3\x81";
  const auto found = scalarsWithOffsets(text);
  std::vector<std::tuple<std::size_t, std::size_t, char32_t>> got;
  for (const auto& s : found) got.emplace_back(s.offset, s.length, s.scalar);
  const std::vector<std::tuple<std::size_t, std::size_t, char32_t>> expected = {
      {0, 1, U'a'}, {1, 1, U'\ufffd'}, {2, 3, U'\u3042'}, {5, 4, U'\U0001F642'}, {9, 2, U'\ufffd'}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(scalars(text).size(), found.size());
}

TEST(Unicode, Utf16OffsetsAndCase) {
  const std::string text = "a\U0001F600b";  // the emoji is two UTF-16 units, four bytes
  EXPECT_EQ(utf16Length(text), 4u);
  EXPECT_EQ(byteOffsetForUtf16(text, 3), 5u);
  EXPECT_EQ(utf16OffsetForByte(text, 5), 3u);
  EXPECT_EQ(toLower("ÄBC"), "äbc");
  EXPECT_EQ(caseFolded("Straße"), caseFolded("STRASSE"));
  EXPECT_EQ(nfc("e\u0301"), "\u00E9");
}

TEST(UnicodeTest, SearchFoldingIgnoresCaseAndDiacritics) {
  EXPECT_EQ(foldedForSearch("CAFE Creme"), "cafe creme");
  EXPECT_EQ(foldedForSearch("Café Crème"), "cafe creme");
  EXPECT_EQ(foldedForSearch("cafe\u0301"), "cafe");  // decomposed accent
  EXPECT_EQ(foldedForSearch("Ångström"), "angstrom");
  EXPECT_EQ(foldedForSearch("STRASSE"), foldedForSearch("Straße"));
  EXPECT_EQ(foldedForSearch("日本語"), "日本語");

  // Each folded byte points back at the character it came from; dropped marks leave no byte.
  std::vector<std::size_t> from;
  EXPECT_EQ(foldedForSearch("A\u00C9e\u0301x", from), "aeex");
  EXPECT_EQ(from, (std::vector<std::size_t>{0, 1, 3, 6, 7}));
  EXPECT_EQ(graphemeBoundaries("ae\u0301b"), (std::vector<std::size_t>{0, 1, 4, 5}));
  EXPECT_EQ(graphemeBoundaries(""), std::vector<std::size_t>{0});
  // Bounded: one boundary past the first at or after byte 2 (inside the accented e), or the end.
  EXPECT_EQ(graphemeBoundaries("ae\u0301bc", 2, 1), (std::vector<std::size_t>{0, 1, 4, 5}));
  EXPECT_EQ(graphemeBoundaries("ae\u0301bc", 0, 0), std::vector<std::size_t>{0});
  EXPECT_EQ(graphemeBoundaries("ae\u0301bc", 5, 9), (std::vector<std::size_t>{0, 1, 4, 5, 6}));
  EXPECT_EQ(graphemes("ae\u0301b"), (std::vector<std::string>{"a", "e\u0301", "b"}));
  EXPECT_TRUE(graphemes("").empty());
}

TEST(UnicodeTest, ValidUtf8RejectsMalformedSequences) {
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_TRUE(isValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
  for (const char* bad : {"\xFF", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
    EXPECT_FALSE(isValidUtf8(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillory::text
