#include "textnorm/pipelines/HalfBeforeNoun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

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

}  // namespace
}  // namespace textnorm::fst
