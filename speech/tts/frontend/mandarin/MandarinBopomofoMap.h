#pragma once
// Between pinyin syllables and the Mandarin voice's alphabet: one Zhuyin letter for the initial,
// one symbol for the final (a Han character stands for most compound finals), "R" for erhua and
// the tone digit. Also reads the polyphone catalog's standard Zhuyin labels back into pinyin.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick::MandarinBopomofoMap {

// "ㄓ中1" for zhong tone 1; none for an empty base, an initial or final outside the tables, or
// an empty result. A tone outside 1 to 5 adds no digit.
std::optional<std::string> encode(std::string_view base, int tone, bool erhua);
// A catalog label ("ㄒㄩㄝˊ", "ㄋㄩ3") to its syllable; none when it has no valid tone, no body,
// an unknown rime or a bare initial that cannot stand alone.
std::optional<MandarinPinyinNormalizer::Syllable> decode(std::string_view bopomofo);
// The punctuation written into the phoneme text as it stands: ; : , . ! ? / — … " ( ) “ ” and
// the space, each one character.
const std::unordered_set<std::string>& allowedPunctuation();
// Every character of the alphabet's initials and finals.
const std::unordered_set<std::string>& alphabetSymbols();

}  // namespace sonwick::MandarinBopomofoMap
