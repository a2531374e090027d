#pragma once
// German decimals: "drei komma eins vier" -> "3,14", "zwei komma fünf millionen" -> "2,5
// millionen", and a whole number before a large scale word: "zwei millionen" -> "2 millionen".
// After "komma" only single digit words count.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::decimal {

std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::decimal
