// Sentences in every language whose driver is the sentence loop over a chain.
#include "textnorm/core/SpokenToWritten.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

// A spoken address is only the words that spell it: the words of the sentence around it keep
// their blanks, before it and after it.
TEST(SpokenAddressInASentence, TakesOnlyTheWordsThatSpellIt) {
  const struct {
    const char* language;
    const char* text;
    const char* written;
  } cases[] = {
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, c.language, 16), c.written) << c.language << ": " << c.text;
  }
}

}  // namespace
}  // namespace textnorm
