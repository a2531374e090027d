#pragma once
// Spoken fractions as the Japanese and Chinese passes read them: a denominator, a marker and a
// numerator ("三分の一", "三分之一" -> "1/3"), with an optional whole part joined to it and an
// optional sign word touching the phrase. A phrase whose numbers do not read is copied unchanged.
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <string>
#include <string_view>

namespace textnorm::itn::cjk {

struct FractionForm {
  std::u32string_view marker;       // between the denominator and the numerator
  CharClass numeral;                // the characters of a numeral run
  NumberReader read;                // the value of a numeral run
  std::u32string_view joiners;      // each a character that joins a whole part to the fraction
  std::string_view wholeSeparator;  // what is written between the whole part and the fraction
  std::u32string_view minus;        // a sign word right before the phrase; empty for none
};

std::string rewrite_fractions(std::string_view text, const FractionForm& form);

}  // namespace textnorm::itn::cjk
