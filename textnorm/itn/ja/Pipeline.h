#pragma once
// Japanese inverse normalisation of a whole text: fractions, decimals, dates, times, ordinals,
// then every kanji numeral left, ゼロ as a score's side and the percentages after the numbers, each
// pass on the previous one's output. The text is not cut into words, and custom rules take no part.
#include <string>
#include <string_view>

namespace textnorm {

// The pipeline on the text as given (callers trim it).
std::string normalize_ja(std::string_view text);

}  // namespace textnorm
