/*
 * Rewrites a spoken quantity as figures and a unit abbreviation, finding the unit at the end of
 * the text and reading what stands before it as the number. `parse` lower-cases the text and tries
 * rates with "per" before a plain number with a unit; a share before an amount word comes last and
 * keeps that word. Number words go through `readNumber`, while unit words are looked up in one
 * ordered table, backed by a small one for single unit words. A reading that fails gives nothing,
 * and `parse` then moves on to the next.
 */
#include "textnorm/itn/en/Measure.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Decimal.h"
#include "textnorm/itn/en/Fraction.h"
#include "textnorm/tn/en/Ascii.h"

#include <unordered_map>
#include <unordered_set>

namespace textnorm::itn::en::measure {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;

// The unit words no unit ending names, consulted when none does.
const std::unordered_map<std::string_view, std::string_view>& extraUnits() {
  // Reached only through `unit_abbreviation`, so "second" is shortened in "five meters per second"
  // ("5 m/s") while "five seconds" alone is not rewritten.
  static const std::unordered_map<std::string_view, std::string_view> table{
      {"litre", "l"},       {"litres", "l"},       {"second", "s"},      {"seconds", "s"},
      {"minute", "min"},    {"minutes", "min"},    {"decimeter", "dm"},  {"decimeters", "dm"},
      {"deci meter", "dm"}, {"deci meters", "dm"},
  };
  return table;
}

// A whole number and a share of one said with "and": the decimal of a half or a quarter ("2.5"),
// else the mixed number ("two and a third" -> "2 1/3").
std::optional<std::string> wholeAndShare(std::string_view number) {
  if (auto shared = decimal::whole_and_share(number)) return shared;
  const auto at = number.rfind(" and a ");
  // Exactly one word may follow " and a ", whose length is the 7 skipped here.
  if (at == std::string_view::npos || number.find(' ', at + 7) != std::string_view::npos) return std::nullopt;
  // The article becomes "one" so that `fraction::parse` has a numerator to read: "two and a third"
  // is passed on as "two and one third" and comes back as "2 1/3".
  const auto mixed = fraction::parse(std::string(number.substr(0, at)) + " and one " + std::string(number.substr(at + 7)));
  // A blank in the result shows that a whole number was split off; a bare fraction is refused.
  if (!mixed || mixed->find(' ') == std::string::npos) return std::nullopt;
  return mixed;
}

// A number text: a decimal when it holds "point", else a cardinal or a whole number and a share.
std::optional<std::string> readNumber(std::string_view text) {
  const std::string number = quillory::text::trimmed(text);
  // Once "point" is found the decimal reading is final: if it fails, no other reading of the
  // number is tried.
  if (number.find(" point ") != std::string::npos || (startsWith(number, "point "))) {
    return decimal::parse(number);
  }
  const auto value = cardinal::words_to_number(number);
  // A share is tried only after the cardinal reading fails, so plain whole numbers never reach it.
  if (!value) return wholeAndShare(number);
  return to_decimal(*value);
}

// Reads a rate. Before "per square" or "per cubic" only a bare number is accepted ("five per
// square meter" -> "5 /m²"); before a plain "per" a number with its own unit is needed ("sixty
// kilometers per hour" -> "60 km/h").
std::optional<std::string> perForm(std::string_view lower) {
  for (const auto& [separator, power] : {std::pair<std::string_view, std::string_view>{" per square ", "\u00B2"},
                                         std::pair<std::string_view, std::string_view>{" per cubic ", "\u00B3"}}) {
    const auto at = lower.find(separator);
    if (at == std::string_view::npos) continue;
    const auto value = readNumber(lower.substr(0, at));
    const auto unit = unit_abbreviation(lower.substr(at + separator.size()));
    // Gives up without trying the plain " per " below, which would take "square meter" as the
    // unit.
    if (!value || !unit) return std::nullopt;
    return *value + " /" + std::string(*unit) + std::string(power);
  }
  const auto at = lower.find(" per ");
  if (at == std::string_view::npos) return std::nullopt;
  const auto first = parse_number_with_unit(lower.substr(0, at));
  const auto second = unit_abbreviation(lower.substr(at + 5));
  // Failure here is not the end for `parse`: "megabits" alone has no entry, so "five megabits per
  // second" fails as a rate and is then matched as a whole ending, "5 Mbps".
  if (!first || !second) return std::nullopt;
  return first->first + " " + first->second + "/" + std::string(*second);
}

}  // namespace

// "penny", "mark" and "rand" are names as often.
bool is_amount_word(std::string_view word) {
  // The lookup is exact and strips no plural, so each form that should match needs its own entry.
  static const std::unordered_set<std::string_view> words{
      "euro",   "euros",  "pound",  "pounds", "pence",   "cent",   "yen",     "yuan",    "rupee",  "rupees",
      "peso",   "pesos",  "franc",  "francs", "krona",   "kronor", "krone",   "kroner",  "ruble",  "rubles",
      "rouble", "roubles", "lira",  "lire",   "real",    "reais",  "dinar",   "dinars",  "dirham", "dirhams",
      "baht",   "shekel", "shekels", "zloty", "zlotys",  "buck",   "bucks",   "quid",    "kilo",   "kilos",
      "litre",  "litres", "metre",  "metres", "inch",    "inches", "ton",     "tons",    "tonne",  "tonnes",
      "gallon", "gallons", "pint",  "pints",  "minute",  "minutes", "second", "seconds", "day",    "days",
      "week",   "weeks",  "month",  "months", "year",    "years",  "grand",   "dozen"};
  return words.count(word) != 0;
}

// Order matters, since the first matching ending wins: " kilowatt hours" has to stand before "
// hours", or the number left over would be "five kilowatt". The leading blank of each entry makes
// it match at a word start, which keeps " meters" from matching inside "kilometers";
// `unit_abbreviation` also relies on it when it drops the first character.
const std::vector<UnitMapping>& unit_mappings() {
  static const std::vector<UnitMapping> mappings{
      {" kilo watt hours", "kWh"}, {" kilowatt hours", "kWh"}, {" giga watt hours", "GWh"}, {" mega watt hours", "MWh"},
      {" watt hours", "Wh"}, {" miles an hour", "mph"}, {" kilometers an hour", "km/h"}, {" r p m", "rpm"},
      {" kilograms force", "kgf"}, {" astronomical units", "au"}, {" miles per hour", "mph"},
      {" kilometers per hour", "km/h"}, {" square kilometers", "km\u00B2"}, {" square kilometer", "km\u00B2"},
      {" square meters", "m\u00B2"}, {" square meter", "m\u00B2"}, {" square feet", "sq ft"}, {" square foot", "sq ft"},
      {" square miles", "sq mi"}, {" square mile", "sq mi"}, {" cubic meters", "m\u00B3"}, {" cubic meter", "m\u00B3"},
      {" cubic deci meters", "dm\u00B3"}, {" cubic decimeters", "dm\u00B3"}, {" peta bytes", "PB"}, {" petabytes", "PB"}, {" tera bytes", "TB"}, {" terabytes", "TB"},
      {" giga bytes", "GB"}, {" gigabytes", "GB"}, {" mega bytes", "MB"}, {" megabytes", "MB"}, {" kilo bytes", "kB"},
      {" kilobytes", "kB"}, {" kilobits", "kb"}, {" bytes", "B"}, {" byte", "B"}, {" megawatts", "MW"}, {" megawatt", "MW"},
      {" kilowatts", "kW"}, {" kilowatt", "kW"}, {" milliwatts", "mW"}, {" milliwatt", "mW"}, {" gigawatts", "GW"}, {" watts", "W"}, {" watt", "W"},
      {" horsepower", "hp"}, {" gigabits per second", "Gbps"}, {" gigabit per second", "Gbps"},
      {" megabits per second", "Mbps"}, {" megabit per second", "Mbps"}, {" degrees celsius", "\u00B0C"},
      {" degree celsius", "\u00B0C"}, {" degrees fahrenheit", "\u00B0F"}, {" degree fahrenheit", "\u00B0F"},
      {" kelvin", "K"}, {" gigahertz", "GHz"}, {" megahertz", "MHz"}, {" kilohertz", "kHz"}, {" hertz", "Hz"}, {" milli volt", "mV"},
      {" millivolts", "mV"}, {" volts", "V"}, {" volt", "V"}, {" mega siemens", "MS"}, {" micrometers", "\u03BCm"},
      {" micrometer", "\u03BCm"}, {" nanometers", "nm"}, {" nanometer", "nm"}, {" millimeters", "mm"},
      {" millimeter", "mm"}, {" centimeters", "cm"}, {" centimeter", "cm"}, {" kilometers", "km"}, {" kilometer", "km"},
      {" kilometres", "km"}, {" kilometre", "km"}, {" centimetres", "cm"}, {" centimetre", "cm"}, {" millimetres", "mm"},
      {" millimetre", "mm"}, {" millilitres", "ml"}, {" millilitre", "ml"}, {" metres", "m"}, {" metre", "m"},
      {" litres", "l"}, {" litre", "l"}, {" degrees c", "\u00B0C"},
      {" degrees f", "\u00B0F"},
      {" meters", "m"}, {" meter", "m"}, {" feet", "ft"}, {" foot", "ft"}, {" miles", "mi"}, {" mile", "mi"},
      {" ounces", "oz"}, {" ounce", "oz"}, {" kilograms", "kg"}, {" kilogram", "kg"}, {" milligrams", "mg"}, {" milligram", "mg"}, {" grams", "g"}, {" gram", "g"},
      {" kilo liters", "kl"}, {" milliliters", "ml"}, {" milliliter", "ml"}, {" liters", "l"}, {" liter", "l"},
      {" c c", "cc"}, {" hectares", "ha"}, {" hectare", "ha"}, {" hours", "h"}, {" hour", "h"}, {" milliseconds", "ms"}, {" millisecond", "ms"},
      {" microseconds", "\u03BCs"}, {" microsecond", "\u03BCs"}, {" nanoseconds", "ns"}, {" nanosecond", "ns"},
      {" milliamps", "mA"}, {" milliamp", "mA"}, {" amps", "A"}, {" amp", "A"}, {" lumens", "lm"},
      {" lumen", "lm"}, {" percent", "%"},
  };
  return mappings;
}

// Compares the whole trimmed word with each entry, first as listed and then without its final "s",
// so "terabyte" is found through " terabytes". The returned view points into static tables and
// stays valid.
std::optional<std::string_view> unit_abbreviation(std::string_view word) {
  const std::string w = quillory::text::trimmed(word);
  for (const auto& mapping : unit_mappings()) {
    std::string_view spoken = mapping.spoken.substr(1);
    if (w == spoken) return mapping.written;
    while (!spoken.empty() && spoken.back() == 's') spoken.remove_suffix(1);
    // This makes singulars work after "per", "square" and "cubic" even where the table lists only
    // the plural. The ending match in `parse_number_with_unit` has no such step.
    if (w == spoken) return mapping.written;
  }
  // An exact match, reached only when no table entry fits.
  const auto found = extraUnits().find(w);
  if (found == extraUnits().end()) return std::nullopt;
  return found->second;
}

// Takes the sign off first, then picks the unit by the first branch that applies, and reads the
// remaining words as the number. The text must already be lower-cased, as the comparisons are
// exact.
std::optional<std::pair<std::string, std::string>> parse_number_with_unit(std::string_view text) {
  bool negative = false;
  std::string_view number;
  std::string unit;
  if (startsWith(text, "minus ")) {
    text.remove_prefix(6);
    negative = true;
  }
  if (endsWith(text, " miles per hour")) {
    unit = "mph";
    // 15 is the length of " miles per hour" with its leading blank.
    number = text.substr(0, text.size() - 15);
  } else if (const auto square = text.find(" square "); square != std::string_view::npos) {
    const auto abbreviation = unit_abbreviation(text.substr(square + 8));
    if (!abbreviation) return std::nullopt;
    // Feet and miles are written with "sq" in front, other units with a raised two: "five square
    // feet" gives "sq ft", "five square meters" gives "m²".
    unit = *abbreviation == "ft" ? "sq ft" : *abbreviation == "mi" ? "sq mi" : std::string(*abbreviation) + "\u00B2";
    number = text.substr(0, square);
  } else if (const auto cubic = text.find(" cubic "); cubic != std::string_view::npos) {
    const auto abbreviation = unit_abbreviation(text.substr(cubic + 7));
    if (!abbreviation) return std::nullopt;
    unit = std::string(*abbreviation) + "\u00B3";
    number = text.substr(0, cubic);
  } else {
    const UnitMapping* found = nullptr;
    for (const auto& mapping : unit_mappings()) {
      // The search stops at the first ending that fits. If the words before it are no number,
      // later entries are not tried and the result is nothing.
      if (endsWith(text, mapping.spoken)) {
        found = &mapping;
        break;
      }
    }
    if (!found) return std::nullopt;
    unit = std::string(found->written);
    number = text.substr(0, text.size() - found->spoken.size());
  }
  auto value = readNumber(number);
  if (!value) return std::nullopt;
  // The sign goes back on the written number: "minus five degrees celsius" gives "-5" and "°C".
  return std::make_pair(negative ? "-" + *value : *value, unit);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lower = quillory::text::trimmed(quillory::text::toLower(text));
  // A view into `lower`, which has to live as long as `n` and the pieces cut from it are used.
  const std::string_view n = lower;
  std::optional<std::string> compound;
  // "miles per hour" is no rate of miles per hour unit: the general reading below writes "mph".
  bool matched = endsWith(n, " miles per hour");
  // Handled apart because `perForm` accepts only a bare number before " per square ", and "five
  // kilograms force" is not one.
  if (!matched && endsWith(n, " kilograms force per square centimeter")) {
    matched = true;
    const std::string_view ending = " kilograms force per square centimeter";
    if (const auto value = readNumber(n.substr(0, n.size() - ending.size()))) compound = *value + " kgf/cm\u00B2";
  }
  if (compound) return compound;
  // Without this guard "sixty miles per hour" would be read as a rate and come out as "60 mi/h".
  if (!matched) {
    if (auto per = perForm(n)) return per;
  }
  // Number and unit are joined with a blank whatever the unit, so "five percent" becomes "5 %".
  if (const auto general = parse_number_with_unit(n)) return general->first + " " + general->second;
  // A share before an amount word: "one and a half euros" -> "1.5 euros", "two and a third years"
  // -> "2 1/3 years".
  const auto blank = n.rfind(' ');
  // Only the last word is tested, and the words before it must be a whole number and a share.
  // "five euros" therefore gives nothing and stays as spoken.
  if (blank == std::string_view::npos || !is_amount_word(n.substr(blank + 1))) return std::nullopt;
  const auto shared = wholeAndShare(n.substr(0, blank));
  if (!shared) return std::nullopt;
  // The cut starts at the blank, so the word keeps its space. It comes from the lower-cased text,
  // so "Euros" is written "euros".
  return *shared + std::string(n.substr(blank));
}

}  // namespace textnorm::itn::en::measure
