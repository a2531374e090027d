#pragma once
// Whole numbers in stored JSON: an integer, or a number with a zero fraction (3.0), within the
// signed 64-bit range. Anything else fails with json::DecodeError.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/json/Json.h"

namespace quillory {

std::int64_t requireInteger(const json::Json& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const json::Json& object, std::string_view key);

}  // namespace quillory
