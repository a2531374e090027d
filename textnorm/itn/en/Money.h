#pragma once
// English amounts of money spoken as words, written with their currency sign ("five dollars and
// twenty cents" -> "$5.20", "three billion yen" -> "¥3 billion").
#include "textnorm/itn/en/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::money {

std::optional<std::string> parse(std::string_view text);
// The number words in front of "dollar(s)": also "twenty five hundred" (2500) and "five twenty
// five" (525).
std::optional<int128> words_to_amount(std::string_view text);
// Digit words only ("five zero" -> "50"); no words give the empty text.
std::optional<std::string> fraction_digits(std::string_view text);
// The sign of a currency a short price is written in ("euros" -> "€", "pound" -> "£", "bucks" ->
// "$"), from its lower-case name; empty for any other word.
std::string_view short_price_sign(std::string_view word);

}  // namespace textnorm::itn::en::money
