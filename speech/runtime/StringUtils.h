#pragma once
// Edit distance between strings (counted in user-perceived characters) and between lists.
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick::StringUtils {

// Insertions, deletions and substitutions cost 1 each. Characters are extended grapheme
// clusters; canonically equivalent ones are equal.
std::size_t levenshteinDistance(std::string_view a, std::string_view b);

template <typename T>
std::size_t levenshteinDistance(std::span<const T> a, std::span<const T> b) {
  const std::size_t m = a.size(), n = b.size();
  if (m == 0) return n;
  if (n == 0) return m;
  std::vector<std::vector<std::size_t>> d(m + 1, std::vector<std::size_t>(n + 1));
  for (std::size_t i = 0; i <= m; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= n; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t j = 1; j <= n; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j - 1] + cost, d[i][j - 1] + 1, d[i - 1][j] + 1});
    }
  }
  return d[m][n];
}

template <typename T>
std::size_t levenshteinDistance(const std::vector<T>& a, const std::vector<T>& b) {
  return levenshteinDistance(std::span<const T>(a), std::span<const T>(b));
}

// The shortest decimal that reads back as the same value, with at least one fractional digit for a
// finite whole number ("16.0", "0.85", "-inf").
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

// The extended grapheme clusters of a UTF-8 text, each in NFC.
std::vector<std::string> graphemeClusters(std::string_view text);

}  // namespace sonwick::StringUtils
