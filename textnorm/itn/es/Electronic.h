#pragma once
// Spanish spoken e-mail and web addresses: "juan arroba correo punto com" -> "juan@correo.com",
// letters named ("hache", "doble ve") and digits read as words, written without spaces. Every
// word of the span spells the address, and the address is whole (`en::is_whole_address`).
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::electronic {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::electronic
