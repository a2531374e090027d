#include "textnorm/itn/zh/NumeralDictionary.h"

#include "textnorm/itn/zh/Cardinal.h"

#include <algorithm>
#include <iterator>

namespace textnorm::itn::zh {
namespace {

// Sorted by their UTF-8 bytes.
constexpr std::string_view kWords[] = {
#include "textnorm/itn/zh/NumeralWordList.inc"
};

// No word of the list is longer.
constexpr std::size_t kLongestWord = 8;

// Whether a word may start (or end) at `at`: not between two numerals of one run.
bool boundary(const cjk::ScalarText& chars, std::size_t at) {
  return at == 0 || at == chars.size() || !(cardinal::is_numeral(chars[at - 1]) && cardinal::is_numeral(chars[at]));
}

}  // namespace

bool is_numeral_dictionary_word(std::string_view word) {
  return std::binary_search(std::begin(kWords), std::end(kWords), word);
}

bool in_numeral_dictionary_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to - from >= kLongestWord) return false;
  const std::size_t earliest = from + 1 >= kLongestWord ? from + 1 - kLongestWord : 0;
  for (std::size_t start = earliest; start <= from; ++start) {
    if (!boundary(chars, start)) continue;
    const std::size_t last = std::min(chars.size(), start + kLongestWord);
    for (std::size_t end = to; end <= last; ++end) {
      if (end - start > to - from && boundary(chars, end) && is_numeral_dictionary_word(chars.bytes(start, end))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace textnorm::itn::zh
