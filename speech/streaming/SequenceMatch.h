#pragma once
// Finding the tokens that two overlapping windows both produced, so that a merged transcript keeps
// them once. Three pure matchers over two lists and a caller's equality predicate (left element
// first): the longest suffix of the left list that is a prefix of the right list, the longest
// equal run between the tail of the left list and the head of the right list, and the pairs of a
// longest common subsequence.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sonwick {

struct SequenceMatch {
  int leftStartIndex = 0;
  int rightStartIndex = 0;
  int length = 0;
  bool operator==(const SequenceMatch&) const = default;
};

// Element `left` of the left list equals element `right` of the right list.
using IndexEquality = std::function<bool(std::size_t left, std::size_t right)>;

// The cores work on list sizes and an index predicate; the templates below adapt element lists.
std::optional<SequenceMatch> longestSuffixPrefixMatch(std::size_t leftCount, std::size_t rightCount, int maxOverlap,
                                                      const IndexEquality& equal);
// Lengths from min(maxLength, rightCount) down to 2; left starts from max(0, leftCount - maxLength);
// right starts below min(rightStartLimit, rightCount - length + 1). Longer runs win, then earlier
// left starts, then earlier right starts. maxLength below 2 or a negative limit find nothing.
std::optional<SequenceMatch> longestContiguousMatch(std::size_t leftCount, std::size_t rightCount, int maxLength,
                                                    int rightStartLimit, const IndexEquality& equal);
// Matches of length 1 in increasing order on both sides; on a tie the walk back moves the right index.
std::vector<SequenceMatch> longestCommonSubsequenceMatches(std::size_t leftCount, std::size_t rightCount,
                                                           const IndexEquality& equal);

// Among the longest common subsequences, the one whose matched pairs have the smallest summed
// `distance` (for example how far apart in time two equal tokens lie); matches of length 1, in
// increasing order on both sides.
using IndexDistance = std::function<double(std::size_t left, std::size_t right)>;
std::vector<SequenceMatch> closestCommonSubsequenceMatches(std::size_t leftCount, std::size_t rightCount,
                                                           const IndexEquality& equal, const IndexDistance& distance);

template <class L, class R, class Eq>
std::optional<SequenceMatch> longestSuffixPrefixMatch(std::span<const L> left, std::span<const R> right,
                                                      int maxOverlap, Eq equal) {
  return longestSuffixPrefixMatch(left.size(), right.size(), maxOverlap,
                                  [&](std::size_t i, std::size_t j) { return equal(left[i], right[j]); });
}

template <class L, class R, class Eq>
std::optional<SequenceMatch> longestContiguousMatch(std::span<const L> left, std::span<const R> right, int maxLength,
                                                    int rightStartLimit, Eq equal) {
  return longestContiguousMatch(left.size(), right.size(), maxLength, rightStartLimit,
                                [&](std::size_t i, std::size_t j) { return equal(left[i], right[j]); });
}

template <class L, class R, class Eq>
std::vector<SequenceMatch> longestCommonSubsequenceMatches(std::span<const L> left, std::span<const R> right,
                                                           Eq equal) {
  return longestCommonSubsequenceMatches(left.size(), right.size(),
                                         [&](std::size_t i, std::size_t j) { return equal(left[i], right[j]); });
}

}  // namespace sonwick
