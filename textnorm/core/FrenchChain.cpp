#include "textnorm/core/FrenchChain.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/itn/en/ShareOfScale.h"
#include "textnorm/itn/en/SpokenColon.h"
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

namespace {

// Counts joined before one count's scale word share it where each is smaller than the number
// before it ("deux ou trois millions" -> "2 ou 3 millions", "cinq ou six cents" -> "500 ou 600").
// One number that holds "et" ("vingt et un mille") is no list.
std::optional<std::string> countsSharingScale(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  if (itn::fr::cardinal::words_to_number(lower)) return std::nullopt;
  const auto number = [](std::string_view spoken) -> std::optional<std::string> {
    if (auto measure = itn::fr::measure::parse(spoken)) return measure;
    if (auto decimal = itn::fr::decimal::parse(spoken)) return decimal;
    return itn::fr::cardinal::parse(spoken);
  };
  const auto count = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = itn::fr::cardinal::words_to_number(spoken);
    return value ? std::optional(itn::en::to_decimal(*value)) : std::nullopt;
  };
  return itn::en::counts_sharing_scale(lower, number, count, {" ou ", " à ", " et "});
}

// A ratio, a score or a clock said with the colon alone between its counts ("trois deux points un").
std::optional<std::string> frenchCountsAroundColon(std::string_view text) {
  return itn::en::counts_around_colon(quillory::text::toLower(quillory::text::trimmed(text)), " deux points ", "zéro",
                                      itn::fr::cardinal::words_to_number);
}

// A half after an amount of a currency is half its major unit ("deux euros et demi" -> "2,50 €"),
// said as its fifty hundredths.
std::optional<std::string> frenchHalfAmount(std::string_view lower) {
  for (const std::string_view half : {" et demi", " et demie"}) {
    if (lower.size() <= half.size() || lower.substr(lower.size() - half.size()) != half) continue;
    const std::string_view amount = lower.substr(0, lower.size() - half.size());
    if (!itn::fr::money::parse(amount)) return std::nullopt;
    return itn::fr::money::parse(std::string(amount) + " cinquante");
  }
  return std::nullopt;
}

// The two counts of one proportion are written alike: with digits where either is ten or more
// ("neuf fois sur dix" -> "9 fois sur 10"), as words where both are digits' words.
std::optional<std::string> frenchCountsAlike(std::string_view lower) {
  for (const std::string_view joiner : {" fois sur ", " sur "}) {
    const std::size_t cut = lower.find(joiner);
    if (cut == std::string_view::npos) continue;
    const auto left = itn::fr::cardinal::words_to_number(lower.substr(0, cut));
    const auto right = itn::fr::cardinal::words_to_number(lower.substr(cut + joiner.size()));
    if (!left || !right || (*left < 10 && *right < 10)) return std::nullopt;
    return itn::en::to_decimal(*left) + std::string(joiner) + itn::en::to_decimal(*right);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> normalize_fr(std::string_view text) {
  using Grammar = std::optional<std::string> (*)(std::string_view);
  static constexpr Grammar kChain[] = {
      custom_rules::parse,        itn::fr::whitelist::parse, itn::fr::punctuation::parse, itn::fr::word::parse,
      itn::fr::time::parse,       itn::fr::date::parse,      itn::fr::money::parse,       itn::fr::measure::parse,
      itn::fr::electronic::parse, itn::fr::fraction::parse,  itn::fr::ordinal::parse,     itn::fr::decimal::parse,
      itn::fr::cardinal::parse,   itn::fr::telephone::parse, frenchCountsAroundColon,
  };
  // A share of a scale is said as its decimal count first ("un million et demi" -> "un virgule
  // cinq million"), which the fractions would read as a million and one half.
  const auto decimal = itn::en::share_said_as_decimal(
      quillory::text::toLower(quillory::text::trimmed(text)),
      {{"un demi", "zero virgule cinq"}, {"un demi-", "zero virgule cinq"}, {"un quart de", "zero virgule vingt-cinq"},
       {"trois quarts de", "zero virgule soixante-quinze"}},
      {{"et demi", "cinq"}, {"et quart", "vingt-cinq"}},
      {{"million", "million"}, {"millions", "millions"}, {"milliard", "milliard"}, {"milliards", "milliards"}}, "virgule",
      "un");
  for (const auto grammar : kChain) {
    if (auto written = grammar(decimal ? std::string_view(*decimal) : text)) return written;
  }
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  if (auto half = frenchHalfAmount(lower)) return half;
  if (auto alike = frenchCountsAlike(lower)) return alike;
  return countsSharingScale(text);
}

std::optional<std::string> french_number_and_word(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  if (words.size() != 2) return std::nullopt;
  const auto value = itn::fr::cardinal::words_to_number(quillory::text::toLower(words[0]));
  if (!value || *value <= 9) return std::nullopt;
  return itn::en::to_decimal(*value) + " " + std::string(words[1]);
}

}  // namespace textnorm
