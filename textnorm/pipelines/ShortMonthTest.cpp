#include "textnorm/pipelines/ShortMonth.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace textnorm::fst {
namespace {

// Every short month of each language, after a day and before a year; the names are spelled out
// here, not taken from the tables the pass reads.
TEST(ShortMonth, EveryShortMonthAfterADayOrBeforeAYearIsWrittenWithItsName) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Am 1. Jan. 2020.", "Am 1. Januar 2020."},       {"de", "Am 1. Jän. 2020.", "Am 1. Jänner 2020."},
      {"de", "Am 2. Feb. 2020.", "Am 2. Februar 2020."},      {"de", "Am 3. Mär. 1990.", "Am 3. März 1990."},
      {"de", "Am 4. Apr. 2020.", "Am 4. April 2020."},        {"de", "Am 6. Jun. 2020.", "Am 6. Juni 2020."},
      {"de", "Am 7. Jul. 2020.", "Am 7. Juli 2020."},         {"de", "Am 8. Aug. 2020.", "Am 8. August 2020."},
      {"de", "Am 11. Sep. 2001.", "Am 11. September 2001."},
      {"de", "Am 5. Sept. 2021.", "Am 5. September 2021."},  {"de", "Bis 12. Okt.", "Bis 12. Oktober."},
      {"de", "Am 30. Nov. war es kalt.", "Am 30. November war es kalt."},
      {"de", "Am 24. Dez.", "Am 24. Dezember."},              {"de", "Vom 1. bis 3. Jun.", "Vom 1. bis 3. Juni."},
      {"de", "Im Jan. 2020 war es kalt.", "Im Januar 2020 war es kalt."},
      {"fr", "Le 3 janv. 2020.", "Le 3 janvier 2020."},       {"fr", "Le 1er févr.", "Le 1er février."},
      {"fr", "Le 1ᵉʳ fév. 2021", "Le 1ᵉʳ février 2021"},     {"fr", "Le 5 avr. 2020", "Le 5 avril 2020"},
      {"fr", "Le 14 juil. 1789", "Le 14 juillet 1789"},       {"fr", "Le 14 juill. 1789", "Le 14 juillet 1789"},
      {"fr", "Le 11 sept. 2001", "Le 11 septembre 2001"},     {"fr", "Le 31 oct. 2020", "Le 31 octobre 2020"},
      {"fr", "Le 11 nov. 1918", "Le 11 novembre 1918"},       {"fr", "Le 25 déc.", "Le 25 décembre."},
      {"fr", "en janv. 2020", "en janvier 2020"},
  };
  for (const auto& [code, text, want] : cases) EXPECT_EQ(with_short_months_named(text, code), want) << code << " " << text;
}

// The month's point is the sentence's stop too where the month ends the text or a capital
// follows; before a year or a word in lower case it is the month's alone; other marks stay.
// Without a day or a year around it a short form is no month ("sept." is seven, "Jan." a name),
// nor is a day past 31 or a word glued to the point, and other languages are left.
TEST(ShortMonth, ThePointEndsTheSentenceOnlyBeforeItsEndOrACapitalAndAMonthNeedsADate) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Bis 12. Okt. Dann", "Bis 12. Oktober. Dann"},
      {"de", "Ab 12. Okt., dann", "Ab 12. Oktober, dann"},
      {"de", "Am 12. Okt. ging er", "Am 12. Oktober ging er"},
      {"fr", "Le 3 janv. Puis", "Le 3 janvier. Puis"},
      {"fr", "Il en a sept.", "Il en a sept."},
      {"fr", "Il en a 3 sept.", "Il en a 3 septembre."},
      {"de", "Jan. kommt morgen.", "Jan. kommt morgen."},
      {"de", "Am 32. Jan.", "Am 32. Jan."},
      {"de", "Das ist Jan. ....", "Das ist Jan. ...."},
      {"de", "Am 3 Jan.", "Am 3 Jan."},
      {"de", "Am 3. Jan.x", "Am 3. Jan.x"},
      {"fr", "Le 3 Okt.", "Le 3 Okt."},
      {"es", "El 3 janv. 2020", "El 3 janv. 2020"},
  };
  for (const auto& [code, text, want] : cases) EXPECT_EQ(with_short_months_named(text, code), want) << code << " " << text;
}

}  // namespace
}  // namespace textnorm::fst
