/*
 * Reads a whole number from a JSON object's member by the kind of number the parser stored;
 * requireInteger builds on optionalInteger and turns an absent member into an error.
 */
#include "app/notes-model/JsonInteger.h"

#include <cmath>
#include <limits>

namespace quillory {

std::optional<std::int64_t> optionalInteger(const json::Json& object, std::string_view key) {
  if (!object.is_object()) throw json::DecodeError("expected an object");
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  // Tested first because is_number_integer also holds for unsigned values. One above 2^63 - 1
  // falls through to the throw.
  if (found->is_number_unsigned()) {
    if (found->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(found->get<std::uint64_t>());
    }
  } else if (found->is_number_integer()) {
    return found->get<std::int64_t>();
  } else if (found->is_number_float()) {
    const double value = found->get<double>();
    // 2^63 is the first double beyond the range.
    if (std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
      // The range test above keeps this cast defined. 3.0 gives 3; 3.5 and NaN fail the trunc
      // comparison and throw.
      return static_cast<std::int64_t>(value);
    }
  }
  throw json::DecodeError("member \"" + std::string(key) + "\" is not a whole number");
}

std::int64_t requireInteger(const json::Json& object, std::string_view key) {
  auto value = optionalInteger(object, key);
  if (!value) throw json::DecodeError("missing member \"" + std::string(key) + "\"");
  return *value;
}

}  // namespace quillory
