#include "textnorm/core/FrenchChain.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Date.h"
#include "textnorm/itn/fr/Decimal.h"
#include "textnorm/itn/fr/Electronic.h"
#include "textnorm/itn/fr/Fraction.h"
#include "textnorm/itn/fr/Measure.h"
#include "textnorm/itn/fr/Money.h"
#include "textnorm/itn/fr/Ordinal.h"
#include "textnorm/itn/fr/Punctuation.h"
#include "textnorm/itn/fr/Telephone.h"
#include "textnorm/itn/fr/Time.h"
#include "textnorm/itn/fr/Whitelist.h"
#include "textnorm/itn/fr/Word.h"
#include "textnorm/rules/CustomRules.h"

namespace textnorm {

std::optional<std::string> normalize_fr(std::string_view text) {
  using Grammar = std::optional<std::string> (*)(std::string_view);
  static constexpr Grammar kChain[] = {
      custom_rules::parse,        itn::fr::whitelist::parse, itn::fr::punctuation::parse, itn::fr::word::parse,
      itn::fr::time::parse,       itn::fr::date::parse,      itn::fr::money::parse,       itn::fr::measure::parse,
      itn::fr::electronic::parse, itn::fr::fraction::parse,  itn::fr::ordinal::parse,     itn::fr::decimal::parse,
      itn::fr::cardinal::parse,   itn::fr::telephone::parse,
  };
  for (const auto grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

std::optional<std::string> french_number_and_word(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  if (words.size() != 2) return std::nullopt;
  const auto value = itn::fr::cardinal::words_to_number(quillory::text::toLower(words[0]));
  if (!value || *value <= 9) return std::nullopt;
  return itn::en::to_decimal(*value) + " " + std::string(words[1]);
}

}  // namespace textnorm
