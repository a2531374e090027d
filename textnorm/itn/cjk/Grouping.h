#pragma once
// Decimal digits with thousands commas, as the Japanese and Chinese passes write cardinals.
#include <cstdint>
#include <string>

namespace textnorm::itn::cjk {

// 0 -> "0", 1234567 -> "1,234,567", -12005 -> "-12,005" (the most negative value included).
std::string format_with_commas(std::int64_t n);

}  // namespace textnorm::itn::cjk
