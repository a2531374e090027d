#pragma once
// Spoken Spanish clock times: "las tres y cuarto" -> "las 3:15", "cuarto para las tres" ->
// "las 2:45", "las diez de la mañana" -> "las 10:00 a.m.", with an optional zone "u t c más dos".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::time {

std::optional<std::string> parse(std::string_view text);
// The hour as spoken ("una" 1, "cero" 0); no range check.
std::optional<int64_t> parse_hour(std::string_view words);
// "media" 30, "cuarto" and "un cuarto" 15, otherwise the cardinal reading.
std::optional<int64_t> parse_minutes(std::string_view words);
// "las 3:15", "las 3" (minute 0 without a period, unless the hour is said `sharp`: "las 3:00"),
// "las 3:00 p.m.", "las 3:30 UTC+2".
std::string format_time(std::string_view article, int64_t hour, int64_t minute, std::optional<std::string_view> period,
                        const std::optional<std::string>& zone, bool sharp = false);

}  // namespace textnorm::itn::es::time
