#pragma once
// The sides of a dimension written as whole numbers glued by "x", "X" or "×" ("1920x1080", "3×4",
// "12x8x4"), which each language says with its word between them ("by", "mal").
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace textnorm {

struct GluedSides {
  std::vector<std::string_view> sides;
  std::size_t end = 0;  // where the last side ends in the text
};

// The sides at the start of `text`, two or more, none with a zero first ("05x10" is none), or
// nothing.
inline std::optional<GluedSides> glued_sides(std::string_view text) {
  constexpr std::string_view kTimes = "\xC3\x97";
  GluedSides glued;
  for (std::size_t at = 0;;) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == at || (end - at > 1 && text[at] == '0')) return std::nullopt;
    glued.sides.push_back(text.substr(at, end - at));
    glued.end = end;
    const std::size_t sign = end < text.size() && (text[end] == 'x' || text[end] == 'X') ? 1
                             : text.compare(end, kTimes.size(), kTimes) == 0          ? kTimes.size()
                                                                                     : 0;
    if (sign == 0) break;
    at = end + sign;
  }
  if (glued.sides.size() < 2) return std::nullopt;
  return glued;
}


}  // namespace textnorm
