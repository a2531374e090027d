/*
 * Small combinators that nest into a token: field wraps a value in its key and quotes, token wraps
 * the fields in braces, and both add their text through insert, so it consumes no input.
 */
#include "textnorm/grammars/builder/TokenParts.h"

#include <cctype>

namespace textnorm::grammars {

Fst mapOf(const Pairs& pairs) {
  std::string tsv;
  // Tabs and newlines are the separators string_map splits on, so neither text may contain one.
  for (const auto& [written, spoken] : pairs) tsv += written + "\t" + spoken + "\n";
  return string_map(tsv);
}

Fst chain(const std::vector<Fst>& parts) {
  // Starting from the empty text makes an empty list a grammar that accepts only "".
  Fst out = bytes("");
  for (const auto& part : parts) out = sequence({out, part});
  return out;
}

Fst field(const std::string& key, const Fst& value) { return chain({insert(key + ": \""), value, insert("\" ")}); }

Fst token(const std::string& name, const Fst& fields) {
  return chain({insert("tokens { " + name + " { "), fields, insert("} } ")});
}

Fst anyDigit() { return byte_of("0123456789"); }

Fst anyCase(std::string_view word) {
  std::vector<Fst> letters;
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (const char c : word) letters.push_back(byte_of(std::string{c, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))}));
  return chain(letters);
}

}  // namespace textnorm::grammars
