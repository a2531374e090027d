#include "textnorm/core/CountedNoun.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

struct Word {
  const char* language;
  const char* word;
  bool counted;
};

void expectWords(std::initializer_list<Word> words) {
  for (const auto& [language, word, counted] : words) EXPECT_EQ(is_counted_noun(language, word), counted) << language << ": " << word;
}

// Every word of time, in every form, and the German words of a count that keep their singular;
// in English as written (a capital is no such word), elsewhere in any case.
TEST(CountedNoun, EveryWordOfTime) {
  for (const char* word : {"second", "seconds", "minute", "minutes", "hour", "hours", "day", "days", "week", "weeks", "month",
                           "months", "year", "years", "decade", "decades", "century", "centuries"}) {
    expectWords({{"en", word, true}});
  }
  for (const char* word : {"sekunde", "sekunden", "minute", "minuten", "stunde", "stunden", "tag", "tage", "tagen", "woche",
                           "wochen", "monat", "monate", "monaten", "jahr", "jahre", "jahren", "jahrzehnt", "jahrzehnte",
                           "jahrhundert", "jahrhunderte", "nacht", "nächte", "mal", "Mal", "Tag", "stück", "Stück", "kilo",
                           "Kilo", "pfund", "gramm", "paar", "dutzend"}) {
    expectWords({{"de", word, true}});
  }
  for (const char* word : {"segundo", "segundos", "minuto", "minutos", "hora", "horas", "día", "días", "dia", "dias", "semana",
                           "semanas", "mes", "meses", "año", "años", "década", "décadas", "siglo", "siglos", "noche", "noches",
                           "vez", "veces", "Hora"}) {
    expectWords({{"es", word, true}});
  }
  for (const char* word : {"seconde", "secondes", "minute", "minutes", "heure", "heures", "jour", "jours", "semaine", "semaines",
                           "mois", "an", "ans", "année", "années", "décennie", "décennies", "siècle", "siècles", "nuit", "nuits",
                           "fois", "Jour"}) {
    expectWords({{"fr", word, true}});
  }
  expectWords({{"en", "Days", false}, {"en", "daily", false}, {"it", "giorni", false}, {"en", "", false}, {"fr", "", false}});
}

// A plural counts: English in "-s" but not "-ss", "-us", "-is", a verb's or a function word's, and
// those without one; Spanish and French of four letters or more in "-s" (French "-x" too), but
// not an adverb or an adjective of an amount, a function word or a verb; German with a capital and
// an ending only plurals have, less infinitives.
TEST(CountedNoun, APluralByItsLanguagesShape) {
  expectWords({{"en", "apples", true}, {"en", "ads", true}, {"en", "prizes", true}, {"en", "as", false}, {"en", "Apples", false},
               {"en", "class", false}, {"en", "bonus", false}, {"en", "tennis", false}, {"en", "was", false},
               {"en", "has", false}, {"en", "works", false}, {"en", "towards", false}, {"en", "apple", false},
               {"en", "people", true}, {"en", "men", true}, {"en", "women", true}, {"en", "children", true},
               {"en", "feet", true}, {"en", "teeth", true}, {"en", "mice", true}, {"en", "geese", true}});
  expectWords({{"es", "manzanas", true}, {"es", "gatos", true}, {"es", "Gatos", false}, {"es", "mis", false},
               {"es", "unos", false}, {"es", "nosotros", false}, {"es", "manzana", false}, {"es", "gracias", false}});
  for (const char* word : {"después", "además", "antes", "más", "menos", "pues", "entonces", "jamás", "quizás", "atrás", "detrás",
                           "apenas", "mientras", "todos", "todas", "exactos", "justos", "netos", "brutos", "redondos",
                           "mensuales", "anuales", "diarios", "semanales"}) {
    expectWords({{"es", word, false}});
  }
  expectWords({{"fr", "pommes", true}, {"fr", "prix", true}, {"fr", "choux", true}, {"fr", "des", false},
               {"fr", "dans", false}, {"fr", "leurs", false}, {"fr", "pomme", false}, {"fr", "Pommes", false}});
  for (const char* word : {"plus", "moins", "puis", "toujours", "jamais", "alors", "très", "tous", "mais", "pas", "parfois",
                           "mieux", "exprès", "nets", "bruts", "exacts", "ronds", "mensuels", "annuels"}) {
    expectWords({{"fr", word, false}});
  }
  expectWords({{"de", "Tage", true}, {"de", "Flaschen", true}, {"de", "Autos", true}, {"de", "Äpfel", true},
               {"de", "Übungen", true}, {"de", "Trinkgeld", false}, {"de", "Kind", false}, {"de", "flaschen", false},
               {"de", "Kinder", false}, {"de", "Miete", false}, {"de", "Steuer", false}, {"de", "Parken", false},
               {"de", "Essen", false},
               {"de", "äpfel", false}, {"de", "Bitte", false}, {"de", "Ohne", false}, {"de", "Einen", false}, {"de", "E", false},
               {"de", "Ä", false}});
}

// A German noun a count below ten tells: with a capital in "-e" or "-er" only, in lower case in
// every plural ending from four letters on; never a function word, a word around the clause, a
// verb or an adverb (each adverb that ends as a plural does).
TEST(CountedNoun, AGermanNounASmallCountTells) {
  for (const auto& [word, counted] : std::initializer_list<std::pair<const char*, bool>>{
           {"Kinder", true}, {"Leute", true}, {"Miete", true}, {"Tage", true}, {"Äpfel", false}, {"Flaschen", false},
           {"Kind", false}, {"kinder", true}, {"äpfel", true}, {"flaschen", true}, {"autos", true}, {"leute", true},
           {"bücher", true}, {"kind", false}, {"wieder", false}, {"immer", false}, {"heute", false}, {"zusammen", false},
           {"essen", false}, {"gebe", false}, {"bitte", false}, {"oder", false}, {"eine", false}, {"Eine", false},
           {"Ohne", false}, {"ale", false}, {"", false}, {"dose", true}, {"später", false}, {"weiter", false},
           {"lieber", false}, {"gerne", false}, {"morgen", false}, {"abends", false}, {"morgens", false},
           {"nachts", false}, {"links", false}, {"rechts", false}, {"bereits", false}, {"stets", false},
           {"eben", false}, {"oben", false}, {"unten", false}, {"selten", false}, {"damals", false}}) {
    EXPECT_EQ(is_german_counted_by_small_number(word), counted) << word;
  }
}

}  // namespace
}  // namespace textnorm
