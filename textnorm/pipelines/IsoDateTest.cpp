#include "textnorm/pipelines/IsoDate.h"

#include <gtest/gtest.h>

#include <utility>

namespace textnorm::fst {
namespace {

// A German date with a year of two digits gets its century after each word that opens or labels
// a date, a colon after the label or not; a birth's or a death's, with its word before the opener
// or as the opener, is of the last century where its year is past this one, and of this one where
// it is not; a year of this century past 68 is the last's whatever the words.
TEST(IsoDate, AGermanDatesYearOfTwoDigitsGetsItsCenturyByTheWordsBeforeIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"am 15.3.24", "am 15.3.2024"},          {"Stand: 1.2.24", "Stand: 1.2.2024"},      {"Datum 1.2.24", "Datum 1.2.2024"},
      {"Frist: 1.2.24", "Frist: 1.2.2024"},    {"Geboren am 5.5.55", "Geboren am 5.5.1955"}, {"geboren 5.5.55", "geboren 5.5.1955"},
      {"geb. 5.5.55", "geb. 5.5.1955"},        {"gest. am 1.1.50", "gest. am 1.1.1950"},  {"Geburtsdatum: 3.4.60", "Geburtsdatum: 3.4.1960"},
      {"geboren am 5.5.05", "geboren am 5.5.2005"}, {"geboren am 5.5.70", "geboren am 5.5.1970"},
      {"Er kam am 5.5.55", "Er kam am 5.5.2055"}, {"am 5.5.70", "am 5.5.1970"},
      {"Geboren in 5.5.55", "Geboren in 5.5.55"}, {"Stand 32.1.24", "Stand 32.1.24"},
  };
  for (const auto& [written, dated] : cases) EXPECT_EQ(with_day_first_dates(written, "de"), dated) << written;
}

}  // namespace
}  // namespace textnorm::fst
