// The scalar view's byte bookkeeping and the checked arithmetic the readers accumulate through.
#include "textnorm/itn/cjk/CheckedInt.h"
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <gtest/gtest.h>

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
  EXPECT_FALSE(checked_add(std::nullopt, 1));
  EXPECT_FALSE(checked_mul(2, std::nullopt));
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

}  // namespace
}  // namespace textnorm::itn::cjk
