#include "textnorm/pipelines/SeasonYears.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace textnorm::fst {
namespace {

// Each join in each language, the turn of a century, brackets and marks; what stays: two digits
// that are not the next year's, a first side of other than four digits or past 2999, more
// digits after, English.
TEST(SeasonYears, AYearAndTheNextYearsLastTwoDigitsAreWrittenAsTwoWholeYears) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Die Saison 2022/23.", "Die Saison 2022-2023."},
      {"es", "La temporada 2022-23.", "La temporada 2022-2023."},
      {"fr", "la saison 2022–23,", "la saison 2022-2023,"},
      {"it", "la stagione (1999/00)", "la stagione (1999-2000)"},
      {"de", "im Schuljahr 1899/00", "im Schuljahr 1899-1900"},
      {"de", "Die Saison 2022/24.", "Die Saison 2022/24."},
      {"de", "Die Saison 2022/22.", "Die Saison 2022/22."},
      {"de", "Rechnung 12022/23", "Rechnung 12022/23"},
      {"de", "Seite 3022/23", "Seite 3022/23"},
      {"de", "Az. 2022/234", "Az. 2022/234"},
      {"de", "Az. 2022/23a", "Az. 2022/23a"},
      {"en", "The 2022/23 season", "The 2022/23 season"},
  };
  for (const auto& [code, written, whole] : cases) EXPECT_EQ(with_season_years_whole(written, code), whole) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
