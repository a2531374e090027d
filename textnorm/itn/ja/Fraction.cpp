/*
 * Configures the shared cjk fraction rewriter for Japanese phrases.
 */
#include "textnorm/itn/ja/Fraction.h"

#include "textnorm/itn/cjk/Fraction.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Decimal.h"

namespace textnorm::itn::ja::fraction {

std::string process(std::string_view text) {
  // Passing decimal_at lets either side be a decimal: "三分の五点二" becomes "5.2/3".
  static constexpr cjk::FractionForm kForm{
      U"分の", cardinal::is_numeral, [](std::u32string_view run) { return cardinal::kanji_to_number(run); },
      U"と荷", " ", U"マイナス", decimal::decimal_at};
  return cjk::rewrite_fractions(text, kForm);
}

}  // namespace textnorm::itn::ja::fraction
