#include "textnorm/pipelines/IsoDate.h"

#include <gtest/gtest.h>

#include <tuple>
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

// A year-first date is written day first in each language's order up to its month's last day,
// February's 29th in a leap year only; a day past it, a mark in place of a digit and a date run
// into other digits stay as written.
TEST(IsoDate, AYearFirstDateIsWrittenDayFirstUpToItsMonthsLastDay) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Am 2024-04-30 hier", "Am 30.04.2024 hier"},   {"de", "Am 2024-04-31 hier", "Am 2024-04-31 hier"},
      {"es", "el 2024-02-29.", "el 29/02/2024."},           {"fr", "le 2023-02-29", "le 2023-02-29"},
      {"it", "il 2024-12-31", "il 31/12/2024"},             {"hi", "2024-01-01 को", "01/01/2024 को"},
      {"de", "Am 2024-1/-15 hier", "Am 2024-1/-15 hier"},   {"de", "Nr. 12024-04-30", "Nr. 12024-04-30"},
      {"en", "On 2024-04-30", "On 2024-04-30"},
      {"fr", "Datum 1.2.24", "Datum 1.2.24"},
  };
  for (const auto& [code, written, dated] : cases) EXPECT_EQ(with_day_first_dates(written, code), dated) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
