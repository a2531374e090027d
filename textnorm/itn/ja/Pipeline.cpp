/*
 * Applies the passes in a fixed order, those that need a numeral's surroundings before the general
 * kanji rewrite.
 */
#include "textnorm/itn/ja/Pipeline.h"

#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Date.h"
#include "textnorm/itn/ja/Decimal.h"
#include "textnorm/itn/ja/Fraction.h"
#include "textnorm/itn/ja/Ordinal.h"
#include "textnorm/itn/ja/Percent.h"
#include "textnorm/itn/ja/Telephone.h"
#include "textnorm/itn/ja/Time.h"

namespace textnorm {

std::string normalize_ja(std::string_view text) {
  std::string out = itn::ja::fraction::process(itn::ja::telephone::process(text));
  out = itn::ja::decimal::process(out);
  out = itn::ja::date::process(out);
  out = itn::ja::time::process(out);
  out = itn::ja::ordinal::process(out);
  // Percent comes last because it looks for an ASCII digit: "五十パーセント" must first become "50パーセント"
  // to end as "50%".
  return itn::ja::percent::process(itn::ja::cardinal::write_score_zeros(itn::ja::cardinal::replace_kanji_numbers(out)));
}

}  // namespace textnorm
