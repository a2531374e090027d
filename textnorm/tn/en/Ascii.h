#pragma once
// Small text helpers of the English written-to-spoken grammars: ASCII classes and case, number
// parsing with the grammars' rules, affixes, and replacing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::tn::en {

__extension__ typedef unsigned __int128 uint128;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool isLetter(char c) { return isUpper(c) || isLower(c); }
bool allDigits(std::string_view text);   // false for the empty text
bool allLetters(std::string_view text);  // false for the empty text
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// White space (Unicode) removed at both ends, or at the end only.
std::string trim(std::string_view text);
std::string trimEnd(std::string_view text);
bool holdsWhiteSpace(std::string_view text);
std::vector<std::string> words(std::string_view text);  // split at runs of Unicode white space
// The pieces between every `separator` (empty pieces kept): "a--b" gives "a", "", "b".
std::vector<std::string_view> splitAt(std::string_view text, char separator);
// The words [from, to) joined by single blanks.
std::string joinWords(const std::vector<std::string_view>& words, std::size_t from, std::size_t to);

// An optional single "+" or "-", then one or more ASCII digits; nothing when it does not fit.
std::optional<int64_t> parseInt64(std::string_view text);
// ASCII digits only.
std::optional<uint128> parseUint128(std::string_view text);
std::optional<uint32_t> parseUint32(std::string_view text);

}  // namespace textnorm::tn::en
