#pragma once
// The French inverse-normalisation chain: the custom rules, then the French class grammars in a
// fixed order (fractions before ordinals), the first written form winning.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

// The chain on one text as given (no trimming, no fallback); also the French span classifier.
std::optional<std::string> normalize_fr(std::string_view text);
// Two words of which the first reads as a number of 10 or more: the number in digits, a space and
// the second word as written ("vingt Ans" -> "20 Ans").
std::optional<std::string> french_number_and_word(std::string_view text);

}  // namespace textnorm
