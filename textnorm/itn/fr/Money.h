#pragma once
// French money with a decimal comma and the currency symbol after a space ("deux euros cinquante"
// -> "2,50 €"); amounts in millions or more keep their words ("deux millions d'euros" ->
// "2 millions d'euros").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::money {

// A name of a currency that is also a noun's ("cinq livres": books) names the currency only after a
// count in "une", with its minor unit or "sterling"; `parse_after_money_word` reads it as the
// currency, where a word of money stands in the sentence before it (`is_money_word`: "coûte",
// "payé", "prix" ...).
std::optional<std::string> parse(std::string_view text);
std::optional<std::string> parse_after_money_word(std::string_view text);
bool is_money_word(std::string_view word);
// An amount in words, its thousands grouped with spaces; "zéro" is "0", and a number with
// "virgule" is the decimal grammar's.
std::optional<std::string> parse_amount(std::string_view text);

}  // namespace textnorm::itn::fr::money
