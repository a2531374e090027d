#include "textnorm/itn/de/Chain.h"

#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Date.h"
#include "textnorm/itn/de/Decimal.h"
#include "textnorm/itn/de/Electronic.h"
#include "textnorm/itn/de/Fraction.h"
#include "textnorm/itn/de/Measure.h"
#include "textnorm/itn/de/Money.h"
#include "textnorm/itn/de/Ordinal.h"
#include "textnorm/itn/de/Punctuation.h"
#include "textnorm/itn/de/Telephone.h"
#include "textnorm/itn/de/Time.h"
#include "textnorm/itn/de/Whitelist.h"
#include "textnorm/rules/CustomRules.h"

namespace textnorm {

std::optional<std::string> normalize_de(std::string_view text) {
  using Grammar = std::optional<std::string> (*)(std::string_view);
  namespace de = itn::de;
  static constexpr Grammar kChain[] = {
      custom_rules::parse,  de::whitelist::parse, de::punctuation::parse, de::time::parse,     de::date::parse,
      de::money::parse,     de::measure::parse,   de::electronic::parse,  de::ordinal::parse,  de::fraction::parse,
      de::decimal::parse,   de::cardinal::parse,  de::telephone::parse,
  };
  for (const Grammar grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

}  // namespace textnorm
