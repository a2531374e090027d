#include "textnorm/core/UnitRange.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm {
namespace {

// Each kind of unit sign (letters, a sign, a sign with a scale's letter, a rate, a power), glued to
// its numbers or after a blank, with a hyphen or an en dash, whole and decimal sides, in frames:
// the unit is said once, after the second number, with the second side's blank.
TEST(UnitRange, TheSameUnitOnBothSidesIsSaidOnceAfterTheSecond) {
  const std::pair<const char*, const char*> forms[] = {
      {"5kg-8kg", "5-8kg"},           {"5 kg-8 kg", "5-8 kg"},       {"5%-10%", "5-10%"},
      {"5 %-10 %", "5-10 %"},         {"3 m-5 m", "3-5 m"},          {"10 min-20 min", "10-20 min"},
      {"20°C-30°C", "20-30°C"},       {"30°-40°", "30-40°"},         {"50 km/h-80 km/h", "50-80 km/h"},
      {"20 m²-30 m²", "20-30 m²"},    {"1,5 l-2,5 l", "1,5-2,5 l"},  {"1.5kg-2.5kg", "1.5-2.5kg"},
      {"5 kg\u20138 kg", "5\u20138 kg"}, {"5kg-8 kg", "5-8 kg"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It takes ", "."}, {"(", ")"}, {"Etwa ", ", dann"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(with_unit_once_in_ranges(std::string(before) + written + after, "de"), std::string(before) + said + after) << written;
    }
  }
}

// Every unit sign a range carries on both sides, glued and after a blank.
TEST(UnitRange, EveryUnitSignIsSaidOnce) {
  const char* const units[] = {"km/h", "m/s", "km²", "cm²", "m²", "m³", "km", "cm", "mm", "µm", "m", "kg", "mg", "g", "ml", "cl",
                               "dl", "l", "min", "ms", "kWh", "kW", "MW", "mV", "mA", "GHz", "MHz", "kHz", "Hz", "TB", "GB", "MB",
                               "KB", "kB", "mph", "ft", "lbs", "lb", "oz", "mi", "yd", "gal", "ha", "kcal", "cal", "dB", "%", "‰",
                               "°C", "°F", "°"};
  for (const std::string unit : units) {
    EXPECT_EQ(with_unit_once_in_ranges("5" + unit + "-8" + unit, "de"), "5-8" + unit) << unit;
    EXPECT_EQ(with_unit_once_in_ranges("5 " + unit + "-8 " + unit + ".", "de"), "5-8 " + unit + ".") << unit;
  }
}

// Units that differ, endings that are no unit's (ordinals, decades, codes), a unit that goes on
// into a word, sides inside a longer word, blanks around the dash and one side alone stay.
TEST(UnitRange, RangesThatAreNoneOfOneUnitStay) {
  const char* const kept[] = {"10am-2pm", "5 kg-8 lb", "5kg-8g", "the 4th-5th", "1950s-1960s", "1990er-2000er", "Gate 1A-2A",
                              "5 kg - 8 kg", "5 kg-8 kgs", "5 m-8 min", "x5kg-8kg", "Z5kg-8kg", "A5-8kg", "5 kgZ-8 kg", "5 kg-8 kgZ", "5kg-", "5kg-kg", "5 kg-8", "-8 kg", "5kg+8kg", "5 kg/8 kg", "5 kg-8 9 kg", "2hx-3hx"};
  for (const char* text : kept) {
    for (const char* language : {"en", "de"}) EXPECT_EQ(with_unit_once_in_ranges(text, language), text) << language << ": " << text;
  }
}

// The hour's "h" is a unit of an English range alone, said after a blank: elsewhere it writes a
// clock ("9h-17h").
TEST(UnitRange, TheHoursHIsAUnitInEnglishAlone) {
  const std::pair<const char*, const char*> english[] = {{"It takes 2h-3h.", "It takes 2-3 h."}, {"2 h-3 h", "2-3 h"}, {"1.5h-2 h", "1.5-2 h"}};
  for (const auto& [written, said] : english) EXPECT_EQ(with_unit_once_in_ranges(written, "en"), said) << written;
  for (const char* language : {"de", "es", "fr", "it"}) EXPECT_EQ(with_unit_once_in_ranges("entre 9h-17h", language), "entre 9h-17h") << language;
}

}  // namespace
}  // namespace textnorm
