#include "textnorm/itn/de/Measure.h"

#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Decimal.h"
#include "textnorm/itn/de/Fraction.h"
#include "textnorm/itn/en/DayList.h"

#include <array>
#include <utility>

namespace textnorm::itn::de::measure {
namespace {

using Unit = std::pair<std::string_view, std::string_view>;

// A longer unit stands before every shorter one it ends with. The symbols are the units' own, in
// their case ("W", "kWh": "w" and "v" are no symbols).
constexpr Unit kUnits[] = {
    {"kilowattstunden", "kWh"}, {"kilowattstunde", "kWh"}, {"mikrometer", "μm"}, {"millimeter", "mm"},
    {"zentimeter", "cm"},       {"kilometer", "km"},       {"millivolt", "mV"},  {"milliliter", "ml"},
    {"kilogramm", "kg"},        {"milligramm", "mg"},      {"meter", "m"},       {"gramm", "g"},
    {"tonnen", "t"},            {"tonne", "t"},            {"liter", "l"},       {"stunden", "h"},
    {"stunde", "h"},            {"minuten", "min"},        {"minute", "min"},    {"sekunden", "s"},
    {"sekunde", "s"},           {"hertz", "Hz"},           {"volt", "V"},        {"kilowatt", "kW"},
    {"watt", "W"},              {"fuß", "ft"},             {"fuss", "ft"},       {"prozent", "%"},
};

// Said as two words or as the one word German writes ("quadratmeter").
constexpr Unit kAreaVolumeUnits[] = {
    {"quadrat kilometer", "km²"}, {"quadrat meter", "m²"}, {"kubik zentimeter", "cm³"}, {"kubik meter", "m³"},
    {"quadratkilometer", "km²"},  {"quadratmeter", "m²"},  {"kubikzentimeter", "cm³"},  {"kubikmeter", "m³"}};

constexpr Unit kSpecialEndings[] = {
    {"kilometer pro stunde", "km/h"}, {"meter pro sekunde", "m/s"},  {"quadrat kilometer", "km²"},
    {"quadrat meter", "m²"},          {"kubik zentimeter", "cm³"}, {"kubik meter", "m³"},
    {"quadratkilometer", "km²"},      {"quadratmeter", "m²"},      {"kubikzentimeter", "cm³"},
    {"kubikmeter", "m³"},
};

constexpr std::array<std::string_view, 4> kScales = {"millionen", "million", "milliarden", "milliarde"};

std::optional<std::string_view> rateUnit(std::string_view spoken) {
  for (const auto& [unit, written] : kUnits) {
    if (spoken == unit) return written;
  }
  for (const auto& [unit, written] : kAreaVolumeUnits) {
    if (spoken == unit) return written;
  }
  return std::nullopt;
}

std::string before(std::string_view text, std::string_view ending) {
  return trimmed(text.substr(0, text.size() - ending.size()));
}

}  // namespace

namespace {

// The ways a half is said after its whole and "und" ("drei und eine halbe stunde", "drei stunden
// und eine halbe").
constexpr std::string_view kHalves[] = {" und eine halbe", " und ein halber", " und ein halbes", " und einhalb"};

}  // namespace

std::optional<std::string> whole_and_half(std::string_view word) {
  if (word == "anderthalb") return "1,5";
  for (const auto half : kHalves) {
    if (!ends_with(word, half)) continue;
    const auto whole = cardinal::words_to_number(before(word, half));
    return whole && *whole > 0 ? std::optional(to_digits(*whole) + ",5") : std::nullopt;
  }
  if (word.size() > 8 && ends_with(word, "einhalb")) {
    if (const auto whole = cardinal::words_to_number(word.substr(0, word.size() - 7)); whole && *whole > 0) {
      return to_digits(*whole) + ",5";
    }
  }
  return std::nullopt;
}

std::optional<std::string> parse_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (auto half = whole_and_half(text)) return half;
  if (auto fraction = fraction::parse(text)) return fraction;
  if (contains(text, "komma")) return decimal::parse(text);
  for (const auto scale : kScales) {
    if (!ends_with(text, scale)) continue;
    if (const auto value = cardinal::words_to_number(before(text, scale))) {
      return to_digits(*value) + " " + std::string(scale);
    }
  }
  if (const auto value = cardinal::words_to_number(text)) return to_digits(*value);
  if (text == "null") return "0";
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  // A whole count, its unit and a half after them are one amount ("drei stunden und eine halbe"
  // -> "3,5 h").
  for (const auto half : kHalves) {
    if (!ends_with(t, half)) continue;
    const auto whole = parse(before(t, half));
    const auto unit = whole ? whole->rfind(' ') : std::string::npos;
    if (unit == std::string::npos || whole->find_first_of(",/") != std::string::npos) return std::nullopt;
    return whole->substr(0, unit) + ",5" + whole->substr(unit);
  }
  if (const std::size_t pro = t.find(" pro "); pro != std::string::npos) {
    const auto unit = rateUnit(trimmed(std::string_view(t).substr(pro + 5)));
    if (unit) {
      if (const auto number = parse_number(trimmed(std::string_view(t).substr(0, pro)))) {
        return *number + " /" + std::string(*unit);
      }
    }
  }
  for (const auto& [ending, written] : kSpecialEndings) {
    if (!ends_with(t, ending)) continue;
    if (const auto number = parse_number(before(t, ending))) return *number + " " + std::string(written);
  }
  const bool negative = starts_with(t, "minus ");
  const std::string_view rest = std::string_view(t).substr(negative ? 6 : 0);
  for (const auto& [unit, written] : kUnits) {
    if (!ends_with(rest, unit)) continue;
    // Counts joined before one unit are each written ("ein bis zwei stunden" -> "1 bis 2 h"), the
    // sides of a dimension too ("drei mal vier meter" -> "3 mal 4 m").
    const auto number = en::joined_days(before(rest, unit), parse_number, {" bis ", " oder ", " und ", " mal "});
    if (!number) return std::nullopt;
    return (negative ? "-" : "") + *number + " " + std::string(written);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::de::measure
