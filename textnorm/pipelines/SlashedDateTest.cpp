#include "textnorm/pipelines/SlashedDate.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace textnorm::fst {
namespace {

// Each frame of each language (an article of a day before the pair, one glued to it, a
// postposition after it) with days and months at their limits and just past them; a share "of"
// something, no frame, a year after the month and other shapes keep the pair.
TEST(SlashedDate, ADayAndAMonthAfterADaysArticleAreWrittenWithTheMonthsName) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"es", "Nos vemos el 5/6.", "Nos vemos el 5 de junio."},
      {"es", "Entrega el 30/6.", "Entrega el 30 de junio."},
      {"es", "del 1/12 al 31/12", "del 1 de diciembre al 31 de diciembre"},
      {"es", "el 29/02, ", "el 29 de febrero, "},
      {"es", "el 30/2", "el 30/2"},
      {"es", "el 32/1", "el 32/1"},
      {"es", "el 5/13", "el 5/13"},
      {"es", "el 0/5", "el 0/5"},
      {"es", "el 3/4 de la población", "el 3/4 de la población"},
      {"es", "Come 5/6 de la tarta.", "Come 5/6 de la tarta."},
      {"es", "el 5/6/2024", "el 5/6/2024"},
      {"es", "el 123/4", "el 123/4"},
      {"es", "El 5/6 llega.", "El 5 de junio llega."},
      {"fr", "Rendez-vous le 5/6.", "Rendez-vous le 5 juin."},
      {"fr", "À rendre le 30/06.", "À rendre le 30 juin."},
      {"fr", "du 1/5 au 31/05", "du 1er mai au 31 mai"},
      {"fr", "le 1/3 des élèves", "le 1/3 des élèves"},
      {"fr", "le 1/3 d'entre eux", "le 1/3 d'entre eux"},
      {"fr", "le 31/4", "le 31/4"},
      {"it", "Consegna il 30/6.", "Consegna il 30 giugno."},
      {"it", "l'8/3 e dall'11/9", "l'8 marzo e dall'11 settembre"},
      {"it", "dal 1/7", "dal 1° luglio"},
      {"it", "il 3/4 della gente", "il 3/4 della gente"},
      {"it", "ha 3/4", "ha 3/4"},
      {"hi", "30/6 तक जमा करें।", "30 जून तक जमा करें।"},
      {"hi", "1/1 को", "1 जनवरी को"},
      {"hi", "5/6 तक।", "5 जून तक।"},
      {"hi", "5/6 हिस्सा", "5/6 हिस्सा"},
      {"de", "am 5/6", "am 5/6"},
      {"en", "on the 5/6", "on the 5/6"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_named_slashed_months(written, code), said) << code << ": " << written;
}

// Each month of each language by its name, after each language's frame.
TEST(SlashedDate, EachMonthIsWrittenWithItsName) {
  struct Months {
    const char* code;
    const char* before;
    const char* of;
    const char* after;
    const char* names[12];
  };
  const Months languages[] = {
      {"es", "el ", " de ", "", {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"}},
      {"fr", "le ", " ", "", {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"}},
      {"it", "il ", " ", "", {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"}},
      {"hi", "", " ", " तक", {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"}},
  };
  for (const auto& language : languages) {
    for (int month = 1; month <= 12; ++month) {
      const std::string written = std::string(language.before) + "9/" + std::to_string(month) + language.after;
      const std::string said = std::string(language.before) + "9" + language.of + language.names[month - 1] + language.after;
      EXPECT_EQ(with_named_slashed_months(written, language.code), said) << language.code << ": " << written;
    }
  }
}

// A German day and month with their points and no year where no word before names a date: after
// a colon, an opening bracket, opening the text or a sentence, each month's name, the days at their
// limits; past them, with a year, after a word and in other shapes the pair stays.
TEST(SlashedDate, AGermanDottedDayAndMonthNoWordNamesAreWrittenWithTheMonthsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Geboren: 01.10.", "Geboren: 1. Oktober"},
      {"(Stand: 01.10.)", "(Stand: 1. Oktober)"},
      {"( 31.12. )", "( 31. Dezember )"},
      {"01.10. war ein Montag.", "1. Oktober war ein Montag."},
      {"Es regnete. 29.02., dann Schnee", "Es regnete. 29. Februar, dann Schnee"},
      {"Wann? 1.1.", "Wann? 1. Januar"},
      {"Frei! 5.2.", "Frei! 5. Februar"},
      {": 3.3. : 4.4. : 5.5. : 6.6. : 7.7. : 8.8. : 9.9. : 10.10. : 11.11.",
       ": 3. März : 4. April : 5. Mai : 6. Juni : 7. Juli : 8. August : 9. September : 10. Oktober : 11. November"},
      {"am 01.10.", "am 01.10."},
      {"Geboren: 30.02.", "Geboren: 30.02."},
      {"Geboren: 32.01.", "Geboren: 32.01."},
      {"Geboren: 01.13.", "Geboren: 01.13."},
      {"Geboren: 01.10.2024", "Geboren: 01.10.2024"},
      {"Geboren: 01.10", "Geboren: 01.10"},
      {"Geboren: 001.10.", "Geboren: 001.10."},
      {"Geboren: 1..", "Geboren: 1.."},
      {"Version: 1.2.3", "Version: 1.2.3"},
  };
  for (const auto& [written, named] : cases) EXPECT_EQ(with_named_dotted_months(written), named) << written;
}

}  // namespace
}  // namespace textnorm::fst
