/*
 * Turns the words of a date into its written form by trying readers in a fixed order: quarter,
 * era, decade, a day before its month, a month before its day or year, and last a bare year. The
 * first reader that writes something decides; one that does not know the words returns nothing,
 * and the next is asked. Matching is done on lower-cased words, while the month is copied from the
 * words as given. The readers share parse_year for years and day_of_ordinal for ordinal days.
 */
#include "textnorm/itn/en/Date.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Ordinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace textnorm::itn::en::date {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;

// Takes the words from `from` up to but not including `to`. A `to` past the end stops at the last
// word, and an empty range gives an empty text.
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

std::optional<int64_t> lookUp(const std::unordered_map<std::string_view, int64_t>& table, std::string_view word) {
  const auto found = table.find(word);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

const std::unordered_map<std::string_view, int64_t>& decadeWords() {
  static const std::unordered_map<std::string_view, int64_t> table{
      {"twenties", 20}, {"thirties", 30},   {"forties", 40},  {"fifties", 50},
      {"sixties", 60},  {"seventies", 70},  {"eighties", 80}, {"nineties", 90},
  };
  return table;
}

// The first two digits of a decade's year, where yearCenturies holds whole years. A key is
// compared with all the words before the decade word, so it may have two words.
const std::unordered_map<std::string_view, int64_t>& decadeCenturies() {
  static const std::unordered_map<std::string_view, int64_t> table{
      {"ten", 10},       {"eleven", 11},    {"twelve", 12},   {"thirteen", 13}, {"fourteen", 14},
      {"fifteen", 15},   {"sixteen", 16},   {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
      {"twenty", 20},    {"twenty one", 21},
  };
  return table;
}

const std::unordered_map<std::string_view, int64_t>& yearCenturies() {
  static const std::unordered_map<std::string_view, int64_t> table{
      {"eleven", 1100},  {"twelve", 1200},    {"thirteen", 1300}, {"fourteen", 1400}, {"fifteen", 1500},
      {"sixteen", 1600}, {"seventeen", 1700}, {"eighteen", 1800}, {"nineteen", 1900}, {"twenty", 2000},
  };
  return table;
}

bool isBareYearFirst(std::string_view word) { return yearCenturies().count(word) != 0; }

// The words that may end a bare year of two words. Units are left out, since parse_year would read
// "twenty one" as 2000 + 1 = 2001 where a plain number may be meant.
bool isBareYearSecond(std::string_view word) {
  static constexpr std::string_view kWords[] = {"ten",      "eleven",  "twelve",  "thirteen", "fourteen", "fifteen",
                                                "sixteen",  "seventeen", "eighteen", "nineteen", "twenty",  "thirty",
                                                "forty",    "fifty",   "sixty",   "seventy",  "eighty",   "ninety"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// The cardinal reader's number can be wider than 64 bits; one that does not fit counts as no
// number instead of being cut short by the cast.
std::optional<int64_t> value(std::string_view text) {
  const auto v = cardinal::words_to_number(text);
  if (!v || *v > INT64_MAX || *v < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(*v);
}

// A base year plus a spoken number below a thousand ("two thousand" and "one"; "one thousand
// million" is no year); nothing when the number is missing or larger.
std::optional<int64_t> yearOf(int64_t base, std::optional<int64_t> number) {
  if (!number || *number < 0 || *number > 999) return std::nullopt;
  return base + *number;
}



// The month word as the user wrote it: the first word of the text that lower-cases to it.
std::string writtenMonth(const std::vector<std::string>& original, std::string_view month) {
  for (const auto& word : original) {
    if (quillory::text::toLower(word) == month) return word;
  }
  return std::string(month);
}

std::optional<std::string> quarter(std::string_view lower) {
  static constexpr std::pair<std::string_view, std::string_view> kQuarters[] = {
      {"first quarter of ", "Q1"}, {"second quarter of ", "Q2"}, {"third quarter of ", "Q3"}, {"fourth quarter of ", "Q4"}};
  if (lower.size() <= 16) return std::nullopt;
  for (const auto& [prefix, name] : kQuarters) {
    if (!startsWith(lower, prefix)) continue;
    const auto year = parse_year(lower.substr(prefix.size()));
    if (!year) return std::nullopt;
    return std::string(name) + " " + std::to_string(*year);
  }
  return std::nullopt;
}

std::optional<std::string> era(std::string_view lower) {
  for (const std::string_view suffix : {" b c", " bc", " a d", " ad"}) {
    if (!endsWith(lower, suffix)) continue;
    const auto words = tn::en::words(lower.substr(0, lower.size() - suffix.size()));
    std::optional<int64_t> year;
    // A year said in two halves: "ten sixty six" is 10 * 100 + 66 = 1066. Where the rest is no
    // number below 100, the whole is read as one cardinal, as "five hundred" is.
    if (words.size() >= 2) {
      const auto h = value(words[0]);
      const auto r = value(joined(words, 1, words.size()));
      if (h && *h >= 1 && *h <= 99 && r && *r < 100) year = *h * 100 + *r;
    }
    if (!year) year = value(joined(words, 0, words.size()));
    if (!year) return std::nullopt;
    std::string written = std::to_string(*year);
    // The blanks go and the letters become capitals, so " b c" and " bc" both end the year as
    // "BC".
    for (const char c : suffix) {
      if (c != ' ') written += static_cast<char>(c - 'a' + 'A');
    }
    return written;
  }
  return std::nullopt;
}

std::optional<std::string> decade(std::string_view lower) {
  const auto words = tn::en::words(lower);
  if (words.empty()) return std::nullopt;
  const std::string before = joined(words, 0, words.size() - 1);
  // A century said with its plural scale word: "the eighteen hundreds" are the 1800s, "the two
  // thousands" the 2000s.
  if (words.back() == "hundreds") {
    if (const auto century = lookUp(yearCenturies(), before)) return std::to_string(*century) + "s";
  }
  if (words.back() == "thousands" && (before == "one" || before == "two")) return before == "one" ? "1000s" : "2000s";
  // "tens" is a decade only after its century ("the twenty tens"; "tens of thousands" is a count).
  const auto d = words.back() == "tens" && !before.empty() ? std::optional<int64_t>(10) : lookUp(decadeWords(), words.back());
  if (!d) return std::nullopt;
  if (before.empty()) return std::to_string(*d) + "s";
  const auto c = lookUp(decadeCenturies(), before);
  if (!c) return std::nullopt;
  // The two numbers are set side by side, not added: 19 and 90 give "1990s". This works because
  // every decade value here has two digits, 10 to 90.
  return std::to_string(*c) + std::to_string(*d) + "s";
}

// Reads "the <ordinal> of <month>" with an optional year: "the twenty first of may twenty twenty"
// gives "21 may 2020". Words after the month that are no year reject the whole text, so none is
// dropped unnoticed.
std::optional<std::string> dayOfMonth(std::string_view lower, const std::vector<std::string>& original) {
  if (!startsWith(lower, "the ")) return std::nullopt;
  const auto rest = lower.substr(4);
  const auto of = rest.find(" of ");
  if (of == std::string_view::npos) return std::nullopt;
  const auto day = day_of_ordinal(rest.substr(0, of));
  if (!day) return std::nullopt;
  const auto after = tn::en::words(rest.substr(of + 4));
  if (after.empty() || !month_name(after[0])) return std::nullopt;
  const std::string month = writtenMonth(original, after[0]);
  if (after.size() == 1) return *day + " " + month;
  const auto year = parse_year(joined(after, 1, after.size()));
  if (!year) return std::nullopt;
  return *day + " " + month + " " + std::to_string(*year);
}

std::optional<std::string> monthFirst(const std::vector<std::string>& words, const std::vector<std::string>& original) {
  if (words.size() < 2 || !month_name(words[0])) return std::nullopt;
  const std::string& month = original[0];
  // The whole rest is tried as a year first, so "may twenty twenty" becomes "may 2020" before
  // "twenty" can be taken as a day.
  if (const auto year = parse_year(joined(words, 1, words.size()))) return month + " " + std::to_string(*year);
  // An ordinal day may take up to three words, the shortest run first. A run counts only if
  // nothing or a year follows it, so "may fifth twenty twenty" splits after "fifth".
  for (std::size_t j = 1; j <= 3 && j < words.size(); ++j) {
    const auto day = day_of_ordinal(joined(words, 1, 1 + j));
    if (!day) continue;
    if (1 + j == words.size()) return month + " " + *day;
    if (const auto year = parse_year(joined(words, 1 + j, words.size()))) return month + " " + *day + " " + std::to_string(*year);
  }
  // A day said as a cardinal of one or two words ("may five", "may thirty one"), the longer first.
  for (std::size_t j = std::min<std::size_t>(2, words.size() - 1); j >= 1; --j) {
    const auto day = value(joined(words, 1, 1 + j));
    // Where two words make no day, the first word alone is tried, so "may five twenty twenty" can
    // be day 5 with the rest read as 2020.
    if (!day || *day < 1 || *day > 31) continue;
    if (1 + j == words.size()) return month + " " + std::to_string(*day);
    if (const auto year = parse_year(joined(words, 1 + j, words.size()))) {
      return month + " " + std::to_string(*day) + " " + std::to_string(*year);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> day_of_ordinal(std::string_view text) {
  const auto written = ordinal::parse(text);
  if (!written) return std::nullopt;
  std::string digits;
  for (const char c : *written) {
    if (tn::en::isDigit(c)) digits += c;
  }
  // The length is tested before std::stoi, which throws on an empty text and on a number too large
  // for int. "thirty second" gives 32 and is refused.
  if (digits.empty() || digits.size() > 2 || std::stoi(digits) < 1 || std::stoi(digits) > 31) return std::nullopt;
  return digits;
}

// Capitals do not matter, but the name must be whole: "jan" is no month here.
bool month_name(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};
  const std::string lower = quillory::text::toLower(word);
  return std::find(std::begin(kMonths), std::end(kMonths), lower) != std::end(kMonths);
}

// Tries a leading thousand, then a century word with the rest added ("nineteen eighty four" is
// 1900 + 84 = 1984), then one plain cardinal from 100 to 9999.
std::optional<int64_t> parse_year(std::string_view text) {
  const auto words = tn::en::words(text);
  if (words.empty()) return std::nullopt;
  if (startsWith(text, "two thousand")) {
    std::string rest = tn::en::trim(text.substr(12));
    while (startsWith(rest, "and ")) rest = tn::en::trim(rest.substr(4));
    if (rest.empty()) return 2000;
    // The result is returned even when it is nothing, so a rest that is no number below a thousand
    // is not tried again as a plain cardinal.
    return yearOf(2000, value(rest));
  }
  if (startsWith(text, "one thousand")) {
    const std::string rest = tn::en::trim(text.substr(12));
    if (rest.empty()) return 1000;
    return yearOf(1000, value(rest));
  }
  if (words.size() >= 2) {
    if (const auto century = lookUp(yearCenturies(), words[0])) {
      std::string rest = joined(words, 1, words.size());
      for (const std::string_view oh : {"oh ", "o "}) {
        if (startsWith(rest, oh)) {
          // The spoken zero is skipped: "nineteen oh five" reads just "five" and gives 1900 + 5 =
          // 1905.
          return yearOf(*century, value(rest.substr(oh.size())));
        }
      }
      // The second half is one number said whole ("eighty four", "twelve"), never digits said one
      // by one ("twenty one two" is no 2012).
      const auto restWords = tn::en::words(rest);
      const bool digitByDigit = restWords.size() >= 2 && std::all_of(restWords.begin(), restWords.end(), [](const auto& word) {
        return cardinal::digit_word_to_char(word).has_value();
      });
      if (const auto v = value(rest); v && *v < 100 && !digitByDigit) return *century + *v;
    }
  }
  const auto v = value(text);
  if (v && *v >= 100 && *v <= 9999) return v;
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view text) {
  // A hyphen joins the tens and units of a number as a blank does ("nineteen ninety-two"), as
  // the cardinal reads them.
  const std::string trimmed = cardinal::hyphens_as_blanks(quillory::text::trimmed(text));
  const std::string lower = quillory::text::toLower(trimmed);
  const auto words = tn::en::words(lower);
  const auto original = tn::en::words(trimmed);
  if (auto written = quarter(lower)) return written;
  if (auto written = era(lower)) return written;
  if (auto written = decade(lower)) return written;
  if (auto written = dayOfMonth(lower, original)) return written;
  // monthFirst takes the written month from original[0] by its place, so it is asked only when
  // lower-casing left the number of words unchanged.
  if (original.size() == words.size()) {
    if (auto written = monthFirst(words, original)) return written;
  }
  // parse_year would accept a plain cardinal such as "five hundred" as the year 500, so a bare
  // year must first open like one: with one or two thousand, or with a century word.
  const bool thousand = lower.size() >= 12 && (startsWith(lower, "two thousand") || startsWith(lower, "one thousand"));
  const bool twoWords = words.size() == 2 && isBareYearFirst(words[0]) && isBareYearSecond(words[1]);
  // From three words on the century word is enough, as in "twenty twenty one": 2000 + 21 = 2021.
  const bool longer = words.size() >= 3 && isBareYearFirst(words[0]);
  if (thousand || twoWords || longer) {
    if (const auto year = parse_year(lower)) return std::to_string(*year);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en::date
