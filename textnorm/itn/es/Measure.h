#pragma once
// Spoken Spanish quantities with a unit ("cinco kilómetros por hora" -> "5 kph", "dos kilómetros
// y medio" -> "2 1/2 km", "menos cinco grados" -> "-5 °") and simple sums ("dos más dos es igual
// a cuatro" -> "2 + 2 = 4").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::measure {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::measure
