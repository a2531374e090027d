#include "textnorm/tn/en/Ratio.h"

#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/NumberWords.h"

namespace textnorm::tn::en::ratio {

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  const auto sides = splitAt(text, ':');
  if (sides.size() < 2 || sides.size() > 3) return std::nullopt;
  // Three sides in a clock's shape are a time or nothing ("25:10:10").
  if (sides.size() == 3 && sides[1].size() == 2 && sides[2].size() == 2) return std::nullopt;
  std::string spoken;
  for (const auto side : sides) {
    if (!allDigits(side) || (side.size() > 1 && side.front() == '0')) return std::nullopt;
    const auto words = cardinal::parse(side);
    if (!words) return std::nullopt;
    spoken += (spoken.empty() ? "" : " to ") + *words;
  }
  return spoken;
}

}  // namespace textnorm::tn::en::ratio
