#pragma once
// Fixed English terms and abbreviations ("doctor smith" -> "dr. smith", "s and p five hundred" ->
// "S&P 500"), and names said as their numbers ("nine eleven" -> "9/11", "twenty four seven" ->
// "24/7"). A few keys must be the whole span (a number in them may be written with its hyphen); the others are rewritten wherever they occur,
// the first occurrence of each, in the list's order.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::whitelist {

std::optional<std::string> parse(std::string_view text);

// The written form of a text that is one listed term whole ("doctor" -> "dr.", "Doctor" -> "Dr."),
// or nothing: a sentence reads a term alone and the words around it by their own readings.
std::optional<std::string> term(std::string_view text);

// Whether a lower-case word is a title the list writes short ("doctor", "mister"): short only
// before a name.
bool is_title(std::string_view word);

}  // namespace textnorm::itn::en::whitelist
