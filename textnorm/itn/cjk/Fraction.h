#pragma once
// Spoken fractions as the Japanese and Chinese passes read them: a denominator, a marker and a
// numerator ("三分の一", "三分之一" -> "1/3"), with an optional whole part joined to it and an
// optional sign word touching the phrase. A decimal on either side is read whole ("三百分之五点二"
// -> "5.2/300"), never as a fraction followed by the rest of the decimal. A phrase whose numbers
// do not read is copied unchanged.
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::cjk {

// The decimal starting at scalar `at` (the language's decimal reader): the written decimal and the
// index after it.
using DecimalAt = std::optional<std::pair<std::string, std::size_t>> (*)(const ScalarText&, std::size_t);

struct FractionForm {
  std::u32string_view marker;       // between the denominator and the numerator
  CharClass numeral;                // the characters of a numeral run
  NumberReader read;                // the value of a numeral run
  std::u32string_view joiners;      // each a character that joins a whole part to the fraction
  std::string_view wholeSeparator;  // what is written between the whole part and the fraction
  std::u32string_view minus;        // a sign word right before the phrase; empty for none
  DecimalAt decimal;                // a decimal numerator or denominator
};

std::string rewrite_fractions(std::string_view text, const FractionForm& form);

}  // namespace textnorm::itn::cjk
