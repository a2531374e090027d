#pragma once
// The Spanish inverse-normalisation chain: the custom rules, then the Spanish class grammars in a
// fixed order; the first written form wins.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

// On a text the caller has trimmed (or a span text), without a fallback.
std::optional<std::string> normalize_es(std::string_view text);

}  // namespace textnorm
