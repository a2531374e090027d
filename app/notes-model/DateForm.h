#pragma once
// How points in time are written inside a notes document: ISO-8601 text in whole seconds (the
// notes file and the synced notes value) or seconds since 2001-01-01 as a number (the older bare
// array form, read only).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "platform/json/Dates.h"

namespace quillory {

enum class DateForm { iso8601, referenceSeconds };

// A point before any real change: the time of a store that has never changed.
Date distantPast();

nlohmann::json encodeDate(Date date, DateForm form);
// Throws json::DecodeError (platform/json/Json.h) when the value is not a date in the given
// form. Times earlier than distantPast() read as distantPast().
Date decodeDate(const nlohmann::json& value, DateForm form);
Date requireDate(const nlohmann::json& object, std::string_view key, DateForm form);
std::optional<Date> optionalDate(const nlohmann::json& object, std::string_view key, DateForm form);

}  // namespace quillory
