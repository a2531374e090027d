/*
 * Pins down how the three matchers in SequenceMatch.h choose among candidates, using short integer
 * lists and expected index triples. The first tests go through the span templates, with tables of
 * cases that fix length limits, start limits and tie rules. The last test calls the index-based
 * functions directly, because the distance variant has no template and its predicates read two
 * captured lists.
 */
#include "speech/streaming/SequenceMatch.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

using Ints = std::vector<int>;
auto same = [](int a, int b) { return a == b; };

// The spans are built by hand because template deduction does not convert a vector to a span.
std::optional<SequenceMatch> suffixPrefix(const Ints& l, const Ints& r, int m) {
  return longestSuffixPrefixMatch(std::span<const int>(l), std::span<const int>(r), m, same);
}
std::optional<SequenceMatch> contiguous(const Ints& l, const Ints& r, int k, int limit) {
  return longestContiguousMatch(std::span<const int>(l), std::span<const int>(r), k, limit, same);
}

TEST(SequenceMatch, SuffixPrefixCases) {
  struct Case {
    Ints left, right;
    int maxOverlap;
    std::optional<SequenceMatch> expected;
  };
  // With a cap of 1 the second case compares only the left 4 with the right 3, so the match of
  // length 2 seen in the first case is out of reach. All fives match at length 3, the whole left
  // list, since longer overlaps win.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, {3, 4, 5}, 12, SequenceMatch{2, 0, 2}},
      {{1, 2, 3, 4}, {3, 4, 5}, 1, std::nullopt},
      {{1, 2}, {9}, 12, std::nullopt},
      {{5, 5, 5}, {5, 5, 5, 5}, 12, SequenceMatch{0, 0, 3}},
      {{5, 6, 7}, {6, 7, 8}, 12, SequenceMatch{1, 0, 2}},
      {{1, 2, 3}, {4, 5, 6}, 12, std::nullopt},
      {{}, {1, 2}, 12, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(suffixPrefix(c.left, c.right, c.maxOverlap), c.expected);
}

TEST(SequenceMatch, ContiguousCases) {
  struct Case {
    Ints left, right;
    int maxLength, limit;
    std::optional<SequenceMatch> expected;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5}, {9, 3, 4, 8}, 15, 10, SequenceMatch{2, 1, 2}},
      {{1, 2, 3, 4, 5}, {1, 2, 9}, 2, 10, std::nullopt},  // the left search starts at index 3
      {{7, 8}, {0, 7, 8}, 15, 1, std::nullopt},            // only right start 0 is tried
      {{1, 2, 3, 4}, {9, 2, 3, 5}, 4, 20, SequenceMatch{1, 1, 2}},
      {{1, 2, 1, 2}, {1, 2}, 15, 20, SequenceMatch{0, 0, 2}},  // earliest left start wins a tie
      {{1, 2, 3}, {1, 2, 3}, 1, 20, std::nullopt},             // lengths below 2 are never tried
      {{1, 2, 3}, {1, 2, 3}, 15, -1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(contiguous(c.left, c.right, c.maxLength, c.limit), c.expected);
}

TEST(SequenceMatch, CommonSubsequencePairs) {
  const Ints a{1, 2, 3}, b{1, 3};
  EXPECT_EQ(longestCommonSubsequenceMatches(std::span<const int>(a), std::span<const int>(b), same),
            (std::vector<SequenceMatch>{{0, 0, 1}, {2, 1, 1}}));
  // Either element alone is a longest subsequence here. The walk back starts at 2 against 1, moves
  // the right index on the mismatch and meets 2 against 2, giving left 1 and right 0.
  const Ints c{1, 2}, d{2, 1};
  EXPECT_EQ(longestCommonSubsequenceMatches(std::span<const int>(c), std::span<const int>(d), same),
            (std::vector<SequenceMatch>{{1, 0, 1}}));
  const Ints empty;
  EXPECT_TRUE(longestCommonSubsequenceMatches(std::span<const int>(empty), std::span<const int>(a), same).empty());
}

TEST(SequenceMatch, ClosestCommonSubsequenceBreaksTiesByDistance) {
  // Left ends with "h" at time 10; right has "h" at 10 and again at 12. The plain subsequence walk
  // pairs it with the later one; the closest pairs it with the one at the same time.
  const std::vector<std::pair<char, int>> left{{'a', 5}, {'h', 10}}, right{{'h', 10}, {'x', 11}, {'h', 12}};
  const IndexEquality equal = [&](std::size_t i, std::size_t j) { return left[i].first == right[j].first; };
  const IndexDistance distance = [&](std::size_t i, std::size_t j) {
    return static_cast<double>(std::abs(left[i].second - right[j].second));
  };
  EXPECT_EQ(longestCommonSubsequenceMatches(2, 3, equal), (std::vector<SequenceMatch>{{1, 2, 1}}));
  // Both candidates have length 1, so the summed distance decides: 0 for the "h" at 10 against 2
  // for the one at 12.
  EXPECT_EQ(closestCommonSubsequenceMatches(2, 3, equal, distance), (std::vector<SequenceMatch>{{1, 0, 1}}));
  // A longer subsequence still wins over a closer one.
  const std::vector<std::pair<char, int>> l2{{'a', 0}, {'b', 50}}, r2{{'a', 40}, {'b', 90}, {'a', 1}};
  const IndexEquality eq2 = [&](std::size_t i, std::size_t j) { return l2[i].first == r2[j].first; };
  const IndexDistance d2 = [&](std::size_t i, std::size_t j) {
    return static_cast<double>(std::abs(l2[i].second - r2[j].second));
  };
  // Pairing a and b costs 40 + 40 = 80, while the lone "a" at time 1 would cost only 1; length is
  // compared before distance.
  EXPECT_EQ(closestCommonSubsequenceMatches(2, 3, eq2, d2), (std::vector<SequenceMatch>{{0, 0, 1}, {1, 1, 1}}));
}

}  // namespace
}  // namespace sonwick
