/*
 * Parses JSON text into a tree and reads typed members out of it. Parsing first scans the raw text
 * for excessive nesting, and on request replaces oversized numbers, before the library sees it.
 * The member readers look a key up through `member` or `required`, check the kind of the value and
 * then convert it; dates and UUIDs go on to their own parsers. Faults in the text come back as
 * nullopt, while faults in a member's type or content are thrown as DecodeError.
 */
#include "platform/json/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quillory::json {
namespace {

// Answers nullptr for a missing key, but a member holding null is found and returned, so the
// optional readers treat null as a wrong type and not as absent. The pointer leads into `object`
// and lasts no longer than the member does.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw DecodeError("expected an object");
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json& required(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) throw DecodeError("missing member \"" + std::string(key) + "\"");
  return *value;
}

[[noreturn]] void wrongType(std::string_view key) {
  throw DecodeError("member \"" + std::string(key) + "\" has the wrong type");
}

// Calls `visit(i)` for each character of the text outside strings (quotes included); `visit`
// answers the index to go on from, or text.size() to stop.
template <typename Visit>
void scanOutsideStrings(std::string_view text, Visit visit) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so that the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    // The loop's own ++i comes after this, so `visit` answers the last index it has dealt with.
    i = visit(i);
  }
}

// Whether the text opens more than kDepthLimit arrays and objects at once. Brackets inside
// strings do not count. For malformed text the answer may be off, but only past the point where
// the parser stops anyway.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool tooDeep = false;
  scanOutsideStrings(text, [&](std::size_t i) {
    const char c = text[i];
    if (c == '[' || c == '{') {
      // The 512th open container passes and the 513th is refused, the same limit that
      // JsonReader::open keeps.
      if (++depth > kDepthLimit) {
        tooDeep = true;
        return text.size();
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
    return i;
  });
  return tooDeep;
}

bool isNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with every number that overflows a double replaced by null; nullopt when there is none.
// Numbers inside strings are left alone. Malformed text stays malformed.
std::optional<std::string> hugeNumbersAsNull(std::string_view text) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  scanOutsideStrings(text, [&](std::size_t i) {
    const char c = text[i];
    // A number starts with a minus or a digit. Other characters are passed one by one.
    if (c != '-' && (c < '0' || c > '9')) return i;
    std::size_t end = i;
    while (end < text.size() && isNumberCharacter(text[end])) ++end;
    // strtod needs a terminated string, which a slice of the text is not.
    const std::string token(text.substr(i, end - i));
    errno = 0;
    const double value = std::strtod(token.c_str(), nullptr);
    // ERANGE can also be set for numbers too small for a double, so the infinity test tells them
    // apart: 1e400 is replaced and 1e-400 is left as written.
    if (errno == ERANGE && std::isinf(value)) {
      if (!out) out.emplace();
      // In [1,1e400,2] the token spans indexes 3 to 8, so "[1," and "null" are appended here, and
      // ",2]" follows after the scan.
      out->append(text.substr(copied, i - copied));
      out->append("null");
      copied = end;
    }
    // Resumes on the last character of the token, so that its inner digits are not taken as new
    // numbers.
    return end - 1;
  });
  if (out) out->append(text.substr(copied));
  return out;
}

}  // namespace

std::optional<Json> parseKeepingHugeNumbers(std::string_view text) {
  if (auto replaced = hugeNumbersAsNull(text)) return parse(*replaced);
  return parse(text);
}

std::optional<Json> parse(std::string_view text) {
  // Runs before the parser so that no tree deeper than the limit is built.
  if (nestsTooDeep(text)) return std::nullopt;
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) wrongType(key);
  return value->get<std::string>();
}

std::optional<double> optionalNumber(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  // Integers count as numbers here too; one beyond 2^53 may be rounded when it becomes a double.
  if (!value->is_number()) wrongType(key);
  return value->get<double>();
}

std::optional<std::int64_t> wholeInteger(const Json& value) {
  if (value.is_number_integer()) {
    // An unsigned value above the signed maximum would come out as a different number from the
    // signed read below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      return std::nullopt;
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bounds are -2^63, which fits, and 2^63, which is one too many and hence excluded. They
    // are tested before the cast, which is undefined outside them. 3.0 gives 3, while 3.5 gives
    // none.
    if (std::isfinite(d) && d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
      return static_cast<std::int64_t>(d);
    }
  }
  return std::nullopt;
}

std::optional<bool> optionalBool(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) wrongType(key);
  return value->get<bool>();
}

// Absence is the one case that gives nullopt; text that is present but is not a usable date
// throws.
std::optional<Date> optionalIsoDate(const Json& object, std::string_view key) {
  auto text = optionalString(object, key);
  if (!text) return std::nullopt;
  auto date = fromIso8601(*text);
  if (!date) throw DecodeError("member \"" + std::string(key) + "\" is not an ISO-8601 date");
  return date;
}

std::string requireString(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_string()) wrongType(key);
  return value.get<std::string>();
}

double requireNumber(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_number()) wrongType(key);
  return value.get<double>();
}

bool requireBool(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_boolean()) wrongType(key);
  return value.get<bool>();
}

Date requireIsoDate(const Json& object, std::string_view key) {
  auto date = fromIso8601(requireString(object, key));
  if (!date) throw DecodeError("member \"" + std::string(key) + "\" is not an ISO-8601 date");
  return *date;
}

Date requireReferenceDate(const Json& object, std::string_view key) {
  auto date = fromReferenceSeconds(requireNumber(object, key));
  if (!date) throw DecodeError("member \"" + std::string(key) + "\" is not a date");
  return *date;
}

Uuid requireUuid(const Json& object, std::string_view key) {
  auto id = Uuid::parse(requireString(object, key));
  if (!id) throw DecodeError("member \"" + std::string(key) + "\" is not a UUID");
  return *id;
}

// The reference points into `object`, which has to outlive its use.
const Json& requireObject(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_object()) wrongType(key);
  return value;
}

const Json& requireArray(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_array()) wrongType(key);
  return value;
}

}  // namespace quillory::json
