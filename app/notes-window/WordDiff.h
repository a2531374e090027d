#pragma once
// Two texts compared word by word: the words that stayed, were removed and were added, in
// reading order. A word is a maximal run of non-white-space characters; punctuation belongs to
// the word it touches; comparison is exact and case-sensitive, canonically equivalent forms
// comparing equal.
//
// The result is the one the classic longest-common-subsequence table gives when it is walked
// from the start taking a match whenever the words agree and preferring a removal over an
// addition on ties (so replaced words read removed-then-added). It is computed with a reverse
// Myers search in O((m + n) * D) time, D being the number of removed and added words, and
// O((m + n) * sqrt(D)) memory, so long notes with few changes compare quickly.
// Pure functions: any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

class WordDiff {
 public:
  struct Part {
    enum class Kind { same, removed, added };
    Kind kind = Kind::same;
    std::string word;
    bool operator==(const Part&) const = default;
  };

  // With more than `limit` words on either side the words are not compared: every old word
  // comes back removed, followed by every new word added.
  static std::vector<Part> diff(std::string_view oldText, std::string_view newText, std::size_t limit);
};

}  // namespace quillory
