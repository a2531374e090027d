#pragma once
// Reading the JSON of web services: a member that is missing or null counts as absent, one of the
// wrong type throws `WireMismatch` with a reason for the log. Used inside the decoders, which
// catch it at the top.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace quillory::wire_reader {

struct WireMismatch {
  std::string reason;
};

// The member, or null when it is missing or JSON null.
const json::Json* member(const json::Json& object, const char* key);
std::optional<std::string> optionalString(const json::Json& object, const char* key);
std::optional<std::int64_t> optionalInteger(const json::Json& object, const char* key);
std::optional<double> optionalDouble(const json::Json& object, const char* key);

}  // namespace quillory::wire_reader
