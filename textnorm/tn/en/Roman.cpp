/*
 * Converts roman numerals both ways and speaks them in two settings. The class grammar takes a
 * whole span and decides from the word before the numeral whether it becomes a cardinal or an
 * ordinal. The pre-pass scans running text for list markers, first collecting the candidates and
 * then rewriting them, since a lone candidate faces a stricter test than several. Both lean on the
 * reader for 1 to 39, and the full-range reader checks its result by writing the numeral again.
 */
#include "textnorm/tn/en/Roman.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"

#include <algorithm>
#include <array>
#include <vector>

namespace textnorm::tn::en::roman {
namespace {

// Descending, with the subtractive pairs as steps of their own, so that taking the largest step
// that fits yields the canonical form.
constexpr std::array<std::pair<uint32_t, std::string_view>, 13> kNumerals = {{
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
}};

uint32_t letterValue(char c) {
  switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

bool isSectionWord(std::string_view word) {
  const std::string lower = lowerAscii(word);
  return std::find(kSectionWords.begin(), kSectionWords.end(), lower) != kSectionWords.end();
}

// L, C, D and M are left out because the numerals up to 39 do not use them.
bool isRomanLetter(char32_t c) { return std::u32string_view(U"IVXivx").find(c) != std::u32string_view::npos; }
bool isLetterOrDigit(char32_t c) { return quillory::text::isLetter(c) || quillory::text::isNumber(c); }

// One list marker found in the text: start and end count scalars, not bytes, and end is one past
// the numeral.
struct Candidate {
  std::size_t start, end;
  uint32_t value;
  bool lower;
  std::u32string run;
};

// Tells whether the run [start, end) stands where a list marker would. Full parentheses decide
// alone: "(iv)" passes, but "f(x)" fails on the letter before the bracket. Otherwise the run needs
// a "." followed by white space, or a ")" with no letter or digit after it, and must then open a
// line or follow punctuation and a blank, as in "first, ii) second".
bool listContext(const std::u32string& t, std::size_t start, std::size_t end) {
  const bool before = start > 0, after = end < t.size();
  if (before && after && t[start - 1] == U'(' && t[end] == U')') {
    const bool leftOk = start < 2 || !quillory::text::isLetter(t[start - 2]);
    const bool rightOk = end + 1 >= t.size() || !isLetterOrDigit(t[end + 1]);
    return leftOk && rightOk;
  }
  if (!after) return false;
  const bool right = (t[end] == U'.' && end + 1 < t.size() && quillory::text::isWhiteSpace(t[end + 1])) ||
                     (t[end] == U')' && (end + 1 == t.size() || !isLetterOrDigit(t[end + 1])));
  if (!right) return false;
  // Indentation by blanks and tabs still counts as the start of a line.
  std::size_t back = start;
  while (back > 0 && (t[back - 1] == U' ' || t[back - 1] == U'\t')) --back;
  if (back == 0 || t[back - 1] == U'\n' || t[back - 1] == U'\r') return true;
  return start >= 2 && quillory::text::isWhiteSpace(t[start - 1]) &&
         std::u32string_view(U",.:;").find(t[start - 2]) != std::u32string_view::npos;
}

}  // namespace

std::optional<uint32_t> roman_value(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint32_t total = 0, largest = 0;
  const std::string upper = upperAscii(text);
  // Read from the right, a letter smaller than the largest so far is subtracted: "XIV" goes 5,
  // then 5 - 1 = 4, then 4 + 10 = 14.
  for (auto c = upper.rbegin(); c != upper.rend(); ++c) {
    const uint32_t value = letterValue(*c);
    if (value == 0) return std::nullopt;
    if (value < largest) {
      // The clamp keeps the unsigned total from wrapping below zero on runs such as "IIIIIIV".
      total -= std::min(total, value);
    } else {
      total += value;
      largest = value;
    }
  }
  // Writing the total back rejects forms the sum alone accepts: "IC" sums to 99, whose numeral is
  // "XCIX". The range test comes first and bounds the work of to_roman.
  if (total < 1 || total > 3999 || to_roman(total) != upper) return std::nullopt;
  return total;
}

std::string to_roman(uint32_t value) {
  std::string numeral;
  // 1994 takes M, CM, XC and IV in turn. Zero yields an empty string.
  for (const auto& [step, symbol] : kNumerals) {
    while (value >= step) {
      numeral += symbol;
      value -= step;
    }
  }
  return numeral;
}

std::optional<uint32_t> small_roman_value(std::string_view text) {
  const std::string upper = upperAscii(text);
  std::size_t tens = 0;
  while (tens < upper.size() && upper[tens] == 'X') ++tens;
  if (tens > 3) return std::nullopt;
  // The index is the value of the units. The empty first entry lets "XX" through as 20, and leaves
  // empty input at 0, which is refused below.
  static constexpr std::array<std::string_view, 10> kUnits = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  const auto rest = std::string_view(upper).substr(tens);
  const auto unit = std::find(kUnits.begin(), kUnits.end(), rest);
  if (unit == kUnits.end()) return std::nullopt;
  const auto value = static_cast<uint32_t>(tens * 10 + static_cast<std::size_t>(unit - kUnits.begin()));
  if (value == 0) return std::nullopt;
  return value;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  const auto allUpper = [](std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isUpper); };
  // The world wars are numbered, not ranked: "World War II" is "World War two".
  if (startsWith(text, kWorldWar) && allUpper(std::string_view(text).substr(kWorldWar.size()))) {
    const auto value = small_roman_value(std::string_view(text).substr(kWorldWar.size()));
    // A numeral outside 1 to 39 ends the parse here instead of trying the rules below.
    return value ? std::optional<std::string>(text.substr(0, kWorldWar.size()) + number_to_words(*value)) : std::nullopt;
  }
  const auto space = text.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::string head = text.substr(0, space);
  const std::string tail = trim(std::string_view(text).substr(space + 1));
  const auto allLower = [](std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isLower); };
  if (isSectionWord(head)) {
    std::optional<uint32_t> value;
    // Capitals may go up to 3999, small letters up to 39: "part mix" stays unread although "MIX"
    // is 1009. Mixed case gives no value.
    if (allUpper(tail)) value = roman_value(tail);
    else if (allLower(tail)) value = small_roman_value(tail);
    if (!value) return std::nullopt;
    return head + " " + number_to_words(*value);
  }
  const bool name = head.size() >= 2 && isUpper(head[0]) && allLower(std::string_view(head).substr(1));
  // A one-letter tail is left alone, so "Henry V" gives nothing.
  if (name && tail.size() >= 2 && allUpper(tail)) {
    // Only the numbers of kings and popes (up to 39): a capitalised word before "DC", "MD" or
    // "XL" is a place, a doctor or a size, never the six hundredth of its name.
    if (const auto value = small_roman_value(tail)) return head + " " + ordinal::number_to_ordinal_words(*value);
  }
  return std::nullopt;
}

std::string spell_enumerators(std::string_view text) {
  const std::u32string t = quillory::text::scalars(text);
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < t.size();) {
    if (!isRomanLetter(t[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < t.size() && isRomanLetter(t[end])) ++end;
    const std::u32string run = t.substr(i, end - i);
    const bool lower = std::all_of(run.begin(), run.end(), [](char32_t c) { return c >= U'a'; });
    const bool upper = std::all_of(run.begin(), run.end(), [](char32_t c) { return c < U'a'; });
    std::string ascii;
    // The cast loses nothing, as a run holds ASCII letters alone.
    for (const char32_t c : run) ascii += static_cast<char>(c);
    // The longest numeral up to 39 is "XXXVIII" with seven letters, so the length limit drops no
    // valid one.
    if ((lower || upper) && ascii.size() < 8 && listContext(t, i, end)) {
      if (const auto value = small_roman_value(ascii)) candidates.push_back({i, end, *value, lower, run});
    }
    i = end;
  }
  if (candidates.empty()) return std::string(text);
  if (candidates.size() == 1) {
    const auto& only = candidates.front();
    const bool onlyX = std::all_of(only.run.begin(), only.run.end(), [](char32_t c) { return c == U'x'; });
    // A single marker is weak evidence of a list: "i." and "iv." are spoken, but a lone "v.",
    // "x.", "xx." or any capital numeral stays. With two or more candidates all are replaced.
    const bool replace = only.lower && (only.run == U"i" || (only.run.size() >= 2 && !onlyX));
    if (!replace) return std::string(text);
  }
  std::string out;
  std::size_t at = 0;
  // Candidates are in text order and do not overlap, so one forward pass copies the text between
  // them. The marks around a numeral stay: "ii)" -> "two)".
  for (const auto& candidate : candidates) {
    for (; at < candidate.start; ++at) quillory::text::appendUtf8(out, t[at]);
    out += number_to_words(candidate.value);
    at = candidate.end;
  }
  for (; at < t.size(); ++at) quillory::text::appendUtf8(out, t[at]);
  return out;
}

}  // namespace textnorm::tn::en::roman
