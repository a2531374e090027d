#pragma once
// French ordinals with their superscript abbreviations ("premier" -> "1ᵉʳ", "vingt et unième" ->
// "21ᵉ") and centuries in Roman numerals ("dix-neuvième siècle" -> "XIXᵉ siècle").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::ordinal {

std::optional<std::string> parse(std::string_view text);
// The cardinal words of what is left of an ordinal without "ième" ("quatr" -> "quatre",
// "vingt-et-un" -> "vingt et un"); nothing for an empty stem.
std::optional<std::string> stem_to_cardinal(std::string_view stem);

}  // namespace textnorm::itn::fr::ordinal
