/*
 * Checks the number expansion and the Spanish lenition against literal expected values. A made-up
 * table gives keys recognisable words, so an expected list shows which keys were looked up and in
 * what order. The number cases sit mostly at group limits, such as 99, 100, 999'999 and 1'000'000,
 * where a group word appears or a remainder vanishes. The lenition cases pair one word with
 * different previous sounds.
 */
#include "speech/tts/paradee/ParadeeNumbers.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

using namespace ParadeeNumbers;
using Words = std::vector<std::string>;

// Every key k stands for the text "w(k)"; "21" carries a final "o", "2" and "1" stress marks.
NumberTable table() {
  // Builds regular entries first and then overwrites four of them, so the special words must come
  // after the loops.
  NumberTable t;
  for (int i = 0; i < 100; ++i) t[std::to_string(i)] = "w" + std::to_string(i);
  // Only round hundreds are added. A lookup with an unsplit number such as 250 would give an empty
  // word and fail the comparison.
  for (int h = 100; h < 1000; h += 100) t[std::to_string(h)] = "w" + std::to_string(h);
  for (const char* key : {"thousand", "lakh", "crore", "million", "millions", "milliard", "milliards", "100+",
                          "mill\u00F3n", "millones"}) {
    t[key] = std::string("w_") + key;
  }
  // The final "o" shows the shortening before thousand: 21'000 expects "bejntiun", while
  // 21'000'000 expects the full word.
  t["21"] = "bejntiuno";
  // Also ends in "o", to show that 11 is exempt: 11'000 and 111'000 both expect it whole.
  t["11"] = "onθeo";
  t["1"] = "\u02C8uno";
  // Has a mark at the start and another inside, so the expected "dos" proves that both kinds are
  // removed wherever they stand.
  t["2"] = "\u02C8d\u02CCos";
  return t;
}

TEST(ParadeeNumbers, HindiFrenchAndSpanishWords) {
  const auto t = table();
  const struct {
    // This pointer type takes two parameters. frenchNumberWords has a third, whose default doesn't
    // carry over to a pointer, so French has its own table below.
    Words (*expand)(std::uint64_t, const NumberTable&);
    std::uint64_t n;
    Words words;
  } cases[] = {
      {hindiNumberWords, 250, {"w200", "w50"}},
      {hindiNumberWords, 100'000, {"\u02C8uno", "w_lakh"}},
      {hindiNumberWords, 12'345'678, {"\u02C8uno", "w_crore", "w23", "w_lakh", "w45", "w_thousand", "w600", "w78"}},
      {hindiNumberWords, 0, {"w0"}},
      {hindiNumberWords, 1'000, {"\u02C8uno", "w_thousand"}},
      {hindiNumberWords, 99, {"w99"}},
      {hindiNumberWords, 100, {"w100"}},
      {hindiNumberWords, 1'099, {"\u02C8uno", "w_thousand", "w99"}},
      {hindiNumberWords, 101, {"w100", "\u02C8uno"}},
      {hindiNumberWords, 999, {"w900", "w99"}},
      {hindiNumberWords, 99'999, {"w99", "w_thousand", "w900", "w99"}},
      {hindiNumberWords, 9'999'999, {"w99", "w_lakh", "w99", "w_thousand", "w900", "w99"}},
      {hindiNumberWords, 10'000'000, {"\u02C8uno", "w_crore"}},
      {spanishNumberWords, 1'000, {"w_thousand"}},
      {spanishNumberWords, 1'999, {"w_thousand", "w900", "w99"}},
      {spanishNumberWords, 2'000, {"\u02C8d\u02CCos", "w_thousand"}},
      {spanishNumberWords, 31'000, {"w31", "w_thousand"}},
      {spanishNumberWords, 111'000, {"w_100+", "on\u03B8eo", "w_thousand"}},
      {spanishNumberWords, 199, {"w_100+", "w99"}},
      {spanishNumberWords, 200, {"w200"}},
      {spanishNumberWords, 999'999, {"w900", "w99", "w_thousand", "w900", "w99"}},
      {spanishNumberWords, 1'999'999, {"w_mill\u00F3n", "w900", "w99", "w_thousand", "w900", "w99"}},
      {spanishNumberWords, 2'000'000, {"\u02C8d\u02CCos", "w_millones"}},
      {spanishNumberWords, 21'000, {"bejntiun", "w_thousand"}},
      {spanishNumberWords, 11'000, {"onθeo", "w_thousand"}},
      {spanishNumberWords, 101, {"w_100+", "\u02C8uno"}},
      {spanishNumberWords, 100, {"w100"}},
      {spanishNumberWords, 0, {"w0"}},
      {spanishNumberWords, 1'000'000, {"w_mill\u00F3n"}},
      {spanishNumberWords, 21'000'000, {"bejntiuno", "w_millones"}},
      {spanishNumberWords, 2'000'300, {"\u02C8d\u02CCos", "w_millones", "w300"}},
      {spanishMultiplierWords, 101, {"w_100+", "\u02C8un"}},
  };
  // Prints the number on failure, since the rows have no names.
  for (const auto& c : cases) EXPECT_EQ(c.expand(c.n, t), c.words) << c.n;
  const struct {
    std::uint64_t n;
    Words words;
  } french[] = {
      {1'000, {"w_thousand"}},
      {1'001, {"w_thousand", "\u02C8uno"}},
      {1'999, {"w_thousand", "w900", "w99"}},
      {2'000, {"dos", "w_thousand"}},
      {99'000, {"w99", "w_thousand"}},
      {100, {"w100"}},
      {199, {"w100", "w99"}},
      {999'999, {"w900", "w99", "w_thousand", "w900", "w99"}},
      {1'999'999, {"\u0153\u0303", "w_million", "w900", "w99", "w_thousand", "w900", "w99"}},
      {2'000'000, {"dos", "w_millions"}},
      {999'999'999, {"w900", "w99", "w_millions", "w900", "w99", "w_thousand", "w900", "w99"}},
      {1'000'000'000, {"\u0153\u0303", "w_milliard"}},
      {2'001, {"\u02C8d\u02CCos" /* marks dropped below */, "w_thousand", "\u02C8uno"}},
      {1'000'000, {"\u0153\u0303", "w_million"}},
      {3'000'000'000, {"w3", "w_milliards"}},
      {0, {"w0"}},
      {300, {"w300"}},
      {2, {"\u02C8d\u02CCos"}},  // one word keeps its marks
  };
  for (const auto& c : french) {
    // The rows are const, so the list is copied before the 2'001 entry is changed to its form
    // without marks.
    auto expected = c.words;
    if (c.n == 2'001) expected[0] = "dos";
    EXPECT_EQ(frenchNumberWords(c.n, t), expected) << c.n;
  }
  // Below the top level nothing loses its marks.
  EXPECT_EQ(frenchNumberWords(2'001, t, false), (Words{"\u02C8d\u02CCos", "w_thousand", "\u02C8uno"}));
  // Missing keys leave empty words in their places.
  EXPECT_EQ(hindiNumberWords(12'345'678, {}), Words(8));
  // 101 needs the hundred word and the word for 1, so two empty strings are expected; the eight
  // above are four groups of a count and its unit, with 600 and 78 as the last pair.
  EXPECT_EQ(spanishNumberWords(101, {}), Words(2));
}

// The first checks fix what a run means: "nm" is found in the set but "mn" is not, so order and
// adjacency count, and a needle longer than the text fails. The table then covers each stop that
// changes, the sounds that prevent it, and words returned as they are: one made only of stress
// marks, one starting with another consonant, and an empty one.
TEST(ParadeeNumbers, SpanishLenitionAndScalarRuns) {
  EXPECT_TRUE(scalarsContain("#nm\u0272\u014B", "nm"));
  EXPECT_FALSE(scalarsContain("#nm\u0272\u014B", "mn"));
  EXPECT_TRUE(scalarsContain("#nm\u0272\u014B", "\u0272"));
  EXPECT_TRUE(scalarsContain("abc", ""));
  EXPECT_FALSE(scalarsContain("ab", "abc"));
  const struct {
    const char* word;
    const char* previous;
    const char* result;
  } cases[] = {
      {"\u02C8bola", "a", "\u02C8\u03B2ola"},
      {"\u02C8bola", "m", "\u02C8bola"},
      {"\u02C8bola", "", "\u02C8bola"},
      {"\u02C8bola", "#", "\u02C8bola"},
      {"\u02C8bola", "n", "\u02C8bola"},  // after each nasal of the set, none lenites
      {"\u02C8bola", "\u0272", "\u02C8bola"},
      {"\u02C8bola", "\u014B", "\u02C8bola"},
      {"dos", "l", "dos"},
      {"dos", "a", "\u00F0os"},
      {"bos", "l", "\u03B2os"},  // only d stays after l
      {"\u0261ato", "e", "\u0263ato"},
      {"\u02C8\u02CC", "a", "\u02C8\u02CC"},
      {"pato", "a", "pato"},
      {"", "a", ""},
  };
  // Both inputs are printed because the same word appears in several rows and only the previous
  // sound tells them apart.
  for (const auto& c : cases) EXPECT_EQ(spanishLenited(c.word, c.previous), c.result) << c.word << " after " << c.previous;
}

}  // namespace
}  // namespace sonwick
