#include "textnorm/itn/de/Chain.h"

#include "platform/text/Unicode.h"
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
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/itn/en/ShareOfScale.h"
#include "textnorm/itn/en/SpokenColon.h"
#include "textnorm/rules/CustomRules.h"

#include <utility>

namespace textnorm {
namespace {

using Grammar = std::optional<std::string> (*)(std::string_view);

// Counts joined before one count's scale word share it where each is smaller than the number
// before it ("zwei bis drei Millionen" -> "2 bis 3 millionen", "fünf oder sechshundert" -> "500
// oder 600"); a scale joined to its count is said apart for it ("sechs hundert"). One number that
// holds "und" ("zwei und zwanzig tausend") is no list.
std::optional<std::string> countsSharingScale(std::string_view text) {
  const std::string lower = itn::de::cardinal::split_compounds(quillory::text::toLower(quillory::text::trimmed(text)));
  if (itn::de::cardinal::words_to_number(lower)) return std::nullopt;
  const auto number = [](std::string_view spoken) -> std::optional<std::string> {
    if (auto measure = itn::de::measure::parse(spoken)) return measure;
    if (auto decimal = itn::de::decimal::parse(spoken)) return decimal;
    return itn::de::cardinal::parse(spoken);
  };
  const auto count = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = itn::de::cardinal::words_to_number(spoken);
    return value ? std::optional(itn::de::to_digits(*value)) : std::nullopt;
  };
  return itn::en::counts_sharing_scale(lower, number, count, {" oder ", " bis ", " und "});
}

std::optional<itn::en::int128> germanCountOf(std::string_view words) {
  return itn::de::cardinal::words_to_number(itn::de::cardinal::split_compounds(words));
}

// A ratio, a score or a clock said with the colon alone between its counts ("zehn doppelpunkt
// dreißig").
std::optional<std::string> germanCountsAroundColon(std::string_view text) {
  return itn::en::counts_around_colon(quillory::text::toLower(quillory::text::trimmed(text)), " doppelpunkt ", "null",
                                      germanCountOf);
}

// The two sides of a score or ratio joined by "zu" are written alike: with digits where either is
// ten or more ("zehn zu neun" -> "10 zu 9", "zehn zu null"), as words where both are digits'
// words ("drei zu eins").
std::optional<std::string> germanScoreSides(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  const std::size_t at = lower.find(" zu ");
  if (at == std::string::npos) return std::nullopt;
  const auto side = [](std::string_view words) -> std::optional<itn::en::int128> {
    return words == "null" ? std::optional<itn::en::int128>(0) : germanCountOf(words);
  };
  const auto left = side(std::string_view(lower).substr(0, at));
  const auto right = side(std::string_view(lower).substr(at + 4));
  if (!left || !right || (*left < 10 && *right < 10)) return std::nullopt;
  return itn::de::to_digits(*left) + " zu " + itn::de::to_digits(*right);
}

// An hour joined by "bis" or "und" before a clock said with "uhr" shares its "Uhr" and is written
// as that clock's hour ("acht bis zwölf uhr" -> "8 bis 12 Uhr").
std::optional<std::string> germanHoursBeforeUhr(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, " uhr") != 0) return std::nullopt;
  for (const std::string_view joiner : {" bis ", " und "}) {
    const std::size_t at = lower.find(joiner);
    if (at == std::string::npos) continue;
    const auto hour = germanCountOf(std::string_view(lower).substr(0, at));
    const auto clock = itn::de::time::parse(std::string_view(lower).substr(at + joiner.size()));
    if (!hour || *hour > 24 || !clock || clock->size() < 4 || clock->compare(clock->size() - 4, 4, " Uhr") != 0) continue;
    return itn::de::to_digits(*hour) + std::string(joiner) + *clock;
  }
  return std::nullopt;
}

// A whole and a half said as one word is its decimal ("zweieinhalb jahre" -> "2,5 jahre"), as
// "zwei komma fünf" is.
std::optional<std::string> germanWholeAndHalf(std::string_view text) {
  return itn::de::measure::whole_and_half(quillory::text::toLower(quillory::text::trimmed(text)));
}

// The text with "ü" and "ö" of its number words typed as "ue" and "oe", as a keyboard without
// them types them ("fuenf", "zwoelf", "fuenfundzwanzig"), said with the letters; none where it
// holds no such word.
std::optional<std::string> withUmlautsOfNumberWords(std::string_view text) {
  std::string out = quillory::text::toLower(std::string(text));
  bool respelled = false;
  for (const auto& [typed, letters] : {std::pair<std::string_view, std::string_view>{"fuenf", "fünf"}, {"zwoelf", "zwölf"}}) {
    for (std::size_t at = out.find(typed); at != std::string::npos; at = out.find(typed, at + letters.size())) {
      out.replace(at, typed.size(), letters);
      respelled = true;
    }
  }
  return respelled ? std::optional(out) : std::nullopt;
}

template <Grammar Whitelist>
std::optional<std::string> chainOf(std::string_view text) {
  namespace de = itn::de;
  static constexpr Grammar kChain[] = {
      custom_rules::parse,  Whitelist,          de::punctuation::parse, de::time::parse,     de::time::parse_after_cue, de::date::parse,
      de::money::parse,     de::measure::parse, de::electronic::parse,  de::ordinal::parse,  de::fraction::parse,
      de::decimal::parse,   germanWholeAndHalf, de::cardinal::parse, de::telephone::parse, germanCountsAroundColon, germanScoreSides,
      germanHoursBeforeUhr,
  };
  for (const Grammar grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  // A share of a scale said as its decimal count ("eine halbe Million" -> "null komma fünf
  // millionen", "eine Viertelmillion").
  const auto decimal = itn::en::share_said_as_decimal(
      quillory::text::toLower(quillory::text::trimmed(text)),
      {{"eine halbe", "null komma fünf"}, {"eine viertel", "null komma zwei fünf"},
       {"eine dreiviertel", "null komma sieben fünf"}, {"dreiviertel", "null komma sieben fünf"}},
      {}, {{"million", "millionen"}, {"milliarde", "milliarden"}}, "komma", "eins");
  if (decimal) {
    for (const Grammar grammar : kChain) {
      if (auto written = grammar(*decimal)) return written;
    }
  }
  return countsSharingScale(text);
}

// The umlauts' spelling is read first: "zwoelf" is "zwölf", not "zwo" and "elf".
template <Grammar Whitelist>
std::optional<std::string> chain(std::string_view text) {
  const auto respelled = withUmlautsOfNumberWords(text);
  if (!respelled) return chainOf<Whitelist>(text);
  auto written = chainOf<Whitelist>(*respelled);
  // A number word kept as a word is kept as it was typed.
  const bool keptAWord = written && (written->find("fünf") != std::string::npos || written->find("zwölf") != std::string::npos);
  if (keptAWord) return std::nullopt;
  return written ? written : chainOf<Whitelist>(text);
}

}  // namespace

std::optional<std::string> normalize_de(std::string_view text) { return chain<itn::de::whitelist::parse>(text); }

std::optional<std::string> normalize_de_span(std::string_view text) { return chain<itn::de::whitelist::term>(text); }

}  // namespace textnorm
