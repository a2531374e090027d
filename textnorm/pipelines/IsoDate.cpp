#include "textnorm/pipelines/IsoDate.h"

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
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// Whether the byte is part of a number or joins one: a date beside it is no date of its own.
bool joinsDateFields(char c) { return isDateDigit(c) || c == '-' || c == '/' || c == '.' || c == ':'; }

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
