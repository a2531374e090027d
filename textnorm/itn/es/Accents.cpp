#include "textnorm/itn/es/Accents.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <unordered_map>

namespace textnorm::itn::es {
namespace {

// The words of the number, ordinal, amount, unit, date and telephone tables with an accent.
// Left out are words that are other words without it: "colón" ("colon", the gut), "más" ("mas",
// but), "está" ("esta", this).
constexpr std::string_view kAccented[] = {
    "dieciséis",   "veintiún",    "veintidós",    "veintitrés",    "veintiséis",  "millón",     "billón",
    "trillón",     "cuatrillón",  "séptimo",      "séptima",       "séptimos",    "décimo",     "décima",
    "décimos",     "undécimo",    "undécima",     "duodécimo",     "duodécima",   "decimoséptimo", "vigésimo",
    "vigésima",    "vigésimos",   "trigésimo",    "trigésima",     "cuadragésimo", "quincuagésimo", "sexagésimo",
    "septuagésimo", "octogésimo", "nonagésimo",   "centésimo",     "centésima",   "dólar",      "dólares",
    "céntimo",     "céntimos",    "kilómetro",    "kilómetros",    "milímetro",   "milímetros", "centímetro",
    "centímetros", "cúbico",      "cúbicos",      "miércoles",     "sábado",      "mediodía",   "extensión",
};

const std::unordered_map<std::string, std::string_view>& withoutAccents() {
  static const std::unordered_map<std::string, std::string_view> table = [] {
    std::unordered_map<std::string, std::string_view> map;
    for (const auto word : kAccented) map.emplace(quillory::text::withoutDiacritics(word), word);
    return map;
  }();
  return table;
}

}  // namespace

std::string with_accents(std::string_view text) {
  std::string out;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t blank = std::min(text.find(' ', from), text.size());
    const std::string word(text.substr(from, blank - from));
    const auto found = withoutAccents().find(word);
    out += found == withoutAccents().end() ? std::string_view(word) : found->second;
    if (blank < text.size()) out += ' ';
    from = blank + 1;
  }
  return out;
}

}  // namespace textnorm::itn::es
