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
namespace {

using Grammar = std::optional<std::string> (*)(std::string_view);

template <Grammar Whitelist>
std::optional<std::string> chain(std::string_view text) {
  namespace de = itn::de;
  static constexpr Grammar kChain[] = {
      custom_rules::parse,  Whitelist,          de::punctuation::parse, de::time::parse,     de::date::parse,
      de::money::parse,     de::measure::parse, de::electronic::parse,  de::ordinal::parse,  de::fraction::parse,
      de::decimal::parse,   de::cardinal::parse, de::telephone::parse,
  };
  for (const Grammar grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> normalize_de(std::string_view text) { return chain<itn::de::whitelist::parse>(text); }

std::optional<std::string> normalize_de_span(std::string_view text) { return chain<itn::de::whitelist::term>(text); }

}  // namespace textnorm
