#include "textnorm/pipelines/IsoDate.h"

#include "textnorm/tn/en/Date.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <optional>

namespace textnorm::fst {
namespace {

bool isDateDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the two or four digits at `at`.
int dateFieldAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Whether the ten bytes at `at` are a year-first date of a real day: "YYYY-MM-DD".
bool dateAt(std::string_view text, std::size_t at) {
  if (at + 10 > text.size() || text[at + 4] != '-' || text[at + 7] != '-') return false;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDateDigit(text[at + i])) return false;
  }
  const int year = dateFieldAt(text, at, 4), month = dateFieldAt(text, at + 5, 2), day = dateFieldAt(text, at + 8, 2);
  if (!tn::en::date::is_day_of_month(month, day)) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap || month != 2 || day != 29;
}

// Whether the byte is part of a number or joins one: a date beside it is no date of its own.
bool joinsDateFields(char c) { return isDateDigit(c) || c == '-' || c == '/' || c == '.' || c == ':'; }

// The word that ends at `end` in `text` (a colon after it left out), lowered, and where it begins.
struct WordBefore {
  std::string word;
  std::size_t start;
};
WordBefore wordEndingAt(std::string_view text, std::size_t end) {
  if (end > 0 && text[end - 1] == ':') --end;
  std::size_t start = end;
  while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n') --start;
  std::string word(text.substr(start, end - start));
  for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return {word, start};
}


// A German date with a year of two digits after a word that opens a date ("am 15.3.24", "vom
// 1.10.99", "Stand: 1.2.24"), at `at`: its day and month as written and the year's two digits,
// or nothing; and whether the words before it date what has happened ("Geboren am 5.5.55"). The
// grammars read a date's year of four digits only.
struct ShortYearDate {
  std::size_t length;        // of the date as written
  std::string_view dayMonth;  // "15.3."
  int year;                   // 24
  bool past;
};
std::optional<ShortYearDate> shortYearDateAt(std::string_view text, std::size_t at) {
  static constexpr std::string_view kOpeners[] = {"am", "vom", "zum", "bis", "ab", "seit", "den", "dem", "stand", "datum", "frist"};
  std::size_t word = at;
  while (word > 0 && text[word - 1] == ' ') --word;
  if (word == at || at == 0) return std::nullopt;
  const WordBefore opener = wordEndingAt(text, word);
  const bool past = std::find(std::begin(kGermanPastDateWords), std::end(kGermanPastDateWords), opener.word) != std::end(kGermanPastDateWords);
  const bool pastBefore = opener.start > 1 && text[opener.start - 1] == ' ' &&
                          std::find(std::begin(kGermanPastDateWords), std::end(kGermanPastDateWords), wordEndingAt(text, opener.start - 1).word) !=
                              std::end(kGermanPastDateWords);
  if (!past && std::find(std::begin(kOpeners), std::end(kOpeners), opener.word) == std::end(kOpeners)) return std::nullopt;
  std::size_t end = at;
  int fields[3] = {};
  std::size_t digits[3] = {};
  for (int field = 0; field < 3; ++field) {
    const std::size_t from = end;
    while (end < text.size() && isDateDigit(text[end]) && end - from < 3) ++end;
    digits[field] = end - from;
    if (digits[field] == 0 || digits[field] > 2) return std::nullopt;
    fields[field] = dateFieldAt(text, from, digits[field]);
    if (field < 2) {
      if (end >= text.size() || text[end] != '.') return std::nullopt;
      ++end;
    }
  }
  if (digits[2] != 2 || (end < text.size() && (joinsDateFields(text[end]) && !(text[end] == '.' && (end + 1 == text.size() || !isDateDigit(text[end + 1])))))) {
    return std::nullopt;
  }
  if (!tn::en::date::is_day_of_month(fields[1], fields[0])) return std::nullopt;
  return ShortYearDate{end - at, text.substr(at, end - at - 2), fields[2], past || pastBefore};
}

// The last two digits of this year.
int thisYearsTwoDigits() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  return (parts.tm_year + 1900) % 100;
}

}  // namespace

std::string with_day_first_dates(std::string_view text, std::string_view code) {
  const bool german = code == "de";
  if (!german && code != "es" && code != "fr" && code != "it" && code != "hi") return std::string(text);
  const char mark = german ? '.' : '/';
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool apart = (i == 0 || !joinsDateFields(text[i - 1])) &&
                       (i + 10 >= text.size() || (!isDateDigit(text[i + 10]) && text[i + 10] != '-' && text[i + 10] != '/'));
    // A two-digit year is of this century up to 68 and of the last from 69, as POSIX reads one;
    // a date of what has happened is of the last past this year.
    if (const auto date = german && (i == 0 || text[i - 1] == ' ') ? shortYearDateAt(text, i) : std::nullopt) {
      const bool lastCentury = date->year > 68 || (date->past && date->year > thisYearsTwoDigits());
      out.append(date->dayMonth).append(lastCentury ? "19" : "20").append(text.substr(i + date->length - 2, 2));
      i += date->length;
      continue;
    }
    if (apart && dateAt(text, i)) {
      out.append(text.substr(i + 8, 2)).push_back(mark);
      out.append(text.substr(i + 5, 2)).push_back(mark);
      out.append(text.substr(i, 4));
      i += 10;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace textnorm::fst
