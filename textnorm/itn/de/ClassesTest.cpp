/*
 * Pins what each German class grammar writes for a span handed to it directly, without the chain's
 * order or the sentence loop around it, so a failing case points at one grammar. Most tests are
 * tables of a spoken span and its written form, run through expectAll or check, which call one
 * parse function for each row and compare the optional that comes back. An empty optional means
 * that the grammar declines the span, and those rows matter as much as the others, since in the
 * chain a declined span goes on to the next grammar. Number readers and splitters below the
 * parsers are called on their own where their result has a rule of its own. No test leaves state
 * behind for another.
 */
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Date.h"
#include "textnorm/itn/de/Decimal.h"
#include "textnorm/itn/de/Electronic.h"
#include "textnorm/itn/de/Measure.h"
#include "textnorm/itn/de/Money.h"
#include "textnorm/itn/de/Punctuation.h"
#include "textnorm/itn/de/Telephone.h"
#include "textnorm/itn/de/Time.h"
#include "textnorm/itn/de/Whitelist.h"
#include "textnorm/itn/de/Words.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace textnorm::itn::de {
namespace {

using Written = std::optional<std::string>;
// Equals a grammar's result only when that result holds nothing. An empty string would still be a
// written form, so a grammar that returned "" where it should decline fails against this.
const Written kNone = std::nullopt;

// One table row. The string is owned by the row, so the view passed to the grammar stays valid for
// the whole call, and the optional lets one table mix spans that are written with spans that are
// declined.
struct Case {
  std::string span;
  Written written;
};

// Takes a plain function pointer, so a grammar fits as it stands when it maps a string_view to an
// optional string. The check inside is an EXPECT, not an ASSERT: a wrong row is reported and the
// rows after it still run. The span is streamed into the message because the two written forms
// alone would not tell which row failed.
void expectAll(std::optional<std::string> (*parse)(std::string_view), std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(parse(c.span), c.written) << c.span;
}

// The two grammars treat the words around a key in opposite ways. Punctuation wants the whole span
// to be the name of a mark, so "ein Punkt" is declined, while the whitelist finds its key inside a
// longer span and keeps the other words as typed.
TEST(GermanPunctuationAndWhitelist, Parse) {
  // Case and outer blanks don't count, so " FRAGEZEICHEN " is "?". A longer word that starts with
  // a name, as "punkte" does, is no mark. Three "punkt" in a row are one ellipsis, but two are
  // declined and don't become "..".
  expectAll(punctuation::parse, {
                                    {"Gedankenstrich", "\u2014"},
                                    {"Anführungszeichen", "\""},
                                    {" FRAGEZEICHEN ", "?"},
                                    {"ein Punkt", kNone},
                                    {"punkte", kNone},
                                    {"Auslassungspunkte", "..."},
                                    {"punkt punkt punkt", "..."},
                                    {"punkt punkt", kNone},
                                });
  // A key has to match on whole words: "doktoren" is declined although it starts with "doktor",
  // and "misses smith" gives "Mrs.", not the "Ms." of its prefix "miss". The blanks inside a key
  // count too, so two blanks in "zum  beispiel" break it. The rows with U+0130 guard the byte
  // positions: where lower-casing changes a text's length, a place found in the lowered text is no
  // longer the same place in the typed one, and cutting there would damage the words around the
  // key.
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
  // The titles a name may follow, each of them, and words that are none.
  for (const char* title : {"doktor", "professor", "mister", "miss", "misses", "nummer"}) {
    // The titles are a part of the whitelist's keys, "nummer" among them. A title added to the
    // whitelist doesn't show up here by itself: it needs its own entry in this list to be covered.
    EXPECT_TRUE(whitelist::is_title(title)) << title;
  }
  // The written form "dr." is no title, since the function knows the spoken words, and the empty
  // word must be answered with false as well.
  for (const char* word : {"doktoren", "herr", "dr.", ""}) EXPECT_FALSE(whitelist::is_title(word)) << word;
}

// The sign goes before the digits, while a scale word stays a word after them, in the form in
// which it was said: "drei million pfund" is "£3 million", with no plural put right. The name of
// the currency must be a word of its own, so "fünfeuro" is declined.
TEST(GermanMoney, Parse) {
  // Hundredths said with their own word, or straight after the currency, are a value and are
  // padded to two digits: "fünf euro und fünf cent" is "€5,05" and "zehn dollar fünf" is "$10,05".
  // Digits after "komma" follow the words instead: "zwei komma fünfzig millionen" keeps its "50",
  // and "drei komma null fünf" gives "05" from two words. An amount in cents alone becomes a share
  // of the currency up to 99, as in "£0,99", and stays a count with its word from 100 on, as in
  // "150 cent".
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
                              {"zwei komma fünfzig millionen euro", "€2,50 millionen"},
                              {"fünf komma zwei fünf euro", "€5,25"},
                              {"drei komma null fünf dollar", "$3,05"},
                              {"fünf komma fünfundzwanzig euro", "€5,25"},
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
  // The words after a comma are read as digits and not as a value, which is what keeps the zero:
  // as a number "null fünf" would be 5, and "drei komma null fünf" would come out as 3,5.
  EXPECT_EQ(decimal::fraction_digits("null fünf"), "05");
  // "eine" is 1 for the cardinal reader but no digit after a comma, where "ein" and "eins" are.
  EXPECT_EQ(decimal::fraction_digits("eine"), kNone);
  // Nothing after the comma is declined, not read as an empty run of digits, so no number can end
  // in a bare comma.
  EXPECT_EQ(decimal::fraction_digits(""), kNone);
}

// A whole and a half said as one word is an amount in cents before each currency name, and its
// decimal before a scale word; "einhalb" alone has no whole.
TEST(GermanMoney, AWholeAndAHalfBeforeACurrency) {
  // Singular and plural names are listed as separate entries, since each must lead to the same
  // sign. Crossed with the four halves below, they give twenty pairs, and each pair is tried both
  // as a plain amount and before a scale word.
  const std::pair<const char*, const char*> names[] = {
      {"dollar", "$"}, {"dollars", "$"}, {"euro", "€"}, {"euros", "€"}, {"pfund", "£"}};
  // Each decimal here has exactly one digit after its comma, and the plain amount below relies on
  // that: it appends "0" to get hundredths. "zweieinhalb euro" is thus expected as "€2,50", from
  // "2,5" and "0", while "zweieinhalb millionen euro" takes the decimal as it stands and gives
  // "€2,5 millionen".
  const std::pair<const char*, const char*> halves[] = {
      {"zweieinhalb", "2,5"}, {"anderthalb", "1,5"}, {"eineinhalb", "1,5"}, {"zehneinhalb", "10,5"}};
  for (const auto& [name, sign] : names) {
    for (const auto& [half, decimal] : halves) {
      const std::string said = std::string(half) + " " + name;
      EXPECT_EQ(money::parse(said), std::string(sign) + decimal + "0") << said;
      const std::string scaled = std::string(half) + " millionen " + name;
      EXPECT_EQ(money::parse(scaled), std::string(sign) + decimal + " millionen") << scaled;
    }
    EXPECT_EQ(money::parse(std::string("einhalb ") + name), kNone) << name;
  }
  // In a joined amount each part gets the sign, though the currency is said once, and each keeps
  // its own shape: the whole amount stays "€2" without ",00", while the half is written to two
  // digits.
  EXPECT_EQ(money::parse("zwei oder zweieinhalb euro"), "€2 oder €2,50");
}

// "ein" in each of its cases counts one of each currency, alone, with its hundredths said after the
// name and with "und ... cent"; a case form before no currency is no amount.
TEST(GermanMoney, OneInEachCaseBeforeACurrency) {
  // The same five names as in the test above, crossed here with the three forms of "ein". Each
  // pair is tried alone and then with "fünfzig" after the name, so "einem pfund fünfzig" must give
  // "£1,50" just as "ein pfund fünfzig" does.
  const std::pair<const char*, const char*> names[] = {
      {"dollar", "$"}, {"dollars", "$"}, {"euro", "€"}, {"euros", "€"}, {"pfund", "£"}};
  for (const char* one : {"ein", "einen", "einem"}) {
    for (const auto& [name, sign] : names) {
      const std::string said = std::string(one) + " " + name;
      EXPECT_EQ(money::parse(said), std::string(sign) + "1") << said;
      EXPECT_EQ(money::parse(said + " fünfzig"), std::string(sign) + "1,50") << said;
    }
    EXPECT_EQ(money::parse(std::string(one) + " euro und zehn cent"), "€1,10") << one;
    EXPECT_EQ(money::parse(std::string(one) + " hund"), kNone) << one;
  }
  // The form of "ein" has to be read in a joined amount too, where the currency stands after the
  // last count and not next to "einen".
  EXPECT_EQ(money::parse("einen oder zwei euro"), "€1 oder €2");
}

// Digits without a leading zero are grouped by their count alone: six are declined, seven are
// split 3-4, eight 4-4, nine 4-5, and from ten on they are one run. With a leading zero the area
// code goes into brackets if it is a known one, otherwise the digits stay together, as in
// "03342123456". The limit for the brackets counts the code as well: "(030) 1234567890" has
// thirteen digits, and one more makes it the plain run "03012345678901".
TEST(GermanTelephone, Parse) {
  // The pair rows keep a list of numbers from turning into a telephone number. "null drei null
  // zwölf vierunddreißig" has three single digits and two pairs, seven digits, and passes; "null
  // drei zwölf vierunddreißig" has six and is declined. "eins zwölf vierunddreißig
  // sechsundfünfzig" does have seven digits but just one said singly, so it is declined too. Of
  // two spans with three pairs, "zwölf vierunddreißig sechsundfünfzig" passes for its "und", and
  // "zehn elf zwölf" does not. "doppel" needs a digit right after it, so a last "doppel" or two in
  // a row decline the whole span.
  expectAll(telephone::parse, {
                                  {"eins zwei drei vier fünf sechs", kNone},
                                  {"eins zwei drei vier fünf sechs sieben", "123-4567"},
                                  {"eins eine ein vier fünf sechs sieben acht", "1114-5678"},
                                  {"eins zwei drei vier fünf sechs sieben acht neun", "1234-56789"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben", "(030) 1234567"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben acht", "(030) 12345678"},
                                  {"Null Drei Null Eins Zwei Drei Vier Fünf Sechs Sieben Acht Neun", "(030) 123456789"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben acht neun null",
                                   "(030) 1234567890"},
                                  // "zwo" is "zwei" as said on the telephone.
                                  {"null drei zwo eins zwei drei vier fünf", "(0321) 2345"},
                                  {"null eins sieben eins zwo drei vier fünf sechs sieben acht", "(0171) 2345678"},
                                  // "doppel" says the digit after it twice: seven digits in six words.
                                  {"eins zwei drei doppel vier fünf sechs", "123-4456"},
                                  {"eins zwei drei doppel vier fünf", kNone},
                                  {"doppel null drei null eins zwei drei vier", "00301234"},
                                  {"null drei null doppel zwo drei vier fünf sechs", "(030) 223456"},
                                  {"eins zwei drei vier fünf sechs sieben doppel", kNone},
                                  {"eins zwei drei doppel doppel vier fünf sechs", kNone},
                                  {"eins zwei drei vier fünf sechs siebzehn", kNone},
                                  // Without the area code's zero, or past thirteen digits, one run.
                                  {"eins zwei drei vier fünf sechs sieben acht neun null", "1234567890"},
                                  {"eins zwei drei vier fünf sechs sieben acht neun null eins zwei", "123456789012"},
                                  {"null eins sieben eins eins zwei drei vier fünf sechs sieben", "(0171) 1234567"},
                                  // The area code the numbering plan tells, or the digits in one run.
                                  {"null acht neun eins zwei drei vier fünf sechs sieben", "(089) 1234567"},
                                  {"null sechs neun eins zwei drei vier fünf sechs", "(069) 123456"},
                                  {"null vier null eins zwei drei vier fünf sechs sieben", "(040) 1234567"},
                                  {"null zwei zwei eins eins zwei drei vier fünf sechs", "(0221) 123456"},
                                  {"null sieben eins eins eins zwei drei vier fünf sechs", "(0711) 123456"},
                                  {"null neun eins eins eins zwei drei vier fünf sechs", "(0911) 123456"},
                                  {"null zwei eins eins eins zwei drei vier fünf sechs", "(0211) 123456"},
                                  {"null eins fünf eins eins zwei drei vier fünf sechs sieben", "(0151) 1234567"},
                                  {"null eins sechs null eins zwei drei vier fünf sechs sieben", "(0160) 1234567"},
                                  {"null eins acht null eins zwei drei vier fünf sechs", "0180123456"},
                                  {"null drei drei vier zwei eins zwei drei vier fünf sechs", "03342123456"},
                                  {"null sechs zwei zwei eins eins zwei drei vier fünf", "0622112345"},
                                  {"null drei null eins zwei drei vier fünf sechs sieben acht neun null eins",
                                   "03012345678901"},
                                  // Pairs after two digits or more said one by one, seven digits at
                                  // least, or three pairs from the start one of which has "und".
                                  {"null drei null zwölf vierunddreißig", "030 12 34"},
                                  // digits said one by one past the area code keep their place after it
                                  {"null drei null eins zwölf vierunddreißig", "030 1 12 34"},
                                  {"null drei zwölf vierunddreißig", kNone},
                                  {"eins zwölf vierunddreißig sechsundfünfzig", kNone},
                                  {"zwölf vierunddreißig sechsundfünfzig", "12 34 56"},
                                  {"zwölf vierunddreißig", kNone},
                                  {"zehn elf zwölf", kNone},
                                  {"zehn zwanzig dreißig", kNone},
                                  {"zwölf vierunddreißig hundert", kNone},
                                  {"plus vier neun dreißig zwölf vierunddreißig", kNone},
                                  // "plus", the country code and six digits at least.
                                  {"plus vier neun eins zwei drei vier fünf sechs", "+49 123456"},
                                  {"plus vier neun eins zwei drei vier fünf", kNone},
                                  {"plus eins zwei drei vier fünf sechs sieben", "+1 234567"},
                                  {"plus eins zwei drei vier fünf sechs", kNone},
                              });
  // Builds "eins" and nineteen times "zwei", with the blank put before each word after the first
  // so that the span starts clean. Twenty digits starting with 12 are above the largest signed
  // 64-bit number, about 9.2 times ten to the eighteenth, so the digits have to be carried as text
  // and not as a value.
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += k == 0 ? "eins" : " zwei";
  EXPECT_EQ(telephone::parse(twenty), "12222222222222222222");
}

// Counts joined by "bis", "oder", "und" or commas before one unit are each written; a joined word
// that is no count leaves the span alone. Each joined form before each unit.
TEST(GermanMeasure, CountsJoinedBeforeOneUnitAreEachWritten) {
  // An empty second string marks a form that the grammar must decline before every unit. "zwei
  // komma" ends on its joiner with no count after it and must not fall back to a plain 2, and
  // "viele" is tried on both sides of "oder" because either part can be the one that is no count.
  const std::pair<const char*, const char*> forms[] = {{"ein bis zwei", "1 bis 2"}, {"eine oder zwei", "1 oder 2"},
                                                       {"drei und vier", "3 und 4"}, {"eins, zwei oder drei", "1, 2 oder 3"},
                                                       {"einundzwanzig bis zweiundzwanzig", "21 bis 22"}, {"zwei komma", ""},
                                                       {"viele oder zwei", ""}, {"zwei oder viele", ""}};
  const std::pair<const char*, const char*> units[] = {{"stunden", "h"}, {"kilometer", "km"}, {"liter", "l"}, {"minuten", "min"}};
  for (const auto& [form, written] : forms) {
    for (const auto& [unit, sign] : units) {
      const std::string span = std::string(form) + " " + unit;
      // The test on the first character tells the two kinds of form apart. For "ein bis zwei"
      // before "stunden" it expects "1 bis 2 h", with the unit written once after the last count;
      // for an empty form it expects no result at all.
      EXPECT_EQ(measure::parse(span), *written ? Written(std::string(written) + " " + sign) : kNone) << span;
    }
  }
}

// A unit is a sign after the number and a blank, and the words around it build on that sign:
// "quadrat" and "kubik" put a power on the unit that follows, "pro" a slash before the next one.
// "fünf pro stunde" has no first unit and still keeps the blank, "5 /h". In "fünf pro kubik meter"
// the power belongs to the unit after the slash.
TEST(GermanMeasure, Parse) {
  // A number may be glued to its unit, so "fünfmeter" is "5 m", but what stands before the unit
  // must then be a number: "parameter" also ends in "meter" and is declined, as is "meter" alone.
  // Where one unit ends in another the longer one has to win, since "drei mikrometer" cut at
  // "meter" would leave "drei mikro" as its count. Zero is a fine count, "0 m", and "null grad" is
  // declined because of its second word, not its first.
  expectAll(measure::parse, {
                                {"fünf kilometer", "5 km"},
                                {"zwei komma fünf liter", "2,5 l"},
                                {"drei viertel liter", "3/4 l"},
                                {"ein zwanzigstel liter", "1/20 l"}, {"drei hundertstel liter", "3/100 l"},
                                {"nulleinhalb liter", kNone}, {"eineinhalb liter", "1,5 l"},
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
                                {"zehn kilowattstunden", "10 kWh"},
                                // A whole and a half said as one word.
                                {"zweieinhalb stunden", "2,5 h"},
                                {"anderthalb liter", "1,5 l"},
                                {"zehneinhalb meter", "10,5 m"},
                                {"hunderteinhalb kilometer", "100,5 km"},
                                {"eineinhalb liter", "1,5 l"},
                                {"einhalb liter", kNone},
                                {"nulleinhalb liter", kNone},
                            });
  // An empty number is declined, which is what makes a span that is just a unit fail instead of
  // being written without a count.
  EXPECT_EQ(measure::parse_number(""), kNone);
  EXPECT_EQ(measure::parse_number("komma"), kNone) << "a decimal's none is final";
  // The scale stays a word here as in the amounts of money: the result is the text to put before
  // the unit, not the number 2000000000.
  EXPECT_EQ(measure::parse_number("zwei milliarden"), "2 milliarden");
}

// A date is a day and a month with or without a year, a month with a year, a decade, or a year
// alone. The grammar wants the span to be just that, so "am ersten mai" is declined for its first
// word. A month must be a word of its own, hence nothing for "maizweitausend".
TEST(GermanDate, Parse) {
  // A year said in two halves is the first times one hundred plus the second, and both must have
  // two digits: "zehn neunzig" is 10 * 100 + 90 = 1090, while "neun neunzig" and "hundert neunzig"
  // have a first half of the wrong length and "zwanzig eins" a second one. Decades follow the same
  // sum, so "neunundneunzig achtziger" is 9980er. A first part that is already a full year, such
  // as "neunzehnhundertfünfzig", can't take a decade, and "achtziger" without a century says no
  // year.
  expectAll(date::parse, {
                             {"erster mai zweitausendvierundzwanzig", "1. Mai 2024"},
                             {"zwanzigster dezember neunzehnhundertneunundneunzig", "20. Dez. 1999"},
                             {"Erster Januar Zweitausend", "1. Jan. 2000"},
                             {"dritter oktober", "3. Okt."},
                             {"siebte mai", "7. Mai"}, {"achte mai", "8. Mai"},
                             {"einunddreißigster dezember", "31. Dez."},
                             {"zweiunddreißigster mai", kNone},
                             {"am ersten mai", kNone},
                             {"januar zweitausend", "Jan. 2000"},
                             {"märz neunzehn neunzig", "Mär. 1990"},
                             // A year said in hundreds has ten to ninety-nine of them.
                             {"märz neun neunzig", kNone},
                             {"märz zehn neunzig", "Mär. 1090"},
                             {"märz neunundneunzig neunzig", "Mär. 9990"},
                             {"märz hundert neunzig", kNone},
                             {"maizweitausend", kNone},
                             {"neunzehnhundertachtziger", "1980er"},
                             {"neunzehn achtziger", "1980er"},
                             {"zweitausendzwanziger", "2020er"},
                             {"neun achtziger", kNone},
                             {"neunzehnhundertfünfzig achtziger", kNone},
                             {"hundert achtziger", kNone},
                             {"zehntausend achtziger", kNone},
                             {"neunundneunzig achtziger", "9980er"},
                             {"zehn achtziger", "1080er"},
                             {"achtziger", kNone},
                             {"zwanziger", kNone},
                             {"zweitausendvierundzwanzig", "2024"},
                             {"neunzehn vierundachtzig", "1984"},
                             {"neunzehnzwanzig", "1920"},
                             {"zehn zehn", "1010"},
                             // The second half of two digits: one digit's word is another number.
                             {"zwanzig eins", kNone},
                             {"neunzehn neun", kNone},
                             {"neunzehn neunundneunzig", "1999"},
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
  // The day reader takes an ordinal in different endings, because the ending depends on the words
  // around the date: "sechstes", "ersten" and "zwanzigsten" give 6, 1 and 20.
  EXPECT_EQ(date::parse_day("sechstes"), Int128(6));
  EXPECT_EQ(date::parse_day("ersten"), Int128(1));
  EXPECT_EQ(date::parse_day("zwanzigsten"), Int128(20));
  // A cardinal is no day. Without this a count that happens to stand before a month would be read
  // as a date.
  EXPECT_EQ(date::parse_day("zwanzig"), std::nullopt);
  // A day runs from the first to the thirty-first.
  EXPECT_EQ(date::parse("nullter mai"), std::nullopt);
  EXPECT_EQ(date::parse("erster mai"), "1. Mai");
  EXPECT_EQ(date::parse("einunddreißigster mai"), "31. Mai");
  EXPECT_EQ(date::parse("zweiunddreißigster mai"), std::nullopt);
  // A year has four digits, at both ends and just past them.
  EXPECT_EQ(date::parse_year("neunhundertneunundneunzig"), std::nullopt);
  // The values just outside, 999 and 10000, are good numbers and are declined for their length
  // alone. The chain offers a span to the dates before the cardinals, so these bounds decide which
  // of the two grammars gets to write a bare number.
  EXPECT_EQ(date::parse_year("eintausend"), Int128(1000));
  EXPECT_EQ(date::parse_year("neuntausendneunhundertneunundneunzig"), Int128(9999));
  EXPECT_EQ(date::parse_year("zehntausend"), std::nullopt);
}

// A count said at the end of the name is its digits; "minus" joins two words of an address as the
// hyphen does; a verb's "ein" after an address is none of it, where "eins" is its last digit.
TEST(GermanElectronic, CountsHyphensAndParticles) {
  // The same word can play two parts, told apart by its place. In "max einundzwanzig at web punkt
  // at" the first "at" is the sign in the middle and the last, after "punkt", is the country's
  // ending. "minus" has to stand between two words, so a leading one declines the span. At the end
  // of an IP address "eins" adds a digit, and vier with eins makes "41", while "ein" there
  // declines the whole span.
  expectAll(electronic::parse, {
                                   {"max zwei tausend at web punkt de", "max2000@web.de"},
                                   {"max zehn at web punkt de", "max10@web.de"},
                                   {"max neun at web punkt de", "max9@web.de"},
                                   {"max einundzwanzig at web punkt at", "max21@web.at"},
                                   {"lisa at t minus online punkt de", "lisa@t-online.de"},
                                   {"lisa minus marie at web punkt de", "lisa-marie@web.de"},
                                   {"minus lisa at web punkt de", kNone},
                                   {"x punkt de ein", kNone},
                                   {"eins punkt zwei punkt drei punkt vier ein", kNone},
                                   {"eins punkt zwei punkt drei punkt vier eins", "1.2.3.41"},
                                   // A word of the sentence is a label only as a country's ending after "punkt".
                                   {"shop punkt es", "shop.es"},
                                   {"max in at web punkt de", kNone},
                                   {"max at web punkt in", "max@web.in"},
                               });
}

// Separator words become their signs, the rest is joined without blanks in lower case, and the
// result must have the shape of an address, or the grammar declines. An ending has to be a known
// one, so "web punkt zz" fails, as does "max at web" without one. A leading "w w w" is proof
// enough by itself: "w w w punkt beispiel" is written although no ending follows.
TEST(GermanElectronic, Parse) {
  // Much of this table is about where the sentence stops and the address starts. "m muster" is one
  // name because a spelled letter comes first, while in "max muster" two plain words stand side by
  // side and the span is declined, so that "max" isn't swallowed. The same holds after the ending,
  // for "bitte". "eins", "eine" and "ein" all spell the digit 1, which is why the long name made
  // of digits has three of them after its zero.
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
                                   // A name said as one number is an address while it is a digit, and
                                   // an amount from ten on.
                                   {"neun at x punkt de", "9@x.de"},
                                   {"zehn at x punkt de", kNone},
                                   {"null eins eine ein zwei drei vier f\u00FCnf sechs sieben acht neun at x punkt de",
                                    "011123456789@x.de"},
                                   {"zwei punkt null", kNone},
                                   {"punkt y", kNone},
                                   {"at y", kNone},
                                   {"at web punkt de", kNone},
                                   {"x at", kNone},
                                   {"x punkt", kNone},
                                   {"doppelpunkt x", kNone},  // fewer than three words
                               });
  // Each word of the sentence is no part of a name before spelled letters; between two separators
  // it is a label.
  for (const char* word : {"ist", "an", "und", "oder", "der", "die", "das", "den", "dem", "des", "mein", "meine",
                           "dein", "deine", "sein", "seine", "ihr", "ihre", "mir", "mich", "dir", "dich", "ihm",
                           "uns", "von", "zu", "für", "mit", "bei", "auf", "in", "im", "am", "um", "es", "er", "sie",
                           "wir", "ich", "du", "nicht"}) {
    EXPECT_EQ(electronic::parse(std::string(word) + " j at web punkt de"), std::nullopt) << word;
    EXPECT_EQ(electronic::parse(std::string("w w w punkt ") + word + " bindestrich shop punkt de"),
              std::string("www.") + word + "-shop.de")
        << word;
  }
  // A digit is no separator: the word before it is still the sentence's.
  EXPECT_EQ(electronic::parse("w w w punkt mein null punkt de"), std::nullopt);
}

// A path segment ends at a word after spelled letters; "punkt de" is Germany's ending; the numbers
// of an IP address and of a port may be said whole.
TEST(GermanElectronic, PathsEndingsAndWholeNumbers) {
  // Numbers said whole are checked against the range of the place they stand in. A part of an IP
  // address goes up to 255, so the address that ends in 256 is declined, and a port up to 65535,
  // so "achttausend" passes and "siebzigtausend" doesn't. "localhost" needs no ending before its
  // port. A number may close a path segment, as in "seite2", but a word after it belongs to the
  // sentence, and so does a full stop or comma stuck to the last word; the grammar declines those
  // spans and doesn't drop the rest.
  expectAll(electronic::parse, {
                                   {"beispiel punkt de", "beispiel.de"},
                                   {"beispiel punkt de slash b", "beispiel.de/b"},
                                   {"beispiel punkt de slash b heute", kNone},
                                   {"beispiel punkt de slash zwei heute", kNone},
                                   {"beispiel punkt de slash seite zwei", "beispiel.de/seite2"},
                                   {"anna at firma punkt de", "anna@firma.de"},
                                   {"hundertzweiundneunzig punkt hundertachtundsechzig punkt eins punkt eins", "192.168.1.1"},
                                   {"zweihundertfünfundfünfzig punkt null punkt zehn punkt zweihundertsechsundfünfzig", kNone},
                                   {"localhost doppelpunkt achttausendachtzig", "localhost:8080"},
                                   {"beispiel punkt de doppelpunkt achttausend", "beispiel.de:8000"},
                                   {"beispiel punkt de doppelpunkt siebzigtausend", kNone},
                                   {"beispiel punkt de slash zwei.", kNone},
                                   {"beispiel punkt de slash seite,", kNone},
                               });
}

// An hour alone is written as it is, "8 Uhr", but with minutes both get two digits, "08:30 Uhr".
// Hours run from 0 to 24, minutes and seconds to 59. A day period and a time zone follow "Uhr" in
// that order, the zone's spelled letters joined: "08:30 Uhr abends cet". All of it may be glued
// together as well, and the same limits hold there, so "achtuhrsechzig" is declined.
TEST(GermanTime, Parse) {
  // Times counted towards an hour belong to the hour before it: "viertel neun" is 08:15, "zehn vor
  // drei" is 60 - 10 = 50 minutes past two, and "zehn vor halb acht" is 07:30 less ten, 07:20. The
  // hour before one is twelve and not zero, so "halb eins" is 12:30 and "neunundzwanzig vor halb
  // eins" 12:01. Zero has no hour before it here, hence nothing for "halb null" or "viertel null".
  // Minutes around the half hour stop at 29, where 30 would land on a full hour.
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
                             {"zehn uhr fünf minuten eine sekunde", "10:05:01 Uhr"}, {"null uhr dreißig minuten zehn sekunden", "00:30:10 Uhr"},
                             {"vierzehn uhr eine minute null sekunden u t c", "14:01:00 Uhr utc"},
                             {"halb eins", "12:30 Uhr"},
                             {"halb zwölf", "11:30 Uhr"},
                             {"halb null", kNone},
                             {"fünf nach halb vier", "03:35 Uhr"},
                             {"zehn vor halb acht", "07:20 Uhr"},
                             {"neunundzwanzig nach halb zwölf", "11:59 Uhr"},
                             {"neunundzwanzig vor halb eins", "12:01 Uhr"},
                             {"fünf nach halb vierundzwanzig", "23:35 Uhr"},
                             {"dreißig nach halb vier", kNone},
                             {"dreißig vor halb vier", kNone},
                             {"null nach halb vier", kNone},
                             {"fünf nach halb null", kNone},
                             {"viertel vor eins", "12:45 Uhr"},
                             {"viertel vor zwölf abends", "11:45 Uhr abends"},
                             {"viertel nach drei", "03:15 Uhr"},
                             {"viertel nach drei nachmittags", kNone},
                             {"viertel nach neun g m t", "09:15 Uhr gmt"},
                             // Quarters counted towards the next hour.
                             {"viertel neun", "08:15 Uhr"},
                             {"dreiviertel neun", "08:45 Uhr"},
                             {"viertel eins", "12:15 Uhr"},
                             {"dreiviertel eins", "12:45 Uhr"},
                             {"dreiviertel vierundzwanzig", "23:45 Uhr"},
                             {"viertel neun abends", "08:15 Uhr abends"},
                             {"viertel null", kNone},
                             {"dreiviertel fünfundzwanzig", kNone},
                             {"viertel", kNone},
                             {"dreiviertel", kNone},
                             {"zehn vor drei", "02:50 Uhr"},
                             {"fünf nach zwölf", "12:05 Uhr"},
                             {"zwanzig nach acht", "08:20 Uhr"},
                             {"neunundfünfzig vor eins", "12:01 Uhr"},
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
  EXPECT_EQ(time::split_time_zone("acht uhr 1 2").tail, std::nullopt) << "letters only";
  // The splitter joins the letters and keeps their case. Lower case in the written time is made
  // elsewhere, since the parser gives "zet" for "Z e t".
  EXPECT_EQ(time::split_time_zone("acht uhr C E T").tail, "CET");
  // Unlike a time zone, a day period may be the whole text. What is left before it is then empty,
  // and a caller has to be ready for that.
  EXPECT_EQ(time::split_day_period("abends").text, "");
  // Blanks around the word are ignored, and "eine" counts as 1, which "eine minute" and "eine
  // sekunde" need.
  EXPECT_EQ(time::parse_time_number(" eine "), Int128(1));
}

// A row for the long tables below. The expected side is a plain literal, with a mark for a
// declined span, which keeps hundreds of short pairs readable where an optional in each would not.
struct Row {
  std::string input;
  const char* written;  // "-": the grammar declines
};

// Does the work of expectAll for Row tables. It takes a std::function, so a lambda can stand in
// where a function's own result is not yet text, as for the cardinal reader just below. value_or
// turns an empty result into the mark used by the rows, so both sides compare as strings.
void check(const std::function<std::optional<std::string>(std::string_view)>& parse, std::initializer_list<Row> rows) {
  for (const auto& c : rows) EXPECT_EQ(parse(c.input).value_or("-"), c.written) << "input: " << c.input;
}

// Every member of the spoken tables the grammars read, with its written form.
TEST(GermanSpokenTables, EveryMember) {
  // The reader gives a number, so this adapter turns it into digits for the comparison. It shows
  // the value that the other grammars build on: "drei" is 3 here, though the chain writes that
  // word as a word. "null" gives no value at all. The scales are the German ones, with "milliarde"
  // for ten to the ninth, "billion" for ten to the twelfth and "trillion" for ten to the
  // eighteenth.
  check([](std::string_view t) -> std::optional<std::string> {
    const auto value = cardinal::words_to_number(t);
    if (!value) return std::nullopt;
    return to_digits(*value);
  }, {{"zweihundert", "200"}, {"zweitausend", "2000"}, {"eine million", "1000000"}, {"zwei millionen", "2000000"}, {"eine milliarde", "1000000000"}, {"zwei milliarden", "2000000000"}, {"eine billion", "1000000000000"}, {"zwei billionen", "2000000000000"}, {"eine billiarde", "1000000000000000"}, {"zwei billiarden", "2000000000000000"}, {"eine trillion", "1000000000000000000"}, {"zwei trillionen", "2000000000000000000"}, {"dreizehn", "13"}, {"vierzehn", "14"}, {"fünfzehn", "15"}, {"sechzehn", "16"}, {"siebzehn", "17"}, {"achtzehn", "18"}, {"neunzehn", "19"}, {"zwölf", "12"}, {"elf", "11"}, {"zehn", "10"}, {"einundzwanzig", "21"}, {"zweiunddreißig", "32"}, {"zweiunddreissig", "32"}, {"dreiundvierzig", "43"}, {"vierundfünfzig", "54"}, {"fünfundsechzig", "65"}, {"sechsundsiebzig", "76"}, {"siebenundachtzig", "87"}, {"achtundneunzig", "98"}, {"null", "-"}, {"eins", "1"}, {"einer", "1"}, {"eine", "1"}, {"neun", "9"}, {"zwei", "2"}, {"drei", "3"}, {"vier", "4"}, {"fünf", "5"}, {"sechs", "6"}, {"sieben", "7"}, {"acht", "8"}});
  // Each month is tried with a day, with a day and a year, and with a year alone, because these
  // are different shapes of a date. Months are cut to three letters and a full stop, except "Mai",
  // which is already whole and takes none. "jänner" keeps a short form of its own, "Jän.", and
  // isn't turned into "Jan.". The decades at the end are glued to their century:
  // "neunzehnzwanziger" is 19 * 100 + 20 with "er" after it.
  check(date::parse, {{"dritter januar", "3. Jan."}, {"dritter februar", "3. Feb."}, {"dritter märz", "3. Mär."}, {"dritter april", "3. Apr."}, {"dritter mai", "3. Mai"}, {"dritter juni", "3. Jun."}, {"dritter juli", "3. Jul."}, {"dritter august", "3. Aug."}, {"dritter september", "3. Sep."}, {"dritter oktober", "3. Okt."}, {"dritter november", "3. Nov."}, {"dritter dezember", "3. Dez."}, {"dritter januar zweitausend", "3. Jan. 2000"}, {"dritter februar zweitausend", "3. Feb. 2000"}, {"dritter märz zweitausend", "3. Mär. 2000"}, {"dritter april zweitausend", "3. Apr. 2000"}, {"dritter mai zweitausend", "3. Mai 2000"}, {"dritter juni zweitausend", "3. Jun. 2000"}, {"dritter juli zweitausend", "3. Jul. 2000"}, {"dritter august zweitausend", "3. Aug. 2000"}, {"dritter september zweitausend", "3. Sep. 2000"}, {"dritter oktober zweitausend", "3. Okt. 2000"}, {"dritter november zweitausend", "3. Nov. 2000"}, {"dritter dezember zweitausend", "3. Dez. 2000"}, {"dritter jänner", "3. Jän."}, {"dritter jänner zweitausend", "3. Jän. 2000"}, {"jänner zweitausend", "Jän. 2000"}, {"januar zweitausend", "Jan. 2000"}, {"februar zweitausend", "Feb. 2000"}, {"märz zweitausend", "Mär. 2000"}, {"april zweitausend", "Apr. 2000"}, {"mai zweitausend", "Mai 2000"}, {"juni zweitausend", "Jun. 2000"}, {"juli zweitausend", "Jul. 2000"}, {"august zweitausend", "Aug. 2000"}, {"september zweitausend", "Sep. 2000"}, {"oktober zweitausend", "Okt. 2000"}, {"november zweitausend", "Nov. 2000"}, {"dezember zweitausend", "Dez. 2000"}, {"neunzehnzwanziger", "1920er"}, {"neunzehndreißiger", "1930er"}, {"neunzehnvierziger", "1940er"}, {"neunzehnfünfziger", "1950er"}, {"neunzehnsechziger", "1960er"}, {"neunzehnsiebziger", "1970er"}, {"neunzehnachtziger", "1980er"}, {"neunzehnneunziger", "1990er"}});
  // Singular and plural are separate entries that lead to one sign, as are "fuß" and "fuss". With
  // a scale, the count is in digits, the scale stays the word that was said and the unit comes
  // last: "sechs million meter" is "6 million m", singular and all. A unit added to the grammar
  // needs its rows here, or nothing in this table covers it.
  check(measure::parse, {{"fünf kilowattstunden", "5 kWh"}, {"fünf kilowattstunde", "5 kWh"}, {"fünf mikrometer", "5 μm"}, {"fünf millimeter", "5 mm"}, {"fünf zentimeter", "5 cm"}, {"fünf kilometer", "5 km"}, {"fünf millivolt", "5 mV"}, {"fünf milliliter", "5 ml"}, {"fünf kilogramm", "5 kg"}, {"fünf milligramm", "5 mg"}, {"fünf meter", "5 m"}, {"fünf gramm", "5 g"}, {"fünf tonnen", "5 t"}, {"fünf tonne", "5 t"}, {"fünf liter", "5 l"}, {"fünf stunden", "5 h"}, {"fünf stunde", "5 h"}, {"fünf minuten", "5 min"}, {"fünf minute", "5 min"}, {"fünf sekunden", "5 s"}, {"fünf sekunde", "5 s"}, {"fünf hertz", "5 Hz"}, {"fünf volt", "5 V"}, {"fünf watt", "5 W"}, {"fünf fuß", "5 ft"}, {"fünf fuss", "5 ft"}, {"fünf prozent", "5 %"}, {"fünf quadrat kilometer", "5 km²"}, {"fünf quadrat meter", "5 m²"}, {"fünf kubik zentimeter", "5 cm³"}, {"fünf kubik meter", "5 m³"}, {"fünf kilometer pro stunde", "5 km/h"}, {"fünf meter pro sekunde", "5 m/s"}, {"sechs millionen meter", "6 millionen m"}, {"sechs million meter", "6 million m"}, {"sechs milliarden meter", "6 milliarden m"}, {"sechs milliarde meter", "6 milliarde m"}});
  // The two ways to say a fraction differ in length. After "komma" there are as many digits as
  // were said, so "fünf komma eins euro" is "€5,1", while hundredths take two places, so "fünf
  // pfund und ein penny" is "£5,01". "eins" and "ein" are the same digit after the comma.
  check(money::parse, {{"fünf dollar", "$5"}, {"fünf dollars", "$5"}, {"fünf euro", "€5"}, {"fünf euros", "€5"}, {"fünf pfund", "£5"}, {"fünf euro und zehn cent", "€5,10"}, {"fünf dollar zehn cents", "$5,10"}, {"fünf pfund und zehn pence", "£5,10"}, {"fünf pfund und ein penny", "£5,01"}, {"fünf millionen euro", "€5 millionen"}, {"fünf million euro", "€5 million"}, {"fünf milliarden euro", "€5 milliarden"}, {"fünf milliarde euro", "€5 milliarde"}, {"fünf billionen euro", "€5 billionen"}, {"fünf billion euro", "€5 billion"}, {"fünf komma null euro", "€5,0"}, {"fünf komma eins euro", "€5,1"}, {"fünf komma ein euro", "€5,1"}, {"fünf komma zwei euro", "€5,2"}, {"fünf komma drei euro", "€5,3"}, {"fünf komma vier euro", "€5,4"}, {"fünf komma fünf euro", "€5,5"}, {"fünf komma sechs euro", "€5,6"}, {"fünf komma sieben euro", "€5,7"}, {"fünf komma acht euro", "€5,8"}, {"fünf komma neun euro", "€5,9"}});
  check(punctuation::parse, {{"fragezeichen", "?"}, {"ausrufezeichen", "!"}, {"doppelpunkt", ":"}, {"semikolon", ";"}, {"punkt", "."}, {"komma", ","}, {"bindestrich", "-"}, {"gedankenstrich", "—"}, {"anführungszeichen", "\""}});
  check(time::parse, {{"acht uhr nachts", "8 Uhr nachts"}, {"acht uhr mittags", "8 Uhr mittags"}, {"acht uhr morgens", "8 Uhr morgens"}, {"acht uhr abends", "8 Uhr abends"}, {"neun uhr e s t", "9 Uhr est"}, {"neun uhr p s t", "9 Uhr pst"}, {"neun uhr c s t", "9 Uhr cst"}, {"neun uhr m s t", "9 Uhr mst"}, {"neun uhr c e t", "9 Uhr cet"}, {"neun uhr g m t", "9 Uhr gmt"}, {"neun uhr u t c", "9 Uhr utc"}, {"neun uhr m e z", "9 Uhr mez"}, {"neun uhr u t", "9 Uhr ut"}, {"neun uhr t", "-"}, {"neun uhr Z e t", "9 Uhr zet"}});
  // The limits: minutes "vor" an hour up to 59, hundredths up to 99, and a signal word from
  // ten bytes on.
  check(time::parse, {{"neunundfünfzig vor drei", "02:01 Uhr"}, {"sechzig vor drei", "-"}, {"eins vor drei", "02:59 Uhr"},
                      {"zehn vor eins", "12:50 Uhr"}, {"fünf nach halb eins", "12:35 Uhr"}, {"halb zwei", "01:30 Uhr"}, {"halb dreizehn", "12:30 Uhr"}, {"zehn vor null", "-"}, {"zehn vor vierundzwanzig", "23:50 Uhr"},
                      {"zehn nach drei", "03:10 Uhr"}, {"neunundfünfzig nach drei", "03:59 Uhr"}, {"sechzig nach drei", "-"},
                      {"viertel vor drei", "02:45 Uhr"}, {"viertel nach drei", "03:15 Uhr"}, {"halb drei", "02:30 Uhr"},
                      {"drei uhr neunundfünfzig", "03:59 Uhr"}, {"dreiundzwanzig uhr", "23 Uhr"}, {"vierundzwanzig uhr", "24 Uhr"},
                      {"fünfundzwanzig uhr", "-"}, {"fünfundzwanzig uhr zehn", "-"}, {"fünfundzwanziguhr", "-"}, {"zehn nach fünfundzwanzig", "-"}, {"zehn vor fünfundzwanzig", "-"}, {"halb fünfundzwanzig", "-"}, {"viertel vor fünfundzwanzig", "-"}, {"viertel nach fünfundzwanzig", "-"}, {"fünfundzwanzig uhr zehn minuten fünf sekunden", "-"}, {"zehn uhr sechzig minuten fünf sekunden", "-"}, {"zehn uhr zehn minuten sechzig sekunden", "-"}, {"zehn uhr zehn minuten neunundfünfzig sekunden", "10:10:59 Uhr"}, {"achtuhrsechzig c e t", "-"}, {"halb vierundzwanzig", "23:30 Uhr"}});
  // 99 is the last value that fits the two places after the comma. One more, and the wording
  // decides: with "und" both amounts are kept side by side, "€5 und 100 cent", while without it
  // the whole span is declined, as there is no reading that holds both numbers.
  check(money::parse, {{"fünf euro neunundneunzig cent", "€5,99"}, {"fünf euro hundert cent", "-"},
                       {"fünf euro und neunundneunzig cent", "€5,99"}, {"fünf euro und hundert cent", "€5 und 100 cent"},
                       {"fünf euro neunundneunzig", "€5,99"}, {"fünf euro hundert", "-"}});
  // Words said apart are one number if each adds to a place still open: "hundert zwei" is 100 + 2
  // and "tausend zwei" 1000 + 2. In "einhundertzwei drei" the ones are already taken by the 2, so
  // the span is declined, not summed to 105. "zwei und drei" is no number either, because "und"
  // links ones to tens, as in "zweiunddreißig".
  check(cardinal::parse, {{"einhundert zwei", "102"}, {"einhundertzwei drei", "-"}, {"zwei drei", "-"},
                          {"hundert zwei", "102"}, {"tausend zwei", "1002"}, {"zwei und drei", "-"}});
  // With a comma, each scale from "tausend" to "trillionen" is kept as a word, since its count is
  // no whole number. Without one, this grammar takes just millions, milliards and billions and
  // declines "drei tausend", "drei billiarden" and "drei trillionen", which leaves them to a later
  // grammar in the chain. A zero before or after the comma is written out, so "null komma null" is
  // "0,0".
  check(decimal::parse, {{"zwei komma fünf millionen", "2,5 millionen"}, {"zwei komma fünf million", "2,5 million"}, {"zwei komma fünf milliarden", "2,5 milliarden"}, {"zwei komma fünf milliarde", "2,5 milliarde"}, {"zwei komma fünf billionen", "2,5 billionen"}, {"zwei komma fünf billion", "2,5 billion"}, {"zwei komma fünf billiarden", "2,5 billiarden"}, {"zwei komma fünf billiarde", "2,5 billiarde"}, {"zwei komma fünf trillionen", "2,5 trillionen"}, {"zwei komma fünf trillion", "2,5 trillion"}, {"zwei komma fünf tausend", "2,5 tausend"}, {"drei millionen", "3 millionen"}, {"drei million", "3 million"}, {"drei milliarden", "3 milliarden"}, {"drei milliarde", "3 milliarde"}, {"drei billionen", "3 billionen"}, {"drei billion", "3 billion"}, {"drei billiarden", "-"}, {"drei billiarde", "-"}, {"drei trillionen", "-"}, {"drei trillion", "-"}, {"drei tausend", "-"}, {"null komma null", "0,0"}, {"null komma eins", "0,1"}, {"null komma ein", "0,1"}, {"null komma zwei", "0,2"}, {"null komma drei", "0,3"}, {"null komma vier", "0,4"}, {"null komma fünf", "0,5"}, {"null komma sechs", "0,6"}, {"null komma sieben", "0,7"}, {"null komma acht", "0,8"}, {"null komma neun", "0,9"}});
}

}  // namespace
}  // namespace textnorm::itn::de
