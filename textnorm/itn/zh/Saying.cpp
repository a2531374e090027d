#include "textnorm/itn/zh/Saying.h"

#include "textnorm/itn/zh/Cardinal.h"

#include <string_view>

namespace textnorm::itn::zh::saying {
namespace {

using cjk::is_ideograph;

using cardinal::is_numeral;

constexpr std::u32string_view kPauses = U"，,、 ";

// An ideograph that is no numeral.
bool isWordCharacter(char32_t c) { return is_ideograph(c) && !is_numeral(c); }

// A numeral character at `at` with no numeral beside it.
bool loneNumeral(const cjk::ScalarText& chars, std::size_t at) {
  return at < chars.size() && is_numeral(chars[at]) && (at == 0 || !is_numeral(chars[at - 1])) &&
         (at + 1 == chars.size() || !is_numeral(chars[at + 1]));
}

// Two clauses of a numeral, a character and a numeral, one right after the other with the same character
// and a pause between or not, are a saying: "一是一，二是二" (things as they are), "一传十十传百" (word
// spreads). Arithmetic, a score, a match, a range, a choice or a decimal between the numerals counts
// ("一加一二加二", "三对三四对四").
bool pairedClauses(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kCounting = U"加减乘除比对到至点點和或与及又分之";
  static constexpr std::size_t kLongest = 7;
  const auto clause = [&](std::size_t at) {
    return at + 3 <= chars.size() && is_numeral(chars[at]) && isWordCharacter(chars[at + 1]) &&
           kCounting.find(chars[at + 1]) == std::u32string_view::npos && is_numeral(chars[at + 2]);
  };
  for (std::size_t start = from >= kLongest ? from - kLongest + 1 : 0; start <= from; ++start) {
    if ((start > 0 && is_numeral(chars[start - 1])) || !clause(start)) continue;
    std::size_t second = start + 3;
    if (second < chars.size() && kPauses.find(chars[second]) != std::u32string_view::npos) ++second;
    if (!clause(second) || chars[second + 1] != chars[start + 1]) continue;
    const std::size_t end = second + 3;
    if (to <= end && (end == chars.size() || !is_numeral(chars[end]))) return true;
  }
  return false;
}

// Where the second numeral of a proverb of one thing that does not bear two stands, when its first stands at
// `first`: a lone numeral before a character that is no counter, a negation, a verb of up to two characters,
// and a second such numeral and character ("一山不容二虎", "一心不能二用", "一女不嫁二夫"); none where there is
// none. A counter after either numeral makes a count ("一个不如两个").
std::size_t secondOfProverb(const cjk::ScalarText& chars, std::size_t first) {
  static constexpr std::u32string_view kNegations = U"不无难莫非没";
  static constexpr std::size_t kLongestVerb = 2;
  const auto named = [&](std::size_t at) {
    return loneNumeral(chars, at) && at + 1 < chars.size() && isWordCharacter(chars[at + 1]) &&
           !cardinal::is_counting_character(chars[at + 1]);
  };
  const std::size_t negation = first + 2;
  if (!named(first) || negation >= chars.size() || kNegations.find(chars[negation]) == std::u32string_view::npos) return chars.size();
  for (std::size_t second = negation + 1; second <= negation + 1 + kLongestVerb && second < chars.size(); ++second) {
    if (named(second)) return second;
    if (!isWordCharacter(chars[second])) break;
  }
  return chars.size();
}

bool oneDoesNotBearTwo(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::size_t kFarthest = 5;
  if (to != from + 1) return false;
  if (secondOfProverb(chars, from) < chars.size()) return true;
  for (std::size_t back = 3; back <= kFarthest && back <= from; ++back) {
    if (secondOfProverb(chars, from - back) == from) return true;
  }
  return false;
}

// A numeral and a counter before 之 and what they measure are a literary phrase: "九层之台起于累土" (a tower
// of nine storeys rises from a heap of earth), "三寸之舌", "百尺之台". A span, a share or an amount before 之 and
// a word of its place, its length or its size counts ("三天之内", "五年之后", "两国之间", "十倍之多", "三年之久"),
// and a fraction is said with 分之 ("三分之一").
bool literaryMeasure(const cjk::ScalarText& chars, std::size_t to) {
  static constexpr std::u32string_view kCounted = U"后前内外间久中上下余多际初末大长高远重";
  if (to + 2 >= chars.size() || !cardinal::is_counting_character(chars[to]) || chars[to] == U'分' || chars[to + 1] != U'之') {
    return false;
  }
  const char32_t measured = chars[to + 2];
  return isWordCharacter(measured) && kCounted.find(measured) == std::u32string_view::npos;
}

// A count whose counter is said twice right after it, a pause between or not, opens a saying of every one of
// them: "三百六十行，行行出状元" (every trade has its master), "三百六十行行行出状元". A counter said once more
// begins what it counts ("两个个子高的人").
bool everyOneAfter(const cjk::ScalarText& chars, std::size_t to) {
  if (to >= chars.size() || !cardinal::is_counting_character(chars[to])) return false;
  std::size_t next = to + 1;
  if (next < chars.size() && kPauses.find(chars[next]) != std::u32string_view::npos) ++next;
  return next + 1 < chars.size() && chars[next] == chars[to] && chars[next + 1] == chars[to];
}

}  // namespace

bool in_saying(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return pairedClauses(chars, from, to) || oneDoesNotBearTwo(chars, from, to) || literaryMeasure(chars, to) ||
         everyOneAfter(chars, to);
}

}  // namespace textnorm::itn::zh::saying
