#include "textnorm/itn/zh/Title.h"

#include "textnorm/itn/zh/Cardinal.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace textnorm::itn::zh::title {
namespace {

using cjk::is_ideograph;

// The most characters a title holds on either side of a numeral.
constexpr std::size_t kLongestTitle = 30;

// Whether the run lies between an opening and a closing mark of a title, with neither mark again between
// ("《三只小猪》"; "《一》和三本书" counts the books).
bool betweenMarks(const cjk::ScalarText& chars, std::size_t from, std::size_t to, char32_t open, char32_t close) {
  bool opened = false;
  for (std::size_t k = from; k > 0 && from - k < kLongestTitle; --k) {
    if (chars[k - 1] == close) return false;
    if (chars[k - 1] == open) {
      opened = true;
      break;
    }
  }
  if (!opened) return false;
  for (std::size_t k = to; k < chars.size() && k - to < kLongestTitle; ++k) {
    if (chars[k] == open) return false;
    if (chars[k] == close) return true;
  }
  return false;
}

// A tale told or read: after a verb of telling or reading, the title, which goes on past the numeral's
// counter, and then 的 and what it is, with nothing but ideographs between ("给孩子讲三只小猪的故事",
// "读一千零一夜的传说", "讲白雪公主和七个小矮人的故事"). A numeral and a counter alone count the ones the tale is
// about ("讲七国的故事"), and so does one after an aspect's 了, 过 or 着 ("讲了三个人的故事").
bool toldAsATale(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kTelling = U"讲读念听看";
  static constexpr std::u32string_view kTales[] = {U"的故事", U"的童话", U"的传说", U"的寓言", U"的神话"};
  static constexpr std::u32string_view kAspects = U"了过着";
  static constexpr std::size_t kLongestName = 8;
  // The verb before the title's numeral, with the title's first words between ("讲白雪公主和七个小矮人的故事").
  bool told = false;
  for (std::size_t k = from; k > 0 && from - k <= kLongestName; --k) {
    const char32_t before = chars[k - 1];
    if (kTelling.find(before) != std::u32string_view::npos) {
      told = true;
      break;
    }
    if (!is_ideograph(before) || kAspects.find(before) != std::u32string_view::npos) break;
  }
  if (!told) return false;
  for (std::size_t k = to; k < chars.size() && k - to <= kLongestName; ++k) {
    if (std::any_of(std::begin(kTales), std::end(kTales), [&](std::u32string_view tale) { return chars.startsWith(k, tale); })) {
      return k > to + 1;
    }
    if (!is_ideograph(chars[k])) return false;
  }
  return false;
}

}  // namespace

bool in_title(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return betweenMarks(chars, from, to, U'《', U'》') || betweenMarks(chars, from, to, U'〈', U'〉') || toldAsATale(chars, from, to);
}

}  // namespace textnorm::itn::zh::title
