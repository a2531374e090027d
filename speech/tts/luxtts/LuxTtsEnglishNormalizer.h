#pragma once
// The English text rewrite LuxTTS runs before pronunciation: full-width and typographic
// punctuation to plain forms, twenty abbreviations expanded, and currency, fractions, decimals,
// percentages, ordinals and digit runs spelled out as words. Pure; safe from any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace sonwick::LuxTtsEnglishNormalizer {

std::string normalize(std::string_view text);
// The eight number passes alone.
std::string normalizeNumbers(std::string_view text);

// Cardinal words of n >= 0 ("one million, two hundred thirty-four thousand, ...").
std::string numberToWords(std::int64_t n);
// A digit run's reading, years in paired style; with a blank on each side.
std::string readNumber(std::int64_t n);
// "twenty-one" -> "twenty-first", "forty" -> "fortieth".
std::string ordinalWords(const std::string& words);
std::string expandDollars(std::string_view amount);
std::string expandFraction(std::int64_t numerator, std::int64_t denominator);
std::string expandOrdinal(std::string_view match);

}  // namespace sonwick::LuxTtsEnglishNormalizer
