#pragma once
// Spoken Spanish fractions written as numerator/denominator ("tres cuartos" -> "3/4") and mixed
// numbers ("dos y tres cuartos" -> "2 3/4"); a few common halves, thirds and quarters stay words.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::fraction {

std::optional<std::string> parse(std::string_view text);
// A numerator and a denominator word ("once doceavos" -> "11/12", "dos cientodosavos" ->
// "2/102"); nothing when either cannot be read.
std::optional<std::string> words_to_fraction(std::string_view text);

}  // namespace textnorm::itn::es::fraction
