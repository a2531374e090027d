#pragma once
// The Hindi money pass: a spoken amount before a currency phrase becomes the currency's symbol
// and the amount in Devanagari digits ("दो सौ पचास रुपये पचास पैसे" -> "₹२५०.५०", "दस डॉलर" ->
// "$१०").
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::money {

struct Paise {
  std::string digits;  // at least two Devanagari digits
  std::size_t consumed;  // the paise word included
};
// The paise amount at `start`: number words before "पैसे" or "पैसा", worth 0 to 99 (a hundred
// paise or more is left to be read on its own, as a paise amount).
std::optional<Paise> parse_paise(const Words& words, std::size_t start);

// Whether a currency phrase of this pass starts with `word` ("रुपये", "डॉलर", "साइप्रस" of "साइप्रस
// पाउंड"): before it a number is an amount.
bool starts_currency(std::string_view word);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::money
