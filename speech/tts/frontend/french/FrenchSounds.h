#pragma once
// The phoneme classes of the French front end, shared by its word, liaison and sentence rules.
#include <string_view>

namespace sonwick::frenchSounds {

inline constexpr std::u32string_view vowels = U"aeiouyøœɛɔɑəɜ";
inline constexpr std::u32string_view consonants = U"bdfɡklmnpstvzʃʒʁjwɲŋ";
inline constexpr std::u32string_view clusterSeconds = U"ʁlj";
inline constexpr char32_t primaryStress = U'\u02C8';
inline constexpr char32_t secondaryStress = U'\u02CC';
inline constexpr char32_t nasal = U'\u0303';
inline constexpr char32_t hAspireMark = U'\u02BC';

inline bool isVowel(char32_t c) { return vowels.find(c) != std::u32string_view::npos; }
inline bool isConsonant(char32_t c) { return consonants.find(c) != std::u32string_view::npos; }
inline bool isClusterSecond(char32_t c) { return clusterSeconds.find(c) != std::u32string_view::npos; }
inline bool isStressMark(char32_t c) { return c == primaryStress || c == secondaryStress; }

}  // namespace sonwick::frenchSounds
