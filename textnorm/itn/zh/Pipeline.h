#pragma once
// Chinese inverse normalisation of a whole text: whitelist, money, fractions, times, decimals,
// dates, ordinals, then every numeral run left, each pass on the previous one's output. The
// text is not cut into words, and custom rules take no part.
#include <string>
#include <string_view>

namespace textnorm {

// The pipeline on the text as given (callers trim it).
std::string normalize_zh(std::string_view text);

}  // namespace textnorm
