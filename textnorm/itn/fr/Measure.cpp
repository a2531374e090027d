/*
 * Reads a spoken quantity by matching its unit at the end of the text and parsing what stands
 * before that ending as a number or a joined pair of counts. `parse` lower-cases and trims once,
 * then tries a trailing half, rates, speeds, and at last plain units with an optional minus. The
 * order matters, because a table tried early can match an ending that a later table completes. The
 * tables are constant, and text that fits none of them gives an empty optional.
 */
#include "textnorm/itn/fr/Measure.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/DayList.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Decimal.h"
#include "textnorm/tn/en/Ascii.h"

#include <utility>

namespace textnorm::itn::fr::measure {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;
using Unit = std::pair<std::string_view, std::string_view>;

// Each ending carries its leading space, so no two endings of one table fit the same text.
constexpr Unit kPerUnits[] = {
    {" par kilomètre carré", "/km²"}, {" par mètre carré", "/m²"}, {" par mètre cube", "/m³"},
    {" par kilomètre", "/km"},        {" par mètre", "/m"},        {" par seconde", "/s"},
    {" par heure", "/h"},             {" par minute", "/min"},     {" par litre", "/l"},
};
// "cinquante kilomètres par heure" also ends in " par heure" from `kPerUnits`, but "cinquante
// kilomètres" is no number, so that attempt gives nothing and `parse` goes on to this table.
// Merging the two into one first-match search would lose the speeds.
constexpr Unit kSpeedUnits[] = {
    {" kilomètres par heure", "km/h"}, {" kilomètre par heure", "km/h"}, {" kilomètres heure", "km/h"},
    {" kilomètre heure", "km/h"},      {" mètres par seconde", "m/s"},   {" mètre par seconde", "m/s"},
};
constexpr Unit kAreaVolumeUnits[] = {
    {" kilomètres carrés", "km²"},   {" kilomètre carré", "km²"},   {" mètres carrés", "m²"},
    {" mètre carré", "m²"},          {" centimètres carrés", "cm²"}, {" centimètre carré", "cm²"},
    {" mètres cubes", "m³"},         {" mètre cube", "m³"},         {" centimètres cubes", "cm³"},
    {" centimètre cube", "cm³"},
};
// Singular and plural rows share one abbreviation, and the count is not checked against the form:
// "deux kilomètre" reads as "2 km" too.
constexpr Unit kUnits[] = {
    {" kilomètres", "km"},       {" kilomètre", "km"},       {" mètres", "m"},           {" mètre", "m"},
    {" centimètres", "cm"},      {" centimètre", "cm"},      {" millimètres", "mm"},     {" millimètre", "mm"},
    {" micromètres", "µm"},      {" micromètre", "µm"},      {" kilogrammes", "kg"},     {" kilogramme", "kg"},
    {" kilos", "kg"},            {" kilo", "kg"},
    {" grammes", "g"},           {" gramme", "g"},           {" tonnes", "t"},           {" tonne", "t"},
    {" litres", "l"},            {" litre", "l"},            {" millilitres", "ml"},     {" millilitre", "ml"},
    {" heures", "h"},            {" heure", "h"},            {" minutes", "min"},        {" minute", "min"},
    {" secondes", "s"},          {" seconde", "s"},          {" degrés celsius", "°C"},  {" degré celsius", "°C"},
    {" degrés", "°"},            {" degré", "°"},            {" gigaoctets", "Go"},      {" gigaoctet", "Go"},
    {" mégaoctets", "Mo"},       {" mégaoctet", "Mo"},       {" kilooctets", "Ko"},      {" kilooctet", "Ko"},
    {" kilowatts", "kW"},        {" kilowatt", "kW"},        {" watts", "W"},            {" watt", "W"},
    {" volts", "V"},             {" volt", "V"},
    {" pour cent", "%"},         {" pourcent", "%"},
};

// One number, or counts joined before one unit, each written ("une à deux heures" -> "1 à 2 h"),
// the sides of a dimension too ("trois sur quatre mètres" -> "3 sur 4 m").
std::optional<std::string> counts(std::string_view text) {
  // The separators carry their spaces because "ou" without them also stands inside "douze".
  return en::joined_days(text, parse_number, {" à ", " ou ", " et ", " sur ", " par "});
}

// The result points into the table itself, so it stays valid after the call; null means that no
// ending fits. A bare unit such as "heures" in trimmed text has no leading space and matches
// nothing.
template <std::size_t N>
const Unit* endingOf(std::string_view t, const Unit (&table)[N]) {
  for (const auto& unit : table) {
    if (endsWith(t, unit.first)) return &unit;
  }
  return nullptr;
}

// The number before the unit's ending, a space and the unit.
template <std::size_t N>
std::optional<std::string> withUnit(std::string_view t, const Unit (&table)[N]) {
  // The first ending that fits decides: when the text before it is no number, the function gives
  // up, and the caller moves on to another table.
  const Unit* unit = endingOf(t, table);
  if (unit == nullptr) return std::nullopt;
  const auto number = counts(quillory::text::trimmed(t.substr(0, t.size() - unit->first.size())));
  if (!number) return std::nullopt;
  return *number + " " + std::string(unit->second);
}

}  // namespace

std::optional<std::string> parse_number(std::string_view text) {
  if (text == "zero" || text == "zéro") return "0";
  // This test must come before the cardinal reading, which handles whole numbers only.
  if (text.find("virgule") != std::string_view::npos) return decimal::parse(text);
  const auto value = cardinal::words_to_number(text);
  if (!value) return std::nullopt;
  return grouped(*value);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = quillory::text::trimmed(quillory::text::toLower(text));
  // A whole count, its unit and a half after them are one amount ("trois litres et demi" ->
  // "3,5 l").
  for (const std::string_view half : {" et demie", " et demi"}) {
    if (!endsWith(lowered, half)) continue;
    // The text without its half goes through the whole grammar again, so the unit and any minus
    // sign are already written when ",5" is added. Each call drops an ending, so the recursion
    // stops.
    const auto whole = parse(std::string_view(lowered).substr(0, lowered.size() - half.size()));
    const auto unit = whole ? whole->rfind(' ') : std::string::npos;
    // A missing result or one without a space has no place for the half. A comma means the amount
    // has a decimal part already, and a slash means a rate or speed; both are refused. The first
    // test also guards the dereferences after it.
    if (unit == std::string::npos || whole->find(',') != std::string::npos || whole->find('/') != std::string::npos) {
      return std::nullopt;
    }
    // No abbreviation contains a space, so the last space stands before the unit even in a grouped
    // number: "1 000 km" becomes "1 000,5 km".
    return whole->substr(0, unit) + ",5" + whole->substr(unit);
  }
  if (auto rate = withUnit(lowered, kPerUnits)) return rate;
  if (auto speed = withUnit(lowered, kSpeedUnits)) return speed;
  std::string_view t = lowered;
  const bool negative = startsWith(t, "moins ");
  // The 6 is the length of "moins " with its space, and must change with that word.
  if (negative) t.remove_prefix(6);
  const Unit* unit = endingOf(t, kAreaVolumeUnits);
  if (unit == nullptr) unit = endingOf(t, kUnits);
  if (unit == nullptr) return std::nullopt;
  const auto number = counts(quillory::text::trimmed(t.substr(0, t.size() - unit->first.size())));
  if (!number) return std::nullopt;
  return (negative ? "-" : "") + *number + " " + std::string(unit->second);
}

}  // namespace textnorm::itn::fr::measure
