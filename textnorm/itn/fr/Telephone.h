#pragma once
// French telephone numbers: spoken digits and two-digit groups written in pairs ("zéro six douze
// trente-quatre cinquante-six soixante-dix-huit" -> "06 12 34 56 78"); nine digits gain a leading 0.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::telephone {

std::optional<std::string> parse(std::string_view text);
// "zero"/"zéro" 0, "un"/"une" 1, "deux" 2 .. "neuf" 9.
std::optional<int> digit_value(std::string_view word);

}  // namespace textnorm::itn::fr::telephone
