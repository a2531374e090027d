#include "textnorm/core/UnitRange.h"

#include "textnorm/core/TextBytes.h"
#include "textnorm/tn/en/Ascii.h"

namespace textnorm {
namespace {

// The signs of measure a range carries on both sides, the longer of two that begin alike first.
// Signs of one letter that as often end a decade, a code or a name ("1950s-1960s", "1A-2A"), and
// the hour's "h", which writes a French or German clock ("9h-17h"), are none of them.
constexpr std::string_view kUnitSigns[] = {
    "km/h", "m/s", "km²", "cm²", "m²", "m³", "km", "cm", "mm", "µm", "m", "kg", "mg", "g", "ml", "cl", "dl", "l", "min",
    "ms", "kWh", "kW", "MW", "mV", "mA", "GHz", "MHz", "kHz", "Hz", "TB", "GB", "MB", "KB", "kB", "mph", "ft", "lbs",
    "lb", "oz", "mi", "yd", "gal", "ha", "kcal", "cal", "dB", "%", "‰", "°C", "°F", "°"};

using tn::en::isDigit;
using tn::en::isLetter;

// The end of a whole or decimal number at `at` ("5", "2,5", "1.5"), or `at` where none starts.
std::size_t numberEnd(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (isDigit(byte_at(text, end))) ++end;
  if (end == at) return at;
  while ((byte_at(text, end) == '.' || byte_at(text, end) == ',') && isDigit(byte_at(text, end + 1))) {
    ++end;
    while (isDigit(byte_at(text, end))) ++end;
  }
  return end;
}


// The dash at `at` between the sides, or none.
std::size_t dashAt(std::string_view text, std::size_t at) {
  constexpr std::string_view kEnDash = "\u2013";
  if (byte_at(text, at) == '-') return 1;
  return text.compare(at, kEnDash.size(), kEnDash) == 0 ? kEnDash.size() : 0;
}

bool endsWord(std::string_view text, std::size_t at) {
  const char next = byte_at(text, at);
  return next == '\0' || std::string_view(" \t\n.,;:!?)]}\"'").find(next) != std::string_view::npos;
}

}  // namespace

// A letter glued after the sign makes it part of a longer word. English writes no clock with an
// "h", which is its hours there ("2h-3h").
std::string_view unit_sign_at(std::string_view text, std::size_t at, bool hours) {
  constexpr std::string_view kHours = "h";
  for (const std::string_view unit : kUnitSigns) {
    if (text.compare(at, unit.size(), unit) != 0 || isLetter(byte_at(text, at + unit.size()))) continue;
    return unit;
  }
  return hours && byte_at(text, at) == 'h' && !isLetter(byte_at(text, at + 1)) ? kHours : std::string_view();
}

std::string with_unit_once_in_ranges(std::string_view text, std::string_view language) {
  const bool hours = language == "en";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char before = byte_before(text, at);
    const bool startsWord = !(isDigit(before) || isLetter(before) || before == '.' || before == ',');
    const std::size_t firstEnd = startsWord ? numberEnd(text, at) : at;
    if (firstEnd == at) {
      out += text[at++];
      continue;
    }
    const std::size_t firstUnit = firstEnd + (byte_at(text, firstEnd) == ' ' ? 1 : 0);
    const std::string_view unit = unit_sign_at(text, firstUnit, hours);
    const std::size_t dash = unit.empty() ? 0 : dashAt(text, firstUnit + unit.size());
    const std::size_t second = firstUnit + unit.size() + dash;
    const std::size_t secondEnd = dash == 0 ? second : numberEnd(text, second);
    const std::size_t secondUnit = secondEnd + (byte_at(text, secondEnd) == ' ' ? 1 : 0);
    const bool sameUnit = secondEnd > second && unit_sign_at(text, secondUnit, hours) == unit && endsWord(text, secondUnit + unit.size());
    if (!sameUnit) {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
      continue;
    }
    // The readers take the hours' "h" of a range after a blank alone ("2-3 h").
    const bool blank = unit == "h" && secondUnit == secondEnd;
    out.append(text.substr(at, firstEnd - at))
        .append(text.substr(firstUnit + unit.size(), dash))
        .append(text.substr(second, secondUnit - second))
        .append(blank ? " " : "")
        .append(unit);
    at = secondUnit + unit.size();
  }
  return out;
}

}  // namespace textnorm
