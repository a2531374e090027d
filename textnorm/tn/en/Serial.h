#pragma once
// Alphanumeric codes: "AB-12" -> "AB-twelve", "A123" -> "A one two three", "60/s" -> "sixty per S".
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::tn::en::serial {

std::optional<std::string> parse(std::string_view text);
// The symbols a code may hold and their words ("#" -> "hash").
const std::array<std::pair<std::string_view, std::string_view>, 12>& symbols();
// Appends the spoken segment to `output`; false when it holds a character it cannot speak.
bool convert_segment(std::string_view segment, std::string& output);

}  // namespace textnorm::tn::en::serial
