#pragma once
// The country code at the start of an international telephone number said after "plus": the
// world's numbering plan gives each code one, two or three digits by its first two.
#include <cstddef>
#include <string_view>

namespace textnorm::itn::en {

// How many of the leading `digits` are the country code: 1 ("1", "7"), 2 ("33", "34", "49") or 3
// ("351", "420"); 0 where they begin with 0 or are fewer than the code takes.
std::size_t country_code_length(std::string_view digits);

}  // namespace textnorm::itn::en
