#pragma once
// The plain longest-common-subsequence table that WordDiff's result is defined by: (m + 1) x
// (n + 1) integers filled from the end, then walked from the start. Quadratic in time and memory;
// the tests check WordDiff against it and the benchmark measures it as the baseline.
#include <string_view>
#include <vector>

#include "app/notes-window/WordDiff.h"
#include "platform/text/Unicode.h"

namespace quillory {

inline std::vector<WordDiff::Part> wordDiffByTable(std::string_view oldText, std::string_view newText) {
  using Kind = WordDiff::Part::Kind;
  std::vector<std::string> a, b;
  for (std::string_view w : text::splitAtWhiteSpace(oldText)) a.push_back(text::nfc(w));
  for (std::string_view w : text::splitAtWhiteSpace(newText)) b.push_back(text::nfc(w));
  const std::size_t m = a.size(), n = b.size();
  std::vector<std::vector<int>> table(m + 1, std::vector<int>(n + 1, 0));
  for (std::size_t i = m; i-- > 0;) {
    for (std::size_t j = n; j-- > 0;) {
      table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
    }
  }
  std::vector<WordDiff::Part> parts;
  std::size_t i = 0, j = 0;
  while (i < m && j < n) {
    if (a[i] == b[j]) {
      parts.push_back({Kind::same, a[i++]});
      ++j;
    } else if (table[i + 1][j] < table[i][j + 1]) {
      parts.push_back({Kind::added, b[j++]});
    } else {
      parts.push_back({Kind::removed, a[i++]});
    }
  }
  for (; i < m; ++i) parts.push_back({Kind::removed, a[i]});
  for (; j < n; ++j) parts.push_back({Kind::added, b[j]});
  return parts;
}

}  // namespace quillory
