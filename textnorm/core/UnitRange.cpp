#include "textnorm/core/UnitRange.h"

#include <algorithm>
#include <iterator>

namespace textnorm {
namespace {

// The signs of measure a range carries on both sides, the longer of two that begin alike first.
// Signs of one letter that as often end a decade, a code or a name ("1950s-1960s", "1A-2A"), and
// the hour's "h", which writes a French clock ("9h-17h"), are none of them.
constexpr std::string_view kUnitSigns[] = {
    "km/h", "m/s", "km²", "cm²", "m²", "m³", "km", "cm", "mm", "µm", "m", "kg", "mg", "g", "ml", "cl", "dl", "l", "min",
    "ms", "kWh", "kW", "MW", "mV", "mA", "GHz", "MHz", "kHz", "Hz", "TB", "GB", "MB", "KB", "kB", "mph", "ft", "lbs",
    "lb", "oz", "mi", "yd", "gal", "ha", "kcal", "cal", "dB", "%", "‰", "°C", "°F", "°"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The end of a whole or decimal number at `at` ("5", "2,5", "1.5"), or `at` where none starts.
std::size_t numberEnd(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end == at) return at;
  while (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') && isDigit(text[end + 1])) {
    ++end;
    while (end < text.size() && isDigit(text[end])) ++end;
  }
  return end;
}

// The unit sign at `at`, or none; a letter glued after it makes it part of a longer word.
std::string_view unitAt(std::string_view text, std::size_t at) {
  for (const std::string_view unit : kUnitSigns) {
    if (text.compare(at, unit.size(), unit) != 0) continue;
    const std::size_t after = at + unit.size();
    if (after < text.size() && isAsciiLetter(text[after])) continue;
    return unit;
  }
  return {};
}

// The dash at `at` between the sides, or none.
std::size_t dashAt(std::string_view text, std::size_t at) {
  constexpr std::string_view kEnDash = "\u2013";
  if (at < text.size() && text[at] == '-') return 1;
  return text.compare(at, kEnDash.size(), kEnDash) == 0 ? kEnDash.size() : 0;
}

bool endsWord(std::string_view text, std::size_t at) {
  return at >= text.size() || std::string_view(" \t\n.,;:!?)]}\"'").find(text[at]) != std::string_view::npos;
}

}  // namespace

std::string with_unit_once_in_ranges(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool startsWord = at == 0 || !(isDigit(text[at - 1]) || isAsciiLetter(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == ',');
    const std::size_t firstEnd = startsWord ? numberEnd(text, at) : at;
    if (firstEnd == at) {
      out += text[at++];
      continue;
    }
    const std::size_t firstUnit = firstEnd + (firstEnd < text.size() && text[firstEnd] == ' ' ? 1 : 0);
    const std::string_view unit = unitAt(text, firstUnit);
    const std::size_t dash = unit.empty() ? 0 : dashAt(text, firstUnit + unit.size());
    const std::size_t second = firstUnit + unit.size() + dash;
    const std::size_t secondEnd = dash == 0 ? second : numberEnd(text, second);
    const std::size_t secondUnit = secondEnd + (secondEnd < text.size() && text[secondEnd] == ' ' ? 1 : 0);
    const bool sameUnit = secondEnd > second && unitAt(text, secondUnit) == unit && endsWord(text, secondUnit + unit.size());
    if (!sameUnit) {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
      continue;
    }
    out.append(text.substr(at, firstEnd - at))
        .append(text.substr(firstUnit + unit.size(), dash))
        .append(text.substr(second, secondUnit - second))
        .append(unit);
    at = secondUnit + unit.size();
  }
  return out;
}

}  // namespace textnorm
