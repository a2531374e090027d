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
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_roman_numerals_in_digits(written, code), said) << code << ": " << written;
}

// German says a ruler's number with its point as the ordinal after the article of the ruler's
// gender, in the case of a preposition before the name, the point kept only where it ends the text, and a part's number as its count; without
// the point, after an article or in lower case the numeral stays. An Italian numeral before a
// month's name is the day of a street's or a square's name, up to 31.
TEST(RomanNumeral, GermanRulersTakeTheirArticleAndItalianNumeralsBeforeAMonthAreItsDay) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Elisabeth II. war Königin.", "Elisabeth die Zweite war Königin."},
      {"de", "Friedrich II. von Preußen.", "Friedrich der Zweite von Preußen."},
      {"de", "Papst Johannes Paul II. starb 2005.", "Papst Johannes Paul der Zweite starb 2005."},
      {"de", "Wilhelm I., Karl V. und Ludwig XIV.", "Wilhelm der Erste, Karl der Fünfte und Ludwig der Vierzehnte."},
      {"de", "Ludwig X. und Ludwig XIX.", "Ludwig der Zehnte und Ludwig der Neunzehnte."},
      {"de", "Papst Johannes XX. und XXI.", "Papst Johannes der Zwanzigste und XXI."},
      {"de", "Johannes XXIII. und Katharina XXX.", "Johannes der Dreiundzwanzigste und Katharina die Dreißigste."},
      {"de", "Kapitel IV beginnt, Teil XXXIX.", "Kapitel 4 beginnt, Teil 39."},
      {"de", "Elisabeth II war", "Elisabeth II war"},
      {"de", "Unter Karl V. wuchs es.", "Unter Karl dem Fünften wuchs es."},
      {"de", "unter Friedrich II. und mit Papst Johannes Paul II.", "unter Friedrich dem Zweiten und mit Papst Johannes Paul dem Zweiten."},
      {"de", "von Elisabeth II., für Ludwig XIV. und für Elisabeth II.", "von Elisabeth der Zweiten, für Ludwig den Vierzehnten und für Elisabeth die Zweite."},
      {"de", "Die II. Liga", "Die II. Liga"},
      {"de", "Karl ii.", "Karl ii."},
      {"it", "Abito in Via XX Settembre.", "Abito in Via 20 Settembre."},
      {"it", "Piazza IV Novembre, Corso XXXI Dicembre", "Piazza 4 Novembre, Corso 31 Dicembre"},
      {"it", "Via XXXII Maggio", "Via 32° Maggio"},
      {"it", "Via XXV. Aprile", "Via 25°. Aprile"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_roman_numerals_in_digits(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
