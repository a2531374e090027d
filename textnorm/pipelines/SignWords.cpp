#include "textnorm/pipelines/SignWords.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CodeWord.h"
#include "textnorm/core/TextBytes.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace textnorm::fst {
namespace {

using tn::en::isDigit;
using tn::en::isLetter;
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The language's words for the signs: a degree in the singular and the plural, the articles after
// which a degree sign is an ordinal's, the word for "per" with the words of the units a price is
// given for, in the order of `kUnitSigns`.
constexpr std::size_t kUnits = 15;
struct SignWords {
  std::string_view code;
  std::string_view degree, degrees;
  bool singularBelowTwo;
  std::vector<std::string_view> ordinalArticles;
  // The words right before a number after which an ordinal's raised o ("º") is a degree sign
  // typed in its place, one word or two ("Hoy hace 30º", "Estamos a 18º", "Un giro de 90º"): a
  // verb of the weather or of turning, and a temperature or an angle before "de", take a measure,
  // never an ordinal.
  std::vector<std::string_view> degreeCues;
  std::string_view per;
  std::array<std::string_view, kUnits> units;
};

constexpr std::array<std::string_view, kUnits> kUnitSigns = {"kg", "g", "l", "ml", "m", "km", "m²", "qm", "h", "Std.", "min", "t", "kWh", "Stück", "Stk."};

const SignWords* wordsOf(std::string_view code) {
  static const SignWords kWords[] = {
      {"de", "Grad", "Grad", false, {}, {}, "pro",
       {"Kilogramm", "Gramm", "Liter", "Milliliter", "Meter", "Kilometer", "Quadratmeter", "Quadratmeter", "Stunde", "Stunde", "Minute", "Tonne", "Kilowattstunde", "Stück", "Stück"}},
      {"es", "grado", "grados", false, {"el", "la", "los", "las", "del", "al"}, {"hace", "hacía", "hizo", "hará", "haría", "gira", "gire", "giró", "girar", "estamos a", "estábamos a", "estaremos a",
        "ángulo de", "giro de", "inclinación de", "rotación de", "temperatura de"},
       "por",
       {"kilo", "gramo", "litro", "mililitro", "metro", "kilómetro", "metro cuadrado", "metro cuadrado", "hora", "hora", "minuto", "tonelada", "kilovatio hora", "pieza", "pieza"}},
      {"fr", "degré", "degrés", true, {}, {}, "par",
       {"kilo", "gramme", "litre", "millilitre", "mètre", "kilomètre", "mètre carré", "mètre carré", "heure", "heure", "minute", "tonne", "kilowattheure", "pièce", "pièce"}},
      {"it", "grado", "gradi", false, {"il", "lo", "la", "l'", "i", "gli", "le", "del", "dello", "della", "dell'", "al", "allo", "alla", "all'", "nel", "nella", "nell'", "dal", "sul"}, {}, "per",
       {"chilo", "grammo", "litro", "millilitro", "metro", "chilometro", "metro quadrato", "metro quadrato", "ora", "ora", "minuto", "tonnellata", "chilowattora", "pezzo", "pezzo"}},
      {"hi", "डिग्री", "डिग्री", false, {}, {}, "प्रति",
       {"किलो", "ग्राम", "लीटर", "मिलीलीटर", "मीटर", "किलोमीटर", "वर्ग मीटर", "वर्ग मीटर", "घंटा", "घंटा", "मिनट", "टन", "किलोवाट घंटा", "पीस", "पीस"}},
  };
  const auto found = std::find_if(std::begin(kWords), std::end(kWords), [&](const SignWords& w) { return w.code == code; });
  return found == std::end(kWords) ? nullptr : found;
}

// Where the whole or decimal number that ends at `end` (a digit before it) starts, with a sign
// before it.
std::size_t numberStart(std::string_view text, std::size_t end) {
  std::size_t start = end;
  for (;; --start) {
    const char c = byte_before(text, start);
    const bool mark = (c == ',' || c == '.') && start < end && isDigit(byte_at(text, start)) && isDigit(byte_before(text, start - 1));
    if (!isDigit(c) && !mark) break;
  }
  const char sign = byte_before(text, start);
  if (sign == '-' || sign == '+') --start;
  return start;
}

// Where the word before the number at `at` starts: the one past a blank, or an elided one glued
// to it by its apostrophe ("l'1°"); `at` where none stands there.
std::size_t wordStartBefore(std::string_view text, std::size_t at) {
  const bool elided = byte_before(text, at) == '\'';
  if (!elided && !isBlank(byte_before(text, at))) return at;
  std::size_t start = elided ? at : at - 1;
  while (start > 0 && !isBlank(text[start - 1])) --start;
  return start;
}

// The word before the number at `at`, lowered, as `wordStartBefore` finds it.
std::string wordBefore(std::string_view text, std::size_t at) {
  const std::size_t start = wordStartBefore(text, at);
  if (start == at) return {};
  const std::size_t end = byte_before(text, at) == '\'' ? at : at - 1;
  return quillory::text::toLower(text.substr(start, end - start));
}

// The length of the currency sign that ends right before `at`, or 0.
std::size_t signBefore(std::string_view text, std::size_t at) {
  static constexpr std::string_view kSigns[] = {"€", "$", "£", "₹"};
  for (const std::string_view sign : kSigns) {
    if (at >= sign.size() && text.compare(at - sign.size(), sign.size(), sign) == 0) return sign.size();
  }
  return 0;
}

}  // namespace

std::string with_degree_signs_said(std::string_view text, std::string_view code) {
  // The degree sign and the raised o, both two bytes long.
  constexpr std::string_view kDegree = "\u00B0", kRaisedO = "\u00BA";
  const SignWords* words = wordsOf(code);
  if (words == nullptr || (text.find(kDegree) == std::string_view::npos && text.find(kRaisedO) == std::string_view::npos)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t after = at + kDegree.size();
    const char next = byte_at(text, after);
    const bool degree = text.compare(at, kDegree.size(), kDegree) == 0, raisedO = text.compare(at, kRaisedO.size(), kRaisedO) == 0;
    if (!(degree || raisedO) || !isDigit(byte_before(text, at)) || isLetter(next) || isDigit(next)) {
      out += text[at++];
      continue;
    }
    const std::size_t start = numberStart(text, at);
    const std::string_view number = text.substr(start, at - start);
    const char wordStart = byte_at(text, after + 1);
    const bool wordAfter = isBlank(next) && wordStart != '\0' && !isDigit(wordStart) && !isBlank(wordStart);
    const std::string before = wordBefore(text, start);
    const std::string twoBefore = wordBefore(text, wordStartBefore(text, start)) + " " + before;
    const auto cued = [&](const std::string& cue) { return std::find(words->degreeCues.begin(), words->degreeCues.end(), cue) != words->degreeCues.end(); };
    const bool ordinal = raisedO ? !cued(before) && !cued(twoBefore)
                                 : wordAfter && std::find(words->ordinalArticles.begin(), words->ordinalArticles.end(), before) != words->ordinalArticles.end();
    if (ordinal) {
      out.append(text.substr(at, after - at));
      at = after;
      continue;
    }
    std::string_view whole = number;
    if (whole[0] == '-' || whole[0] == '+') whole.remove_prefix(1);
    const std::string_view units = whole.substr(0, whole.find_first_of(",."));
    const bool one = whole == "1" || (words->singularBelowTwo && (units == "1" || units == "0"));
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
    const char before = byte_before(text, at);
    const bool startsWord = before == '\0' || isBlank(before) || before == '(';
    if (!startsWord || (text[at] != 'n' && text[at] != 'N')) {
      out += text[at++];
      continue;
    }
    // The short form runs up to a blank or a digit; a number follows it.
    std::size_t end = at;
    while (byte_at(text, end) != '\0' && !isBlank(text[end]) && !isDigit(text[end])) ++end;
    const std::size_t number = isBlank(byte_at(text, end)) ? end + 1 : end;
    const auto word = isDigit(byte_at(text, number)) ? number_word_written_out(code, text.substr(at, end - at)) : std::nullopt;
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
  const SignWords* words = wordsOf(code);
  if (words == nullptr || text.find('/') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char next = byte_at(text, at + 1);
    if (text[at] != '/' || next == '\0' || isBlank(next) || next == '/') {
      out += text[at];
      continue;
    }
    // The amount before the sign ("2,99 €/kg"), or the sign before the amount ("₹120/किलो").
    bool price = false;
    if (const std::size_t sign = signBefore(text, at); sign > 0) {
      const std::size_t before = at - sign;
      price = isDigit(byte_before(text, before)) || (byte_before(text, before) == ' ' && isDigit(byte_before(text, before - 1)));
    } else if (isDigit(byte_before(text, at))) {
      const std::size_t start = numberStart(text, at);
      price = text[start] != '-' && text[start] != '+' && signBefore(text, start) > 0;
    }
    // A quantity of a unit written short after the slash ("2 €/100 g") is a measure the grammars
    // read: the slash alone is said.
    if (isDigit(next)) {
      std::size_t quantity = at + 1;
      while (isDigit(byte_at(text, quantity)) || byte_at(text, quantity) == ',' || byte_at(text, quantity) == '.') ++quantity;
      if (byte_at(text, quantity) == ' ') ++quantity;
      const bool unit = std::any_of(kUnitSigns.begin(), kUnitSigns.end(), [&](std::string_view u) {
        return text.compare(quantity, u.size(), u) == 0 && !isLetter(byte_at(text, quantity + u.size()));
      });
      if (price && unit) out.append(" ").append(words->per).append(" ");
      else out += '/';
      continue;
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
    if (!price || unit.empty()) {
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
