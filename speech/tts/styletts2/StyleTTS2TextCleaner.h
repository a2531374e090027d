#pragma once
// The symbol table of the StyleTTS2 acoustic models (177 symbols: the pad sign, punctuation,
// Latin letters, IPA) and the encoder of phoneme strings into their ids. Symbols are whole
// user-perceived characters compared after canonical composition, so "'" with U+0329 is one
// symbol and a decomposed "ç" is the precomposed one. Immutable tables; safe from any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick::StyleTTS2TextCleaner {

inline constexpr std::string_view padSymbol = "$";

// Every symbol in id order.
const std::vector<std::string>& symbols();
// Symbol (NFC) to id.
const std::unordered_map<std::string, std::int32_t>& dictionary();
std::size_t vocabularySize();

// The ids of the known characters of `text`, in order, after a leading 0 when `prependPad`;
// unknown characters are dropped.
std::vector<std::int32_t> encode(std::string_view text, bool prependPad);

}  // namespace sonwick::StyleTTS2TextCleaner
