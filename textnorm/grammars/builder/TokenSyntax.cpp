/*
 * Both directions of the token syntax: name_token and classify_pieces write it from plain text,
 * read_syntax and name_verbalizer delete it again and keep the value. The writing side puts fixed
 * spaces, while the reading side tolerates any white space before each part.
 */
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <string>

namespace textnorm::grammars {
namespace {
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
}

Fst white_space() { return byte_of(kWhiteSpace); }

Fst word_byte() { return byte_except(kWhiteSpace); }

Fst name_token() { return sequence({insert("tokens { name: \""), plus(word_byte()), insert("\" } ")}); }

Fst classify_pieces(const Fst& token) {
  const Fst gap = remove(plus(white_space()));
  // The gap needs at least one white-space byte, so two tokens are never read from one unbroken
  // run.
  return optimize(sequence({remove(star(white_space())), token, star(sequence({gap, token})),
                            remove(star(white_space()))}));
}

// The literal `tokens { name: "` splits into `tokens`, `{`, `name:` and `"`. Nothing is deleted
// after the last part, so spaces that open a value survive.
Fst read_syntax(std::string_view literal) {
  // Each run of non-space characters of the literal may be preceded by any white space.
  std::vector<Fst> parts;
  std::size_t at = 0;
  while (at < literal.size()) {
    while (at < literal.size() && literal[at] == ' ') ++at;
    // Trailing spaces of the literal add no part.
    if (at == literal.size()) break;
    const auto end = literal.find(' ', at);
    const auto part = literal.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    parts.push_back(remove(star(white_space())));
    parts.push_back(remove(part));
    at += part.size();
  }
  Fst out = bytes("");
  for (const auto& part : parts) out = sequence({out, part});
  return out;
}

Fst name_verbalizer() {
  // The value may itself hold quotes and spaces, since it takes any byte but NUL; the closing
  // quote and brace must still follow it.
  return optimize(sequence({read_syntax("tokens { name: \""), plus(byte_except("")), read_syntax("\" }"),
                            remove(star(white_space()))}));
}

Fst identity() { return optimize(star(byte_except(""))); }

}  // namespace textnorm::grammars
