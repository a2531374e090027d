/*
 * Tells whether the numeral run at scalars [from, to) belongs to a set phrase or a longer word
 * rather than standing as a number of its own. Three tests recognise a pattern around a single
 * character, two look the run up in tables the caller supplies. They keep no state and change
 * nothing, so they can be called in any order; what counts as a numeral comes in as an argument or
 * with the dictionary.
 */
#include "textnorm/itn/cjk/NumeralWord.h"

#include <algorithm>

namespace textnorm::itn::cjk {
namespace {

// Whether a word may start (or end) at `at`: not between two numerals of one run.
bool boundary(const ScalarText& chars, std::size_t at, CharClass numeral) {
  return at == 0 || at == chars.size() || !(numeral(chars[at - 1]) && numeral(chars[at]));
}

// Whether four characters from `start` stand apart from the numerals around them: none right before or
// after them, and no 第 before.
bool standsApart(const ScalarText& chars, std::size_t start, CharClass numeral) {
  if (start + 4 > chars.size()) return false;
  if (start > 0 && (numeral(chars[start - 1]) || chars[start - 1] == U'第')) return false;
  return start + 4 == chars.size() || !numeral(chars[start + 4]);
}

// The starts of the four characters whose first or third the lone numeral at `from` may be.
template <typename Test>
bool atFirstOrThird(std::size_t from, Test test) {
  // Both places are tried so that either numeral of a phrase gives the same answer; the guard
  // keeps from - 2 from wrapping.
  return test(from) || (from >= 2 && test(from - 2));
}

}  // namespace

bool in_paired_ones(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral, std::u32string_view rates,
                    std::u32string_view compounds, CountsOn countsOn) {
  static constexpr std::u32string_view kJoins = U"加减乘除比对對到至和或与與及又";
  if (to != from + 1 || chars[from] != U'一') return false;
  return atFirstOrThird(from, [&](std::size_t start) {
    // For the second 一 of 一心一意, from is 2: a start at 2 lacks four characters, and the start at 0
    // matches.
    if (!standsApart(chars, start, numeral) || chars[start] != U'一' || chars[start + 2] != U'一') return false;
    const char32_t x = chars[start + 1], y = chars[start + 3];
    const auto in = [](std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; };
    // Equal x and y, as in 一天一天, are left to in_repeated_counter. A join such as 加 in x, or a rate
    // in y, means the ones are real quantities, and so does a count that goes on after the four
    // characters.
    return x != y && is_ideograph(x) && is_ideograph(y) && !numeral(x) && !numeral(y) && !in(rates, y) && !in(compounds, x) &&
           !in(kJoins, x) && !(countsOn && start + 4 < chars.size() && countsOn(chars, start + 4));
  });
}

bool in_approximate_pair(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral, std::u32string_view dates) {
  if (to != from + 1) return false;
  return atFirstOrThird(from, [&](std::size_t start) {
    // A numeral two places before start means a longer list: in 一天两天三天 the pair at 两 fails here,
    // and the pair at 一 fails because 三 follows it.
    if (!standsApart(chars, start, numeral) || (start >= 2 && numeral(chars[start - 2]))) return false;
    const char32_t x = chars[start + 1];
    static constexpr std::u32string_view kSpans = U"年月天日周";
    const char32_t second = chars[start + 2], y = chars[start + 3];
    // The two units must match, as in 三天两天, except that after 半 they may be two different spans of
    // time, as in 一年半月.
    const bool sameUnit = x == y || (second == U'半' && kSpans.find(x) != std::u32string_view::npos && kSpans.find(y) != std::u32string_view::npos);
    return numeral(chars[start]) && (numeral(second) || second == U'半') && chars[start] != second && sameUnit &&
           is_ideograph(x) && !numeral(x) && dates.find(x) == std::u32string_view::npos;
  });
}

bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord* words,
                     std::size_t count) {
  for (const NumeralWord* word = words; word != words + count; ++word) {
    // The size check must come before the subtraction, which would wrap for a run near the start
    // of the text.
    if (chars.scalars(from, to) == word->run && from >= word->before.size() &&
        chars.scalars(from - word->before.size(), from) == word->before && chars.startsWith(to, word->after)) {
      return true;
    }
  }
  return false;
}

bool in_repeated_counter(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral) {
  if (to != from + 1 || chars[from] != U'一') return false;
  const auto isCounter = [&](std::size_t at, std::size_t length) {
    for (std::size_t k = at; k < at + length; ++k) {
      // U+3040 is where the kana begin, so ASCII and CJK punctuation below it cannot pass as a
      // counter.
      if (numeral(chars[k]) || chars[k] < U'\u3040') return false;
    }
    return true;
  };
  // The counter alone or with its noun ("一个人一个人"), said again right after the 一 or before it,
  // with 又, 比, 还比 or 更比 between or not ("一年又一年": year after year; "一天比一天": day by day; "一山还比一山高").
  const auto joins = [&](std::size_t at, std::size_t length) {
    if (length == 1) return chars[at] == U'又' || chars[at] == U'比';
    return length == 0 || ((chars[at] == U'还' || chars[at] == U'更') && chars[at + 1] == U'比');
  };
  for (std::size_t length = 1; length <= 2; ++length) {
    if (to + length > chars.size() || !isCounter(to, length)) continue;
    const std::u32string_view counter = chars.scalars(to, to + length);
    for (std::size_t joiner = 0; joiner <= 2; ++joiner) {
      const std::size_t next = to + length + joiner;
      // In 一年又一年 from the first 一, length 1 and joiner 1 put next at 3, where 一 and 年 match again.
      // The bounds test comes first because joins and the reads after it index without checks.
      const bool first = next + length < chars.size() && joins(to + length, joiner) && chars[next] == U'一' &&
                         chars.scalars(next + 1, next + 1 + length) == counter;
      // The distance back to the earlier 一: itself, its counter and the joiner. From the second 一
      // of 一年又一年 that is 3, which leads to index 0.
      const std::size_t back = length + 1 + joiner;
      const bool second = from >= back && joins(from - joiner, joiner) && chars[from - back] == U'一' &&
                          chars.scalars(from - back + 1, from - back + 1 + length) == counter;
      if (first || second) return true;
    }
  }
  return false;
}

bool in_dictionary_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralDictionary& dictionary,
                        std::size_t through) {
  const std::size_t longest = dictionary.longest;
  // Only a word strictly longer than the run counts, so a run that already fills the longest entry
  // cannot be in one.
  if (to - from >= longest) return false;
  // The leftmost start from which a word of the longest length still covers `from`: with longest 4
  // and from 5 it is 2. Near the start of the text it is held at 0.
  const std::size_t earliest = from + 1 >= longest ? from + 1 - longest : 0;
  for (std::size_t start = earliest; start <= from; ++start) {
    if (!boundary(chars, start, dictionary.numeral)) continue;
    const std::size_t last = std::min(chars.size(), start + longest);
    // A word has to cover the whole run and also reach `through`, so a shorter one that stops
    // before it does not count.
    for (std::size_t end = std::max(to, through); end <= last; ++end) {
      // The binary search needs dictionary.words sorted in ascending string order. The cheap
      // length and boundary tests run first, and the boundary test keeps a word from ending in the
      // middle of a numeral run.
      if (end - start > to - from && boundary(chars, end, dictionary.numeral) &&
          std::binary_search(dictionary.words, dictionary.words + dictionary.count, chars.bytes(start, end))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace textnorm::itn::cjk
