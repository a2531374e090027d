#include "textnorm/pipelines/HalfBeforeNoun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace textnorm::fst {
namespace {

// A stand-in for the grammars: how each language says one of a noun after the word before it.
std::string saidAs(std::string_view probe) {
  static const std::map<std::string, std::string, std::less<>> kSaid{
      {"1 Liter", "ein Liter"},          {"mit 1 Tasse", "mit einer Tasse"}, {"Warte 1 Stunde", "Warte eine Stunde"},
      {"für 1 TL", "für ein TL"},      {"wegen 1 Jahres", "wegen eines Jahres"}, {"in 1 Glas", "in einem Glas"},
      {"Añade 1 taza", "Añade una taza"}, {"Añade 1 litro", "Añade un litro"},  {"Añade 1 kg", "Añade un kilogramo"},
      {"Ajoutez 1 tasse", "Ajoutez une tasse"}, {"Versez 1 litre", "Versez un litre"},
      {"Aggiungi 1 tazza", "Aggiungi una tazza"}, {"Aggiungi 1 litro", "Aggiungi un litro"}, {"Aspetta 1 ora", "Aspetta un'ora"},
      {"Nimm 1 Prozent", "Nimm eins Prozent"}, {"in 1 Jahr", "in einem Jahr"}, {"1 Glas", "ein Glas"},
      {"ein 2. Glas", "ein zweites Glas"}, {"ein 2. Liter", "ein zweiter Liter"}, {"Prends 1 Àme", "Prends une Àme"},
      {"Nimm 1 Zwiebel", "Nimm eine Zwiebel"}};
  const auto found = kSaid.find(probe);
  return found == kSaid.end() ? std::string(probe) : found->second;
}

// One half before a noun takes the gender and case of the one the language says before it, in
// each language and each form of its one (a German "ein" the gender of an ordinal after it), with the marks after the noun; the half before a word
// of "of", before digits or a mark, at the end, where the language says no one of its own, "1/2"
// inside a word and a language without the pass keep the fraction.
TEST(HalfBeforeNoun, OneHalfAgreesWithItsNounAsTheOneDoes) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "1/2 Liter Milch.", "ein halber Liter Milch."},
      {"de", "mit 1/2 Tasse", "mit einer halben Tasse"},
      {"de", "Warte 1/2 Stunde.", "Warte eine halbe Stunde."},
      {"de", "für 1/2 TL!", "für ein halber TL!"},
      {"de", "wegen 1/2 Jahres", "wegen eines halben Jahres"},
      {"de", "in 1/2 Glas", "in einem halben Glas"},
      {"de", "Nimm 1/2 Zwiebel", "Nimm eine halbe Zwiebel"},
      {"de", "1/2 Glas Wasser", "ein halbes Glas Wasser"},
      {"es", "Añade 1/2 taza.", "Añade media taza."},
      {"es", "Añade 1/2 litro", "Añade medio litro"},
      {"es", "Añade 1/2 kg", "Añade medio kilogramo"},
      {"fr", "Ajoutez 1/2 tasse.", "Ajoutez une demi-tasse."},
      {"fr", "Versez 1/2 litre d'eau", "Versez un demi-litre d'eau"},
      {"fr", "Prends 1/2 Àme", "Prends une demi-Àme"},
      {"it", "Aggiungi 1/2 tazza.", "Aggiungi mezza tazza."},
      {"it", "Aggiungi 1/2 litro", "Aggiungi mezzo litro"},
      {"it", "Aspetta 1/2 ora", "Aspetta mezz'ora"},
      {"es", "Come 1/2 de la tarta", "Come 1/2 de la tarta"},
      {"fr", "1/2 des gens", "1/2 des gens"},
      {"it", "1/2 della torta", "1/2 della torta"},
      {"de", "1/2 von allem", "1/2 von allem"},
      {"de", "Nimm 1/2 Prozent", "Nimm 1/2 Prozent"},
      {"de", "Es sind 1/2 3", "Es sind 1/2 3"},
      {"de", "Es ist 1/2.", "Es ist 1/2."},
      {"de", "Es ist 1/2", "Es ist 1/2"},
      {"de", "Es sind 11/2 Liter", "Es sind 11/2 Liter"},
      {"hi", "1/2 Liter", "1/2 Liter"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_halves_agreeing(written, code, saidAs), said) << code << ": " << written;
}


// A stand-in for each language's grammars saying a whole, a whole before a noun and one of a noun;
// anything else is said as written.
std::string wholesSaidAs(std::string_view code, std::string_view probe) {
  static const std::map<std::pair<std::string, std::string>, std::string, std::less<>> kSaid{
      {{"de", "1"}, "eins"}, {{"de", "2"}, "zwei"}, {{"de", "3"}, "drei"}, {{"de", "21"}, "einundzwanzig"},
      {{"de", "1000000"}, "eine Million"}, {{"de", "2 kg"}, "zwei Kilogramm"}, {{"de", "2 Stunden"}, "zwei Stunden"},
      {{"es", "1"}, "uno"}, {{"es", "2"}, "dos"}, {{"es", "1 h"}, "una hora"}, {{"es", "2 h"}, "dos horas"},
      {{"es", "1 kg"}, "un kilogramo"}, {{"es", "2 kg"}, "dos kilogramos"}, {{"es", "1 taza"}, "una taza"},
      {{"es", "1 tazas"}, "una tazas"}, {{"es", "1 vaso"}, "un vaso"}, {{"es", "2 vaso"}, "dos vaso"},
      {{"fr", "1"}, "un"}, {{"fr", "2"}, "deux"}, {{"fr", "3"}, "trois"}, {{"fr", "1 kg"}, "un kilogramme"},
      {{"fr", "2 kg"}, "deux kilogrammes"}, {{"fr", "1 tasse"}, "une tasse"}, {{"fr", "1 heures"}, "une heures"},
      {{"fr", "3 heures"}, "trois heures"}, {{"fr", "1 tasses"}, "une tasses"},
      {{"it", "1"}, "uno"}, {{"it", "2"}, "due"}, {{"it", "1 h"}, "un'ora"}, {{"it", "2 h"}, "due ore"},
      {{"it", "1 kg"}, "un chilogrammo"}, {{"it", "2 kg"}, "due chilogrammi"}, {{"it", "1 tazza"}, "una tazza"},
      {{"it", "1 tazze"}, "una tazze"}};
  const auto found = kSaid.find(std::pair<std::string, std::string>(code, probe));
  return found == kSaid.end() ? std::string(probe) : found->second;
}

// A whole and a part after it is one amount, said as the language says it: German glues the part
// to the whole before the noun's plural, Romance languages say it after the noun in its gender
// (an Italian one elided); each part, "½" beside "1/2", a mark after the amount or the noun, a
// word of "of" (no noun), one and a half before a Romance plural and a grammar that does not say
// the whole before the noun give the decimals; a leading zero, a sign, a part outside the table,
// a fraction first and a language without the pass keep the text.
TEST(HalfBeforeNoun, AWholeAndItsPartAreOneAmount) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Nimm 2 1/2 kg Mehl.", "Nimm zweieinhalb Kilogramm Mehl."},
      {"de", "Es dauert 1 1/2 Stunden.", "Es dauert eineinhalb Stunden."},
      {"de", "Es dauert 2 3/4 Stunden", "Es dauert zweidreiviertel Stunden"},
      {"de", "Nimm 2 \u00bd kg", "Nimm zweieinhalb Kilogramm"},
      {"de", "Es sind 3 1/4.", "Es sind dreieinviertel."},
      {"de", "Es sind 21 1/2", "Es sind einundzwanzigeinhalb"},
      {"de", "Es sind 2 1/2 Zeug", "Es sind 2,5 Zeug"},
      {"de", "Es sind 1000000 1/2", "Es sind 1000000,5"},
      {"es", "Dura 2 1/2 h.", "Dura dos horas y media."},
      {"es", "Dura 1 1/2 h.", "Dura una hora y media."},
      {"es", "Compra 2 1/2 kg de harina", "Compra dos kilogramos y medio de harina"},
      {"es", "Compra 2 3/4 kg", "Compra dos kilogramos y tres cuartos"},
      {"es", "Añade 1 1/2 taza.", "Añade una taza y media."},
      {"es", "Añade 1 1/2 tazas.", "Añade 1,5 tazas."},
      {"es", "Bebe 1 1/4 vaso", "Bebe un vaso y cuarto"},
      {"es", "Son 2 1/2 de la tarta", "Son dos y medio de la tarta"},
      {"fr", "Ajoutez 2 1/2 kg de farine.", "Ajoutez deux kilogrammes et demi de farine."},
      {"fr", "Ajoutez 1 1/2 tasse!", "Ajoutez une tasse et demie!"},
      {"fr", "Ajoutez 1 1/2 tasses", "Ajoutez 1,5 tasses"},
      {"fr", "Il faut 3 3/4 heures", "Il faut trois heures trois quarts"},
      {"fr", "Il en faut 2 1/2", "Il en faut deux et demi"},
      {"it", "Dura 1 1/2 h.", "Dura un'ora e mezza."},
      {"it", "Dura 2 1/2 h", "Dura due ore e mezza"},
      {"it", "Aggiungi 2 1/2 kg di farina", "Aggiungi due chilogrammi e mezzo di farina"},
      {"it", "Aggiungi 1 1/2 tazza", "Aggiungi una tazza e mezza"},
      {"it", "Aggiungi 1 1/2 tazze", "Aggiungi 1,5 tazze"},
      {"de", "Es sind 02 1/2", "Es sind 02 1/2"},
      {"de", "Es sind -2 1/2", "Es sind -2 1/2"},
      {"de", "Es sind 2 1/3 kg", "Es sind 2 1/3 kg"},
      {"de", "Es sind 1/2 2 kg", "Es sind 1/2 2 kg"},
      {"de", "Seite 2 11/2", "Seite 2 11/2"},
      {"hi", "2 1/2 kg", "2 1/2 kg"},
      {"en", "2 1/2 kg", "2 1/2 kg"},
  };
  for (const auto& [code, written, said] : cases) {
    const std::string language = code;
    EXPECT_EQ(with_mixed_numbers_said(written, code, [&](std::string_view probe) { return wholesSaidAs(language, probe); }), said)
        << code << ": " << written;
  }
}

}  // namespace
}  // namespace textnorm::fst
