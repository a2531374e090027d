/*
 * Speaks amounts with their units, from plain ones ("5 km") to heights, sides, shares of a unit
 * and rates. parse first tries the readers of special shapes, each giving nothing for a span that
 * is not its own, then the units that end the span, and last a rate after a slash. Most readers
 * end in withUnit, which checks the number and chooses singular or plural. UNITS is the shared
 * table, built once on first use; per_words is a sorted list made from it and the money rates.
 */
#include "textnorm/tn/en/Measure.h"

#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Fraction.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <vector>

namespace textnorm::tn::en::measure {
namespace {

// The units of an area or a volume, which two sides may stand before ("10x20 m2").
bool isAreaOrVolume(std::string_view key) {
  // Each key here must be in UNITS as well: dimensions looks it up with at(), which throws for a
  // missing key.
  static constexpr std::string_view kKeys[] = {"m2",  "m\xC2\xB2",  "m3",  "m\xC2\xB3",  "km2", "km\xC2\xB2", "cm2",
                                               "cm\xC2\xB2", "mm2", "mm\xC2\xB2", "ft2", "km3", "km\xC2\xB3"};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool isScaleWord(std::string_view word) {
  return word == "thousand" || word == "million" || word == "billion" || word == "trillion";
}

// Reads the parsed value unchecked, so callers must first make sure that parseUint128 accepts the
// digits.
std::string wordsOf(std::string_view digits) { return number_to_words_and(*parseUint128(digits)); }

// The unit is said as written, with no plural: "3.5-inch" is "three point five inch" and "1.5x" is
// "one point five x". The span must not be empty, since its last character is read. A leading
// minus is harmless: in "-5 m" the text after the dash is "5 m", which is not letters alone.
std::optional<std::string> decimalWithWord(const std::string& span) {
  std::string unit, number;
  if (const auto dash = span.find('-'); dash != std::string::npos) {
    unit = span.substr(dash + 1);
    number = span.substr(0, dash);
  } else if (span.back() == 'x' || span.back() == 'X') {
    unit = "x";
    number = span.substr(0, span.size() - 1);
  } else {
    return std::nullopt;
  }
  if (!allLetters(unit)) return std::nullopt;
  const auto point = number.find('.');
  // "5-in": the hyphen makes a unit that is also a word one, said as before a noun.
  if (is_also_a_word(unit) && allDigits(number) && parseUint128(number)) {
    return wordsOf(number) + " " + std::string(UNITS().at(unit).singular);
  }
  // Whole numbers stop here, so "10x" and "5-inch" are not read by this function.
  if (point == std::string::npos) return std::nullopt;
  const std::string integer = remove_commas(std::string_view(number).substr(0, point));
  const std::string fraction = number.substr(point + 1);
  if (!allDigits(integer) || !allDigits(fraction) || !parseUint128(integer)) return std::nullopt;
  return wordsOf(integer) + " point " + spell_digits(fraction) + " " + unit;
}

// Takes the text after the first blank as the unit and cuts the rest at its first "x": "10x20 m2"
// is "ten by twenty square meters". A third side leaves an "x" in the right part, which then fails
// as a number.
std::optional<std::string> dimensions(const std::string& span) {
  const auto blank = span.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string_view key = std::string_view(span).substr(blank + 1);
  if (!isAreaOrVolume(key)) return std::nullopt;
  const std::string_view sides = std::string_view(span).substr(0, blank);
  const auto x = sides.find_first_of("xX");
  if (x == std::string_view::npos || x == 0 || x + 1 >= sides.size()) return std::nullopt;
  const auto left = sides.substr(0, x), right = sides.substr(x + 1);
  if (!parseUint128(left) || !parseUint128(right)) return std::nullopt;
  return wordsOf(left) + " by " + wordsOf(right) + " " + std::string(UNITS().at(key).plural);
}

// `inContext`: what stands around the span makes a unit that is also a word one.
std::optional<std::string> withUnit(std::string_view span, std::string_view key, const UnitInfo& unit, bool inContext = false) {
  // The span must end with `key`. What is left is the number, and the test that it is not empty
  // also keeps the index below within the span.
  std::string number = trim(span.substr(0, span.size() - key.size()));
  if (number.empty()) return std::nullopt;
  const bool spaced = span[span.size() - key.size() - 1] == ' ';
  // "5 in" may be the start of "5 in the morning", so it is refused unless the caller vouches for
  // the context. A point makes the measure clear, and "5.5 in" is read.
  if (spaced && !inContext && is_also_a_word(key) && number.find('.') == std::string::npos) return std::nullopt;
  // Four digits ending in zero before "s" have the shape of a decade, so "1980 s" is refused,
  // while "1985 s" is read as seconds.
  if (key == "s" && number.size() == 4 && allDigits(number) && *parseUint128(number) % 10 == 0) return std::nullopt;
  // A scale word may stand between a whole number and the unit: "5 million km" is "five million
  // kilometers". The plural is used whatever the number, so "1 million km" takes it too. Other
  // inner blanks are left in and fail the digit test below.
  if (const auto space = number.find_last_of(" \t"); holdsWhiteSpace(number) && space != std::string::npos) {
    const std::string last = lowerAscii(trim(std::string_view(number).substr(space + 1)));
    const std::string before = remove_commas(trim(std::string_view(number).substr(0, space)));
    if (isScaleWord(last) && parseUint128(before)) {
      return wordsOf(before) + " " + last + " " + std::string(unit.plural);
    }
  }
  // The sign is taken off before the digit test and put back as a word, and the value is compared
  // without it, so "-1 km" is "minus one kilometer".
  const bool negative = number.front() == '-';
  if (negative) number = trim(std::string_view(number).substr(1));
  number = remove_commas(number);
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return isDigit(c) || c == '.'; })) {
    return std::nullopt;
  }
  const std::string sign = negative ? "minus " : "";
  if (const auto point = number.find('.'); point != std::string::npos) {
    if (number.find('.', point + 1) != std::string::npos) return std::nullopt;
    const std::string integer = number.substr(0, point);
    const std::string fraction = number.substr(point + 1);
    // A point needs digits after it: ". in" and "5. in" are no measures.
    if (fraction.empty()) return std::nullopt;
    // A missing integer part counts as zero, so ".5 km" is "zero point five kilometers". With a
    // point the plural is used even below one.
    const auto value = integer.empty() ? std::optional<uint128>(0) : parseUint128(integer);
    if (!value) return std::nullopt;
    return sign + number_to_words_and(*value) + " point " + spell_digits(fraction) + " " + std::string(unit.plural);
  }
  const auto value = parseUint128(number);
  if (!value) return std::nullopt;
  return sign + number_to_words_and(*value) + " " + std::string(*value == 1 ? unit.singular : unit.plural);
}

// "5 ft 6 in": the inches after feet.
std::optional<std::string> feetAndInches(const std::string& span) {
  // "5 ft 6 in" loses its last three characters and is cut at the last remaining blank into "5 ft"
  // and "6". The inches are read with `inContext` set, because withUnit would otherwise refuse
  // "in" after a blank.
  if (!endsWith(span, " in")) return std::nullopt;
  const std::string rest = trim(std::string_view(span).substr(0, span.size() - 3));
  const auto blank = rest.find_last_of(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string feet = rest.substr(0, blank);
  if (!endsWith(feet, " ft")) return std::nullopt;
  const auto feetWords = withUnit(feet, "ft", UNITS().at("ft"));
  const auto inchWords = withUnit(rest.substr(blank + 1) + " in", "in", UNITS().at("in"), true);
  if (!feetWords || !inchWords) return std::nullopt;
  return *feetWords + " " + *inchWords;
}

// "5'11\"", "5' 11\"", "6'", "5′11″": whole feet written with a prime or an apostrophe, and
// after them, with or without one blank, the inches, 0 to 11, with a double prime or a quotation
// mark.
std::optional<std::string> primedFeetAndInches(std::string_view span) {
  // An empty span and one of digits alone both give npos here and are refused before the first
  // character is read. A number of several digits must not start with zero.
  std::size_t feetEnd = span.find_first_not_of("0123456789");
  if (feetEnd == 0 || feetEnd == std::string_view::npos || (span[0] == '0' && feetEnd > 1)) return std::nullopt;
  const std::string_view feet = span.substr(0, feetEnd);
  std::string_view rest = span.substr(feetEnd);
  // Inches alone, with a double prime or a quotation mark ("a 12\" pizza", "65″").
  if (rest == "\"" || rest == "\xE2\x80\xB3") return withUnit(std::string(feet) + " in", "in", UNITS().at("in"), true);
  // The apostrophe is one byte and the prime is three in UTF-8, so the number of bytes removed
  // differs.
  if (startsWith(rest, "'")) rest.remove_prefix(1);
  else if (startsWith(rest, "\xE2\x80\xB2")) rest.remove_prefix(3);
  else return std::nullopt;
  // The marks are turned into a written unit so that withUnit can choose the form: "6'" becomes "6
  // ft", "six feet", and "1'" becomes "one foot".
  auto said = withUnit(std::string(feet) + " ft", "ft", UNITS().at("ft"));
  if (!said || rest.empty()) return said;
  const bool blank = rest.front() == ' ';
  if (blank) rest.remove_prefix(1);
  // find_first_not_of gives npos when digits run to the end, and the minimum turns that into the
  // length, so "5'11" counts two digits. None or more than two are refused.
  const std::size_t inchesEnd = std::min(rest.find_first_not_of("0123456789"), rest.size());
  if (inchesEnd == 0 || inchesEnd > 2) return std::nullopt;
  const std::string inches(rest.substr(0, inchesEnd));
  const std::string_view mark = rest.substr(inchesEnd);
  // One or two digits always fit, so the parsed value is read unchecked. Twelve inches or more
  // would be another foot, and "05" is no way to write inches here.
  if (*parseUint32(inches) > 11 || (inches.size() == 2 && inches[0] == '0')) return std::nullopt;
  // The inches right after the foot mark without their own mark are still the height's ("5'11").
  if (mark.empty() && !blank) return *said + " " + number_to_words(*parseUint32(inches));
  // Inches after a blank need their mark, so "5' 11" is refused here although "5'11" is read.
  if (mark != "\"" && mark != "\xE2\x80\xB3") return std::nullopt;
  // The result is read unchecked: one or two digits with `inContext` set pass each test in
  // withUnit.
  return *said + " " + *withUnit(inches + " in", "in", UNITS().at("in"), true);
}

// Lengths written with marks joined by "x" or "X", blanks around it or none, or by " by "
// ("5'x10'", "5' x 10'", "12\"x18\""): each side its own length.
std::optional<std::string> primedSides(std::string_view span) {
  std::vector<std::string> lengths;
  std::size_t from = 0;
  for (std::size_t at = 0; at < span.size(); ++at) {
    // The separator's width is one for "x", four for " by " and zero elsewhere; substr shortens
    // itself at the span's end. Blanks around an "x" are trimmed from the sides.
    const std::size_t width = span[at] == 'x' || span[at] == 'X' ? 1 : span.substr(at, 4) == " by " ? 4 : 0;
    if (width == 0) continue;
    lengths.push_back(trim(span.substr(from, at - from)));
    from = at + width;
    // The loop adds one again, so this lands on the first character after the separator.
    at = from - 1;
  }
  lengths.push_back(trim(span.substr(from)));
  if (lengths.size() < 2) return std::nullopt;
  std::string said;
  for (const auto& length : lengths) {
    // One side without a foot or inch mark refuses the whole span, which leaves "12 x 8" to
    // `sides`.
    const auto side = primedFeetAndInches(length);
    if (!side) return std::nullopt;
    said += (said.empty() ? "" : " by ") + *side;
  }
  return said;
}

// A fraction before a unit after a blank: a share of one unit ("1/2 tsp" -> "half a teaspoon",
// "3/4 tbsp" -> "three quarters of a tablespoon"), or with a whole number before it that many
// units ("1 1/2 tsp" -> "one and a half teaspoons"). Not before a unit that is also a word, nor
// one of a rate ("km/h").
std::optional<std::string> fractionOfUnit(std::string_view span) {
  const auto blank = span.rfind(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  // A unit of two words ("fl oz") begins at the blank before its last word.
  for (const std::size_t at : {span.substr(0, blank).rfind(' '), blank}) {
    // With a unit of one word there may be no earlier blank, and the loop moves on to the last
    // one. In "1/2 fl oz" the first try finds "fl oz", with "1/2" as its number.
    if (at == std::string_view::npos || at == 0) continue;
    const std::string_view key = span.substr(at + 1), number = span.substr(0, at);
    const auto unit = UNITS().find(key);
    if (unit == UNITS().end() || is_also_a_word(key) || only_attached(key) || key.find('/') != std::string_view::npos) continue;
    const auto parts = words(number);
    // Digits, a slash and a denominator the fraction grammar reads ("1/3rd").
    const auto isSimple = [](std::string_view part) {
      const auto slash = part.find('/');
      return slash != std::string_view::npos && slash > 0 && allDigits(part.substr(0, slash)) && fraction::parse_simple(part, false);
    };
    // A whole number and a fraction count units and take the plural; a fraction alone is a share
    // of one unit and takes the singular with its article.
    if (parts.size() == 2 && allDigits(parts[0]) && isSimple(parts[1])) {
      const auto mixed = fraction::parse(number);
      if (mixed) return *mixed + " " + std::string(unit->second.plural);
    }
    if (parts.size() != 1 || !isSimple(parts[0])) continue;
    const std::string article = with_article(unit->second.singular);
    // A half is said without "of", "half an ounce"; other shares have it, "one third of an ounce".
    if (parts[0] == "1/2") return "half " + article;
    const auto share = fraction::parse_simple(parts[0], false);
    if (!share) return std::nullopt;
    return *share + " of " + article;
  }
  return std::nullopt;
}

bool isSideSeparator(std::string_view word) { return word == "x" || word == "X" || word == "by"; }

// Sides joined by "x" or "by" ("12 x 8 x 4", "2 x 4 in", "2 in x 4 in"): each a number, or a number
// and its unit; once one side has a unit, the last one has it too.
std::optional<std::string> sides(const std::string& span) {
  // Works word by word: a separator before each side but the first, then a number, then a unit if
  // the next word is one. A word that fits none of these places ends in nothing.
  const auto parts = words(span);
  std::string said;
  std::size_t count = 0;
  bool anyUnit = false, lastUnit = false;
  for (std::size_t at = 0; at < parts.size(); ++count) {
    if (count > 0) {
      // The index moves past the separator inside this test, so a span that ends in "x" or "by" is
      // refused before a missing number is read.
      if (!isSideSeparator(parts[at]) || ++at == parts.size()) return std::nullopt;
      said += " by ";
    }
    const std::string& number = parts[at++];
    // Units that must touch their number are not accepted as a separate word, so "2 x 4 W" fails
    // when "W" is then taken for a separator.
    const auto unit = at < parts.size() && !only_attached(parts[at]) ? UNITS().find(parts[at]) : UNITS().end();
    lastUnit = unit != UNITS().end();
    // `inContext` is set because the sides make the meaning of "in" plain: "2 x 4 in" is "two by
    // four inches".
    const auto side = lastUnit ? withUnit(number + " " + parts[at++], unit->first, unit->second, true) : cardinal::parse(number);
    if (!side) return std::nullopt;
    anyUnit = anyUnit || lastUnit;
    said += *side;
  }
  // A lone amount is left to the unit lookup in parse, and "2 in x 4" is refused because its last
  // side lacks a unit.
  if (count < 2 || (anyUnit && !lastUnit)) return std::nullopt;
  return said;
}

}  // namespace

bool is_also_a_word(std::string_view key) { return key == "in"; }

// The single letters listed need a blank before them: "5 m" is read and "5m" is not. Other units
// may follow the digit directly.
bool attaches_to_number(std::string_view key) {
  return key.size() != 1 || std::string_view("mgtshCF").find(key[0]) == std::string_view::npos;
}

// The opposite rule: these are units only right after a digit, so "60W" is sixty watts and "60 W"
// is not read.
bool only_attached(std::string_view key) { return key == "W" || key == "V" || key == "A"; }

// Goes by the first letter, with "hour" as the exception for its silent h: "an ounce", "an hour",
// "a teaspoon".
std::string with_article(std::string_view singular) {
  const bool vowel = !singular.empty() && std::string_view("aeiou").find(singular[0]) != std::string_view::npos;
  return std::string(vowel || startsWith(singular, "hour") ? "an " : "a ") + std::string(singular);
}

const std::unordered_map<std::string_view, UnitInfo>& UNITS() {
  // The lambda runs once, on the first call, and later calls share the table. Because emplace
  // keeps an entry that is already there, the first one wins if a key is added twice.
  static const std::unordered_map<std::string_view, UnitInfo> units = [] {
    std::unordered_map<std::string_view, UnitInfo> table;
    static const std::vector<std::pair<std::string_view, std::string>> regular{
        {"mm", "millimeter"}, {"cm", "centimeter"}, {"m", "meter"}, {"km", "kilometer"}, {"yd", "yard"},
        {"mi", "mile"}, {"mg", "milligram"}, {"g", "gram"}, {"kg", "kilogram"}, {"oz", "ounce"},
        {"ml", "milliliter"}, {"gal", "gallon"}, {"min", "minute"}, {"KB", "kilobyte"}, {"MB", "megabyte"},
        {"GB", "gigabyte"}, {"TB", "terabyte"}, {"sq m", "square meter"}, {"sq km", "square kilometer"},
        {"mm\xC2\xB3", "cubic millimeter"}, {"cm\xC2\xB3", "cubic centimeter"}, {"m\xC2\xB3", "cubic meter"},
        {"km\xC2\xB3", "cubic kilometer"}, {"mm3", "cubic millimeter"}, {"cm3", "cubic centimeter"},
        {"m3", "cubic meter"}, {"km3", "cubic kilometer"}, {"mm2", "square millimeter"},
        {"mm\xC2\xB2", "square millimeter"}, {"cm2", "square centimeter"}, {"cm\xC2\xB2", "square centimeter"},
        {"m2", "square meter"}, {"m\xC2\xB2", "square meter"}, {"km2", "square kilometer"},
        {"km\xC2\xB2", "square kilometer"}, {"atm", "atmosphere"}, {"tbsp", "tablespoon"}, {"tsp", "teaspoon"},
        {"fl oz", "fluid ounce"}, {"mL", "milliliter"}, {"cl", "centiliter"}, {"ms", "millisecond"},
        {"\xCE\xBCs", "microsecond"}, {"ns", "nanosecond"}, {"dB", "decibel"}, {"kW", "kilowatt"},
        {"kWh", "kilowatt hour"}, {"kcal", "kilocalorie"}, {"mAh", "milliamp hour"}, {"hPa", "hectopascal"},
        {"W", "watt"}, {"MW", "megawatt"}, {"mW", "milliwatt"}, {"V", "volt"}, {"kV", "kilovolt"}, {"mV", "millivolt"},
        {"A", "amp"}, {"mA", "milliamp"},
    };
    static std::vector<std::string> plurals;
    // Reserving room for the full number keeps the strings from moving while the vector grows, so
    // views of their text stay valid. A push beyond that size would break them; both static
    // vectors live as long as the table for the same reason.
    plurals.reserve(regular.size());
    for (const auto& [key, singular] : regular) {
      plurals.push_back(singular + "s");
      table.emplace(key, UnitInfo{singular, plurals.back()});
    }
    // Both forms are written out here, which is needed where the plural is irregular ("feet"),
    // sits inside the phrase ("miles per hour") or equals the singular ("hertz").
    const std::pair<std::string_view, UnitInfo> others[] = {
        {"in", {"inch", "inches"}}, {"ft", {"foot", "feet"}}, {"lb", {"pound", "pounds"}},
        {"lbs", {"pound", "pounds"}}, {"t", {"ton", "tons"}}, {"l", {"liter", "liters"}}, {"L", {"liter", "liters"}},
        {"km/h", {"kilometer per hour", "kilometers per hour"}}, {"kmh", {"kilometer per hour", "kilometers per hour"}},
        {"kph", {"kilometer per hour", "kilometers per hour"}}, {"mph", {"mile per hour", "miles per hour"}},
        {"m/s", {"meter per second", "meters per second"}}, {"mbps", {"megabit per second", "megabits per second"}},
        {"gbps", {"gigabit per second", "gigabits per second"}}, {"kbps", {"kilobit per second", "kilobits per second"}},
        {"s", {"second", "seconds"}}, {"sec", {"second", "seconds"}}, {"h", {"hour", "hours"}},
        {"hr", {"hour", "hours"}}, {"hrs", {"hour", "hours"}}, {"\xC2\xB0", {"degree", "degrees"}},
        {"\xC2\xB0" "C", {"degree Celsius", "degrees Celsius"}}, {"C", {"degree Celsius", "degrees Celsius"}},
        {"\xC2\xB0" "F", {"degree Fahrenheit", "degrees Fahrenheit"}}, {"F", {"degree Fahrenheit", "degrees Fahrenheit"}},
        {"\xC2\xB0" "K", {"kelvin", "kelvin"}}, {"sq ft", {"square foot", "square feet"}},
        {"ft2", {"square foot", "square feet"}}, {"Hz", {"hertz", "hertz"}},
        {"kHz", {"kilohertz", "kilohertz"}}, {"MHz", {"megahertz", "megahertz"}}, {"GHz", {"gigahertz", "gigahertz"}},
        {"psi", {"p s i", "p s i"}}, {"%", {"percent", "percent"}},
        // The rates of data written with a capital as often.
        {"Mbps", {"megabit per second", "megabits per second"}}, {"Gbps", {"gigabit per second", "gigabits per second"}},
        {"Kbps", {"kilobit per second", "kilobits per second"}}, {"rpm", {"revolution per minute", "revolutions per minute"}},
        {"ppm", {"part per million", "parts per million"}},
    };
    for (const auto& [key, info] : others) table.emplace(key, info);
    // A currency sign after the amount, as some write it ("5$", "5 \xE2\x82\xAC"), and the cent sign.
    for (const auto& currency : money::currencies()) {
      // Symbols with a capital letter are passed over, so that only signs can stand as a unit
      // after the amount.
      const bool sign = std::none_of(currency.symbol.begin(), currency.symbol.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      if (sign) table.emplace(currency.symbol, UnitInfo{currency.majorOne, currency.majorOther});
    }
    table.emplace("\xC2\xA2", UnitInfo{"cent", "cents"});
    return table;
  }();
  return units;
}

const std::vector<std::pair<std::string_view, std::string_view>>& per_words() {
  static const auto words = [] {
    std::vector<std::pair<std::string_view, std::string_view>> all;
    for (const auto& [key, info] : UNITS()) all.emplace_back(key, info.singular);
    for (const auto& [written, spoken] : money::rate_words()) {
      // A rate word whose key is also a unit is skipped, so the unit's singular is the one said
      // after "per".
      if (UNITS().count(written) == 0) all.emplace_back(written, spoken);
    }
    // The table is unordered, and per_word searches by halves, so the list must be sorted by its
    // written form.
    std::sort(all.begin(), all.end());
    return all;
  }();
  return words;
}

std::optional<std::string_view> per_word(std::string_view written) {
  const auto& words = per_words();
  // lower_bound gives the first entry not below the key, which may be a different word, hence the
  // test for equality after it.
  const auto at = std::lower_bound(words.begin(), words.end(), written, [](const auto& entry, std::string_view key) { return entry.first < key; });
  if (at == words.end() || at->first != written) return std::nullopt;
  return at->second;
}

// Looks at the character before the key, so that a short unit does not match the tail of a longer
// one: "5 mm" ends with "m", but an "m" stands before it. A span that is just the key matches, and
// withUnit then refuses it for want of a number.
bool unit_matches(std::string_view span, std::string_view key) {
  if (!endsWith(span, key)) return false;
  if (span.size() == key.size()) return true;
  const char before = span[span.size() - key.size() - 1];
  if (!attaches_to_number(key)) return before == ' ';
  if (only_attached(key)) return isDigit(before);
  return before == ' ' || isDigit(before);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string span = trim(text);
  if (span.empty()) return std::nullopt;
  if (auto spoken = decimalWithWord(span)) return spoken;
  if (auto spoken = dimensions(span)) return spoken;
  if (auto spoken = feetAndInches(span)) return spoken;
  if (auto spoken = primedFeetAndInches(span)) return spoken;
  if (auto spoken = primedSides(span)) return spoken;
  if (auto spoken = fractionOfUnit(span)) return spoken;
  if (auto spoken = sides(span)) return spoken;
  std::vector<std::pair<std::string_view, const UnitInfo*>> candidates;
  for (const auto& [key, info] : UNITS()) {
    if (unit_matches(span, key)) candidates.emplace_back(key, &info);
  }
  // Longest first, so "5 sq ft" is tried as "sq ft" before "ft". Two different keys of the same
  // length cannot both end the span, so there are no ties. If withUnit refuses one, the next is
  // tried.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [key, info] : candidates) {
    if (auto spoken = withUnit(span, key, *info)) return spoken;
  }
  const auto slash = span.find('/');
  if (slash == std::string::npos) return std::nullopt;
  // Reached by rates that are not units of their own. In "5 MB/s" the "s" gives "second" and "5
  // MB" is parsed by itself, which makes "five megabytes per second"; "60 km/h" was already found
  // in the table.
  const auto per = per_word(trim(std::string_view(span).substr(slash + 1)));
  if (!per) return std::nullopt;
  const std::string before = trim(std::string_view(span).substr(0, slash));
  // The recursion goes one level deep at most by this path, since the text before the first slash
  // holds no slash. If it is no measure, a bare whole number will do: "10/s" is "ten per second".
  auto words = parse(before);
  if (!words) {
    const std::string digits = remove_commas(before);
    if (!parseUint128(digits)) return std::nullopt;
    words = wordsOf(digits);
  }
  return *words + " per " + std::string(*per);
}

}  // namespace textnorm::tn::en::measure
