#include "textnorm/tn/en/Ratio.h"

#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Decimal.h"
#include "textnorm/tn/en/NumberWords.h"

namespace textnorm::tn::en::ratio {
namespace {

// One side: a whole number, its thousands grouped by commas or not ("25,000", "25000"), or a
// decimal ("1.5"); a whole side with a leading zero is none ("1:05:3" is a code), but in a clock's
// shape two digits are a count whatever they start with ("25:00", "7:05" after a score word).
std::optional<std::string> sideWords(std::string_view side, bool clockShape) {
  const auto dot = side.find('.');
  if (dot != std::string_view::npos) {
    if (dot == 0 || !allDigits(side.substr(0, dot)) || !allDigits(side.substr(dot + 1))) return std::nullopt;
    if (dot > 1 && side.front() == '0') return std::nullopt;
    return decimal::parse(side);
  }
  if (side.size() > (clockShape ? 2 : 1) && side.front() == '0') return std::nullopt;
  if (side.find(',') != std::string_view::npos) return cardinal::parse(side);
  if (!allDigits(side)) return std::nullopt;
  const auto value = parseUint128(side);
  if (!value) return std::nullopt;
  return number_to_words_and(*value);
}

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  const auto sides = splitAt(text, ':');
  if (sides.size() < 2 || sides.size() > 3) return std::nullopt;
  // Three sides in a clock's shape are a time or nothing ("25:10:10").
  if (sides.size() == 3 && sides[1].size() == 2 && sides[2].size() == 2) return std::nullopt;
  const bool clockShape = sides.size() == 2 && !sides[0].empty() && sides[0].size() <= 2 && sides[1].size() == 2 &&
                          allDigits(sides[0]) && allDigits(sides[1]);
  std::string spoken;
  for (const auto side : sides) {
    const auto words = sideWords(side, clockShape);
    if (!words) return std::nullopt;
    spoken += (spoken.empty() ? "" : " to ") + *words;
  }
  return spoken;
}

}  // namespace textnorm::tn::en::ratio
