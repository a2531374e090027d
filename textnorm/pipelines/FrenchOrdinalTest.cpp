/*
 * Checks the two halves of the French ordinal pass apart from each other. A table of written and
 * expected texts goes through the rewriting for "fr", one text goes through it for "es", and a
 * spoken text written by hand goes through the joining, so no grammar is run.
 */
#include "textnorm/pipelines/FrenchOrdinal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// Each ending, raised and plain, singular and plural, after the number it fits; the plural's "s"
// is apart for the grammars, and a number with another number's ending is left.
TEST(FrenchOrdinal, EveryEndingIsWrittenPlainWithItsPluralApartWhereItFitsItsNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"la 1ʳᵉ fois", "la 1re fois"},          {"le 1ᵉʳ mai", "le 1er mai"},
      {"les 1ᵉʳˢ secours", "les 1er \u2060s secours"}, {"les 1ʳᵉˢ années", "les 1re \u2060s années"},
      {"les 1ers jours", "les 1er \u2060s jours"},     {"les 1res années", "les 1re \u2060s années"},
      {"la 1ère fois", "la 1re fois"},          {"les 1ères fois", "les 1re \u2060s fois"},
      {"le 2ᵈ degré", "le 2d degré"},           {"la 2ᵈᵉ main", "la 2de main"},
      {"les 2ᵈˢ rôles", "les 2ds rôles"},       {"les 2ᵈᵉˢ places", "les 2des places"},
      {"les 2ⁿᵈᵉˢ places", "les 2ndes places"}, {"la 2ᵉ fois", "la 2e fois"},
      {"les 3ᵉˢ places", "les 3e \u2060s places"},     {"les 3es places", "les 3e \u2060s places"},
      {"la 3ème fois", "la 3e fois"},           {"les 3èmes places", "les 3e \u2060s places"},
      {"la 3ième fois", "la 3e fois"},          {"le 21ᵉ siècle.", "le 21e siècle."},
      {"au XXᵉ siècle", "au XXe siècle"},       {"les XIXᵉˢ siècles", "les XIXe \u2060s siècles"},
      {"la 3e fois", "la 3e fois"},             {"le 1e mai", "le 1e mai"},
      {"la 3ʳᵉ fois", "la 3ʳᵉ fois"},           {"le 2ᵉʳ", "le 2ᵉʳ"},
      {"le 05ᵉ", "le 05ᵉ"},                     {"le 3ᵏ", "le 3ᵏ"},
      {"Les enfants", "Les enfants"},           {"Ces XIXe", "Ces XIXe"},
      {"les ères", "les ères"},                 {"des res", "des res"},
  };
  for (const auto& [written, plain] : cases) EXPECT_EQ(with_french_ordinals_plain(written, "fr"), plain) << written;
  EXPECT_EQ(with_french_ordinals_plain("les 3ᵉˢ places", "es"), "les 3ᵉˢ places");
  EXPECT_EQ(with_french_plurals_joined("les premier \u2060s jours, les troisième \u2060s."), "les premiers jours, les troisièmes.");
}

}  // namespace
}  // namespace textnorm::fst
