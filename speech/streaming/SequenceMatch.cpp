/*
 * Aligns two sequences known only by their lengths and a predicate on index pairs, so the caller
 * keeps the elements. The first two searches return one contiguous run of at least two elements,
 * or none. The other two build a table over all prefixes and walk it backwards, returning single
 * pairs in ascending order. A match holds the left start, the right start and the length.
 */
#include "speech/streaming/SequenceMatch.h"

#include <algorithm>

namespace sonwick {
namespace {

// The caller must keep both runs within their sequences; no bounds are checked here.
bool runsEqual(std::size_t left, std::size_t right, std::size_t length, const IndexEquality& equal) {
  for (std::size_t k = 0; k < length; ++k) {
    if (!equal(left + k, right + k)) return false;
  }
  return true;
}

}  // namespace

std::optional<SequenceMatch> longestSuffixPrefixMatch(std::size_t n, std::size_t m, int maxOverlap,
                                                      const IndexEquality& equal) {
  // Tested before the cast, which would turn a negative limit into a huge unsigned number.
  if (maxOverlap < 2) return std::nullopt;
  std::size_t longest = std::min<std::size_t>(static_cast<std::size_t>(maxOverlap), n);
  if (longest < 2 || m < 2) return std::nullopt;
  longest = std::min(longest, m);
  // Longest first, so the first hit is the answer. With n = 5, m = 4 and a limit of 3, left 2–4 is
  // compared with right 0–2, then left 3–4 with right 0–1.
  for (std::size_t length = longest; length >= 2; --length) {
    if (runsEqual(n - length, 0, length, equal)) {
      return SequenceMatch{static_cast<int>(n - length), 0, static_cast<int>(length)};
    }
  }
  return std::nullopt;
}

std::optional<SequenceMatch> longestContiguousMatch(std::size_t n, std::size_t m, int maxLength, int rightStartLimit,
                                                    const IndexEquality& equal) {
  if (n < 2 || m < 2 || maxLength < 2 || rightStartLimit < 0) return std::nullopt;
  const std::size_t k = static_cast<std::size_t>(maxLength);
  // Only the last k left elements are searched: n = 10 and k = 4 start at 6.
  const std::size_t firstLeft = n > k ? n - k : 0;
  const std::size_t limit = static_cast<std::size_t>(rightStartLimit);
  for (std::size_t length = std::min(k, m); length >= 2; --length) {
    // Happens when the left side is shorter than the limit: with n = 3 and k = m = 5, lengths 5
    // and 4 are skipped.
    if (firstLeft + length > n) continue;
    for (std::size_t i = firstLeft; i + length <= n; ++i) {
      // An exclusive bound: m = 5 and length 3 allow starts 0 to 2, and `limit` may cut that
      // further. A limit of 0 finds nothing.
      const std::size_t rightEnd = std::min(limit, m - length + 1);
      for (std::size_t j = 0; j < rightEnd; ++j) {
        if (runsEqual(i, j, length, equal)) {
          return SequenceMatch{static_cast<int>(i), static_cast<int>(j), static_cast<int>(length)};
        }
      }
    }
  }
  return std::nullopt;
}

std::vector<SequenceMatch> longestCommonSubsequenceMatches(std::size_t n, std::size_t m, const IndexEquality& equal) {
  std::vector<SequenceMatch> matches;
  if (n == 0 || m == 0) return matches;
  // Cell (i, j) holds the best count for the first i left and first j right elements; row and
  // column 0 stay zero for empty prefixes.
  std::vector<std::vector<int>> table(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      table[i][j] = equal(i - 1, j - 1) ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  std::size_t i = n, j = m;
  // On equal counts the right index steps back first. For left "AB" and right "BA" this yields the
  // pair (1, 0), not (0, 1).
  while (i > 0 && j > 0) {
    if (equal(i - 1, j - 1)) {
      matches.push_back({static_cast<int>(i - 1), static_cast<int>(j - 1), 1});
      --i;
      --j;
    } else if (table[i][j - 1] >= table[i - 1][j]) {
      --j;
    } else {
      --i;
    }
  }
  std::reverse(matches.begin(), matches.end());
  return matches;
}

std::vector<SequenceMatch> closestCommonSubsequenceMatches(std::size_t n, std::size_t m, const IndexEquality& equal,
                                                           const IndexDistance& distance) {
  struct Cell {
    int count = 0;
    double distance = 0;
    bool better(const Cell& other) const {
      // The count decides first and distance only breaks ties, so three pairs at total distance 9
      // beat two at 0.
      return count != other.count ? count > other.count : distance < other.distance;
    }
  };
  std::vector<std::vector<Cell>> table(n + 1, std::vector<Cell>(m + 1));
  const auto paired = [&](std::size_t i, std::size_t j) {
    return Cell{table[i - 1][j - 1].count + 1, table[i - 1][j - 1].distance + distance(i - 1, j - 1)};
  };
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      Cell best = table[i][j - 1].better(table[i - 1][j]) ? table[i][j - 1] : table[i - 1][j];
      // For one left element equal to two right ones at distances 1 and 5, the second pairing does
      // not improve on the first, so the result is (0, 0). The function above would return (0, 1).
      if (equal(i - 1, j - 1) && paired(i, j).better(best)) best = paired(i, j);
      table[i][j] = best;
    }
  }
  std::vector<SequenceMatch> matches;
  for (std::size_t i = n, j = m; i > 0 && j > 0;) {
    const Cell& here = table[i][j];
    // Exact comparison of doubles works because `paired` repeats the same sum from the same cells.
    // This needs `distance` to give the same value each time for the same indices.
    const auto same = [&](const Cell& c) { return c.count == here.count && c.distance == here.distance; };
    if (equal(i - 1, j - 1) && same(paired(i, j))) {
      matches.push_back({static_cast<int>(i - 1), static_cast<int>(j - 1), 1});
      --i;
      --j;
    } else if (same(table[i][j - 1])) {
      --j;
    } else {
      --i;
    }
  }
  std::reverse(matches.begin(), matches.end());
  return matches;
}

}  // namespace sonwick
