/*
 * Turns a date written in digits, month names or a mix of both into the English words for saying
 * it. The entry point trims the span and offers it to one reader after another, each handling a
 * single written shape; a reader that does not recognise its shape returns an empty optional, and
 * the first reading found is the answer. The readers share small helpers for months, days and
 * years, so "1905" is voiced alike in a written date and in a numeric one. Nothing is kept between
 * calls, as the tables are constant.
 */
#include "textnorm/tn/en/Date.h"

#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"

#include <algorithm>
#include <array>
#include <vector>

namespace textnorm::tn::en::date {
namespace {

// Calendar order matters here: monthIndex returns the position in this table and month_by_number
// reads it at month - 1.
constexpr std::array<std::string_view, 12> kMonths = {"january", "february", "march",     "april",
                                                      "may",     "june",     "july",      "august",
                                                      "september", "october", "november", "december"};

// Expects a lower-case word without a full stop, which month_name prepares. The result counts from
// zero, so both "sep" and "sept" give 8.
std::optional<std::size_t> monthIndex(std::string_view word) {
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (word == kMonths[i]) return i;
  }
  static constexpr std::array<std::pair<std::string_view, std::size_t>, 13> kAbbreviations = {{
      {"jan", 0}, {"feb", 1}, {"mar", 2}, {"apr", 3}, {"may", 4}, {"jun", 5}, {"jul", 6},
      {"aug", 7}, {"sep", 8}, {"sept", 8}, {"oct", 9}, {"nov", 10}, {"dec", 11},
  }};
  for (const auto& [abbreviation, index] : kAbbreviations) {
    if (word == abbreviation) return index;
  }
  return std::nullopt;
}

// Needs text that ends in "s", since the last character is dropped unchecked; parse tests for it
// first. A space before the "s" and a leading apostrophe are dropped too, so "'90s" becomes "90"
// and reads "nineties". Only round tens pass: "1995s" gives nothing.
std::optional<std::string> decade(std::string text) {
  if (text.size() >= 2 && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
  text.pop_back();
  if (!text.empty() && text.front() == '\'') text.erase(0, 1);
  if (!allDigits(text)) return std::nullopt;
  const auto value = parseUint32(text);
  if (!value) return std::nullopt;
  // The decade of "00" is the first of the century now running ("the '00s": the two thousands).
  if (text == "00") return "two thousands";
  if (text.size() == 2 && *value % 10 == 0) return plural_number_word(number_to_words(*value));
  if (text.size() == 4 && *value >= 1000 && *value % 10 == 0) {
    // Only the last word takes the plural: 1990 is voiced "nineteen ninety" and becomes "nineteen
    // nineties", 1900 becomes "nineteen hundreds".
    auto parts = words(verbalize_year(*value));
    const auto plural = plural_number_word(parts.back());
    if (!plural) return std::nullopt;
    parts.back() = *plural;
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " ") + part;
    return out;
  }
  return std::nullopt;
}

std::optional<std::string> numericDate(std::string_view text) {
  char separator = 0;
  for (const char candidate : {'/', '-', '.'}) {
    // Exactly two of the same separator are required, because three fields are read below. Text
    // that mixes them, such as "3/4-2020", finds no separator.
    if (std::count(text.begin(), text.end(), candidate) == 2) {
      separator = candidate;
      break;
    }
  }
  if (!separator) return std::nullopt;
  const auto parts = splitAt(text, separator);
  const auto& a = parts[0];
  const auto& b = parts[1];
  const auto& c = parts[2];
  if (const auto month = month_name(a)) {
    const auto day = parse_day(b);
    const auto year = speak_short_year(c);
    if (!day || !year) return std::nullopt;
    return *month + " " + day_ordinal(*day) + " " + *year;
  }
  // Four leading digits mean year, month, day: "2024-03-05" reads "march fifth twenty twenty
  // four".
  if (a.size() == 4 && allDigits(a)) {
    const auto monthNumber = parseUint32(b);
    const auto day = parse_day(c);
    if (!monthNumber || *monthNumber < 1 || *monthNumber > 12 || !day) return std::nullopt;
    return *month_by_number(*monthNumber) + " " + day_ordinal(*day) + " " + verbalize_year(*parseUint32(a));
  }
  const auto year = speak_short_year(c);
  const auto first = parseUint32(a);
  const auto second = parseUint32(b);
  if (!year || !first || !second) return std::nullopt;
  // The month is taken first whenever the first number can be one, so "3/4/2020" is march fourth,
  // while "25/12/2020" falls through to the day-first reading. A zero second number is sent in
  // here to be rejected; below, it would reach month_by_number as month 0 and an empty optional
  // would be dereferenced.
  if (*first <= 12 || *second == 0) {
    if (*first < 1 || *first > 12 || *second < 1 || *second > 31) return std::nullopt;
    return *month_by_number(*first) + " " + day_ordinal(*second) + " " + *year;
  }
  if (*first > 31 || *second > 12) return std::nullopt;
  return "the " + day_ordinal(*first) + " of " + *month_by_number(*second) + " " + *year;
}

// A month and a day without a year, a sixteenth staying the fraction of an inch ("3/16").
std::optional<std::string> monthAndDay(std::string_view text) {
  if (!is_month_and_day(text) || text.substr(text.find('/') + 1) == "16") return std::nullopt;
  const auto slash = text.find('/');
  // The unchecked dereferences rest on is_month_and_day having already proved both halves numeric
  // and the month within 1 to 12.
  return *month_by_number(*parseUint32(text.substr(0, slash))) + " " + day_ordinal(*parseUint32(text.substr(slash + 1)));
}

// A year written short after an apostrophe: "'99" -> "ninety nine", "'08" -> "oh eight", "'00"
// -> "oh oh".
std::optional<std::string> apostropheYear(std::string_view text) {
  if (text.size() != 3 || text.front() != '\'' || !allDigits(text.substr(1))) return std::nullopt;
  if (text[1] != '0') return number_to_words(*parseUint32(text.substr(1)));
  return "oh " + (text[2] == '0' ? std::string("oh") : number_to_words(text[2] - '0'));
}

// The quarter number stands before the letter and the year after it, with optional spaces: "3Q
// 2024" reads "the third quarter of twenty twenty four". The year must have two or four digits.
std::optional<std::string> quarter(std::string_view text) {
  const auto q = text.find_first_of("Qq");
  if (q == std::string_view::npos) return std::nullopt;
  const auto number = parseUint32(trim(text.substr(0, q)));
  const std::string digits = trim(text.substr(q + 1));
  if (!number || *number < 1 || *number > 4) return std::nullopt;
  if ((digits.size() != 2 && digits.size() != 4) || !allDigits(digits)) return std::nullopt;
  return "the " + day_ordinal(*number) + " quarter of " + verbalize_year(*parseUint32(digits));
}

// Splits at the last space, then drops the dots and the case of the era, so "44 b.c." and "44 BC"
// both read "forty four BC".
std::optional<std::string> era(std::string_view text) {
  const auto space = text.rfind(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string name;
  for (const char c : upperAscii(trim(text.substr(space + 1)))) {
    if (c != '.') name += c;
  }
  const std::string number = trim(text.substr(0, space));
  if ((name != "AD" && name != "BC") || !allDigits(number)) return std::nullopt;
  const auto year = parseUint32(number);
  if (!year) return std::nullopt;
  return verbalize_year(*year) + " " + name;
}

}  // namespace

// Takes one or two digits, a slash and exactly two digits. The day must be 13 or more, a number
// that cannot be a month, so the order is never in doubt: "3/14" passes and "3/12" does not.
bool is_month_and_day(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash > 2 || text.size() != slash + 3) return false;
  if (!allDigits(text.substr(0, slash)) || !allDigits(text.substr(slash + 1))) return false;
  const auto month = *parseUint32(text.substr(0, slash)), day = *parseUint32(text.substr(slash + 1));
  return month >= 1 && month <= 12 && day >= 13 && day <= 31;
}

// February is allowed 29 days because no year is known here. The month is tested before it indexes
// the table.
bool is_day_of_month(long long month, long long day) {
  static constexpr long long kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

// Years are mostly voiced in two halves: 1066 is "ten sixty six", 1905 "nineteen oh five" and 476
// "four seventy six".
std::string verbalize_year(uint32_t y) {
  // Inside this function the lambda hides the words() that other functions here call to split
  // text.
  const auto words = [](uint32_t n) { return number_to_words(n); };
  if (y == 0) return "zero";
  if (y <= 99) return words(y);
  const uint32_t r = y % 100;
  if (y <= 999) {
    const uint32_t h = y / 100;
    if (r == 0) return words(h) + " hundred";
    if (r >= 10) return words(h) + " " + words(r);
    return words(h) + " oh " + words(r);
  }
  // The first years of this century break the pattern: 2005 is "two thousand five", not "twenty oh
  // five". From 2010 on the halves return, as in "twenty ten".
  if (r != 0 && y >= 2000 && y <= 2099 && r <= 9) return "two thousand " + words(r);
  if (r != 0) return words(y / 100) + " " + (r >= 10 ? words(r) : "oh " + words(r));
  // Reached only when the last two digits are zero: 1900 gives "nineteen hundred", while 2000 goes
  // on to "two thousand".
  if (y % 1000 != 0) return words(y / 100) + " hundred";
  return words(y / 1000) + " thousand";
}

// A full stop may follow an abbreviation but not a full name: "Jan." gives "january", "January."
// gives nothing.
std::optional<std::string> month_name(std::string_view word) {
  std::string text = lowerAscii(trim(word));
  const bool stop = !text.empty() && text.back() == '.';
  if (stop) text.pop_back();
  const auto index = monthIndex(text);
  if (!index) return std::nullopt;
  if (stop && text == kMonths[*index]) return std::nullopt;  // "may." and "june." are no months
  return std::string(kMonths[*index]);
}

// Counts months from 1, unlike monthIndex. Callers that dereference the result directly must check
// the range first.
std::optional<std::string> month_by_number(uint32_t month) {
  if (month < 1 || month > 12) return std::nullopt;
  return std::string(kMonths[month - 1]);
}

std::string day_ordinal(uint32_t day) { return ordinal::number_to_ordinal_words(day); }

// The ending is stripped without checking that it suits the number, so "3rd" and "3th" both give
// 3.
std::optional<uint32_t> parse_day(std::string_view word) {
  std::string text = trim(word);
  for (const auto suffix : {"st", "nd", "rd", "th"}) {
    while (endsWith(text, suffix)) text.resize(text.size() - 2);
  }
  const auto day = parseUint32(text);
  if (!day || *day < 1 || *day > 31) return std::nullopt;
  return day;
}

std::optional<std::string> speak_short_year(std::string_view text) {
  if (!allDigits(text)) return std::nullopt;
  if (text.size() == 2) {
    // Spelled digit by digit because number_to_words would lose the leading zero.
    if (text.front() == '0') return spell_digits(text);
    return number_to_words(*parseUint32(text));
  }
  if (text.size() == 4) return verbalize_year(*parseUint32(text));
  return std::nullopt;
}

// Covers the words a round year or decade can end in; any other word gives an empty result.
std::optional<std::string> plural_number_word(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kPlurals = {{
      {"ten", "tens"}, {"twenty", "twenties"}, {"thirty", "thirties"}, {"forty", "forties"},
      {"fifty", "fifties"}, {"sixty", "sixties"}, {"seventy", "seventies"}, {"eighty", "eighties"},
      {"ninety", "nineties"}, {"hundred", "hundreds"}, {"thousand", "thousands"},
  }};
  for (const auto& [single, plural] : kPlurals) {
    if (word == single) return std::string(plural);
  }
  return std::nullopt;
}

std::string append_year(const std::string& date, const std::optional<std::string>& year, bool comma) {
  if (!year) return date;
  return date + (comma ? ", " : " ") + *year;
}

// Reads month-first or day-first text, with a four-digit year or none. Commas and dashes count as
// spaces, so "3-March-2020" reads "the third of march twenty twenty".
std::optional<std::string> parse_written_date(std::string_view written) {
  // A comma or dash parts the date's own fields; one at either end is the sentence's ("Monday,
  // March 3rd", "On May 5, we met") and stays beside the reading.
  const std::string text = trim(written);
  if (text.empty() || text.front() == ',' || text.front() == '-' || text.back() == ',' || text.back() == '-') {
    return std::nullopt;
  }
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  const auto parts = words(spaced);
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  std::optional<std::string> year;
  if (parts.size() == 3) {
    std::string digits = parts[2];
    while (!digits.empty() && digits.back() == '.') digits.pop_back();
    if (digits.size() != 4 || !allDigits(digits)) return std::nullopt;
    year = verbalize_year(*parseUint32(digits));
  }
  // A comma anywhere in the text puts one before the spoken year: "March 3, 2020" gives "march
  // third, twenty twenty".
  const bool comma = text.find(',') != std::string_view::npos;
  std::string date;
  if (const auto month = month_name(parts[0])) {
    const auto day = parse_day(parts[1]);
    if (!day) return std::nullopt;
    date = *month + " " + day_ordinal(*day);
  } else {
    const auto day = parse_day(parts[0]);
    const auto second = month_name(parts[1]);
    if (!day || !second) return std::nullopt;
    date = "the " + day_ordinal(*day) + " of " + *second;
  }
  return append_year(date, year, comma);
}

// Two consecutive years, the second in two or four digits: "2019/20" reads "twenty nineteen to
// twenty".
std::optional<std::string> season(std::string_view text) {
  const auto slash = text.find('/');
  if (slash != 4 || !allDigits(text.substr(0, 4)) || (text.size() != 7 && text.size() != 9) || !allDigits(text.substr(5))) {
    return std::nullopt;
  }
  const uint32_t first = *parseUint32(text.substr(0, 4)), next = first + 1;
  if (first < 1000 || next > 2099) return std::nullopt;
  const std::string_view second = text.substr(5);
  // The modulo lets a short second year cross the century: 1999 is followed by 2000, so "1999/00"
  // matches and ends in "two thousand". "2019/21" is refused.
  if (second.size() == 4 ? *parseUint32(second) != next : *parseUint32(second) != next % 100) return std::nullopt;
  // The second year said by its last two digits as it is written, whole where they are "00".
  const uint32_t last = next % 100;
  const std::string said = second.size() == 4 || last == 0 ? verbalize_year(next) : last < 10 ? "oh " + number_to_words(last) : number_to_words(last);
  return verbalize_year(first) + " to " + said;
}

// Order matters: parse_written_date takes "jan-05-1999", but needs a four-digit year, so
// "jan-05-99" passes on to numericDate.
std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  if (auto spoken = season(text)) return spoken;
  if (text.back() == 's') {
    if (auto spoken = decade(text)) return spoken;
  }
  if (startsWith(text, "the ")) {
    const auto written = parse_written_date(std::string_view(text).substr(4));
    // Only a day-first reading may follow "the"; "the March 3" yields "march third" and is refused
    // here.
    if (written && startsWith(*written, "the ")) return written;
  }
  if (auto written = parse_written_date(text)) return written;
  if (auto numeric = numericDate(text)) return numeric;
  if (auto spoken = monthAndDay(text)) return spoken;
  if (auto spoken = quarter(text)) return spoken;
  if (auto spoken = apostropheYear(text)) return spoken;
  if (auto spoken = era(text)) return spoken;
  if (text.size() == 4 && allDigits(text)) {
    const auto year = *parseUint32(text);
    // A bare number counts as a year only from 1000 to 2099 and not on a round hundred, so "1999"
    // is read and "1900" is left alone.
    if (year >= 1000 && year <= 2099 && year % 100 != 0) return verbalize_year(year);
  }
  return std::nullopt;
}

}  // namespace textnorm::tn::en::date
