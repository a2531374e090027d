#include "textnorm/pipelines/QuotedYear.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// Each apostrophe before two digits, with the marks after them or none, in each language; what
// stays: another count of digits, a letter or a closing apostrophe after them, an apostrophe
// inside a word, another language.
TEST(QuotedYear, AShortYearWithItsApostropheIsWrittenAsItsDigits) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"es", "En los años '80.", "En los años 80."},
      {"es", "En los años \u201980, sí", "En los años 80, sí"},
      {"it", "Nel '68 ci fu la rivolta.", "Nel 68 ci fu la rivolta."},
      {"it", "Gli anni '80 erano belli.", "Gli anni 80 erano belli."},
      {"it", "(dal '99)", "(dal 99)"},
      {"es", "El '8 y el '800", "El '8 y el '800"},
      {"es", "El '80 y el 180", "El 80 y el 180"},
      {"es", "El '8a", "El '8a"},
      {"es", "Los '80s", "Los '80s"},
      {"it", "Cantava '80' forte", "Cantava '80' forte"},
      {"it", "dell'80", "dell'80"},
      {"fr", "Les années '80.", "Les années '80."},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_quoted_years_bare(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
