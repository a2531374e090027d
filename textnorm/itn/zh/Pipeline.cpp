/*
 * Runs rewrites tied to a unit or marker before the general numeral pass, because they match
 * numerals still written in characters.
 */
#include "textnorm/itn/zh/Pipeline.h"

#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Date.h"
#include "textnorm/itn/zh/Decimal.h"
#include "textnorm/itn/zh/DigitString.h"
#include "textnorm/itn/zh/Fraction.h"
#include "textnorm/itn/zh/Money.h"
#include "textnorm/itn/zh/Ordinal.h"
#include "textnorm/itn/zh/Time.h"
#include "textnorm/itn/zh/Whitelist.h"

namespace textnorm {

std::string normalize_zh(std::string_view text) {
  std::string out = itn::zh::digit_string::process(itn::zh::whitelist::process(text));
  out = itn::zh::money::process(out);
  out = itn::zh::fraction::process(out);
  // Ahead of decimals, so that "三点五分" is read whole as 03:05; without the 分, "三点五" is left for the
  // next pass.
  out = itn::zh::time::process(out);
  out = itn::zh::decimal::process(out);
  out = itn::zh::date::process(out);
  out = itn::zh::ordinal::process(out);
  return itn::zh::cardinal::replace_zh_numbers(out);
}

}  // namespace textnorm
