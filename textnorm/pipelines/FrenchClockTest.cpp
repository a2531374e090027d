#include "textnorm/pipelines/FrenchClock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// An hour up to 24 with "h" alone and minutes of two digits below 60, with the marks that end
// them, is glued; a third digit, a minute of one digit or 60, an hour of three digits or past 24,
// an "h" glued on one side, and another language keep the text.
TEST(FrenchClock, AClockWithBlanksAroundItsHIsGlued) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"fr", "à 9 h 05.", "à 9h05."},         {"fr", "De 9 h 00 à 17 h 30", "De 9h00 à 17h30"},
      {"fr", "À 0 h 59, puis", "À 0h59, puis"}, {"fr", "À 24 h 00", "À 24h00"},
      {"fr", "il a mis 2 h 05 min", "il a mis 2h05 min"},
      {"fr", "à 25 h 00", "à 25 h 00"},       {"fr", "à 9 h 60", "à 9 h 60"},       {"fr", "à 9 h 5", "à 9 h 5"},
      {"fr", "à 9 h 055", "à 9 h 055"},       {"fr", "à 100 h 05", "à 100 h 05"},   {"fr", "à 9h 05", "à 9h 05"},
      {"fr", "à 9 h 05h", "à 9 h 05h"},       {"fr", "à 9 h", "à 9 h"},             {"fr", "à 9 h 05x", "à 9 h 05x"},
      {"es", "a las 9 h 05", "a las 9 h 05"},
  };
  for (const auto& [code, text, glued] : cases) EXPECT_EQ(with_french_clocks_glued(text, code), glued) << text;
}

}  // namespace
}  // namespace textnorm::fst
