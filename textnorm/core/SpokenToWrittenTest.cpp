// Sentences in every language whose driver is the sentence loop over a chain.
#include "textnorm/core/SpokenToWritten.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

struct SentenceCase {
  const char* language;
  const char* text;
  const char* written;
};

void expectSentences(std::initializer_list<SentenceCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, c.language, 16), c.written) << c.language << ": " << c.text;
  }
}

// A spoken address is only the words that spell it: the words of the sentence around it keep
// their blanks, before it and after it.
TEST(SpokenAddressInASentence, TakesOnlyTheWordsThatSpellIt) {
  expectSentences({
      {"en", "send it to john dot smith at gmail dot com please", "send it to john.smith@gmail.com please"},
      {"en", "my email is john dot smith at gmail dot com", "my email is john.smith@gmail.com"},
      {"en", "please email john dot smith at gmail dot com today", "please email john.smith@gmail.com today"},
      {"en", "write to j d smith at example dot com", "write to jdsmith@example.com"},
      {"en", "visit example dot com now", "visit example.com now"},
      {"en", "mail user underscore one at mail dot co dot uk soon", "mail user_1@mail.co.uk soon"},
      {"es", "mi correo es juan punto perez arroba gmail punto com", "mi correo es juan.perez@gmail.com"},
      {"es", "escribe juan arroba correo punto com por favor", "escribe juan@correo.com por favor"},
      {"es", "manda todo a ana punto maria arroba correo punto es hoy", "manda todo a ana.maria@correo.es hoy"},
      {"de", "schreib an max punkt muster at web punkt de bitte", "schreib an max.muster@web.de bitte"},
      {"de", "meine adresse ist anna at firma punkt de", "meine adresse ist anna@firma.de"},
      {"fr", "mon adresse est jean point dupont arobase gmail point com merci",
       "mon adresse est jean.dupont@gmail.com merci"},
      {"fr", "écris à jean tiret du bas dupont arobase exemple point fr", "écris à jean_dupont@exemple.fr"},
      // A spelled letter joins the word after it, as in "j d smith": a dot is written only where
      // one is spoken.
      {"en", "send it to john dot a smith at gmail dot com please", "send it to john.asmith@gmail.com please"},
      {"en", "send it to john dot a dot smith at gmail dot com please", "send it to john.a.smith@gmail.com please"},
      {"es", "envíalo a juan punto a perez arroba gmail punto com por favor", "envíalo a juan.aperez@gmail.com por favor"},
      {"de", "schick es an hans punkt a müller at gmail punkt com bitte", "schick es an hans.amüller@gmail.com bitte"},
      {"fr", "envoie le à jean point a dupont arobase gmail point com merci", "envoie le à jean.adupont@gmail.com merci"},
  });
}

// Words of the sentence next to a number stay words, and a number is read as what the words
// around it make it.
TEST(DictatedSentence, KeepsTheWordsAroundTheNumbers) {
  expectSentences({
      // The hour and minutes before a street name are a house number.
      {"en", "the shop is at one twenty three main street", "the shop is at 123 main street"},
      {"en", "i live at four fifty six oak avenue now", "i live at 456 oak avenue now"},
      {"en", "we live at one oh five elm grove drive", "we live at 105 elm grove drive"},
      {"en", "meet me at one twenty three", "meet me at 01:23"},
      {"en", "meet me at four fifty near the main street", "meet me at 04:50 near the main street"},
      {"en", "meet me at four fifty on main street", "meet me at 04:50 on main street"},
      {"en", "go to four fifty old north side street", "go to 450 old north side street"},
      {"en", "go to four fifty old north river side street", "go to 04:50 old north river side street"},
      // "y" at either end of a number is the sentence's "and".
      {"es", "la tienda abre a las nueve y cierra a las seis", "la tienda abre a las nueve y cierra a las seis"},
      {"es", "compré treinta y vendí veinte", "compré 30 y vendí 20"},
      {"es", "tengo treinta y un años", "tengo 31 años"},
      // Nor is a number made of two numbers of the sentence, or of the article "un".
      {"es", "tengo dos hijos de cuatro y siete años", "tengo dos hijos de cuatro y siete años"},
      {"es", "los precios subieron un tres coma dos por ciento", "los precios subieron un 3,2 %"},
      {"es", "escribe para un reembolso de veinte euros", "escribe para un reembolso de €20"},
      // "elle a" is "she has", not two spelled letters.
      {"fr", "elle a fini deuxième sur douze coureurs", "elle a fini 2ᵉ sur 12 coureurs"},
      {"fr", "il dit que elle a raison", "il dit que elle a raison"},
      {"fr", "le train part à sept heures et quart", "le train part à 7 h 15"},
      {"fr", "j'ai deux enfants de quatre et sept ans", "j'ai deux enfants de quatre et sept ans"},
      {"fr", "il a trente et un ans", "il a 31 ans"},
      {"de", "ich wohne im einundzwanzigsten stock", "ich wohne im 21. stock"},
      {"de", "zum zehnten mal und am zweiten tag", "zum 10. mal und am zweiten tag"},
      {"de", "am zwanzigsten märz und am fünften", "am 20. Mär. und am fünften"},
      {"de", "zwei kinder im alter von vier und sieben jahren", "zwei kinder im alter von vier und sieben jahren"},
      {"de", "ich bin vier und zwanzig jahre alt", "ich bin 24 jahre alt"},
  });
}

}  // namespace
}  // namespace textnorm
