/*
 * Pins the normalizer's output through gtest, mostly as tables of input and expected text. Two
 * tables go through normalize and then collapsed, so they fix the wording but not the spacing. The
 * punctuation and blank-padding tests compare raw strings instead, because there the exact
 * characters are the point. The last test also calls the helper functions directly, which shows
 * what one pass returns before the others have run.
 */
#include "speech/tts/luxtts/LuxTtsEnglishNormalizer.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

namespace norm = LuxTtsEnglishNormalizer;

// Runs of blanks are the front end's business; the tables compare with them collapsed.
std::string collapsed(std::string text) {
  // An empty output counts like a trailing blank, so leading blanks are dropped and inner runs
  // shrink to one; the loop below trims the end. "  a  b " becomes "a b".
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(LuxTtsEnglishNormalizer, SpellsOutNumbersCurrencyFractionsAndOrdinals) {
  // Several rows depend on pass order. "1,234" loses its comma first and is then read as a paired
  // year, 12 and 34. The paired style covers 1001 to 2999 except 2000 to 2009, which read as plain
  // cardinals, so 2009 and 2010 mark the boundary. The run of twenty nines does not fit 64 bits
  // and reads as "zero".
  const std::pair<const char*, const char*> cases[] = {
      {"1,234", "twelve thirty-four"},
      {"1,000,000", "one million"},
      {"1234567", "one million, two hundred thirty-four thousand, five hundred sixty-seven"},
      {"3.14", "three point fourteen"},
      {"$2.50", "two dollars, fifty cents"},
      {"$1.5", "one dollar, five cents"},
      {"$1.05", "one dollar, five cents"},
      {"$1", "one dollar"},
      {"$.50", "fifty cents"},
      {"$0", "zero dollars"},
      {"$0.01", "one cent"},
      {"$1.2.3", "one point two . three dollars"},
      {"\u00A31,000", "one thousand pounds"},
      {"1/2", "one half"},
      {"1/4", "one quarter"},
      {"3/4", "three quarters"},
      {"3/2", "three halves"},
      {"2/3", "two third"},
      {"1/10", "one tenth"},
      {"2.5%", "two point five percent"},
      {"21st", "twenty-first"},
      {"3rd", "third"},
      {"12th", "twelfth"},
      {"100th", "one hundredth"},
      {"40th", "fortieth"},
      {"1th", "first"},
      {"1stop", "first op"},
      {"2000", "two thousand"},
      {"2001", "two thousand one"},
      {"2007", "two thousand seven"},
      {"2009", "two thousand nine"},
      {"2010", "twenty ten"},
      {"1905", "nineteen oh five"},
      {"1900", "nineteen hundred"},
      {"1001", "ten oh one"},
      {"2999", "twenty-nine ninety-nine"},
      {"1000", "one thousand"},
      {"3000", "three thousand"},
      {"999", "nine hundred ninety-nine"},
      {"99999999999999999999", "zero"},
      {"1000000000000000", "one thousand trillion"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed input
  // names the row that failed.
  for (const auto& [input, expected] : cases) EXPECT_EQ(collapsed(norm::normalize(input)), expected) << input;
  // The largest 64-bit value still parses; one more digit does not.
  EXPECT_EQ(collapsed(norm::normalize("9223372036854775807"))
                .rfind("nine million, two hundred twenty-three thousand, three hundred seventy-two trillion, ", 0),
            0u);
}

TEST(LuxTtsEnglishNormalizer, ExpandsAbbreviationsAtWordBoundariesIgnoringCase) {
  // The match covers the letters alone, so the full stop after "Dr" survives. A hyphen counts as a
  // word boundary, which is why "co-op" changes while the "st" in "first" does not.
  const std::pair<const char*, const char*> cases[] = {
      {"Dr. Smith", "doctor. Smith"},
      {"ST Paul", "saint Paul"},
      {"Mrs Jones and Mr Jones", "misess Jones and mister Jones"},
      {"5 ft", "five fort"},
      {"co-op", "company-op"},
      {"etc", "et cetera"},
      {"btw", "by the way"},
      {"Jr Maj Gen Drs Rev Lt Hon Sgt Capt Esq Ltd Col",
       "junior major general doctors reverend lieutenant honorable sergeant captain esquire limited colonel"},
      {"first street", "first street"},  // "st" inside a word stays
      {"Hello there", "Hello there"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(collapsed(norm::normalize(input)), expected) << input;
}

TEST(LuxTtsEnglishNormalizer, MapsPunctuationInTableOrder) {
  EXPECT_EQ(norm::normalize("a\uFF0Cb\u3002\uFF01\uFF1F\uFF1B\uFF1A\u3001"), "a,b.!?;:,");
  EXPECT_EQ(norm::normalize("\u201Chi\u201D \u2018x\u2019"), "\"hi\" 'x'");
  EXPECT_EQ(norm::normalize("wait..."), "wait\u2026");
  // The leftmost three dots form the ellipsis and the fourth remains as a full stop.
  EXPECT_EQ(norm::normalize("wait...."), "wait\u2026.");
  EXPECT_EQ(norm::normalize("a\u00B7\u00B7\u00B7b\u30FB\u30FB\u30FBc\u22EF"), "a\u2026b\u2026c\u2026");
  EXPECT_EQ(norm::normalize("plain words, nothing else"), "plain words, nothing else");
}

TEST(LuxTtsEnglishNormalizer, PutsABlankOnEachSideOfSpelledNumbers) {
  EXPECT_EQ(norm::normalize("a1b"), "a one b");
  EXPECT_EQ(norm::normalize("21st"), " twenty-first ");
  EXPECT_EQ(norm::readNumber(1000), " one thousand ");
  // The helper adds the unit but leaves an amount with two points as digits. The later number
  // passes then read 1.2 as a decimal and 3 by itself, which gives the "one point two . three
  // dollars" in the table above.
  EXPECT_EQ(norm::expandDollars("1.2.3"), " 1.2.3 dollars ");
  EXPECT_EQ(norm::expandFraction(3, 5), " three fifth ");
  // The ordinal form changes the last word and keeps those before it.
  EXPECT_EQ(norm::ordinalWords("one hundred"), "one hundredth");
  EXPECT_EQ(norm::ordinalWords("twenty-one"), "twenty-first");
  // With no digits in front of the suffix the match comes back unchanged, without added blanks.
  EXPECT_EQ(norm::expandOrdinal("th"), "th");
}

}  // namespace
}  // namespace sonwick
