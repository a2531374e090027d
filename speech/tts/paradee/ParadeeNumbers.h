#pragma once
// How the Paradee converter speaks digit runs in Hindi (Indian grouping: crore, lakh, thousand),
// French and Spanish: the number becomes words in speaking order, each the phoneme text of one
// key of the language's number table (a key the table lacks gives an empty word in its place);
// and the word-initial lenition of the Spanish stops b, d and ɡ. Pure functions; none fails.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick::ParadeeNumbers {

using NumberTable = std::map<std::string, std::string>;

std::vector<std::string> hindiNumberWords(std::uint64_t value, const NumberTable& numbers);
// At the top level a result of several words keeps the stress marks of its last word only.
std::vector<std::string> frenchNumberWords(std::uint64_t value, const NumberTable& numbers, bool topLevel = true);
std::vector<std::string> spanishNumberWords(std::uint64_t value, const NumberTable& numbers);
// The form before the word for thousand: a final "o" of one is dropped (21, 31, 101; not 11).
std::vector<std::string> spanishMultiplierWords(std::uint64_t value, const NumberTable& numbers);

// Whether `needle` is a run of `haystack`'s Unicode scalars (an empty needle always is).
bool scalarsContain(std::string_view haystack, std::string_view needle);
// b, d, ɡ at the start of `word` (after its stress marks) become β, ð, ɣ unless the previous sound
// is empty or a run of "#nmɲŋ" (a pause or a nasal), or, for d, "l".
std::string spanishLenited(const std::string& word, const std::string& previous);

}  // namespace sonwick::ParadeeNumbers
