#pragma once
// German money amounts: "fünf euro" -> "€5", "fünf euro und zwanzig cent" -> "€5,20", "zwei
// komma fünf millionen dollar" -> "$2,5 millionen", "fünf cent" -> "€0,05". Dollars, euros and
// pounds; the scale words are written back as spoken.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::money {

// "<number> <currency name>" -> symbol and value; `t` lower-case and trimmed.
std::optional<std::string> parse_whole_amount(std::string_view t);
// "<number> cent|cents|pence|penny" alone.
std::optional<std::string> parse_cents(std::string_view t);
std::optional<std::string> parse(std::string_view span);
// Whether `word`, in any case, asks for money in its clause: a word of a price or a payment
// ("kostet", "bezahlt", "Preis") or of the British currency ("Sterling", "Pence"). Without one,
// "Pfund" is the weight ("ein pfund mehl", "fünf pfund abnehmen").
bool is_money_word(std::string_view word);

}  // namespace textnorm::itn::de::money
