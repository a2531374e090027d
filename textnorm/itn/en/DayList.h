#pragma once
// The days said before a month in the languages whose dates name several days at once: one day,
// or days parted by commas with the last two joined by a word ("tres, cuatro y cinco" -> "3, 4 y
// 5", "ersten, zweiten und dritten" -> "1., 2. und 3"). Every day of the list is written, or none.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en {

// Writes one spoken day, or gives nothing for a text that is no day.
using DayReader = std::function<std::optional<std::string>(std::string_view)>;

// The days of `text` parted by ", ", each written by `day` and followed by `point`; nothing where
// one does not read.
std::optional<std::string> comma_days(std::string_view text, const DayReader& day, std::string_view point = {});

// The days of `text` written by `day`: one day, or a list ending in " <joiner> <day>" for one of
// `joiners` (tried in order, at each place it occurs), the days before the joiner parted by ", ".
// `point` follows each written day but the last ("." for German ordinals).
std::optional<std::string> joined_days(std::string_view text, const DayReader& day,
                                       std::initializer_list<std::string_view> joiners, std::string_view point = {});

}  // namespace textnorm::itn::en
