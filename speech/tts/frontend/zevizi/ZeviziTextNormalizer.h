#pragma once
// The text preparation of the small synthesis model ("zevizi31m"): typographic quotes and dashes
// folded to ASCII; symbols, units, star ratings, operators and Greek letters read as English
// words; diacritics taken off Latin letters outside the French and Spanish set; sub- and
// superscripts as ASCII or "squared", "cubed", "to the power of"; white space collapsed and runs
// of punctuation tidied; then the word-level rewriter. Works on Unicode scalars. Stateless.
#include <string>
#include <string_view>

namespace sonwick::ZeviziTextNormalizer {

std::string normalize(std::string_view text);

// What the model reads: one line, capital first letter, a closing stop after a final letter or
// digit; and how many frames it speaks on after its end-of-speech signal (3 for fewer than five
// words, else 1).
struct TextPrompt {
  std::string text;
  int framesAfterEos = 3;
  bool operator==(const TextPrompt&) const = default;
};
TextPrompt prepareTextPrompt(std::string_view text);

// The scalars handed to the rewriter (normalize without its last two steps), for tests.
std::u32string symbolsRead(std::string_view text);

}  // namespace sonwick::ZeviziTextNormalizer
