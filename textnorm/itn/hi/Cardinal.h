#pragma once
// The Hindi number words and what the other passes read them with: the value of one word, of a
// scale word, of a run of words (optionally led by a quarter/half word such as "साढ़े"), and
// numbers written in Devanagari digits. `process` is the cardinal pass: every run of number
// words in a text becomes Devanagari digits ("दो सौ पचास" -> "२५०").
//
// Words are compared byte for byte with nukta letters decomposed (base letter, U+093C); the
// pipeline decomposes its input before the first pass. Values are signed 64-bit: a run whose
// value does not fit (stacked scale words) has no value.
#include "textnorm/itn/hi/Words.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::hi {

// "साढ़े", "सवा", "ढाई", "पौन", "डेढ़", "पौने", "पौना".
bool is_fraction_word(std::string_view word);
// Digit values 0..9 as Devanagari digits, in order.
std::string digits_to_devanagari(const std::vector<int>& digits);
// Each ASCII digit replaced by the Devanagari digit of the same value; the rest copied.
std::string ascii_to_devanagari_digits(std::string_view text);

}  // namespace textnorm::itn::hi

namespace textnorm::itn::hi::cardinal {

// 0..99 for one of the 124 number words, else none.
std::optional<std::int64_t> word_to_value(std::string_view word);
// "सौ" 100, "हजार"/"हज़ार" 1000, "लाख" 10^5, "करोड़" 10^7, "अरब" 10^9, else none.
std::optional<std::int64_t> scale_value(std::string_view word);
bool is_number_or_scale(std::string_view word);
// A number word, a scale word or a quarter/half word.
bool is_numberish(std::string_view word);
// The smallest scale value among the words; 1 when there is none.
std::int64_t find_lowest_scale(const Words& words);
// The value of a whole run: split at the first of its largest scale word, (left or 1) times the
// scale plus (right or 0); a leading quarter/half word adds or takes its share of the smallest
// scale of the rest. None for an empty run, a word it cannot read, a run longer than
// kMaxRunWords, or a value beyond 64 bits.
std::optional<std::int64_t> words_to_number(const Words& words);
// The same over the words [first, last) of a list.
std::optional<std::int64_t> words_to_number(const std::string_view* first, const std::string_view* last);
// The value of the words [first, last) said as one number: as words_to_number, but none for a
// scale word said again with no other scale between ("लाख लाख", "सौ सौ", "दो सौ दो सौ"), which is
// said for its sound or for "each", never as a sum.
std::optional<std::int64_t> one_number(const std::string_view* first, const std::string_view* last);
// The digits the words [first, last) after "दशमलव" say, and how many words they take: digit
// words one by one, or one number from ten to ninety-nine right after the point, as prices,
// heights and rates are said ("दो दशमलव पंद्रह" is 2.15, "तीन दशमलव चालीस" 3.40), which no digit
// follows ("तीन दशमलव एक दस" is 3.1 and a ten); no digits where the first word says none.
std::size_t fraction_digits(const std::string_view* first, const std::string_view* last, std::string& digits);
// A count said with a share of one or with decimal digits: its value is units / 10^places.
struct Exact {
  std::int64_t units = 0;
  int places = 0;
  bool share = false;  // the places come from a quarter or half word, not from digits said
};
// The value of a share word said alone: "डेढ़" 1.5, "ढाई" 2.5, "सवा" 1.25 (one and a quarter, as
// "सवा सौ" is 125); none for any other word ("साढ़े" and "पौने" say a share of the number after them,
// "पौना" alone is the fraction three quarters).
std::optional<Exact> share_of_one(std::string_view word);
// The exact value of the words [first, last): a run read by one_number; a run led by a quarter
// or half word whose rest has no scale word, which keeps its share of one where words_to_number
// drops it ("साढ़े तीन" 3.5, "पौने तीन" 2.75, a share word alone as share_of_one; "डेढ़ दो" none); or a whole
// number, "दशमलव" and digit words, which scale words after the digits multiply ("दो दशमलव पाँच
// लाख" 250000). None for any other run, and for a value beyond 64 bits.
std::optional<Exact> exact_value(const std::string_view* first, const std::string_view* last);
// The value in Devanagari digits, with its places after a point; a share's places are written as
// few as it needs ("३.५"), or as two where `cents` ("३.५०").
std::string exact_text(const Exact& value, bool cents);
// Whether the words [first, last), the first side of a range said with से, are zero said as the
// point the later side is measured from: "शून्य" alone, with "नीचे" or "ऊपर" (below, above) one
// or two words after the later side's end at `after` ("शून्य से दस डिग्री नीचे" is ten below
// zero, no range).
bool zero_as_reference(const std::string_view* first, const std::string_view* last, const std::string_view* after,
                       const std::string_view* end);
// Whether the word at `at` is inside a pair of number words that says "each" or an approximate
// count, after its first word: a run of number words that opens with the same word said twice
// ("दो दो", "सौ सौ") or with two plain numbers, the second the larger ("दो तीन", "दस बारह"), and
// goes on with scale words alone ("दस बारह सौ"). Such a pair makes no one number, so no pass
// reads the rest of its run alone.
bool in_pair(const Words& words, std::size_t at);
// The words of a count joined to the count [later, laterEnd) after it ("दो" of "दो से तीन सौ"), with
// the scale words that close the later count ("सौ" of "तीन सौ"): where the count is said below
// the later count's words before that scale, or is no plain number ("डेढ़"), it counts in that
// scale too. None where it does not: the later count has no such scale ("दो सौ पचास": after the
// shortest first words whose value times a power of ten of two zeros or more is the count's, or a
// half word's count, "ढाई" of "ढाई लाख"), or the count is as large as those words ("दस से पाँच
// सौ", "तीन से ढाई लाख").
std::optional<Words> in_later_scale(const std::string_view* first, const std::string_view* last,
                                    const std::string_view* later, const std::string_view* laterEnd);
// The postpositions, particles and auxiliaries, which count nothing: after two number words
// ("पांच तीस को", "दो तीन है") they leave them a time or digits, where a word they count
// ("दस बारह लोग") makes them an approximate count.
bool is_function_word(std::string_view word);
// The words no number counts that stand after a verb and end its clause: particles, pronouns,
// possessives, conjunctions and adverbs ("ना", "मुझे", "मेरा", "फिर", "अभी").
bool ends_clause(std::string_view word);
// n in decimal with Devanagari digits, "-" before a negative value.
std::string to_devanagari(std::int64_t n);

// The cardinal pass (the marks a word ends in are kept after the number).
// `opensSentence`: whether the text's first word opens a sentence (the pipeline hands the words
// after a saying to the passes as a text of their own).
std::string process(std::string_view text, bool opensSentence = true);

}  // namespace textnorm::itn::hi::cardinal
