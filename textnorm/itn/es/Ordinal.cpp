/*
 * Turns a span of Spanish ordinal words into digits with a gender indicator, or returns an empty
 * optional when the span does not fit. parse lowers and trims the span, sets a leading
 * parenthesised part aside and hands the rest to written, which looks it up whole among the
 * ordinals from ten up and otherwise adds up its words one by one. Both tables are built on first
 * use and never change, so the pointers that lookup returns into them stay valid.
 */
#include "textnorm/itn/es/Ordinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace textnorm::itn::es::ordinal {
namespace {

enum class Form { Masculine, Feminine, Short };

struct Ordinal {
  uint64_t value;
  Form form;
};

std::string_view suffix(Form form) {
  switch (form) {
    case Form::Masculine: return ".º";
    case Form::Feminine: return ".ª";
    case Form::Short: return ".ᵉʳ";
  }
  return "";
}

using Table = std::unordered_map<std::string_view, Ordinal>;

// Keys are matched exactly, accents included, against lowered text, so a new entry has to be in
// lower case.
const Table& large() {
  constexpr Form M = Form::Masculine, F = Form::Feminine;
  static const Table table{
      {"décimo", {10, M}},          {"décima", {10, F}},          {"undécimo", {11, M}},
      {"undécima", {11, F}},        {"decimoprimero", {11, M}},   {"decimoprimera", {11, F}},
      {"decimoprimer", {11, Form::Short}},                         {"duodécimo", {12, M}},
      {"duodécima", {12, F}},       {"decimotercero", {13, M}},   {"decimotercera", {13, F}},
      {"decimocuarto", {14, M}},    {"decimoquinto", {15, M}},    {"decimosexto", {16, M}},
      {"decimoséptimo", {17, M}},   {"decimoctavo", {18, M}},     {"decimonoveno", {19, M}},
      {"vigésimo", {20, M}},        {"vigésima", {20, F}},        {"vigesimosegundo", {22, M}},
      {"vigesimosegunda", {22, F}}, {"vigesimoctavo", {28, M}},   {"trigésimo", {30, M}},
      {"trigésima", {30, F}},       {"cuadragésimo", {40, M}},    {"quincuagésimo", {50, M}},
      {"sexagésimo", {60, M}},      {"septuagésimo", {70, M}},    {"octogésimo", {80, M}},
      {"nonagésimo", {90, M}},      {"centésimo", {100, M}},      {"centésima", {100, F}},
  };
  return table;
}

const Table& units() {
  constexpr Form M = Form::Masculine, F = Form::Feminine;
  static const Table table{
      {"primero", {1, M}},  {"primera", {1, F}},  {"primer", {1, Form::Short}}, {"segundo", {2, M}},
      {"segunda", {2, F}},  {"tercero", {3, M}},  {"tercera", {3, F}},          {"tercer", {3, Form::Short}},
      {"cuarto", {4, M}},   {"cuarta", {4, F}},   {"quinto", {5, M}},           {"quinta", {5, F}},
      {"sexto", {6, M}},    {"sexta", {6, F}},    {"séptimo", {7, M}},          {"séptima", {7, F}},
      {"octavo", {8, M}},   {"octava", {8, F}},   {"noveno", {9, M}},           {"novena", {9, F}},
      {"undécimo", {11, M}}, {"undécima", {11, F}},
  };
  return table;
}

bool isSmallOrdinal(std::string_view word) {
  static constexpr std::string_view kSmall[] = {
      "primero", "primera", "primer", "segundo", "segunda", "tercero", "tercera", "tercer", "cuarto", "cuarta",
      "quinto",  "quinta",  "sexto",  "sexta",   "séptimo", "séptima", "octavo",  "octava", "noveno", "novena"};
  return std::find(std::begin(kSmall), std::end(kSmall), word) != std::end(kSmall);
}

const Ordinal* lookup(const Table& table, std::string_view word) {
  const auto found = table.find(word);
  return found == table.end() ? nullptr : &found->second;
}

std::optional<std::string> written(std::string_view r) {
  if (const auto found = large().find(r); found != large().end()) {
    return std::to_string(found->second.value) + std::string(suffix(found->second.form));
  }
  const auto words = quillory::text::splitAtWhiteSpace(r);
  // A lone word that large() lacks ends here, so "(b) primero" gives no result although "primero"
  // without a prefix does.
  if (words.size() < 2) return std::nullopt;
  uint64_t sum = 0;
  Form form = Form::Masculine;
  // Each word adds its value and the last one sets the form: "vigésima primera" gives 20 + 1 = 21
  // and feminine, "trigésimo primer" gives 31 and Short. A single word found in neither table
  // rejects the whole span.
  for (const auto word : words) {
    const Ordinal* found = lookup(large(), word);
    if (found == nullptr) found = lookup(units(), word);
    if (found == nullptr) return std::nullopt;
    // The values are at most 100 each; a span long enough to overflow is no ordinal.
    if (__builtin_add_overflow(sum, found->value, &sum)) return std::nullopt;
    form = found->form;
  }
  return std::to_string(sum) + std::string(suffix(form));
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = quillory::text::trimmed(quillory::text::toLower(text));
  // t and prefix are views into lowered, which has to stay alive and unmodified until the result
  // is built.
  const std::string_view t = lowered;
  std::string_view prefix;
  std::string rest;
  if (tn::en::startsWith(t, "(") && t.find(')') != std::string_view::npos) {
    const auto close = t.find(')');
    prefix = t.substr(0, close + 1);
    rest = quillory::text::trimmed(t.substr(close + 1));
  } else {
    // The lowered word itself is the result here, so the caller sees a match and not an empty
    // optional. Only a span that is one small ordinal stops here; "vigésimo primero" goes on to be
    // summed.
    if (isSmallOrdinal(t)) return std::string(t);
    rest = std::string(t);
  }
  auto ordinal = written(rest);
  if (!ordinal) return std::nullopt;
  if (prefix.empty()) return ordinal;
  // The gap is one space however the prefix was spaced: "(b)vigésimo" becomes "(b) 20.º".
  return std::string(prefix) + " " + *ordinal;
}

}  // namespace textnorm::itn::es::ordinal
