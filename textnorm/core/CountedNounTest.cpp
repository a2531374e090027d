// The nouns a count stands before, per language, and the words of each kind that are none.
#include "textnorm/core/CountedNoun.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

TEST(CountedNoun, PluralsAndTheWordsThatAreNone) {
  struct Case {
    const char* language;
    const char* word;
    bool noun;
  };
  const Case cases[] = {
      {"en", "kids", true},     {"en", "days", true},     {"en", "day", true},       {"en", "children", true},
      {"en", "kid", false},     {"en", "ks", false},      {"en", "k1ds", false},     {"en", "boss", false},
      {"en", "bus", false},     {"en", "this", false},    {"en", "was", false},      {"en", "has", false},
      {"en", "its", false},     {"en", "works", false},   {"de", "Kinder", true},    {"de", "Äpfel", true},
      {"de", "kinder", false},  {"de", "K", false},       {"de", "Ei", true},       {"de", "A4", false},       {"de", "Bitte", false},
      {"es", "hijos", true},    {"es", "años", true},     {"es", "hijo", false},     {"es", "os", false},
      {"es", "los", false},     {"es", "gracias", false}, {"fr", "finis", false},   {"es", "hijos2", false},
      {"fr", "enfants", true},  {"fr", "ans", true},      {"fr", "chevaux", true},   {"fr", "les", false},
      {"fr", "enfant", false},  {"fr", "merci", false},   {"es", "relojx", false},   {"it", "figli", false},
      {"it", "anni", false},
  };
  for (const auto& [language, word, noun] : cases) EXPECT_EQ(is_counted_noun(language, word), noun) << language << " " << word;
}

}  // namespace
}  // namespace textnorm
