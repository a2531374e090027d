#pragma once
// Spoken decimals as the Japanese and Chinese passes read them: a numeral run, a point and digit
// characters ("三点一四" -> "3.14"), with an optional sign word touching the number
// ("マイナス三点一四", "负三点一四" -> "-3.14"). A unit below the big units right after the digits
// multiplies the decimal ("三点五千" -> "3500"): its digits are never left to join those of a
// later number.
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::cjk {

struct DecimalForm {
  CharClass numeral;                            // the characters of the whole part's run
  CharClass point;                              // the decimal point
  CharClass digit;                              // the characters after the point
  DigitValue digitValue;                        // their values
  NumberReader read;                            // the whole part's value
  std::string (*writeWhole)(std::int64_t);      // the whole part in digits
  std::initializer_list<std::u32string_view> minus;  // sign words right before the number
  int (*unitPlaces)(char32_t);                  // the places a unit after the digits shifts by (十 1,
                                                // 百 2, 千 3), 0 for any other character
  RunInWord inWord;                             // whether the scalars [from, to) are part of a
                                                // longer word
};

// The decimal starting at scalar `at` of `chars`, without a sign word: the written decimal and
// the index after it.
std::optional<std::pair<std::string, std::size_t>> decimal_at(const ScalarText& chars, std::size_t at,
                                                              const DecimalForm& form);

// A decimal at the very start of `text`: the written decimal and the bytes it spans.
std::optional<std::pair<std::string, std::size_t>> decimal_at_start(std::string_view text, const DecimalForm& form);

// Every decimal of `text`, with its sign word, written in digits.
std::string rewrite_decimals(std::string_view text, const DecimalForm& form);

}  // namespace textnorm::itn::cjk
