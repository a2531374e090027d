#pragma once
// French dates: a day, a month name and an optional year ("premier mai deux mille vingt" ->
// "1ᵉʳ mai 2020"). The month is found as a plain substring, the first of the calendar that occurs.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::date {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::date
