#include "textnorm/itn/zh/Fraction.h"

#include "textnorm/itn/cjk/Fraction.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::fraction {

std::string process(std::string_view text) {
  static constexpr cjk::FractionForm kForm{
      U"分之", cardinal::is_numeral, [](std::u32string_view run) { return cardinal::zh_to_number(run); }, U"又", "又", {}};
  return cjk::rewrite_fractions(text, kForm);
}

}  // namespace textnorm::itn::zh::fraction
