/*
 * Rewrites numbers in English text as words by running regular expression passes over the whole
 * string, each working on what the last one left. Roman numerals go first from both entry points.
 * normalize then returns the library's result if it changed anything, and otherwise falls back on
 * the rule passes that normalizeWithRules runs directly. In a pass, the matches are collected
 * first and a rule is asked for each replacement; a rule that declines leaves its text as written,
 * possibly for a later pass.
 */
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/text/IcuPattern.h"
#include "speech/tts/frontend/text/SayAsInterpreter.h"

namespace sonwick::EnglishTextNormalizer {

namespace {

using icu::RegexPattern;
using icu::UnicodeString;
using Groups = std::vector<std::string>;
using Rule = std::function<std::optional<std::string>(const Groups&)>;
using icuPattern::utf8;

// The rules pick captures by number, so a change to the groups must be matched there. The number
// patterns share a lookbehind that refuses a start inside a longer token, and most also refuse a
// separator followed by a digit. In "1,234" the 1 fails on what follows and the 234 on the comma
// before it, so the text stays whole, while a full stop ending a sentence does no harm.
struct Patterns {
  std::unique_ptr<RegexPattern> parenthesised = icuPattern::compile(R"((?<!\p{L})\(([ivx]{1,7}|[IVX]{1,7})\)(?![\p{L}0-9]))");
  // Group 1 is the lead-in and group 3 the closing bracket or full stop; both are copied back
  // around the words. Multiline mode lets a marker start on any line.
  std::unique_ptr<RegexPattern> listMarker =
      icuPattern::compile(R"((^[ \t]*|[;:,.]\s)([ivx]{1,7}|[IVX]{1,7})(\)(?![\p{L}0-9])|\.(?=\s)))", UREGEX_MULTILINE);
  std::unique_ptr<RegexPattern> numeral = icuPattern::compile(R"(^(X{0,3})(IX|IV|V?I{0,3})$)");
  std::unique_ptr<RegexPattern> clockTime =
      icuPattern::compile(R"((?<![A-Za-z0-9.,:])(1[0-2]|[1-9]):([0-5][0-9])\s*([AaPp])(?:\.[Mm]\.?|[Mm])(?![A-Za-z]))");
  std::unique_ptr<RegexPattern> decade = icuPattern::compile(R"((?<![A-Za-z0-9.,:])'?([0-9]{4}|[0-9]{2})s(?![A-Za-z0-9]))");
  std::unique_ptr<RegexPattern> decimal =
      icuPattern::compile(R"((?<![A-Za-z0-9.,:])([0-9]+)\.([0-9]+)(?![A-Za-z0-9])(?![.,:][0-9]))");
  std::unique_ptr<RegexPattern> ordinal = icuPattern::compile(R"((?<![A-Za-z0-9.,:])([0-9]+)(st|nd|rd|th)(?![A-Za-z]))");
  std::unique_ptr<RegexPattern> leadingZero = icuPattern::compile(R"((?<![A-Za-z0-9.,:])(0[0-9]+)(?![A-Za-z0-9])(?![.,:][0-9]))");
  std::unique_ptr<RegexPattern> year = icuPattern::compile(R"((?<![A-Za-z0-9.,:])([0-9]{4})(?![A-Za-z0-9])(?![.,:][0-9]))");
  std::unique_ptr<RegexPattern> cardinal = icuPattern::compile(R"((?<![A-Za-z0-9.,:])([0-9]+)(?![A-Za-z0-9])(?![.,:][0-9]))");
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// Offsets count UTF-16 units of the ICU string, not bytes of the UTF-8 text. The groups are UTF-8
// copies with the whole match at index 0, so they outlive the matcher.
struct Match {
  int32_t start;
  int32_t end;
  Groups groups;
};

std::vector<Match> matches(const RegexPattern& pattern, const UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  std::vector<Match> found;
  if (U_FAILURE(status)) return found;
  while (matcher->find(status) && U_SUCCESS(status)) {
    Match match{matcher->start(status), matcher->end(status), {}};
    for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
      match.groups.push_back(matcher->start(g, status) < 0 ? std::string() : utf8(matcher->group(g, status)));
    }
    found.push_back(std::move(match));
  }
  return found;
}

// Each match is replaced by what the rule gives, or left. The matches were found on the text as it
// stands, so the result is put together in one pass, the text between them copied unchanged.
std::string replaceMatches(const RegexPattern& pattern, const std::string& text, const Rule& rule) {
  const auto unicode = UnicodeString::fromUTF8(text);
  const auto found = matches(pattern, unicode);
  if (found.empty()) return text;
  UnicodeString out;
  int32_t copied = 0;
  for (const auto& match : found) {
    if (auto replacement = rule(match.groups)) {
      out.append(unicode, copied, match.start - copied);
      out.append(UnicodeString::fromUTF8(*replacement));
      // A declined match leaves this position alone, so its text goes out with the next unchanged
      // stretch.
      copied = match.end;
    }
  }
  out.append(unicode, copied, unicode.length() - copied);
  return utf8(out);
}

bool containsNumber(std::string_view reading) {
  for (char32_t c : quillory::text::scalars(reading)) {
    if (quillory::text::isNumber(c)) return true;
  }
  return false;
}

std::string hyphensToSpaces(std::string s) {
  for (char& c : s) {
    if (c == '-') c = ' ';
  }
  return s;
}

// A reading with digits left in it means the interpreter fell back to them: no replacement.
std::optional<std::string> read(const std::string& content, const char* kind, bool hyphens = true) {
  auto reading = SayAsInterpreter::interpret(content, kind);
  if (hyphens) reading = hyphensToSpaces(reading);
  if (containsNumber(reading)) return std::nullopt;
  return reading;
}

// The whole string has to be consumed and fit in 64 bits: twenty nines overflow and give none, and
// the rules that parse first then leave the number as written.
std::optional<std::int64_t> parseInteger(std::string_view s) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The value of a Roman numeral candidate, 1 to 39, or none.
std::optional<int> numeralValue(const std::string& candidate) {
  const auto found = matches(*patterns().numeral, UnicodeString::fromUTF8(quillory::text::toUpper(candidate)));
  if (found.empty()) return std::nullopt;
  static const std::pair<const char*, int> units[] = {{"", 0},    {"I", 1},   {"II", 2},   {"III", 3}, {"IV", 4},
                                                      {"V", 5},   {"VI", 6},  {"VII", 7},  {"VIII", 8}, {"IX", 9}};
  for (const auto& [name, unit] : units) {
    if (found[0].groups[2] == name) {
      // The tens are the count of X, the units come from the table: "xxiv" splits into XX and IV,
      // giving 20 + 4 = 24.
      const int value = 10 * static_cast<int>(found[0].groups[1].size()) + unit;
      // The pattern also matches an empty string, whose value would be 0.
      if (value >= 1) return value;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Lower case, and "i" or two letters or more that are not all "x".
bool confidentNumeral(const std::string& candidate) {
  if (quillory::text::toLower(candidate) != candidate) return false;
  if (candidate == "i") return true;
  return candidate.size() >= 2 && candidate.find_first_not_of('x') != std::string::npos;
}

// Forcing skips only the test of how the candidate looks, not its value, so "iiii" is refused
// either way.
std::optional<std::string> numeralWords(const std::string& candidate, bool force) {
  if (!force && !confidentNumeral(candidate)) return std::nullopt;
  auto value = numeralValue(candidate);
  if (!value) return std::nullopt;
  return read(std::to_string(*value), "cardinal");
}

// Counts the valid numerals in the whole text before replacing any, because two or more vouch for
// each other. "(IV)" alone stays as written, since upper case could be initials, but in "(IV) and
// (x)" the count is 2 and both are read. A lone one must pass confidentNumeral.
std::string romanNumerals(const std::string& text) {
  int count = 0;
  for (const auto& match : matches(*patterns().parenthesised, UnicodeString::fromUTF8(text))) {
    if (numeralValue(match.groups[1])) ++count;
  }
  for (const auto& match : matches(*patterns().listMarker, UnicodeString::fromUTF8(text))) {
    if (numeralValue(match.groups[2])) ++count;
  }
  if (count == 0) return text;
  const bool force = count >= 2;
  auto out = replaceMatches(*patterns().parenthesised, text, [&](const Groups& g) -> std::optional<std::string> {
    auto words = numeralWords(g[1], force);
    if (!words) return std::nullopt;
    return "(" + *words + ")";
  });
  return replaceMatches(*patterns().listMarker, out, [&](const Groups& g) -> std::optional<std::string> {
    auto words = numeralWords(g[2], force);
    if (!words) return std::nullopt;
    return g[1] + *words + g[3];
  });
}

// Only the last word takes the plural, so "nineteen ninety" becomes "nineteen nineties". Splitting
// and joining also reduces runs of spaces to one.
std::string plural(const std::string& reading) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= reading.size()) {
    auto end = reading.find(' ', start);
    if (end == std::string::npos) end = reading.size();
    if (end > start) words.push_back(reading.substr(start, end - start));
    start = end + 1;
  }
  if (words.empty()) return reading;
  auto& last = words.back();
  if (last.ends_with('y')) {
    last.replace(last.size() - 1, 1, "ies");
  } else {
    last += "s";
  }
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Order matters among the last three passes, whose patterns overlap: "0123" fits all of them and
// "1999" fits both year and cardinal, so the plain cardinal has to come last. The earlier shapes
// are ones those three refuse, so a clock time or decimal whose rule declines is not read in
// pieces later.
std::string rulePasses(std::string text) {
  const auto& p = patterns();
  text = replaceMatches(*p.clockTime, text, [](const Groups& g) -> std::optional<std::string> {
    auto reading = read(g[1] + ":" + g[2], "time");
    if (!reading) return std::nullopt;
    return *reading + (quillory::text::toLower(g[3]) == "p" ? " p m" : " a m");
  });
  text = replaceMatches(*p.decade, text, [](const Groups& g) -> std::optional<std::string> {
    const auto& digits = g[1];
    auto n = parseInteger(digits);
    // "1995s" fails on its last digit and "00s" on its value, so both stay as written.
    if (!digits.ends_with('0') || !n || *n == 0) return std::nullopt;
    auto reading = read(digits, digits.size() == 4 ? "year" : "cardinal");
    if (!reading || reading->empty()) return std::nullopt;
    return plural(*reading);
  });
  text = replaceMatches(*p.decimal, text, [](const Groups& g) -> std::optional<std::string> {
    auto whole = read(g[1], "cardinal");
    auto fraction = read(g[2], "digits");
    if (!whole || !fraction) return std::nullopt;
    return *whole + " point " + *fraction;
  });
  text = replaceMatches(*p.ordinal, text, [](const Groups& g) -> std::optional<std::string> {
    auto n = parseInteger(g[1]);
    if (!n) return std::nullopt;
    // The last two digits are checked before the last one, because 11 to 13 take "th": 112 leaves
    // 12 and expects "th", while 22 expects "nd".
    const auto hundredth = *n % 100, tenth = *n % 10;
    const char* expected = (hundredth == 11 || hundredth == 12 || hundredth == 13) ? "th"
                           : tenth == 1                                            ? "st"
                           : tenth == 2                                            ? "nd"
                           : tenth == 3                                            ? "rd"
                                                                                   : "th";
    // A wrong suffix, as in "21th", leaves the token alone for good, since the later patterns
    // refuse digits followed by a letter.
    if (quillory::text::toLower(g[2]) != expected) return std::nullopt;
    return read(g[1], "ordinal");
  });
  text = replaceMatches(*p.leadingZero, text, [](const Groups& g) { return read(g[1], "digits", false); });
  text = replaceMatches(*p.year, text, [](const Groups& g) -> std::optional<std::string> {
    auto n = parseInteger(g[1]);
    // Four digits outside this range, such as 2100, go on to the cardinal pass.
    if (!n || *n < 1000 || *n > 2099) return std::nullopt;
    return read(g[1], "year");
  });
  return replaceMatches(*p.cardinal, text, [](const Groups& g) { return read(g[1], "cardinal"); });
}

}  // namespace

std::string normalizeWithRules(std::string_view text) { return rulePasses(romanNumerals(std::string(text))); }

std::string normalize(std::string_view text, const NemoTextNormalizer::LibraryCall& library) {
  const auto numerals = romanNumerals(std::string(text));
  auto spoken = NemoTextNormalizer::normalize(numerals, "en", library);
  // Any change counts as a full answer, so the rules do not touch digits the library left in.
  // Comparing with the numerals' output, not the original text, keeps a changed numeral from
  // passing for library work.
  if (spoken != numerals) return spoken;
  return rulePasses(numerals);
}

bool isAcronym(std::string_view word) {
  const auto bounds = quillory::text::graphemeBoundaries(word);
  // The boundaries include both ends, so n characters give n + 1 of them.
  const auto count = bounds.size() - 1;
  if (count < 2 || count > 5) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // A character of more than one byte cannot be an ASCII letter, and this also rejects a capital
    // followed by a combining accent.
    if (bounds[i + 1] - bounds[i] != 1) return false;
    const char c = word[bounds[i]];
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

const std::set<std::string>& letterNameOverrides() {
  static const std::set<std::string> words = {"AI", "US"};
  return words;
}

}  // namespace sonwick::EnglishTextNormalizer
