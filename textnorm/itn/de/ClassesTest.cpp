#include "textnorm/itn/de/Date.h"
#include "textnorm/itn/de/Electronic.h"
#include "textnorm/itn/de/Measure.h"
#include "textnorm/itn/de/Money.h"
#include "textnorm/itn/de/Punctuation.h"
#include "textnorm/itn/de/Telephone.h"
#include "textnorm/itn/de/Time.h"
#include "textnorm/itn/de/Whitelist.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace textnorm::itn::de {
namespace {

using Written = std::optional<std::string>;
const Written kNone = std::nullopt;

struct Case {
  std::string span;
  Written written;
};

void expectAll(std::optional<std::string> (*parse)(std::string_view), std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(parse(c.span), c.written) << c.span;
}

TEST(GermanPunctuationAndWhitelist, Parse) {
  expectAll(punctuation::parse, {
                                    {"Gedankenstrich", "\u2014"},
                                    {"Anführungszeichen", "\""},
                                    {" FRAGEZEICHEN ", "?"},
                                    {"ein Punkt", kNone},
                                    {"punkte", kNone},
                                });
  expectAll(whitelist::parse, {
                                  {"Das heißt", "d.h."},
                                  {"das heisst", "d.h."},
                                  {"misses smith", "Mrs. smith"},
                                  {"doktoren", kNone},
                                  {"Professor Schmidt kommt", "Prof. Schmidt kommt"},
                                  {"wir fahren und so weiter", "wir fahren usw."},
                                  {"zum  beispiel", kNone},
                                  {"zum beispiel heute", "z.B. heute"},
                                  {"das ist zum beispiel gut", "das ist z.B. gut"},
                                  {"er ist Doktor", "er ist Dr."},
                                  {"Doktor Müller", "Dr. Müller"},
                                  {"nummer nummer", "Nr. nummer"},  // one abbreviation per span
                                  // U+0130 lower-cases to three bytes: only the whole span compares.
                                  {"doktor \u0130zmir", kNone},
                                  {"\u0130 doktor", kNone},
                                  {"NUMMER", "Nr."},
                                  // Every entry.
                                  {"zum beispiel", "z.B."},
                                  {"das heißt", "d.h."},
                                  {"das heisst", "d.h."},
                                  {"und so weiter", "usw."},
                                  {"beziehungsweise", "bzw."},
                                  {"doktor", "Dr."},
                                  {"professor", "Prof."},
                                  {"mister", "Mr."},
                                  {"miss", "Ms."},
                                  {"misses", "Mrs."},
                                  {"nummer", "Nr."},
                              });
}

TEST(GermanMoney, Parse) {
  expectAll(money::parse, {
                              {"fünf Euro", "€5"},
                              {"zwanzig dollars", "$20"},
                              {"drei pfund", "£3"},
                              {"euro", kNone},
                              {"fünfeuro", kNone},
                              {"fünf millionen dollars", "$5 millionen"},
                              {"drei million pfund", "£3 million"},
                              {"zwei komma fünf millionen euro", "€2,5 millionen"},
                              {"drei milliarden dollar", "$3 milliarden"},
                              {"zwei komma fünfzig millionen euro", kNone},  // the scale branch fails the stage
                              {"fünf komma zwei fünf euro", "€5,25"},
                              {"drei komma null fünf dollar", "$3,05"},
                              {"fünf komma fünfundzwanzig euro", kNone},
                              {"fünf euro und zwanzig cent", "€5,20"},
                              {"fünf euro und fünf cent", "€5,05"},
                              {"fünf dollar und zwanzig cent", "$5,20"},
                              {"fünf euro und hundertfünfzig cent", "€5 und 150 cent"},
                              {"fünf euro und einhundert cents", "€5 und 100 cents"},
                              {"fünf euro zwanzig cent", "€5,20"},
                              // Hundredths go up to 99, with their word or without.
                              {"fünf euro zweihundert cent", kNone},
                              {"fünf euro neunundneunzig cent", "€5,99"},
                              {"zehn pfund und fünf pence", "£10,05"},
                              {"fünf euro zwanzig", "€5,20"},
                              {"zehn dollar fünf", "$10,05"},
                              {"fünf euro einhundert", kNone},
                              {"fünf euro hundert", kNone},
                              {"fünf euro neunundneunzig", "€5,99"},
                              {"hundert euro", "€100"},
                              {"zwanzig pence", "£0,20"},
                              {"fünf cents", "€0,05"},
                              {"hundertfünfzig cent", "150 cent"},
                              {"neunundneunzig penny", "£0,99"},
                              {"null cent", kNone},
                              {"fünf äpfel", kNone},
                          });
  EXPECT_EQ(money::digit_words("null fünf"), "05");
  EXPECT_EQ(money::digit_words("eine"), kNone);
  EXPECT_EQ(money::digit_words(""), kNone);
}

TEST(GermanTelephone, Parse) {
  expectAll(telephone::parse, {
                                  {"eins zwei drei vier fünf sechs", kNone},
                                  {"eins zwei drei vier fünf sechs sieben", "123-4567"},
                                  {"eins eine ein vier fünf sechs sieben acht", "1114-5678"},
                                  {"eins zwei drei vier fünf sechs sieben acht neun", "1234-56789"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben", "(0301) 234-567"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben acht", "(0301) 234-5678"},
                                  {"Null Drei Null Eins Zwei Drei Vier Fünf Sechs Sieben Acht Neun", "(0301) 2345-6789"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben acht neun null",
                                   "(0301) 2345-67890"},
                                  {"null drei zwo eins zwei drei vier fünf", kNone},
                                  {"eins zwei drei vier fünf sechs siebzehn", kNone},
                              });
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += k == 0 ? "eins" : " zwei";
  EXPECT_EQ(telephone::parse(twenty), "(1222) 22222222-22222222");
}

TEST(GermanMeasure, Parse) {
  expectAll(measure::parse, {
                                {"fünf kilometer", "5 km"},
                                {"zwei komma fünf liter", "2,5 l"},
                                {"drei viertel liter", "3/4 l"},
                                {"null grad", kNone},
                                {"null meter", "0 m"},
                                {"zehn kilometer pro stunde", "10 km/h"},
                                {"hundert meter pro sekunde", "100 m/s"},
                                {"fünf pro stunde", "5 /h"},
                                {"fünf pro kubik meter", "5 /m³"},
                                {"zwei quadrat meter", "2 m²"},
                                {"drei kubik zentimeter", "3 cm³"},
                                {"minus fünf meter", "-5 m"},
                                {"zwei millionen tonnen", "2 millionen t"},
                                {"zwanzig prozent", "20 %"},
                                {"meter", kNone},
                                {"parameter", kNone},
                                {"fünfmeter", "5 m"},
                                {"drei mikrometer", "3 μm"},
                                {"zehn kilowattstunden", "10 kwh"},
                            });
  EXPECT_EQ(measure::parse_number(""), kNone);
  EXPECT_EQ(measure::parse_number("komma"), kNone) << "a decimal's none is final";
  EXPECT_EQ(measure::parse_number("zwei milliarden"), "2 milliarden");
}

TEST(GermanDate, Parse) {
  expectAll(date::parse, {
                             {"erster mai zweitausendvierundzwanzig", "1. Mai 2024"},
                             {"zwanzigster dezember neunzehnhundertneunundneunzig", "20. Dez. 1999"},
                             {"Erster Januar Zweitausend", "1. Jan. 2000"},
                             {"dritter oktober", "3. Okt."},
                             {"einunddreißigster dezember", "31. Dez."},
                             {"zweiunddreißigster mai", kNone},
                             {"am ersten mai", kNone},
                             {"januar zweitausend", "Jan. 2000"},
                             {"märz neunzehn neunzig", "Mär. 1990"},
                             {"maizweitausend", kNone},
                             {"neunzehnhundertachtziger", "1900 achtziger"},
                             {"achtziger", kNone},
                             {"zwanziger", kNone},
                             {"zweitausendvierundzwanzig", "2024"},
                             {"neunzehn vierundachtzig", "1984"},
                             {"neunzehnzwanzig", "1920"},
                             {"zehn zehn", "1010"},
                             {"neunhundert", kNone},
                             {"neunzehn null", kNone},
                             {"neuntausendneunhundertneunundneunzig", "9999"},
                             {"zehntausend", kNone},
                             // Every form of six gives the day 6.
                             {"sechster juni", "6. Jun."},
                             {"sechste mai zweitausend", "6. Mai 2000"},
                             {"sechsten april", "6. Apr."},
                             {"siebter juli", "7. Jul."},
                             {"achter august", "8. Aug."},
                         });
  EXPECT_EQ(date::parse_day("sechstes"), Int128(6));
  EXPECT_EQ(date::parse_day("ersten"), Int128(1));
  EXPECT_EQ(date::parse_day("zwanzigsten"), Int128(20));
  EXPECT_EQ(date::parse_day("zwanzig"), std::nullopt);
}

TEST(GermanElectronic, Parse) {
  expectAll(electronic::parse, {
                                   {"x punkt y at z punkt de", "x.y@z.de"},
                                   {"X Punkt Y At Z Punkt DE", "x.y@z.de"},
                                   {"h t t p s doppelpunkt slash slash x punkt de", "https://x.de"},
                                   {"x doppelpunkt y", kNone},
                                   {"x at y slash z", kNone},
                                   {"x punkt de slash z", "x.de/z"},
                                   {"w w w punkt beispiel punkt de", "www.beispiel.de"},
                                   {"w w w punkt beispiel", "www.beispiel"},
                                   {"eins neun zwei punkt eins sechs acht punkt null punkt eins", "192.168.0.1"},
                                   {"a unterstrich b at c punkt com", "a_b@c.com"},
                                   {"a bindestrich b at c punkt com", "a-b@c.com"},
                                   {"a tilde b at c punkt com", "a~b@c.com"},
                                   {"x punkt de slash fragezeichen a gleichheitszeichen b", "x.de/?a=b"},
                                   {"eins zwei drei at x punkt de", "123@x.de"},
                                   {"max at web", kNone},
                                   {"max at web punkt zz", kNone},
                                   // Two plain words between two separators belong to the sentence,
                                   // and so do the words before a "w w w".
                                   {"max muster at web punkt de", kNone},
                                   {"max at web punkt de bitte", kNone},
                                   {"ist w w w punkt beispiel punkt de", kNone},
                                   {"m muster at web punkt de", "mmuster@web.de"},
                                   {"max eins at \u00FC web punkt de", "max1@\u00FCweb.de"},
                                   // A digit word is spelled, no separator, from null to neun.
                                   {"max null muster at x punkt de", kNone},
                                   {"max neun muster at x punkt de", kNone},
                                   {"max neun at x punkt de", "max9@x.de"},
                                   {"null eins eine ein zwei drei vier f\u00FCnf sechs sieben acht neun at x punkt de",
                                    "011123456789@x.de"},
                                   {"zwei punkt null", kNone},
                                   {"punkt y", kNone},
                                   {"at y", kNone},
                                   {"x at", kNone},
                                   {"x punkt", kNone},
                                   {"doppelpunkt x", kNone},  // fewer than three words
                               });
}

TEST(GermanTime, Parse) {
  expectAll(time::parse, {
                             {"vierzehn uhr dreißig", "14:30 Uhr"},
                             {"acht uhr", "8 Uhr"},
                             {"null uhr", "0 Uhr"},
                             {"zwölf uhr null", "12:00 Uhr"},
                             {"ein uhr", "1 Uhr"},
                             {"acht uhr abends", "8 Uhr abends"},
                             {"vierzehn uhr c e t", "14 Uhr cet"},
                             {"acht uhr dreißig abends c e t", "08:30 Uhr abends cet"},
                             {"elf uhr fünfundsechzig", kNone},
                             {"elf uhr neunundfünfzig", "11:59 Uhr"},
                             {"elf uhr sechzig", kNone},
                             {"vierzehn uhr dreißig minuten fünf sekunden", "14:30:05 Uhr"},
                             {"vierzehn uhr eine minute null sekunden u t c", "14:01:00 Uhr utc"},
                             {"halb eins", "00:30 Uhr"},
                             {"halb zwölf", "11:30 Uhr"},
                             {"halb null", kNone},
                             {"viertel vor eins", "00:45 Uhr"},
                             {"viertel vor zwölf abends", "11:45 Uhr abends"},
                             {"viertel nach drei", "03:15 Uhr"},
                             {"viertel nach drei nachmittags", kNone},
                             {"viertel nach neun g m t", "09:15 Uhr gmt"},
                             {"zehn vor drei", "02:50 Uhr"},
                             {"fünf nach zwölf", "12:05 Uhr"},
                             {"zwanzig nach acht", "08:20 Uhr"},
                             {"neunundfünfzig vor eins", "00:01 Uhr"},
                             {"siebzig vor drei", kNone},  // no negative minutes
                             {"achtuhr", "8 Uhr"},
                             {"achtuhrdreißig", "08:30 Uhr"},
                             {"achtuhrdreißigcet", "08:30 Uhr cet"},
                             {"achtuhrsiebzig", kNone},
                             {"achtuhrsechzig", kNone},
                             {"achtuhrneunundfünfzig", "08:59 Uhr"},
                             {"achtuhrsechzigcet", kNone},
                             {"achtuhrneunundfünfzigcet", "08:59 Uhr cet"},
                             {"uhr", kNone},
                         });
  EXPECT_EQ(time::split_time_zone("c e t").tail, std::nullopt) << "the letters may not be all the words";
  EXPECT_EQ(time::split_time_zone("acht e").tail, std::nullopt) << "at least three words";
  EXPECT_EQ(time::split_time_zone("acht uhr e").tail, std::nullopt) << "at least two letters";
  EXPECT_EQ(time::split_day_period("abends").text, "");
  EXPECT_EQ(time::parse_time_number(" eine "), Int128(1));
}

}  // namespace
}  // namespace textnorm::itn::de
