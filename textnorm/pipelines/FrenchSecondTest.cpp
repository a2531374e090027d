#include "textnorm/pipelines/FrenchSecond.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// Each ending of "second" after a 2, with a mark after it or none; what stays: another number
// or ending, the ending in capitals, a word that goes on, another language.
TEST(FrenchSecond, TheOrdinalTwoWrittenAsSecondIsSaidAsTheWord) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"fr", "La 2de fois.", "La seconde fois."},         {"fr", "le 2d essai", "le second essai"},
      {"fr", "en 2nde, puis", "en seconde, puis"},        {"fr", "le 2nd tour", "le second tour"},
      {"fr", "les 2ds rôles", "les seconds rôles"},       {"fr", "les 2des places", "les secondes places"},
      {"fr", "les 2nds rôles", "les seconds rôles"},      {"fr", "les 2ndes places", "les secondes places"},
      {"fr", "la 2e fois", "la 2e fois"},                 {"fr", "la 3de fois", "la 3de fois"},
      {"fr", "la 12de fois", "la 12de fois"},             {"fr", "la 2DE fois", "la 2DE fois"},
      {"fr", "la 2deux", "la 2deux"},                     {"es", "la 2de fois", "la 2de fois"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_french_seconds_said(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
