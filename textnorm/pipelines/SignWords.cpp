#include "textnorm/pipelines/SignWords.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CodeWord.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace textnorm::fst {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The language's words for the signs: a degree in the singular and the plural, the articles after
// which a degree sign is an ordinal's, and the word for "per" with the words of the units a price
// is given for, in the order of `kUnitSigns`.
constexpr std::size_t kUnits = 12;
struct SignWords {
  std::string_view code;
  std::string_view degree, degrees;
  bool singularBelowTwo;
  std::vector<std::string_view> ordinalArticles;
  std::string_view per;
  std::array<std::string_view, kUnits> units;
};

constexpr std::array<std::string_view, kUnits> kUnitSigns = {"kg", "g", "l", "m", "km", "m²", "qm", "h", "Std.", "min", "t", "kWh"};

const SignWords* wordsOf(std::string_view code) {
  static const SignWords kWords[] = {
      {"de", "Grad", "Grad", false, {}, "pro",
       {"Kilogramm", "Gramm", "Liter", "Meter", "Kilometer", "Quadratmeter", "Quadratmeter", "Stunde", "Stunde", "Minute", "Tonne", "Kilowattstunde"}},
      {"es", "grado", "grados", false, {"el", "la", "los", "las", "del", "al"}, "por",
       {"kilo", "gramo", "litro", "metro", "kilómetro", "metro cuadrado", "metro cuadrado", "hora", "hora", "minuto", "tonelada", "kilovatio hora"}},
      {"fr", "degré", "degrés", true, {}, "par",
       {"kilo", "gramme", "litre", "mètre", "kilomètre", "mètre carré", "mètre carré", "heure", "heure", "minute", "tonne", "kilowattheure"}},
      {"it", "grado", "gradi", false, {"il", "lo", "la", "l'", "i", "gli", "le", "del", "dello", "della", "dell'", "al", "allo", "alla", "all'", "nel", "nella", "nell'", "dal", "sul"}, "per",
       {"chilo", "grammo", "litro", "metro", "chilometro", "metro quadrato", "metro quadrato", "ora", "ora", "minuto", "tonnellata", "chilowattora"}},
      {"hi", "डिग्री", "डिग्री", false, {}, "प्रति",
       {"किलो", "ग्राम", "लीटर", "मीटर", "किलोमीटर", "वर्ग मीटर", "वर्ग मीटर", "घंटा", "घंटा", "मिनट", "टन", "किलोवाट घंटा"}},
  };
  const auto found = std::find_if(std::begin(kWords), std::end(kWords), [&](const SignWords& w) { return w.code == code; });
  return found == std::end(kWords) ? nullptr : found;
}

// Where the whole or decimal number that ends at `end` starts, with a sign before it, or `end`.
std::size_t numberStart(std::string_view text, std::size_t end) {
  std::size_t start = end;
  while (start > 0) {
    const char c = text[start - 1];
    const bool mark = (c == ',' || c == '.') && start < end && isDigit(text[start]) && start > 1 && isDigit(text[start - 2]);
    if (!isDigit(c) && !mark) break;
    --start;
  }
  if (start < end && start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
  return start;
}

// The word before the number at `at`: the one past a blank, lowered, or an elided one glued to it
// by its apostrophe ("l'1°").
std::string wordBefore(std::string_view text, std::size_t at) {
  const bool elided = at > 0 && text[at - 1] == '\'';
  if (at == 0 || (!elided && !isBlank(text[at - 1]))) return {};
  const std::size_t end = elided ? at : at - 1;
  std::size_t start = end;
  while (start > 0 && !isBlank(text[start - 1])) --start;
  return quillory::text::toLower(text.substr(start, end - start));
}

}  // namespace

std::string with_degree_signs_said(std::string_view text, std::string_view code) {
  constexpr std::string_view kDegree = "\u00B0";
  const SignWords* words = wordsOf(code);
  if (words == nullptr || text.find(kDegree) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t after = at + kDegree.size();
    if (text.compare(at, kDegree.size(), kDegree) != 0 || at == 0 || !isDigit(text[at - 1]) ||
        (after < text.size() && (isAsciiLetter(text[after]) || isDigit(text[after])))) {
      out += text[at++];
      continue;
    }
    const std::size_t start = numberStart(text, at);
    const std::string_view number = text.substr(start, at - start);
    const bool wordAfter = after + 1 < text.size() && isBlank(text[after]) && !isDigit(text[after + 1]) && !isBlank(text[after + 1]);
    const std::string article = wordBefore(text, start);
    if (wordAfter && std::find(words->ordinalArticles.begin(), words->ordinalArticles.end(), article) != words->ordinalArticles.end()) {
      out.append(kDegree);
      at = after;
      continue;
    }
    std::string_view whole = number;
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) whole.remove_prefix(1);
    const bool one = whole == "1" || (words->singularBelowTwo && (whole.substr(0, whole.find_first_of(",.")) == "1" ||
                                                                   whole.substr(0, whole.find_first_of(",.")) == "0"));
    out.append(" ").append(one ? words->degree : words->degrees);
    at = after;
  }
  return out;
}

std::string with_number_signs_said(std::string_view text, std::string_view code) {
  if (code != "es" && code != "fr" && code != "it") return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool startsWord = at == 0 || isBlank(text[at - 1]) || text[at - 1] == '(';
    if (!startsWord || (text[at] != 'n' && text[at] != 'N')) {
      out += text[at++];
      continue;
    }
    // The short form runs up to a blank or a digit; a number follows it.
    std::size_t end = at;
    while (end < text.size() && !isBlank(text[end]) && !isDigit(text[end])) ++end;
    const std::size_t number = end < text.size() && isBlank(text[end]) ? end + 1 : end;
    const auto word = number < text.size() && isDigit(text[number]) ? number_word_written_out(code, text.substr(at, end - at)) : std::nullopt;
    if (!word) {
      out += text[at++];
      continue;
    }
    if (text[at] == 'N') out.append(quillory::text::toUpper(word->substr(0, 1))).append(word->substr(1));
    else out.append(*word);
    out += ' ';
    at = number;
  }
  return out;
}

std::string with_prices_per_unit_said(std::string_view text, std::string_view code) {
  static constexpr std::string_view kSigns[] = {"€", "$", "£", "₹"};
  const SignWords* words = wordsOf(code);
  if (words == nullptr || text.find('/') == std::string_view::npos) return std::string(text);
  const auto endsWithSign = [&](std::size_t at) {
    return std::any_of(std::begin(kSigns), std::end(kSigns), [&](std::string_view s) { return at >= s.size() && text.compare(at - s.size(), s.size(), s) == 0; });
  };
  const auto signLength = [&](std::size_t at) -> std::size_t {
    for (const std::string_view s : kSigns) {
      if (at >= s.size() && text.compare(at - s.size(), s.size(), s) == 0) return s.size();
    }
    return 0;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '/' || at + 1 >= text.size() || isDigit(text[at + 1]) || isBlank(text[at + 1]) || text[at + 1] == '/') {
      out += text[at];
      continue;
    }
    // The amount before the sign ("2,99 €/kg"), or the sign before the amount ("₹120/किलो").
    bool price = false;
    if (const std::size_t sign = signLength(at); sign > 0) {
      std::size_t before = at - sign;
      if (before > 0 && text[before - 1] == ' ') --before;
      price = before > 0 && isDigit(text[before - 1]);
    } else if (isDigit(text[at - 1])) {
      const std::size_t start = numberStart(text, at);
      price = start > 0 && text[start] != '-' && text[start] != '+' && endsWithSign(start);
    }
    // The unit: what follows up to a blank or a mark that ends a word, an abbreviation's dot kept.
    std::size_t end = at + 1;
    while (end < text.size() && !isBlank(text[end]) && std::string_view(",;:!?)/\"").find(text[end]) == std::string_view::npos) ++end;
    std::string_view unit = text.substr(at + 1, end - at - 1);
    if (!unit.empty() && unit.back() == '.' && std::find(kUnitSigns.begin(), kUnitSigns.end(), unit) == kUnitSigns.end()) {
      unit.remove_suffix(1);
      end -= 1;
    }
    const auto sign = std::find(kUnitSigns.begin(), kUnitSigns.end(), unit);
    if (!price || unit.empty() || isDigit(unit[0])) {
      out += text[at];
      continue;
    }
    out.append(" ").append(words->per).append(" ");
    out.append(sign != kUnitSigns.end() ? words->units[static_cast<std::size_t>(sign - kUnitSigns.begin())] : unit);
    // An abbreviation's dot that ends the text ends the sentence too ("15 €/Std.").
    if (end == text.size() && unit.back() == '.') out += '.';
    at = end - 1;
  }
  return out;
}

}  // namespace textnorm::fst
