#include "textnorm/itn/hi/Ordinal.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Words.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::hi::ordinal {
namespace {

constexpr std::string_view kSuffixes[] = {"वीं", "वां", "वें"};
constexpr std::size_t kSuffixBytes = 9;
constexpr std::size_t kLookBack = 10;

}  // namespace

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  Pieces pieces;
  // The words before this index went out in pieces of their own, one each; an ordinal's number
  // words never reach back past an earlier ordinal, whose words share one piece.
  std::size_t floor = 0;
  for (std::size_t c = 0; c < w.size(); ++c) {
    const std::string_view word = w[c];
    std::string_view suffix;
    if (word.size() > kSuffixBytes) {
      for (const auto candidate : kSuffixes) {
        if (word.substr(word.size() - kSuffixBytes) == candidate) suffix = candidate;
      }
    }
    bool written = false;
    if (!suffix.empty()) {
      const std::string_view stem = word.substr(0, word.size() - kSuffixBytes);
      const std::size_t lowest = std::max(floor, c - std::min(c, kLookBack));
      // The number words before c, of which the farthest start is tried first.
      std::size_t first = c;
      while (first > lowest && cardinal::is_numberish(w[first - 1])) --first;
      for (std::size_t s = first; s <= c && !written; ++s) {
        Words candidate(w.begin() + static_cast<std::ptrdiff_t>(s), w.begin() + static_cast<std::ptrdiff_t>(c));
        candidate.push_back(stem);
        if (const auto value = cardinal::words_to_number(candidate)) {
          pieces.resize(pieces.size() - (c - s));
          pieces.push_back(cardinal::to_devanagari(*value) + std::string(suffix));
          floor = c + 1;
          written = true;
        }
      }
    }
    if (!written) pieces.emplace_back(word);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::ordinal
