#pragma once
// Alphanumeric codes: "AB-12" -> "AB-twelve", "A123" -> "A one two three", "60/s" -> "sixty per S".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::serial {

std::optional<std::string> parse(std::string_view text);
// Appends the spoken segment to `output`; false when it holds a character it cannot speak.
bool convert_segment(std::string_view segment, std::string& output);

}  // namespace textnorm::tn::en::serial
