#pragma once
// Words that a numeral character is part of ("一共", "统一", "一緒"): a numeral run that stands in
// such a word is no number, and the passes leave it as written. A language names them in a short
// table of its own, and in a list drawn from a general dictionary.
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <string_view>

namespace textnorm::itn::cjk {

// A word as its numeral run and what stands right before and after the run in the word.
struct NumeralWord {
  std::u32string_view before, run, after;
};

// Whether the run [from, to) of the text is the numeral run of one of `words`, with the word's
// characters before and after it in place.
bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord* words,
                     std::size_t count);
template <std::size_t N>
bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord (&words)[N]) {
  return in_numeral_word(chars, from, to, words, N);
}

// Whether the run [from, to) is the 一 of a counter said twice after it, "一个一个", "一人一人",
// or of a counter and its noun said twice, "一个人一个人", with 又, 比, 还比 or 更比 between or not ("一年又一年",
// "一天比一天", "一山还比一山高"): one by one, each in turn, which counts nothing. The counter and the noun are each one character that is no numeral, a kana or an
// ideograph.
bool in_repeated_counter(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral);

// Whether the lone 一 [from, to) is one of the two of a saying of four characters 一X一Y, X and Y two
// different ideographs that are no numerals: parallel things taken one at a time, every single one of
// them ("一分一秒", "一进一退", "一针一线", "一年一度", "一日一歩"). A rate counts: a counter in `rates` as Y
// says how often or how many each ("一天一次", "一日一回", "一人一个"), as does a Y that counts what stands
// after it, where `countsOn` tells it (at the index after Y: "一人一台电脑"); a unit in `compounds` as X is a
// date, a clock, an amount or a measure whose smaller unit follows ("一月一日", "一点一刻", "一块一毛"); and a
// sum, a score, a match or a range joins two numbers ("一加一等于二", "一比一平", "一对一辅导").
using CountsOn = bool (*)(const ScalarText& chars, std::size_t at);
bool in_paired_ones(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral, std::u32string_view rates,
                    std::u32string_view compounds, CountsOn countsOn = nullptr);

// Whether the lone numeral [from, to) is one of two different ones, or the first before 半, each before the
// same ideograph, or the first before 半 and two spans of time, that say a number roughly ("十年八年", eight or ten
// years; "三天两天", "一天半天", "十天半月"): no count. The units of a date or
// a clock in `dates` list two of them ("三月五月", "三点五点"), a numeral beside the four or 第 before them
// belongs to a longer number or an ordinal, and a third count before or after them counts them off
// ("一个两个三个").
bool in_approximate_pair(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral, std::u32string_view dates);

// The words of a general dictionary that hold a numeral which counts nothing ("一心一意",
// "三日坊主"): `count` words sorted by their UTF-8 bytes, none longer than `longest` characters,
// `numeral` telling the language's numeral characters.
struct NumeralDictionary {
  const std::string_view* words;
  std::size_t count;
  std::size_t longest;
  CharClass numeral;
};

// Whether the numeral run [from, to) of the text lies inside a word of `dictionary` that takes in
// at least one character beside it, reaches at least to `through` (a counter after the run that the
// word must take in too), and starts and ends where no numeral run is cut.
bool in_dictionary_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralDictionary& dictionary,
                        std::size_t through = 0);

}  // namespace textnorm::itn::cjk
