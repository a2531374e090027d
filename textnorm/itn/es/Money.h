#pragma once
// Spoken Spanish amounts of money: "cinco dólares" -> "$5", "cinco euros con veinte céntimos" ->
// "€5,20", "dos millones de euros" -> "€2 millones", "cincuenta centavos" -> "$0,50". The forms are
// tried in a fixed order over one currency table; the first that fits decides.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::money {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::money
