/*
 * Reads one JSON file of a model pack into an object and pulls typed members out of it. Content
 * that breaks a rule here ends in a DecodeError naming the file or member, while an absent file
 * gets its own model error. The optional readers first test for a missing or null member, then
 * hand over to the strict ones, so a present member of the wrong type still throws.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallJson.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/files/AtomicFile.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick::pockettts_small_json {
namespace {

using quillory::json::DecodeError;
using quillory::json::Json;

bool isNull(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null();
}

template <typename Number>
Number inRange(Number value, std::string_view key, Number lowest, Number highest) {
  // Written as a negated conjunction so that NaN, for which both comparisons are false, is
  // rejected too.
  if (!(value >= lowest && value <= highest)) {
    const auto text = [](Number n) {
      if constexpr (std::is_integral_v<Number>) {
        return std::to_string(n);
      } else {
        return Json(n).dump();
      }
    };
    throw DecodeError("member \"" + std::string(key) + "\" is " + text(value) + ", outside " + text(lowest) +
                      " to " + text(highest));
  }
  return value;
}

}  // namespace

Json readPackFile(const std::filesystem::path& packFolder, const std::string& name) {
  const auto file = packFolder / name;
  std::error_code error;
  // With an error code, exists returns false instead of throwing, so a path that can't be examined
  // is also reported as missing.
  if (!std::filesystem::exists(file, error)) {
    throw PocketTTSError::modelNotFound(name + " missing in " + packFolder.string());
  }
  const auto text = quillory::files::readFile(file, error);
  if (!text) throw std::filesystem::filesystem_error("cannot read " + name, file, error);
  auto json = quillory::json::parse(*text);
  if (!json) throw DecodeError(name + " is not valid JSON");
  if (!json->is_object()) throw DecodeError(name + " is not a JSON object");
  // Moves the parsed tree out of its holder; returning *json alone would copy it.
  return std::move(*json);
}

// Accepts whole-valued floats, so 3.0 gives 3 while 3.5 throws. A whole number outside int, such
// as 2147483648, matches no return and reaches the same throw.
int intValue(const Json& value, std::string_view key) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
  } else if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    // Infinity equals its own trunc, so the bounds are what stop it; they must hold before the
    // cast, which is undefined for values int can't represent.
    if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      return static_cast<int>(d);
    }
  }
  throw DecodeError("member \"" + std::string(key) + "\" is not an integer");
}

// A null member counts as present here and fails in intValue, not as missing.
int requireIntIn(const Json& object, std::string_view key, int lowest, int highest) {
  const auto found = object.find(key);
  if (found == object.end()) throw DecodeError("member \"" + std::string(key) + "\" is missing");
  return inRange(intValue(*found, key), key, lowest, highest);
}

std::optional<int> optionalIntIn(const Json& object, std::string_view key, int lowest, int highest) {
  if (isNull(object, key)) return std::nullopt;
  return requireIntIn(object, key, lowest, highest);
}

double requireNumberIn(const Json& object, std::string_view key, double lowest, double highest) {
  return inRange(quillory::json::requireNumber(object, key), key, lowest, highest);
}

std::optional<double> optionalDouble(const Json& object, std::string_view key) {
  if (isNull(object, key)) return std::nullopt;
  return quillory::json::requireNumber(object, key);
}

std::optional<bool> optionalBool(const Json& object, std::string_view key) {
  if (isNull(object, key)) return std::nullopt;
  return quillory::json::requireBool(object, key);
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
  if (isNull(object, key)) return std::nullopt;
  return quillory::json::requireString(object, key);
}

}  // namespace sonwick::pockettts_small_json
