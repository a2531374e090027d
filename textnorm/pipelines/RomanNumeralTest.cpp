#include "textnorm/pipelines/RomanNumeral.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// A ruler's number after a name (masculine and feminine, on each side of the last number said as
// an ordinal), a century after or before its word, a French ordinal's endings, a part of a text;
// and what stays: an article or a preposition before the numeral, a numeral past the largest or
// not in canonical form, letters other than I, V and X, a numeral in lower case, the Italian
// article "I" before a word.
TEST(RomanNumeral, RulersCenturiesAndPartsAreWrittenInTheDigitsEachLanguageSaysThem) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"es", "Felipe VI es rey.", "Felipe 6.º es rey."},
      {"es", "Carlos V y Felipe X.", "Carlos 5.º y Felipe 10.º."},
      {"es", "Alfonso XI fue rey.", "Alfonso 11 fue rey."},
      {"es", "Isabel II reinó.", "Isabel 2.ª reinó."},
      {"es", "El siglo XXI.", "El siglo 21."},
      {"es", "En el s. XIX.", "En el s. 19."},
      {"es", "El capítulo XII.", "El capítulo 12."},
      {"es", "Del XXI al XXII.", "Del XXI al XXII."},
      {"es", "Felipe XL", "Felipe XL"},
      {"es", "Felipe IIII", "Felipe IIII"},
      {"es", "Felipe vi", "Felipe vi"},
      {"es", "Madrid CD", "Madrid CD"},
      {"fr", "Louis XIV était roi.", "Louis 14 était roi."},
      {"fr", "François Ier et Louis I.", "François 1er et Louis 1er."},
      {"fr", "Au XXIe siècle, la IIIe République", "Au 21e siècle, la 3e République"},
      {"fr", "Le XIXème et la Ire", "Le 19e et la 1re"},
      {"fr", "Le chapitre XII.", "Le chapitre 12."},
      {"fr", "Le Ie et le IIer", "Le Ie et le IIer"},
      {"it", "Luigi XIV era re.", "Luigi 14° era re."},
      {"it", "Elisabetta II regna.", "Elisabetta 2ª regna."},
      {"it", "il XXI secolo e il secolo XX", "il 21° secolo e il secolo 20°"},
      {"it", "Il capitolo XII.", "Il capitolo 12."},
      {"it", "Leone I.", "Leone 1°."},
      {"it", "Marco I ragazzi", "Marco I ragazzi"},
      {"de", "Ludwig XIV. war König.", "Ludwig XIV. war König."},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_roman_numerals_in_digits(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
