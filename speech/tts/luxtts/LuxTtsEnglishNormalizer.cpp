/*
 * Rewrites English text so that numbers, money, fractions, percentages, ordinals and common
 * abbreviations are spelled out as words. Text passes through a fixed chain: punctuation is
 * mapped, abbreviations are expanded, then a series of regular expressions handles the numeric
 * forms from the most specific to bare digits. Each step works on the output of the one before,
 * and some leave digits behind on purpose for the last step, so the order is part of the
 * behaviour. The compiled patterns are the only shared state and are not changed after their
 * construction.
 */
#include "speech/tts/luxtts/LuxTtsEnglishNormalizer.h"

#include <unicode/regex.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "speech/tts/frontend/text/IcuPattern.h"

namespace sonwick::LuxTtsEnglishNormalizer {
namespace {

using Groups = std::vector<std::string>;  // group 0 is the whole match; absent groups are empty

// Applied from top to bottom, each entry to the result of those before it. Three ideographic full
// stops first become "..." and then, through the last entry, one ellipsis, so that entry has to
// stay behind the full stop's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kPunctuation{{
    {"\uFF0C", ","}, {"\u3002", "."}, {"\uFF01", "!"}, {"\uFF1F", "?"}, {"\uFF1B", ";"},
    {"\uFF1A", ":"}, {"\u3001", ","}, {"\u2018", "'"}, {"\u201C", "\""}, {"\u201D", "\""},
    {"\u2019", "'"}, {"\u22EF", "\u2026"}, {"\u00B7\u00B7\u00B7", "\u2026"},
    {"\u30FB\u30FB\u30FB", "\u2026"}, {"...", "\u2026"},
}};

// Matched as whole words in either case. A following period is not part of the match and stays:
// "Dr." becomes "doctor.". The "st" of "1st" is not touched, as there is no word boundary between
// a digit and a letter.
constexpr std::array<std::pair<const char*, const char*>, 20> kAbbreviations{{
    {"mrs", "misess"}, {"mr", "mister"}, {"dr", "doctor"}, {"st", "saint"}, {"co", "company"},
    {"jr", "junior"}, {"maj", "major"}, {"gen", "general"}, {"drs", "doctors"}, {"rev", "reverend"},
    {"lt", "lieutenant"}, {"hon", "honorable"}, {"sgt", "sergeant"}, {"capt", "captain"},
    {"esq", "esquire"}, {"ltd", "limited"}, {"col", "colonel"}, {"ft", "fort"}, {"etc", "et cetera"},
    {"btw", "by the way"},
}};

constexpr std::array<std::string_view, 20> kOnes{
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two entries are unused because values below 20 come from
// kOnes.
constexpr std::array<std::string_view, 10> kTens{"", "", "twenty", "thirty", "forty", "fifty",
                                                 "sixty", "seventy", "eighty", "ninety"};
// Must stay in descending order: numberToWords takes the largest scale first and passes the
// remainder on.
constexpr std::array<std::pair<std::int64_t, std::string_view>, 4> kScales{{
    {1'000'000'000'000, "trillion"}, {1'000'000'000, "billion"}, {1'000'000, "million"}, {1'000, "thousand"}}};
// Cardinals whose ordinal is not formed by adding "th" or by turning a final "y" into "ieth".
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kOrdinalExceptions{{
    {"one", "first"}, {"two", "second"}, {"three", "third"}, {"five", "fifth"},
    {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"}}};

// Decimal digits into a signed 64-bit value; nothing for an empty run, another character or a
// value beyond the range.
std::optional<std::int64_t> parseInt(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tested before multiplying, so the signed value cannot overflow. The largest value, ending in
    // 5807, still passes; one ending in 5808 is refused.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Scans the input only, so replaced text is not searched again. `from` must not be empty, or the
// position would not advance.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out.append(to);
  }
  out.append(text, at);
  return out;
}

// Every non-overlapping match of `pattern` in `text`, leftmost first, replaced by `build`.
std::string replaceMatches(const icu::RegexPattern& pattern, const std::string& text,
                           const std::function<std::string(const Groups&)>& build) {
  // The matcher refers to this string instead of copying it, so it has to outlive the matcher.
  // Match positions are UTF-16 units of it, not bytes of `text`.
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
  // Without a matcher the text is returned unchanged.
  if (U_FAILURE(status)) return text;
  icu::UnicodeString out;
  int32_t copied = 0;
  while (matcher->find(status) && U_SUCCESS(status)) {
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    out.append(input, copied, start - copied);
    Groups groups;
    for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
      // A group that took no part in the match has a start of -1.
      groups.push_back(matcher->start(g, status) < 0 ? std::string() : icuPattern::utf8(matcher->group(g, status)));
    }
    out.append(icu::UnicodeString::fromUTF8(build(groups)));
    copied = end;
  }
  // Copies what follows the last match, or the whole text if there was none.
  out.append(input, copied, input.length() - copied);
  return icuPattern::utf8(out);
}

struct Patterns {
  std::vector<std::unique_ptr<icu::RegexPattern>> abbreviations;
  // Needs at least three characters, starting and ending with a digit, so a comma after a number
  // is left alone.
  std::unique_ptr<icu::RegexPattern> thousands = icuPattern::compile("[0-9][0-9\\,]+[0-9]");
  std::unique_ptr<icu::RegexPattern> pounds = icuPattern::compile("\u00A3([0-9\\,]*[0-9]+)");
  // Has to end in a digit, which keeps the full stop of a sentence ending in "$5." out of the
  // amount.
  std::unique_ptr<icu::RegexPattern> dollars = icuPattern::compile("\\$([0-9\\.\\,]*[0-9]+)");
  std::unique_ptr<icu::RegexPattern> fraction = icuPattern::compile("([0-9]+)/([0-9]+)");
  std::unique_ptr<icu::RegexPattern> decimal = icuPattern::compile("[0-9]+\\.[0-9]+");
  std::unique_ptr<icu::RegexPattern> percent = icuPattern::compile("[0-9\\.\\,]*[0-9]+%");
  std::unique_ptr<icu::RegexPattern> ordinal = icuPattern::compile("[0-9]+(st|nd|rd|th)");
  std::unique_ptr<icu::RegexPattern> number = icuPattern::compile("[0-9]+");

  // Keeps the patterns in the order of kAbbreviations; normalize pairs the two by index.
  Patterns() {
    for (const auto& [abbreviation, expansion] : kAbbreviations) {
      abbreviations.push_back(
          icuPattern::compile((std::string("\\b") + abbreviation + "\\b").c_str(), UREGEX_CASE_INSENSITIVE));
    }
  }
};

// Compiled on the first call and reused. Initialisation of a local static is thread-safe, and each
// replacement creates its own matcher for the match state.
const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::string spaced(std::string_view words) { return " " + std::string(words) + " "; }

}  // namespace

// Negative values read as zero. Groups of thousands are joined by commas: 1,234,567 gives "one
// million, two hundred thirty-four thousand, five hundred sixty-seven".
std::string numberToWords(std::int64_t n) {
  if (n < 0) n = 0;
  if (n < 20) return std::string(kOnes[static_cast<std::size_t>(n)]);
  if (n < 100) {
    std::string words(kTens[static_cast<std::size_t>(n / 10)]);
    if (n % 10 != 0) words += "-" + std::string(kOnes[static_cast<std::size_t>(n % 10)]);
    return words;
  }
  if (n < 1000) {
    std::string words = std::string(kOnes[static_cast<std::size_t>(n / 100)]) + " hundred";
    if (n % 100 != 0) words += " " + numberToWords(n % 100);
    return words;
  }
  std::vector<std::string> parts;
  std::int64_t rest = n;
  for (const auto& [value, word] : kScales) {
    if (rest >= value) {
      // The count before a scale word goes through the same function, so a count of trillions
      // above 999 is itself split into scales.
      parts.push_back(numberToWords(rest / value) + " " + std::string(word));
      rest %= value;
    }
  }
  if (rest > 0) parts.push_back(numberToWords(rest));
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? ", " : "") + parts[i];
  return joined;
}

// Reads 1001 to 2999 in pairs, as years are spoken: 1984 is "nineteen eighty-four", 1905 "nineteen
// oh five", 1900 "nineteen hundred". 2000 to 2009 are tested first to get "two thousand five"
// instead of "twenty oh five". The spaces around the result separate it from adjoining letters and
// may double existing ones.
std::string readNumber(std::int64_t n) {
  if (n == 2000) return " two thousand ";
  if (n > 2000 && n < 2010) return " two thousand " + numberToWords(n - 2000) + " ";
  if (n >= 1001 && n <= 2999) {
    const std::int64_t low = n % 100;
    if (low == 0) return " " + numberToWords(n / 100) + " hundred ";
    if (low < 10) return " " + numberToWords(n / 100) + " oh " + numberToWords(low) + " ";
    return " " + numberToWords(n / 100) + " " + numberToWords(low) + " ";
  }
  return spaced(numberToWords(n));
}

// Only the last word changes, and its separator is kept: "twenty-one" becomes "twenty-first",
// "thirty" becomes "thirtieth".
std::string ordinalWords(const std::string& words) {
  const std::size_t cut = words.find_last_of(" -");
  const std::string prefix = cut == std::string::npos ? std::string() : words.substr(0, cut);
  const std::string last = cut == std::string::npos ? words : words.substr(cut + 1);
  std::string ord;
  for (const auto& [cardinal, ordinal] : kOrdinalExceptions) {
    if (last == cardinal) ord = ordinal;
  }
  if (ord.empty()) ord = !last.empty() && last.back() == 'y' ? last.substr(0, last.size() - 1) + "ieth" : last + "th";
  return prefix.empty() ? ord : prefix + words[cut] + ord;
}

// Returns digits, not words; the final number pass of normalizeNumbers spells them out. "3.50"
// gives "3 dollars, 50 cents", and ".50" gives "50 cents" because an empty dollar part counts as
// 0.
std::string expandDollars(std::string_view amount) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t dot = amount.find('.', at);
    parts.push_back(amount.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  // Two or more dots do not make an amount, so the text is kept as written before "dollars".
  if (parts.size() >= 3) return " " + std::string(amount) + " dollars ";
  const std::int64_t dollars = parseInt(parts[0]).value_or(0);
  const std::int64_t cents = parts.size() == 2 && !parts[1].empty() ? parseInt(parts[1]).value_or(0) : 0;
  const std::string dollarUnit = dollars == 1 ? "dollar" : "dollars";
  const std::string centUnit = cents == 1 ? "cent" : "cents";
  if (dollars != 0 && cents != 0) {
    return " " + std::to_string(dollars) + " " + dollarUnit + ", " + std::to_string(cents) + " " + centUnit + " ";
  }
  if (dollars != 0) return " " + std::to_string(dollars) + " " + dollarUnit + " ";
  if (cents != 0) return " " + std::to_string(cents) + " " + centUnit + " ";
  return " zero dollars ";
}

// Halves and quarters have words of their own, with the singular cases tested first; other
// denominators are read as ordinals, so 1/3 is "one third".
std::string expandFraction(std::int64_t numerator, std::int64_t denominator) {
  if (numerator == 1 && denominator == 2) return " one half ";
  if (numerator == 1 && denominator == 4) return " one quarter ";
  if (denominator == 4) return " " + numberToWords(numerator) + " quarters ";
  if (denominator == 2) return " " + numberToWords(numerator) + " halves ";
  return " " + numberToWords(numerator) + " " + ordinalWords(numberToWords(denominator)) + " ";
}

// The value alone decides the ending; the written suffix is ignored. Digits too large for 64 bits
// return the match unchanged.
std::string expandOrdinal(std::string_view match) {
  std::size_t digits = 0;
  while (digits < match.size() && match[digits] >= '0' && match[digits] <= '9') ++digits;
  const auto value = parseInt(match.substr(0, digits));
  if (!value) return std::string(match);
  return ordinalWords(numberToWords(*value));
}

std::string normalizeNumbers(std::string_view text) {
  const Patterns& p = patterns();
  std::string out(text);
  // Grouping commas go first, so that the later patterns and parseInt see plain digits: "$1,000"
  // becomes "$1000".
  out = replaceMatches(*p.thousands, out, [](const Groups& g) { return replaceAll(g[0], ",", ""); });
  out = replaceMatches(*p.pounds, out, [](const Groups& g) { return g[1] + " pounds"; });
  // Has to precede the decimal pass, which would turn "$3.50" into "$3 point 50" and hide the
  // cents.
  out = replaceMatches(*p.dollars, out, [](const Groups& g) { return expandDollars(g[1]); });
  out = replaceMatches(*p.fraction, out, [](const Groups& g) {
    return expandFraction(parseInt(g[1]).value_or(0), parseInt(g[2]).value_or(1));
  });
  out = replaceMatches(*p.decimal, out, [](const Groups& g) { return replaceAll(g[0], ".", " point "); });
  // The decimal pass has already split "3.5%" into "3 point 5%", so this matches just "5%" and
  // yields "3 point 5 percent".
  out = replaceMatches(*p.percent, out, [](const Groups& g) { return replaceAll(g[0], "%", " percent"); });
  // Has to precede the bare number pass, which would read the 21 of "21st" as a cardinal and
  // strand the suffix.
  out = replaceMatches(*p.ordinal, out, [](const Groups& g) { return " " + expandOrdinal(g[0]) + " "; });
  // Spells out the digits that the passes above left or produced.
  out = replaceMatches(*p.number, out, [](const Groups& g) { return readNumber(parseInt(g[0]).value_or(0)); });
  return out;
}

std::string normalize(std::string_view text) {
  std::string out(text);
  // Runs before the number passes so that they meet ASCII marks: a full-width comma in "1，000"
  // becomes a plain one, which the thousands pattern can then remove.
  for (const auto& [from, to] : kPunctuation) out = replaceAll(std::move(out), from, to);
  const Patterns& p = patterns();
  for (std::size_t i = 0; i < kAbbreviations.size(); ++i) {
    const std::string expansion = kAbbreviations[i].second;
    out = replaceMatches(*p.abbreviations[i], out, [&](const Groups&) { return expansion; });
  }
  return normalizeNumbers(out);
}

}  // namespace sonwick::LuxTtsEnglishNormalizer
