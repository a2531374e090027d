#include "textnorm/itn/zh/Fraction.h"

#include "textnorm/itn/cjk/Fraction.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

namespace textnorm::itn::zh::fraction {
namespace {

// 百分之 and a decimal, written as a percentage: a fraction has no decimal numerator. After a
// numeral not yet read, 百 ends a larger denominator ("三百分之一" is a three-hundredth).
std::string percentsWithDecimals(std::string_view text) {
  static constexpr std::u32string_view kHundredth = U"百分之";
  const cjk::ScalarText chars(text);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = chars.find(kHundredth, 0); at < chars.size(); at = chars.find(kHundredth, at + 1)) {
    if (at > copied && cardinal::is_numeral(chars[at - 1])) continue;
    // The 百 of a later hundredth is no unit after this one's digits.
    const std::size_t from = at + kHundredth.size();
    const cjk::ScalarText numerator(chars.bytes(from, chars.find(kHundredth, from)));
    const auto decimal = decimal::decimal_at(numerator, 0);
    if (!decimal) continue;
    out += chars.bytes(copied, at);
    out += decimal->first + "%";
    copied = from + decimal->second;
    at = copied - 1;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string process(std::string_view text) {
  static constexpr cjk::FractionForm kForm{
      U"分之", cardinal::is_numeral, [](std::u32string_view run) { return cardinal::zh_to_number(run); }, U"又", "又", {},
      decimal::decimal_at};
  return cjk::rewrite_fractions(percentsWithDecimals(text), kForm);
}

}  // namespace textnorm::itn::zh::fraction
