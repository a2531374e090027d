#include "textnorm/itn/es/Accents.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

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

// A word with its accented vowels plain.
std::string plain(std::string_view word) {
  static constexpr std::pair<std::string_view, char> kVowels[] = {
      {"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'}, {"\xC3\xBA", 'u'}};
  std::string out;
  for (std::size_t i = 0; i < word.size();) {
    bool replaced = false;
    for (const auto& [accented, vowel] : kVowels) {
      if (word.compare(i, accented.size(), accented) == 0) {
        out += vowel;
        i += accented.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += word[i++];
  }
  return out;
}

const std::unordered_map<std::string, std::string_view>& withoutAccents() {
  static const std::unordered_map<std::string, std::string_view> table = [] {
    std::unordered_map<std::string, std::string_view> map;
    for (const auto word : kAccented) map.emplace(plain(word), word);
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
