#include "textnorm/core/SpanishChain.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/ShareOfScale.h"
#include "textnorm/itn/en/SpokenColon.h"
#include "textnorm/itn/es/Accents.h"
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

#include <algorithm>

namespace textnorm {
namespace {

using Grammar = std::optional<std::string> (*)(std::string_view);

// A ratio, a score or a clock said with the colon alone between its counts ("tres dos puntos uno").
std::optional<std::string> spanishCountsAroundColon(std::string_view text) {
  return itn::en::counts_around_colon(quillory::text::toLower(quillory::text::trimmed(text)), " dos puntos ", "cero",
                                      itn::es::cardinal::words_to_number);
}

template <Grammar Whitelist>
std::optional<std::string> chainReading(std::string_view text) {
  // Ordinals before fractions: "cuarto" alone is the ordinal word, "tres cuartos" a fraction.
  static constexpr Grammar kChain[] = {
      custom_rules::parse,       Whitelist,                 itn::es::punctuation::parse, itn::es::time::parse,
      itn::es::date::parse,      itn::es::money::parse,     itn::es::measure::parse,     itn::es::electronic::parse,
      itn::es::ordinal::parse,   itn::es::fraction::parse,  itn::es::decimal::parse,     itn::es::cardinal::parse,
      itn::es::telephone::parse, spanishCountsAroundColon,
  };
  for (const auto grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

// The counts of `text` parted by ", ", each written with digits; a count below a thousand counts
// in `scale`, the scale the last count of the list ends in.
std::optional<std::string> countsInDigits(std::string_view text, itn::en::int128 scale = 1) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t comma = text.find(", ", from);
    const auto value = itn::es::cardinal::words_to_number(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (!value) return std::nullopt;
    out += itn::en::to_decimal(*value < 1000 ? *value * scale : *value);
    if (comma == std::string_view::npos) return out;
    out += ", ";
    from = comma + 2;
  }
}

// The scale the count at the start of `text` ends in where its digits hold it ("seis mil
// personas": 1000), or 1. A scale word said alone is a count of its own ("cinco o mil personas"
// joins five to a thousand): the counts before it keep their value.
itn::en::int128 closingScale(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  std::size_t count = 0;
  for (std::size_t k = 1; k <= words.size(); ++k) {
    const std::string_view head = text.substr(0, words[k - 1].data() + words[k - 1].size() - text.data());
    if (itn::es::cardinal::words_to_number(head)) count = k;
  }
  if (count < 2) return 1;
  // Millions keep their word after the last count ("uno o dos millones"), which the counts before
  // it are read with already; a thousand is written in the digits.
  return words[count - 1] == "mil" ? 1000 : 1;
}

// Whether a written form begins with the digits of its count, after a sign with no blank ("12",
// "€2", "Mex$20").
bool writtenWithDigits(std::string_view written) {
  const auto digit = std::find_if(written.begin(), written.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digit != written.end() && std::find(written.begin(), digit, ' ') == digit;
}

// Counts joined before one noun or unit are written alike: where the last one's reading writes it
// with digits (a unit, a number of two digits or more), each count before it is written with
// digits too ("uno o dos kilos" -> "1 o 2 kg", "cinco o doce libros" -> "5 o 12 libros"); where it
// stays a word ("dos o tres libros"), so do they. Before a currency each count takes its sign
// (the money grammar: "entre uno y dos euros" -> "entre €1 y €2"). The counts before the last
// share the scale it ends in ("cinco o seis mil personas" -> "5000 o 6000 personas"). One number
// that holds a joiner ("treinta y dos") is no list.
template <Grammar Whitelist>
std::optional<std::string> joinedCounts(std::string_view text) {
  if (text.substr(0, 6) == "entre ") {
    const std::string_view inner = text.substr(6);
    if (auto amounts = itn::es::money::parse(inner)) return "entre " + *amounts;
    if (auto counts = joinedCounts<Whitelist>(inner)) return "entre " + *counts;
    return std::nullopt;
  }
  if (itn::es::cardinal::words_to_number(text)) return std::nullopt;
  for (const std::string_view joiner : {" o ", " ó ", " u ", " y ", " a "}) {
    for (std::size_t at = text.find(joiner); at != std::string_view::npos; at = text.find(joiner, at + 1)) {
      const std::string_view rest = text.substr(at + joiner.size());
      const auto first = countsInDigits(text.substr(0, at), closingScale(rest));
      if (!first) continue;
      if (!itn::es::cardinal::words_to_number(rest.substr(0, rest.find(' ')))) continue;
      const auto last = chainReading<Whitelist>(rest);
      if (last && writtenWithDigits(*last)) return *first + std::string(joiner) + *last;
    }
  }
  return std::nullopt;
}

// A share of a scale said as its decimal count ("medio millón" -> "cero coma cinco millones").
std::optional<std::string> spanishShareOfScale(std::string_view lower) {
  return itn::en::share_said_as_decimal(
      lower, {{"medio", "cero coma cinco"}, {"un cuarto de", "cero coma veinticinco"}, {"cuarto de", "cero coma veinticinco"},
              {"tres cuartos de", "cero coma setenta y cinco"}},
      {{"y medio", "cinco"}, {"y cuarto", "veinticinco"}},
      {{"millón", "millones"}, {"millones", "millones"}, {"billón", "billones"}, {"billones", "billones"}}, "coma", "uno");
}

// A half after an amount of a currency is half its major unit ("dos euros y medio" -> "€2,50"),
// said as its fifty hundredths.
std::optional<std::string> spanishHalfAmount(std::string_view lower) {
  constexpr std::string_view kHalf = " y medio";
  if (lower.size() <= kHalf.size() || lower.substr(lower.size() - kHalf.size()) != kHalf) return std::nullopt;
  const std::string_view amount = lower.substr(0, lower.size() - kHalf.size());
  if (!itn::es::money::parse(amount)) return std::nullopt;
  return itn::es::money::parse(std::string(amount) + " con cincuenta");
}

// Two counts of one proportion, or two hours, are written alike: with digits where either is ten
// or more ("nueve de cada diez" -> "9 de cada 10", "entre las nueve y las diez" -> "entre las 9 y
// las 10"), as words where both are digits' words.
std::optional<std::string> spanishCountsAlike(std::string_view lower) {
  std::string prefix;
  if (lower.substr(0, 6) == "entre ") {
    prefix = "entre ";
    lower.remove_prefix(6);
  }
  static constexpr std::pair<std::string_view, std::string_view> kJoiners[] = {
      {" de cada ", ""}, {" y las ", "las "}, {" a las ", "las "}};
  for (const auto& [joiner, article] : kJoiners) {
    const std::size_t cut = lower.find(joiner);
    if (cut == std::string_view::npos || lower.substr(0, article.size()) != article) continue;
    const auto left = itn::es::cardinal::words_to_number(lower.substr(article.size(), cut - article.size()));
    const auto right = itn::es::cardinal::words_to_number(lower.substr(cut + joiner.size()));
    if (!left || !right || (*left < 10 && *right < 10)) continue;
    if (!article.empty() && (*left > 24 || *right > 24)) continue;
    return prefix + std::string(article) + itn::en::to_decimal(*left) + std::string(joiner) + itn::en::to_decimal(*right);
  }
  return std::nullopt;
}

// The two hours of a range are written alike: where one side reads as a clock ("a las cinco de la
// tarde", "las nueve y media"), a bare hour on the other side is one too, on the hour ("de las
// nueve a las cinco de la tarde" -> "de las 9:00 a las 5:00 p.m."). Two bare hours stay counts.
std::optional<std::string> spanishClockRange(std::string_view lower) {
  for (const std::string_view joiner : {" a ", " hasta "}) {
    for (std::size_t cut = lower.find(joiner); cut != std::string_view::npos; cut = lower.find(joiner, cut + 1)) {
      const std::string_view left = lower.substr(0, cut), right = lower.substr(cut + joiner.size());
      const auto clockOrHour = [](std::string_view side) -> std::pair<std::optional<std::string>, bool> {
        if (auto clock = itn::es::time::parse(side)) return {std::move(clock), true};
        const std::string_view article = side.substr(0, 3) == "la " ? "la" : side.substr(0, 4) == "las " ? "las" : "";
        // An hour said with its part of the day needs no article in a range of opening hours ("de
        // nueve de la mañana a cinco de la tarde").
        if (article.empty() && side.find(" de la ") != std::string_view::npos) {
          const auto clock = itn::es::time::parse("las " + std::string(side));
          if (clock && clock->size() > 4 && (clock->compare(clock->size() - 4, 4, "a.m.") == 0 || clock->compare(clock->size() - 4, 4, "p.m.") == 0)) {
            return {clock->substr(clock->find(' ') + 1), true};
          }
        }
        if (article.empty()) return {std::nullopt, false};
        const auto hour = itn::es::time::parse_hour(side.substr(article.size() + 1));
        if (!hour || *hour < 0 || *hour > 24 || (*hour == 1) != (article == "la")) return {std::nullopt, false};
        return {itn::es::time::format_time(article, *hour, 0, std::nullopt, std::nullopt, true), false};
      };
      const auto [from, fromClock] = clockOrHour(left);
      const auto [to, toClock] = clockOrHour(right);
      if (from && to && (fromClock || toClock)) return *from + std::string(joiner) + *to;
    }
  }
  return std::nullopt;
}

template <Grammar Whitelist>
std::optional<std::string> readingAsSpelled(std::string_view text) {
  if (auto written = chainReading<Whitelist>(text)) return written;
  const std::string lower = quillory::text::toLower(text);
  if (auto half = spanishHalfAmount(lower)) return half;
  if (auto range = spanishClockRange(lower)) return range;
  if (auto alike = spanishCountsAlike(lower)) return alike;
  if (const auto decimal = spanishShareOfScale(lower)) return chainReading<Whitelist>(*decimal);
  return joinedCounts<Whitelist>(lower);
}

// A word of the readers typed without its accent ("veintitres euros") is read as with it; the text as
// typed is tried first, so that a custom rule or a word of the whitelist sees it as it is.
template <Grammar Whitelist>
std::optional<std::string> reading(std::string_view text) {
  if (auto written = readingAsSpelled<Whitelist>(text)) return written;
  const std::string lower = quillory::text::toLower(text);
  const std::string spelled = itn::es::with_accents(lower);
  if (spelled == lower) return std::nullopt;
  // A reading that gives the words back ("el septimo dia": a small ordinal stays a word) keeps
  // them as typed.
  auto written = readingAsSpelled<Whitelist>(spelled);
  if (written && quillory::text::trimmed(*written) == spelled) return std::nullopt;
  return written;
}

}  // namespace

std::optional<std::string> normalize_es(std::string_view text) { return reading<itn::es::whitelist::parse>(text); }

std::optional<std::string> normalize_es_span(std::string_view text) { return reading<itn::es::whitelist::term>(text); }

}  // namespace textnorm
