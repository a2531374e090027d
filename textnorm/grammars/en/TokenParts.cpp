/*
 * Builds small transducers that larger grammars join together: a bounded repeat, and
 * single-character or digit-run readers made from byte sets and string pairs.
 */
#include "textnorm/grammars/en/TokenParts.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Whitelist.h"

#include <string>

namespace textnorm::grammars::en {

Fst upTo(std::size_t most, const Fst& part) {
  Fst out = bytes("");
  // Nesting, as in (part (part)?)? for two, gives each count one path; a most of 0 accepts just
  // empty text.
  for (std::size_t i = 0; i < most; ++i) out = optional(sequence({part, out}));
  return out;
}

Fst anyLetter() { return byte_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"); }

Fst spelledDigits() {
  Pairs digits;
  for (unsigned d = 0; d < 10; ++d) digits.emplace_back(std::to_string(d), std::string(tn::en::ones_word(d)));
  const Fst digit = mapOf(digits);
  // At least one digit is required.
  return sequence({digit, star(sequence({insert(" "), digit}))});
}

Fst capitalLetter() {
  Pairs capitals;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are no characters and have no valid UTF-8 form.
    if ((c >= 0xD800 && c <= 0xDFFF) || !tn::en::whitelist::is_capital(c)) continue;
    std::string text;
    quillory::text::appendUtf8(text, c);
    capitals.emplace_back(text, text);
  }
  return optimize(mapOf(capitals));
}

}  // namespace textnorm::grammars::en
