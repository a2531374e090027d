/*
 * Reads the last word as the denominator and the words before it as a cardinal numerator, then
 * writes both with a slash. `parse` returns a few set phrases in words, takes off a leading
 * "menos", and tries a whole number joined by "y" before reading the entire rest as one fraction.
 * Denominators come from a table first and from the "-avo" rule when the table has no entry.
 * Fractions are not reduced, so "dos cuartos" stays "2/4".
 */
#include "textnorm/itn/es/Fraction.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/es/Decimal.h"
#include "textnorm/tn/en/Ascii.h"

#include <unordered_map>

namespace textnorm::itn::es::fraction {
namespace {

using quillory::text::trimmed;
using tn::en::endsWith;
using tn::en::startsWith;

const std::unordered_map<std::string_view, int>& denominators() {
  static const std::unordered_map<std::string_view, int> table{
      {"medio", 2},          {"media", 2},          {"medios", 2},          {"medias", 2},
      {"tercio", 3},         {"tercios", 3},        {"cuarto", 4},          {"cuarta", 4},
      {"cuartos", 4},        {"cuartas", 4},        {"quinto", 5},          {"quinta", 5},
      {"quintos", 5},        {"quintas", 5},        {"sexto", 6},           {"sextos", 6},
      {"séptimo", 7},        {"séptimos", 7},       {"octavo", 8},          {"octavos", 8},
      {"noveno", 9},         {"novenos", 9},        {"décimo", 10},         {"décimos", 10},
      {"onceavo", 11},       {"onceavos", 11},      {"doceavo", 12},        {"doceavos", 12},
      {"treceavo", 13},      {"treceavos", 13},     {"catorceavo", 14},     {"catorceavos", 14},
      {"quinceavo", 15},     {"quinceavos", 15},    {"dieciseisavo", 16},   {"dieciseisavos", 16},
      {"diecisieteavo", 17}, {"diecisieteavos", 17}, {"dieciochoavo", 18},  {"dieciochoavos", 18},
      {"diecinueveavo", 19}, {"diecinueveavos", 19}, {"veinteavo", 20},     {"veinteavos", 20},
      {"vigésimo", 20},      {"vigésimos", 20},     {"treintavo", 30},      {"treintavos", 30},
      {"cuarentavo", 40},    {"cuarentavos", 40},   {"cincuentavo", 50},    {"cincuentavos", 50},
  };
  return table;
}

// Denominators past the table built with "-avo": "treintaiunavo" 31, "cientodosavos" 102.
std::optional<int> avoDenominator(std::string_view word) {
  std::string_view stem;
  for (const std::string_view ending : {"avos", "avas", "avo", "ava"}) {
    if (endsWith(word, ending)) {
      stem = word.substr(0, word.size() - ending.size());
      break;
    }
  }
  // Empty both for a word without one of the endings and for a bare "avo", which holds no number.
  if (stem.empty()) return std::nullopt;
  if (stem == "treintaun" || stem == "treintaiun") return 31;
  if (stem == "cuarentiun") return 41;
  if (startsWith(stem, "ciento")) {
    if (const auto d = decimal::digit_value(stem.substr(6))) return 100 + *d;
  }
  if (startsWith(stem, "cien")) {
    if (const auto d = decimal::digit_value(stem.substr(4))) return 100 + *d;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> words_to_fraction(std::string_view text) {
  const auto tokens = quillory::text::splitAtWhiteSpace(text);
  if (tokens.size() < 2) return std::nullopt;
  // `last` has to be a view into `text` itself, because the distance between their starts is used
  // below as the length of the numerator; for "once doceavos" it is 5.
  const std::string_view last = tokens.back();
  std::optional<int> denominator;
  if (const auto found = denominators().find(last); found != denominators().end()) {
    denominator = found->second;
  } else {
    denominator = avoDenominator(last);
  }
  if (!denominator) return std::nullopt;
  // The words before the denominator ("un", "una" and "uno" are the cardinal's 1).
  const std::string numeratorWords(text.substr(0, static_cast<std::size_t>(last.data() - text.data())));
  const auto numerator = cardinal::words_to_number(numeratorWords);
  if (!numerator) return std::nullopt;
  return en::to_decimal(*numerator) + "/" + std::to_string(*denominator);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  for (const std::string_view fixed : {"medio", "media", "un medio", "una media", "un cuarto", "una cuarta", "un tercio"}) {
    // The result has no digits, so a caller that needs figures has to check for them, as
    // `measure::parse` does. The comparison covers the whole text, so "menos un cuarto" is not
    // held back and becomes "-1/4".
    if (lowered == fixed) return lowered;
  }
  std::string_view t = lowered;
  std::string sign;
  if (startsWith(t, "menos ")) {
    sign = "-";
    t.remove_prefix(6);
  }
  if (const auto cut = t.find(" y "); cut != std::string_view::npos) {
    const auto fraction = words_to_fraction(t.substr(cut + 3));
    const auto whole = cardinal::words_to_number(t.substr(0, cut));
    // Both sides must read: "dos y tres cuartos" gives 2 and "3/4". Otherwise the text goes on
    // undivided to the single fraction below.
    if (fraction && whole) return sign + en::to_decimal(*whole) + " " + *fraction;
  }
  if (const auto fraction = words_to_fraction(t)) return sign + *fraction;
  return std::nullopt;
}

}  // namespace textnorm::itn::es::fraction
