#pragma once
// Spells the numbers of Mandarin text out in Chinese characters before it is segmented: dates,
// times, sums of money, percentages, fractions, decimals and plain digit runs, by a fixed list of
// regular-expression rules applied in order. Never fails.
#include <cstdint>
#include <string>
#include <string_view>

namespace sonwick::MandarinNumberNormalizer {

std::string normalize(std::string_view text);
// The cardinal reading of a value below 10^16 (十二, 一百零五, 一亿零一); larger values are read
// digit by digit.
std::string cardinal(std::int64_t value);

}  // namespace sonwick::MandarinNumberNormalizer
