#include "textnorm/core/SpanishChain.h"

#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/es/Date.h"
#include "textnorm/itn/es/Decimal.h"
#include "textnorm/itn/es/Electronic.h"
#include "textnorm/itn/es/Fraction.h"
#include "textnorm/itn/es/Measure.h"
#include "textnorm/itn/es/Money.h"
#include "textnorm/itn/es/Ordinal.h"
#include "textnorm/itn/es/Punctuation.h"
#include "textnorm/itn/es/Telephone.h"
#include "textnorm/itn/es/Time.h"
#include "textnorm/itn/es/Whitelist.h"
#include "textnorm/rules/CustomRules.h"

namespace textnorm {

std::optional<std::string> normalize_es(std::string_view text) {
  using Grammar = std::optional<std::string> (*)(std::string_view);
  // Ordinals before fractions: "cuarto" alone is the ordinal word, "tres cuartos" a fraction.
  static constexpr Grammar kChain[] = {
      custom_rules::parse,       itn::es::whitelist::parse, itn::es::punctuation::parse, itn::es::time::parse,
      itn::es::date::parse,      itn::es::money::parse,     itn::es::measure::parse,     itn::es::electronic::parse,
      itn::es::ordinal::parse,   itn::es::fraction::parse,  itn::es::decimal::parse,     itn::es::cardinal::parse,
      itn::es::telephone::parse,
  };
  for (const auto grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

}  // namespace textnorm
