#pragma once
// Standard base64 (RFC 4648, with padding), used for data values in the settings file.
#include <optional>
#include <string>
#include <string_view>

namespace quillory::base64 {

std::string encode(std::string_view bytes);
// Returns nullopt for text that is not padded standard base64 (white space is not accepted).
std::optional<std::string> decode(std::string_view text);

}  // namespace quillory::base64
