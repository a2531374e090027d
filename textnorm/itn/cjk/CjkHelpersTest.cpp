// The scalar view's byte bookkeeping, the checked arithmetic the readers accumulate through, and
// the decimal, fraction and numeral-word rules both languages share, over a small form of ASCII
// characters: digits, the units T (ten), H (hundred) and K (thousand), the point "p", the
// fraction marker "d", the joiner "+" and the sign words "neg" and "m-".
#include "textnorm/itn/cjk/CheckedInt.h"
#include "textnorm/itn/cjk/Decimal.h"
#include "textnorm/itn/cjk/Fraction.h"
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/NumeralWord.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace textnorm::itn::cjk {
namespace {

TEST(CheckedInt, OverflowIsNoValue) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(checked_add(max - 1, 1), max);
  EXPECT_FALSE(checked_add(max, 1));
  EXPECT_FALSE(checked_add(min, -1));
  EXPECT_EQ(checked_mul(9999, 1'000'000'000'000), 9'999'000'000'000'000);
  EXPECT_FALSE(checked_mul(max / 2 + 1, 2));
  EXPECT_FALSE(checked_mul(min, -1));
  // No value on either side, or on both, is no value.
  const std::optional<std::int64_t> none;
  for (const auto& [a, b] : {std::pair{none, std::optional<std::int64_t>(1)}, std::pair{std::optional<std::int64_t>(1), none},
                             std::pair{none, none}}) {
    EXPECT_FALSE(checked_add(a, b));
    EXPECT_FALSE(checked_mul(a, b));
  }
}

TEST(ScalarText, KeepsBytesOfMixedWidthCharacters) {
  const std::string text = "a三é分の😀b";
  const ScalarText chars(text);
  ASSERT_EQ(chars.size(), 7u);
  EXPECT_EQ(chars.bytes(1, 3), "三é");
  EXPECT_EQ(chars.bytes(5, 7), "😀b");
  EXPECT_EQ(chars.bytes(7, 7), "");
  EXPECT_EQ(chars.find(U"分の", 0), 3u);
  EXPECT_EQ(chars.find(U"分の", 4), chars.size());
  EXPECT_TRUE(chars.startsWith(6, U"b"));
  EXPECT_FALSE(chars.startsWith(6, U"bc"));
  EXPECT_FALSE(chars.startsWith(7, U"b"));
  const auto notAscii = [](char32_t c) { return c > 0x7F; };
  EXPECT_EQ(chars.runStart(3, 0, notAscii), 1u);
  EXPECT_EQ(chars.runStart(3, 2, notAscii), 2u) << "a run never reaches back past its floor";
  EXPECT_EQ(chars.runEnd(1, notAscii), 6u);
  EXPECT_EQ(chars.runEnd(1, notAscii, 2), 3u) << "a run looks no further than its limit";
}

TEST(ScalarText, RewritesRunsBeforeMarkers) {
  const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  const RunRewrite doubled = [](std::u32string_view run) -> std::optional<std::string> {
    if (run == U"0") return std::nullopt;
    return utf8(run) + utf8(run);
  };
  EXPECT_EQ(rewrite_runs_before("12x x3x0x", U"x", isDigit, doubled), "1212x x33x0x");
  EXPECT_EQ(rewrite_runs_before("1x!2x", U"x", isDigit, doubled, U"!"), "1x!22x");
  EXPECT_EQ(rewrite_runs_before("no marker 12", U"x", isDigit, doubled), "no marker 12");
  EXPECT_EQ(rewrite_runs_before("12", U"", isDigit, doubled), "12");
  // A marker with no run before it has nothing rewritten, even by a rewrite that writes something
  // for nothing.
  const RunRewrite bracketed = [](std::u32string_view run) -> std::optional<std::string> { return "<" + utf8(run) + ">"; };
  EXPECT_EQ(rewrite_runs_before("x 1x", U"x", isDigit, bracketed), "x <1>x");
  // A run the word test finds part of a word stays, beside one it does not; the test is handed
  // the run's place in the whole text.
  const RunInWord besideW = [](const ScalarText& chars, std::size_t from, std::size_t to) {
    return (from > 0 && chars[from - 1] == U'w') || (to < chars.size() && chars[to] == U'w');
  };
  EXPECT_EQ(rewrite_runs_before("w12x 12x w3x!", U"x", isDigit, doubled, U"!", besideW), "w12x 1212x w3x!");
  EXPECT_EQ(rewrite_runs_after("x12w x12 x3", U"x", isDigit, doubled, besideW), "x12w x1212 x33");
  EXPECT_EQ(replace_all("abab", "ab", "c"), "cc");
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(format_with_commas(-999), "-999");
  EXPECT_EQ(format_with_commas(1000), "1,000");
}

TEST(ScalarText, RewritesRunsAfterAndAroundMarkers) {
  const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  const RunRewrite doubled = [](std::u32string_view run) -> std::optional<std::string> {
    if (run.empty() || run == U"0") return std::nullopt;
    return utf8(run) + utf8(run);
  };
  const RunInText doubledInText = [&](const ScalarText& chars, std::size_t from, std::size_t to) {
    return doubled(chars.scalars(from, to));
  };
  EXPECT_EQ(rewrite_runs("a12b0c3", isDigit, doubledInText), "a1212b0c33");
  // A run touching an ASCII digit on either side is kept: it would join that number.
  const auto isLetter = [](char32_t c) { return c >= U'a' && c <= U'z'; };
  EXPECT_EQ(rewrite_runs("ab 1cd ef2 g3h i", isLetter, doubledInText), "abab 1cd ef2 g3h ii");
  EXPECT_EQ(rewrite_runs("9", isLetter, doubledInText), "9");
  EXPECT_EQ(rewrite_runs("9ab", isLetter, doubledInText), "9ab");
  EXPECT_EQ(rewrite_runs("0ab cd0 e", isLetter, doubledInText), "0ab cd0 ee");
  EXPECT_EQ(rewrite_runs_after("x12 x xx3 x0", U"x", isDigit, doubled), "x1212 x xx33 x0");

  // "A-B" as "B..A", declined when A is 0; the run before a marker never reaches back into the
  // previous rewrite, and a declined marker leaves its runs to the next one.
  const AroundRewrite swapped = [](const ScalarText& chars, const RunsAround& around) -> std::optional<Rewritten> {
    if (chars.scalars(around.before, around.at) == U"0") return std::nullopt;
    return Rewritten{around.before,
                     utf8(chars.scalars(around.markerEnd, around.after)) + ".." + utf8(chars.scalars(around.before, around.at))};
  };
  EXPECT_EQ(rewrite_runs_around("1-2-3 0-4 -5 6-", U"-", isDigit, swapped), "2..1-3 0-4 -5 6-");
  EXPECT_EQ(rewrite_runs_around("0-1-2", U"-", isDigit, swapped), "0-2..1");
}

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isNumeral(char32_t c) { return isAsciiDigit(c) || c == U'T' || c == U'H' || c == U'K'; }
std::optional<int> asciiValue(char32_t c) { return isAsciiDigit(c) ? std::optional<int>(c - U'0') : std::nullopt; }
// Plain digits of up to eighteen, as the readers decline runs too long to read.
std::optional<std::int64_t> readDigits(std::u32string_view run) {
  if (run.empty() || run.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char32_t c : run) {
    if (!isAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - U'0');
  }
  return value;
}
int places(char32_t c) { return c == U'T' ? 1 : c == U'H' ? 2 : c == U'K' ? 3 : 0; }
// What stands right before a "w" is part of a word.
bool beforeW(const ScalarText& chars, std::size_t, std::size_t to) { return to < chars.size() && chars[to] == U'w'; }
bool noWord(const ScalarText&, std::size_t, std::size_t) { return false; }

constexpr DecimalForm kDecimal{isNumeral, [](char32_t c) { return c == U'p'; }, isAsciiDigit, asciiValue, readDigits,
                               format_with_commas, {U"neg", U"m-"}, places, beforeW};

std::optional<std::pair<std::string, std::size_t>> decimalAt(const ScalarText& chars, std::size_t at) {
  return decimal_at(chars, at, kDecimal);
}

TEST(CjkDecimal, ReadsDecimalsAddressesAndUnitsAfterThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"3p14", "3.14"}, {"1234p5", "1,234.5"}, {"neg3p5", "-3.5"}, {"m-3p5", "-3.5"}, {"ne3p5", "ne3.5"},
      {"xyz3p5", "xyz3.5"}, {"p5", "p5"}, {"3p", "3p"}, {"3px", "3px"}, {"T3p5", "T3.5"},
      // A unit after the digits moves the point by its places and is taken in.
      {"3p5Kx", "3,500x"}, {"3p5T", "35"}, {"3p50T", "35.0"}, {"3p25T", "32.5"}, {"3p123H", "312.3"}, {"3p5x", "3.5x"},
      // Past 64 bits the shift has no value, and the decimal from the next character on is read.
      {"999999999999999999p9T", "9999,999,999,999,999,999"},
      // Three dotted groups or more are an address, written whole, or left when a group holds a unit.
      {"1p2", "1.2"}, {"1p2p3", "1.2.3"}, {"192p168p0p1", "192.168.0.1"}, {"1Tp5p6", "1Tp5p6"}, {"neg1p2p3", "neg1.2.3"},
      {"1p2p", "1.2p"},
      // A word that takes in the whole part, the point and the first digit is no decimal; one
      // that ends sooner or later leaves it one.
      {"31p4w", "31p4w"}, {"neg3p4w", "neg3p4w"}, {"3pw", "3pw"}, {"3p45w", "3.45w"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(rewrite_decimals(text, kDecimal), written) << text;
  const auto start = decimal_at_start("3p14 and", kDecimal);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->first, "3.14");
  EXPECT_EQ(start->second, 4u);
  EXPECT_FALSE(decimal_at_start("1p2p3", kDecimal));
  EXPECT_FALSE(decimal_at_start("x3p1", kDecimal));
}

bool isLetterDigit(char32_t c) { return c >= U'a' && c <= U'j'; }
std::optional<int> letterValue(char32_t c) { return isLetterDigit(c) ? std::optional<int>(c - U'a') : std::nullopt; }
int noPlaces(char32_t) { return 0; }

// An address's groups are taken whole up to one numeral past the longest that reads (65), the
// first and any later one alike; written over digits "a" to "j", so that a group read from its
// second numeral on shows.
TEST(CjkDecimal, TakesAddressGroupsOfOneNumeralPastTheLongest) {
  static constexpr DecimalForm kLetters{isLetterDigit, [](char32_t c) { return c == U'p'; }, isLetterDigit, letterValue,
                                        [](std::u32string_view) { return std::optional<std::int64_t>(); },
                                        format_with_commas, {}, noPlaces, noWord};
  const std::string longest(65, 'b');
  const std::string ones(65, '1');
  EXPECT_EQ(rewrite_decimals(longest + "pcpd", kLetters), ones + ".2.3");
  EXPECT_EQ(rewrite_decimals("cp" + longest + "pd", kLetters), "2." + ones + ".3");
  EXPECT_EQ(rewrite_decimals("b" + longest + "pcpd", kLetters), "b" + ones + ".2.3") << "one more: read from the next numeral";
}

// A decimal the language's reader claims from the text's start to index 3, and from the
// second-last character to the end, whatever stands there.
std::optional<std::pair<std::string, std::size_t>> claimedDecimal(const ScalarText& chars, std::size_t at) {
  if (at == 0) return std::make_pair(std::string("D"), std::size_t{3});
  if (at + 1 == chars.size()) return std::make_pair(std::string("E"), chars.size());
  return std::nullopt;
}

TEST(CjkFraction, ReadsFractionsWithWholePartsSignsAndDecimals) {
  static constexpr FractionForm kForm{U"d", isNumeral, readDigits, U"+", " ", U"neg", decimalAt};
  const std::pair<const char*, const char*> cases[] = {
      {"3d1", "1/3"}, {"2+3d1", "2 1/3"}, {"neg3d1", "-1/3"}, {"neg2+3d1", "-2 1/3"}, {"x3d1", "x1/3"}, {"eg3d1", "eg1/3"},
      {"+3d1", "+1/3"}, {"d1", "d1"}, {"3d", "3d"}, {"3Td1", "3Td1"},
      // A decimal on either side is read whole.
      {"2p5d1", "1/2.5"}, {"3d5p2", "5.2/3"}, {"2p5d1p5", "1.5/2.5"}, {"p5d1", "p1/5"},
      {"3d1 4d3", "1/3 3/4"}, {"3d1neg4d3", "1/3-3/4"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(rewrite_fractions(text, kForm), written) << text;
  static constexpr FractionForm kUnsigned{U"d", isNumeral, readDigits, U"+", "+", {}, decimalAt};
  EXPECT_EQ(rewrite_fractions("neg2+3d1", kUnsigned), "neg2+1/3");
  // A decimal takes in the denominator only when it ends right at the marker, and the numerator
  // only when it reaches past the numerator's run: neither does in "3p51d1".
  static constexpr FractionForm kClaimed{U"d", isNumeral, readDigits, U"+", " ", U"neg", claimedDecimal};
  EXPECT_EQ(rewrite_fractions("3p51d1", kClaimed), "3p1/51");
}

// The scalars [from, to) of a text, and whether they stand in a word.
struct RunInWordCase {
  const char* text;
  std::size_t from, to;
  bool inWord;
};

TEST(CjkNumeralWord, AWordNeedsItsRunAndEveryCharacterBesideIt) {
  static constexpr NumeralWord kWords[] = {{U"", U"1", U"x"}, {U"a", U"1", U""}, {U"ab", U"12", U"cd"}};
  const RunInWordCase cases[] = {
      {"1x", 0, 1, true},    {"1y", 0, 1, false},  {"a1", 1, 2, true},      {"1", 0, 1, false},
      {"b1", 1, 2, false},   {"ab12cd", 2, 4, true}, {"b12cd", 1, 3, false}, {"ab12c", 2, 4, false},
      {"ab13cd", 2, 4, false}, {"zab12cd", 3, 5, true}, {"2x", 0, 1, false},
  };
  for (const auto& c : cases) {
    const ScalarText chars(c.text);
    EXPECT_EQ(in_numeral_word(chars, c.from, c.to, kWords), c.inWord) << c.text;
  }
  EXPECT_FALSE(in_numeral_word(ScalarText("1x"), 0, 1, kWords, 0));
}

// 一 before a counter said again right after it or right before it counts nothing; any other
// neighbour, another numeral, a letter or the text's end leaves it a number.
TEST(CjkNumeralWord, OneOfACounterSaidTwiceCountsNothing) {
  const auto isNumeral = [](char32_t c) { return c == U'一' || c == U'二'; };
  const RunInWordCase cases[] = {
      {"一个一个", 0, 1, true}, {"一个一个", 2, 3, true}, {"一个一个人", 0, 1, true}, {"人一个一个", 3, 4, true},
      {"一つ一つ", 0, 1, true}, {"一个苹果", 0, 1, false}, {"一个人一", 0, 1, false}, {"一个一张", 0, 1, false},
      {"一个一张", 2, 3, false}, {"一个二个", 0, 1, false}, {"二个二个", 0, 1, false}, {"一个一", 0, 1, false},
      {"一个", 0, 1, false}, {"一", 0, 1, false}, {"个一个", 1, 2, false}, {"一个一个", 0, 2, false},
      {"一a一a", 0, 1, false}, {"一二一二", 0, 1, false}, {"一一", 0, 1, false}, {"一一", 1, 2, false},
      // A counter and its noun said twice; neither may differ, and the text may end right after.
      {"一个人一个人", 0, 1, true}, {"一个人一个人", 3, 4, true}, {"一个人一个狗", 0, 1, false},
      {"一个人一个狗", 3, 4, false}, {"一个人一个", 0, 1, false}, {"一个人一张人", 0, 1, false}, {"一二人一二人", 0, 1, false},
      // No more than a counter and a noun of one character each.
      {"一个人们一个人们", 0, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(in_repeated_counter(ScalarText(c.text), c.from, c.to, isNumeral), c.inWord) << c.text << " " << c.from;
  }
}

// The dictionary's words over digits as numerals: a run stands in a word that takes in at least one
// character beside it, and a word never starts or ends inside a run.
TEST(CjkNumeralWord, ARunStandsInADictionaryWordThatDoesNotCutARun) {
  static constexpr std::string_view kWords[] = {"1x", "4z5", "77", "a12bcd", "ab1", "bcdef1", "q7", "x2y"};
  const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  static constexpr NumeralDictionary kDictionary{kWords, std::size(kWords), 6, isDigit};
  const RunInWordCase cases[] = {
      // The word after, before and around the run; the run alone or with a character that makes no
      // word.
      {"1x", 0, 1, true}, {"ab1", 2, 3, true}, {"zx2yz", 2, 3, true}, {"a12bcd", 1, 3, true},
      {"1", 0, 1, false}, {"1y", 0, 1, false}, {"b1", 1, 2, false}, {"x2", 1, 2, false}, {"77", 0, 2, false},
      // The word's first and last characters at the text's ends, and one past each; a word as long
      // as the longest, starting as far before the run as it can.
      {"q7", 1, 2, true}, {"a12bcde", 1, 3, true}, {"za12bcd", 2, 4, true}, {"a12bc", 1, 3, false},
      {"zbcdef1", 6, 7, true}, {"bcdef1", 5, 6, true},
      // A word that would cut another run: "34z5" holds no "4z5", nor does "4z56".
      {"4z5", 2, 3, true}, {"4z5", 0, 1, true}, {"34z5", 3, 4, false}, {"4z56", 0, 1, false}, {"ab1x", 2, 3, true},
      // A word may start on a numeral after another character, and end before a numeral.
      {"z1x", 1, 2, true}, {"1x3", 0, 1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(in_dictionary_word(ScalarText(c.text), c.from, c.to, kDictionary), c.inWord) << c.text;
  }
  // A run as long as the longest word fits in none, however the text goes on.
  static constexpr std::string_view kLong[] = {"123456x"};
  static constexpr NumeralDictionary kLongest6{kLong, 1, 6, isDigit};
  static constexpr NumeralDictionary kLongest7{kLong, 1, 7, isDigit};
  EXPECT_FALSE(in_dictionary_word(ScalarText("123456x"), 0, 6, kLongest6));
  EXPECT_TRUE(in_dictionary_word(ScalarText("123456x"), 0, 6, kLongest7));
  // A word that must reach a counter after the run: "ab1" ends at the run and takes in no "y" after it;
  // "1x" takes it in, as the whole of the word.
  EXPECT_FALSE(in_dictionary_word(ScalarText("ab1y"), 2, 3, kDictionary, 4));
  EXPECT_TRUE(in_dictionary_word(ScalarText("ab1y"), 2, 3, kDictionary, 3));
  EXPECT_TRUE(in_dictionary_word(ScalarText("1x"), 0, 1, kDictionary, 2));
  EXPECT_FALSE(in_dictionary_word(ScalarText("1x"), 0, 1, kDictionary, 3));
}

TEST(CjkGrouping, ReadsOneUnitOfAGroup) {
  const auto isK = [](char32_t c) { return c == U'K'; };
  const struct {
    std::u32string_view chars;
    std::size_t from;
    bool reads;
    std::int64_t value;
    std::size_t after;
  } cases[] = {
      {U"K5", 0, true, 1000, 1}, {U"3K5", 0, true, 3000, 2}, {U"5", 0, true, 0, 0}, {U"", 0, true, 0, 0},
      {U"23K", 0, false, 0, 0},  {U"xK", 0, false, 0, 0},    {U"13K", 1, true, 3000, 3},
      // The view ends the search, whatever stands after it.
      {std::u32string_view(U"5xK").substr(0, 1), 0, true, 0, 0},
  };
  for (const auto& c : cases) {
    std::size_t p = c.from;
    std::int64_t value = 0;
    EXPECT_EQ(read_unit(c.chars, p, isK, 1000, asciiValue, value), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(p, c.after);
  }
  EXPECT_EQ(format_with_commas(0), "0");
  EXPECT_EQ(format_with_commas(7), "7");
  EXPECT_EQ(format_with_commas(-1), "-1");
  EXPECT_EQ(format_with_commas(123456), "123,456");
  EXPECT_EQ(format_with_commas(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(format_with_commas(std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,775,807");
  EXPECT_EQ(ascii_digits(U"3x0T9", asciiValue), "309");
  EXPECT_EQ(ascii_digits(U"", asciiValue), "");
}

}  // namespace
}  // namespace textnorm::itn::cjk
