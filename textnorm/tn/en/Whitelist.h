#pragma once
// Fixed abbreviations ("Dr." -> "doctor", "e.g." -> "for example"), "No. 5" -> "number five",
// "St. Louis" -> "saint Louis" and dotted capitals ("U.S.A." -> "USA").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::whitelist {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::whitelist
