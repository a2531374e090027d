#pragma once
// How points in time are written inside a notes document: ISO-8601 text in whole seconds (the
// notes file and the synced notes value) or seconds since 2001-01-01 as a number (the older bare
// array form, read only).
#include <optional>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

namespace quillory {

enum class DateForm { iso8601, referenceSeconds };

// A point before any real change: the time of a store that has never changed.
Date distantPast();

json::Json encodeDate(Date date, DateForm form);
// Throws json::DecodeError when the value is not a date in the given
// form. Times earlier than distantPast() read as distantPast().
Date decodeDate(const json::Json& value, DateForm form);
// The same for a value streamed by a reader, whose token was just read.
Date readDate(json::JsonReader& reader, json::JsonReader::Token token, DateForm form);
Date decodeIsoDate(std::string_view text);
Date decodeReferenceDate(double seconds);
Date requireDate(const json::Json& object, std::string_view key, DateForm form);
std::optional<Date> optionalDate(const json::Json& object, std::string_view key, DateForm form);

}  // namespace quillory
