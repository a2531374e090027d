#include "textnorm/itn/de/Date.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Ordinal.h"
#include "textnorm/itn/en/DayList.h"
#include "textnorm/tn/en/Date.h"

#include <array>
#include <utility>

namespace textnorm::itn::de::date {
namespace {

// Calendar order, which is the order of every search; January also by its Austrian name.
constexpr std::pair<std::string_view, std::string_view> kMonths[] = {
    {"januar", "Jan."}, {"jänner", "Jän."}, {"februar", "Feb."}, {"märz", "Mär."},      {"april", "Apr."},
    {"mai", "Mai"},     {"juni", "Jun."},    {"juli", "Jul."},      {"august", "Aug."},
    {"september", "Sep."}, {"oktober", "Okt."}, {"november", "Nov."}, {"dezember", "Dez."},
};

constexpr std::pair<std::string_view, int> kDecades[] = {
    {"zwanziger", 20}, {"dreißiger", 30}, {"vierziger", 40}, {"fünfziger", 50},
    {"sechziger", 60}, {"siebziger", 70}, {"achtziger", 80}, {"neunziger", 90}};

constexpr std::array<std::string_view, 4> kLongDayEndings = {"ster", "sten", "stem", "stes"};
constexpr std::array<std::string_view, 5> kShortDayEndings = {"ste", "ter", "ten", "tem", "tes"};

bool isDay(const std::optional<Int128>& day) { return day && *day >= 1 && *day <= 31; }

}  // namespace

std::optional<Int128> parse_year(std::string_view text) {
  if (const auto value = cardinal::words_to_number(text); value && *value >= 1000 && *value <= 9999) return value;
  auto words = quillory::text::splitAtWhiteSpace(text);
  std::string split;
  if (words.size() == 1) {
    split = cardinal::split_compounds(text);
    words = quillory::text::splitAtWhiteSpace(split);
  }
  if (words.size() != 2) return std::nullopt;
  const auto century = cardinal::words_to_number(words[0]);
  const auto rest = cardinal::words_to_number(words[1]);
  // A year is said by its halves only with a second half of two digits: 2001 is "zweitausendeins",
  // never "zwanzig eins", which is two numbers ("zimmer zwanzig eins").
  if (!century || *century < 10 || *century > 99 || !rest || *rest < 10 || *rest >= 100) return std::nullopt;
  return 100 * *century + *rest;
}

std::optional<std::string> month_of_short_name(std::string_view written) {
  for (const auto& [spoken, shortName] : kMonths) {
    if (shortName != written) continue;
    // Every month's name opens with an ASCII letter.
    return quillory::text::toUpper(spoken.substr(0, 1)) + std::string(spoken.substr(1));
  }
  return std::nullopt;
}

std::optional<Int128> parse_day(std::string_view text) {
  std::size_t cut = 0;
  for (const auto ending : kLongDayEndings) {
    if (ends_with(text, ending)) cut = 4;
  }
  if (cut == 0) {
    for (const auto ending : kShortDayEndings) {
      if (ends_with(text, ending)) cut = 3;
    }
  }
  if (cut == 0 && ends_with(text, "te")) cut = 2;
  if (cut == 0) return std::nullopt;
  return cardinal::words_to_number(ordinal::corrected_stem(text.substr(0, text.size() - cut)));
}

namespace {

// The days before a month: one day ("dritten" -> "3") or a list joined by "bis", "bis zum", "und"
// or "oder" ("ersten, zweiten bis dritten" -> "1., 2. bis 3"), the last without its point.
std::optional<std::string> days(std::string_view text) {
  const auto day = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = parse_day(trimmed(spoken));
    if (!isDay(value)) return std::nullopt;
    return to_digits(*value);
  };
  return en::joined_days(text, day, {" bis zum ", " bis ", " und ", " oder "}, ".");
}

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  const std::string_view view = t;
  // Day, month and year: the first month of the calendar that occurs anywhere.
  for (const auto& [spoken, written] : kMonths) {
    const std::size_t at = t.find(spoken);
    if (at == std::string::npos) continue;
    const auto day = days(trimmed(view.substr(0, at)));
    const std::string yearText = trimmed(view.substr(at + spoken.size()));
    if (day && !yearText.empty()) {
      if (const auto year = parse_year(yearText)) {
        return *day + ". " + std::string(written) + " " + to_digits(*year);
      }
    }
    break;
  }
  for (const auto& [spoken, written] : kMonths) {
    if (!ends_with(t, spoken)) continue;
    const auto day = days(trimmed(view.substr(0, t.size() - spoken.size())));
    if (day) return *day + ". " + std::string(written);
    break;
  }
  for (const auto& [spoken, written] : kMonths) {
    if (!starts_with(t, spoken)) continue;
    const std::string rest = trimmed(view.substr(spoken.size()));
    if (rest.empty()) continue;
    if (contains(t, " ")) {
      if (const auto year = parse_year(rest)) return std::string(written) + " " + to_digits(*year);
    }
    break;
  }
  // A day and a month both said as ordinals of one ending, as a date is said ("dritten zehnten"
  // -> "3.10."), with a year after them or not.
  if (const auto words = quillory::text::splitAtWhiteSpace(t); words.size() == 2 || words.size() == 3) {
    const auto day = parse_day(words[0]), month = parse_day(words[1]);
    const bool oneEnding = words[0].size() > 2 && words[1].size() > 2 && words[0].substr(words[0].size() - 2) == words[1].substr(words[1].size() - 2);
    if (oneEnding && day && month && *month >= 1 && *month <= 12 && tn::en::date::is_day_of_month(static_cast<long long>(*month), static_cast<long long>(*day))) {
      const std::string date = to_digits(*day) + "." + to_digits(*month) + ".";
      if (words.size() == 2) return date;
      if (const auto year = parse_year(words[2])) return date + to_digits(*year);
    }
  }
  // A decade of a century ("neunzehnhundertachtziger", "neunzehn achtziger") is written with
  // its year: "1980er".
  for (const auto& [decade, tens] : kDecades) {
    if (!ends_with(t, decade)) continue;
    const auto century = cardinal::words_to_number(trimmed(view.substr(0, t.size() - decade.size())));
    if (!century) return std::nullopt;
    const Int128 hundreds = *century < 100 ? *century * 100 : *century;
    if (hundreds < 1000 || hundreds > 9900 || hundreds % 100 != 0) return std::nullopt;
    return to_digits(hundreds + tens) + "er";
  }
  if (const auto year = parse_year(t)) return to_digits(*year);
  return std::nullopt;
}

}  // namespace textnorm::itn::de::date
