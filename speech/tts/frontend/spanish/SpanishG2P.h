#pragma once
// The Spanish text front end of the Kokoro engine: words and punctuation, each word's stress by
// its class (function words unstressed unless before a pause), stressed words from the exception
// lexicon when it has them and by rule otherwise, allophones from the neighbouring sounds (across
// word boundaries too), written out separated by single spaces. Stateless.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"
#include "speech/tts/frontend/spanish/SpanishWords.h"

namespace sonwick::SpanishG2P {

struct Token {
  std::string text;  // a run of letters, or one punctuation character
  bool isWord = false;
  bool operator==(const Token&) const = default;
};

std::string phonemize(std::string_view text, const KokoroAneLexicon& lexicon);

std::vector<Token> tokenize(std::string_view text);
bool isAcronym(std::string_view word);
// The context allophones (β, ð, ɣ, assimilated nasals, pː) of a phoneme string; `previous` is
// the last phone before it, none after a pause. With `onlyFirst` only the first phone changes.
std::string applyAllophones(std::string_view phonemes, std::optional<char32_t> previous, bool onlyFirst);

}  // namespace sonwick::SpanishG2P
