/*
 * Converts points in time to and from JSON in two forms, ISO-8601 text or a number of reference
 * seconds. decodeDate starts from a parsed value and readDate from a streamed token; both check
 * the JSON type first and then share decodeIsoDate or decodeReferenceDate. Those two do the range
 * check: a time too early becomes distantPast(), one too late throws. requireDate and optionalDate
 * add the member lookup in front of decodeDate.
 */
#include "app/notes-model/DateForm.h"

#include "platform/json/Json.h"

#include <cmath>

namespace quillory {
namespace {

using namespace std::chrono;

// Inside the range of the clock's nanosecond ticks (about 1678 to 2262).
constexpr sys_seconds kDistantPast = sys_days{year{1900} / January / 1};
constexpr sys_seconds kFarFuture = sys_days{year{2200} / January / 1};

}  // namespace

Date distantPast() { return time_point_cast<Date::duration>(kDistantPast); }

json::Json encodeDate(Date date, DateForm form) {
  if (form == DateForm::iso8601) return toIso8601(date);
  return toReferenceSeconds(date);
}

Date decodeDate(const json::Json& value, DateForm form) {
  if (form == DateForm::iso8601) {
    if (!value.is_string()) throw json::DecodeError("a date must be an ISO-8601 text");
    return decodeIsoDate(value.get_ref<const std::string&>());
  }
  if (!value.is_number()) throw json::DecodeError("a date must be a number of seconds");
  return decodeReferenceDate(value.get<double>());
}

Date readDate(json::JsonReader& reader, json::JsonReader::Token token, DateForm form) {
  using Token = json::JsonReader::Token;
  if (form == DateForm::iso8601) {
    if (token != Token::string) throw json::DecodeError("a date must be an ISO-8601 text");
    return decodeIsoDate(reader.text());
  }
  if (token != Token::number) throw json::DecodeError("a date must be a number of seconds");
  return decodeReferenceDate(reader.number());
}

Date decodeIsoDate(std::string_view text) {
  // Years outside the clock's range would overflow it: earlier ones all mean "long ago",
  // later ones are damage.
  int yearNumber = 0;
  // Stops at the first character that is not a digit, so a text without leading digits gives year
  // 0 and counts as early.
  for (std::size_t i = 0; i < 4 && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    yearNumber = yearNumber * 10 + (text[i] - '0');
  }
  const bool early = yearNumber < 1900;
  if (yearNumber >= 2200) throw json::DecodeError("a date lies too far in the future");
  // An early year is replaced by 1900 so that the rest of the text is still checked without
  // leaving the clock's range: "0001-01-01T00:00:00Z" is parsed as "1900-01-01T00:00:00Z" and then
  // read as distantPast(). The length check comes first because substr(4) throws on a shorter
  // text.
  auto date = early && text.size() >= 4 ? fromIso8601("1900" + std::string(text.substr(4))) : fromIso8601(text);
  if (!date) throw json::DecodeError("not an ISO-8601 date: " + std::string(text));
  if (early) return distantPast();
  return *date;
}

Date decodeReferenceDate(double seconds) {
  // NaN compares false with both bounds below, so it would pass them and reach the conversion.
  if (!std::isfinite(seconds)) throw json::DecodeError("a date must be finite");
  const double lowest = toReferenceSeconds(time_point_cast<Date::duration>(kDistantPast));
  const double highest = toReferenceSeconds(time_point_cast<Date::duration>(kFarFuture));
  if (seconds < lowest) return distantPast();
  if (seconds > highest) throw json::DecodeError("a date lies too far in the future");
  // The result is dereferenced unchecked, which relies on the finite and range checks above.
  return *fromReferenceSeconds(seconds);
}

Date requireDate(const json::Json& object, std::string_view key, DateForm form) {
  if (!object.is_object()) throw json::DecodeError("expected an object");
  auto it = object.find(key);
  if (it == object.end()) throw json::DecodeError("missing member \"" + std::string(key) + "\"");
  return decodeDate(*it, form);
}

std::optional<Date> optionalDate(const json::Json& object, std::string_view key, DateForm form) {
  if (!object.is_object()) throw json::DecodeError("expected an object");
  auto it = object.find(key);
  // Only an absent member gives nullopt. A member that is present but null goes to decodeDate and
  // throws, as it is neither a string nor a number.
  if (it == object.end()) return std::nullopt;
  return decodeDate(*it, form);
}

}  // namespace quillory
