#pragma once
// JSON throughout the code base is nlohmann::json. These helpers read members strictly by type,
// so that a value of the wrong type reads as absent or fails, as the caller chooses.
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/Dates.h"
#include "platform/json/Uuid.h"

namespace quillory::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Thrown by the `require*` readers; `what()` names the member.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused when read: code that walks a value
// (dump, compare, copy) recurses once per level, and no value we read has more than a few levels.
inline constexpr int kDepthLimit = 512;

// Parses text; returns nullopt on malformed JSON and on nesting deeper than kDepthLimit instead
// of throwing. Every JSON text that comes from outside is parsed here (or read by JsonReader).
std::optional<Json> parse(std::string_view text);

// What `parseKeepingHugeNumbers` makes of a number beyond the range of a double (1.8e308): null.
// parse refuses the whole text for one; a store of many independent values (the settings file)
// takes it as one unreadable value and keeps the rest.
std::optional<Json> parseKeepingHugeNumbers(std::string_view text);

// A number with a whole value that fits in 64 bits (an integer, or a float without a fraction);
// none for anything else.
std::optional<std::int64_t> wholeInteger(const Json& value);

// Optional members: absent when missing; DecodeError when present with the wrong type.
std::optional<std::string> optionalString(const Json& object, std::string_view key);
std::optional<double> optionalNumber(const Json& object, std::string_view key);
std::optional<bool> optionalBool(const Json& object, std::string_view key);
std::optional<Date> optionalIsoDate(const Json& object, std::string_view key);

// Required members: DecodeError when missing or of the wrong type.
std::string requireString(const Json& object, std::string_view key);
double requireNumber(const Json& object, std::string_view key);
bool requireBool(const Json& object, std::string_view key);
Date requireIsoDate(const Json& object, std::string_view key);
// A number of seconds since 2001-01-01; DecodeError also when the date is beyond what Date holds.
Date requireReferenceDate(const Json& object, std::string_view key);
Uuid requireUuid(const Json& object, std::string_view key);
const Json& requireObject(const Json& object, std::string_view key);
const Json& requireArray(const Json& object, std::string_view key);

}  // namespace quillory::json
