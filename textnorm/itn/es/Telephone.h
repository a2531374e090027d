#pragma once
// Spoken Spanish telephone numbers as grouped digits, with an optional country code ("más") and
// extension ("extensión"): "más treinta y cuatro seis uno dos ..." -> "+34-612-345-678".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::telephone {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::telephone
