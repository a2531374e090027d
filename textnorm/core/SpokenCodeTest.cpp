// Digit words said one by one after a word of a code, pairs among them, are the code's digits, in
// each German, French, English and Spanish frame; without the word, with one digit, or where the digits go on into a number, the
// sentence reads them as before.
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/SpokenToWritten.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace textnorm {
namespace {

std::string codeSentence(const std::string& language, const std::string& text) {
  return normalize_sentence_with_max_span_lang(text, language, kDefaultMaxSpan);
}

struct CodeForm {
  std::string language, said, written;
};
struct CodeFrame {
  std::string language, before, after;
};

TEST(SpokenCode, DigitsAfterAWordOfACodeAreItsDigitsInEveryFrame) {
  const CodeForm forms[] = {
      {"de", "eins zwei drei vier", "1234"},  {"de", "zwo zwo eins eins", "2211"},
      {"de", "null null doppel sieben", "0077"}, {"de", "eins null eins eins fünf", "10115"},
      {"de", "fünf sechs", "56"},             {"de", "neun acht sieben sechs fünf vier drei zwei", "98765432"},
      {"fr", "un deux trois quatre", "1234"}, {"fr", "zéro zéro double sept", "0077"},
      {"fr", "sept cinq zéro zéro un", "75001"}, {"fr", "triple un deux", "1112"}, {"fr", "neuf huit", "98"},
      // Pairs among the digits, as postal codes and PINs are said.
      {"de", "zwölf eins drei", "1213"}, {"de", "zehn eins eins fünf", "10115"}, {"de", "fünfundzwanzig eins zwei", "2512"},
      {"de", "zwanzig null neun fünf", "20095"}, {"de", "eins zwei vierunddreißig", "1234"},
      {"fr", "soixante-quinze zéro zéro un", "75001"}, {"fr", "zéro zéro douze", "0012"}, {"fr", "treize zéro zéro huit", "13008"},
      {"en", "ninety two one oh one", "92101"}, {"en", "twelve one three", "1213"}, {"en", "one two three four", "1234"},
      {"en", "nine twenty two", "922"}, {"en", "double five one two", "5512"},
      {"es", "doce uno tres", "1213"}, {"es", "veintiocho cero cero uno", "28001"}, {"es", "cero cero doce", "0012"},
      {"es", "treinta y cuatro cero uno", "3401"}, {"es", "doble cinco uno dos", "5512"},
  };
  const CodeFrame frames[] = {
      {"de", "die PIN ist ", ""},          {"de", "PIN ", " bitte"},
      {"de", "meine Geheimzahl lautet ", "."}, {"de", "Code: ", ""},
      {"de", "die Postleitzahl ist ", " in Berlin"}, {"de", "geben Sie die TAN ", " ein"},
      {"de", "der Zugangscode ist ", ", danke"}, {"de", "Die PIN lautet: ", "."},
      {"fr", "le code pin est ", ""},      {"fr", "mon code est ", "."},
      {"fr", "code secret ", " merci"},    {"fr", "le code postal est ", " à Paris"},
      {"fr", "le digicode : ", ""},         {"fr", "mon code pin c'est ", ""},
      {"de", "die Kundennummer ist ", ""}, {"de", "Bestellnummer ", " bitte"},
      {"fr", "le numéro de commande est ", "."}, {"fr", "facture n° ", ""}, {"fr", "le numéro de commande est : ", ""},
      {"en", "my zip code is ", ""}, {"en", "the PIN is ", " thanks"}, {"en", "code: ", "."}, {"en", "the code you need is ", ""},
      {"es", "el pin es ", ""}, {"es", "el código postal es ", " gracias"}, {"es", "la clave: ", "."},
      {"de", "die PIN für deine neue Karte ist ", ""}, {"de", "die Vorwahl ist ", " bitte"},
      {"fr", "le code dont tu as besoin est ", "."},
  };
  for (const auto& form : forms) {
    for (const auto& frame : frames) {
      if (frame.language != form.language) continue;
      EXPECT_EQ(codeSentence(form.language, frame.before + form.said + frame.after), frame.before + form.written + frame.after)
          << frame.before + form.said + frame.after;
    }
  }
}

// Each German thing whose number is a code names it, glued to "nummer" in the form German glues
// ("Kundennummer", "Auftragsnummer") or apart before "Nummer" ("Auftrag Nummer", written "Nr.").
TEST(SpokenCode, EachKindOfThingBeforeNummerNamesTheCode) {
  const CodeForm cases[] = {
      {"de", "Kundennummer eins zwei drei", "Kundennummer 123"},
      {"de", "Kunde Nummer eins zwei drei", "Kunde Nr. 123"},
      {"de", "Bestellnummer eins zwei drei", "Bestellnummer 123"},
      {"de", "Bestellung Nummer eins zwei drei", "Bestellung Nr. 123"},
      {"de", "Rechnungsnummer eins zwei drei", "Rechnungsnummer 123"},
      {"de", "Rechnung Nummer eins zwei drei", "Rechnung Nr. 123"},
      {"de", "Referenznummer eins zwei drei", "Referenznummer 123"},
      {"de", "Ticketnummer eins zwei drei", "Ticketnummer 123"},
      {"de", "Buchungsnummer eins zwei drei", "Buchungsnummer 123"},
      {"de", "Buchung Nummer eins zwei drei", "Buchung Nr. 123"},
      {"de", "Auftragsnummer eins zwei drei", "Auftragsnummer 123"},
      {"de", "Auftrag Nummer eins zwei drei", "Auftrag Nr. 123"},
      {"de", "Reservierungsnummer eins zwei drei", "Reservierungsnummer 123"},
      {"de", "Reservierung Nummer eins zwei drei", "Reservierung Nr. 123"},
      {"de", "Vorgangsnummer eins zwei drei", "Vorgangsnummer 123"},
      {"de", "Vorgang Nummer eins zwei drei", "Vorgang Nr. 123"},
  };
  for (const auto& [language, said, written] : cases) EXPECT_EQ(codeSentence(language, said), written) << said;
}

TEST(SpokenCode, OtherDigitWordsKeepTheirReading) {
  const CodeForm cases[] = {
      {"de", "die PIN ist eins", "die PIN ist eins"},                  // one digit
      {"de", "die PIN ist ein Geheimnis", "die PIN ist ein Geheimnis"},
      {"de", "ich habe eins zwei drei vier", "ich habe eins zwei drei vier"},  // no word of a code
      {"de", "die nummer ist eins zwei drei vier", "die nummer ist eins zwei drei vier"},
      {"de", "der Code ist eins zwei hundert", "der Code ist eins zwei hundert"},  // a number goes on
      {"fr", "le code est un", "le code est un"},
      {"fr", "le code est un deux cents", "le code est un 200"},
      {"fr", "j'ai un deux trois quatre", "j'ai un deux trois quatre"},
      {"fr", "le postal un deux trois", "le postal un deux trois"},    // "postal" names one after "code" alone
      {"de", "die PIN ist zwölf", "die PIN ist 12"},                   // a pair alone
      {"de", "die PIN ist zwölf drei hundert", "die PIN ist 12 300"},  // a number goes on
      {"de", "ich habe zwölf eins drei", "ich habe 12 eins drei"},
      // A mark that ends a clause parts the subject's code name from the join before the digits;
      // without one, or with an elided join, the name names them.
      {"de", "die PIN das ist eins zwei drei vier", "die PIN das ist 1234"},
      {"de", "die PIN? das ist eins zwei drei vier", "die PIN? das ist eins zwei drei vier"},
      {"de", "die PIN! das ist eins zwei drei vier", "die PIN! das ist eins zwei drei vier"},
      {"de", "die PIN; das ist eins zwei drei vier", "die PIN; das ist eins zwei drei vier"},
      {"de", "(die PIN) ist eins zwei drei vier", "(die PIN) ist eins zwei drei vier"},
      {"fr", "le code c'est un deux trois quatre", "le code c'est 1234"},
      // "c'est" is one word of the four a subject's name may stand before its join.
      {"fr", "le code de ta nouvelle carte c'est un deux trois quatre", "le code de ta nouvelle carte c'est 1234"},
      {"en", "the code is twenty five lines long", "the code is 25 lines long"},
      {"en", "the combination is ten eleven twelve", "the combination is 10 11 12"},
      {"es", "el código es un dos", "el código es un dos"},
  };
  for (const auto& [language, said, written] : cases) EXPECT_EQ(codeSentence(language, said), written) << said;
  // A code ends at the span's limit, a repeat before it too.
  EXPECT_EQ(normalize_sentence_with_max_span_lang("die PIN ist eins zwei doppel drei", "de", 3), "die PIN ist 12 doppel drei");
  EXPECT_EQ(normalize_sentence_with_max_span_lang("die PIN ist eins zwei doppel drei", "de", 4), "die PIN ist 1233");
}

// The number of a room, a platform or a gate is said as a code's is, digit by digit or a pair and
// digits, after each German, Spanish and French label, as is a German number said to dial after a
// verb of calling and its article; a pair alone keeps its reading, one digit its word, and a last
// digit before a noun it counts counts that noun.
TEST(SpokenCode, ARoomsNumberAndANumberToDialAreSaidAsACodesIs) {
  const struct {
    std::string language;
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> forms;
  } languages[] = {
      {"de",
       {"zimmer", "raum", "büro", "gleis", "flugsteig", "sitzplatz", "zimmernummer", "ruf die", "wähl die", "wähle die",
        "rufen die", "bitte anrufen die"},
       {{"zwanzig eins", "201"}, {"drei null zwei", "302"}, {"vier null fünf", "405"}, {"eins eins null", "110"},
        {"zwölf", "12"}, {"zwei", "zwei"}}},
      {"es",
       {"habitación", "sala", "oficina", "despacho", "andén", "aula"},
       {{"veinte cero uno", "2001"}, {"cuatro cero cinco", "405"}, {"doce", "12"}}},
      {"fr",
       {"chambre", "salle", "bureau", "quai", "bâtiment"},
       {{"vingt zéro un", "2001"}, {"quatre zéro cinq", "405"}, {"douze", "12"}}},
  };
  for (const auto& l : languages) {
    for (const auto& label : l.labels) {
      for (const auto& [said, written] : l.forms) {
        for (const std::string after : {"", " bitte"}) {
          const std::string before = "ich sah " + label + " ";
          EXPECT_EQ(codeSentence(l.language, before + said + after), before + written + after) << before + said + after;
        }
      }
    }
  }
  const CodeForm cases[] = {
      {"de", "zimmer zwölf drei leute", "zimmer 12 drei leute"},
      {"de", "das zimmer hat zwei drei fenster", "das zimmer hat zwei drei fenster"},
      {"de", "ruf die eins eins null an", "ruf die 110 an"},
      {"de", "nimm die eins eins null", "nimm die eins eins null"},  // no verb of calling
      {"de", "eins zwei drei vier", "eins zwei drei vier"},          // no label at the text's start
      {"de", "zwanzig eins", "20 eins"},
      {"de", "ruf eins eins null an", "ruf eins eins null an"},      // no article
  };
  for (const auto& [language, said, written] : cases) EXPECT_EQ(codeSentence(language, said), written) << said;
}

}  // namespace
}  // namespace textnorm
