/*
 * Maps the spoken name of a punctuation mark or symbol to its character through one constant
 * table. The whole text must equal a row's name, so words around it or an unknown name give an
 * empty optional.
 */
#include "textnorm/itn/fr/Punctuation.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"

#include <utility>

namespace textnorm::itn::fr::punctuation {

std::optional<std::string> parse(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kPunctuation[] = {
      {"point d'interrogation", "?"}, {"point dinterrogation", "?"},   {"point d'exclamation", "!"},
      {"point dexclamation", "!"},    {"guillemet ouvrant", "\u00AB"}, {"guillemet fermant", "\u00BB"},
      {"parenthèse ouvrante", "("},   {"parenthèse fermante", ")"},    {"crochet ouvrant", "["},
      {"crochet fermant", "]"},       {"accolade ouvrante", "{"},      {"accolade fermante", "}"},
      {"deux points", ":"},           {"point virgule", ";"},          {"trait d'union", "-"},
      {"barre oblique", "/"},         {"point", "."},                  {"virgule", ","},
      {"tiret", "-"},                 {"arobase", "@"},                {"dièse", "#"},
      {"pourcent", "%"},              {"plus", "+"},                   {"égal", "="},
      {"astérisque", "*"},            {"slash", "/"},                  {"points de suspension", "..."},
      {"point point point", "..."},   {"point final", "."},
  };
  // The table is in lower case with plain apostrophes, so the text is brought to that spelling
  // first; a typographic apostrophe in "trait d’union" would otherwise miss its row.
  const std::string key = with_plain_apostrophes(quillory::text::trimmed(quillory::text::toLower(text)));
  for (const auto& [spoken, mark] : kPunctuation) {
    // Since whole names are compared, "point" can't take the place of "point virgule", and the
    // order of the rows doesn't matter.
    if (key == spoken) return std::string(mark);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::fr::punctuation
