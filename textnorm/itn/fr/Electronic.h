#pragma once
// Spelled French e-mail and web addresses ("jean point dupont arobase exemple point fr" ->
// "jean.dupont@exemple.fr", "w w w point exemple point fr" -> "www.exemple.fr"): every word of the
// span spells the address, and the address is whole (`en::is_whole_address`).
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::electronic {

std::optional<std::string> parse(std::string_view text);
// The words of one side of the address, each digit word, "point", "tiret", "sous-tiret",
// "underscore", "slash", "deux points" and "tiret du bas" written as its character, every other word as it stands;
// nothing when the words spell more than an address (two plain words between two separators).
std::optional<std::string> spell_part(std::string_view text);

}  // namespace textnorm::itn::fr::electronic
