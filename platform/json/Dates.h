#pragma once
// The two date forms stored in JSON: ISO-8601 in whole seconds ("2026-12-17T06:31:53Z"), and
// seconds since the reference date 2001-01-01T00:00:00Z as a number.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

using Date = std::chrono::system_clock::time_point;

// A Date counts nanoseconds in 64 bits, so it holds the years 1678 to 2261 only. Every date read
// from a file or a server goes through one of the readers below, which return nullopt for a date
// outside that range (or a number that is not finite) instead of overflowing the clock.

// UTC, whole seconds (the fraction is dropped, rounding towards the past).
std::string toIso8601(Date date);
// Accepts "YYYY-MM-DDTHH:MM:SS" with an optional fraction, followed by "Z" or "+HH:MM"/"-HH:MM"
// (also "+HHMM"). Returns nullopt for anything else, and for a date outside the range above.
std::optional<Date> fromIso8601(std::string_view text);

double toReferenceSeconds(Date date);
std::optional<Date> fromReferenceSeconds(double seconds);
// Seconds since 1970, to the nearest microsecond.
std::optional<Date> fromUnixSeconds(double seconds);

// Seconds between two dates as a double (b - a).
double secondsBetween(Date a, Date b);
Date addSeconds(Date date, double seconds);

}  // namespace quillory
