#pragma once
// French money with a decimal comma and the currency symbol after a space ("deux euros cinquante"
// -> "2,50 €"); amounts in millions or more keep their words ("deux millions d'euros" ->
// "2 millions d'euros").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::money {

std::optional<std::string> parse(std::string_view text);
// An amount in words, its thousands grouped with spaces; "zéro" is "0", and a number with
// "virgule" is the decimal grammar's.
std::optional<std::string> parse_amount(std::string_view text);

}  // namespace textnorm::itn::fr::money
