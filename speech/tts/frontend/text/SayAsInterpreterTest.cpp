/*
 * Runs SayAsInterpreter::interpret over one table of values and compares each result with the
 * exact words expected. A row holds the content, its kind, an optional format and the reading, and
 * one loop feeds the rows through the same call, so a new reading needs only a new row. Rows that
 * must come back as written stand beside rows that are read, which pins the limits of a kind as
 * well as its wording.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/text/SayAsInterpreter.h"

namespace sonwick {
namespace {

// The numerator decides the plural of a fraction: "1/2" gives "one half", but "2/2" gives "two
// halves" and "0/5" gives "zero fifths". A date without a format is taken month first, so
// "12/25/2024" is read, while "13/01/2024" comes back untouched and is not tried day first.
TEST(SayAsInterpreterTest, Readings) {
  struct Case {
    const char* content;
    const char* kind;
    // Empty braces in a row leave this as nullopt, which is also the default argument of
    // interpret, so those rows cover a call without a format.
    std::optional<std::string> format;
    // Compared by content with the returned std::string; an empty literal therefore demands an
    // empty result, as for "abc" read as digits.
    const char* expected;
  };
  const Case cases[] = {
      {"42", " Cardinal ", {}, "forty-two"},
      {"$5", "currency", {}, "$5"},
      {" 5 ", "unknown", {}, " 5 "},
      {"abc", "cardinal", {}, "abc"},
      {"12-34", "cardinal", {}, "12-34"},
      {"-7", "number", {}, "minus seven"},
      {"123", "cardinal", {}, "one hundred twenty-three"},
      // Grouping separators go; any other comma or stop leaves the value as written.
      {"1,234", "cardinal", {}, "one thousand two hundred thirty-four"},
      {"1.234.567", "cardinal", {}, "one million two hundred thirty-four thousand five hundred sixty-seven"},
      {"3.5", "cardinal", {}, "3.5"},
      {"1,2345", "cardinal", {}, "1,2345"},
      {"12,34", "cardinal", {}, "12,34"},
      {"12", "ordinal", {}, "twelfth"},
      {"112", "ordinal", {}, "one hundred twelfth"},
      {"101", "ordinal", {}, "one hundred first"},
      {"30", "ordinal", {}, "thirtieth"},
      {"21st", "ordinal", {}, "twenty-first"},
      {"100", "ordinal", {}, "one hundredth"},
      {"24", "ordinal", {}, "twenty-fourth"},
      {"0", "ordinal", {}, "zeroth"},
      {"53", "ordinal", {}, "fifty-third"},
      {"x", "ordinal", {}, "x"},
      {"2000", "year", {}, "two thousand"},
      {"2007", "year", {}, "two thousand seven"},
      {"1905", "year", {}, "nineteen oh five"},
      {"1900", "year", {}, "nineteen hundred"},
      {"2024", "year", {}, "twenty twenty-four"},
      {"999", "year", {}, "nine hundred ninety-nine"},
      {"AD 1066", "year", {}, "ten sixty-six"},
      {"1000", "year", {}, "one thousand"},
      {"3000", "year", {}, "three thousand"},
      {"10000", "year", {}, "ten thousand"},
      {" AD ", "year", {}, " AD "},
      {"a1b2", "digits", {}, "one two"},
      {"abc", "digits", {}, ""},
      {"+1 (555)", "telephone", {}, "one five five five"},
      {"(555) 010-9999", "telephone", {}, "five five five zero one zero nine nine nine nine"},
      {"12/25/2024", "date", {}, "December twenty-fifth twenty twenty-four"},
      {"25/12/2024", "date", "dmy", "twenty-fifth December twenty twenty-four"},
      {"2024-12-25", "date", "ymd", "twenty twenty-four December twenty-fifth"},
      {"13/01/2024", "date", {}, "13/01/2024"},
      {"2024", "date", "y", "twenty twenty-four"},
      {"3/4", "date", "dmy", "3/4"},
      {"3/4", "date", "DM", "third April"},
      {"3/4", "date", "md", "March fourth"},
      {"13", "date", "m", "13"},
      {"5", "date", "d", "fifth"},
      {"1/2/2003", "date", "other", "January second two thousand three"},
      {"none", "date", {}, "none"},
      {"12:00", "time", {}, "twelve o'clock"},
      {"14:30", "time", {}, "fourteen thirty"},
      {"9:05", "time", {}, "nine oh five"},
      {"7", "time", {}, "7"},
      {"7:", "time", {}, "7:"},
      {"1'", "time", {}, "one minute"},
      {"0'", "time", {}, "0'"},
      {"5'30\"", "time", {}, "five minutes thirty seconds"},
      {"1\"", "time", {}, "one second"},
      {"1/2", "fraction", {}, "one half"},
      {"2/2", "fraction", {}, "two halves"},
      {"1/4", "fraction", {}, "one quarter"},
      {"3/4", "fraction", {}, "three quarters"},
      {"1/3", "fraction", {}, "one third"},
      {"5/8", "fraction", {}, "five eighths"},
      {"0/5", "fraction", {}, "zero fifths"},
      {"1/0", "fraction", {}, "1/0"},
      {"a/b", "fraction", {}, "a/b"},
      {"2 3/4", "fraction", {}, "two and three quarters"},
      {"1+1/2", "fraction", {}, "one and one half"},
      {"ABC", "characters", {}, "A B C"},
      {"a b", "spell-out", {}, "a   b"},
      {"", "characters", {}, ""},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row. The
    // kind and content are printed because all rows fail at this same line.
    EXPECT_EQ(SayAsInterpreter::interpret(c.content, c.kind, c.format), c.expected) << c.kind << " " << c.content;
  }
}

}  // namespace
}  // namespace sonwick
