// The Spanish spoken-to-written class grammars against the examples and edge cases of their
// definitions: one table per grammar, "-" standing for "not of this class".
#include "textnorm/itn/es/Accents.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/es/Date.h"
#include "textnorm/itn/es/Decimal.h"
#include "textnorm/itn/es/Electronic.h"
#include "textnorm/itn/es/Fraction.h"
#include "textnorm/itn/es/Measure.h"
#include "textnorm/itn/es/Money.h"
#include "textnorm/itn/es/Ordinal.h"
#include "textnorm/itn/es/Punctuation.h"
#include "textnorm/itn/es/Telephone.h"
#include "textnorm/itn/es/Time.h"
#include "textnorm/itn/es/Whitelist.h"

#include <gtest/gtest.h>

#include <functional>

namespace textnorm::itn::es {
namespace {

using Grammar = std::function<std::optional<std::string>(std::string_view)>;
// One row of a grammar table. The input is an owned string, the expected text a pointer to a
// literal, compared by content in `check`. A row is one whole span: the grammars decide on all of
// its words, so an extra word at either end is a case of its own.
struct Case {
  std::string input;
  // `check` folds an empty optional into this same text, so a row says "declined" without a second
  // field. An empty string here would mean something else: a grammar that accepted the span and
  // wrote nothing.
  const char* written;  // "-": the grammar declines
};

// Takes the grammar as a `std::function`, so that free functions such as `cardinal::parse` and a
// local lambda, as in the spoken tables below, run through the same loop.
void check(const Grammar& grammar, std::initializer_list<Case> cases) {
  // EXPECT rather than ASSERT lets the rest of the table run after a failed row. The input is
  // printed because a failure reports this line for each row of each table, and the spoken words
  // are then what finds the row again.
  for (const auto& c : cases) EXPECT_EQ(grammar(c.input).value_or("-"), c.written) << "input: " << c.input;
}

// Puts a blank after each copy, the last one too: ("mil", 2, "cuatrillones") gives "mil mil
// cuatrillones", and with no `last` the text ends in a blank. The number reader trims its input,
// so that trailing blank changes nothing in the overflow cases.
std::string repeated(std::string_view word, int times, std::string_view last = "") {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(word) + " ";
  return out + std::string(last);
}

// Reads through `words_to_number` alone, without what `cardinal::parse` adds: no lower-casing, no
// sign, no range, and no rule that leaves single digits as words. "cinco" is "5" here and stays
// "cinco" there.
std::string value(std::string_view text) {
  const auto n = cardinal::words_to_number(text);
  // The value is compared as decimal text, so that expected numbers past 64 bits, such as 10^36,
  // can be written as strings.
  return n ? en::to_decimal(*n) : "-";
}

// The rows follow the order of decisions in `parse`: text is trimmed and lowered, then ", " in
// front and "entre .. y .." are tried, then a lone digit word is returned as a word, and last
// comes an optional "menos" with a number. A digit word keeps its letters only when it is the
// whole text or follows ", ": "menos cinco" is "-5" and "entre cinco y diez" has a 5.
TEST(Cardinal, ClassGrammar) {
  // Two traces show the state of the reader. "mil novecientos noventa y nueve": "mil" makes the
  // group 1000, then 900, 90 and 9 are added, each under the limit left by the word before (1000,
  // 100, 10), giving 1999. "un millón doscientos mil": the scale closes 1000000 into the total,
  // 200 opens a new group, "mil" multiplies it to 200000, and the sum is 1200000. "dos tres" fails
  // since a unit leaves a limit of 1.
  check(cardinal::parse, {
      {"cinco", "cinco"}, {"Cinco", "cinco"}, {"cero", "cero"}, {"un", "un"}, {"una", "una"}, {"diez", "10"}, {"veintiún", "21"},
      // Digit words alone are no cardinal: the telephone grammar writes them.
      {"cinco cinco cinco uno dos tres cuatro", "-"}, {"uno dos", "-"}, {"diez uno", "-"},
      {"mil", "1000"}, {"mil novecientos noventa y nueve", "1999"}, {"doscientos treinta y cuatro mil", "234000"},
      {"un millón doscientos mil", "1200000"}, {"mil doscientos millones", "1200000000"},
      {"dos mil millones", "2000000000"}, {"tres billones", "3000000000000"}, {"un millardo", "1000000000"},
      {"dos cuatrillones", "2000000000000000000000000"}, {"dos mil billones", "2000000000000000"},
      {"un millón", "1000000"}, {"dos millones", "2000000"}, {"dos millardos", "2000000000"}, {"un billón", "1000000000000"},
      {"un trillón", "1000000000000000000"}, {"dos trillones", "2000000000000000000"},
      {"un cuatrillón", "1000000000000000000000000"}, {"dos mil trillones", "2000000000000000000000"},
      {"menos cinco", "-5"}, {"menos cero", "-0"}, {"menos veinte", "-20"},
      {"entre cinco y diez", "entre 5 y 10"}, {"entre cinco y nada", "-"}, {"entre amigos", "-"},
      {", cinco", ", cinco"}, {", doce", ", 12"}, {", hola", "-"}, {"cinco y seis", "-"}, {"cuatro y siete", "-"}, {"un tres", "-"}, {"treinta y uno", "31"},
      {"veinte y dos", "22"}, {"treinta y diez", "-"}, {"treinta y y uno", "-"}, {"ciento y uno", "-"},
      {"dos tres", "-"}, {"cero cero", "-"}, {"veinte treinta cuarenta cincuenta", "-"},
      {"veinte treinta cuarenta", "-"},
      // The words of a group fall in place: hundreds, tens, units; a scale opens a new group.
      {"dos cero", "-"}, {"quince cero", "-"}, {"veinte cero", "-"}, {"treinta cero", "-"}, {"mil cero", "-"}, {"cero", "cero"},
      {"tres cincuenta", "-"}, {"treinta quince", "-"}, {"veinte treinta", "-"}, {"doce treinta", "-"},
      {"cinco cien", "-"}, {"cien doscientos", "-"}, {"ciento cincuenta", "150"}, {"doscientos veinte", "220"},
      {"ciento quince", "115"}, {"cien tres", "103"}, {"mil cincuenta", "1050"}, {"tres mil cuarenta y dos", "3042"},
      {"un millón treinta", "1000030"}, {"treinta y dos mil cien", "32100"}, {"dieciocho", "18"}, {"diecinueve", "19"}, {"veintiséis", "26"},
      {"veintisiete", "27"}, {"treinta", "30"}, {"cuarenta", "40"}, {"cincuenta", "50"}, {"sesenta", "60"},
      {"setenta", "70"}, {"ochenta", "80"}, {"noventa", "90"}, {"dos diez", "-"}, {"diez quince", "-"}, {"y", "-"}, {"nueve y", "-"}, {"y nueve", "-"},
      {"treinta y", "-"}, {"hola", "-"}, {"", "-"}, {"   ", "-"}, {"5", "-"},
  });
}

// The reader below the class grammar, which other Spanish grammars build on. These rows pin what
// it accepts without the grammar's rules around it, so a change made for cardinals that shifts one
// of them can also shift dates, amounts or telephone numbers.
TEST(Cardinal, WordsToNumber) {
  // Zero is accepted only when the trimmed text is exactly "cero"; a zero result from anything
  // else is refused at the end of the reader.
  EXPECT_EQ(value("cero"), "0");
  // The second "cero" is refused as soon as it is met, because a number word has already been
  // read. The same check makes "treinta cero" two numbers rather than 30.
  EXPECT_EQ(value("cero cero"), "-");
  // The blanks are trimmed first, so "y" is the first word. It needs a tens word before it, and
  // there is none.
  EXPECT_EQ(value(" y cinco "), "-");
  EXPECT_EQ(value("noventa y nueve"), "99");
  EXPECT_EQ(value("dos tres"), "-");
  // 21 leaves a limit of 1 for the next word, as 11 to 19 do, so no unit can follow. Only "veinte"
  // and the words from "treinta" on leave room for one, with a limit of 10.
  EXPECT_EQ(value("veintiún dos"), "-");
  // A scale with no count before it multiplies by at least 1, which is also how "mil" alone
  // becomes 1000. A caller that needs a spoken count has to check for it itself.
  EXPECT_EQ(value("millones"), "1000000");
  // The "y" is optional after a tens word: "veinte" sets the limit to 10, 5 is under it, and the
  // sum is 25.
  EXPECT_EQ(value("veinte cinco"), "25");
  EXPECT_EQ(value("dos mil trescientos"), "2300");
  // The pair is first rewritten to one marker worth 10^21, which then multiplies an empty group
  // taken as 1.
  EXPECT_EQ(value("mil trillones"), "1000000000000000000000");
  EXPECT_EQ(value("y y"), "-");
  // Typed digits are in none of the tables, so one of them makes the whole text unreadable instead
  // of being skipped.
  EXPECT_EQ(value("cinco 5"), "-");
  EXPECT_EQ(cardinal::word_to_digit("una"), 1);
  EXPECT_EQ(cardinal::word_to_digit("nueve"), 9);
  // The lookup is exact: callers pass one word already lowered and trimmed, as this row and the
  // next one hold.
  EXPECT_EQ(cardinal::word_to_digit("Cinco"), std::nullopt);
  EXPECT_EQ(cardinal::word_to_digit(" cinco"), std::nullopt);
  // "diez" is in the same table as the digits, up to 29, and is cut off by the limit of 9. Without
  // that limit a caller that writes one digit per word would get two.
  EXPECT_EQ(cardinal::word_to_digit("diez"), std::nullopt);
}

// In a sentence "veinte y" and a unit is no number, "y" joining two things there; every other
// reading is one, typed with its accents or without.
TEST(Cardinal, ReadInASentence) {
  // "veintidos" and "un millon" read only because the accents are put back before the number is.
  // "treinta y dos" has the same three-word shape as the refused form, and passes because the
  // first word is checked for "veinte" itself; "veinte mil" passes because it has no "y".
  for (const char* number : {"veintidós", "veintidos", "treinta y dos", "veinte", "veinte mil", "ciento dos", "un millon"}) {
    EXPECT_TRUE(cardinal::read_in_sentence(number)) << number;
  }
  // The rows fail at two different places. "veinte y dos" and "veinte y uno" do read, as 22 and
  // 21, and are turned down afterwards by the check on their three words. "veinte y", "dos tres"
  // and "hola" never become a number at all.
  for (const char* words : {"veinte y dos", "veinte y uno", "veinte y", "dos tres", "hola"}) {
    EXPECT_FALSE(cardinal::read_in_sentence(words)) << words;
  }
}

// Each word of the tables typed without its accents gets them back, alone and among others; a
// word that only begins like one stays.
TEST(Accents, EveryListedWord) {
  // Both spellings are written out by hand, while the code derives the unaccented key from the
  // accented word. The list therefore also checks that derivation, including words whose accent is
  // not near the end. It matches the table in the source word for word, so a word added there
  // needs its pair here.
  const std::pair<const char*, const char*> words[] = {
      {"dieciseis", "dieciséis"},     {"veintiun", "veintiún"},       {"veintidos", "veintidós"},
      {"veintitres", "veintitrés"},   {"veintiseis", "veintiséis"},   {"millon", "millón"},
      {"billon", "billón"},           {"trillon", "trillón"},         {"cuatrillon", "cuatrillón"},
      {"septimo", "séptimo"},         {"septima", "séptima"},         {"septimos", "séptimos"},
      {"decimo", "décimo"},           {"decima", "décima"},           {"decimos", "décimos"},
      {"undecimo", "undécimo"},       {"undecima", "undécima"},       {"duodecimo", "duodécimo"},
      {"duodecima", "duodécima"},     {"decimoseptimo", "decimoséptimo"}, {"vigesimo", "vigésimo"},
      {"vigesima", "vigésima"},       {"vigesimos", "vigésimos"},     {"trigesimo", "trigésimo"},
      {"trigesima", "trigésima"},     {"cuadragesimo", "cuadragésimo"}, {"quincuagesimo", "quincuagésimo"},
      {"sexagesimo", "sexagésimo"},   {"septuagesimo", "septuagésimo"}, {"octogesimo", "octogésimo"},
      {"nonagesimo", "nonagésimo"},   {"centesimo", "centésimo"},     {"centesima", "centésima"},
      {"dolar", "dólar"},             {"dolares", "dólares"},         {"centimo", "céntimo"},
      {"centimos", "céntimos"},       {"kilometro", "kilómetro"},     {"kilometros", "kilómetros"},
      {"milimetro", "milímetro"},     {"milimetros", "milímetros"},   {"centimetro", "centímetro"},
      {"centimetros", "centímetros"}, {"cubico", "cúbico"},           {"cubicos", "cúbicos"},
      {"miercoles", "miércoles"},     {"sabado", "sábado"},           {"mediodia", "mediodía"},
      {"extension", "extensión"},
  };
  for (const auto& [typed, spelled] : words) EXPECT_EQ(with_accents(typed), spelled) << typed;
  // Each word is looked up separately and the blanks are put back between them. "años" is in no
  // table and keeps its own mark, as the text is never stripped as a whole.
  EXPECT_EQ(with_accents("tengo veintitres años y un millon"), "tengo veintitrés años y un millón");
  // "veintitresmil" begins like a listed word but the lookup wants the entire word. "colon", "mas"
  // and "esta" are words in their own right without the accent, so restoring it could change what
  // the sentence says.
  EXPECT_EQ(with_accents("veintitresmil colon mas esta"), "veintitresmil colon mas esta");
  // The loop still runs once for an empty text: it finds an empty word, adds no blank since there
  // is none in the text, and stops. Input with a trailing blank takes the same path at its end, so
  // the blank is kept.
  EXPECT_EQ(with_accents(""), "");
}

// Past 128 bits a run of words is no number, at every step that can leave the range: "mil"
// multiplying the group, a scale added to the total, and the last sum.
TEST(Cardinal, OverflowReadsAsNoNumber) {
  // Each "mil" multiplies the open group by 1000, so twelve give 10^36. The largest signed 128-bit
  // value is about 1.7 * 10^38, which makes this the longest run of "mil" that still fits.
  EXPECT_EQ(value(repeated("mil", 12, "")), "1" + std::string(36, '0'));
  // One more multiplication would give 10^39. The checked product comes back empty and the reader
  // gives up at that word, instead of going on with a wrapped value.
  EXPECT_EQ(value(repeated("mil", 13, "")), "-");
  // The class grammar passes the failure on as a decline, so the caller leaves the spoken words as
  // they were.
  EXPECT_EQ(cardinal::parse(repeated("mil", 13, "")).value_or("-"), "-");
  // Here the group itself fits, at 10^15, and it is the closing scale that leaves the range: 10^15
  // * 10^24. This is a different branch from the run of "mil", which never reaches the total.
  EXPECT_EQ(value(repeated("mil", 5, "cuatrillones")), "-") << "10^39";
  // The same path one step lower: 10^12 * 10^24 is 10^36, and it is added to an empty total.
  // Together with the line before it brackets the limit from both sides.
  EXPECT_EQ(value(repeated("mil", 4, "cuatrillones")), "1" + std::string(36, '0'));
  // Each repeat is 100 * 10^9 * 10^24, or 10^35, which fits on its own, so only the running total
  // can overflow. 1701 repeats still fit under about 1.7014 * 10^38 and the next one does not, so
  // 2000 is past the limit with some room.
  EXPECT_EQ(value(repeated("cien mil mil mil cuatrillones", 2000)), "-") << "the total overflows";
}

// The span has to be the name of a mark from end to end, apart from blanks around it and letter
// case. Nothing is written for a name with words left over.
TEST(Punctuation, Names) {
  // "punto" is the start of several longer names, so the rows check that the longest one decides:
  // "punto y coma" is one mark, not a full stop with words behind it, and three times "punto" is
  // an ellipsis while twice is nothing. "punto y coma final" declines, although "punto final" is
  // accepted in the spoken tables at the end.
  check(punctuation::parse, {{"Punto", "."}, {"punto y coma", ";"}, {"signo de interrogación", "?"},
                             {" dos puntos ", ":"}, {"guión", "-"}, {"punto y coma final", "-"},
                             {"puntos suspensivos", "..."}, {"punto punto punto", "..."}, {"punto punto", "-"}});
}

// A clock time needs evidence beyond an hour. "las tres" alone declines because it may count
// things, and so does "tres y cuarto" without the article; a part of the day supplies what is
// missing, so "tres y media de la tarde" is accepted. The written hour keeps to the clock that was
// spoken: "de la tarde" adds "p.m." and does not turn 3 into 15.
TEST(Time, Forms) {
  // Minutes before the hour borrow from it: "las dos menos veinte" is hour 2 - 1 and minute 60 -
  // 20, and since the hour is now 1 the article changes too, giving "la 1:40". In "la una menos
  // cuarto" the hour becomes 0 and the article "las". "las cero menos cuarto" wraps back to 23:45.
  // Minutes of zero are dropped after "y" ("las 3") but written when a part of the day follows
  // ("3:00 p.m.") or when both zeros are said ("9:00").
  check(time::parse, {
      {"las tres y cuarto", "las 3:15"}, {"la una y media", "la 1:30"}, {"las una y cuarto", "la 1:15"},
      {"la tres y cuarto", "la 3:15"}, {"las tres y diez", "las 3:10"}, {"las tres con diez", "las 3:10"},
      {"las doce y treinta y cinco", "las 12:35"}, {"las tres quince", "las 3:15"}, {"las tres y cero", "las 3"},
      {"las tres y sesenta", "-"}, {"las tres", "-"}, {"las tres de la tarde", "las 3:00 p.m."},
      // Minutes past 64 bits (2^64 + 15) are no minutes, never the value wrapped.
      {"las tres y dieciocho trillones cuatrocientos cuarenta y seis mil setecientos cuarenta y cuatro billones setenta y "
       "tres mil setecientos nueve millones quinientos cincuenta y un mil seiscientos treinta y uno",
       "-"},
      {"las diez de la mañana", "las 10:00 a.m."}, {"las tres pe eme", "las 3:00 p.m."},
      {"las ocho y cuarto a eme", "las 8:15 a.m."}, {"las tres menos cuarto", "las 2:45"},
      {"las dos menos veinte", "la 1:40"}, {"la una menos cuarto", "las 0:45"},
      {"cuarto para las tres", "las 2:45"}, {"cuarto para las cero", "las 23:45"},
      {"diez para las doce", "las 11:50"}, {"cinco para las una", "las 0:55"},
      {"cuarto para las nada", "-"}, {"nada para las tres", "-"},
      {"tres y media de la tarde", "3:30 p.m."}, {"las tres y media de la tarde", "las 3:30 p.m."},
      {"las tres y media u t c más dos", "las 3:30 UTC+2"}, {"las nueve u t c menos cinco de la mañana", "-"},
      {"las nueve de la mañana u t c menos cinco", "las 9:00 a.m. UTC-5"}, {"tres y cuarto", "-"},
      {"las quince y diez", "las 15:10"}, {"Las Tres Y Cuarto", "las 3:15"}, {"las ocho a eme de la tarde", "-"},
      {"las hola y cuarto", "-"}, {"las tres sesenta", "-"}, {"las ", "-"},
      // The colon said between the hour, up to 24, and its minutes, up to 59, which say their zero.
      {"las diez dos puntos treinta", "las 10:30"}, {"las veinticuatro dos puntos cero", "las 24:00"},
      {"las veinticinco dos puntos diez", "-"}, {"las diez dos puntos cincuenta y nueve", "las 10:59"},
      {"las diez dos puntos sesenta", "-"}, {"las diez dos puntos cero nueve", "las 10:09"},
      {"las diez dos puntos cero diez", "-"}, {"la una dos puntos quince", "la 1:15"},
      // Minutes at the limit and just past it on every path, and a tens word after the hour is
      // its minutes, never part of it.
      {"las tres menos media", "las 2:30"}, {"media para las tres", "las 2:30"}, {"las tres menos un cuarto", "las 2:45"},
      {"un cuarto para las tres", "las 2:45"}, {"las tres menos cuarto", "las 2:45"},
      {"las tres cincuenta y nueve", "las 3:59"}, {"las tres cincuenta", "las 3:50"}, {"las tres cincuenta y", "-"},
      {"las tres y cincuenta y nueve", "las 3:59"}, {"las tres con cincuenta y nueve", "las 3:59"},
      {"las tres con sesenta", "-"}, {"las tres y uno", "las 3:01"}, {"las tres uno", "las 3:01"},
      {"las tres cero", "-"}, {"las tres menos cincuenta y nueve", "las 2:01"},
      {"cincuenta y nueve para las tres", "las 2:01"}, {"las veinte cuarenta", "las 20:40"},
      {"las dos y cuarto de la tarde", "las 2:15 p.m."}, {"las siete de la mañana y media", "-"},
      // The hour sharp, to the last hour of the clock and one past it.
      {"las dos en punto", "las 2:00"}, {"la una en punto", "la 1:00"}, {"las veinticuatro en punto", "las 24:00"},
      {"las veinticinco en punto", "-"},
      // Every period of the day; the night's twelve is midnight.
      // The hour before one is twelve on the 12-hour clock; an hour of the 24-hour clock keeps to
      // it. Minutes before the hour run from 1 to 59, with their noun or without.
      {"la una menos cinco", "las 0:55"}, {"la una menos media", "las 0:30"}, {"las doce menos cinco", "las 11:55"},
      {"las trece menos cuarto", "las 12:45"}, {"las cero menos cuarto", "las 23:45"},
      {"las veinticuatro menos cinco", "las 23:55"}, {"las tres menos diez minutos", "las 2:50"},
      {"las tres menos un minuto", "las 2:59"}, {"las tres menos sesenta", "-"}, {"las tres menos cero", "-"},
      {"diez minutos para las tres", "las 2:50"}, {"cinco para la una", "las 0:55"}, {"cuarto para la una", "las 0:45"},
      {"cinco para la tres", "las 2:55"}, {"cinco para la", "-"}, {"sesenta para las tres", "-"}, {"cero para las tres", "-"},
      {"un minuto para las tres", "las 2:59"}, {"cinco para las veinticuatro", "las 23:55"}, {"cinco para las veinticinco", "-"}, {"cincuenta y nueve para la una", "las 0:01"},
      {"las tres y diez minutos", "las 3:10"}, {"las tres y un minuto", "las 3:01"}, {"las tres minutos", "-"},
      // Minutes said digit by digit after a zero, as the clock shows them; a zero before no digit
      // or before two, and digits without the zero, are no minutes.
      {"las nueve cero cero", "las 9:00"}, {"las nueve cero cinco", "las 9:05"}, {"las nueve cero uno", "las 9:01"},
      {"las nueve cero nueve", "las 9:09"}, {"las nueve cero diez", "-"}, {"las nueve uno cinco", "-"},
      {"las nueve cero", "-"}, {"la una cero cinco", "la 1:05"}, {"las cero cero cero", "las 0:00"},
      {"las veinticuatro cero cero", "las 24:00"}, {"las veinticinco cero cero", "-"},
      {"las veintitrés cincuenta y nueve", "las 23:59"},
      {"las diez de la noche", "las 10:00 p.m."}, {"las once y media de la noche", "las 11:30 p.m."},
      {"las doce de la noche", "las 12:00 a.m."}, {"las doce y cuarto de la noche", "las 12:15 a.m."},
      {"las tres de la madrugada", "las 3:00 a.m."}, {"las doce del mediodía", "las 12:00 p.m."},
      {"la una del mediodía", "la 1:00 p.m."}, {"las diez de la noches", "-"}, {"las diez de noche", "-"},
  });
  // Calls the writer directly with a zone and no part of the day. Zero minutes are left out in
  // that case, unlike "las 3:00 p.m.", and the zone follows the bare hour.
  EXPECT_EQ(time::format_time("las", 3, 0, std::nullopt, std::string("UTC+2")), "las 3 UTC+2");
}

// Four shapes share this grammar: centuries in Roman numerals, years before Christ, a day with a
// month's name, and a day with a month's number. The last is the easiest to confuse with ordinary
// speech, so it has the tightest conditions: "el" in front, a month from 1 to 12 and a day that
// month can have.
TEST(Date, Forms) {
  // Centuries run from 1 to 3999, the range the letters up to M can write: 3999 is MMM, CM, XC,
  // IX, while zero and 4000 decline. "el veintinueve del dos" is accepted because no year is said
  // that could rule it out. For the first of the month "primero", "primer", "uno", "un" and "una"
  // count as 1, but "segundo" is no day. A day, month and year are written without "el"; with it,
  // "el cinco de mayo de dos mil" declines.
  check(date::parse, {
      {"siglo veintiuno", "siglo XXI"}, {"siglo cuatro", "siglo IV"}, {"siglo tres mil novecientos noventa y nueve",
                                                                      "siglo MMMCMXCIX"},
      {"siglo cero", "-"}, {"siglo cuatro mil", "-"}, {"siglo", "-"},
      {"mil novecientos antes de cristo", "1900 a. c."}, {"quinientos antes de cristo", "500 a. c."},
      {"antes de cristo", "-"}, {"primero de mayo de dos mil", "1 de mayo de 2000"},
      {"cinco de mayo de dos mil veinte", "5 de mayo de 2020"},
      {"treinta y dos de enero de mil", "32 de enero de 1000"}, {"el cinco de mayo de dos mil", "-"},
      {"domingo veinte de julio", "domingo 20 de julio"}, {"el primero de enero", "el 1 de enero"}, {"primer de mayo", "1 de mayo"}, {"el primer de mayo", "el 1 de mayo"}, {"el uno de mayo", "el 1 de mayo"},
      {"una de mayo", "1 de mayo"}, {"un de mayo", "1 de mayo"}, {"primero de mayo", "1 de mayo"}, {"segundo de mayo", "-"},
      {"de enero", "-"}, {"cinco de setiembre", "5 de setiembre"}, {"tres de setiembre de dos mil", "3 de setiembre de 2000"}, {"Cinco De Mayo", "5 de mayo"},
      {"el cinco de mayo de nada", "-"}, {"hola de mayo", "-"},
      // A day and a month by its number after "el": each month's last day and the day past it,
      // the twelfth month and the one past it, no day zero, no date without "el".
      {"el tres del diez", "el 3/10"}, {"el uno del uno", "el 1/1"}, {"el treinta y uno del doce", "el 31/12"},
      {"el veintinueve del dos", "el 29/2"}, {"el treinta del dos", "-"}, {"el treinta del cuatro", "el 30/4"},
      {"el treinta y uno del cuatro", "-"}, {"el tres del trece", "-"}, {"el cero del uno", "-"}, {"tres del diez", "-"},
      {"el tres del", "-"},
      // Every roman numeral of a century.
      {"siglo mil", "siglo M"}, {"siglo novecientos", "siglo CM"}, {"siglo quinientos", "siglo D"},
      {"siglo cuatrocientos", "siglo CD"}, {"siglo cien", "siglo C"}, {"siglo noventa", "siglo XC"},
      {"siglo cincuenta", "siglo L"}, {"siglo cuarenta", "siglo XL"}, {"siglo diez", "siglo X"},
      {"siglo nueve", "siglo IX"}, {"siglo cinco", "siglo V"}, {"siglo uno", "siglo I"},
  });
}

// Ordinals from the first to the ninth stay words, and figures begin at ten. The ending comes from
// the last word spoken, not the first: "trigésimo primera" is "31.ª" though "trigésimo" is
// masculine, and the shortened "primer" and "tercer" get their own raised ending.
TEST(Ordinal, Forms) {
  // A tens word and what follows are added, so "vigésimo primero" is 20 + 1 and even "trigésimo
  // undécimo" is 30 + 11, written "41.º". The second word must itself be an ordinal: "vigésimo
  // uno" declines. A list mark such as "(b)" is carried through in front of a figure, but with a
  // small ordinal the span declines, as nothing in it would change. The small ordinals alone are
  // returned as words, not declined.
  check(ordinal::parse, {
      {"primero", "primero"}, {"segunda", "segunda"}, {"Primero", "primero"}, {"décimo", "10.º"}, {"undécimo", "11.º"}, {"undécima", "11.ª"},
      {"décima", "10.ª"}, {"decimoprimer", "11.ᵉʳ"}, {"vigésimo primero", "21.º"}, {"vigésima primera", "21.ª"},
      {"vigésimo primer", "21.ᵉʳ"}, {"décimo tercero", "13.º"}, {"(b) trigésimo segundo", "(b) 32.º"},
      {"(a) décimo", "(a) 10.º"}, {"(a) primero", "-"}, {"vigésimo uno", "-"}, {"centésima", "100.ª"},
      {"hola", "-"},
      // Every ordinal word: alone, after a tens word, and the small ones kept as words.
      {"décimo", "10.º"}, {"décima", "10.ª"}, {"undécimo", "11.º"}, {"undécima", "11.ª"},
      {"decimoprimero", "11.º"}, {"decimoprimera", "11.ª"}, {"decimoprimer", "11.ᵉʳ"}, {"duodécimo", "12.º"},
      {"duodécima", "12.ª"}, {"decimotercero", "13.º"}, {"decimotercera", "13.ª"}, {"decimocuarto", "14.º"},
      {"decimoquinto", "15.º"}, {"decimosexto", "16.º"}, {"decimoséptimo", "17.º"}, {"decimoctavo", "18.º"},
      {"decimonoveno", "19.º"}, {"vigésimo", "20.º"}, {"vigésima", "20.ª"}, {"vigesimosegundo", "22.º"},
      {"vigesimosegunda", "22.ª"}, {"vigesimoctavo", "28.º"}, {"trigésimo", "30.º"}, {"trigésima", "30.ª"},
      {"cuadragésimo", "40.º"}, {"quincuagésimo", "50.º"}, {"sexagésimo", "60.º"}, {"septuagésimo", "70.º"},
      {"octogésimo", "80.º"}, {"nonagésimo", "90.º"}, {"centésimo", "100.º"}, {"centésima", "100.ª"},
      {"trigésimo primero", "31.º"}, {"trigésimo primera", "31.ª"}, {"trigésimo primer", "31.ᵉʳ"}, {"trigésimo segundo", "32.º"},
      {"trigésimo segunda", "32.ª"}, {"trigésimo tercero", "33.º"}, {"trigésimo tercera", "33.ª"}, {"trigésimo tercer", "33.ᵉʳ"},
      {"trigésimo cuarto", "34.º"}, {"trigésimo cuarta", "34.ª"}, {"trigésimo quinto", "35.º"}, {"trigésimo quinta", "35.ª"},
      {"trigésimo sexto", "36.º"}, {"trigésimo sexta", "36.ª"}, {"trigésimo séptimo", "37.º"}, {"trigésimo séptima", "37.ª"},
      {"trigésimo octavo", "38.º"}, {"trigésimo octava", "38.ª"}, {"trigésimo noveno", "39.º"}, {"trigésimo novena", "39.ª"},
      {"trigésimo undécimo", "41.º"}, {"trigésimo undécima", "41.ª"}, {"primero", "primero"}, {"primera", "primera"},
      {"primer", "primer"}, {"segundo", "segundo"}, {"segunda", "segunda"}, {"tercero", "tercero"},
      {"tercera", "tercera"}, {"tercer", "tercer"}, {"cuarto", "cuarto"}, {"cuarta", "cuarta"},
      {"quinto", "quinto"}, {"quinta", "quinta"}, {"sexto", "sexto"}, {"sexta", "sexta"},
      {"séptimo", "séptimo"}, {"séptima", "séptima"}, {"octavo", "octavo"}, {"octava", "octava"},
      {"noveno", "noveno"}, {"novena", "novena"},
  });
}

// Unlike most grammars here, this one finds its phrases inside a longer span and gives the rest
// back as it was. It declines when no phrase is found, rather than returning the text unchanged,
// so a result means that something was replaced.
TEST(Whitelist, Phrases) {
  // A phrase must stand as a word of its own: in "doctoral doctor" only the second word changes,
  // and "doctores" is not "doctor" with an ending. A comma or full stop may follow, and it is
  // kept, so "mi señora." ends in two points, one of the abbreviation and one of the sentence. An
  // opening bracket before the word does prevent the match.
  check(whitelist::parse, {
      {"doctora", "Dra."}, {"Estados Unidos", "EE. UU."}, {"la doctora lópez", "la Dra. lópez"},
      {"doctores", "-"}, {"el señor, gracias", "el Sr., gracias"}, {"(doctor)", "-"},
      {"usted y el doctor", "usted y el Dr."}, {"mi señora.", "mi Sra.."}, {"ustedes", "Uds."},
      {"doctoral doctor", "doctoral Dr."}, {"nada", "-"},
      {"doctor pérez", "Dr. pérez"}, {"señor gómez", "Sr. gómez"}, {"señora", "Sra."}, {"señorita", "Srta."},
      {"por ejemplo", "p.ej."}, {"etcétera", "etc."}, {"usted", "Ud."}, {"doctor", "Dr."}, {"señor", "Sr."},
  });
  // The titles written short only before a name.
  for (const char* title : {"doctora", "doctor", "señorita", "señora", "señor"}) EXPECT_TRUE(whitelist::is_title(title)) << title;
  // Being abbreviated by `parse` does not make a word a title: "usted" becomes "Ud." wherever it
  // stands, yet is refused here. Plurals are refused too, so the check is on the exact word and
  // not on its beginning.
  for (const char* word : {"usted", "señoras", "doctores", "casa"}) EXPECT_FALSE(whitelist::is_title(word)) << word;
}

// An address is built from labels, separators said aloud, spelled letters and numbers, and the
// whole span must belong to it. Much of the table is about refusing: taking in one neighbouring
// word of the sentence would produce an address that looks right and leads elsewhere.
TEST(Electronic, Addresses) {
  // Plain words are joined only with letters or numbers beside them: "jota perez" is "jperez" and
  // "ana dos mil" is "ana2000", but "mi juan" is two words and declines. A letter's name is a
  // letter when it is attached to another part ("ana be" style, as in "ana te" for "anat"), and
  // stays a word when it stands alone after a separator: "ana punto be" is "ana.be". "a" goes with
  // a spelled letter ("a te" is "at") and not with a plain word before the sign.
  check(electronic::parse, {
      {"Juan ARROBA Correo Punto Com", "juan@correo.com"}, {"punto com", "-"}, {"a punto b punto c", "-"}, {"a punto b punto de", "a.b.de"}, {"a punto b punto es", "a.b.es"},
      {"arroba uno", "-"}, {"ana arroba doble ve punto com", "ana@w.com"}, {"ana arroba i griega punto com", "ana@y.com"},
      {"ana arroba signo igual", "-"}, {"ana arroba signo de punto com", "ana@signod.com"},
      {"ana dos arroba correo punto com", "ana2@correo.com"}, {"ana doce arroba correo punto com", "ana12@correo.com"},
      {"ana dos mil arroba correo punto com", "ana2000@correo.com"}, {"hache te te pe dos puntos barra barra", "-"}, {"hache te te pe dos puntos barra barra ejemplo punto com", "http://ejemplo.com"},
      {"ana 5 arroba correo punto com", "-"}, {"ana ñ arroba correo punto com", "anañ@correo.com"},
      {"juan arroba correo punto com", "juan@correo.com"}, {"hola mundo feliz", "-"},
      // Two plain words between two separators, or a letter that is a word before a plain word,
      // belong to the sentence around the address.
      {"mi juan arroba correo punto com", "-"}, {"juan arroba correo punto com hoy", "-"}, {"a juan arroba correo punto com", "-"},
      {"e juan arroba correo punto com", "-"}, {"o juan arroba correo punto com", "-"}, {"u juan arroba correo punto com", "-"},
      {"y juan arroba correo punto com", "-"}, {"a te arroba correo punto com", "at@correo.com"}, {"jota perez arroba correo punto com", "jperez@correo.com"},
      {"juan arroba a correo punto com", "juan@acorreo.com"}, {"ana punto a perez arroba correo punto com", "ana.aperez@correo.com"},
      {"ana arroba correo dos puntos ocho", "-"}, {"ana arroba uve ve punto com", "-"}, {"ana arroba tres puntos punto com", "ana@3puntos.com"},
      {"ana arroba i latina punto com", "ana@ilatina.com"}, {"ana arroba signo mas punto com", "-"},
      // Every spelled letter and mark.
      {"ana te arroba correo punto com", "anat@correo.com"}, {"ana pe arroba correo punto com", "anap@correo.com"}, {"ana ce arroba correo punto com", "anac@correo.com"},
      {"ana de arroba correo punto com", "anad@correo.com"}, {"ana ge arroba correo punto com", "anag@correo.com"}, {"ana ka arroba correo punto com", "anak@correo.com"},
      {"ana cu arroba correo punto com", "anaq@correo.com"}, {"ana ye arroba correo punto com", "anay@correo.com"}, {"ana ese arroba correo punto com", "anas@correo.com"},
      {"ana efe arroba correo punto com", "anaf@correo.com"}, {"ana ene arroba correo punto com", "anan@correo.com"}, {"ana eme arroba correo punto com", "anam@correo.com"},
      {"ana ele arroba correo punto com", "anal@correo.com"}, {"ana ere arroba correo punto com", "anar@correo.com"}, {"ana jota arroba correo punto com", "anaj@correo.com"},
      {"ana zeta arroba correo punto com", "anaz@correo.com"}, {"ana punto be arroba correo punto com", "ana.be@correo.com"}, {"ana barra be arroba correo punto com", "-"}, {"ejemplo punto com barra be", "ejemplo.com/be"}, {"ejemplo punto com barra doble ve", "ejemplo.com/w"},
      {"ejemplo punto com barra i griega", "ejemplo.com/y"}, {"ejemplo punto com barra ese barra", "ejemplo.com/s/"},
      {"ana guion be arroba correo punto com", "ana-be@correo.com"}, {"ana guión be arroba correo punto com", "ana-be@correo.com"}, {"ana hache arroba correo punto com", "anah@correo.com"},
      {"ana equis arroba correo punto com", "anax@correo.com"}, {"ana arroba correo signo igual b", "-"}, {"w w w punto x punto com barra signo de interrogación a signo igual b", "www.x.com/?a=b"},
  });
}

// "de" after "punto" is the preposition, or Germany's ending where it ends the host after a label
// that is no ending; a path segment ends at a word after spelled letters; the numbers of an IP
// address and of a port may be said whole.
TEST(Electronic, PrepositionPathsAndWholeNumbers) {
  // The limits of each number are checked after it is read whole: 192, 168, 1 and 1 make an IP
  // address, while a last part of 256 is past 255 and refuses it; port 8080 fits and 70000 is past
  // 65535. "punto de" ends a host only if nothing or a path or port comes next, so "ejemplo punto
  // de barra b" is accepted and "ejemplo punto de nuevo" is not. Marks stuck to the last word, as
  // in "dos.", decline as well.
  check(electronic::parse, {
      {"ana arroba correo punto de", "ana@correo.de"}, {"w w w punto ejemplo punto de", "www.ejemplo.de"},
      {"w w w punto ejemplo punto de barra b", "www.ejemplo.de/b"},
      {"w w w punto ejemplo punto de dos puntos ocho cero", "www.ejemplo.de:80"},
      {"w w w punto ejemplo punto com punto de", "-"}, {"ana punto de luis arroba correo punto es", "-"},
      {"el punto de encuentro punto com", "-"}, {"w w w punto ejemplo punto de nuevo", "-"},
      {"de luis arroba correo punto es", "-"}, {"ejemplo punto com barra b", "ejemplo.com/b"},
      {"ejemplo punto com barra b hoy", "-"}, {"ejemplo punto com barra dos hoy", "-"},
      {"ejemplo punto com barra pagina dos", "ejemplo.com/pagina2"},
      {"ciento noventa y dos punto ciento sesenta y ocho punto uno punto uno", "192.168.1.1"},
      {"doscientos cincuenta y cinco punto cero punto diez punto doscientos cincuenta y seis", "-"},
      {"localhost dos puntos ocho mil ochenta", "localhost:8080"},
      {"ejemplo punto com dos puntos ocho mil", "ejemplo.com:8000"},
      {"ejemplo punto com dos puntos setenta mil", "-"}, {"ejemplo punto com barra dos.", "-"},
      {"ejemplo punto com barra noticias?", "-"},
      // A word of the sentence is a label between two separators only; "un" and "una" before a
      // digit are the digit one.
      {"ana guion con guion luis arroba correo punto com", "ana-con-luis@correo.com"},
      {"ana guion con luis arroba correo punto com", "-"}, {"ana con guion luis arroba correo punto com", "-"},
      {"ana un dos arroba correo punto com", "ana12@correo.com"}, {"ana una dos arroba correo punto com", "ana12@correo.com"},
      {"ana un arroba correo punto com", "-"},
  });
}

// The stages differ in how much of an amount is turned into figures: whole amounts, amounts with
// hundredths, hundredths alone, and amounts that keep their scale word. They are read as one span,
// so when any part fails the whole declines: "muchos dólares y diez dólares" does not come out
// half written.
TEST(Money, Stages) {
  // The "de" decides the form of large amounts: "un millón de euros" keeps the word, "€1 millón",
  // while "un millón euros" is spelled out as "€1000000". Hundredths always take two places, so 5
  // becomes "05" and "$5,05" cannot be taken for fifty; above 99 they are refused, since "$5,150"
  // would be another amount. Without a main unit the small one chooses the sign: "centavos" gives
  // $, "céntimos" € and "chones" ₩.
  check(money::parse, {
      {"dólares", "-"}, {"cincodólares", "-"}, {"cinco dólares", "$5"},
      {"cinco dólares estadounidenses", "US$5"}, {"cinco dólares americanos", "US$5"},
      {"cinco dólares y diez dólares", "$5 y $10"},
      {"cinco dólares y mil manzanas dólares", "-"}, {"muchos dólares y diez dólares", "-"}, {"cinco dólares y diez centavos", "$5,10"},
      {"dos millones de euros", "€2 millones"}, {"un millón de pesos", "$1 millón"},
      {"uno punto cinco millones de dólares", "$1.5 millones"}, {"dos millones de bananas", "-"},
      {"dos mil quinientos euros", "€2500"}, {"mil yenes", "¥1000"}, {"quinientos yenes", "¥500"},
      {"cinco mil", "-"}, {"doce quetzales", "q12"}, {"diez colones", "₡10"},
      {"cinco dólares con cincuenta centavos", "$5,50"}, {"cinco euros y veinte céntimos", "€5,20"},
      {"cinco dólares cincuenta", "$5,50"}, {"cinco dólares con cincuenta", "$5,50"},
      {"cinco dólares con hola", "-"}, {"cincuenta centavos", "$0,50"}, {"cinco céntimos", "€0,05"},
      {"diez chones", "₩0,10"}, {"5 dólares", "-"}, {"cinco dólares con ciento cincuenta centavos", "-"}, {"cinco dólares con noventa y nueve centavos", "$5,99"},
      {"muchos euros y diez céntimos", "-"}, {"cinco euros y muchos céntimos", "-"},
      {"cinco euros ciento veinte", "-"}, {"ciento veinte céntimos", "-"}, {"noventa y nueve céntimos", "€0,99"},
      {"cinco dólares con cinco centavos", "$5,05"}, {"cinco dólares diez centavos", "$5,10"}, {"cinco euros diez céntimos", "€5,10"},
      {"cinco wones diez chones", "₩5,10"}, {"cinco euros diez", "€5,10"}, {"mil euros", "€1000"}, {"un millón euros", "€1000000"},
      {"un millón de euros", "€1 millón"}, {"cinco dólares con cero centavos", "$5,00"}, {"veinte pesos mexicanos", "Mex$20"},
      // A count below a hundred after "y" and no currency's name is the hundredths, up to 99.
      {"dos euros y veinte", "€2,20"}, {"cinco dólares y cinco", "$5,05"}, {"un peso y noventa y nueve", "$1,99"},
      {"dos euros y cien", "-"}, {"dos euros y hola", "-"},
      // Each digit word after "punto" of a scaled amount, "un" too.
      {"dos punto un millones de dólares", "$2.1 millones"}, {"dos punto cero cinco millones de euros", "€2.05 millones"},
      {"dos punto nueve millones de euros", "€2.9 millones"},
  });
}

// Counts joined by "o", "ó", "u", "a", "y" or commas before one unit are each written; a joined
// word that is no count leaves the span alone. Each joined form before each unit.
TEST(Measure, CountsJoinedBeforeOneUnitAreEachWritten) {
  // Here an empty expected text stands for a decline, since the unit's sign is added to the text
  // further down and "-" would be mixed up with it. "treinta y uno o treinta y dos" is the hard
  // row: its "y" belongs inside the numbers and only "o" separates them, whereas in "tres y
  // cuatro" the same word is the separator.
  const std::pair<const char*, const char*> forms[] = {
      {"uno o dos", "1 o 2"}, {"una a dos", "1 a 2"}, {"un ó dos", "1 ó 2"}, {"siete u ocho", "7 u 8"},
      {"tres y cuatro", "3 y 4"}, {"treinta y uno o treinta y dos", "31 o 32"}, {"uno, dos o tres", "1, 2 o 3"},
      {"muchos o dos", ""}, {"dos o muchos", ""}};
  // Units whose signs have one letter and two, so a form that worked with only one of them would
  // show. The unit is said once and written once, after the last count.
  const std::pair<const char*, const char*> units[] = {{"horas", "h"}, {"kilómetros", "km"}, {"litros", "l"}, {"metros", "m"}};
  // Runs each form with each unit, 36 spans in all, so a failure tied to one pairing is not hidden
  // by the others.
  for (const auto& [form, written] : forms) {
    for (const auto& [unit, sign] : units) {
      const std::string span = std::string(form) + " " + unit;
      EXPECT_EQ(measure::parse(span), *written ? std::optional<std::string>(std::string(written) + " " + sign) : std::nullopt) << span;
    }
  }
}

// A measure, "por" and one of a unit no row names whole is the first unit over the second; a row
// that names the pair whole keeps its form, and a plural after "por" or no unit before it makes no
// rate.
TEST(Measure, UnitPerUnit) {
  // The first and third groups of rows are close to each other on purpose: "kilómetros por hora"
  // has its own entry and is "kph", while "metros por hora" is composed as "m/h". In "tres por
  // cuatro metros" the word "por" stands between two counts, so it is kept as a word and only the
  // counts and the unit change. "tres litros y medio por hora" declines because the half comes
  // between the unit and "por".
  check(measure::parse, {
      {"diez metros por segundo", "10 m/s"}, {"un metro por segundo", "1 m/s"}, {"cinco litros por minuto", "5 l/min"},
      {"dos coma cinco metros por segundo", "2,5 m/s"}, {"menos tres metros por segundo", "-3 m/s"},
      {"veinte kilos por metro", "20 kg/m"}, {"tres litros y medio por hora", "-"},
      {"cien kilómetros por hora", "100 kph"}, {"cien metros por hora", "100 m/h"},
      {"diez metros por segundos", "-"}, {"diez por segundo", "-"}, {"diez metros por ciento", "-"},
      {"diez por ciento por segundo", "-"}, {"tres por cuatro metros", "3 por 4 m"},
  });
}

// Two unrelated shapes share the grammar: a count with its unit, and a sum said aloud up to its
// result. For both, each part has to be readable, so an unknown word in any place, as a term, a
// result or beside the unit, leaves the span alone.
TEST(Measure, UnitsAndSums) {
  // A half said after the unit is moved in front of it: "menos dos kilómetros y medio" is "-2 1/2
  // km", the same form as "dos y medio kilómetros" apart from the sign. Fractions of a unit are
  // written from a numerator of two on, "3/4 kg"; "un cuarto de hora" and its like are everyday
  // phrases and decline.
  check(measure::parse, {
      {"diez menos tres es igual a siete", "10 - 3 = 7"}, {"dos más dos es igual a cuatro", "2 + 2 = 4"},
      {"dos más dos es igual a nada", "-"}, {"dos más nada es igual a cuatro", "-"}, {"nada más dos es igual a cuatro", "-"}, {"cinco mililitros", "5 ml"}, {"cinco litros", "5 l"},
      {"cinco milímetros", "5 mm"}, {"cinco metros", "5 m"}, {"cinco kilos", "5 kg"},
      {"diez por ciento", "10 %"}, {"cien grados celsius", "100 ° C"}, {"cien grados farenheit", "100 ° F"},
      {"menos dos kilómetros y medio", "-2 1/2 km"}, {"dos y medio kilómetros", "2 1/2 km"},
      {"kilómetros", "-"}, {"cinco", "-"}, {"cinco bananas metros", "-"}, {"dos coma cinco metros", "2,5 m"},
      {"cinco kilómetros por hora", "5 kph"}, {"un kilo", "1 kg"}, {"menos cinco grados", "-5 °"},
      {"tres cuartos de kilo", "3/4 kg"}, {"un cuarto de kilo", "-"}, {"un cuarto de hora", "-"}, {"un tercio de hora", "-"}, {"una cuarta de litro", "-"},
      {"tres cuartos de hora", "3/4 h"}, {"dos tercios de hora", "2/3 h"}, {"tres cuartos de litro", "3/4 l"},
  });
}

// The spoken mark decides the written one: "coma" gives a comma and "punto" a point. Amounts with
// a scale from "millón" on also belong here, with the scale kept as a word, while "dos mil" is
// left to the cardinals. "dos mil millones" is therefore "2000 millones" and not ten figures.
TEST(Decimal, Forms) {
  // After the mark the words are a run of digits, not a value, so groups are written one behind
  // the other. "treinta y tres cuatro" is 33 then 4, ",334"; without the "y", "treinta cinco tres"
  // is 30, 5, 3, ",3053". A hundred takes the words that complete it, so "ciento cinco tres" is
  // 105 then 3, but a zero cannot complete it and "ciento cero" is 100 then 0. Final zeros are
  // kept, as in "2,30".
  check(decimal::parse, {
      {"tres coma catorce", "3,14"}, {"cero coma cinco", "0,5"}, {"menos dos coma cinco", "-2,5"},
      {"uno coma cero cinco", "1,05"}, {"tres coma uno cuatro uno cinco nueve", "3,14159"},
      {"dos coma ciento veinticinco", "2,125"}, {"dos coma treinta y tres", "2,33"}, {"dos coma treinta y tres cuatro", "2,334"},
      {"dos coma cinco y seis", "-"}, {"dos punto cinco", "2.5"}, {"punto cinco", ".5"},
      {"menos punto cinco", "-.5"}, {"dos millones", "2 millones"}, {"un millón", "1 millón"},
      {"dos mil millones", "2000 millones"}, {"dos mil cuatrillones", "2000 cuatrillones"},
      {"dos coma cinco cuatrillones", "2,5 cuatrillones"}, {"dos coma cinco millones", "2,5 millones"},
      {"doscientos cincuenta millones", "250 millones"}, {"dos mil", "-"}, {"millones", "-"}, {"cincomillones", "-"},
      {"dos coma ciento treinta y dos", "2,132"}, {"dos coma treinta cinco tres", "2,3053"}, {"dos coma ciento cero", "2,1000"}, {"dos coma ciento uno", "2,101"}, {"dos coma ciento nueve", "2,109"}, {"dos coma cero", "2,0"}, {"dos coma ciento cinco tres", "2,1053"},
      {"dos coma treinta", "2,30"}, {"dos coma ciento", "2,100"}, {"dos coma ciento treinta", "2,130"}, {"dos coma treinta y", "-"}, {"dos coma veintiuna", "-"},
      // after a hundred, "y" and a digit are one more group; a word that is no number ends the reading
      {"dos coma ciento y dos", "2,102"}, {"dos coma ciento y dos tres", "2,1023"}, {"dos coma ciento gatos", "-"},
  });
}

// The commonest fractions stay words: "medio", "una media" and "un tercio" are returned as they
// are, though lowered, while "un quinto" becomes "1/5". The count before the denominator is what
// makes a fraction, so "cuartos" alone declines, and so does "tres y cuarto", which is as likely a
// time.
TEST(Fraction, Forms) {
  // Denominators ending in "-avo" are taken apart as number words run together: "treintaiunavo" is
  // 31 and "ciensieteavos" 107, and "holaavos" fails because what comes before the ending is no
  // number. The result is not reduced, so "dos cuartos" stays "2/4". Number and gender of the
  // denominator need not agree with the count: "dos medio" and "dos medias" both give "2/2".
  check(fraction::parse, {
      {"tres cuartos", "3/4"}, {"un quinto", "1/5"}, {"once doceavos", "11/12"}, {"un treintaiunavo", "1/31"},
      {"dos cientodosavos", "2/102"}, {"un cientounavo", "1/101"}, {"dos y tres cuartos", "2 3/4"}, {"tres y cuarto", "-"},
      {"medio", "medio"}, {"Una Media", "una media"}, {"un tercio", "un tercio"}, {"menos medio", "-"},
      {"cuartos", "-"}, {"menos tres cuartos", "-3/4"}, {"un cuarentiunavo", "1/41"}, {"dos ciensieteavos", "2/107"},
      {"dos holaavos", "-"},
      // Every denominator word.
      {"dos medio", "2/2"}, {"dos media", "2/2"}, {"dos medios", "2/2"}, {"dos medias", "2/2"},
      {"dos tercio", "2/3"}, {"dos tercios", "2/3"}, {"dos cuarto", "2/4"}, {"dos cuarta", "2/4"},
      {"dos cuartos", "2/4"}, {"dos cuartas", "2/4"}, {"dos quinto", "2/5"}, {"dos quinta", "2/5"},
      {"dos quintos", "2/5"}, {"dos quintas", "2/5"}, {"dos sexto", "2/6"}, {"dos sextos", "2/6"},
      {"dos séptimo", "2/7"}, {"dos séptimos", "2/7"}, {"dos octavo", "2/8"}, {"dos octavos", "2/8"},
      {"dos noveno", "2/9"}, {"dos novenos", "2/9"}, {"dos décimo", "2/10"}, {"dos décimos", "2/10"},
      {"dos onceavo", "2/11"}, {"dos onceavos", "2/11"}, {"dos doceavo", "2/12"}, {"dos doceavos", "2/12"},
      {"dos treceavo", "2/13"}, {"dos treceavos", "2/13"}, {"dos catorceavo", "2/14"}, {"dos catorceavos", "2/14"},
      {"dos quinceavo", "2/15"}, {"dos quinceavos", "2/15"}, {"dos dieciseisavo", "2/16"}, {"dos dieciseisavos", "2/16"},
      {"dos diecisieteavo", "2/17"}, {"dos diecisieteavos", "2/17"}, {"dos dieciochoavo", "2/18"}, {"dos dieciochoavos", "2/18"},
      {"dos diecinueveavo", "2/19"}, {"dos diecinueveavos", "2/19"}, {"dos veinteavo", "2/20"}, {"dos veinteavos", "2/20"},
      {"dos vigésimo", "2/20"}, {"dos vigésimos", "2/20"}, {"dos treintavo", "2/30"}, {"dos treintavos", "2/30"},
      {"dos cuarentavo", "2/40"}, {"dos cuarentavos", "2/40"}, {"dos cincuentavo", "2/50"}, {"dos cincuentavos", "2/50"},
  });
}

// This grammar takes the runs of digit words that the cardinals refuse. The grouping depends only
// on how many digits come out: seven are 3-4, eight 4-4, nine 3-3-3 and ten 3-3-4, and shorter
// runs are written without a dash. Any word that is no digit or number part refuses the span, at
// the start as well as at the end.
TEST(Telephone, Numbers) {
  // Digits are gathered first and grouped afterwards: "seis doce treinta y cuatro cincuenta y
  // seis" is 6, 12, 34, 56, seven digits, so "612-3456". After "más" the country code is split off
  // before that count: "tres cinco uno" is +351 and the seven digits left are "212-3456". The
  // code's own length varies, 1 and 7 being one digit long and 34 two. Two-digit numbers need
  // seven digits after the code as well: with six the row declines, with "siete" added it is
  // "+34-123-4567".
  check(telephone::parse, {
      {"cinco cinco cinco uno dos tres cuatro", "555-1234"}, {"cinco cinco cinco uno dos tres cuatro hola", "-"}, {"hola cinco cinco cinco uno dos tres cuatro", "-"}, {"un tres", "-"}, {"uno tres", "13"},
      {"cinco un dos", "-"}, {"nueve uno dos tres cuatro cinco seis siete", "9123-4567"},
      {"seis uno dos tres cuatro cinco seis siete ocho", "612-345-678"},
      {"uno dos tres cuatro cinco seis siete ocho nueve cero", "123-456-7890"}, {"uno dos", "12"},
      // Numbers of two digits said in pairs are a telephone number from seven digits on; fewer are
      // numbers of the sentence ("tres cincuenta" is no 350), but three pairs, one no round ten
      // nor below twenty, each pair apart.
      {"doce treinta y cuatro", "-"}, {"doce treinta y cuatro cinco", "-"}, {"tres cincuenta", "-"},
      {"doce treinta y cuatro cincuenta y seis", "12 34 56"}, {"veintiuno veintidós veintitrés", "21 22 23"},
      {"diez once doce", "-"}, {"diez veinte treinta", "-"}, {"diez treinta y cuatro cincuenta y seis", "10 34 56"}, {"doce treinta y cuatro cincuenta y seis cien", "-"},
      {"doce treinta y cuatro cien", "-"},  // a hundred is no pair
      {"más treinta y cuatro doce treinta y cuatro cincuenta y seis", "-"},
      {"doce treinta y cuatro cincuenta y seis extensión cinco", "-"}, {"seis doce treinta y cuatro cincuenta y seis", "612-3456"},
      {"seis doce treinta y cuatro cincuenta y seis siete", "6123-4567"}, {"triple cinco uno dos tres cuatro", "555-1234"}, {"triple hola", "-"},
      // "doble" and "triple" say the digit after them twice and three times among other digits;
      // before one digit alone they are the adjective.
      {"seis doble uno dos tres cuatro cinco seis siete", "611-234-567"}, {"doble cinco uno dos tres cuatro cinco", "551-2345"},
      {"seis uno dos tres cuatro cinco doble seis", "6123-4566"}, {"doble seis", "-"}, {"triple seis", "-"},
      {"doble seis uno", "661"}, {"doble hola", "-"}, {"seis doble doble uno", "-"},
      {"más tres cuatro seis doble uno dos tres cuatro cinco seis siete", "+34-611-234-567"},
      {"más treinta y cuatro doble seis uno dos tres cuatro cinco seis", "+34-6612-3456"},
      {"cinco y dos", "-"}, {"ciento veinte tres", "-"},
      {"más treinta y cuatro seis uno dos tres cuatro cinco seis siete ocho", "+34-612-345-678"},
      {"más uno dos tres", "+1-23"}, {"más hola cinco", "-"}, {"más cuarenta", "-"},
{"más treinta y cuatro triple cinco uno dos", "+34-55512"}, {"más treinta y cuatro doce tres cuatro cinco seis", "-"}, {"más treinta y cuatro doce tres cuatro cinco seis siete", "+34-123-4567"}, {"más treinta y cuatro un dos tres", "-"},
      {"más treinta y cuatro dos tres cuatro un", "-"}, {"más treinta y cuatro hola cinco", "-"},       {"más treinta y cuatro", "-"}, {"más diez seis uno dos tres", "+10-6123"}, {"más nueve seis", "-"}, {"más trescientos cincuenta y uno dos tres cuatro cinco seis", "+300-512-3456"}, {"más tres cuatro seis uno dos tres cuatro cinco seis siete ocho", "+34-612-345-678"},
      {"más tres cinco uno dos uno dos tres cuatro cinco seis", "+351-212-3456"}, {"más siete nueve uno dos", "+7-912"},
      {"noventa y nueve uno dos", "-"}, {"noventa y nueve uno dos tres cuatro cinco", "991-2345"}, {"diez y nueve uno", "-"}, {"cinco cinco cinco uno dos tres cuatro extensión veinticinco", "555-1234 ext. 25"},
      {"extensión cinco", "-"}, {"cinco", "-"}, {"Cinco Cinco", "55"}, {"más uno", "-"},
      // A number of one word up to ninety nine is its digits; a hundred is none.
      {"seis doce treinta y cuatro noventa y nueve", "612-3499"}, {"seis uno dos tres cuatro cinco cien", "-"},
  });
}

// Every member of the spoken tables the grammars read, with its written form.
TEST(SpokenTables, EveryMember) {
  // Goes to the reader directly, since the class grammar would return "cinco" for "cinco" and the
  // digit words would prove nothing. It gives back an optional so that it fits `check`, where the
  // helper `value` has already turned a failure into text.
  const auto number = [](std::string_view t) -> std::optional<std::string> {
    const auto value = cardinal::words_to_number(t);
    if (!value) return std::nullopt;
    return en::to_decimal(*value);
  };
  // A wrong or missing value in one table entry shows up here by itself, as most rows use a single
  // word. Scales appear with a count, singular and plural, and the hundreds in both genders,
  // because each form is a separate entry in the table and none is derived from another.
  check(number, {{"cero", "0"}, {"uno", "1"}, {"un", "1"}, {"una", "1"}, {"dos", "2"}, {"tres", "3"}, {"cuatro", "4"}, {"cinco", "5"}, {"seis", "6"}, {"siete", "7"}, {"ocho", "8"}, {"nueve", "9"}, {"diez", "10"}, {"once", "11"}, {"doce", "12"}, {"trece", "13"}, {"catorce", "14"}, {"quince", "15"}, {"dieciséis", "16"}, {"diecisiete", "17"}, {"dieciocho", "18"}, {"diecinueve", "19"}, {"veinte", "20"}, {"veintiún", "21"}, {"veintiuno", "21"}, {"veintiuna", "21"}, {"veintidós", "22"}, {"veintitrés", "23"}, {"veinticuatro", "24"}, {"veinticinco", "25"}, {"veintiséis", "26"}, {"veintisiete", "27"}, {"veintiocho", "28"}, {"veintinueve", "29"}, {"treinta", "30"}, {"cuarenta", "40"}, {"cincuenta", "50"}, {"sesenta", "60"}, {"setenta", "70"}, {"ochenta", "80"}, {"noventa", "90"}, {"cien", "100"}, {"ciento uno", "101"}, {"doscientos", "200"}, {"doscientas", "200"}, {"trescientos", "300"}, {"trescientas", "300"}, {"cuatrocientos", "400"}, {"cuatrocientas", "400"}, {"quinientos", "500"}, {"quinientas", "500"}, {"seiscientos", "600"}, {"seiscientas", "600"}, {"setecientos", "700"}, {"setecientas", "700"}, {"ochocientos", "800"}, {"ochocientas", "800"}, {"novecientos", "900"}, {"novecientas", "900"}, {"dos mil", "2000"}, {"un millón", "1000000"}, {"dos millones", "2000000"}, {"un millardo", "1000000000"}, {"dos millardos", "2000000000"}, {"un billón", "1000000000000"}, {"dos billones", "2000000000000"}, {"un trillón", "1000000000000000000"}, {"dos trillones", "2000000000000000000"}, {"un cuatrillón", "1000000000000000000000000"}, {"dos cuatrillones", "2000000000000000000000000"}, {"dos mil millones", "2000000000"}, {"dos mil billones", "2000000000000000"}, {"dos mil trillones", "2000000000000000000000"}});
  // Each month is read twice, without a year and with one, since the year goes through a further
  // part of the pattern. Weekdays are only carried in front and keep their word and accent; the
  // day is not checked against them.
  check(date::parse, {{"cinco de enero", "5 de enero"}, {"cinco de febrero", "5 de febrero"}, {"cinco de marzo", "5 de marzo"}, {"cinco de abril", "5 de abril"}, {"cinco de mayo", "5 de mayo"}, {"cinco de junio", "5 de junio"}, {"cinco de julio", "5 de julio"}, {"cinco de agosto", "5 de agosto"}, {"cinco de septiembre", "5 de septiembre"}, {"cinco de octubre", "5 de octubre"}, {"cinco de noviembre", "5 de noviembre"}, {"cinco de diciembre", "5 de diciembre"}, {"lunes tres de mayo", "lunes 3 de mayo"}, {"martes tres de mayo", "martes 3 de mayo"}, {"miércoles tres de mayo", "miércoles 3 de mayo"}, {"jueves tres de mayo", "jueves 3 de mayo"}, {"viernes tres de mayo", "viernes 3 de mayo"}, {"sábado tres de mayo", "sábado 3 de mayo"}, {"domingo tres de mayo", "domingo 3 de mayo"}, {"tres de enero de mil", "3 de enero de 1000"}, {"tres de febrero de mil", "3 de febrero de 1000"}, {"tres de marzo de mil", "3 de marzo de 1000"}, {"tres de abril de mil", "3 de abril de 1000"}, {"tres de mayo de mil", "3 de mayo de 1000"}, {"tres de junio de mil", "3 de junio de 1000"}, {"tres de julio de mil", "3 de julio de 1000"}, {"tres de agosto de mil", "3 de agosto de 1000"}, {"tres de septiembre de mil", "3 de septiembre de 1000"}, {"tres de octubre de mil", "3 de octubre de 1000"}, {"tres de noviembre de mil", "3 de noviembre de 1000"}, {"tres de diciembre de mil", "3 de diciembre de 1000"}});
  // Short unit names begin longer ones, so the order in which they are tried matters: "metros"
  // must not win over "metros cúbicos", "metros cuadrados" or "metros por hora", nor "grados" over
  // "grados celsius". If it did, the span would decline or lose part of its unit. The count of
  // seven with a singular noun shows that agreement is not required.
  check(measure::parse, {{"siete kilómetros por hora", "7 kph"}, {"siete kilómetro por hora", "7 kph"}, {"siete millas por hora", "7 mph"}, {"siete milla por hora", "7 mph"}, {"siete metros por hora", "7 m/h"}, {"siete metro por hora", "7 m/h"}, {"siete metros cúbicos", "7 m³"}, {"siete metro cúbico", "7 m³"}, {"siete kilómetros", "7 km"}, {"siete kilómetro", "7 km"}, {"siete centímetros", "7 cm"}, {"siete centímetro", "7 cm"}, {"siete milímetros", "7 mm"}, {"siete milímetro", "7 mm"}, {"siete metros", "7 m"}, {"siete metro", "7 m"}, {"siete kilogramos", "7 kg"}, {"siete kilogramo", "7 kg"}, {"siete kilos", "7 kg"}, {"siete kilo", "7 kg"}, {"siete gramos", "7 g"}, {"siete gramo", "7 g"}, {"siete mililitros", "7 ml"}, {"siete mililitro", "7 ml"}, {"siete litros", "7 l"}, {"siete litro", "7 l"}, {"siete horas", "7 h"}, {"siete hora", "7 h"}, {"siete segundos", "7 s"}, {"siete segundo", "7 s"}, {"siete minutos", "7 min"}, {"siete minuto", "7 min"}, {"siete grados farenheit", "7 ° F"}, {"siete grado farenheit", "7 ° F"}, {"siete grados celsius", "7 ° C"}, {"siete grado celsius", "7 ° C"}, {"siete grados centígrados", "7 ° C"}, {"siete grado centígrado", "7 ° C"}, {"siete grados", "7 °"}, {"siete grado", "7 °"}, {"siete por ciento", "7 %"}, {"siete porciento", "7 %"}, {"siete millas", "7 mi"}, {"siete milla", "7 mi"}, {"siete kilómetros cuadrados", "7 km²"}, {"siete kilómetro cuadrado", "7 km²"}, {"siete metros cuadrados", "7 m²"}, {"siete metro cuadrado", "7 m²"}, {"siete kilovatios", "7 kW"}, {"siete kilovatio", "7 kW"}, {"siete vatios", "7 W"}, {"siete vatio", "7 W"}, {"siete voltios", "7 V"}, {"siete voltio", "7 V"}, {"siete toneladas", "7 t"}, {"siete tonelada", "7 t"}});
  // The same rule for currencies: "dólares estadounidenses" and "pesos mexicanos" have signs of
  // their own and must be matched before the bare noun. The Swiss code is the one sign here that
  // is written with a blank before the number.
  check(money::parse, {{"siete dólares estadounidenses", "US$7"}, {"siete dólares americanos", "US$7"}, {"siete pesos mexicanos", "Mex$7"}, {"siete peso mexicano", "Mex$7"}, {"siete dólar", "$7"}, {"siete dólares", "$7"}, {"siete euro", "€7"}, {"siete euros", "€7"}, {"siete peso", "$7"}, {"siete pesos", "$7"}, {"siete yen", "¥7"}, {"siete yenes", "¥7"}, {"siete peseta", "₧7"}, {"siete pesetas", "₧7"}, {"siete colón", "₡7"}, {"siete colones", "₡7"}, {"siete won", "₩7"}, {"siete wones", "₩7"}, {"siete quetzal", "q7"}, {"siete quetzales", "q7"}, {"siete francos suizos", "CHF 7"}, {"siete franco suizo", "CHF 7"}});
  // With a main unit spoken, that unit gives the sign, whichever word is used for the hundredths:
  // "siete euros con diez centavos" stays in euros. Only in the last rows, where the small unit
  // stands alone, does it choose the currency, with a zero written before the comma.
  check(money::parse, {{"siete dólares con diez centavos", "$7,10"}, {"siete dólares con diez centavo", "$7,10"}, {"siete dólares con diez céntimos", "$7,10"}, {"siete dólares con diez céntimo", "$7,10"}, {"siete euros con diez centavos", "€7,10"}, {"siete euros con diez céntimos", "€7,10"}, {"siete euros con diez céntimo", "€7,10"}, {"siete euros con diez centavo", "€7,10"}, {"siete pesos con diez centavos", "$7,10"}, {"siete pesos con diez centavo", "$7,10"}, {"siete yenes con diez centavos", "¥7,10"}, {"siete yenes con diez centavo", "¥7,10"}, {"siete wones con diez chon", "₩7,10"}, {"siete wones con diez chones", "₩7,10"}, {"siete pesos mexicanos con diez centavos", "Mex$7,10"}, {"siete peso mexicano con diez centavo", "Mex$7,10"}, {"siete dólares estadounidenses con diez centavos", "US$7,10"}, {"siete dólares americanos con diez centavo", "US$7,10"}, {"diez centavos", "$0,10"}, {"diez centavo", "$0,10"}, {"diez céntimos", "€0,10"}, {"diez céntimo", "€0,10"}, {"diez chon", "₩0,10"}, {"diez chones", "₩0,10"}});
  // "final" is accepted only as part of "punto final", which is written like "punto"; alone it is
  // an ordinary word and declines.
  check(punctuation::parse, {{"signo de interrogación", "?"}, {"signo de exclamación", "!"}, {"dos puntos", ":"}, {"punto y coma", ";"}, {"punto", "."}, {"coma", ","}, {"guión", "-"}, {"punto final", "."}, {"final", "-"}});
}

}  // namespace
}  // namespace textnorm::itn::es
