#include "textnorm/pipelines/FemininePlace.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// Says the ordinal between "die" and "Frau" as a road would, marking what it was asked.
std::string saidOrdinal(std::string_view probe) {
  const std::string number(probe.substr(4, probe.find('.') - 4));
  return "die te" + std::string(number.size(), 'x') + " Frau";
}

// "sie" before and after each verb form, at the end of the text and before more words; what
// stays: "er", a plural verb, a word between, an ordinal of four digits or a leading zero, a
// number without its point, another language, a road that says no word of letters.
TEST(FemininePlace, APlaceAWomanTakesIsSaidAsTheFemininesOrdinal) {
  const std::pair<const char*, const char*> cases[] = {
      {"Sie wurde 3. beim Rennen.", "Sie wurde tex beim Rennen."},
      {"Dann war sie 12.", "Dann war sie texx."},
      {"sie wird 100. und", "sie wird texxx und"},
      {"Sie ist 1., sie würde 2. oder wäre sie 3.", "Sie ist 1., sie würde tex oder wäre sie tex."},
      {"Er wurde 3. beim Rennen.", "Er wurde 3. beim Rennen."},
      {"Sie wurden 3. beim Rennen.", "Sie wurden 3. beim Rennen."},
      {"Sie wurde dann 3.", "Sie wurde dann 3."},
      {"Sie wurde 1000.", "Sie wurde 1000."},
      {"Sie wurde 03.", "Sie wurde 03."},
      {"Sie wurde 3 mal", "Sie wurde 3 mal"},
  };
  for (const auto& [written, want] : cases) EXPECT_EQ(with_feminine_places_said(written, "de", saidOrdinal), want) << written;
  EXPECT_EQ(with_feminine_places_said("Sie wurde 3.", "fr", saidOrdinal), "Sie wurde 3.");
  EXPECT_EQ(with_feminine_places_said("Sie wurde 3.", "de", [](std::string_view) { return std::string("die 3. Frau"); }), "Sie wurde 3.");
}

}  // namespace
}  // namespace textnorm::fst
