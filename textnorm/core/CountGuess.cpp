/*
 * Looks back from a scale word to the token before it and checks that token, in lower case,
 * against a fixed list of guessing words for the language. Each token matched must stand apart
 * from the one before it.
 */
#include "textnorm/core/CountGuess.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/en/Telephone.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace textnorm {
namespace {

constexpr std::string_view kEnglishGuesses[] = {"few", "couple", "several", "many"};
constexpr std::string_view kGermanGuesses[] = {"paar", "einige", "einigen", "mehrere", "mehreren", "etliche", "etlichen"};

// `at` must be in range; the first token counts even with an empty separator.
bool wordAt(const std::vector<Pretoken>& tokens, std::size_t at) { return !tokens[at].separator.empty() || at == 0; }

template <std::size_t N>
bool among(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

}  // namespace

bool scale_after_guess(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  if (start == 0 || start >= tokens.size() || !wordAt(tokens, start)) return false;
  const std::string scale = quillory::text::toLower(tokens[start].text);
  std::size_t guess = start - 1;
  if (language == "en") {
    if (!itn::en::telephone::has_scale_word(scale)) return false;
    // With "a couple of hundred", `start` 3 gives `guess` 2, and this steps it to 1, "couple"; an
    // "of" at index 0 stays and matches no guess.
    if (quillory::text::toLower(tokens[guess].text) == "of" && guess > 0 && wordAt(tokens, guess)) --guess;
    return wordAt(tokens, guess) && among(kEnglishGuesses, quillory::text::toLower(tokens[guess].text));
  }
  if (language == "de") {
    return itn::de::cardinal::is_scale_word(scale) && wordAt(tokens, guess) &&
           among(kGermanGuesses, quillory::text::toLower(tokens[guess].text));
  }
  return false;
}

}  // namespace textnorm
