/*
 * Turns a typed value into English words. The entry point, interpret, trims the value, picks a
 * reader by the lower-cased type name, and the reader extracts integers with one strict parser
 * before wording them through spellOut, ordinalWords or yearWords. Those three rest on a single
 * shared ICU spell-out formatter and small name tables. Most readers hand back the trimmed value
 * when they cannot make sense of it, so odd input is spoken as written.
 */
#include "speech/tts/frontend/text/SayAsInterpreter.h"

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <memory>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick::SayAsInterpreter {

namespace {

namespace text = quillory::text;

// The index is the number itself; slot 0 is a filler, since ordinalWords looks up 1 to 19 only.
const std::array<std::string_view, 20> ordinalNames = {
    "",           "first",      "second",     "third",       "fourth",     "fifth",     "sixth",
    "seventh",    "eighth",     "ninth",      "tenth",       "eleventh",   "twelfth",   "thirteenth",
    "fourteenth", "fifteenth",  "sixteenth",  "seventeenth", "eighteenth", "nineteenth"};
// Slot 0 is a filler here too; dateWords checks for 1 to 12 before the lookup.
const std::array<std::string_view, 13> monthNames = {"",     "January", "February",  "March",   "April",
                                                     "May",  "June",    "July",      "August",  "September",
                                                     "October", "November", "December"};
const std::array<std::string_view, 10> digitNames = {"zero", "one", "two",   "three", "four",
                                                     "five", "six", "seven", "eight", "nine"};

bool isHorizontalSpace(char32_t c) { return c == U'\t' || text::isSpaceSeparator(c); }
std::string trimmed(std::string_view value) { return text::trimmedWhere(value, isHorizontalSpace); }

// A character is a number when its first scalar has a numeric type.
bool isNumberCharacter(std::string_view character) {
  const auto scalars = text::scalars(character);
  return !scalars.empty() && text::isNumber(scalars.front());
}

// The strict parse: an optional sign and one or more ASCII digits, nothing else, within 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view s) {
  // from_chars takes a minus but no plus, so the plus is removed first. Without the second test
  // "+-5" would then parse as -5.
  if (s.starts_with('+')) {
    s.remove_prefix(1);
    if (s.starts_with('-')) return std::nullopt;
  }
  if (s.empty() || s == "-") return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Overflow sets the error, while a trailing character as in "12a" only stops the parse early, so
  // both must be checked.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Signs, separators and letters drop out, so "1,000th" becomes "1000" and "-5" becomes "5".
// Numbers other than ASCII digits are kept and make parseInteger fail later.
std::string numberCharacters(std::string_view value) {
  std::string out;
  for (auto c : text::graphemes(value)) {
    if (isNumberCharacter(c)) out += c;
  }
  return out;
}

std::optional<std::string> formatterWords(std::int64_t n) {
  // Built once, on first use, and shared by all later calls. A failed construction is remembered
  // as null, and callers then fall back to digits.
  static const std::unique_ptr<icu::RuleBasedNumberFormat> formatter = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!formatter) return std::nullopt;
  icu::UnicodeString out;
  formatter->format(static_cast<int64_t>(n), out);
  if (out.isEmpty()) return std::nullopt;
  std::string words;
  out.toUTF8String(words);
  return words;
}

bool endsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

// Makes an ordinal from cardinal words by changing their ending, so 21 goes from "twenty-one" to
// "twenty-first". A replacement happens only if the words really end as expected; otherwise a
// plain "th" is added, as in "one hundredth".
std::string ordinalSuffix(std::string words, std::int64_t n) {
  const auto replaceEnd = [&](std::string_view ending, std::string_view replacement) {
    if (!endsWith(words, ending)) return false;
    words.replace(words.size() - ending.size(), ending.size(), replacement);
    return true;
  };
  // The teens are tested apart from the last digit: 112 ends in 2, but "twelve" does not end in
  // "two" and would otherwise become "twelveth".
  const auto hundredth = n % 100;
  if (hundredth == 11 || hundredth == 12 || hundredth == 13) {
    if (replaceEnd("eleven", "eleventh") || replaceEnd("twelve", "twelfth") || replaceEnd("thirteen", "thirteenth")) {
      return words;
    }
  } else {
    bool done = false;
    switch (n % 10) {
      case 0: done = replaceEnd("y", "ieth"); break;
      case 1: done = replaceEnd("one", "first"); break;
      case 2: done = replaceEnd("two", "second"); break;
      case 3: done = replaceEnd("three", "third"); break;
      case 5: done = replaceEnd("five", "fifth"); break;
      case 8: done = replaceEnd("eight", "eighth"); break;
      case 9: done = replaceEnd("nine", "ninth"); break;
      // 4, 6 and 7 need no change of spelling, as in "twenty-fourth".
      default: break;
    }
    if (done) return words;
  }
  return words + "th";
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

std::string spellOutCharacters(std::string_view value) {
  std::vector<std::string> parts;
  // Goes by grapheme, so a letter and its combining accent stay one part.
  for (auto c : text::graphemes(value)) parts.emplace_back(c);
  return join(parts);
}

// Keeps the numbers and "-" of the value. A comma or full stop is a grouping separator only
// before exactly three digits; any other one means the value is no plain integer (3.5 is not 35).
std::string cardinalWords(const std::string& value) {
  // Other characters are skipped, so "$42" reads as 42. A "-" is kept wherever it stands, so "5-3"
  // fails the parse and comes back unchanged.
  std::string kept;
  const auto chars = text::graphemes(value);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto c = chars[i];
    if (isNumberCharacter(c) || c == "-") {
      kept += c;
    } else if (c == "," || c == ".") {
      std::size_t digits = 0;
      while (i + 1 + digits < chars.size() && isNumberCharacter(chars[i + 1 + digits])) ++digits;
      // In "1,234" three digits follow the comma and "1" is already kept, giving 1234. In ".500"
      // nothing precedes the stop, so the value is returned as it is.
      if (digits != 3 || kept.empty()) return value;
    }
  }
  auto n = parseInteger(kept);
  if (!n) return value;
  if (auto words = formatterWords(*n)) return *words;
  return value;
}

std::string ordinalValue(const std::string& value) {
  auto n = parseInteger(numberCharacters(value));
  return n ? ordinalWords(*n) : value;
}

// Reads ASCII digits one by one and skips everything else, so "4-2" gives "four two" and a value
// without such digits gives an empty string.
std::string digitWords(std::string_view value) {
  std::vector<std::string> parts;
  for (auto c : text::graphemes(value)) {
    if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') parts.emplace_back(digitNames[static_cast<std::size_t>(c[0] - '0')]);
  }
  return join(parts);
}

// Runs of decimal digits, each with the byte offset just past it.
struct DigitRun {
  std::string digits;
  std::size_t end;
};
std::vector<DigitRun> digitRuns(std::string_view value) {
  std::vector<DigitRun> runs;
  const auto scalars = text::scalars(value);
  // Counts the bytes of the re-encoded scalars, which match offsets in the value as long as it is
  // well-formed UTF-8.
  std::size_t offset = 0;
  std::optional<DigitRun> current;
  for (char32_t c : scalars) {
    std::string utf8;
    text::appendUtf8(utf8, c);
    if (text::isDecimalDigit(c)) {
      if (!current) current = DigitRun{"", 0};
      current->digits += utf8;
      current->end = offset + utf8.size();
    } else if (current) {
      runs.push_back(*current);
      current.reset();
    }
    offset += utf8.size();
  }
  // A run that reaches the end of the value has no following character to close it.
  if (current) runs.push_back(*current);
  return runs;
}

// Takes the numbers in the order they were written and lets the format say which is which. An
// empty result means too few numbers or a month outside 1 to 12, and dateValue then returns the
// value. Extra numbers are ignored.
std::string dateWords(const std::vector<std::int64_t>& numbers, const std::string& fmt) {
  const auto month = [](std::int64_t k) -> std::optional<std::string> {
    if (k < 1 || k > 12) return std::nullopt;
    return std::string(monthNames[static_cast<std::size_t>(k)]);
  };
  const auto day = [](std::int64_t k) { return ordinalWords(k); };
  const auto year = [](std::int64_t k) { return yearWords(k); };
  const auto need = [&](std::size_t count) { return numbers.size() >= count; };
  // Inserts the month name at index `at` of the other parts. For "25/12/2024" as dmy, "December"
  // goes in at 1, between "twenty-fifth" and "twenty twenty-four".
  const auto with = [](std::optional<std::string> m, std::vector<std::string> parts, std::size_t at) {
    if (!m) return std::string();
    parts.insert(parts.begin() + static_cast<long>(at), *m);
    return join(parts);
  };
  if (fmt == "dmy") return need(3) ? with(month(numbers[1]), {day(numbers[0]), year(numbers[2])}, 1) : "";
  if (fmt == "ymd") return need(3) ? with(month(numbers[1]), {year(numbers[0]), day(numbers[2])}, 1) : "";
  if (fmt == "md") return need(2) ? with(month(numbers[0]), {day(numbers[1])}, 0) : "";
  if (fmt == "dm") return need(2) ? with(month(numbers[1]), {day(numbers[0])}, 1) : "";
  if (fmt == "y") return need(1) ? year(numbers[0]) : "";
  if (fmt == "m") return need(1) ? month(numbers[0]).value_or("") : "";
  if (fmt == "d") return need(1) ? day(numbers[0]) : "";
  // Any other format, including the default "mdy", is read as month, day, year.
  return need(3) ? with(month(numbers[0]), {day(numbers[1]), year(numbers[2])}, 0) : "";
}

std::string dateValue(const std::string& value, const std::optional<std::string>& format) {
  std::vector<std::int64_t> numbers;
  // Only digits form a run, so the hyphens in "2024-12-25" separate and never act as minus signs.
  for (const auto& run : digitRuns(value)) {
    if (auto n = parseInteger(run.digits)) numbers.push_back(*n);
  }
  if (numbers.empty()) return value;
  const auto words = dateWords(numbers, format ? text::toLower(*format) : "mdy");
  return words.empty() ? value : words;
}

// The first run of digits directly followed by `mark`, as an integer (0 when none parses).
std::int64_t markedNumber(std::string_view value, char mark) {
  for (const auto& run : digitRuns(value)) {
    if (run.end < value.size() && value[run.end] == mark) return parseInteger(run.digits).value_or(0);
  }
  return 0;
}

// For 5'30" the run before each mark gives 5 and 30, read as "five minutes thirty seconds". Zero
// stands for a missing part as well, so when both are zero the value is returned as written.
std::string durationWords(const std::string& value) {
  const auto minutes = markedNumber(value, '\'');
  const auto seconds = markedNumber(value, '"');
  std::vector<std::string> parts;
  if (minutes >= 1) parts.push_back(spellOut(minutes) + (minutes == 1 ? " minute" : " minutes"));
  if (seconds > 0) parts.push_back(spellOut(seconds) + (seconds == 1 ? " second" : " seconds"));
  return parts.empty() ? value : join(parts);
}

std::string clockWords(const std::string& value) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  while (start <= value.size()) {
    auto end = value.find(':', start);
    if (end == std::string::npos) end = value.size();
    if (end > start) {
      // A piece that is no plain integer is dropped: "2:30 pm" keeps only the 2 and is returned
      // unchanged below.
      if (auto n = parseInteger(trimmed(std::string_view(value).substr(start, end - start)))) numbers.push_back(*n);
    }
    start = end + 1;
  }
  if (numbers.size() < 2) return value;
  const auto h = numbers[0], m = numbers[1];
  if (m == 0) return spellOut(h) + " o'clock";
  // 14:05 reads "fourteen oh five". Numbers after the second are not read.
  if (m >= 1 && m <= 9) return spellOut(h) + " oh " + spellOut(m);
  return spellOut(h) + " " + spellOut(m);
}

std::string timeValue(const std::string& value) {
  // Quote marks are tested before the colon, so a value holding both is read as a duration.
  if (value.find('\'') != std::string::npos || value.find('"') != std::string::npos) return durationWords(value);
  if (value.find(':') != std::string::npos) return clockWords(value);
  return value;
}

std::vector<std::string> splitDroppingEmpty(std::string_view value, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // After the last piece, start becomes size + 1, which ends the loop.
  while (start <= value.size()) {
    auto end = value.find(separator, start);
    if (end == std::string_view::npos) end = value.size();
    if (end > start) pieces.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string fractionWords(std::int64_t n, std::int64_t d) {
  // Halves and quarters come first because ordinalWords would give "second" and "fourth". Other
  // denominators use the ordinal, as in "two thirds".
  if (d == 2) return n == 1 ? "one half" : spellOut(n) + " halves";
  if (d == 4) return n == 1 ? "one quarter" : spellOut(n) + " quarters";
  if (n == 1) return spellOut(1) + " " + ordinalWords(d);
  return spellOut(n) + " " + ordinalWords(d) + "s";
}

std::optional<std::string> simpleFraction(std::string_view value) {
  const auto pieces = splitDroppingEmpty(value, '/');
  if (pieces.size() != 2) return std::nullopt;
  auto n = parseInteger(trimmed(pieces[0]));
  auto d = parseInteger(trimmed(pieces[1]));
  // The denominator must be positive; the numerator may be zero or carry a sign.
  if (!n || !d || *d <= 0) return std::nullopt;
  return fractionWords(*n, *d);
}

std::string fractionValue(const std::string& value) {
  std::string spaced = value;
  for (char& c : spaced) {
    if (c == '+') c = ' ';
  }
  const auto pieces = splitDroppingEmpty(spaced, ' ');
  // A whole number and a fraction, so both "1 1/2" and "1+1/2" read "one and one half".
  if (pieces.size() == 2) {
    auto whole = parseInteger(pieces[0]);
    auto fraction = simpleFraction(pieces[1]);
    if (whole && fraction) return spellOut(*whole) + " and " + *fraction;
  }
  // Uses the value as written: "3 / 4" splits into three pieces above, but here it is cut at the
  // slash and trimmed, giving "three quarters".
  return simpleFraction(value).value_or(value);
}

}  // namespace

// Falls back to the digits themselves when the formatter is unavailable or gives nothing.
std::string spellOut(std::int64_t n) { return formatterWords(n).value_or(std::to_string(n)); }

std::string ordinalWords(std::int64_t n) {
  if (n >= 1 && n <= 19) return std::string(ordinalNames[static_cast<std::size_t>(n)]);
  auto words = formatterWords(n);
  if (!words) return std::to_string(n) + "th";
  return ordinalSuffix(*words, n);
}

// Multiples of a thousand read "N thousand" (1000 is "one thousand", not "ten hundred").
std::string yearWords(std::int64_t y) {
  // The rest of the function splits a four-digit year into two pairs; anything else is read as an
  // ordinary number.
  if (y < 1000 || y > 9999) return spellOut(y);
  const auto hi = y / 100, lo = y % 100;
  if (y % 1000 == 0) return spellOut(y / 1000) + " thousand";
  if (lo == 0) return spellOut(hi) + " hundred";
  // Must come before the "oh" rule, which would turn 2005 into "twenty oh five". 1905 does take
  // that rule and reads "nineteen oh five".
  if (y >= 2001 && y <= 2009) return "two thousand " + spellOut(lo);
  if (lo <= 9) return spellOut(hi) + " oh " + spellOut(lo);
  return spellOut(hi) + " " + spellOut(lo);
}

// An unknown type, or a year that does not parse, returns the content with its outer spaces, not
// the trimmed value. The format matters for dates only.
std::string interpret(std::string_view content, std::string_view interpretAs, const std::optional<std::string>& format) {
  const auto key = trimmed(text::toLower(interpretAs));
  const auto value = trimmed(content);
  if (key == "characters" || key == "spell-out") return spellOutCharacters(value);
  if (key == "cardinal" || key == "number") return cardinalWords(value);
  if (key == "ordinal") return ordinalValue(value);
  if (key == "year") {
    auto n = parseInteger(numberCharacters(value));
    return n ? yearWords(*n) : std::string(content);
  }
  if (key == "digits") return digitWords(value);
  if (key == "date") return dateValue(value, format);
  if (key == "time") return timeValue(value);
  if (key == "telephone") return digitWords(numberCharacters(value));
  if (key == "fraction") return fractionValue(value);
  return std::string(content);
}

}  // namespace sonwick::SayAsInterpreter
