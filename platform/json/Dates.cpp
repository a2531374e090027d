/*
 * Converts a Date to and from ISO-8601 text and counts of seconds from 2001 or 1970, keeping no
 * state between calls. The readers work out the moment in seconds, test it with one of the two
 * `holds` checks, and make a Date after that. The text reader takes date and time from fixed
 * columns, then moves an index over the fraction and the zone.
 */
#include "platform/json/Dates.h"

#include <cmath>
#include <cstdio>

namespace quillory {
namespace {

using namespace std::chrono;

constexpr sys_seconds kReferenceDate = sys_days{year{2001} / January / 1};
// The range a Date holds, a little inside the limits of its 64-bit count of nanoseconds.
constexpr sys_seconds kEarliest = sys_days{year{1678} / January / 1};
constexpr sys_seconds kLatest = sys_days{year{2262} / January / 1};

// The upper bound is exclusive, so a fraction of a second added after the check still stays below
// kLatest.
bool holds(sys_seconds at) { return at >= kEarliest && at < kLatest; }

// Whether `seconds` after `origin` is a point a Date holds.
bool holds(sys_seconds origin, double seconds) {
  if (!std::isfinite(seconds)) return false;
  // The sum is made in double, where a value such as 1e300 stays an ordinary number instead of
  // overflowing an integer.
  const double at = static_cast<double>(origin.time_since_epoch().count()) + seconds;
  return at >= static_cast<double>(kEarliest.time_since_epoch().count()) &&
         at < static_cast<double>(kLatest.time_since_epoch().count());
}

// Takes exactly `count` ASCII digits, without sign or space, and checks the bounds itself. On
// failure `out` may be unset or hold a partial number.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string toIso8601(Date date) {
  // Flooring keeps the time of day non-negative before 1970: -0.5 s becomes -1 s, which is day -1
  // plus 86399 s, or 23:59:59.
  const auto secs = floor<seconds>(date);
  const auto days = floor<std::chrono::days>(secs);
  const year_month_day ymd{days};
  const hh_mm_ss hms{secs - days};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buffer;
}

std::optional<Date> fromIso8601(std::string_view text) {
  int y, mo, d, h, mi, s;
  // The size test comes before the separators are indexed, because text[16] must exist.
  if (!digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, mo) ||
      text[7] != '-' || !digits(text, 8, 2, d) || (text[10] != 'T' && text[10] != 't') ||
      !digits(text, 11, 2, h) || text[13] != ':' || !digits(text, 14, 2, mi) || text[16] != ':' ||
      !digits(text, 17, 2, s)) {
    return std::nullopt;
  }
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Second 60 is let through for leap seconds and carries over in the sum below: 23:59:60 becomes
  // midnight of the next day.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::size_t at = 19;
  nanoseconds fraction{0};
  if (at < text.size() && text[at] == '.') {
    ++at;
    // The first digit counts 100,000,000 ns, so ".25" gives 200,000,000 + 50,000,000. After nine
    // digits the scale is 0 and further digits add nothing.
    long long scale = 100000000;
    std::size_t count = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += nanoseconds((text[at] - '0') * scale);
      scale /= 10;
      ++at;
      ++count;
    }
    if (count == 0) return std::nullopt;
  }
  if (at >= text.size()) return std::nullopt;
  seconds offset{0};
  if (text[at] == 'Z' || text[at] == 'z') {
    ++at;
  } else if (text[at] == '+' || text[at] == '-') {
    const int sign = text[at] == '-' ? -1 : 1;
    int oh, om;
    if (!digits(text, at + 1, 2, oh)) return std::nullopt;
    std::size_t next = at + 3;
    if (next < text.size() && text[next] == ':') ++next;
    if (!digits(text, next, 2, om)) return std::nullopt;
    offset = seconds(sign * (oh * 3600 + om * 60));
    at = next + 2;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // The offset is subtracted to reach UTC: 05:04:05+02:00 becomes 03:04:05.
  const sys_seconds utc = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - offset;
  if (!holds(utc)) return std::nullopt;
  return time_point_cast<Date::duration>(utc + fraction);
}

double toReferenceSeconds(Date date) {
  return duration<double>(date - kReferenceDate).count();
}

std::optional<Date> fromReferenceSeconds(double value) {
  if (!holds(kReferenceDate, value)) return std::nullopt;
  return kReferenceDate + duration_cast<Date::duration>(duration<double>(value));
}

std::optional<Date> fromUnixSeconds(double value) {
  if (!holds(sys_seconds{}, value)) return std::nullopt;
  // Doubles near 978307200 lie about 0.12 microseconds apart, so finer digits would be noise from
  // the binary form.
  return Date(round<microseconds>(duration<double>(value)));
}

double secondsBetween(Date a, Date b) { return duration<double>(b - a).count(); }

Date addSeconds(Date date, double value) {
  return date + duration_cast<Date::duration>(duration<double>(value));
}

}  // namespace quillory
