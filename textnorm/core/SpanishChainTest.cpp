// The Spanish chain: one expression with the retry without a trailing mark, and sentences with
// the chain as the span classifier.
#include "textnorm/core/SpanishChain.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

class Spanish : public ::testing::Test {
 protected:
  void SetUp() override { custom_rules::clear_rules(); }
  void TearDown() override { custom_rules::clear_rules(); }
};

TEST_F(Spanish, TheChainTakesTheFirstGrammarThatReadsTheText) {
  const std::pair<const char*, const char*> cases[] = {
      {"usted", "Ud."},                          // the whitelist before everything
      {"punto", "."},                            // punctuation before the address and decimal grammars
      {"las tres y cuarto", "las 3:15"},         // time before the fraction "tres y cuarto"
      {"tres cuartos", "3/4"},                   // no article: the fraction reads it
      {"cinco de mayo", "5 de mayo"},            // the date before the cardinal
      {"cinco dólares", "$5"},
      {"cinco metros", "5 m"},
      {"ana arroba correo punto com", "ana@correo.com"},
      {"décimo", "10.º"},
      {"dos coma cinco", "2,5"},
      {"veintiuno", "21"},
      {"cinco", "cinco"},                        // a single digit stays a word
      {"dos tres cuatro", "234"},                // the cardinal refuses bare digits, the telephone reads them
      // Counts around a spoken colon; "cero" before a digit writes its zero, before ten or more it
      // says nothing of a clock's minutes.
      {"tres dos puntos uno", "3:1"},           {"tres dos puntos cero nueve", "3:09"},
      {"tres dos puntos cero", "3:0"},          {"tres dos puntos cero diez", "-"},
  };
  for (const auto& [spoken, written] : cases) EXPECT_EQ(normalize_es(spoken).value_or("-"), written) << spoken;
  EXPECT_EQ(normalize_es("hola mundo"), std::nullopt);
}

// Counts joined before one noun or unit are written alike: with digits where the last one is (a
// unit, a number of two digits or more), as words where it stays one; before a currency each
// takes the sign. Each joiner, a list with commas and "entre", in each frame.
TEST_F(Spanish, CountsJoinedBeforeOneNounAreWrittenAlike) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"cuesta ", " hoy"}, {"quedan ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"uno o dos euros", "€1 o €2"},          {"uno ó dos euros", "€1 ó €2"},
      {"siete u ocho dólares", "$7 u $8"},      {"dos y tres euros", "€2 y €3"},
      {"uno a dos euros", "€1 a €2"},           {"uno, dos o tres euros", "€1, €2 o €3"},
      {"entre uno y dos euros", "entre €1 y €2"}, {"uno o treinta y dos euros", "€1 o €32"},
      {"treinta y uno o treinta y dos euros", "€31 o €32"}, {"uno o dos kilos", "1 o 2 kg"},
      {"uno o cero millones de personas", "1 o 0 millones de personas"},
      {"cinco o doce libros", "5 o 12 libros"}, {"doce o cinco libros", "12 o cinco libros"},
      {"cinco o doce", "5 o 12"}, {"uno, dos o tres kilos", "1, 2 o 3 kg"}, {"cinco, seis o doce libros", "5, 6 o 12 libros"},
      // A last count of millions keeps its scale word and its "de" and noun, after "entre" too.
      {"entre uno y dos millones de personas", "entre 1 y 2 millones de personas"},
      {"entre cinco y diez billones de estrellas", "entre 5 y 10 billones de estrellas"},
      {"entre uno y dos millones", "entre 1 y 2 millones"}, {"entre veinte y treinta", "entre 20 y 30"},
      // Counts before a last count of thousands share its scale; a scale word said alone is a count
      // of its own, and the counts before it keep their value.
      {"cinco o seis mil personas", "5000 o 6000 personas"}, {"cinco o diez mil", "5000 o 10000"},
      {"cinco o mil personas", "5 o 1000 personas"},        {"cinco y mil personas", "5 y 1000 personas"},
      {"uno, dos o mil libros", "1, 2 o 1000 libros"},      {"veinte o mil", "20 o 1000"},
      // The last stays a word, or the whole is one number, or a word before the joiner is no count.
      {"dos o tres libros", "dos o tres libros"}, {"treinta y dos euros", "€32"},
      {"muchos o dos euros", "muchos o €2"},      {"uno o muchos euros", "uno o muchos euros"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [spoken, written] : forms) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "es", 16), std::string(before) + written + after) << text;
    }
  }
}

TEST_F(Spanish, ACustomRuleBeatsEveryGrammar) {
  for (const char* spoken : {"usted", "punto", "las tres y cuarto", "cinco dólares", "veintiuno", "dos tres cuatro"}) {
    custom_rules::add_rule(spoken, "<rule>");
    EXPECT_EQ(normalize_with_lang(spoken, "es"), "<rule>") << spoken;
  }
}

TEST_F(Spanish, OneExpressionRetriesWithoutATrailingMark) {
  const std::pair<const char*, const char*> cases[] = {
      {"  veintiuno!  ", "21 !"},  {"veintiuno.", "21 ."},           {"cinco dólares?", "$5 ?"},
      {"veintiuno …", "21 …"},     {"!", "!"},                        {"  ", ""},
      {"hola mundo.", "hola mundo."}, {"veintiuno!!", "veintiuno!!"}, {"punto y coma", ";"},
      {"veintiuno", "21"},         {"las tres y cuarto:", "las 3:15 :"},
  };
  for (const auto& [spoken, written] : cases) EXPECT_EQ(normalize_with_lang(spoken, "es"), written) << spoken;
  // The code is matched exactly: any other spelling is English.
  EXPECT_EQ(normalize_with_lang("veintiuno!", "ES"), "veintiuno!");
  EXPECT_EQ(normalize_with_lang("twenty one", "es-MX"), "21");
}

TEST_F(Spanish, SplitTrailingPunctuation) {
  using Split = std::optional<std::pair<std::string_view, std::string_view>>;
  EXPECT_EQ(split_trailing_punctuation("hola !"), (Split{{"hola", "!"}}));
  EXPECT_EQ(split_trailing_punctuation("  hola\u2026"), (Split{{"hola", "\u2026"}}));
  EXPECT_EQ(split_trailing_punctuation("hola?!"), (Split{{"hola?", "!"}}));
  // A last letter of two bytes, with a blank before the mark and without one.
  EXPECT_EQ(split_trailing_punctuation("sofá !"), (Split{{"sofá", "!"}}));
  EXPECT_EQ(split_trailing_punctuation("sofá!"), (Split{{"sofá", "!"}}));
  EXPECT_EQ(split_trailing_punctuation(" !"), std::nullopt);
  EXPECT_EQ(split_trailing_punctuation("hola"), std::nullopt);
  EXPECT_EQ(split_trailing_punctuation(""), std::nullopt);
}

TEST_F(Spanish, SentencesUseTheChainForEverySpan) {
  NormalizeOptions options;
  EXPECT_EQ(normalize_sentence_lang_with_options("pagué cinco dólares el cinco de mayo", "es", options),
            "pagué $5 el 5 de mayo");
  EXPECT_EQ(normalize_sentence_lang_with_options("son las tres y cuarto", "es", options), "son las 3:15");
  EXPECT_EQ(normalize_sentence_lang_with_options("corrí diez kilómetros.", "es", options), "corrí 10 km.");
  // No retry without the mark and no options for Spanish: only the span limit counts.
  const std::string text = "tengo veintiuno y cinco dólares";
  const std::string plain = normalize_sentence_lang_with_options(text, "es", options);
  options.aviation_cardinals = options.keep_second_as_word = options.small_numbers_as_words = true;
  EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", options), plain);
  options.max_span_tokens = 1;
  EXPECT_EQ(normalize_sentence_lang_with_options("veinte dólares", "es", options), "$20") << "the limit grows while it reads";
  custom_rules::add_rule("cinco dólares", "<rule>");
  options.max_span_tokens = std::nullopt;
  EXPECT_EQ(normalize_sentence_lang_with_options("pagué cinco dólares", "es", options), "pagué <rule>");
}

// Two days joined before a month are both written, in any frame.
TEST_F(Spanish, DaysJoinedBeforeAMonthAreAllWritten) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"estaré fuera ", " seguro"}, {"cerramos ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"del tres al siete de junio", "del 3 al 7 de junio"},
      {"del primero al quince de mayo", "del 1 al 15 de mayo"},
      {"el treinta y treinta y uno de julio", "el 30 y 31 de julio"},
      {"el diez o el once de abril", "el 10 o el 11 de abril"},
      {"los días tres, cuatro y cinco de junio", "los días 3, 4 y 5 de junio"},
      {"el uno, dos, tres o cuatro de mayo", "el 1, 2, 3 o 4 de mayo"},
      {"el veinte, veintiuno y veintidós de mayo de dos mil diez", "el 20, 21 y 22 de mayo de 2010"},
      {"del uno al cinco de enero de dos mil diez", "del 1 al 5 de enero de 2010"},
      {"el veintiuno de marzo", "el 21 de marzo"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", {}), std::string(before) + written + after) << text;
    }
  }
}

// Two hours joined by "y las" or "a las" are written alike up to twenty-four, after "entre" too; a
// larger one is no hour, on either side.
TEST_F(Spanish, TwoHoursAreWrittenAlikeUpToTwentyFour) {
  const std::pair<const char*, const char*> cases[] = {
      {"las diez a las veinticuatro", "las 10 a las 24"}, {"las veinticuatro y las diez", "las 24 y las 10"},
      {"las diez a las veinticinco", "-"},         {"las veinticinco y las diez", "-"},
      {"entre las nueve y las diez", "entre las 9 y las 10"}, {"entre las veinticinco y las diez", "-"},
  };
  for (const auto& [spoken, written] : cases) EXPECT_EQ(normalize_es(spoken).value_or("-"), written) << spoken;
}

// "en punto" after an hour is the hour sharp, a time, never a spoken full stop; the limits of the
// hour hold as for the other forms.
TEST_F(Spanish, AnHourEnPuntoIsATime) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"llegó a ", " a casa"}, {"ya son ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"las dos en punto", "las 2:00"},   {"la una en punto", "la 1:00"},     {"las doce en punto", "las 12:00"},
      {"las veinticuatro en punto", "las 24:00"}, {"las cero en punto", "las 0:00"},
      {"las tres y media", "las 3:30"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", {}), std::string(before) + written + after) << text;
    }
  }
}

// A clock time in every frame, for every hour word of both clocks and every shape of its minutes:
// a count to 59, digits after a zero, a quarter or a half past, and minutes before the hour (the
// hour before one is 0). Past the clock's limits, or without its article, no time is read.
TEST_F(Spanish, AClockTimeIsReadInEveryFrame) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"llego a ", " mañana"}, {"el tren de ", " sale tarde"}, {"nos vemos a ", "."}};
  struct Hour {
    const char* spoken;
    const char* written;
    const char* before;  // the hour before it
  };
  const Hour hours[] = {
      {"una", "1", "0"},           {"dos", "2", "1"},          {"tres", "3", "2"},
      {"cuatro", "4", "3"},        {"cinco", "5", "4"},        {"seis", "6", "5"},
      {"siete", "7", "6"},         {"ocho", "8", "7"},         {"nueve", "9", "8"},
      {"diez", "10", "9"},         {"once", "11", "10"},       {"doce", "12", "11"},
      {"trece", "13", "12"},       {"catorce", "14", "13"},    {"quince", "15", "14"},
      {"dieciséis", "16", "15"},   {"diecisiete", "17", "16"}, {"dieciocho", "18", "17"},
      {"diecinueve", "19", "18"},  {"veinte", "20", "19"},     {"veintiuna", "21", "20"},
      {"veintidós", "22", "21"},   {"veintitrés", "23", "22"},
  };
  // The minutes as said and as written; "" in `written` marks minutes before the hour.
  const std::pair<const char*, const char*> minutes[] = {
      {"cero cero", ":00"}, {"cero cinco", ":05"}, {"cero nueve", ":09"}, {"uno", ":01"}, {"diez", ":10"},
      {"cincuenta y nueve", ":59"}, {"y cuarto", ":15"}, {"y media", ":30"}, {"y cincuenta y nueve", ":59"},
      {"con cinco", ":05"}, {"dos puntos cero cero", ":00"},
  };
  const std::pair<const char*, const char*> beforeTheHour[] = {
      {"menos cuarto", ":45"}, {"menos media", ":30"}, {"menos cinco", ":55"}, {"menos cincuenta y nueve", ":01"},
      {"menos diez minutos", ":50"},
  };
  const auto article = [](std::string_view hour) { return std::string(hour == "1" ? "la " : "las "); };
  for (const auto& [before, after] : frames) {
    const auto check = [&](const std::string& spoken, const std::string& written) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", {}), std::string(before) + written + after) << text;
    };
    for (const auto& hour : hours) {
      const std::string said = article(hour.written) + hour.spoken + " ";
      for (const auto& [spoken, written] : minutes) check(said + spoken, article(hour.written) + hour.written + written);
      for (const auto& [spoken, written] : beforeTheHour) check(said + spoken, article(hour.before) + hour.before + written);
      check("cuarto para " + article(hour.written) + hour.spoken, article(hour.before) + hour.before + ":45");
    }
    // The last hour of the clock, sharp or with the minutes before it.
    check("las veinticuatro cero cero", "las 24:00");
    check("las veinticuatro menos cuarto", "las 23:45");
    check("las cero menos cuarto", "las 23:45");
    check("las cero cero cinco", "las 0:05");
    // Minutes at 60, a zero before two digits, and an hour past the clock are no time; without
    // the article the digits are a number.
    check("las tres sesenta", "las tres sesenta");
    check("las tres menos sesenta", "las tres - 60");
    check("las veinticinco cero cero", "las 25 00");
    check("tres cero cero", "300");
    // Digits said one by one after the hour are no minutes but after a zero.
    check("las nueve uno cinco", "las nueve uno cinco");
    check("las nueve cero cinco seis", "las nueve cero cinco seis");
  }
}

// Two prices joined by "y": "con" joins an amount to its hundredths alone, so a number after it
// that holds a joiner before a currency word ends the first price at that joiner; "veinte y dos",
// the old spelling of 22, is that number before a currency word whatever joins the hundredths, and
// 22 alone. Where the words after the number count nothing, or name hundredths, one price reads.
// The two hours of a range are written alike where either reads as a clock, in every frame; two
// bare hours stay as counts, and a side that is no hour stays as said.
TEST_F(Spanish, ARangeWithAClockOnOneSideIsTwoClocks) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"abierto ", " todos los días"}, {"(trabajo ", ")"}};
  const std::pair<const char*, const char*> forms[] = {
      {"de las nueve a las cinco de la tarde", "de las 9:00 a las 5:00 p.m."},
      {"desde las nueve hasta las cinco de la tarde", "desde las 9:00 hasta las 5:00 p.m."},
      {"de las nueve y media a las cinco", "de las 9:30 a las 5:00"},
      {"de la una a las tres y cuarto", "de la 1:00 a las 3:15"},
      {"de las diez de la mañana a las dos", "de las 10:00 a.m. a las 2:00"},
      {"de las cero a las seis y media", "de las 0:00 a las 6:30"},
      {"de las veinticuatro a las seis y media", "de las 24:00 a las 6:30"},
      // Without the article, the hours with their part of the day.
      {"de nueve de la mañana a cinco de la tarde", "de 9:00 a.m. a 5:00 p.m."},
      {"de una de la tarde a tres de la tarde", "de 1:00 p.m. a 3:00 p.m."},
      {"de dos a cinco de la tarde", "de dos a cinco de la tarde"},
      // Neither side a clock, or a side that is no hour.
      {"de las nueve a las cinco", "de las nueve a las cinco"},
      {"de las ocho a las treinta de la tarde", "de las ocho a las 30 de la tarde"},
      {"de las veinticinco a las seis y media", "de las 25 a las 6:30"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [spoken, written] : forms) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", {}), std::string(before) + written + after) << text;
    }
  }
}

TEST_F(Spanish, TwoPricesJoinedByYAreTwoAmounts) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"cuesta ", " hoy"}, {"pagué ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"tres euros con veinte y dos euros con diez", "€3,20 y €2,10"},
      {"tres euros con cincuenta y dos euros con diez", "€3,50 y €2,10"},
      {"cinco euros con treinta y dos euros", "€5,30 y €2"},
      {"cinco dólares con cuarenta y un dólares", "$5,40 y $1"},
      {"tres euros veinte y dos euros diez", "€3,20 y €2,10"},
      {"veinte y dos euros", "€22"},
      {"treinta y dos euros con diez", "€32,10"},
      {"cinco euros con treinta y dos céntimos", "€5,32"},
      {"cinco euros con veinte y dos céntimos", "€5,22"},
      {"tres euros y dos euros", "€3 y €2"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "es", {}), std::string(before) + written + after) << text;
    }
  }
  EXPECT_EQ(normalize_sentence_lang_with_options("cuesta tres euros con veinte y dos", "es", {}), "cuesta €3,22");
}

// A word of the readers typed without its accent reads as with it: each count in every frame a
// count, an amount, a clock's minutes and a day take, and every other such word of the tables; a
// word that only begins like one, a word whose reading is the word itself ("séptimo" stays a
// word) and a word left out as another word without its accent ("colon") stay as typed.
TEST_F(Spanish, WordsWithoutTheirAccentRead) {
  const std::pair<const char*, const char*> counts[] = {{"dieciseis", "16"}, {"veintiun", "21"}, {"veintidos", "22"},
                                                        {"veintitres", "23"}, {"veintiseis", "26"}};
  for (const auto& [word, digits] : counts) {
    const std::string w(word), d(digits);
    const std::pair<std::string, std::string> cases[] = {
        {"tengo " + w + " años", "tengo " + d + " años"},
        {"son " + w + " euros", "son €" + d},
        {"a las seis y " + w, "a las 6:" + d},
        {w + " mil personas", d + "000 personas"},
        {"el " + w + " de mayo", "el " + d + " de mayo"},
    };
    for (const auto& [spoken, written] : cases) EXPECT_EQ(normalize_sentence_lang_with_options(spoken, "es", {}), written) << spoken;
  }
  const std::pair<const char*, const char*> words[] = {
      {"un millon de euros", "€1 millón"}, {"un billon de euros", "€1 billón"},
      {"un trillon de estrellas", "1 trillón de estrellas"}, {"un cuatrillon", "1 cuatrillón"},
      {"un septimo", "1/7"}, {"la decimo septima vez", "la 17.ª vez"}, {"dos septimos", "2/7"},
      {"el decimo piso", "el 10.º piso"}, {"la decima vez", "la 10.ª vez"}, {"tres decimos", "3/10"},
      {"el undecimo piso", "el 11.º piso"}, {"la undecima vez", "la 11.ª vez"}, {"el duodecimo piso", "el 12.º piso"},
      {"la duodecima vez", "la 12.ª vez"}, {"el decimoseptimo piso", "el 17.º piso"},
      {"el vigesimo aniversario", "el 20.º aniversario"}, {"la vigesima vez", "la 20.ª vez"}, {"dos vigesimos", "2/20"},
      {"el trigesimo aniversario", "el 30.º aniversario"}, {"la trigesima vez", "la 30.ª vez"},
      {"el cuadragesimo aniversario", "el 40.º aniversario"}, {"el quincuagesimo aniversario", "el 50.º aniversario"},
      {"el sexagesimo aniversario", "el 60.º aniversario"}, {"el septuagesimo aniversario", "el 70.º aniversario"},
      {"el octogesimo aniversario", "el 80.º aniversario"}, {"el nonagesimo aniversario", "el 90.º aniversario"},
      {"el centesimo aniversario", "el 100.º aniversario"}, {"la centesima vez", "la 100.ª vez"},
      {"un dolar", "$1"}, {"cinco dolares", "$5"}, {"un centimo", "€0,01"}, {"diez centimos", "€0,10"},
      {"un kilometro", "1 km"}, {"diez kilometros", "10 km"}, {"un milimetro", "1 mm"}, {"diez milimetros", "10 mm"},
      {"un centimetro", "1 cm"}, {"diez centimetros", "10 cm"}, {"un metro cubico", "1 m³"}, {"dos metros cubicos", "2 m³"},
      {"el miercoles tres de mayo", "el miércoles 3 de mayo"}, {"el sabado tres de mayo", "el sábado 3 de mayo"},
      {"a las doce del mediodia", "a las 12:00 p.m."},
      {"seis uno dos tres cuatro cinco seis siete extension veinte", "6123-4567 ext. 20"},
      {"un millon doscientos mil", "1200000"},
      // stay as typed
      {"es millonario", "es millonario"}, {"veintitresmil", "veintitresmil"}, {"el septimo dia", "el septimo dia"},
      {"lo que decimos", "lo que decimos"}, {"un colon irritable", "un colon irritable"},
  };
  for (const auto& [spoken, written] : words) EXPECT_EQ(normalize_sentence_lang_with_options(spoken, "es", {}), written) << spoken;
}

}  // namespace
}  // namespace textnorm
