// The embedded grammars of the languages other than English through the finite-state road.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/fst/Engine.h"
#include "textnorm/pipelines/Pipelines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace textnorm::grammars {
namespace {

std::string spoken(std::string_view text, std::string_view code) {
  return fst::normalize_lang(embedded_grammars(), text, code).value();
}

// Numbers as written digits against the words of another program (tools/make_number_word_tables.py).
class CardinalTable : public ::testing::TestWithParam<const char*> {};

TEST_P(CardinalTable, SaysEveryNumberAsTheTableDoes) {
  const std::string code = GetParam();
  std::ifstream table(std::string(QUILLORY_FIXTURES) + "/textnorm/cardinals_" + code + ".tsv");
  ASSERT_TRUE(table) << code;
  // Where the grammars follow the readers of spoken text rather than the table, and the table's
  // numbers in the shape of a Chinese or Spanish mobile number, said digit by digit.
  const std::map<std::string, std::string> differences{{"zh 1000000000000", "一万亿"},
                                                       {"es 690977741", "seis nueve cero nueve siete siete siete cuatro uno"},
                                                       {"zh 14801312870", "一四八零一三一二八七零"},
                                                       {"zh 18316303908", "一八三一六三零三九零八"}};
  std::string line;
  int rows = 0, wrong = 0;
  while (std::getline(table, line)) {
    const auto tab = line.find('\t');
    const std::string digits = line.substr(0, tab);
    const auto different = differences.find(code + " " + digits);
    const std::string words = different != differences.end() ? different->second : line.substr(tab + 1);
    // Ten or eleven digits in one run, not led by a zero and not round, are said digit by digit
    // in German, Spanish and French, before the grammars read them (pipelines' SpelledCodesTest).
    const bool telephoneRun = (digits.size() == 10 || digits.size() == 11) && digits.compare(digits.size() - 3, 3, "000") != 0 &&
                              (code == "de" || code == "es" || code == "fr");
    if (telephoneRun) continue;
    ++rows;
    const std::string said = spoken(digits, code);
    if (said != words && ++wrong <= 10) ADD_FAILURE() << code << " " << digits << ": " << said << " (table: " << words << ")";
  }
  EXPECT_GT(rows, 1000);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, CardinalTable, ::testing::Values("de", "es", "fr", "it", "ja", "zh"));

// Each row of a fixture of tests/fixtures/textnorm (language, written, said) said as it spells it.
void expectEveryRow(const std::string& file, int least) {
  std::ifstream table(std::string(QUILLORY_FIXTURES) + "/textnorm/" + file);
  ASSERT_TRUE(table) << file;
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto first = line.find('\t'), second = line.find('\t', first + 1);
    const std::string code = line.substr(0, first), written = line.substr(first + 1, second - first - 1);
    EXPECT_EQ(spoken(written, code), line.substr(second + 1)) << code << ": " << written;
    ++rows;
  }
  EXPECT_GT(rows, least) << file;
}

// Every unit and currency sign of every language after one and after two, and each currency's
// minor unit.
TEST(LanguageGrammars, SaysEveryUnitAndCurrency) { expectEveryRow("measures_and_money.tsv", 500); }

// A count agrees with each listed noun of either gender, and with a noun of each ending that
// tells a gender.
TEST(LanguageGrammars, CountsAgreeWithEveryListedNounAndEnding) { expectEveryRow("counted_nouns.tsv", 500); }

// Sentences with money, dates, times, measures, ordinals, decimals and signs; Japanese and
// Chinese joined without spaces.
TEST(LanguageGrammars, SpeakSentences) {
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> languages{
      {"es", {
                {"Tengo 25 manzanas.", "Tengo veinticinco manzanas."},
                {"Cuesta 5,50 € hoy.", "Cuesta cinco euros con cincuenta céntimos hoy."},
                {"Pagó 1 € y 0,01 €.", "Pagó un euro y un céntimo."},
                {"El 3 de marzo de 2024 llegó.", "El tres de marzo de dos mil veinticuatro llegó."},
                {"Nació el 15/08/1990.", "Nació el quince de agosto de mil novecientos noventa."},
                {"A las 10:30 empieza.", "A las diez y treinta empieza."},
                {"Abre a las 9h.", "Abre a las nueve."},
                {"Son 1.234.567 personas.", "Son un millón doscientas treinta y cuatro mil quinientas sesenta y siete personas."},
                {"Hace -5 grados.", "Hace menos cinco grados."},
                {"Mide 3,14 km.", "Mide tres coma catorce kilómetros."},
                {"Pesa 1 kg.", "Pesa un kilogramo."},
                {"El 1º y la 2ª.", "El primero y la segunda."},
                {"Un 50 % más.", "Un cincuenta por ciento más."},
                {"Corre a 120 km/h.", "Corre a ciento veinte kilómetros por hora."},
                {"Gana $1.000.000.", "Gana un millón de dólares."},
                {"Hay 21000 votos.", "Hay veintiún mil votos."},
                {"Cuesta 100 €.", "Cuesta cien euros."},
                {"Vale 0,05 €.", "Vale cinco céntimos."},
                {"El 007 llegó.", "El cero cero siete llegó."},
                {"Llegó el 1 de mayo.", "Llegó el primero de mayo."},
            }},
      {"fr", {
                {"Il a 3 ans.", "Il a trois ans."},
                {"Il a 200 000 euros.", "Il a deux cent mille euros."},
                {"Le 1er mars 2024 à 10h30.", "Le premier mars deux mille vingt-quatre à dix heures trente."},
                {"Il fait -3 °C.", "Il fait moins trois degrés Celsius."},
                {"Elle court 3,5 km.", "Elle court trois virgule cinq kilomètres."},
                {"Le 21/07/1969.", "Le vingt et un juillet mille neuf cent soixante-neuf."},
                {"Ça coûte 5,50 €.", "Ça coûte cinq euros et cinquante centimes."},
                {"Ça coûte 1 €.", "Ça coûte un euro."},
                {"Rendez-vous à 9:00.", "Rendez-vous à neuf heures."},
                {"Il y a 71 élèves.", "Il y a soixante et onze élèves."},
                {"C'est la 2e fois.", "C'est la deuxième fois."},
                {"Il a 1 000 000 $.", "Il a un million de dollars."},
                {"Un litre, 1 l, et 2 l.", "Un litre, un litre, et deux litres."},
                {"Il est 0h15.", "Il est zéro heure quinze."},
                {"Un prix de 99,99 €.", "Un prix de quatre-vingt-dix-neuf euros et quatre-vingt-dix-neuf centimes."},
                {"Un taux de 5 %.", "Un taux de cinq pour cent."},
                {"La 1re place.", "La première place."},
                {"Le 14 juillet 1789.", "Le quatorze juillet mille sept cent quatre-vingt-neuf."},
                {"Il mesure 80 cm.", "Il mesure quatre-vingts centimètres."},
                {"Il vend 200 livres.", "Il vend deux cents livres."},
            }},
      {"de", {
                {"Ich habe 21 Äpfel.", "Ich habe einundzwanzig Äpfel."},
                {"Das kostet 5,50 €.", "Das kostet fünf Euro und fünfzig Cent."},
                {"Am 3. März 2024 um 10:30 Uhr.", "Am dritten März zweitausendvierundzwanzig um zehn Uhr dreißig."},
                {"Es sind -5 °C.", "Es sind minus fünf Grad Celsius."},
                {"Er läuft 42,195 km.", "Er läuft zweiundvierzig Komma eins neun fünf Kilometer."},
                {"Am 24.12.2023 ist Weihnachten.", "Am vierundzwanzigsten Dezember zweitausenddreiundzwanzig ist Weihnachten."},
                {"Das kostet 1 €.", "Das kostet ein Euro."},
                {"Um 8 Uhr beginnt es.", "Um acht Uhr beginnt es."},
                {"Es wohnen 1.000.000 Menschen hier.", "Es wohnen eine Million Menschen hier."},
                {"Es sind 101 Dalmatiner.", "Es sind einhunderteins Dalmatiner."},
                {"Er wiegt 80 kg.", "Er wiegt achtzig Kilogramm."},
                {"Zu 100 % sicher.", "Zu einhundert Prozent sicher."},
                {"Mit 120 km/h.", "Mit einhundertzwanzig Kilometer pro Stunde."},
                {"Im Jahr 1999 war es.", "Im Jahr neunzehnhundertneunundneunzig war es."},
                {"Am 1. Mai.", "Am ersten Mai."},
                {"Es kostet 19,99 $.", "Es kostet neunzehn Dollar und neunundneunzig Cent."},
                {"Es sind 17 Grad.", "Es sind siebzehn Grad."},
                {"Er kam um 23:59.", "Er kam um dreiundzwanzig Uhr neunundfünfzig."},
                {"Sie hat 2 l Wasser.", "Sie hat zwei Liter Wasser."},
                {"Es sind 1001 Nächte.", "Es sind eintausendeins Nächte."},
            }},
      {"it", {
                {"Ha 3 figli.", "Ha tre figli."},
                {"Ho 23 mele.", "Ho ventitré mele."},
                {"Costa 5,50 €.", "Costa cinque euro e cinquanta centesimi."},
                {"Il 3 marzo 2024 alle 10:30.", "Il tre marzo duemilaventiquattro alle dieci e trenta."},
                {"Apre alle 1:15 e chiude alle 0:30.", "Apre alle una e quindici e chiude alle zero e trenta."},
                {"Fa -5 °C.", "Fa meno cinque gradi Celsius."},
                {"Corre 3,5 km.", "Corre tre virgola cinque chilometri."},
                {"Sono 1.100 euro.", "Sono millecento euro."},
                {"Il 25/04/1945.", "Il venticinque aprile millenovecentoquarantacinque."},
                {"Costa 1 €.", "Costa un euro."},
                {"La 1ª volta e il 2º posto.", "La prima volta e il secondo posto."},
                {"Sono 100.100 persone.", "Sono centomila cento persone."},
                {"Sono 1.000.000 di abitanti.", "Sono un milione di abitanti."},
                {"Pesa 80 kg.", "Pesa ottanta chilogrammi."},
                {"Il 50 % in più.", "Il cinquanta per cento in più."},
                {"A 130 km/h.", "A centotrenta chilometri orari."},
                {"Alle 8:00.", "Alle otto."},
                {"Costa 0,99 €.", "Costa novantanove centesimi."},
                {"Sono 3 libri.", "Sono tre libri."},
                {"Il 1 maggio.", "Il primo maggio."},
                {"Sono 2000000000 di euro.", "Sono due miliardi di euro."},
            }},
      {"ja", {
                {"2024年3月5日(火)に来た。", "二千二十四年三月五日火曜日に来た。"},
                {"100円です。", "百円です。"},
                {"5.5ドルです。", "五点五ドルです。"},
                {"10:30に会う。", "十時三十分に会う。"},
                {"50%です。", "五十パーセントです。"},
                {"第1回です。", "第一回です。"},
                {"12345人です。", "一万二千三百四十五人です。"},
                {"-5度です。", "マイナス五度です。"},
                {"3.14です。", "三点一四です。"},
                {"1,000,000円", "百万円"},
                {"5kmを走る。", "五キロメートルを走る。"},
                {"2024-03-05です。", "二千二十四年三月五日です。"},
                {"1番目です。", "一番目です。"},
                {"3月5日です。", "三月五日です。"},
                {"80kgです。", "八十キログラムです。"},
                {"0時5分", "零時五分"},
                {"100000000人", "一億人"},
                {"1兆円", "一兆円"},
                {"¥1,500", "千五百円"},
                {"20℃", "二十度"},
            }},
      {"zh", {
                {"2024年3月5日下午", "二零二四年三月五日下午"},
                {"我1998年出生", "我一九九八年出生"},
                {"2024年", "二零二四年"},
                {"过了10年", "过了十年"},
                {"过了999年", "过了九百九十九年"},
                {"比分3:1", "比分三比一"},
                {"12:30开会", "十二点三十分开会"},
                {"¥12.50", "十二点五元"},
                {"100005元", "十万零五元"},
                {"50%", "百分之五十"},
                {"第1名", "第一名"},
                {"10010人", "一万零一十人"},
                {"-5度", "负五度"},
                {"3.14", "三点一四"},
                {"2024-03-05", "二零二四年三月五日"},
                {"5km", "五公里"},
                {"1,000,000元", "一百万元"},
                {"$3", "三美元"},
                {"€0.99", "零点九九欧元"},
                {"3月5号", "三月五日"},
                {"100000001", "一亿零一"},
                {"24:00", "二十四点零分"},
                {"100005000", "一亿五千"},
                {"10人", "十人"},
                {"0.5公斤", "零点五公斤"},
            }},
      {"hi", {
                {"मेरे पास 25 आम हैं।", "मेरे पास पच्चीस आम हैं।"},
                {"₹500 दीजिए।", "पाँच सौ रुपये दीजिए।"},
                {"15/08/2024 को।", "पंद्रह अगस्त दो हज़ार चौबीस को।"},
                {"10:30 बजे।", "दस बजकर तीस मिनट।"},
                {"कुल १,२५,००० लोग।", "कुल एक लाख पच्चीस हज़ार लोग।"},
                {"-5 डिग्री।", "ऋण पाँच डिग्री।"},
                {"3.14 है।", "तीन दशमलव एक चार है।"},
                {"5 km दूर।", "पाँच किलोमीटर दूर।"},
                {"1 km दूर।", "एक किलोमीटर दूर।"},
                {"10 बजे।", "दस बजे।"},
                {"1,00,00,000 रुपये।", "एक करोड़ रुपये।"},
                {"100000 लोग।", "एक लाख लोग।"},
                {"50% छूट।", "पचास प्रतिशत छूट।"},
                {"पहला 1ला है।", "पहला पहला है।"},
                {"$5 दीजिए।", "पाँच डॉलर दीजिए।"},
                {"₹1 दीजिए।", "एक रुपया दीजिए।"},
                {"2 kg आटा।", "दो किलोग्राम आटा।"},
                {"15 अगस्त 1947 को।", "पंद्रह अगस्त उन्नीस सौ सैंतालीस को।"},
                {"0.5 लीटर", "शून्य दशमलव पाँच लीटर"},
                {"999 लोग।", "नौ सौ निन्यानवे लोग।"},
            }},
  };
  for (const auto& [code, sentences] : languages) {
    for (const auto& [written, said] : sentences) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
  }
}

// A Spanish count agrees with the noun after it, a unit's or a currency's too: a last one is "un"
// ("veintiún") before a masculine noun, "una" before a feminine one (by its ending, or listed
// where the ending misleads: "días", "veces"), and the hundreds from 200 are feminine before a
// feminine noun wherever they stand ("doscientas mil pesetas") but before a million, which they
// count ("doscientos millones de pesetas"); before no noun a count is said as counted. Each form
// in each frame.
TEST(LanguageGrammars, SpanishCountsAgreeWithTheirNoun) {
  struct Form {
    const char *written, *counted, *masculine, *feminine;
  };
  const Form forms[] = {
      {"1", "uno", "un", "una"},
      {"21", "veintiuno", "veintiún", "veintiuna"},
      {"31", "treinta y uno", "treinta y un", "treinta y una"},
      {"91", "noventa y uno", "noventa y un", "noventa y una"},
      {"101", "ciento uno", "ciento un", "ciento una"},
      {"1001", "mil uno", "mil un", "mil una"},
      {"1.021", "mil veintiuno", "mil veintiún", "mil veintiuna"},
      {"1.000.001", "un millón uno", "un millón un", "un millón una"},
      // Counts that do not end in one are said alike before any noun.
      {"11", "once", "once", "once"},
      {"111", "ciento once", "ciento once", "ciento once"},
      {"25", "veinticinco", "veinticinco", "veinticinco"},
      {"21000", "veintiún mil", "veintiún mil", "veintiuna mil"},
      {"21.000", "veintiún mil", "veintiún mil", "veintiuna mil"},
      {"31.000", "treinta y un mil", "treinta y un mil", "treinta y una mil"},
      {"101.000", "ciento un mil", "ciento un mil", "ciento una mil"},
      {"201.000", "doscientos un mil", "doscientos un mil", "doscientas una mil"},
      {"1.021.000", "un millón veintiún mil", "un millón veintiún mil", "un millón veintiuna mil"},
      {"21.000.000", "veintiún millones", "veintiún millones de", "veintiún millones de"},
      {"200", "doscientos", "doscientos", "doscientas"},
      {"300", "trescientos", "trescientos", "trescientas"},
      {"400", "cuatrocientos", "cuatrocientos", "cuatrocientas"},
      {"500", "quinientos", "quinientos", "quinientas"},
      {"600", "seiscientos", "seiscientos", "seiscientas"},
      {"700", "setecientos", "setecientos", "setecientas"},
      {"800", "ochocientos", "ochocientos", "ochocientas"},
      {"900", "novecientos", "novecientos", "novecientas"},
      {"201", "doscientos uno", "doscientos un", "doscientas una"},
      {"999", "novecientos noventa y nueve", "novecientos noventa y nueve", "novecientas noventa y nueve"},
      {"1.200", "mil doscientos", "mil doscientos", "mil doscientas"},
      {"200.000", "doscientos mil", "doscientos mil", "doscientas mil"},
      {"500.300", "quinientos mil trescientos", "quinientos mil trescientos", "quinientas mil trescientas"},
      {"1.500.000", "un millón quinientos mil", "un millón quinientos mil", "un millón quinientas mil"},
      {"200.000.000", "doscientos millones", "doscientos millones de", "doscientos millones de"},
      {"300.000.000.000", "trescientos mil millones", "trescientos mil millones de", "trescientos mil millones de"},
      {"200.500.000", "doscientos millones quinientos mil", "doscientos millones quinientos mil",
       "doscientos millones quinientas mil"},
      {"100", "cien", "cien", "cien"},
      {"150", "ciento cincuenta", "ciento cincuenta", "ciento cincuenta"},
  };
  enum Slot { kCounted, kMasculine, kFeminine };
  struct Frame {
    const char *before, *one, *many, *after;  // the noun after a count of one and of more
    const char *saidOne, *saidMany;           // the noun as said
    Slot slot;
  };
  const Frame frames[] = {
      {"Tengo ", "año", "años", ".", "año", "años", kMasculine},
      {"Hace ", "día", "días", " ya.", "día", "días", kMasculine},
      {"Son ", "persona", "personas", ".", "persona", "personas", kFeminine},
      {"", "canción", "canciones", " suenan", "canción", "canciones", kFeminine},
      {"Lo vi ", "vez", "veces", ".", "vez", "veces", kFeminine},
      {"Pesa ", "kg", "kg", ".", "kilogramo", "kilogramos", kMasculine},
      {"Pesa ", "t", "t", " hoy.", "tonelada", "toneladas", kFeminine},
      {"Cuesta ", "€", "€", ".", "euro", "euros", kMasculine},
      {"Cuesta ", "£", "£", ".", "libra", "libras", kFeminine},
      // No noun after the count: a mark, a word that is no noun, a capital.
      {"Tengo ", "", "", ".", "", "", kCounted},
      {"El ", "es", "es", " mío.", "es", "es", kCounted},
      {"Ganó ", "a", "a", " cero.", "a", "a", kCounted},
      {"Vi ", "Años", "Años", ".", "Años", "Años", kCounted},
  };
  for (const auto& form : forms) {
    const bool one = std::string(form.written) == "1";
    for (const auto& frame : frames) {
      const std::string noun = one ? frame.one : frame.many, said = one ? frame.saidOne : frame.saidMany;
      const std::string count = frame.slot == kCounted ? form.counted : frame.slot == kMasculine ? form.masculine : form.feminine;
      const std::string gap = noun.empty() ? "" : " ";
      EXPECT_EQ(spoken(frame.before + std::string(form.written) + gap + noun + frame.after, "es"),
                frame.before + count + gap + said + frame.after)
          << form.written << " " << noun;
    }
  }
  // A count of more than one counts only a plural or a listed noun; hours are feminine.
  EXPECT_EQ(spoken("Los 21 llegaron.", "es"), "Los veintiuno llegaron.");
  EXPECT_EQ(spoken("Son 21 mil.", "es"), "Son veintiún mil.");
  // "mil" written as a word after a count: the hundreds agree with the noun after it.
  EXPECT_EQ(spoken("Son 200 mil pesetas.", "es"), "Son doscientas mil pesetas.");
  EXPECT_EQ(spoken("Son 200 mil años.", "es"), "Son doscientos mil años.");
  EXPECT_EQ(spoken("A las 21:30 llega.", "es"), "A las veintiuna y treinta llega.");
  EXPECT_EQ(spoken("Es 0,21 €.", "es"), "Es veintiún céntimos.");
  EXPECT_EQ(spoken("Es 0,01 €.", "es"), "Es un céntimo.");
}

// A long text of one unit over and over: its path costs fall (or rise) by about one a byte, far
// past what a float tells apart at a thousandth, yet every unit reads as it does alone, as far
// into the text as it comes (each count past the point where the costs are first lowered, the
// longer ones past 2^15).
TEST(LanguageGrammars, EveryUnitOfALongTextReadsAsItDoesAlone) {
  const struct {
    const char *code, *unit;
    std::size_t times;
  } cases[] = {
      {"es", "21 libras ", 470},
      {"es", "21 libras ", 4096},
      {"es", "21 libras el 1 de mayo ", 2672},
      {"it", "21 sterline il 1º maggio ", 2364},
      {"fr", "21 livres sterling 1er mai ", 2400},
  };
  for (const auto& c : cases) {
    const std::string alone = spoken(c.unit, c.code);
    std::string text, expected;
    for (std::size_t k = 0; k < c.times; ++k) {
      text += c.unit;
      expected += (k == 0 ? "" : " ") + alone;
    }
    const std::string read = spoken(text, c.code);
    EXPECT_EQ(read.size(), expected.size()) << c.code << " \"" << c.unit << "\" x " << c.times;
    // The first unit that reads otherwise.
    std::size_t at = 0;
    while (at < read.size() && at < expected.size() && read[at] == expected[at]) ++at;
    EXPECT_EQ(read.substr(at, 80), expected.substr(at, 80))
        << c.code << " \"" << c.unit << "\" x " << c.times << ", byte " << at << " of the reading";
  }
}

// A Spanish number of thousands that ends in one reads alike written with digits and with "mil":
// "veintiuna mil personas", "veintiún mil años". Each number in both spellings before a noun of
// each gender, a unit's and a currency's, in each frame.
TEST(LanguageGrammars, SpanishThousandsEndingInOneReadAlikeInBothSpellings) {
  struct Form {
    const char *digits, *worded, *masculine, *feminine;
  };
  const Form forms[] = {
      {"21.000", "21 mil", "veintiún mil", "veintiuna mil"},
      {"31.000", "31 mil", "treinta y un mil", "treinta y una mil"},
      {"41.000", "41 mil", "cuarenta y un mil", "cuarenta y una mil"},
      {"201.000", "201 mil", "doscientos un mil", "doscientas una mil"},
      {"521.000", "521 mil", "quinientos veintiún mil", "quinientas veintiuna mil"},
  };
  struct Noun {
    const char *written, *said;
    bool feminine;
  };
  const Noun nouns[] = {{"personas", "personas", true},  {"pesetas", "pesetas", true}, {"horas", "horas", true},
                        {"años", "años", false},         {"días", "días", false},      {"libros", "libros", false}};
  const std::pair<const char*, const char*> frames[] = {{"Vinieron ", "."}, {"", " hoy"}, {"Con ", ", basta."}};
  for (const auto& form : forms) {
    for (const auto& noun : nouns) {
      for (const auto& [before, after] : frames) {
        const std::string said = before + std::string(noun.feminine ? form.feminine : form.masculine) + " " + noun.said + after;
        for (const char* written : {form.digits, form.worded}) {
          EXPECT_EQ(spoken(before + std::string(written) + " " + noun.written + after, "es"), said) << written << " " << noun.written;
        }
      }
    }
  }
}

// The whole part of a Spanish decimal agrees with a feminine noun, unit or currency name after it
// ("doscientas coma cinco toneladas", "una coma cinco horas"), and is said whole before a
// masculine one ("uno coma cinco kilómetros"); its digits after the mark stay as counted. Each
// decimal before each noun and unit of either gender, in each frame; two digits after the mark
// before a currency's name are its minor unit, the amount money agreeing the same way.
TEST(LanguageGrammars, SpanishDecimalsAgreeWithAFeminineNoun) {
  struct Form {
    const char *written, *masculine, *feminine;
  };
  const Form forms[] = {
      {"1,5", "uno coma cinco", "una coma cinco"},
      {"21,5", "veintiuno coma cinco", "veintiuna coma cinco"},
      {"31,25", "treinta y uno coma veinticinco", "treinta y una coma veinticinco"},
      {"200,5", "doscientos coma cinco", "doscientas coma cinco"},
      {"500,25", "quinientos coma veinticinco", "quinientas coma veinticinco"},
      {"1.200,5", "mil doscientos coma cinco", "mil doscientas coma cinco"},
      {"201,21", "doscientos uno coma veintiuno", "doscientas una coma veintiuno"},
      {"2,5", "dos coma cinco", "dos coma cinco"},
  };
  struct Noun {
    const char *written, *said;
    bool feminine;
  };
  const Noun nouns[] = {{"toneladas", "toneladas", true}, {"t", "toneladas", true}, {"horas", "horas", true},
                        {"h", "horas", true},             {"libras", "libras", true}, {"kilómetros", "kilómetros", false},
                        {"km", "kilómetros", false},      {"años", "años", false},    {"euros", "euros", false}};
  const std::map<std::string, std::string> money{
      {"31,25 libras", "treinta y una libras con veinticinco peniques"}, {"31,25 euros", "treinta y un euros con veinticinco céntimos"},
      {"500,25 libras", "quinientas libras con veinticinco peniques"},   {"500,25 euros", "quinientos euros con veinticinco céntimos"},
      {"201,21 libras", "doscientas una libras con veintiún peniques"},  {"201,21 euros", "doscientos un euros con veintiún céntimos"}};
  const std::pair<const char*, const char*> frames[] = {{"Pesa ", "."}, {"", " hoy"}, {"Con ", ", basta."}};
  for (const auto& form : forms) {
    for (const auto& noun : nouns) {
      const std::string written = std::string(form.written) + " " + noun.written;
      const auto amount = money.find(written);
      const std::string said = amount != money.end() ? amount->second : std::string(noun.feminine ? form.feminine : form.masculine) + " " + noun.said;
      for (const auto& [before, after] : frames) {
        EXPECT_EQ(spoken(before + written + after, "es"), before + said + after) << written;
      }
    }
  }
}

// The name of a currency or unit written with a capital first letter, where nouns are written
// without one, is counted as the name is ("vingt et une Livres sterling", "veintiuna Libras");
// "Livres" alone is the book, as "livres" is. Each name of each gender in each frame.
TEST(LanguageGrammars, CapitalisedCurrencyAndUnitNamesAreCounted) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases{
      {"fr", "21 Livres sterling", "vingt et une Livres sterling"}, {"fr", "1 Livre sterling", "une Livre sterling"},
      {"fr", "21 Minutes", "vingt et une Minutes"}, {"fr", "21 Secondes", "vingt et une Secondes"}, {"fr", "21 Tonnes", "vingt et une Tonnes"},
      {"fr", "1 Minute", "une Minute"}, {"fr", "21 Euros", "vingt et un Euros"},
      {"fr", "1 Dollar", "un Dollar"}, {"fr", "21 Kilomètres", "vingt et un Kilomètres"}, {"fr", "21 Livres", "vingt et un Livres"},
      {"es", "21 Libras", "veintiuna Libras"}, {"es", "1 Libra", "una Libra"}, {"es", "21 Horas", "veintiuna Horas"},
      {"es", "21 Toneladas", "veintiuna Toneladas"}, {"es", "21 Hectáreas", "veintiuna Hectáreas"},
      {"es", "21 Euros", "veintiún Euros"}, {"es", "1 Dólar", "un Dólar"}, {"es", "21 Kilómetros", "veintiún Kilómetros"},
      {"it", "1 Sterlina", "una Sterlina"}, {"it", "1 Tonnellata", "una Tonnellata"}, {"it", "1 Ora", "un'Ora"},
      {"it", "1 Dollaro", "un Dollaro"}, {"it", "21 Euro", "ventun Euro"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", "."}, {"Son ", " hoy."}, {"Con ", ", basta."}};
  for (const auto& [code, written, said] : cases) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string(written) + after, code), before + std::string(said) + after) << code << ": " << written;
    }
  }
}

// Each Spanish count that ends in one before each noun, in the singular after one and the plural
// after the others, in each frame: the masculine or the feminine form of the count by the noun.
struct SpanishNoun {
  const char *one, *many;
  bool masculine;
};
void expectSpanishCountsAgree(std::initializer_list<SpanishNoun> nouns,
                              std::initializer_list<std::pair<const char*, const char*>> frames) {
  struct Form {
    const char *written, *masculine, *feminine;
  };
  const Form forms[] = {{"1", "un", "una"},           {"21", "veintiún", "veintiuna"},
                        {"31", "treinta y un", "treinta y una"}, {"41", "cuarenta y un", "cuarenta y una"},
                        {"101", "ciento un", "ciento una"},       {"1001", "mil un", "mil una"}};
  for (const auto& form : forms) {
    const bool one = std::string(form.written) == "1";
    for (const auto& noun : nouns) {
      const std::string word = one ? noun.one : noun.many;
      for (const auto& [before, after] : frames) {
        EXPECT_EQ(spoken(before + std::string(form.written) + " " + word + after, "es"),
                  before + std::string(noun.masculine ? form.masculine : form.feminine) + " " + word + after)
            << form.written << " " << word;
      }
    }
  }
}

// A Spanish noun in "-a" is masculine where it has a Greek masculine ending ("-ema", "-grama",
// "-gma", "-isma", "-asma", "-oma", "-orama", "-drama"), names a person of either gender ("-ista",
// "-crata", "-iatra", "-nauta", "-ópata", "-ólatra", "-icida") or is listed ("cometa", "tranvía",
// "colega"), and feminine where it is listed as an exception to those endings ("crema", "goma",
// "paloma", "lista", "revista"). Each count that ends in one, each noun, in the singular and the
// plural, in each frame.
TEST(LanguageGrammars, SpanishMasculineNounsInAAreToldByTheirEndingOrAList) {
  expectSpanishCountsAgree(
      {
          {"esquema", "esquemas", true},      {"dilema", "dilemas", true},     {"teorema", "teoremas", true},
          {"diagrama", "diagramas", true},    {"telegrama", "telegramas", true}, {"dogma", "dogmas", true},
          {"enigma", "enigmas", true},        {"prisma", "prismas", true},     {"fantasma", "fantasmas", true},
          {"axioma", "axiomas", true},        {"síntoma", "síntomas", true},   {"diploma", "diplomas", true},
          {"panorama", "panoramas", true},    {"drama", "dramas", true},       {"cometa", "cometas", true},
          {"tranvía", "tranvías", true},      {"pirata", "piratas", true},     {"koala", "koalas", true},
          {"crema", "cremas", false},         {"yema", "yemas", false},        {"goma", "gomas", false},
          {"broma", "bromas", false},         {"paloma", "palomas", false},    {"cama", "camas", false},
          {"rama", "ramas", false},           {"trama", "tramas", false},      {"cataplasma", "cataplasmas", false},
          {"turista", "turistas", true},      {"artista", "artistas", true},   {"periodista", "periodistas", true},
          {"demócrata", "demócratas", true},  {"pediatra", "pediatras", true}, {"astronauta", "astronautas", true},
          {"psicópata", "psicópatas", true},  {"idólatra", "idólatras", true}, {"homicida", "homicidas", true},
          {"insecticida", "insecticidas", true}, {"herbicida", "herbicidas", true}, {"colega", "colegas", true},
          {"espía", "espías", true},          {"idiota", "idiotas", true},     {"patriota", "patriotas", true},
          {"compatriota", "compatriotas", true}, {"hipócrita", "hipócritas", true}, {"camarada", "camaradas", true},
          {"políglota", "políglotas", true},
          {"lista", "listas", false},         {"pista", "pistas", false},      {"vista", "vistas", false},
          {"revista", "revistas", false},     {"entrevista", "entrevistas", false}, {"conquista", "conquistas", false},
          {"reconquista", "reconquistas", false}, {"autopista", "autopistas", false}, {"arista", "aristas", false},
          {"amatista", "amatistas", false},   {"pelota", "pelotas", false},    {"gota", "gotas", false},
      },
      {{"Hay ", "."}, {"", " bastan."}, {"Con ", ", nada más."}});
}

// A Spanish feminine noun whose first syllable is a stressed "a" (written "á" or "há", or "a" or
// "ha" before one syllable more that ends in a vowel, "n" or "s") takes "un" right after a count
// of one ("un águila", "un aula", "un hacha"). An adjective before it ("una alta montaña", "una
// gran águila"), an unstressed "a" ("una amiga", "una aldea", "una arena"), women and the names
// of letters ("una árbitra", "una hache") keep "una"; counts of more than one agree as before.
// Each noun in each frame.
TEST(LanguageGrammars, SpanishFeminineNounsOfAStressedATakeUn) {
  const std::vector<std::pair<const char*, const char*>> nouns{
      {"águila", "un"},       {"área", "un"},     {"ánfora", "un"},  {"hacha", "un"},   {"hada", "un"},
      {"hambre", "un"},       {"agua", "un"},     {"aula", "un"},    {"alma", "un"},    {"arma", "un"},
      {"ancla", "un"},        {"ansia", "un"},    {"aria", "un"},    {"ave", "un"},     {"haba", "un"},
      {"águila real", "un"},  {"alta montaña", "una"}, {"gran águila", "una"}, {"amiga", "una"}, {"aldea", "una"},
      {"arena", "una"},       {"harina", "una"},  {"hamaca", "una"}, {"árbitra", "una"}, {"hache", "una"},
      {"casa", "una"},        {"ala", "un"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"Vi ", " ayer."}, {"", " basta."}, {"Con ", ", nada más."}};
  for (const auto& [noun, count] : nouns) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + noun + after, "es"), before + std::string(count) + " " + noun + after) << noun;
    }
  }
  EXPECT_EQ(spoken("Vi 2 águilas.", "es"), "Vi dos águilas.");
  EXPECT_EQ(spoken("Vi 21 águilas.", "es"), "Vi veintiuna águilas.");
  EXPECT_EQ(spoken("Vi 1 o 2 águilas.", "es"), "Vi una o dos águilas.");
}

// A Spanish noun not in "-a" is feminine by its ending ("-ie", "-ez", "-triz", "-ción", "-sión",
// "-gión", "-nión", "-xión", "-dad", "-tad", "-tud", "-umbre", "-sis", "-itis", "-polis") or where
// it is listed ("clave", "labor", "tos", "pelvis"), and masculine otherwise ("taxis", the plural
// of "taxi", "tenis"), and where an ending's exception is listed ("pie", "pez", "juez",
// "análisis"); a feminine noun of a stressed "a" takes "un" after
// one alone. Each count that ends in one, each noun, in the singular and the plural, in each
// frame.
TEST(LanguageGrammars, SpanishNounsNotInAAreToldByTheirEndingOrAList) {
  expectSpanishCountsAgree(
      {
          // by their ending
          {"especie", "especies", false},   {"serie", "series", false},       {"superficie", "superficies", false},
          {"estupidez", "estupideces", false}, {"nuez", "nueces", false},    {"actriz", "actrices", false},
          {"cicatriz", "cicatrices", false}, {"canción", "canciones", false}, {"misión", "misiones", false},
          {"religión", "religiones", false}, {"unión", "uniones", false},    {"conexión", "conexiones", false},
          {"ciudad", "ciudades", false},     {"libertad", "libertades", false}, {"virtud", "virtudes", false},
          {"costumbre", "costumbres", false}, {"crisis", "crisis", false},    {"apendicitis", "apendicitis", false},
          {"metrópolis", "metrópolis", false}, {"pelvis", "pelvis", false},
          // listed
          {"clave", "claves", false},        {"labor", "labores", false},     {"virgen", "vírgenes", false},
          {"tos", "toses", false},           {"pirámide", "pirámides", false}, {"catástrofe", "catástrofes", false},
          {"hélice", "hélices", false},      {"fiebre", "fiebres", false},    {"sede", "sedes", false},
          {"serpiente", "serpientes", false}, {"nieve", "nieves", false},     {"noche", "noches", false},
          // the endings' masculine exceptions, and masculine by no ending
          {"pie", "pies", true},             {"pez", "peces", true},          {"juez", "jueces", true},
          {"iris", "iris", true},            {"análisis", "análisis", true},  {"camión", "camiones", true},
          {"avión", "aviones", true},        {"lápiz", "lápices", true},      {"coche", "coches", true},
          {"país", "países", true},          {"árbol", "árboles", true},      {"taxi", "taxis", true},
          {"kiwi", "kiwis", true},           {"tenis", "tenis", true},
          // masculine in "-a"
          {"día", "días", true},             {"problema", "problemas", true}, {"sistema", "sistemas", true},
          {"tema", "temas", true},           {"planeta", "planetas", true},   {"mapa", "mapas", true},
      },
      {{"Hay ", "."}, {"Vimos ", " ayer."}, {"Tengo ", " aquí."}, {"Más de ", " bastan."}, {"", " bastan."}});
  // A feminine noun of a stressed "a" takes "un" after one alone, whatever tells its gender.
  const std::pair<const char*, const char*> stressed[] = {
      {"Hay 1 ave.", "Hay un ave."}, {"Hay 21 aves.", "Hay veintiuna aves."}, {"Bebí 1 agua.", "Bebí un agua."},
      {"Tengo 1 hambre.", "Tengo un hambre."}};
  for (const auto& [written, said] : stressed) EXPECT_EQ(spoken(written, "es"), said) << written;
}

// Counts joined by a comma or a joining word before one noun, unit or currency agree with it as
// the last count does: "una o dos plazas", "vingt et une ou vingt-deux pommes", "eine oder zwei
// Katzen". Spanish and Italian cut a masculine count short right before its noun only ("uno o
// dos días", "uno o due anni"), Italian a longer count's "-tuno" too ("ventuno o ventidue case");
// German says "ein" ("ein oder zwei Tage"). A plural has its singular's gender, found by changing
// it back to a listed noun or compound part (German "Nächte", "Großstädte", "Mütter", "Nummern";
// Italian "notti", "leoni"), or by a plural ending ("Studenten", "Touristen" after three letters
// or more; "stazioni", "abitudini"). Each joined form before each noun of each gender, in each
// frame; before no noun the counts are said as counted.
TEST(LanguageGrammars, CountsJoinedBeforeOneNounAgreeWithIt) {
  struct Joined {
    const char *written, *masculine, *feminine;
  };
  struct Noun {
    const char *written, *said;
    bool masculine;
  };
  struct Language {
    const char* code;
    std::vector<Joined> joined;
    std::vector<Noun> nouns;
    std::vector<std::pair<const char*, const char*>> counted;  // no noun after the counts
  };
  const std::vector<Language> languages{
      {"es",
       {{"1 o 2", "uno o dos", "una o dos"}, {"1 ó 2", "uno ó dos", "una ó dos"}, {"1 y 2", "uno y dos", "una y dos"},
        {"1 a 2", "uno a dos", "una a dos"}, {"21 o 22", "veintiuno o veintidós", "veintiuna o veintidós"},
        {"31 u 8", "treinta y uno u ocho", "treinta y una u ocho"}, {"1, 2 o 3", "uno, dos o tres", "una, dos o tres"},
        {"200 o 300", "doscientos o trescientos", "doscientas o trescientas"},
        {"1.500 y 2.000", "mil quinientos y dos mil", "mil quinientas y dos mil"}},
       {{"plazas", "plazas", false}, {"días", "días", true}, {"personas", "personas", false}, {"km", "kilómetros", true},
        {"h", "horas", false}, {"€", "euros", true}, {"£", "libras", false}},
       {{"Ganó 1 a 0.", "Ganó uno a cero."}, {"Tengo 1 o dos.", "Tengo uno o dos."}, {"Son 1 o 2.", "Son uno o dos."}}},
      {"fr",
       {{"1 ou 2", "un ou deux", "une ou deux"}, {"1 et 2", "un et deux", "une et deux"}, {"1 à 2", "un à deux", "une à deux"},
        {"21 ou 22", "vingt et un ou vingt-deux", "vingt et une ou vingt-deux"}, {"1, 2 ou 3", "un, deux ou trois", "une, deux ou trois"}},
       {{"pommes", "pommes", false}, {"jours", "jours", true}, {"heures", "heures", false}, {"km", "kilomètres", true},
        {"min", "minutes", false}, {"€", "euros", true}, {"£", "livres", false}, {"livres", "livres", true},
        {"livres sterling", "livres sterling", false}},
       {{"Il a 1 ou 2.", "Il a un ou deux."}}},
      {"it",
       {{"1 o 2", "uno o due", "una o due"}, {"1 e 2", "uno e due", "una e due"}, {"1 a 2", "uno a due", "una a due"},
        {"21 o 22", "ventuno o ventidue", "ventuno o ventidue"}, {"1, 2 o 3", "uno, due o tre", "una, due o tre"}},
       {{"case", "case", false}, {"anni", "anni", true}, {"ore", "ore", false}, {"studenti", "studenti", true},
        {"km", "chilometri", true}, {"h", "ore", false}, {"€", "euro", true}, {"£", "sterline", false},
        {"notti", "notti", false}, {"chiavi", "chiavi", false}, {"stazioni", "stazioni", false},
        {"abitudini", "abitudini", false}, {"attrici", "attrici", false}, {"leoni", "leoni", true},
        {"satelliti", "satelliti", true}, {"giorni", "giorni", true},
        // a plural in "-i" of a listed feminine in "-e" and of a masculine in "-o", by the
        // more common of the two; and of unlisted nouns in "-e", masculine
        {"morti", "morti", true}, {"saluti", "saluti", true}, {"moli", "moli", true}, {"nevi", "nevi", true},
        {"parti", "parti", false}, {"menti", "menti", false}, {"arti", "arti", false}, {"croci", "croci", false},
        {"fiori", "fiori", true}, {"colori", "colori", true}, {"giornali", "giornali", true}, {"ponti", "ponti", true}},
       {{"Sono 1 o 2.", "Sono uno o due."}}},
      {"de",
       {{"1 oder 2", "ein oder zwei", "eine oder zwei"}, {"1 und 2", "ein und zwei", "eine und zwei"},
        {"1 bis 2", "ein bis zwei", "eine bis zwei"}, {"1, 2 oder 3", "ein, zwei oder drei", "eine, zwei oder drei"}},
       {{"Katzen", "Katzen", false}, {"Tage", "Tage", true}, {"Kinder", "Kinder", true}, {"Wochen", "Wochen", false},
        {"Hunde", "Hunde", true}, {"Jahren", "Jahren", true}, {"Regeln", "Regeln", false}, {"Autos", "Autos", true},
        {"km", "Kilometer", true}, {"h", "Stunden", false}, {"€", "Euro", true},
        // umlaut plurals of listed feminines and of compounds of them; a listed masculine of
        // such a part
        {"Nächte", "Nächte", false}, {"Städte", "Städte", false}, {"Hände", "Hände", false}, {"Wände", "Wände", false},
        {"Mäuse", "Mäuse", false}, {"Kühe", "Kühe", false}, {"Gänse", "Gänse", false}, {"Nüsse", "Nüsse", false},
        {"Ängste", "Ängste", false}, {"Mütter", "Mütter", false}, {"Töchter", "Töchter", false},
        {"Großstädte", "Großstädte", false}, {"Mitternächte", "Mitternächte", false}, {"Einwände", "Einwände", true},
        {"Bäume", "Bäume", true},
        // "-en" of weak masculines after three letters or more, of listed nouns, and feminines
        {"Präsidenten", "Präsidenten", true}, {"Elefanten", "Elefanten", true}, {"Touristen", "Touristen", true},
        {"Soldaten", "Soldaten", true}, {"Planeten", "Planeten", true}, {"Astronomen", "Astronomen", true},
        {"Fotografen", "Fotografen", true}, {"Betten", "Betten", true}, {"Lichtjahren", "Lichtjahren", true},
        {"Seen", "Seen", true}, {"Renten", "Renten", false}, {"Listen", "Listen", false},
        {"Checklisten", "Checklisten", false}, {"Varianten", "Varianten", false}, {"Raketen", "Raketen", false},
        {"Ideen", "Ideen", false}, {"Nummern", "Nummern", false}, {"Fristen", "Fristen", false},
        // weak masculines after a stem of one syllable or listed, and the feminines of no syllable before the ending
        {"Agenten", "Agenten", true}, {"Astronauten", "Astronauten", true}, {"Therapeuten", "Therapeuten", true},
        {"Chirurgen", "Chirurgen", true}, {"Architekten", "Architekten", true}, {"Helden", "Helden", true},
        {"Prinzen", "Prinzen", true}, {"Grafen", "Grafen", true}, {"Bären", "Bären", true}, {"Herren", "Herren", true},
        {"Superhelden", "Superhelden", true}, {"Ochsen", "Ochsen", true}, {"Sporen", "Sporen", false},
        {"Tanten", "Tanten", false}, {"Kanten", "Kanten", false}, {"Kisten", "Kisten", false}, {"Burgen", "Burgen", false},
        // the feminines whose plural has an umlaut, their compounds and "-ünfte"; masculines of the same shape
        {"Zünfte", "Zünfte", false}, {"Unterkünfte", "Unterkünfte", false}, {"Herkünfte", "Herkünfte", false},
        {"Fäuste", "Fäuste", false}, {"Nähte", "Nähte", false}, {"Säue", "Säue", false}, {"Schnüre", "Schnüre", false},
        {"Süchte", "Süchte", false}, {"Klüfte", "Klüfte", false}, {"Grüfte", "Grüfte", false}, {"Äxte", "Äxte", false},
        {"Mägde", "Mägde", false}, {"Bratwürste", "Bratwürste", false}, {"Wölfe", "Wölfe", true},
        {"Füchse", "Füchse", true}, {"Brände", "Brände", true}, {"Düfte", "Düfte", true},
        // masculines and neuters in "-en", their own plural, and their compounds
        {"Braten", "Braten", true}, {"Wagen", "Wagen", true}, {"Kuchen", "Kuchen", true}, {"Kissen", "Kissen", true},
        {"Knochen", "Knochen", true}, {"Gärten", "Gärten", true}, {"Lieferwagen", "Lieferwagen", true},
        {"Apfelkuchen", "Apfelkuchen", true}, {"Sofakissen", "Sofakissen", true}, {"Straßen", "Straßen", false}},
       {{"Es waren 1 oder 2.", "Es waren eins oder zwei."}}},
  };
  const std::pair<const char*, const char*> frames[] = {{"x ", "."}, {"", " x"}, {"x ", ", x."}};
  for (const auto& language : languages) {
    for (const auto& joined : language.joined) {
      for (const auto& noun : language.nouns) {
        for (const auto& [before, after] : frames) {
          EXPECT_EQ(spoken(before + std::string(joined.written) + " " + noun.written + after, language.code),
                    before + std::string(noun.masculine ? joined.masculine : joined.feminine) + " " + noun.said + after)
              << language.code << ": " << joined.written << " " << noun.written;
        }
      }
    }
    for (const auto& [written, said] : language.counted) EXPECT_EQ(spoken(written, language.code), said) << language.code;
  }
}

// German and French counts agree with the noun after them as Spanish ones do: a German one is
// "ein" before a masculine or neuter noun and "eine" before a feminine one, a French count that
// ends in one says "un" or "une"; the gender told from the noun's ending, with the nouns whose
// ending misleads (both ways), for units and currencies too. Before no noun a count is said as
// counted, and a clock's hour keeps its own word ("um 1 Uhr").
TEST(LanguageGrammars, GermanAndFrenchCountsAgreeWithTheirNoun) {
  struct Form {
    const char *written, *counted, *masculine, *feminine;
  };
  enum Slot { kCounted, kMasculine, kFeminine };
  struct Frame {
    const char *before, *one, *many, *after;  // the noun after a count of one and of more
    const char *saidOne, *saidMany;           // the noun as said
    Slot slot;
  };
  struct Language {
    const char* code;
    std::vector<Form> forms;
    std::vector<Frame> frames;
  };
  const std::vector<Language> languages{
      {"de",
       {{"1", "eins", "ein", "eine"}, {"2", "zwei", "zwei", "zwei"}, {"21", "einundzwanzig", "einundzwanzig", "einundzwanzig"},
        {"101", "einhunderteins", "einhunderteins", "einhunderteins"}},
       {{"Ich warte ", "Woche", "Wochen", ".", "Woche", "Wochen", kFeminine},
        {"Da war ", "Tag", "Tage", " lang.", "Tag", "Tage", kMasculine},
        {"Für ", "Jahr", "Jahre", " kam er.", "Jahr", "Jahre", kMasculine},
        {"Sie kaufte ", "Zeitung", "Zeitungen", ".", "Zeitung", "Zeitungen", kFeminine},
        {"Wir haben ", "Kind", "Kinder", ".", "Kind", "Kinder", kMasculine},
        {"Das ist ", "Universität", "Universitäten", "", "Universität", "Universitäten", kFeminine},
        {"Sie hat ", "Freundin", "Freundinnen", ".", "Freundin", "Freundinnen", kFeminine},
        {"Er warf ", "Stein", "Steine", ".", "Stein", "Steine", kMasculine},
        {"Da steht ", "Kaffee", "Kaffees", ".", "Kaffee", "Kaffees", kMasculine},
        {"Es fehlt ", "Name", "Namen", ".", "Name", "Namen", kMasculine},
        {"Sie hat ", "Idee", "Ideen", ".", "Idee", "Ideen", kFeminine},
        {"Sie hat ", "Nacht", "Nächte", ".", "Nacht", "Nächte", kFeminine},
        {"Es dauert ", "h", "h", ".", "Stunde", "Stunden", kFeminine},
        {"Es wiegt ", "t", "t", ".", "Tonne", "Tonnen", kFeminine},
        {"Es sind ", "km", "km", ".", "Kilometer", "Kilometer", kMasculine},
        {"Es kostet ", "€", "€", ".", "Euro", "Euro", kMasculine},
        {"Seite ", "", "", ".", "", "", kCounted},
        {"Es sind ", "oder", "oder", " mehr.", "oder", "oder", kCounted},
        {"Er sagte ", "zu", "zu", " ihr.", "zu", "zu", kCounted}}},
      {"fr",
       {{"1", "un", "un", "une"}, {"21", "vingt et un", "vingt et un", "vingt et une"},
        {"31", "trente et un", "trente et un", "trente et une"}, {"61", "soixante et un", "soixante et un", "soixante et une"},
        {"81", "quatre-vingt-un", "quatre-vingt-un", "quatre-vingt-une"}, {"101", "cent un", "cent un", "cent une"},
        {"1001", "mille un", "mille un", "mille une"}, {"2", "deux", "deux", "deux"},
        {"71", "soixante et onze", "soixante et onze", "soixante et onze"},
        {"91", "quatre-vingt-onze", "quatre-vingt-onze", "quatre-vingt-onze"},
        {"21000", "vingt et un mille", "vingt et un mille", "vingt et un mille"}},
       {{"J'ai ", "fille", "filles", ".", "fille", "filles", kFeminine},
        {"Il a ", "garçon", "garçons", ".", "garçon", "garçons", kMasculine},
        {"Elle boit ", "bouteille", "bouteilles", ".", "bouteille", "bouteilles", kFeminine},
        {"Il a eu ", "idée", "idées", ".", "idée", "idées", kFeminine},
        {"Nous avons ", "voiture", "voitures", " ici.", "voiture", "voitures", kFeminine},
        {"Il a vu ", "château", "châteaux", ".", "château", "châteaux", kMasculine},
        {"Il y a ", "nation", "nations", ".", "nation", "nations", kFeminine},
        {"Après ", "semaine", "semaines", ".", "semaine", "semaines", kFeminine},
        {"On a visité ", "musée", "musées", ".", "musée", "musées", kMasculine},
        {"Il reste ", "page", "pages", ".", "page", "pages", kFeminine},
        {"Il boit ", "eau", "eaux", ".", "eau", "eaux", kFeminine},
        {"Il attend ", "min", "min", ".", "minute", "minutes", kFeminine},
        {"Il pèse ", "t", "t", ".", "tonne", "tonnes", kFeminine},
        {"Il coûte ", "£", "£", ".", "livre", "livres", kFeminine},
        {"Il coûte ", "€", "€", ".", "euro", "euros", kMasculine},
        {"Il court ", "km", "km", ".", "kilomètre", "kilomètres", kMasculine},
        // feminine nouns of no listed ending before, by a new ending or listed
        {"J'ai ", "sœur", "sœurs", ".", "sœur", "sœurs", kFeminine},
        {"Elle est ", "mère", "mères", ".", "mère", "mères", kFeminine},
        {"Il a ", "tante", "tantes", ".", "tante", "tantes", kFeminine},
        {"Il a pris ", "photo", "photos", ".", "photo", "photos", kFeminine},
        {"Il a fait ", "erreur", "erreurs", ".", "erreur", "erreurs", kFeminine},
        {"On voit ", "avenue", "avenues", ".", "avenue", "avenues", kFeminine},
        {"On a ", "musique", "musiques", ".", "musique", "musiques", kFeminine},
        {"Il faut ", "demande", "demandes", ".", "demande", "demandes", kFeminine},
        {"Il a vu ", "région", "régions", ".", "région", "régions", kFeminine},
        {"Il a ", "chaise", "chaises", ".", "chaise", "chaises", kFeminine},
        {"Il mange ", "carotte", "carottes", ".", "carotte", "carottes", kFeminine},
        {"Il y a ", "surface", "surfaces", ".", "surface", "surfaces", kFeminine},
        {"Il a ", "disque", "disques", ".", "disque", "disques", kMasculine},
        {"Il a ", "espace", "espaces", ".", "espace", "espaces", kMasculine},
        {"Il boit ", "verre", "verres", ".", "verre", "verres", kMasculine},
        {"Il a ", "catalogue", "catalogues", ".", "catalogue", "catalogues", kMasculine},
        {"Il y a ", "de", "de", " plus.", "de", "de", kCounted},
        {"Page ", "", "", ".", "", "", kCounted},
        {"Il en a ", "et", "et", " demi.", "et", "et", kCounted}}},
  };
  for (const auto& language : languages) {
    for (const auto& form : language.forms) {
      const bool one = std::string(form.written) == "1";
      for (const auto& frame : language.frames) {
        const std::string noun = one ? frame.one : frame.many, said = one ? frame.saidOne : frame.saidMany;
        const std::string count = frame.slot == kCounted ? form.counted : frame.slot == kMasculine ? form.masculine : form.feminine;
        const std::string gap = noun.empty() ? "" : " ";
        EXPECT_EQ(spoken(frame.before + std::string(form.written) + gap + noun + frame.after, language.code),
                  frame.before + count + gap + said + frame.after)
            << language.code << ": " << form.written << " " << noun;
      }
    }
  }
  EXPECT_EQ(spoken("Wir treffen uns um 1 Uhr.", "de"), "Wir treffen uns um ein Uhr.");
  EXPECT_EQ(spoken("Wir treffen uns um 21 Uhr.", "de"), "Wir treffen uns um einundzwanzig Uhr.");
}

// An Italian count that ends in one agrees with its noun: a masculine one is "un", a feminine one
// "una", "un'" joined to a vowel, and a longer count's "-tuno" is "-tun" before either ("ventun
// anni", "ventun case"; "centouno" keeps its vowel); before "s" and a consonant, "z", "gn", "ps",
// "x" a masculine count stays as counted. Each form in each frame; before no noun the count is
// said as counted.
TEST(LanguageGrammars, ItalianCountsEndingInOneAgreeWithTheirNoun) {
  struct Form {
    const char *written, *counted, *masculine, *feminine, *elided;
  };
  const Form forms[] = {
      {"1", "uno", "un", "una", "un'"},
      {"21", "ventuno", "ventun", "ventun", "ventun "},
      {"31", "trentuno", "trentun", "trentun", "trentun "},
      {"121", "centoventuno", "centoventun", "centoventun", "centoventun "},
      {"101", "centouno", "centouno", "centouno", "centouno "},
      {"2", "due", "due", "due", "due "},
      {"11", "undici", "undici", "undici", "undici "},
  };
  enum Slot { kCounted, kMasculine, kFeminine, kElided };
  struct Frame {
    const char *before, *one, *many, *after, *saidOne, *saidMany;
    Slot slot;
  };
  const Frame frames[] = {
      {"Ho ", "anno", "anni", ".", "anno", "anni", kMasculine},
      {"Vedo ", "problema", "problemi", ".", "problema", "problemi", kMasculine},
      {"Costa ", "€", "€", ".", "euro", "euro", kMasculine},
      {"Corre ", "km", "km", ".", "chilometro", "chilometri", kMasculine},
      {"Ha ", "casa", "case", ".", "casa", "case", kFeminine},
      {"Visita ", "città", "città", ".", "città", "città", kFeminine},
      {"Costa ", "£", "£", ".", "sterlina", "sterline", kFeminine},
      {"Ha ", "amica", "amiche", ".", "amica", "amiche", kElided},
      {"Aspetto ", "ora", "ore", ".", "ora", "ore", kElided},
      {"Dura ", "h", "h", ".", "ora", "ore", kElided},
      {"Ha ", "studente", "studenti", ".", "studente", "studenti", kCounted},
      {"Ha ", "zaino", "zaini", ".", "zaino", "zaini", kCounted},
      {"Ha ", "psicologo", "psicologi", ".", "psicologo", "psicologi", kCounted},
      {"Sono ", "", "", ".", "", "", kCounted},
      {"Sono ", "di", "di", " loro.", "di", "di", kCounted},
      {"Sono ", "e", "e", " mezzo.", "e", "e", kCounted},
  };
  for (const auto& form : forms) {
    const bool one = std::string(form.written) == "1";
    for (const auto& frame : frames) {
      const std::string noun = one ? frame.one : frame.many, said = one ? frame.saidOne : frame.saidMany;
      const std::string gap = noun.empty() ? "" : " ";
      const std::string count = frame.slot == kCounted    ? form.counted + gap
                                : frame.slot == kMasculine ? form.masculine + gap
                                : frame.slot == kFeminine  ? form.feminine + gap
                                                           : form.elided;
      EXPECT_EQ(spoken(frame.before + std::string(form.written) + gap + noun + frame.after, "it"), frame.before + count + said + frame.after)
          << form.written << " " << noun;
    }
  }
  EXPECT_EQ(spoken("Il capitolo 1 sezione 2.", "it"), "Il capitolo uno sezione due.");
  // Nouns whose plural is their singular count after a count of more than one: those ending in a
  // stressed vowel, in "-i", "-ie", "-u", "-y" or a consonant; of their ending's gender but for
  // the listed feminines ("gru", "chat"), joined counts say so.
  const std::vector<std::pair<const char*, bool>> invariable{
      {"film", false},   {"bar", false},     {"computer", false}, {"gas", false},     {"autobus", false}, {"camion", false},
      {"weekend", false}, {"caffè", false},  {"lunedì", false},   {"falò", false},    {"taxi", false},    {"guru", false},
      {"menu", false},   {"hobby", false},   {"virtù", true},     {"specie", true},   {"crisi", true},    {"gru", true},
      {"email", true},   {"chat", true},     {"app", true},       {"password", true}, {"lobby", true}};
  for (const auto& [noun, feminine] : invariable) {
    const std::string n = noun;
    EXPECT_EQ(spoken("Ho visto 21 " + n + ".", "it"), "Ho visto ventun " + n + ".") << noun;
    EXPECT_EQ(spoken("Ci sono 31 " + n + " qui.", "it"), "Ci sono trentun " + n + " qui.") << noun;
    EXPECT_EQ(spoken("Ho 1 o 2 " + n + ".", "it"), std::string("Ho ") + (feminine ? "una" : "uno") + " o due " + n + ".") << noun;
  }
  EXPECT_EQ(spoken("Una grande casa e 1 altra casa.", "it"), "Una grande casa e un'altra casa.");
  EXPECT_EQ(spoken("Ho 1 bel libro.", "it"), "Ho un bel libro.");
}

// Adjectives between a count and its noun keep the count's agreement: the gender comes from the
// adjective where its form shows one (German "-e", "-es", "-er" after "ein"; Spanish "buena",
// French "petite"), else from the noun after it ("una gran idea"). Each count that ends in one,
// with adjectives of each kind and nouns no list names, at the start of a sentence, inside one and
// before a comma. A word that is no adjective leaves the count as counted.
TEST(LanguageGrammars, CountsAgreeWithTheirNounPastAdjectives) {
  struct Form {
    const char *written, *masculine, *feminine;
  };
  enum Slot { kMasculine, kFeminine };
  struct Phrase {
    const char *one, *many;  // after a count of one and of more
    Slot slot;
  };
  struct Language {
    const char* code;
    std::vector<Form> forms;
    std::vector<Phrase> phrases;
    std::vector<std::pair<const char*, const char*>> frames;
  };
  const std::vector<Language> languages{
      {"de",
       {{"1", "ein", "eine"}, {"21", "einundzwanzig", "einundzwanzig"}, {"31", "einunddreißig", "einunddreißig"}},
       {{"kleine Katze", "kleine Katzen", kFeminine},
        {"neues Auto", "neue Autos", kMasculine},
        {"großer Hund", "große Hunde", kMasculine},
        {"alter Gatte", "alte Gatten", kMasculine},  // the adjective tells it, not the noun's "-e"
        {"kleine rote Brücke", "kleine rote Brücken", kFeminine},
        {"schönes helles Fenster", "schöne helle Fenster", kMasculine},
        // adjectives made with a suffix, participles, comparatives, a stem that changes
        {"wichtige Frage", "wichtige Fragen", kFeminine},
        {"freundlicher Mann", "freundliche Männer", kMasculine},
        {"geöffnetes Fenster", "geöffnete Fenster", kMasculine},
        {"geschlossene Tür", "geschlossene Türen", kFeminine},
        {"laufender Motor", "laufende Motoren", kMasculine},
        {"kleinere Stadt", "kleinere Städte", kFeminine},
        {"größeres Haus", "größere Häuser", kMasculine},
        {"dunkle Wolke", "dunkle Wolken", kFeminine}},
       {{"", " kam."}, {"Ich sah ", " heute."}, {"Ohne ", ", sagte er."}}},
      {"es",
       {{"1", "un", "una"}, {"21", "veintiún", "veintiuna"}, {"31", "treinta y un", "treinta y una"}},
       {{"gran idea", "grandes ideas", kFeminine},
        {"gran libro", "grandes libros", kMasculine},
        {"buena amiga", "buenas amigas", kFeminine},
        {"nuevo coche", "nuevos coches", kMasculine},
        {"nueva crisis", "nuevas crisis", kFeminine},  // the adjective tells it, not the noun's "-s"
        {"pequeña ciudad", "pequeñas ciudades", kFeminine},
        {"mejor amigo", "mejores amigos", kMasculine},
        {"gran nueva casa", "grandes nuevas casas", kFeminine}},
       {{"", " llegó."}, {"Tengo ", " hoy."}, {"Con ", ", basta."}}},
      {"fr",
       {{"1", "un", "une"}, {"21", "vingt et un", "vingt et une"}, {"31", "trente et un", "trente et une"}},
       {{"petite fille", "petites filles", kFeminine},
        {"grand garçon", "grands garçons", kMasculine},
        {"belle maison", "belles maisons", kFeminine},
        {"belle photo", "belles photos", kFeminine},  // the adjective tells it, not the noun's ending
        {"jeune actrice", "jeunes actrices", kFeminine},
        {"autre chien", "autres chiens", kMasculine},
        {"bon vin", "bons vins", kMasculine},
        {"belle grande voiture", "belles grandes voitures", kFeminine}},
       {{"", " arrive."}, {"J'ai vu ", " hier."}, {"Avec ", ", tout va."}}},
  };
  for (const auto& language : languages) {
    for (const auto& form : language.forms) {
      const bool one = std::string(form.written) == "1";
      for (const auto& phrase : language.phrases) {
        const std::string words = one ? phrase.one : phrase.many;
        const std::string count = phrase.slot == kMasculine ? form.masculine : form.feminine;
        for (const auto& [before, after] : language.frames) {
          EXPECT_EQ(spoken(before + std::string(form.written) + " " + words + after, language.code),
                    before + count + " " + words + after)
              << language.code << ": " << form.written << " " << words;
        }
      }
    }
  }
  const std::vector<std::tuple<const char*, const char*, std::vector<const char*>>> notAdjectives{
      {"de", "eins", {"aber", "oder", "hier", "weder", "wieder", "immer", "nimmer", "über", "unter", "hinter",
                      "außer", "wider", "per", "pro", "je", "wie", "wer", "der", "die", "des", "eine", "keine",
                      "meine", "deine", "seine", "ihre", "unsere", "eure", "diese", "dieser", "dieses", "jede",
                      "jeder", "jedes", "jene", "jener", "jenes", "welche", "welcher", "welches", "alle", "alles",
                      "beide", "bitte", "danke", "heute", "gerne", "ohne", "ebenfalls", "es", "eher", "früher",
                      "später", "ferner", "weiter", "sehr", "mehr", "nie", "sowie", "manche", "mancher", "manches",
                      "solche", "solcher", "solches", "einige", "mehrere", "einer", "eines", "keiner", "keines",
                      "meiner", "meines", "deiner", "deines", "seiner", "seines", "ihrer", "ihres", "unserer",
                      "unseres", "eurer", "eures", "daher", "vorher", "nachher", "bisher", "woher", "vier", "sie",
                      "habe", "hatte", "werde", "wurde", "würde", "könne", "müsse", "solle",
                      "wolle", "dürfe", "möge", "gebe", "nehme", "sehe", "gehe", "komme", "bleibe", "stehe", "liege",
                      "sage", "mache", "frage", "brauche", "kaufe", "zahle", "suche", "finde", "hole", "bringe",
                      "zeige", "lese", "schreibe"}},
      {"es", "uno", {"más", "de", "que", "y", "o"}},
      {"fr", "un", {"de", "par", "et", "ou"}},
  };
  const std::map<std::string, const char*> noun{{"de", "Katze"}, {"es", "idea"}, {"fr", "fille"}};
  for (const auto& [code, counted, words] : notAdjectives) {
    for (const std::string word : words) {
      const std::string rest = " " + word + " " + noun.at(code) + " x";
      EXPECT_EQ(spoken("x 1" + rest, code), "x " + std::string(counted) + rest) << code << ": " << word;
    }
  }
}

// A German finite verb between a count and a capitalised word is no adjective of a noun the count
// agrees with: the number is said as counted. Verbs of each shape in each frame.
TEST(LanguageGrammars, GermanVerbsAfterANumberAreNoAdjectives) {
  const std::vector<std::pair<const char*, const char*>> frames{
      {"Um ", " Peter heim."}, {"Gegen ", " Anna zur Arbeit."}, {"Er sagt, ab ", " Maria frei."}, {"Bis ", " Oma wach."}};
  for (const char* verb : {"gehe", "komme", "habe", "bleibe", "arbeite", "ändere", "liefere", "schreibe"}) {
    for (const auto& [before, after] : frames) {
      const std::string rest = std::string(" ") + verb + after;
      EXPECT_EQ(spoken(before + std::string("1") + rest, "de"), before + std::string("eins") + rest) << verb;
    }
  }
  // Before a name in "-e", which looks like a feminine noun, a verb of a stem no adjective has is
  // none either, listed or not: "-er-" on a stem of no listed adjective is one ("ändere").
  const std::vector<std::pair<const char*, const char*>> feminineNames{
      {"Um ", " Heike heim."}, {"Gegen ", " Marie zur Arbeit."}, {"Er sagt, ab ", " Silke frei."}};
  for (const char* verb : {"arbeite", "begleite", "studiere", "telefoniere", "rechne", "öffne", "zeichne", "regne", "ordne",
                           "atme", "widme", "gehe", "habe", "ändere", "liefere", "wandere", "feiere", "erinnere",
                           "fördere", "klettere", "zögere", "verbessere", "schildere", "plaudere", "wundere",
                           // stems in "-eig", whose "ig" is no adjective's suffix
                           "steigere", "weigere", "verweigere"}) {
    for (const auto& [before, after] : feminineNames) {
      const std::string rest = std::string(" ") + verb + after;
      EXPECT_EQ(spoken(before + std::string("1") + rest, "de"), before + std::string("eins") + rest) << verb;
    }
  }
}

// A German word with an adjective's strong ending on a base no list names is an adjective where
// the noun after it has the gender that ending shows ("eine fesche Katze", "ein schiefes Bild",
// "ein flinker Hund"); before a noun of another gender, and after a listed finite verb, it is
// none. Each count in each frame.
TEST(LanguageGrammars, GermanAdjectivesOnUnlistedStemsAgreeWithTheirNoun) {
  const std::vector<std::tuple<const char*, const char*, const char*>> phrases{
      {"fesche Katze", "fesche Katzen", "eine"}, {"zahme Katze", "zahme Katzen", "eine"},
      {"schrille Stimme", "schrille Stimmen", "eine"}, {"krumme Linie", "krumme Linien", "eine"},
      {"knallrote Jacke", "knallrote Jacken", "eine"}, {"schiefes Bild", "schiefe Bilder", "ein"},
      {"fesches Kleid", "fesche Kleider", "ein"}, {"flinker Hund", "flinke Hunde", "ein"},
      {"strammer Bursche", "stramme Burschen", "ein"},
      // "-e" before a masculine noun, and listed verbs before a feminine name, are no adjectives
      {"knallrote Hund", "knallrote Hund", "eins"}, {"komme Marie", "komme Marie", "eins"}, {"habe Heike", "habe Heike", "eins"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"Ich sah ", " heute."}, {"", " kam."}, {"Ohne ", ", sagte er."}};
  for (const auto& [one, many, count] : phrases) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + one + after, "de"), before + std::string(count) + " " + one + after) << one;
      EXPECT_EQ(spoken(before + std::string("21 ") + many + after, "de"), before + std::string("einundzwanzig ") + many + after)
          << many;
    }
  }
}

// A German comparative in "-ere" is an adjective on the base of an adjective the dictionary
// compares, a base that drops its "e" ("heiklere") or has an umlaut ("gesündere") too, and its
// "-e" tells a feminine count before a noun whose ending tells nothing ("Galaxis") as before one
// whose ending does; on a verb's stem "-ere" stays a verb (GermanVerbsAfterANumberAreNoAdjectives).
TEST(LanguageGrammars, GermanComparativesOfDictionaryAdjectivesShowTheirGender) {
  const std::vector<std::pair<const char*, const char*>> frames{{"Ich sah ", " heute."}, {"", " leuchtet."}, {"Ohne ", ", sagte er."}};
  for (const char* comparative : {"fiesere", "miesere", "zähere", "kargere", "schlauere", "sanftere", "zahmere", "krummere",
                                  "grellere", "keckere", "knappere", "schrägere", "herbere", "derbere", "heiklere", "eitlere",
                                  "simplere", "flexiblere", "gesündere"}) {
    for (const char* noun : {" Galaxis", " Katze"}) {
      for (const auto& [before, after] : frames) {
        const std::string rest = std::string(comparative) + noun + after;
        EXPECT_EQ(spoken(before + std::string("1 ") + rest, "de"), before + std::string("eine ") + rest) << comparative << noun;
      }
    }
  }
}

// Every listed German stem and every adjective suffix makes an adjective whose "-e" tells a
// feminine count before a noun whose ending tells nothing ("eine ferne Galaxis"; "Galaxis" is
// masculine by its ending, so only the adjective gives "eine"). Each in each frame.
TEST(LanguageGrammars, EveryGermanAdjectiveStemAndSuffixShowsItsGender) {
  std::vector<std::string> adjectives;
  for (const char* stem : {
      "klein", "groß", "gut", "schön", "neu", "alt", "jung", "lang", "kurz", "hoh", "tief", "flach", "hell", "dunkl",
      "rot", "blau", "grün", "gelb", "weiß", "schwarz", "grau", "braun", "bunt", "warm", "kalt", "heiß", "kühl",
      "nass", "trocken", "leicht", "schwer", "stark", "schwach", "dick", "dünn", "breit", "schmal", "weit", "eng",
      "voll", "leer", "reich", "arm", "teur", "saur", "sauber", "frisch", "hart", "weich", "laut", "leis", "still",
      "schnell", "früh", "spät", "nah", "fern", "echt", "falsch", "wahr", "klar", "rein", "fein", "grob", "glatt",
      "rund", "spitz", "scharf", "stumpf", "süß", "bitter", "mild", "wild", "fremd", "bekannt", "berühmt", "beliebt",
      "ganz", "halb", "letzt", "erst", "zweit", "dritt", "nächst", "best", "ander", "gleich", "eigen", "offen",
      "frei", "sicher", "gesund", "krank", "müd", "wach", "froh", "bös", "lieb", "nett", "toll", "schlecht",
      "schlimm", "übl", "edl", "stolz", "treu", "schlank", "fett", "dumm", "klug", "weis", "blind", "satt", "reif",
      "roh", "zart", "fest", "locker", "genau", "exakt", "direkt", "perfekt", "komplett", "privat", "ernst",
      "schick", "deutsch", "link", "recht", "ober", "unter", "inner", "äußer", "vorder", "hinter", "mittler",
      "geheim", "hübsch", "größer", "älter", "jünger", "länger", "kürzer", "höher", "wärmer", "kälter", "ärmer",
      "stärker", "schwächer", "näher", "besser", "härter", "klüger", "dümmer", "lecker", "tapfer", "munter", "heiter",
      "mager", "finster", "düster", "hager", "wacker", "bieder", "lauter", "heiser", "ungeheur", "integr", "makabr",
      "koscher", "schwanger", "unsicher", "clever"}) {
    adjectives.push_back(std::string(stem) + "e");
  }
  // one adjective of each suffix
  for (const char* adjective : {"riesige", "herrliche", "kosmische", "sichtbare", "einsame", "rätselhafte", "endlose",
                                "wundervolle", "sternreiche", "staubfreie", "offizielle", "virtuelle", "personelle",
                                "kulturelle", "zentrale", "massive", "nebulöse", "legendäre", "brillante", "prominente",
                                "gläserne", "leuchtende"}) {
    adjectives.emplace_back(adjective);
  }
  const std::vector<std::pair<const char*, const char*>> frames{{"Ich sah ", " heute."}, {"", " leuchtet."}, {"Ohne ", ", sagte er."}};
  for (const auto& adjective : adjectives) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + adjective + " Galaxis" + after, "de"),
                before + std::string("eine ") + adjective + " Galaxis" + after)
          << adjective;
    }
  }
}

// A noun made of a participle or an adjective takes the gender its strong ending shows after
// "ein": "-e" a woman ("eine Studierende", "eine Angestellte"), "-er" a man ("ein Reisender"),
// though a present participle ends like a compound of "Ende": a compound of it is listed ("ein
// Wochenende") or has a first part that is a noun, listed, ending in a listed part or in an
// ending no verb's stem has, with or without a joint ("ein Bettende", "ein Doppelbettende", "ein
// Stückende", "ein Sitzungsende", "ein Tunnelende", "ein Zeilenende", "ein Amtsende"); a listed
// noun that is a verb's stem makes a participle without a joint ("eine Tanzende"). Each noun in
// each frame.
TEST(LanguageGrammars, GermanParticipleNounsTakeTheGenderOfTheirEnding) {
  const std::vector<std::pair<const char*, const char*>> nouns{
      {"Studierende", "eine"}, {"Reisende", "eine"},  {"Vorsitzende", "eine"}, {"Auszubildende", "eine"},
      {"Lernende", "eine"},    {"Überlebende", "eine"}, {"Alleinerziehende", "eine"}, {"Angestellte", "eine"},
      {"Verletzte", "eine"},   {"Erwachsene", "eine"}, {"Studierender", "ein"}, {"Reisender", "ein"},
      {"Vorsitzender", "ein"}, {"Angestellter", "ein"}, {"Jahresende", "ein"}, {"Kriegsende", "ein"}, {"Ende", "ein"},
      {"Bettende", "ein"},     {"Doppelbettende", "ein"}, {"Stückende", "ein"}, {"Sitzungsende", "ein"},
      {"Vorlesungsende", "ein"}, {"Freundschaftsende", "ein"}, {"Staatenende", "ein"}, {"Wortende", "ein"},
      // first parts on no list, by their end: "-el", "-er", "-en" after a consonant, "-s", "-es" after a joint's
      {"Tunnelende", "ein"}, {"Ärmelende", "ein"}, {"Kapitelende", "ein"}, {"Winterende", "ein"}, {"Fingerende", "ein"},
      {"Zeilenende", "ein"}, {"Kettenende", "ein"}, {"Zeichenende", "ein"}, {"Amtsende", "ein"}, {"Vertragsende", "ein"},
      {"Werksende", "ein"}, {"Landesende", "ein"},
      // stems of the same ends: "-ier", "-iel", "-ien", "-s", "-es" after a vowel or "l", "n", "w"
      {"Frierende", "eine"}, {"Schielende", "eine"}, {"Dienende", "eine"}, {"Lesende", "eine"}, {"Genesende", "eine"},
      {"Anwesende", "eine"}, {"Grinsende", "eine"},
      // listed nouns that are a verb's stem
      {"Tanzende", "eine"}, {"Arbeitende", "eine"}, {"Zahlende", "eine"}, {"Antwortende", "eine"},
      {"Zusammenarbeitende", "eine"},
      // listed nouns of one syllable whose end a verb's stem has too ("filmen", "stürmen"), and
      // participles of such verbs
      {"Filmende", "ein"}, {"Zugende", "ein"}, {"Flugende", "ein"}, {"Turmende", "ein"}, {"Songende", "ein"},
      {"Jobende", "ein"}, {"Kinofilmende", "ein"}, {"Streikende", "eine"}, {"Schwimmende", "eine"}, {"Qualmende", "eine"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"Es kam ", "."}, {"", " wartete."}, {"Nur ", " blieb, sagte er."}};
  for (const auto& [noun, count] : nouns) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + noun + after, "de"), before + std::string(count) + " " + noun + after) << noun;
    }
  }
}

// A German number between a noun and a label noun that has a number of its own labels the noun
// before it too ("Gleichung 1 Zeile 2", whatever the first noun is); before a noun that is no
// label ("Dauer 1 Stunde 30 Minuten") or a label without a number it counts.
TEST(LanguageGrammars, GermanNumbersBeforeALabelWithItsNumberAreLabels) {
  const std::vector<const char*> nouns{"Gleichung", "Formel", "Bedingung", "Regel", "Grafik", "Karte", "Schleife"};
  const std::vector<std::pair<const char*, const char*>> labels{{"Zeile", "zwei"}, {"Absatz", "drei"}, {"Spalte", "zwölf"},
                                                                {"Seite", "einundzwanzig"}};
  const std::map<std::string, const char*> digits{{"zwei", "2"}, {"drei", "3"}, {"zwölf", "12"}, {"einundzwanzig", "21"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"", ""}, {"Siehe ", "."}, {"In ", " steht es, sagte er."}};
  for (const std::string noun : nouns) {
    for (const auto& [label, number] : labels) {
      for (const auto& [before, after] : frames) {
        const std::string rest = std::string(" ") + label + " ";
        EXPECT_EQ(spoken(before + noun + " 1" + rest + digits.at(number) + after, "de"), before + noun + " eins" + rest + number + after)
            << noun << " " << label;
      }
    }
  }
  EXPECT_EQ(spoken("Dauer 1 Stunde 30 Minuten.", "de"), "Dauer eine Stunde dreißig Minuten.");
  EXPECT_EQ(spoken("Gleichung 1 Zeile hat.", "de"), "Gleichung eine Zeile hat.");
  EXPECT_EQ(spoken("Er gab Maria 1 Buch.", "de"), "Er gab Maria ein Buch.");
}

// French nouns whose ending misleads that no hand-made list names take the gender Debian's French
// dictionary gives them ("une perdrix", "un scarabée"), and Italian nouns of the feminine endings
// ("-si", "-ite", "-udine", "-igine", "-aggine", "-iggine", "-trice") and the listed nouns in "-e"
// are feminine, with the masculine exceptions, while a noun in "-e" of no such ending on no list is
// masculine. Each noun in each frame.
TEST(LanguageGrammars, FrenchAndItalianNounsOfEveryEndingTakeTheirGender) {
  const std::vector<std::tuple<const char*, const char*, const char*>> nouns{
      {"fr", "perdrix", "une"},   {"fr", "paroi", "une"},      {"fr", "mousson", "une"},   {"fr", "contrefaçon", "une"},
      {"fr", "clameur", "une"},   {"fr", "torpeur", "une"},    {"fr", "moiteur", "une"},   {"fr", "pudeur", "une"},
      {"fr", "scarabée", "un"},   {"fr", "caducée", "un"},     {"fr", "foie", "un"},       {"fr", "moine", "un"},
      {"fr", "patrimoine", "un"}, {"fr", "graphite", "un"},    {"fr", "globule", "un"},    {"fr", "prélude", "un"},
      {"fr", "interlude", "un"},  {"fr", "jade", "un"},
      {"it", "tubercolosi", "una"}, {"it", "psicosi", "una"},  {"it", "bronchite", "una"}, {"it", "abitudine", "un'"},
      {"it", "solitudine", "una"}, {"it", "origine", "un'"},   {"it", "vertigine", "una"}, {"it", "stupidaggine", "una"},
      {"it", "fuliggine", "una"}, {"it", "attrice", "un'"},    {"it", "lavatrice", "una"}, {"it", "satellite", "un"},
      {"it", "brindisi", "un"},   {"it", "fiore", "un"},
      // unlisted nouns in "-e" of no feminine ending are masculine
      {"it", "colore", "un"},     {"it", "giornale", "un"},    {"it", "fucile", "un"},     {"it", "mestiere", "un"},
      {"it", "bestiame", "un"},   {"it", "dente", "un"},       {"it", "ponte", "un"},      {"it", "pesce", "un"},
      {"it", "cane", "un"},       {"it", "codice", "un"},      {"it", "padre", "un"},      {"it", "morto", "un"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"x ", " x."}, {"", " x"}, {"x ", ", x."}};
  for (const auto& [code, noun, count] : nouns) {
    const std::string gap = std::string(count).back() == '\'' ? "" : " ";
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + noun + after, code), before + std::string(count) + gap + noun + after)
          << code << ": " << noun;
    }
  }
}

// A German compound takes the gender of its last part where that part is a listed noun whose
// gender its ending does not tell ("Wochenende" as "Ende", "Großstadt" as "Stadt"); a part of
// fewer than four letters or after fewer than three, and a listed word that ends in another,
// keep their own gender. Each compound in each frame.
TEST(LanguageGrammars, GermanCompoundsTakeTheGenderOfTheirLastPart) {
  const std::vector<std::pair<const char*, const char*>> compounds{
      {"Wochenende", "ein"},   {"Lebensende", "ein"},       {"Vorname", "ein"},  {"Hühnerauge", "ein"},
      {"Fußballstadion", "ein"}, {"Großstadt", "eine"},     {"Mitternacht", "eine"}, {"Datenbank", "eine"},
      {"Spielidee", "eine"},   {"Hausfrau", "eine"},        {"Atemluft", "eine"},  {"Handschrift", "eine"},
      {"Jahrhundertwende", "eine"}, {"Legende", "eine"}, {"Verlust", "ein"},    {"Kaffee", "ein"},
      {"Start", "ein"},        {"Spende", "eine"},          {"Palast", "ein"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"Da lag ", "."}, {"", " ist vorbei."}, {"Es war nur ", ", sagte er."}};
  for (const auto& [noun, count] : compounds) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string("1 ") + noun + after, "de"), before + std::string(count) + " " + noun + after) << noun;
    }
  }
}

// A number right after a noun is that noun's label ("Artikel 1 Absatz 2", "chapitre 1 section
// 2", "capítulo 1 sección 2") and is said as the bare number, not as a count of the word after
// it: after a label noun of the language, with a capital or not. After a verb, a preposition, a
// name or another noun ("Er gab Maria 1 Buch") or at the start the count agrees with its noun.
TEST(LanguageGrammars, NumbersThatLabelTheNounBeforeThemAreSaidBare) {
  struct Form {
    const char *written, *bare, *masculine, *feminine;
  };
  enum Slot { kBare, kMasculine, kFeminine };
  struct Frame {
    const char *before, *one, *many, *after;  // the word after a count of one and of more
    Slot slot;
  };
  struct Language {
    const char* code;
    std::vector<Form> forms;
    std::vector<Frame> frames;
  };
  const std::vector<Language> languages{
      {"de",
       {{"1", "eins", "ein", "eine"}},
       {{"Artikel ", "Absatz", "Absätze", " zwei", kBare},
        {"Siehe Seite ", "Zeile", "Zeilen", " drei.", kBare},
        {"Kapitel ", "Abschnitt", "Abschnitte", " zwei", kBare},
        {"Wir warten an Gleis ", "Wagen", "Wagen", " drei.", kBare},
        {"Er wohnt in Zimmer ", "Tür", "Türen", " zwei.", kBare},
        {"Der Band ", "Seite", "Seiten", " vier", kBare},
        {"Ich habe ", "Katze", "Katzen", ".", kFeminine},
        {"Er kam ohne ", "Kind", "Kinder", ".", kMasculine},
        {"", "Stunde", "Stunden", " verging.", kFeminine},
        {"Haben Sie ", "Katze", "Katzen", "?", kFeminine},
        {"Für ", "Jahr", "Jahre", " kam er.", kMasculine},
        {"Durch ", "Stunde", "Stunden", " ging er.", kFeminine},
        {"Ohne ", "Woche", "Wochen", " regnet es.", kFeminine},
        {"Für ", "Bett", "Betten", " zahlt er.", kMasculine},
        {"Nur ", "Katze", "Katzen", " kam.", kFeminine},
        {"Gegen ", "Woche", "Wochen", " ist es so weit.", kFeminine},
        // A name or a noun in the dative or accusative before a count is no label.
        {"Er gab Maria ", "Buch", "Bücher", ".", kMasculine},
        {"Sie schenkte dem Kind ", "Katze", "Katzen", ".", kFeminine},
        {"Ich kaufte Peter ", "Apfel", "Äpfel", ".", kMasculine},
        {"Wir zeigten den Gästen ", "Stunde", "Stunden", " lang Bilder.", kFeminine},
        {"Gib Oma ", "Kuss", "Küsse", "!", kMasculine},
        {"Er brachte Anna ", "Zeitung", "Zeitungen", " mit.", kFeminine},
        {"Übung ", "Frage", "Fragen", " zwei", kBare}}},
      {"fr",
       {{"1", "un", "un", "une"}, {"21", "vingt et un", "vingt et un", "vingt et une"},
        {"81", "quatre-vingt-un", "quatre-vingt-un", "quatre-vingt-une"}},
       {{"chapitre ", "section", "sections", " deux", kBare},
        {"Voir l'article ", "ligne", "lignes", " deux.", kBare},
        {"Chapitre ", "partie", "parties", " deux", kBare},
        {"Lisez la page ", "ligne", "lignes", " trois.", kBare},
        {"Voir le tableau ", "figure", "figures", " trois.", kBare},
        {"Le numéro ", "place", "places", " est libre.", kBare},
        {"J'ai ", "fille", "filles", ".", kFeminine},
        {"Il vit avec ", "amie", "amies", ".", kFeminine},
        {"", "maison", "maisons", " brûle.", kFeminine},
        {"Il a vu ", "garçon", "garçons", ".", kMasculine}}},
      {"es",
       {{"1", "uno", "un", "una"}, {"21", "veintiuno", "veintiún", "veintiuna"},
        {"31", "treinta y uno", "treinta y un", "treinta y una"}},
       {{"capítulo ", "sección", "secciones", " dos", kBare},
        {"Ver el artículo ", "apartado", "apartados", " tres.", kBare},
        {"Página ", "línea", "líneas", ".", kBare},
        {"Lee la página ", "nota", "notas", ".", kBare},
        {"En el tomo ", "parte", "partes", " dos.", kBare},
        {"Tengo ", "casa", "casas", ".", kFeminine},
        {"Vivo con ", "amigo", "amigos", ".", kMasculine},
        {"", "año", "años", " pasó.", kMasculine},
        {"Hace ", "día", "días", " ya.", kMasculine}}},
  };
  for (const auto& language : languages) {
    for (const auto& form : language.forms) {
      const bool one = std::string(form.written) == "1";
      for (const auto& frame : language.frames) {
        const std::string noun = one ? frame.one : frame.many;
        const std::string number = frame.slot == kBare ? form.bare : frame.slot == kMasculine ? form.masculine : form.feminine;
        EXPECT_EQ(spoken(frame.before + std::string(form.written) + " " + noun + frame.after, language.code),
                  frame.before + number + " " + noun + frame.after)
            << language.code << ": " << frame.before << form.written << " " << noun;
      }
    }
  }
}

// Each label noun of French, Spanish and Italian names the number after it, which is said bare
// though a feminine noun follows it.
TEST(LanguageGrammars, EveryLabelNounNamesTheNumberAfterIt) {
  struct Language {
    const char *code, *one, *noun, *two;
    std::vector<const char*> labels;
  };
  const std::vector<Language> languages{
      {"fr", "un", "phrase", "deux",
       {"chapitre", "article", "alinéa", "paragraphe", "page", "section", "partie", "titre", "tome", "volume", "numéro",
        "ligne", "figure", "tableau", "annexe", "étape", "niveau", "acte", "scène", "leçon", "exercice", "question",
        "point", "saison", "épisode", "version", "salle", "chambre", "porte", "quai", "voie", "bus", "étage", "classe",
        "groupe", "rang", "siège", "bureau", "livre", "note", "clause"}},
      {"es", "uno", "frase", "dos",
       {"capítulo", "artículo", "apartado", "párrafo", "página", "sección", "parte", "título", "tomo", "volumen",
        "número", "línea", "figura", "tabla", "anexo", "paso", "nivel", "acto", "escena", "lección", "ejercicio",
        "pregunta", "punto", "temporada", "episodio", "versión", "sala", "habitación", "puerta", "andén", "vía",
        "planta", "piso", "aula", "fila", "asiento", "grupo", "nota", "libro", "inciso", "cláusula", "clase", "etapa",
        "autobús", "bus", "tranvía", "tren", "vuelo", "equipo"}},
      {"it", "uno", "frase", "due",
       {"capitolo", "articolo", "comma", "paragrafo", "pagina", "sezione", "parte", "titolo", "tomo", "volume",
        "numero", "riga", "linea", "figura", "tabella", "allegato", "punto", "livello", "atto", "scena", "lezione",
        "esercizio", "domanda", "stagione", "episodio", "versione", "sala", "camera", "stanza", "porta", "binario",
        "piano", "aula", "fila", "gruppo", "classe", "nota", "libro", "canto", "puntata", "passo", "tappa", "clausola",
        "autobus", "bus", "tram", "treno", "volo", "squadra"}},
  };
  for (const auto& l : languages) {
    for (const std::string label : l.labels) {
      EXPECT_EQ(spoken("x " + label + " 1 " + l.noun + " 2.", l.code),
                "x " + label + " " + l.one + " " + l.noun + " " + l.two + ".")
          << l.code << ": " << label;
    }
  }
}

// After an Italian count of more than one, a word in "-a" is no plural it counts (a verb's third
// person, "Il 21 arriva"), but for the listed plurals in "-a" of masculines in "-o" and the nouns in
// "-a" that are their own plural; plurals in "-i" and "-e" are counted as before.
TEST(LanguageGrammars, ItalianWordsInAAfterACountOfMoreThanOneAreNoPlurals) {
  const std::vector<std::pair<const char*, const char*>> frames{{"Il ", " tardi."}, {"Dice che il ", " sempre."}, {"", ", poi"}};
  const std::vector<std::tuple<const char*, const char*, const char*>> forms{
      {"21 arriva", "ventuno arriva", "verb"},       {"31 gioca", "trentuno gioca", "verb"},
      {"41 passa", "quarantuno passa", "verb"},     {"21 canta", "ventuno canta", "verb"},
      {"21 uova", "ventun uova", "plural in -a"},    {"31 paia", "trentun paia", "plural in -a"},
      {"21 migliaia", "ventun migliaia", "plural in -a"}, {"21 cinema", "ventun cinema", "own plural"},
      {"21 anni", "ventun anni", "plural in -i"},    {"21 case", "ventun case", "plural in -e"}};
  for (const auto& [written, said, kind] : forms) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string(written) + after, "it"), before + std::string(said) + after) << written << " (" << kind << ")";
    }
  }
  EXPECT_EQ(spoken("1 o 2 uova", "it"), "uno o due uova");
  EXPECT_EQ(spoken("L'autobus 21 arriva tardi.", "it"), "L'autobus ventuno arriva tardi.");
  EXPECT_EQ(spoken("El equipo 1 ganó.", "es"), "El equipo uno ganó.");
}

// The words a count stands before without counting them, each of every language: the count is
// said as counted (Spanish and Italian "ha" and French "l" after a number are the hectare and the
// litre, Italian "prima" is also an adjective).
TEST(LanguageGrammars, CountsBeforeWordsThatAreNoNounsAreSaidAsCounted) {
  const std::vector<std::tuple<const char*, const char*, std::vector<const char*>>> languages{
      {"es", "uno",
       {"a", "al", "de", "del", "y", "e", "o", "u", "ni", "que", "en", "con", "por", "para", "sin", "sobre", "entre", "hasta",
        "desde", "hacia", "según", "contra", "tras", "es", "son", "era", "eran", "fue", "fueron", "será", "serán", "está",
        "están", "estaba", "estaban", "hay", "han", "había", "habían", "más", "menos", "como", "pero", "sino", "si",
        "no", "ya", "se", "lo", "la", "los", "las", "el", "le", "les", "me", "te", "nos", "os", "su", "sus", "mi", "mis",
        "tu", "tus", "un", "una", "unos", "unas", "pues", "después", "antes", "además", "entonces", "apenas", "casi",
        "cuando", "donde", "aunque", "porque", "mientras", "vs"}},
      {"fr", "un",
       {"à", "au", "aux", "de", "du", "des", "et", "ou", "où", "en", "par", "pour", "sur", "sous", "dans", "avec", "sans",
        "chez", "vers", "entre", "contre", "selon", "après", "avant", "est", "sont", "était", "étaient", "sera", "seront",
        "a", "ont", "avait", "y", "ne", "pas", "plus", "moins", "que", "qui", "le", "la", "les", "un", "une", "se",
        "ce", "ces", "mais", "si", "on", "il", "elle", "ils", "elles", "nous", "vous", "je", "tu", "me", "te", "lui", "leur",
        "leurs", "son", "sa", "ses", "mon", "ma", "mes", "ton", "ta", "tes", "notre", "votre", "puis", "donc", "car",
        "comme", "quand", "fait", "font", "vs"}},
      {"de", "eins", {"Sie", "Ihr", "Ihre", "Ihnen", "Ihrer"}},
      {"it", "uno", {"a", "ad", "al", "allo", "alla", "ai", "agli", "alle", "di", "del", "dello", "della", "dei",
                     "degli", "delle", "da", "dal", "dalla", "dai", "in", "nel", "nella", "nei", "con", "su", "sul",
                     "sulla", "per", "tra", "fra", "e", "ed", "o", "od", "ma", "che", "chi", "non", "è", "sono",
                     "era", "erano", "hanno", "aveva", "avevano", "più", "meno", "come", "se", "si", "ci",
                     "vi", "lo", "la", "le", "gli", "il", "i", "un", "una", "uno", "mi", "ti", "ne", "poi", "già",
                     "anche", "ancora", "solo", "circa", "quasi", "dopo", "mentre", "quando", "dove",
                     "perché", "vs"}},
  };
  for (const auto& [code, counted, words] : languages) {
    for (const std::string word : words) {
      EXPECT_EQ(spoken("x 1 " + word + " x", code), "x " + std::string(counted) + " " + word + " x") << code << ": " << word;
    }
  }
}

// A minor amount has two digits: three after the mark are a decimal, not a hundred cents.
TEST(LanguageGrammars, MinorAmountsHaveTwoDigits) {
  const std::vector<std::tuple<const char*, const char*, const char*, const char*>> languages{
      {"es", "Cuesta 5,100 €.", "cinco coma cien", "céntimos"},
      {"de", "Es kostet 5,100 €.", "fünf Komma eins null null", "Cent"},
      {"fr", "Il coûte 5,100 €.", "cinq virgule cent", "centimes"},
      {"it", "Costa 5,100 €.", "cinque virgola uno zero zero", "centesimi"}};
  for (const auto& [code, written, decimal, minor] : languages) {
    const std::string said = spoken(written, code);
    EXPECT_NE(said.find(decimal), std::string::npos) << code << ": " << said;
    EXPECT_EQ(said.find(minor), std::string::npos) << code << ": " << said;
  }
}

// German and Hindi years of a date from 1100 to 1999 in hundreds, the others as numbers; Italian ordinals
// of the tens, with the endings their last digit keeps.
TEST(LanguageGrammars, YearsAndOrdinalsAtTheirBounds) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases{
      {"de", "Am 3. März 1099.", "Am dritten März eintausendneunundneunzig."},
      {"de", "Am 3. März 1100.", "Am dritten März elfhundert."},
      {"de", "Am 3. März 1101.", "Am dritten März elfhunderteins."},
      {"de", "Am 3. März 1999.", "Am dritten März neunzehnhundertneunundneunzig."},
      {"de", "Am 3. März 2000.", "Am dritten März zweitausend."},
      {"hi", "15 अगस्त 1099 को।", "पंद्रह अगस्त एक हज़ार निन्यानवे को।"},
      {"hi", "15 अगस्त 1100 को।", "पंद्रह अगस्त ग्यारह सौ को।"},
      {"hi", "15 अगस्त 1111 को।", "पंद्रह अगस्त ग्यारह सौ ग्यारह को।"},
      {"hi", "15 अगस्त 1900 को।", "पंद्रह अगस्त उन्नीस सौ को।"},
      {"hi", "15 अगस्त 2000 को।", "पंद्रह अगस्त दो हज़ार को।"},
      // A year after a month and a comma, in either digit set, and one opening a sentence before "में".
      {"hi", "मेरा जन्म 5 मई, 1990 को हुआ।", "मेरा जन्म पाँच मई, उन्नीस सौ नब्बे को हुआ।"},
      {"hi", "मेरा जन्म ५ मई, १९९० को हुआ।", "मेरा जन्म पाँच मई, उन्नीस सौ नब्बे को हुआ।"},
      {"hi", "1947 में आज़ादी मिली।", "उन्नीस सौ सैंतालीस में आज़ादी मिली।"},
      {"hi", "मेरे पास 1947 रुपये हैं।", "मेरे पास एक हज़ार नौ सौ सैंतालीस रुपये हैं।"},
      // Fractions, amounts with paise and years after their word in either digit set, and fractions of one character.
      {"hi", "१/२ किलो दो", "आधा किलो दो"}, {"hi", "३/४ कप", "तीन चौथाई कप"}, {"hi", "½ किलो", "आधा किलो"},
      {"hi", "₹२०.५० दो।", "बीस रुपये और पचास पैसे दो।"}, {"hi", "सन १९४७ में", "सन उन्नीस सौ सैंतालीस में"},
      {"hi", "१:४५:३० लगा", "एक घंटा पैंतालीस मिनट तीस सेकंड लगा"},
      // Chinese counts of years and dotted dates before a word.
      {"zh", "1000年的等待", "一千年的等待"}, {"zh", "1000年后的世界", "一千年后的世界"}, {"zh", "2000年的夏天", "二零零零年的夏天"},
      {"zh", "10.5出发", "十月五日出发"}, {"zh", "3.8节快乐", "三八节快乐"}, {"zh", "3.8公斤", "三点八公斤"}, {"zh", "他花了2毛钱", "他花了两毛钱"},
      {"it", "Il 10º posto.", "Il decimo posto."},
      {"it", "Il 11º posto.", "Il undicesimo posto."},
      {"it", "Il 13º posto.", "Il tredicesimo posto."},
      {"it", "Il 16º posto.", "Il sedicesimo posto."},
      {"it", "Il 21º posto.", "Il ventunesimo posto."},
      {"it", "Il 23º posto.", "Il ventitreesimo posto."},
      {"it", "Il 26º posto.", "Il ventiseiesimo posto."},
      {"it", "La 33ª volta.", "La trentatreesima volta."},
      {"it", "La 36ª volta.", "La trentaseiesima volta."},
      {"it", "Il 100º posto.", "Il centesimo posto."},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// The trunk zero in brackets after a country code is said as a digit of the number, a country code
// in brackets as one without them and a telephone number in dotted groups as with blanks, in every
// language that reads numbers between blanks; an IBAN is said character by character.
TEST(LanguageGrammars, TelephoneAndAccountShapesAreReadAsTheirCharacters) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Ruf an unter +49 (0)30 123456.", "Ruf an unter plus vier neun null drei null eins zwei drei vier fünf sechs."},
      {"fr", "Appelez le +33 (0)6 12 34 56 78.", "Appelez le plus trente-trois zéro six douze trente-quatre cinquante-six soixante-dix-huit."},
      {"it", "Chiama il +39 (0)2 1234567.", "Chiama il più tre nove zero due uno due tre quattro cinque sei sette."},
      {"es", "Llama al +34 (0)612 345 678.", "Llama al más tres cuatro cero seis uno dos tres cuatro cinco seis siete ocho."},
      // The blanks around it or none, after "+" or "00".
      {"de", "Tel. +49 (0) 30 123456", "Tel. plus vier neun null drei null eins zwei drei vier fünf sechs"},
      {"de", "Tel. +49(0)30123456", "Tel. plus vier neun null drei null eins zwei drei vier fünf sechs"},
      {"de", "Tel. 0049 (0)30 123456", "Tel. null null vier neun null drei null eins zwei drei vier fünf sechs"},
      {"it", "Chiama il +39(0)2 1234567.", "Chiama il più tre nove zero due uno due tre quattro cinque sei sette."},
      // A telephone number in dotted groups, as with blanks.
      {"es", "Llama al 612.345.678.", "Llama al seis uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Son 612.345.678 euros.", "Son seiscientos doce millones trescientos cuarenta y cinco mil seiscientos setenta y ocho euros."},
      // An IBAN character by character.
      {"de", "IBAN DE89 3704 0044 0532 0130 00", "IBAN D E acht neun drei sieben null vier null null vier vier null fünf drei zwei null eins drei null null null"},
      // A country code in brackets.
      {"es", "Llama al (+34) 612 345 678.", "Llama al más tres cuatro seis uno dos tres cuatro cinco seis siete ocho."},
      {"de", "Ruf (+49) 30 123456 an.", "Ruf plus vier neun drei null eins zwei drei vier fünf sechs an."},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// An amount after a currency's sign with a scale after it is said with the scale before the
// currency's name, for every sign and scale, in a sentence and alone; without a scale, or with a
// sign before no number, the amount reads as before.
TEST(LanguageGrammars, ChineseAndJapaneseScaledAmountsSayTheScaleBeforeTheCurrency) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"zh", "$5亿", "五亿美元"},           {"zh", "US$5亿", "五亿美元"},       {"zh", "HK$2.5亿", "二点五亿港元"},
      {"zh", "AU$3万", "三万澳元"},         {"zh", "A$3万", "三万澳元"},        {"zh", "CA$3万", "三万加元"},
      {"zh", "C$3万", "三万加元"},          {"zh", "NT$3万", "三万新台币"},     {"zh", "S$3万", "三万新加坡元"},
      {"zh", "¥1.2万", "一点二万元"},       {"zh", "￥100万", "一百万元"},      {"zh", "€3千万", "三千万欧元"},
      {"zh", "£2百万", "两百万英镑"},       {"zh", "$1万亿", "一万亿美元"},     {"zh", "$5千", "五千美元"},
      {"zh", "他赚了$5亿。", "他赚了五亿美元。"}, {"zh", "$5亿-10亿", "五亿到十亿美元"}, {"zh", "$5", "五美元"},
      {"zh", "$", "$"},
      {"ja", "$5億", "五億ドル"},           {"ja", "US$10億", "十億米ドル"},    {"ja", "HK$2億", "二億香港ドル"},
      {"ja", "AU$3万", "三万豪ドル"},       {"ja", "A$3万", "三万豪ドル"},      {"ja", "CA$3万", "三万カナダドル"},
      {"ja", "C$3万", "三万カナダドル"},    {"ja", "NT$3万", "三万台湾ドル"},   {"ja", "S$3万", "三万シンガポールドル"},
      {"ja", "¥300万", "三百万円"},         {"ja", "￥5千万", "五千万円"},      {"ja", "€2兆", "二兆ユーロ"},
      {"ja", "£4百万", "四百万ポンド"},     {"ja", "売上は$5億です。", "売上は五億ドルです。"}, {"ja", "$5", "五ドル"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A Chinese or Japanese ordinal above 100, past the grammars' own table of ordinals, is said as
// the count it ranks, in each mark and frame; 100 and below are the table's.
TEST(LanguageGrammars, ChineseAndJapaneseOrdinalsAboveAHundredAreSaidWhole) {
  const std::vector<std::pair<const char*, const char*>> chinese{
      {"99", "九十九"},   {"100", "一百"},     {"101", "一百零一"},         {"110", "一百一十"},   {"250", "二百五十"},
      {"999", "九百九十九"}, {"1000", "一千"}, {"1,000", "一千"},           {"1100", "一千一百"},   {"1234", "一千二百三十四"},
      {"1999", "一千九百九十九"}, {"10000", "一万"}, {"123456", "十二万三千四百五十六"}};
  const std::vector<std::pair<const char*, const char*>> zhFrames{{"他排第", "。"}, {"第", "位顾客"}, {"获得第", "名"}, {"第", "届"}};
  for (const auto& [written, said] : chinese) {
    for (const auto& [before, after] : zhFrames) {
      EXPECT_EQ(spoken(std::string(before) + written + after, "zh"), std::string(before) + said + after)
          << before << written << after;
    }
  }
  const std::vector<std::pair<const char*, const char*>> japanese{
      {"99", "九十九"},     {"100", "百"},       {"101", "百一"},   {"110", "百十"},           {"250", "二百五十"},  {"999", "九百九十九"},
      {"1000", "千"},       {"1,000", "千"},     {"1100", "千百"}, {"1234", "千二百三十四"}, {"1500", "千五百"}, {"10000", "一万"}};
  const std::vector<std::pair<const char*, const char*>> jaFrames{{"第", "条"}, {"第", "回の大会"}, {"", "番目の客"}, {"", "位になった"}};
  for (const auto& [written, said] : japanese) {
    for (const auto& [before, after] : jaFrames) {
      EXPECT_EQ(spoken(std::string(before) + written + after, "ja"), std::string(before) + said + after) << before << written << after;
    }
  }
  // A leading zero makes a code, said digit by digit.
  EXPECT_EQ(spoken("第0123名", "zh"), "第零一二三名");
}

// A Spanish ordinal written with "er" is the short form of "primero" and "tercero" that stands
// before a masculine noun, in every number that ends in them; no other ordinal has that form.
TEST(LanguageGrammars, SpanishOrdinalsWrittenWithErAreTheirShortForms) {
  const std::vector<std::pair<const char*, const char*>> forms{
      {"1.er", "primer"},           {"1er", "primer"},           {"3.er", "tercer"},
      {"3er", "tercer"},            {"13.er", "décimo tercer"},  {"21.er", "vigésimo primer"},
      {"23er", "vigésimo tercer"},  {"91.er", "nonagésimo primer"},
      // the other ordinals have no short form and stay as written
      {"2.er", "2.er"},             {"20er", "20er"}};
  const std::vector<std::pair<const char*, const char*>> frames{{"El ", " piso."}, {"Vive en el ", " piso"}, {"Es su ", " aniversario, dijo."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string(written) + after, "es"), before + std::string(said) + after) << written;
    }
  }
}

// A German range of days before one month: the first day is a day of that month too, each
// joining word, with the article of the second day or without, or mark said; a range of days
// before no month keeps its numbers.
TEST(LanguageGrammars, GermanRangesOfDaysBeforeAMonth) {
  const std::pair<const char*, const char*> forms[] = {
      {"5. bis 7.", "fünften bis siebten"},
      {"5. bis zum 7.", "fünften bis zum siebten"},
      {"5. bis am 7.", "fünften bis am siebten"},
      {"5. und am 7.", "fünften und am siebten"},
      {"5. und dem 7.", "fünften und dem siebten"},
      {"5. bis einschließlich 7.", "fünften bis einschließlich siebten"},
      {"5.-7.", "fünften bis siebten"},
      {"5. - 7.", "fünften bis siebten"},
      {"1.\xE2\x80\x93" "3.", "ersten bis dritten"},
      {"1. und 2.", "ersten und zweiten"},
      {"30. bis 31.", "dreißigsten bis einunddreißigsten"},
      {"5., 6.", "fünften, sechsten"},
      {"5.,6.", "fünften,sechsten"},
      {"5./6.", "fünften und sechsten"},
      {"5. / 6.", "fünften und sechsten"},
  };
  const std::pair<const char*, const char*> frames[] = {
      {"vom ", " Juni"}, {"Vom ", " Juni 2024 an."}, {"Am ", " März."}, {"", " Mai ist zu."},
  };
  const std::map<std::string, std::string> months{{" Juni", " Juni"}, {" Juni 2024 an.", " Juni zweitausendvierundzwanzig an."},
                                                  {" März.", " März."}, {" Mai ist zu.", " Mai ist zu."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + std::string(written) + after, "de"), before + std::string(said) + months.at(after)) << written;
    }
  }
  EXPECT_EQ(spoken("Kapitel 5. bis 7. lesen", "de"), "Kapitel fünf. bis sieben. lesen");
  EXPECT_EQ(spoken("vom 5. oder 7. Juni", "de"), "vom fünf. oder siebten Juni");
  EXPECT_EQ(spoken("vom 32. bis 7. Juni", "de"), "vom zweiunddreißig. bis siebten Juni");
}

// A German one before its noun takes the case the word before it asks for and the noun's gender:
// the nominative's and the accusative's "ein", "eine" (the accusative's "einen" before a
// masculine, not before a neuter), the dative after each preposition of the dative and the
// genitive after each of the genitive, alone, with a capital and before joined counts.
TEST(LanguageGrammars, GermanOneTakesTheCaseOfTheWordBeforeIt) {
  struct Case {
    std::vector<const char*> words;
    const char *masculine, *feminine;
    const char* accusative = nullptr;  // the masculine's one where it is not the neuter's
  };
  const Case cases[] = {
      {{""}, "ein", "eine"},
      {{"Er hat ", "für ", "durch ", "ohne ", "gegen "}, "ein", "eine", "einen"},
      {{"mit ", "seit ", "aus ", "bei ", "nach ", "von ", "zu ", "ab ", "außer ", "gegenüber ", "samt ", "nebst ", "in ", "an ", "vor ",
        "Mit ", "Seit "},
       "einem",
       "einer"},
      {{"wegen ", "während ", "trotz ", "statt ", "anstatt ", "innerhalb ", "außerhalb ", "oberhalb ", "unterhalb ", "aufgrund ",
        "infolge ", "anhand ", "mithilfe ", "Wegen "},
       "eines",
       "einer"},
  };
  // Nouns of each gender and their plurals; "Kind" and "Jahr" are neuter, "Stunde", "Zeitung"
  // feminine by ending, "Frau" listed.
  struct Noun {
    const char *one, *many;
    bool feminine, masculine = false;
  };
  const Noun nouns[] = {{"Tag", "Tagen", false, true}, {"Kind", "Kindern", false},   {"Jahr", "Jahren", false},
                        {"Frau", "Frauen", true},      {"Stunde", "Stunden", true},  {"Zeitung", "Zeitungen", true}};
  for (const auto& c : cases) {
    for (const std::string before : c.words) {
      for (const auto& noun : nouns) {
        const std::string one = noun.feminine ? c.feminine : c.masculine;
        const std::string oneOfNoun = noun.masculine && c.accusative != nullptr ? c.accusative : one;
        EXPECT_EQ(spoken(before + "1 " + noun.one + ".", "de"), before + oneOfNoun + " " + noun.one + ".") << before << noun.one;
        EXPECT_EQ(spoken(before + "1 oder 2 " + noun.many, "de"), before + one + " oder zwei " + noun.many) << before << noun.many;
      }
    }
  }
  // A unit's or a currency's one takes the case as a noun's does.
  const std::pair<const char*, const char*> units[] = {
      {"mit 1 h", "mit einer Stunde"}, {"seit 1 Std.", "seit einer Stunde"}, {"nach 1 km", "nach einem Kilometer"},
      {"mit 1 €", "mit einem Euro"},  {"während 1 h", "während einer Stunde"},
  };
  for (const auto& [written, said] : units) EXPECT_EQ(spoken(written, "de"), said) << written;
  // Counts of more than one, and a one that counts no noun or is a clock's, keep their words.
  const std::pair<const char*, const char*> kept[] = {
      {"mit 21 Frauen", "mit einundzwanzig Frauen"}, {"mit 2 Kindern", "mit zwei Kindern"}, {"Er kam mit 1.", "Er kam mit eins."},
      {"nach 1 Uhr", "nach ein Uhr"},                {"mit 1 oder mehr", "mit eins oder mehr"}, {"Seite 1 Absatz 2", "Seite eins Absatz zwei"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "de"), said) << written;
}

// A German written ordinal after an article or a preposition with its article before a noun
// takes the ending the article asks for, "der" that of the nominative before a masculine or
// neuter noun and that of the dative or genitive before a feminine one; 1 to 100, each cue.
TEST(LanguageGrammars, GermanOrdinalsAfterAnArticleTakeItsEnding) {
  const std::pair<const char*, const char*> forms[] = {
      {"1.", "erste"}, {"3.", "dritte"}, {"7.", "siebte"}, {"8.", "achte"}, {"19.", "neunzehnte"},
      {"20.", "zwanzigste"}, {"21.", "einundzwanzigste"}, {"100.", "einhundertste"},
  };
  struct Cue {
    std::vector<const char*> words;
    const char* ending;
  };
  const Cue cues[] = {
      {{"die", "das", "ins", "ans", "aufs", "eine", "Die", "Das"}, ""},
      {{"den", "dem", "des", "am", "im", "vom", "zum", "zur", "beim", "einen", "einem", "einer", "eines", "Am", "Beim"}, "n"},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& cue : cues) {
      for (const std::string word : cue.words) {
        EXPECT_EQ(spoken("Es war " + word + " " + written + " Runde.", "de"), "Es war " + word + " " + said + cue.ending + " Runde.") << word << written;
      }
    }
    EXPECT_EQ(spoken(std::string("der ") + written + " Platz", "de"), std::string("der ") + said + " Platz") << written;
    EXPECT_EQ(spoken(std::string("Ende der ") + written + " Halbzeit", "de"), std::string("Ende der ") + said + "n Halbzeit") << written;
    EXPECT_EQ(spoken(std::string("Der ") + written + " Tag", "de"), std::string("Der ") + said + " Tag") << written;
  }
  // Past 100, without a noun after it and after no cue a point is the end of a sentence.
  const std::pair<const char*, const char*> kept[] = {
      {"der 101. Platz", "der einhunderteins. Platz"}, {"Er wurde der 3.", "Er wurde der drei."},
      {"Sie lief 3. Runden", "Sie lief drei. Runden"}, {"am 3. und", "am drei. und"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "de"), said) << written;
}

// A German date takes the ending of the word before it as an ordinal before its noun does: "der"
// the nominative's, "ein" and a dateline's word closed by a comma the strong one, each
// preposition with its article the dative's, any other word the dative's still; a day and a month
// by their numbers both. An ordinal after "ein" takes the strong ending of a masculine noun or of a
// listed neuter, one before "von" the article's, and a noun may be an abbreviation.
TEST(LanguageGrammars, GermanDatesAndOrdinalsTakeTheEndingOfTheWordBeforeThem) {
  const std::pair<const char*, const char*> days[] = {{"1.", "erste"}, {"3.", "dritte"}, {"21.", "einundzwanzigste"}, {"31.", "einunddreißigste"}};
  const std::pair<const char*, const char*> cues[] = {
      {"der ", ""}, {"Der ", ""}, {"Heute ist der ", ""}, {"Montag, der ", ""}, {"ein ", "r"}, {"Es war ein ", "r"}, {"Berlin, ", "r"},
      {"Montag, ", "r"}, {"am ", "n"}, {"Am ", "n"}, {"vom ", "n"}, {"zum ", "n"}, {"den ", "n"}, {"dem ", "n"}, {"des ", "n"},
      {"beim ", "n"}, {"bis ", "n"}, {"seit ", "n"}, {"", "n"}};
  const std::pair<const char*, const char*> months[] = {{" Oktober", " Oktober"}, {" Mai 2024.", " Mai zweitausendvierundzwanzig."}};
  for (const auto& [before, ending] : cues) {
    for (const auto& [day, said] : days) {
      for (const auto& [month, monthSaid] : months) {
        EXPECT_EQ(spoken(before + std::string(day) + month, "de"), before + std::string(said) + ending + monthSaid) << before << day << month;
      }
    }
  }
  const std::pair<const char*, const char*> forms[] = {
      // a day and a month by their numbers
      {"Der 24.12. ist Heiligabend.", "Der vierundzwanzigste Zwölfte ist Heiligabend."},
      {"Der 3.10. ist ein Feiertag.", "Der dritte Zehnte ist ein Feiertag."},
      {"Am 24.12. ist Heiligabend.", "Am vierundzwanzigsten Zwölften ist Heiligabend."},
      {"bis zum 1.1. frei", "bis zum ersten Ersten frei"},
      {"den 31.01. noch", "den einunddreißigsten Ersten noch"},
      // after "ein", by the noun's gender
      {"ein 3. Platz", "ein dritter Platz"}, {"ein 1. Preis", "ein erster Preis"}, {"ein 21. Versuch", "ein einundzwanzigster Versuch"},
      {"ein 2. Mal", "ein zweites Mal"}, {"ein 3. Kind", "ein drittes Kind"}, {"ein 21. Jahrhundert", "ein einundzwanzigstes Jahrhundert"},
      {"Ein 1. Tor", "Ein erstes Tor"}, {"ein 2. Kilo", "ein zweites Kilo"}, {"ein 2. Kilogramm", "ein zweites Kilogramm"},
      {"ein 3. Gramm", "ein drittes Gramm"}, {"ein 2. Pfund", "ein zweites Pfund"}, {"ein 2. Dutzend", "ein zweites Dutzend"},
      {"ein 2. Paar", "ein zweites Paar"}, {"ein 2. Päckchen", "ein zweites Päckchen"},
      // before "von", an abbreviation as the noun
      {"Er war der 5. von 10.", "Er war der fünfte von zehn."}, {"die 1. von 3", "die erste von drei"},
      {"den 21. von 30", "den einundzwanzigsten von dreißig"}, {"der 3. im Rennen", "der dritte im Rennen"},
      // a place said of someone
      {"Er wurde 3. im Rennen.", "Er wurde dritter im Rennen."}, {"Er kam als 1. ins Ziel.", "Er kam als erster ins Ziel."},
      {"Er war 21. beim Lauf", "Er war einundzwanzigster beim Lauf"}, {"als 1. Frau", "als erste Frau"},
      {"als 1. Mann", "als erster Mann"}, {"als 1. Kind", "als erstes Kind"}, {"Heute ist 3. Oktober", "Heute ist dritter Oktober"},
      {"Der 1. FC Köln spielt.", "Der erste FC Köln spielt."}, {"beim 1. FC Köln", "beim ersten FC Köln"},
      // a day that is none, and an ordinal after no cue or before no noun
      {"der 32. Oktober", "der zweiunddreißigste Oktober"}, {"ein 3. und", "ein drei. und"}, {"Er wurde 3.", "Er wurde drei."},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(spoken(written, "de"), said) << written;
}

// A possessive, "kein", "jeder", "dieser" and "jener" before a dotted ordinal and its noun, in
// each of their forms, give it the ending "ein" or "der" gives: the strong ending after a bare
// possessive (masculine "-r", a listed neuter "-s"), "-e" after the forms in "-e" and "-es" and
// the nominative of a der-word, "-en" after those in "-en", "-em" and "-er"; a numeral
// after such a word with no noun after it stays a number.
TEST(LanguageGrammars, AGermanOrdinalAfterAPossessiveOrADeterminerTakesItsEnding) {
  const std::pair<const char*, const char*> forms[] = {
      {"Das ist mein 3. Auto.", "Das ist mein drittes Auto."}, {"Das war sein 100. Spiel.", "Das war sein einhundertstes Spiel."},
      {"Ihr 2. Kind kam.", "Ihr zweites Kind kam."}, {"Mein 1. Auto war rot.", "Mein erstes Auto war rot."},
      {"dein 2. Versuch", "dein zweiter Versuch"}, {"unser 5. Jahr", "unser fünftes Jahr"}, {"euer 4. Sieg", "euer vierter Sieg"},
      {"kein 2. Mal", "kein zweites Mal"}, {"Kein 2. Mal.", "Kein zweites Mal."},
      {"Meine 1. Liebe.", "Meine erste Liebe."}, {"seine 3. Frau", "seine dritte Frau"}, {"eure 2. Chance", "eure zweite Chance"},
      {"keine 2. Chance", "keine zweite Chance"}, {"unsere 10. Reise", "unsere zehnte Reise"},
      {"Sie feiert ihren 30. Geburtstag.", "Sie feiert ihren dreißigsten Geburtstag."},
      {"an meinem 18. Geburtstag", "an meinem achtzehnten Geburtstag"}, {"trotz seiner 3. Niederlage", "trotz seiner dritten Niederlage"},
      {"wegen ihres 2. Buches", "wegen ihres zweiten Buches"}, {"mit unserem 4. Kind", "mit unserem vierten Kind"},
      {"zu keinem 2. Mal", "zu keinem zweiten Mal"}, {"mit euren 3. Plänen", "mit euren dritten Plänen"},
      {"Jeder 3. Versuch.", "Jeder dritte Versuch."}, {"jede 2. Frau", "jede zweite Frau"}, {"jedes 5. Kind", "jedes fünfte Kind"},
      {"jeden 2. Tag", "jeden zweiten Tag"}, {"an jedem 1. Montag", "an jedem ersten Montag"},
      {"dieser 3. Versuch", "dieser dritte Versuch"}, {"diese 2. Welle", "diese zweite Welle"},
      {"dieses 1. Mal", "dieses erste Mal"}, {"in diesem 2. Jahr", "in diesem zweiten Jahr"}, {"jener 1. Tag", "jener erste Tag"},
      {"Er ist mein 3.", "Er ist mein drei."}, {"Das ist sein 3. und", "Das ist sein drei. und"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(spoken(written, "de"), said) << written;
}

// German words written with digits: decades in each ending, "-mal" and "-fach" counts, label
// abbreviations before a number, versions with points, and a day and a month without a year after
// a cue, the sentence's stop kept where they end it.
TEST(LanguageGrammars, GermanWordsWrittenWithDigits) {
  const std::pair<const char*, const char*> forms[] = {
      {"die 80er Jahre", "die achtziger Jahre"},
      {"in den 80ern", "in den achtzigern"},
      {"die 80er-Jahre", "die achtziger Jahre"},
      {"in den 80er-Jahren", "in den achtziger Jahren"},
      {"der 10er", "der zehner"},
      {"die 20er", "die zwanziger"},
      {"die 90er", "die neunziger"},
      {"die 1980er", "die neunzehnhundertachtziger"},
      {"die 2020er Jahre", "die zweitausendzwanziger Jahre"},
      {"Ich war 3-mal da.", "Ich war dreimal da."},
      {"Ich war 3mal da.", "Ich war dreimal da."},
      {"Ich war 1-mal da.", "Ich war einmal da."},
      {"Ich war 21-mal da.", "Ich war einundzwanzigmal da."},
      {"Ich war 100-mal da.", "Ich war einhundertmal da."},
      {"das 3-fache", "das dreifache"},
      {"Es ist 3-fach.", "Es ist dreifach."},
      {"den 10fachen Preis", "den zehnfachen Preis"},
      {"Nr. 5", "Nummer fünf"},
      {"Das ist Nr. 5.", "Das ist Nummer fünf."},
      {"Nr. 5 Straße", "Nummer fünf Straße"},
      {"Nr. 1 Hit", "Nummer eins Hit"},
      {"siehe Abb. 3", "siehe Abbildung drei"},
      {"in Kap. 2", "in Kapitel zwei"},
      {"Abs. 4", "Absatz vier"},
      {"Bd. 2", "Band zwei"},
      {"Tab. 7", "Tabelle sieben"},
      {"Version 2.1", "Version zwei Punkt eins"},
      {"Wir nutzen Version 2.1.", "Wir nutzen Version zwei Punkt eins."},
      {"Version 2.1.3 ist da.", "Version zwei Punkt eins Punkt drei ist da."},
      {"Version 10.0", "Version zehn Punkt null"},
      {"das Update 4.2", "das Update vier Punkt zwei"},
      {"Release 1.5", "Release eins Punkt fünf"},
      {"Firmware 3.1", "Firmware drei Punkt eins"},
      {"Android 12.1", "Android zwölf Punkt eins"},
      {"iOS 17.2", "iOS siebzehn Punkt zwei"},
      {"Version 2", "Version zwei"},
      {"Am 24.12.", "Am vierundzwanzigsten Zwölften."},
      {"Am 24.12. kam er.", "Am vierundzwanzigsten Zwölften kam er."},
      {"Das gilt ab 1.4.", "Das gilt ab ersten Vierten."},
      {"ab 01.04. gilt", "ab ersten Vierten gilt"},
      {"vom 31.12. bis", "vom einunddreißigsten Zwölften bis"},
      {"bis 6.1. offen", "bis sechsten Ersten offen"},
      {"zum 1.10. fällig", "zum ersten Zehnten fällig"},
      {"seit dem 2.3. da", "seit dem zweiten Dritten da"},
      {"Seit 2.3. da", "Seit zweiten Dritten da"},
      {"den 11.11. feiern", "den elften Elften feiern"},
      {"am 24.12.2023", "am vierundzwanzigsten Dezember zweitausenddreiundzwanzig"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(spoken(written, "de"), said) << written;
}

// A Chinese number before 年 counts years after 了, 每 or 近, after a past (已经, 已有), an
// approximation (大约, 将近) or a bound (长达, 至少), or with 多 before 年, and is said as a number;
// elsewhere four digits before 年 name a year, digit by digit.
TEST(LanguageGrammars, ChineseCountsOfYearsAreNumbers) {
  struct Form {
    const char *written, *counted, *year;
  };
  const Form forms[] = {{"1000", "一千", "一零零零"}, {"2024", "两千零二十四", "二零二四"}, {"1998", "一千九百九十八", "一九九八"},
                        {"10", "十", "十"}, {"999", "九百九十九", "九百九十九"}, {"12000", "一万二千", nullptr},
                        {"2", "两", "二"}, {"12", "十二", "十二"}};
  const std::pair<const char*, const char*> counting[] = {{"这棵树活了", "年"}, {"过了", "年了"}, {"活了", "多年"}, {"", "多年来"},
                                                          {"每", "年"},         {"近", "年来"},       {"这棵树已经", "年了"},
                                                          {"已有", "年历史"}};
  const char* const cues[] = {"历经", "经过", "大约", "约", "大概", "将近", "接近", "差不多", "几乎", "长达", "超过", "不到", "至少",
                              "足足", "整整"};
  const std::pair<const char*, const char*> naming[] = {{"我", "年出生"}, {"在", "年"}, {"", "年的冬天"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : counting) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.counted) + after) << form.written;
    }
    for (const std::string cue : cues) {
      EXPECT_EQ(spoken("树龄" + cue + form.written + "年。", "zh"), "树龄" + cue + form.counted + "年。") << cue << form.written;
    }
    for (const auto& [before, after] : naming) {
      if (form.year) {
        EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.year) + after) << form.written;
      }
    }
  }
  // 2 is counted as before a counter where the words after 年 tell a count, not after 年 alone (a grade).
  for (const std::string after : {"年后", "年前", "年以来", "年来", "年多", "年半", "年之久"}) {
    EXPECT_EQ(spoken("他2" + after + "回来了", "zh"), "他两" + after + "回来了") << after;
    EXPECT_EQ(spoken("他12" + after + "回来了", "zh"), "他十二" + after + "回来了") << after;
    EXPECT_EQ(spoken("他1-2" + after + "回来了", "zh"), "他一到两" + after + "回来了") << after;
  }
  EXPECT_EQ(spoken("他2年级了", "zh"), "他二年级了");
}

// Hindi numbers are written in their standard spelling where the reader of spoken numbers takes a
// colloquial one too (पंदरह, छतीस, सरसठ, पिछत्तर, सतत्तर, अठत्तर, इक्यानबे, पिचानवे): alone, inside a larger number, as an
// ordinal, a time, a year and a date.
TEST(LanguageGrammars, HindiNumbersTakeTheirStandardSpelling) {
  const std::pair<const char*, const char*> forms[] = {
      {"15", "पंद्रह"},   {"36", "छत्तीस"},   {"67", "सड़सठ"},   {"75", "पचहत्तर"}, {"77", "सतहत्तर"}, {"78", "अठहत्तर"}, {"91", "इक्यानवे"}, {"95", "पंचानवे"},
      {"115", "एक सौ पंद्रह"}, {"36,000", "छत्तीस हज़ार"}, {"1,67,000", "एक लाख सड़सठ हज़ार"}, {"7595", "सात हज़ार पाँच सौ पंचानवे"},
      {"15वाँ", "पंद्रहवाँ"}, {"36वीं", "छत्तीसवीं"}, {"78वें", "अठहत्तरवें"}, {"15:36", "पंद्रह बजकर छत्तीस मिनट"},
      {"सन 1975", "सन उन्नीस सौ पचहत्तर"}, {"15/8/1995", "पंद्रह अगस्त उन्नीस सौ पंचानवे"}, {"₹75", "पचहत्तर रुपये"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(spoken(std::string("यह ") + written + " है।", "hi"), std::string("यह ") + said + " है।") << written;
}

// Hindi times and dates are read in either script of digits, and a time with seconds says them;
// each form in each frame, with the same reading for its ASCII and its Devanagari digits.
TEST(LanguageGrammars, HindiTimesAndDatesInEitherDigitsAndWithSeconds) {
  struct Form {
    const char *ascii, *devanagari, *said;
  };
  const Form forms[] = {
      {"15:30 बजे", "१५:३० बजे", "पंद्रह बजकर तीस मिनट"},
      {"10:00", "१०:००", "दस बजे"},
      {"9 बजे", "९ बजे", "नौ बजे"},
      {"13:10:45", "१३:१०:४५", "तेरह बजकर दस मिनट पैंतालीस सेकंड"},
      {"23:59:59", "२३:५९:५९", "तेईस बजकर उनसठ मिनट उनसठ सेकंड"},
      {"09:05:01", "०९:०५:०१", "नौ बजकर पाँच मिनट एक सेकंड"},
      {"09:05:00", "०९:०५:००", "नौ बजकर पाँच मिनट"},
      {"15/8/1947", "१५/८/१९४७", "पंद्रह अगस्त उन्नीस सौ सैंतालीस"},
      {"01-01-2024", "०१-०१-२०२४", "एक जनवरी दो हज़ार चौबीस"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"मीटिंग ", " को है।"}, {"वह ", " आया।"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : frames) {
      for (const char* written : {form.ascii, form.devanagari}) {
        EXPECT_EQ(spoken(before + std::string(written) + after, "hi"), before + std::string(form.said) + after) << written;
      }
    }
  }
}

// Hindi: two numbers joined by a dash are a range, "से" said between them and the unit or
// currency of both after the second; two or three numbers with ":" that are no time are a ratio
// (अनुपात), a time of the same shape stays a time. Each form in each frame.
TEST(LanguageGrammars, HindiRangesAndRatiosBesideTheTimesOfTheirShape) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कीमत ", " है।"}, {"लगभग ", " लगे।"}};
  const std::pair<const char*, const char*> forms[] = {
      {"100-200 रुपये", "एक सौ से दो सौ रुपये"},
      {"100—200 रुपये", "एक सौ से दो सौ रुपये"},
      {"1–2 घंटे", "एक से दो घंटे"},
      {"1-2 घंटे", "एक से दो घंटे"},
      {"5-10 मिनट", "पाँच से दस मिनट"},
      {"100-200", "एक सौ से दो सौ"},
      {"१००-२००", "एक सौ से दो सौ"},
      {"2022-2023", "दो हज़ार बाईस से दो हज़ार तेईस"},
      {"3-5 km", "तीन से पाँच किलोमीटर"},
      {"1.5-2.5 kg", "एक दशमलव पाँच से दो दशमलव पाँच किलोग्राम"},
      {"₹100-200", "एक सौ से दो सौ रुपये"},
      {"₹100-₹200", "एक सौ से दो सौ रुपये"},
      {"60kg-70kg", "साठ किलोग्राम से सत्तर किलोग्राम"},
      {"10-20%", "दस से बीस प्रतिशत"},
      {"10:00-12:30", "दस बजे से बारह बजकर तीस मिनट"},
      {"3:2", "तीन अनुपात दो"},
      {"16:9", "सोलह अनुपात नौ"},
      {"1:100", "एक अनुपात एक सौ"},
      {"3:2:1", "तीन अनुपात दो अनुपात एक"},
      {"12:60", "बारह अनुपात साठ"},
      // Times, dates and telephone numbers of the same marks keep their readings; three dashed
      // numbers are no range, and a side with a leading zero past the hours is neither.
      {"10:30", "दस बजकर तीस मिनट"},
      {"9:05", "नौ बजकर पाँच मिनट"},
      {"24:00", "चौबीस बजे"},
      {"01-01-2024", "एक जनवरी दो हज़ार चौबीस"},
      {"98765-43210", "नौ आठ सात छह पाँच चार तीन दो एक शून्य"},
      {"022-1234567", "शून्य दो दो एक दो तीन चार पाँच छह सात"},
      {"1-2-3", "1-2-3"},
      {"25:00", "25:00"},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, "hi"), std::string(before) + said + after) << text;
    }
  }
  // Hours, minutes and seconds are a clock's but before a verb of taking, which makes them a time taken.
  EXPECT_EQ(spoken("13:10:36", "hi"), "तेरह बजकर दस मिनट छत्तीस सेकंड");
  EXPECT_EQ(spoken("कीमत 13:10:36 है।", "hi"), "कीमत तेरह बजकर दस मिनट छत्तीस सेकंड है।");
  EXPECT_EQ(spoken("लगभग 13:10:36 लगे।", "hi"), "लगभग तेरह घंटे दस मिनट छत्तीस सेकंड लगे।");
}

// Hindi: a number before a currency's or a unit's name, as written, is that amount, whatever its
// shape: a run of a mobile number's shape too. The name is said as written ("1 घंटे में" keeps its
// case); a mobile number before any other word is said digit by digit.
TEST(LanguageGrammars, HindiNumbersBeforeACurrencyOrUnitNameAreAmounts) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"उसने ", " दिए।"}, {"कुल ", " थे"}};
  const std::string amount = "नौ अरब सत्तासी करोड़ पैंसठ लाख तैंतालीस हज़ार दो सौ दस";
  const std::string digits = "नौ आठ सात छह पाँच चार तीन दो एक शून्य";
  const std::vector<std::pair<std::string, std::string>> forms{
      {"9876543210 रुपये", amount + " रुपये"},   {"9876543210 रुपए", amount + " रुपए"},
      {"9876543210 रुपयों", amount + " रुपयों"}, {"9876543210 डॉलर", amount + " डॉलर"},
      {"9876543210 पैसे", amount + " पैसे"},     {"9876543210 मीटर", amount + " मीटर"},
      {"9876543210 घंटे", amount + " घंटे"},     {"9876543210 प्रतिशत", amount + " प्रतिशत"},
      {"9876543210 किलो", amount + " किलोग्राम"}, {"६१२३४५६७८९ रुपये", "छह अरब बारह करोड़ चौंतीस लाख छप्पन हज़ार सात सौ नवासी रुपये"},
      {"1 घंटे", "एक घंटे"},                     {"1 रुपया", "एक रुपया"},
      {"9876543210", digits},                    {"9876543210 पर", digits + " पर"},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(spoken(before + written + after, "hi"), before + said + after) << before + written + after;
    }
  }
}

// Hindi: a telephone number in groups parted by blanks (two, three or four groups, a mobile
// number or one with its area code) stays digits before the name or sign of a currency or a unit;
// groups of no telephone shape are numbers, the last the amount. Each form before each word.
TEST(LanguageGrammars, HindiTelephoneGroupsBeforeACurrencyOrUnitStayDigits) {
  const std::string mobile = "नौ आठ सात छह पाँच चार तीन दो एक शून्य";
  const std::vector<std::pair<std::string, std::string>> forms{
      {"98765 43210", mobile},
      {"987 654 3210", mobile},
      {"987 65 43 210", mobile},
      {"022 2345 6789", "शून्य दो दो दो तीन चार पाँच छह सात आठ नौ"},
      {"९८७६५ ४३२१०", mobile},
  };
  const std::pair<const char*, const char*> words[] = {
      {"", ""}, {" रुपये", " रुपये"}, {" रुपए", " रुपए"}, {" डॉलर", " डॉलर"}, {" मीटर", " मीटर"}, {" घंटे", " घंटे"}, {" km", " km"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [word, wordSaid] : words) {
      const std::string text = "उसने " + written + word + " दिए।";
      EXPECT_EQ(spoken(text, "hi"), "उसने " + said + wordSaid + " दिए।") << text;
    }
  }
  EXPECT_EQ(spoken("12 34 रुपये", "hi"), "बारह चौंतीस रुपये");
  EXPECT_EQ(spoken("58765 43210 रुपये", "hi"), "अट्ठावन हज़ार सात सौ पैंसठ तैंतालीस हज़ार दो सौ दस रुपये");
}

// Hindi: beside a ratio cue word, before the numbers or after them, numbers with ":" are a ratio
// whatever their shape, a clock's too and one with a zero before a side; two numbers with a dash
// or a colon, sides of one or two digits and no zero before one, are a score beside a word of a
// game's result, its two counts said one after the other, and a ratio beside any other cue; after any other word a clock's shape is
// a time, a dashed pair a range, and "25:00" stays as written. Each cue with each form.
TEST(LanguageGrammars, HindiRatioCueWordsMakeAClocksShapeARatio) {
  // The cues before and after the numbers, and whether each names a game's result.
  const std::pair<const char*, bool> cues[] = {{"अनुपात", false}, {"स्कोर", true},  {"परिणाम", true},
                                               {"नतीजा", true},   {"पैमाना", false}, {"पैमाने", false}};
  const std::pair<const char*, bool> cuesAfter[] = {
      {"से हराया", true},   {"से हराकर", true},  {"से हरा", true},     {"से हराते", true},   {"से हराने", true},
      {"से जीता", true},    {"से जीती", true},   {"से जीते", true},    {"से जीत", true},     {"से जीतकर", true},
      {"से जीतने", true},   {"से हारा", true},   {"से हारी", true},    {"से हारे", true},    {"से हार", true},
      {"से हारकर", true},   {"से हारने", true},  {"से मात", true},     {"से पराजित", true},  {"से शिकस्त", true},
      {"की जीत", true},     {"की हार", true},    {"की बढ़त", true},    {"के अंतर", true},    {"के पैमाने", false},
      {"का पैमाना", false}, {"के अनुपात", false}, {"का अनुपात", false}, {"मिलाएँ", false},    {"मिलाएं", false},
      {"मिलाकर", false},    {"मिलाया", false},   {"मिलाना", false},    {"घोलें", false},     {"घोलकर", false}};
  // Written, said as a ratio, said as a score (the ratio where a score keeps it: a side with a
  // zero before it).
  const std::tuple<const char*, const char*, const char*> forms[] = {
      {"3:20", "तीन अनुपात बीस", "तीन बीस"},
      {"10:30", "दस अनुपात तीस", "दस तीस"},
      {"24:59", "चौबीस अनुपात उनसठ", "चौबीस उनसठ"},
      {"0:00", "शून्य अनुपात शून्य", "शून्य अनुपात शून्य"},
      {"1:05", "एक अनुपात पाँच", "एक अनुपात पाँच"},
      {"13:10:36", "तेरह अनुपात दस अनुपात छत्तीस", "तेरह अनुपात दस अनुपात छत्तीस"},
      {"३:२०", "तीन अनुपात बीस", "तीन बीस"},
      {"3:2", "तीन अनुपात दो", "तीन दो"},
      {"3:1", "तीन अनुपात एक", "तीन एक"},
      {"16:9", "सोलह अनुपात नौ", "सोलह नौ"},
      {"1:100", "एक अनुपात एक सौ", "एक अनुपात एक सौ"},
      {"12:60", "बारह अनुपात साठ", "बारह साठ"},
      {"25:00", "पच्चीस अनुपात शून्य", "पच्चीस अनुपात शून्य"},
      {"99:09", "निन्यानवे अनुपात नौ", "निन्यानवे अनुपात नौ"},
      {"2-1", "दो अनुपात एक", "दो एक"},
      {"2–1", "दो अनुपात एक", "दो एक"},
      {"0-0", "शून्य अनुपात शून्य", "शून्य शून्य"},
      {"10-12", "दस अनुपात बारह", "दस बारह"},
      {"३-१", "तीन अनुपात एक", "तीन एक"},
      {"99-05", "निन्यानवे अनुपात पाँच", "निन्यानवे अनुपात पाँच"},
  };
  for (const auto& [written, ratio, score] : forms) {
    for (const auto& [cue, result] : cues) {
      const std::string text = std::string(cue) + " " + written + " रहा।";
      EXPECT_EQ(spoken(text, "hi"), std::string(cue) + " " + (result ? score : ratio) + " रहा।") << text;
    }
    for (const auto& [cue, result] : cuesAfter) {
      const std::string text = std::string("भारत ने ") + written + " " + cue + "।";
      EXPECT_EQ(spoken(text, "hi"), std::string("भारत ने ") + (result ? score : ratio) + " " + cue + "।") << text;
    }
  }
  // A side of three digits is past a score's: the pair is a range again.
  EXPECT_EQ(spoken("स्कोर 100-2 रहा।", "hi"), "स्कोर एक सौ से दो रहा।");
  EXPECT_EQ(spoken("2-100 से हराया", "hi"), "दो से एक सौ से हराया");
  // Without a cue beside them: times, ranges, and no reading for "25:00".
  const std::pair<const char*, const char*> kept[] = {
      {"समय 3:20 रहा।", "समय तीन बजकर बीस मिनट रहा।"},
      {"समय 25:00 रहा।", "समय 25:00 रहा।"},
      {"अनुपात के बाद 3:20 बजे", "अनुपात के बाद तीन बजकर बीस मिनट"},
      {"2-4 किलो", "दो से चार किलोग्राम"},
      {"स्कोर 2-4 किलो", "स्कोर दो से चार किलोग्राम"},
      {"2-1 से", "दो से एक से"},
      {"स्कोर था 2-1", "स्कोर था दो एक"},
      {"3:20 से 4:00 तक", "तीन बजकर बीस मिनट से चार बजे तक"},
      {"3:20 से पहले हराया", "तीन बजकर बीस मिनट से पहले हराया"},
      {"2-1 हराया", "दो से एक हराया"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "hi"), said) << written;
}

// Chinese and Japanese: beside a ratio cue word, after it with a join or none or before it,
// numbers with a colon are a ratio whatever their shape, a zero before a side said as its number,
// and two numbers with a dash a score, not a range; the full-width colon is a colon of times and
// ratios as the ASCII one is. Each cue with each join, each colon and each form.
TEST(LanguageGrammars, CompactRatioCueWordsMakeAClocksShapeARatio) {
  const std::pair<const char*, const char*> forms[] = {
      {"25:00", "二十五比零"}, {"25:05", "二十五比五"}, {"25:10", "二十五比十"},     {"3:10", "三比十"},
      {"3:00", "三比零"},      {"10:05", "十比五"},     {"00:25", "零比二十五"},     {"05:10", "五比十"},
      {"3:1", "三比一"},       {"0:0", "零比零"},       {"1:50", "一比五十"},        {"2:10:00", "二比十比零"},
      {"1:100", "一比一百"},   {"12:999", "十二比九百九十九"},
      {"2-1", "二比一"},       {"10—2", "十比二"},      {"0～0", "零比零"},          {"3〜1", "三比一"},
      {"02-10", "二比十"},
  };
  const auto withColon = [](std::string text, const std::string& colon) {
    for (auto at = text.find(':'); at != std::string::npos; at = text.find(':', at + colon.size())) text.replace(at, 1, colon);
    return text;
  };
  for (const auto& [ascii, said] : forms) {
    for (const std::string colon : {":", "："}) {
      const std::string written = withColon(ascii, colon);
      for (const std::string cue : {"比分", "比例", "比例尺", "比率", "战成", "打成", "踢成"}) {
        for (const std::string join : {"", "是", "为", "：", " ", "是 "}) {
          EXPECT_EQ(spoken("最终" + cue + join + written + "。", "zh"), "最终" + cue + join + said + "。") << cue << join << written;
        }
      }
      for (const std::string cue : {"的比例", "的比分", "兑水", "稀释", "混合", "获胜", "取胜", "战胜", "击败", "领先", "落后", "险胜",
                                    "力克", "完胜", "大胜", "胜出", "告负", "负于", "输给", "不敌", "惜败", "落败", "战平", "打平", "逆转"}) {
        EXPECT_EQ(spoken("按" + written + cue + "。", "zh"), "按" + std::string(said) + cue + "。") << cue << written;
      }
    }
  }
  // Japanese: each cue before the numbers with each particle or none, and each cue after them,
  // with each colon and each form.
  const std::pair<const char*, const char*> japanese[] = {
      {"1:10", "一対十"},   {"2:10", "二対十"},     {"10:30", "十対三十"}, {"25:00", "二十五対零"}, {"05:10", "五対十"},
      {"3:1", "三対一"},    {"2:10:00", "二対十対零"}, {"1:100", "一対百"}, {"2-1", "二対一"}, {"3〜0", "三対零"},
      {"10ー2", "十対二"},
  };
  for (const auto& [ascii, said] : japanese) {
    for (const std::string colon : {":", "："}) {
      const std::string written = withColon(ascii, colon);
      for (const std::string cue : {"縮尺", "比率", "割合", "比", "スコア", "得点"}) {
        for (const std::string join : {"", "は", "が", "を", "も", "：", " ", "は "}) {
          EXPECT_EQ(spoken("最後の" + cue + join + written + "です", "ja"), "最後の" + cue + join + said + "です") << cue << join << written;
        }
      }
      for (const std::string cue : {"で薄める", "で薄めて", "で混ぜる", "で混ぜて", "の割合", "の比率", "の縮尺", "の比", "のスコア",
                                    "で勝った", "で負けた", "で敗れた", "でリード", "で引き分け"}) {
        EXPECT_EQ(spoken("水を" + written + cue, "ja"), "水を" + std::string(said) + cue) << cue << written;
      }
    }
  }
  // No cue beside it: a clock's shape is a time, with either colon, and the rest a ratio; a dashed
  // pair of short sides that does not go up is a score all the same; no score starts inside a digit run.
  const std::pair<const char*, const char*> kept[] = {
      {"3:10开会", "三点十分开会"},          {"3：10开会", "三点十分开会"},     {"以3:10", "以三点十分"},
      {"12：30：15", "十二点三十分十五秒"},   {"25：00", "二十五比零"},           {"3：1", "三比一"},
      {"比分1102:98", "比分一千一百零二比九十八"}, {"比赛3:10开始", "比赛三点十分开始"}, {"1113:10获胜", "一千一百一十三比十获胜"},
      {"以3-1", "以三比一"}, {"2-1", "二比一"}, {"12-1获胜", "十二比一获胜"}, {"112-1获胜", "一百一十二到一获胜"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "zh"), said) << written;
  const std::pair<const char*, const char*> japaneseKept[] = {
      {"10：30です", "十時三十分です"}, {"10:30に会議", "十時三十分に会議"}, {"午後3:15", "午後三時十五分"}, {"2-1です", "二対一です"},
      {"試合は3:15に始まる", "試合は三時十五分に始まる"}, {"比較は10:30に", "比較は十時三十分に"},
  };
  for (const auto& [written, said] : japaneseKept) EXPECT_EQ(spoken(written, "ja"), said) << written;
}

// Chinese and Japanese ranges: a side may carry its scale character, 2 before it said as before a
// counter in Chinese, with the unit or currency after the second side alone, after both or none;
// each dash and wave between them, and the words that say a range as written. Each form in each
// frame.
TEST(LanguageGrammars, CompactRangeSidesWithAScaleCharacter) {
  struct Form {
    const char *code, *written, *said;
  };
  const Form forms[] = {
      {"zh", "1万#2万元", "一万到两万元"},   {"zh", "1.5万#2万元", "一点五万到两万元"}, {"zh", "3千#5千元", "三千到五千元"},
      {"zh", "1亿#2亿人", "一亿到两亿人"},   {"zh", "5万#10万人", "五万到十万人"},      {"zh", "2万#3万个", "两万到三万个"},
      {"zh", "1万元#2万元", "一万元到两万元"}, {"zh", "1万#2万", "一万到两万"},       {"zh", "1#2万元", "一到两万元"},
      {"zh", "100#200元", "一百到二百元"},   {"zh", "1#2本", "一到两本"},              {"zh", "3#5km", "三到五公里"},
      {"zh", "1千万#2千万", "一千万到两千万"}, {"zh", "12万#20万", "十二万到二十万"}, {"zh", "2#3万元", "两到三万元"},
      {"zh", "2#3千万", "两到三千万"},       {"zh", "2#3万", "两到三万"},              {"zh", "12#3万", "十二到三万"},
      {"ja", "1万#2万円", "一万から二万円"}, {"ja", "1.5億#2億円", "一点五億から二億円"}, {"ja", "100#200円", "百から二百円"},
      {"ja", "100#200人", "百から二百人"},   {"ja", "1#2本", "一から二本"},            {"ja", "3#5km", "三から五キロメートル"},
      {"ja", "1万円#2万円", "一万円から二万円"}, {"ja", "3千#5千人", "三千から五千人"},
  };
  const std::pair<const char*, const char*> zhFrames[] = {{"", ""}, {"价格在", "之间"}, {"约", "。"}};
  const std::pair<const char*, const char*> jaFrames[] = {{"", ""}, {"価格は", "です"}, {"約", "。"}};
  const auto with = [](std::string text, const std::string& dash) { return text.replace(text.find('#'), 1, dash); };
  for (const auto& form : forms) {
    const bool zh = std::string(form.code) == "zh";
    std::vector<std::string> dashes{"-", "–", "—", "－", "~", "～", "〜"};
    if (!zh) dashes.push_back("ー");
    for (const auto& [before, after] : zh ? zhFrames : jaFrames) {
      for (const auto& dash : dashes) {
        EXPECT_EQ(spoken(before + with(form.written, dash) + after, form.code), std::string(before) + form.said + after)
            << form.code << ": " << with(form.written, dash);
      }
    }
  }
  // A range said in words keeps the word, each number read as alone.
  const Form words[] = {{"zh", "1万至2万元", "一万至两万元"}, {"zh", "1万到2万元", "一万到两万元"}, {"zh", "100至200元", "一百至二百元"}};
  for (const auto& [code, written, said] : words) EXPECT_EQ(spoken(written, code), said) << written;
}

// Chinese and Japanese: two whole numbers with a slash are a month and a day where they are one
// and the slash makes no common fraction (the day past 10, no later than the month, or a number
// written with its zero), else a fraction where the first is the smaller, said denominator first;
// two numbers around the fraction slash are a fraction; a pair inside a longer run, or glued to a
// number, stays as written. Each form in each frame.
TEST(LanguageGrammars, CompactSlashPairsAreDatesOrFractions) {
  struct Form {
    const char *written, *zh, *ja;
  };
  const Form forms[] = {
      {"2/3", "三分之二", "三分の二"},          {"1/2", "二分之一", "二分の一"},        {"3/10", "十分之三", "十分の三"},
      {"9/10", "十分之九", "十分の九"},        {"1/32", "三十二分之一", "三十二分の一"}, {"2/30", "三十分之二", "三十分の二"},
      {"13/20", "二十分之十三", "二十分の十三"}, {"1/100", "一百分之一", "百分の一"},   {"2⁄3", "三分之二", "三分の二"},
      {"3/11", "三月十一日", "三月十一日"},    {"12/25", "十二月二十五日", "十二月二十五日"}, {"5/3", "五月三日", "五月三日"},
      {"7/7", "七月七日", "七月七日"},          {"03/05", "三月五日", "三月五日"},      {"1/31", "一月三十一日", "一月三十一日"},
      {"2/29", "二月二十九日", "二月二十九日"},  {"4/30", "四月三十日", "四月三十日"},
      {"24/7", "二十四/七", "二十四/七"},       {"0/5", "零/五", "零/五"},             {"1/3/5", "一/三/五", "一/三/五"},
      {"1.5/2", "一点五/二", "一点五/二"},      {"13/5", "十三/五", "十三/五"},         {"A1/2", "A一/二", "A一/二"},
      {"12/31", "十二月三十一日", "十二月三十一日"}, {"12/32", "三十二分之十二", "三十二分の十二"}, {"3/05", "三月五日", "三月五日"},
      {"100000000/900000000", "九亿分之一亿", "九億分の一億"}, {"1/1000000000", "一/十亿", "一/十億"},
  };
  const std::pair<const char*, const char*> zhFrames[] = {{"", ""}, {"约", "的人"}, {"只有", "。"}};
  const std::pair<const char*, const char*> jaFrames[] = {{"", ""}, {"約", "の人"}, {"", "はクリスマス"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : zhFrames) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.zh) + after) << form.written;
    }
    for (const auto& [before, after] : jaFrames) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "ja"), before + std::string(form.ja) + after) << form.written;
    }
  }
  // Full-width digits and solidus as the ASCII ones.
  EXPECT_EQ(spoken("２／３の人", "ja"), "三分の二の人");
  EXPECT_EQ(spoken("１２／２５は", "ja"), "十二月二十五日は");
}

// Chinese: after an era's word a number before 年 names a year, said digit by digit; a currency's
// name is written after its amount only (the 元 of 公元 is no currency); two digits before 后 name
// a generation; three digits or more after a capital letter are a code, said digit by digit, but
// before a scale character they count. Each form in each frame.
TEST(LanguageGrammars, ChineseErasGenerationsAndCodes) {
  const std::pair<const char*, const char*> years[] = {{"2", "二"}, {"10", "一零"}, {"221", "二二一"}, {"1998", "一九九八"}, {"2024", "二零二四"}};
  for (const std::string era : {"公元", "公元前", "公元后", "西元", "西元前"}) {
    for (const auto& [written, said] : years) {
      for (const auto& [before, after] : {std::pair<std::string, std::string>{"", ""}, {"秦朝建立于", "。"}}) {
        EXPECT_EQ(spoken(before + era + written + "年" + after, "zh"), before + era + said + "年" + after) << era << written;
      }
    }
  }
  const std::pair<const char*, const char*> generations[] = {{"90", "九零"}, {"00", "零零"}, {"85", "八五"}, {"10", "一零"}};
  for (const auto& [written, said] : generations) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"", "后"}, {"很多", "后都"}, {"", "后的一代"}}) {
      EXPECT_EQ(spoken(before + written + after, "zh"), before + said + after) << written;
    }
  }
  const std::pair<const char*, const char*> codes[] = {
      {"G1234次", "G一二三四次"}, {"CA1234航班", "CA一二三四航班"}, {"GB2312", "GB二三一二"}, {"A380", "A三八零"},
      {"MU5735", "MU五七三五"}, {"ISO14001", "ISO一四零零一"},
  };
  for (const auto& [written, said] : codes) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"", ""}, {"乘坐", "前往北京"}}) {
      EXPECT_EQ(spoken(before + written + after, "zh"), before + said + after) << written;
    }
  }
  const std::pair<const char*, const char*> kept[] = {
      {"元100", "元一百"},     {"美元100", "美元一百"},  {"100元", "一百元"},     {"¥100", "一百元"},   {"公元", "公元"},
      {"公元10000年", "公元一万年"}, {"1990后", "一千九百九十后"}, {"5后", "五后"},
      {"G20", "G二十"},       {"A123456", "A十二万三千四百五十六"}, {"GDP1000亿", "GDP一千亿"}, {"PM2.5", "PM二点五"},  {"iPhone150", "iPhone一百五十"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "zh"), said) << written;
  EXPECT_EQ(spoken("円100", "ja"), "円百");
  EXPECT_EQ(spoken("¥100", "ja"), "百円");
}

// Chinese and Japanese: three dotted groups or more are an address or a version said digit by
// digit, or a date; hours, minutes and seconds after a word of time taken are a duration; in
// Chinese a telephone line after its area code and a dash is said digit by digit in groups too, and
// two numbers after 以 are the score a game ended by. Each form in each frame; the neighbours keep
// their reading.
TEST(LanguageGrammars, ChineseAndJapaneseAddressesDurationsLinesAndScores) {
  struct Form {
    const char *written, *zh, *ja;
  };
  const Form dotted[] = {
      {"192.168.1.1", "一九二点一六八点一点一", "一九二点一六八点一点一"}, {"10.0.0.1", "一零点零点零点一", "一零点零点零点一"},
      {"2.1.3", "二点一点三", "二点一点三"},                            {"1.2.3.4.5", "一点二点三点四点五", "一点二点三点四点五"},
      {"2024.3.15", "二零二四年三月十五日", "二千二十四年三月十五日"},    {"1999.12.01", "一九九九年十二月一日", "千九百九十九年十二月一日"},
      {"2024.2.30", "二零二四点二点三零", "二零二四点二点三零"},          {"3.14", "三点一四", "三点一四"},
  };
  const std::pair<const char*, const char*> zhFrames[] = {{"", ""}, {"我的IP是", "。"}, {"升级到版本", "了"}};
  const std::pair<const char*, const char*> jaFrames[] = {{"", ""}, {"アドレスは", "です"}};
  for (const auto& form : dotted) {
    for (const auto& [before, after] : zhFrames) EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.zh) + after);
    for (const auto& [before, after] : jaFrames) EXPECT_EQ(spoken(before + std::string(form.written) + after, "ja"), before + std::string(form.ja) + after);
  }
  const Form durations[] = {
      {"1:02:03", "一小时二分三秒", "一時間二分三秒"}, {"2:15:30", "两小时十五分三十秒", "二時間十五分三十秒"},
      {"1:00:05", "一小时五秒", "一時間五秒"},         {"10:00:00", "十小时", "十時間"}, {"0:45:10", "四十五分十秒", "四十五分十秒"},
  };
  for (const auto& form : durations) {
    for (const std::string cue : {"用时", "计时", "耗时", "历时", "时长", "成绩", "用了", "花了", "跑了"}) {
      for (const std::string join : {"", "是", "为", "：", " "}) {
        EXPECT_EQ(spoken("比赛" + cue + join + form.written + "。", "zh"), "比赛" + cue + join + form.zh + "。") << cue << join;
      }
    }
    for (const std::string cue : {"所要時間", "計時", "タイム", "記録"}) {
      for (const std::string join : {"", "は", "："}) {
        EXPECT_EQ(spoken(cue + join + form.written + "です", "ja"), cue + join + form.ja + "です") << cue << join;
      }
    }
  }
  EXPECT_EQ(spoken("现在是14:30:15", "zh"), "现在是十四点三十分十五秒");
  EXPECT_EQ(spoken("今は12:34:56です", "ja"), "今は十二時三十四分五十六秒です");
  const std::pair<const char*, const char*> lines[] = {
      {"010-8765 4321", "零一零八七六五四三二一"}, {"021-6543 2109", "零二一六五四三二一零九"}, {"0755-8888 9999", "零七五五八八八八九九九九"},
      {"010-8765-4321", "零一零八七六五四三二一"}, {"0755-88889999", "零七五五八八八八九九九九"}, {"010-1234567", "零一零一二三四五六七"},
  };
  for (const auto& [written, said] : lines) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"联系电话:", ""}, {"电话", "。"}, {"请拨打", "咨询"}}) {
      EXPECT_EQ(spoken(before + written + after, "zh"), before + said + after) << written;
    }
  }
  EXPECT_EQ(spoken("(010)8765 4321", "zh"), "(零一零)八七六五四三二一");
  for (const auto& [written, said] : {std::pair<const char*, const char*>{"银行客服95588", "银行客服九五五八八"}, {"邮编100080", "邮编一零零零八零"},
                                      {"邮政编码：200000。", "邮政编码：二零零零零零。"}, {"客服9558", "客服九千五百五十八"},
                                      {"验证码是483920", "验证码是四八三九二零"}, {"电话1234-5678", "电话一二三四五六七八"},
                                      {"电话 1234 5678", "电话 一二三四五六七八"}, {"服务热线 400 123 4567", "服务热线 四零零一二三四五六七"},
                                      {"分机8765-4321", "分机八七六五四三二一"}}) {
    EXPECT_EQ(spoken(written, "zh"), said) << written;
  }
  const std::pair<const char*, const char*> scores[] = {
      {"21:19", "二十一比十九"}, {"12:10", "十二比十"}, {"3-1", "三比一"}, {"105:98", "一百零五比九十八"}, {"2：0", "二比零"},
  };
  for (const auto& [written, said] : scores) {
    for (const std::string after : {"赢了", "结束", "拿下第一局", "获胜", "输了"}) {
      EXPECT_EQ(spoken("他们以" + std::string(written) + after, "zh"), "他们以" + std::string(said) + after) << written << after;
    }
  }
  const std::pair<const char*, const char*> times[] = {
      {"以10:30为准", "以十点三十分为准"}, {"可以10:30来", "可以十点三十分来"}, {"所以9:00出发", "所以九点零分出发"}, {"以8:00前到达", "以八点零分前到达"},
      {"以21-19赢了", "以二十一比十九赢了"}, {"以3-5人为一组", "以三到五人为一组"},
  };
  for (const auto& [written, said] : times) EXPECT_EQ(spoken(written, "zh"), said) << written;
  EXPECT_EQ(spoken("1万元-2万人", "zh"), "一万元到两万人");
  EXPECT_EQ(spoken("9+9=18", "zh"), "九加九等于十八");
  EXPECT_EQ(spoken("1万円-2万人", "ja"), "一万円から二万人");
}

// Chinese: two o'clock is 两点, in every shape of a time; other hours and a 2 among the minutes
// keep 二.
TEST(LanguageGrammars, ChineseTwoOClockIsSaidAsBeforeACounter) {
  const std::pair<const char*, const char*> times[] = {
      {"2:00", "两点零分"},   {"02:00", "两点零分"},       {"2:30", "两点三十分"},   {"2:02", "两点二分"},
      {"2:30:15", "两点三十分十五秒"}, {"2点", "两点"},   {"12:00", "十二点零分"},  {"12:02", "十二点二分"},
      {"22:00", "二十二点零分"}, {"1:00-2:00", "一点零分到两点零分"},
  };
  for (const auto& [written, said] : times) EXPECT_EQ(spoken(std::string("下午") + written + "开会", "zh"), std::string("下午") + said + "开会") << written;
}

// Chinese and Japanese read full-width digits as the ASCII ones, all of a number's digits or some
// of them, in every class; so are the full-width point and solidus between digits, the comma
// before a group of three, the hyphen before a digit and a unit sign's letters after one. Other
// full-width marks stay as written.
// Chinese and Japanese: a sign of arithmetic between two numbers is said as its word, with or
// without blanks, ASCII or full width, and in Chinese a letter x between the sides of a dimension;
// a sign with no digit on one side stays.
TEST(LanguageGrammars, CompactSignsOfArithmeticBetweenNumbersAreSaid) {
  struct Sign {
    const char *written, *zh, *ja;
  };
  const Sign signs[] = {{"×", "乘", "かける"}, {"÷", "除以", "わる"}, {"+", "加", "たす"},
                        {"＋", "加", "たす"},  {"=", "等于", "は"},   {"＝", "等于", "は"}};
  for (const auto& sign : signs) {
    for (const std::string blank : {"", " "}) {
      for (const std::string right : {"24", "２４"}) {
        const std::string written = "7" + blank + sign.written + blank + right;
        EXPECT_EQ(spoken("每周" + written + "小时", "zh"), "每周七" + std::string(sign.zh) + "二十四小时") << written;
        EXPECT_EQ(spoken(written + "です", "ja"), "七" + std::string(sign.ja) + "二十四です") << written;
      }
    }
  }
  EXPECT_EQ(spoken("3+2=5", "zh"), "三加二等于五");
  EXPECT_EQ(spoken("3+2=5", "ja"), "三たす二は五");
  EXPECT_EQ(spoken("10+0=10", "zh"), "十加零等于十");
  const std::tuple<const char*, const char*, const char*> kept[] = {
      {"zh", "18+", "十八+"}, {"zh", "a=5", "a=五"}, {"zh", "×3", "×三"}, {"ja", "5×", "五×"},
      // Chinese says the sides of a dimension joined by a letter x with the sign's word too.
      {"zh", "3x3的网格", "三乘三的网格"}, {"zh", "分辨率1920x1080", "分辨率一千九百二十乘一千零八十"}, {"zh", "3X4米", "三乘四米"},
      {"zh", "x3", "x三"}, {"zh", "3x", "三x"},
  };
  for (const auto& [code, written, said] : kept) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Japanese: a month and a day with a slash are a date before a weekday in brackets: each weekday,
// either bracket, the bounds of the month and the day and just past them.
TEST(LanguageGrammars, JapaneseMonthsAndDaysWithASlashBeforeAWeekdayAreDates) {
  const std::pair<const char*, const char*> days[] = {{"月", "月曜日"}, {"火", "火曜日"}, {"水", "水曜日"}, {"木", "木曜日"},
                                                      {"金", "金曜日"}, {"土", "土曜日"}, {"日", "日曜日"}};
  for (const auto& [written, said] : days) {
    EXPECT_EQ(spoken(std::string("3/5(") + written + ")に", "ja"), std::string("三月五日") + said + "に") << written;
    EXPECT_EQ(spoken(std::string("１２／３１（") + written + "）", "ja"), std::string("十二月三十一日") + said) << written;
  }
  const std::pair<const char*, const char*> bounds[] = {
      {"1/1(月)", "一月一日月曜日"}, {"12/31(月)", "十二月三十一日月曜日"}, {"13/5(月)", "十三/五(月)"},
      {"3/32(月)", "三/三十二(月)"}, {"0/5(月)", "零/五(月)"}, {"3/5(月", "三/五(月"}, {"3/5(祝)", "三/五(祝)"},
      {"1/3/5(火)", "一/三/五(火)"},
      {"003/5(月)", "零零三/五(月)"},       {"3/005(月)", "三/零零五(月)"},
      {"10/20(水)", "十月二十日水曜日"}, {"09/05(金)", "九月五日金曜日"},
      // After other words.
      {"会議は3/5(月)です", "会議は三月五日月曜日です"},
  };
  for (const auto& [written, said] : bounds) EXPECT_EQ(spoken(written, "ja"), said) << written;
}

TEST(LanguageGrammars, CompactFullWidthDigitsAreReadAsTheAsciiOnes) {
  // Each ASCII digit at full width, all of them or every other one, and the marks too where all.
  const auto wide = [](const std::string& text, bool everyOther) {
    std::string out;
    int digit = 0;
    for (const char c : text) {
      if (c >= '0' && c <= '9' && (!everyOther || digit++ % 2 == 0)) out += std::string("\xEF\xBC") + static_cast<char>(0x90 + (c - '0'));
      else if (!everyOther && c == '.') out += "．";
      else if (!everyOther && c == '/') out += "／";
      else if (!everyOther && c == '-') out += "－";
      else if (!everyOther && c == ':') out += "：";
      else if (!everyOther && c == '%') out += "％";
      else if (!everyOther && c == ',') out += "，";
      else if (!everyOther && c >= 'A' && c <= 'Z') out += std::string("\xEF\xBC") + static_cast<char>(0xA1 + (c - 'A'));
      else if (!everyOther && c >= 'a' && c <= 'z') out += std::string("\xEF\xBD") + static_cast<char>(0x81 + (c - 'a'));
      else out += c;
    }
    return out;
  };
  const std::tuple<const char*, const char*, const char*> forms[] = {
      {"zh", "我有5个苹果", "我有五个苹果"},     {"zh", "3人", "三人"},                  {"zh", "2个人", "两个人"},
      {"zh", "2024年3月", "二零二四年三月"},     {"zh", "12:30开会", "十二点三十分开会"}, {"zh", "50%", "百分之五十"},
      {"zh", "第3名", "第三名"},                 {"zh", "3.5公斤", "三点五公斤"},        {"zh", "-5度", "负五度"},
      {"zh", "3-5天", "三到五天"},               {"zh", "2024/3/5", "二零二四年三月五日"}, {"zh", "100元", "一百元"},
      {"zh", "比分3:1", "比分三比一"},           {"zh", "13912345678", "一三九一二三四五六七八"},
      {"zh", "1,000元", "一千元"},               {"zh", "100,000人", "十万人"},           {"zh", "3kg", "三公斤"},
      {"zh", "5GB", "五吉字节"},                {"zh", "5AZ", "五AZ"},                  {"zh", "5az", "五az"},
      {"ja", "12:30に", "十二時三十分に"},       {"ja", "3人", "三人"},                  {"ja", "2024年3月5日", "二千二十四年三月五日"},
      {"ja", "50%", "五十パーセント"},           {"ja", "第3", "第三"},                  {"ja", "3.5", "三点五"},
      {"ja", "100円", "百円"},                   {"ja", "1,000円", "千円"},              {"ja", "100〜200円", "百から二百円"},
      {"ja", "3km", "三キロメートル"},
  };
  for (const auto& [code, ascii, said] : forms) {
    for (const std::string& written : {std::string(ascii), wide(ascii, false), wide(ascii, true)}) {
      EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
    }
  }
  const std::pair<const char*, const char*> kept[] = {
      {"你好，世界．", "你好，世界．"}, {"５，６", "五，六"}, {"Ａ．Ｂ／Ｃ－Ｄ", "Ａ．Ｂ／Ｃ－Ｄ"}, {"．５", "．五"}, {"５．", "五．"},
      {"１，００００", "一，零零零零"}, {"ＡＢＣ", "ＡＢＣ"}, {"ｋｇ５", "ｋｇ五"},
      // Half-width katakana are no ASCII letters.
      {"３ﾄﾝ", "三ﾄﾝ"},
  };
  for (const auto& [written, said] : kept) EXPECT_EQ(spoken(written, "zh"), said) << written;
}

// Where the day ends at 24, 24 is a time on the hour alone: one minute past it is a ratio (or, in
// Hindi, no reading, as "25:00"); Japanese hours go on to 29.
TEST(LanguageGrammars, TwentyFourIsAnHourOnlyOnTheHour) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases{
      {"zh", "24:00", "二十四点零分"},     {"zh", "23:59", "二十三点五十九分"}, {"zh", "24:01", "二十四比一"},
      {"zh", "24:30", "二十四比三十"},     {"zh", "24:30:15", "二十四比三十比十五"}, {"hi", "24:00", "चौबीस बजे"},
      {"hi", "23:59", "तेईस बजकर उनसठ मिनट"}, {"hi", "24:30", "चौबीस अनुपात तीस"}, {"hi", "24:01", "24:01"},
      {"de", "24:30", "vierundzwanzig zu dreißig"}, {"de", "23:59", "dreiundzwanzig Uhr neunundfünfzig"},
      {"ja", "24:30", "二十四時三十分"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Hindi: a year after a year word or a month's name, or before the era's or an event's words, is said in hundreds from
// 1100 to 1999, as in a date; elsewhere a number of four digits is a cardinal. Each word with each
// year.
TEST(LanguageGrammars, HindiYearWordsMakeTheNumberBesideThemAYear) {
  const std::pair<const char*, const char*> years[] = {
      {"1857", "अठारह सौ सत्तावन"}, {"1100", "ग्यारह सौ"}, {"1999", "उन्नीस सौ निन्यानवे"},
      {"1099", "एक हज़ार निन्यानवे"}, {"2000", "दो हज़ार"}, {"२०२०", "दो हज़ार बीस"},
  };
  for (const auto& [written, said] : years) {
    for (const std::string cue : {"सन", "सन्", "वर्ष", "साल", "ईसवी", "ईस्वी"}) {
      EXPECT_EQ(spoken(cue + " " + written + " की क्रांति", "hi"), cue + " " + said + " की क्रांति") << cue << " " << written;
    }
    for (const std::string era : {"ईसवी", "ईस्वी", "ई."}) {
      EXPECT_EQ(spoken(std::string(written) + " " + era + " में", "hi"), std::string(said) + " " + era + " में") << written << " " << era;
    }
    for (const std::string event : {"की क्रांति", "की लड़ाई", "का युद्ध", "के दशक", "में पैदा", "में जन्म", "में जन्मे", "में जन्मी", "में जन्मा",
                                    "में स्थापित", "में हुआ", "में हुई", "में हुए"}) {
      EXPECT_EQ(spoken("वह " + std::string(written) + " " + event + " था।", "hi"), "वह " + std::string(said) + " " + event + " था।") << written << " " << event;
    }
  }
  // A month's name before the number names the month of that year.
  for (const auto& [written, said] : years) {
    for (const std::string month : {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"}) {
      EXPECT_EQ(spoken(month + " " + written + " में।", "hi"), month + " " + said + " में।") << month << " " << written;
    }
  }
  EXPECT_EQ(spoken("कुल 1857 लोग", "hi"), "कुल एक हज़ार आठ सौ सत्तावन लोग");
  EXPECT_EQ(spoken("उसके पास 1985 रुपये हैं", "hi"), "उसके पास एक हज़ार नौ सौ पचासी रुपये हैं");
  EXPECT_EQ(spoken("1985 में से 12 आए", "hi"), "एक हज़ार नौ सौ पचासी में से बारह आए");
}

// Hindi ordinals in their three forms, masculine, oblique and feminine, in ASCII and in
// Devanagari digits, the irregular ones to 6 and the regular ones after them.
TEST(LanguageGrammars, HindiOrdinalsInEveryFormAndEitherDigits) {
  struct Form {
    const char *ascii, *devanagari, *said;
  };
  const Form forms[] = {
      {"1ला", "१ला", "पहला"},     {"1ले", "१ले", "पहले"},     {"1ली", "१ली", "पहली"},     {"2रा", "२रा", "दूसरा"},
      {"2रे", "२रे", "दूसरे"},     {"2री", "२री", "दूसरी"},     {"3रा", "३रा", "तीसरा"},    {"3रे", "३रे", "तीसरे"},
      {"3री", "३री", "तीसरी"},     {"4था", "४था", "चौथा"},     {"4थे", "४थे", "चौथे"},     {"4थी", "४थी", "चौथी"},
      {"5वाँ", "५वाँ", "पाँचवाँ"}, {"5वां", "५वां", "पाँचवाँ"}, {"5वें", "५वें", "पाँचवें"}, {"5वीं", "५वीं", "पाँचवीं"},
      {"6ठा", "६ठा", "छठा"},      {"6ठे", "६ठे", "छठे"},      {"6ठी", "६ठी", "छठी"},      {"7वाँ", "७वाँ", "सातवाँ"},
      {"7वें", "७वें", "सातवें"}, {"7वीं", "७वीं", "सातवीं"}, {"21वीं", "२१वीं", "इक्कीसवीं"}, {"100वाँ", "१००वाँ", "एक सौवाँ"},
  };
  for (const auto& form : forms) {
    for (const char* written : {form.ascii, form.devanagari}) {
      EXPECT_EQ(spoken(std::string("यह ") + written + " दिन है।", "hi"), std::string("यह ") + form.said + " दिन है।") << written;
    }
  }
}

TEST(LanguageGrammars, TokensFollowTheSyntaxOfEachLanguage) {
  auto& grammars = embedded_grammars();
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::ES_CLASSIFY), "-5"),
            "tokens { cardinal { negative: \"true\" integer: \"cinco\" } } ");
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::JA_CLASSIFY), "-5"),
            "tokens { cardinal { negative: \"-\" integer: \"五\" } } ");
  // One name token per character no class takes; none for the white space of other languages.
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::ZH_CLASSIFY), "第1名 好"),
            "tokens { ordinal { integer: \"第一\" } } tokens { name: \"名\" } tokens { name: \" \" } tokens { name: \"好\" } ");
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::DE_CLASSIFY), "  Seite 3,  "),
            "tokens { name: \"Seite\" } tokens { cardinal { integer: \"drei\" } } tokens { name: \",\" } ");
}

// Japanese and Chinese text has no blanks between its pieces: what stands beside a reading
// decides it. A minus is a sign only where no digit or letter stands before it; a unit is read only as a
// whole word; a "$" with letters before it is that country's dollar or left as written.
TEST(LanguageGrammars, CompactTextsReadEachPieceByWhatStandsBesideIt) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases{
      // A sign at the start, after a word, a blank or a mark; never after a digit or a letter.
      {"zh", "-5度", "负五度"}, {"zh", "温度-5度", "温度负五度"}, {"zh", "A-5", "A-五"}, {"zh", "(-5)", "(负五)"},
      {"zh", "气温 -3", "气温 负三"}, {"ja", "−5度", "マイナス五度"}, {"zh", "-1.5", "负一点五"},
      // Between digits: a range of two numbers, a grouped number of more groups or a leading zero.
      {"zh", "3-5", "三到五"}, {"zh", "中国1-2", "中国一到二"}, {"zh", "1.5-2.5", "一点五到二点五"},
      {"zh", "3～5天", "三到五天"}, {"zh", "3~5", "三到五"}, {"zh", "3–5", "三到五"}, {"ja", "3〜5日間", "三から五日間"},
      {"zh", "3—5", "三到五"}, {"zh", "3－5", "三到五"}, {"ja", "3—5日間", "三から五日間"}, {"ja", "3－5日間", "三から五日間"},
      {"zh", "-5-3", "负五到三"}, {"zh", "3--5", "三到负五"}, {"ja", "3-5", "三から五"},
      {"zh", "5−3", "五减三"}, {"zh", "5-kg", "五-kg"},
      {"zh", "010-64035547", "零一零六四零三五五四七"}, {"zh", "0-5", "零五"}, {"zh", "1-2-3", "一二三"},
      {"zh", "12-3456-7890", "一二三四五六七八九零"}, {"ja", "090-1234-5678", "零九零一二三四五六七八"},
      {"zh", "2024-03-05", "二零二四年三月五日"}, {"ja", "2024-13-05", "二零二四一三零五"}, {"ja", "1998年に", "千九百九十八年に"},
      // Leading zeros digit by digit, with a sign as without.
      {"zh", "090", "零九零"}, {"zh", "-090", "负零九零"}, {"ja", "-0123", "マイナス零一二三"}, {"zh", "-0", "负零"},
      {"zh", "-100", "负一百"},
      // Units as whole words: a letter after one makes it none; another script or a mark does not.
      {"zh", "10ms", "十ms"}, {"zh", "10m", "十米"}, {"zh", "10m长", "十米长"}, {"zh", "10m.", "十米."},
      {"zh", "10km/h", "十公里每小时"}, {"zh", "5kg", "五公斤"}, {"zh", "5kgs", "五kgs"}, {"ja", "10ms", "十ms"},
      {"ja", "10min", "十分"}, {"zh", "50%off", "百分之五十off"},
      // Dollars with a country's letters, unknown letters before a "$", a "$" after a word or a digit.
      {"zh", "A$13.5", "十三点五澳元"}, {"zh", "US$5", "五美元"}, {"zh", "HK$100", "一百港元"}, {"zh", "AU$2", "两澳元"},
      {"zh", "C$1", "一加元"}, {"zh", "CA$1", "一加元"}, {"zh", "NT$30", "三十新台币"}, {"zh", "S$4", "四新加坡元"},
      {"ja", "A$13.5", "十三点五豪ドル"}, {"ja", "US$5", "五米ドル"}, {"ja", "HK$1", "一香港ドル"}, {"ja", "C$1", "一カナダドル"},
      {"ja", "NT$1", "一台湾ドル"}, {"ja", "S$1", "一シンガポールドル"}, {"ja", "AU$1", "一豪ドル"}, {"ja", "CA$1", "一カナダドル"},
      {"zh", "NZ$5", "NZ$五"}, {"ja", "NZ$5", "NZ$五"}, {"zh", "$5", "五美元"}, {"zh", "我$5", "我五美元"}, {"zh", "5$", "五美元"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
  // A text of other languages is cut at its blanks: there a minus after a digit is never a sign.
  EXPECT_EQ(spoken("-0123", "de"), "minus null eins zwei drei");
  EXPECT_EQ(spoken("3-5", "de"), "3-5");
}

// Compact texts: a run of digits is never parted between two readings, so a range's second
// number keeps its unit or currency, a time with seconds is one time, and two years are a range of
// years. Each form is tried in every frame of its language.
TEST(LanguageGrammars, RangesAndTimesOfCompactTextsKeepEveryDigitRun) {
  const std::vector<std::pair<const char*, const char*>> frames{{"", ""}, {"价格在", "之间"}, {"约", "。"}, {"A", "长"}};
  const std::vector<std::tuple<const char*, const char*, const char*>> forms{
      {"zh", "100-200元", "一百到二百元"}, {"zh", "10-20元", "十到二十元"}, {"zh", "3-5km", "三到五公里"},
      {"zh", "100—200元", "一百到二百元"}, {"zh", "100－200元", "一百到二百元"}, {"ja", "100－200円", "百から二百円"},
      {"ja", "100—200円", "百から二百円"},
{"zh", "1.5-2.5kg", "一点五到二点五公斤"}, {"zh", "100-200", "一百到二百"},
      {"zh", "10-20美元", "十到二十美元"}, {"zh", "2-3小时", "两到三小时"}, {"zh", "10～200元", "十到二百元"},
      {"zh", "13:10:36", "十三点十分三十六秒"}, {"zh", "3:15:20", "三点十五分二十秒"}, {"zh", "13:00:36", "十三点零分三十六秒"},
      {"zh", "13:10:00", "十三点十分"}, {"zh", "23:59:59", "二十三点五十九分五十九秒"}, {"zh", "0:00:01", "零点零分一秒"},
      {"zh", "12:30:60", "十二比三十比六十"}, {"zh", "12:60:30", "十二比六十比三十"}, {"zh", "3:2:1", "三比二比一"},
      {"zh", "9:00-17:00", "九点零分到十七点零分"}, {"zh", "9:30～17:45", "九点三十分到十七点四十五分"},
      {"zh", "2022-2023年", "二零二二到二零二三年"}, {"zh", "1999-2000年", "一九九九到二零零零年"},
      {"zh", "3:1", "三比一"}, {"zh", "13:10", "十三点十分"},
      {"ja", "100〜200円", "百から二百円"}, {"ja", "10-20円", "十から二十円"}, {"ja", "3〜5km", "三から五キロメートル"},
      {"ja", "9:00〜17:00", "九時から十七時"}, {"ja", "9:30〜17:45", "九時三十分から十七時四十五分"},
      {"ja", "13:10:36", "十三時十分三十六秒"}, {"ja", "2022-2023年", "二千二十二から二千二十三年"},
      {"ja", "100〜200", "百から二百"}, {"zh", "3-5kms", "三到五kms"},
      // Japanese late-night hours, and per mille said before its number.
      {"ja", "25:00", "二十五時"}, {"ja", "10:30〜25:00", "十時三十分から二十五時"}, {"ja", "25:30に集合", "二十五時三十分に集合"},
      {"ja", "29:59", "二十九時五十九分"}, {"ja", "3‰", "千分の三"}, {"ja", "1.5‰", "千分の一点五"},
      {"ja", "10-20‰", "千分の十から千分の二十"},
      // A currency sign before the range, and a unit said before its number.
      {"zh", "¥100-200", "一百到二百元"}, {"zh", "¥100-¥200", "一百到二百元"}, {"zh", "€10～20", "十到二十欧元"},
      {"zh", "£1.5-2", "一点五到二英镑"}, {"ja", "¥100〜200", "百から二百円"}, {"ja", "€10-20", "十から二十ユーロ"},
      {"zh", "10-20%", "百分之十到百分之二十"}, {"zh", "10%-20%", "百分之十到百分之二十"},
      {"zh", "5～10％", "百分之五到百分之十"}, {"zh", "1.5-2.5%", "百分之一点五到百分之二点五"},
      {"ja", "10-20%", "十から二十パーセント"},
      // Each number with its own unit or currency, and a range of places after 第.
      {"zh", "60kg-70kg", "六十公斤到七十公斤"}, {"zh", "100元-200元", "一百元到二百元"}, {"zh", "5km～10km", "五公里到十公里"},
      {"zh", "10℃-20℃", "十摄氏度到二十摄氏度"}, {"ja", "100円〜200円", "百円から二百円"},
      {"ja", "10%〜20%", "十パーセントから二十パーセント"}, {"ja", "5km-10km", "五キロメートルから十キロメートル"},
      {"zh", "第1-3名", "第一到三名"}, {"ja", "第3〜5章", "第三から五章"},
  };
  for (const auto& [code, written, said] : forms) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, code), std::string(before) + said + after) << code << ": " << text;
    }
  }
}

// A long run of digits in the shape of a telephone number is said digit by digit: a Chinese
// mobile number (eleven digits from 13 to 19), and in the languages that part their words with
// blanks an area code with its leading zero and the groups after it.
TEST(LanguageGrammars, TelephoneShapedDigitRunsAreSaidDigitByDigit) {
  const std::vector<std::pair<const char*, const char*>> frames{{"", ""}, {"我的手机是", "，请回电"}, {"共", "。"}};
  const std::vector<std::pair<const char*, const char*>> mobiles{
      {"13912345678", "一三九一二三四五六七八"}, {"13012345678", "一三零一二三四五六七八"},
      {"14012345678", "一四零一二三四五六七八"}, {"15012345678", "一五零一二三四五六七八"},
      {"16012345678", "一六零一二三四五六七八"}, {"17012345678", "一七零一二三四五六七八"},
      {"18012345678", "一八零一二三四五六七八"}, {"19012345678", "一九零一二三四五六七八"},
      // Another start, one digit fewer or more: a number.
      {"12012345678", "一百二十亿一千二百三十四万五千六百七十八"}, {"1391234567", "十三亿九千一百二十三万四千五百六十七"},
      {"139123456789", "一千三百九十一亿二千三百四十五万六千七百八十九"},
      // The same parted by blanks or dashes.
      {"139 1234 5678", "一三九一二三四五六七八"}, {"186 1234 5678", "一八六一二三四五六七八"},
      {"150-1234-5678", "一五零一二三四五六七八"}, {"177 1234-5678", "一七七一二三四五六七八"},
      {"120 1234 5678", "一百二十 一千二百三十四 五千六百七十八"}, {"139 1234 567", "一百三十九 一千二百三十四 五百六十七"},
  };
  for (const auto& [written, said] : mobiles) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, "zh"), std::string(before) + said + after) << text;
    }
  }
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Ruf mich unter 030 1234567 an.", "Ruf mich unter null drei null eins zwei drei vier fünf sechs sieben an."},
      {"de", "Tel. 0711 12 34 56", "Tel. null sieben eins eins eins zwei drei vier fünf sechs"},
      {"es", "Llama al 091 234 567 hoy.", "Llama al cero nueve uno dos tres cuatro cinco seis siete hoy."},
      {"fr", "Appelle le 01 23 45 67 89.", "Appelle le zéro un vingt-trois quarante-cinq soixante-sept quatre-vingt-neuf."},
      {"it", "Chiama lo 06 1234567.", "Chiama lo zero sei uno due tre quattro cinque sei sette."},
      // Without the leading zero: numbers; a group of two digits is the least after it.
      {"de", "Es waren 30 1234567 Leute.", "Es waren dreißig eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig Leute."},
      {"de", "Zahl 030 15", "Zahl null drei null eins fünf"},
      // An area code of three digits or more closed by a dash or a slash; a shorter one, or none, is not one.
      {"de", "Ruf 030-1234567 an.", "Ruf null drei null eins zwei drei vier fünf sechs sieben an."},
      {"de", "Tel. 089/12345678", "Tel. null acht neun eins zwei drei vier fünf sechs sieben acht"},
      {"de", "Tel. 0711 / 123456 anrufen", "Tel. null sieben eins eins eins zwei drei vier fünf sechs anrufen"},
      {"de", "Ruf 06221-12 34 56 an.", "Ruf null sechs zwei zwei eins eins zwei drei vier fünf sechs an."},
      {"es", "Llama al 091-234567 hoy.", "Llama al cero nueve uno dos tres cuatro cinco seis siete hoy."},
      {"fr", "Appelle le 0123/456789.", "Appelle le zéro un deux trois quatre cinq six sept huit neuf."},
      {"it", "Chiama lo 011-1234567.", "Chiama lo zero uno uno uno due tre quattro cinque sei sette."},
      {"de", "Am 05/06 kam er.", "Am 05/06 kam er."}, {"de", "Seite 30-1234567", "Seite 30-1234567"},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Chinese says 2 before a unit sign as before a counter word, 两, joined or after a blank, alone
// or as a side of a range; no other count takes it (12, 20, 200, 2.5, 0.2), and no unit said before
// its number. A blank before a unit sign is taken in, one before a counter word stays.
TEST(LanguageGrammars, ChineseSaysTwoBeforeEveryUnitSignAsBeforeACounter) {
  const std::vector<std::pair<std::string, std::string>> frames{{"", ""}, {"有", "。"}, {"大约", "左右"}};
  const std::vector<std::pair<std::string, std::string>> units{
      {"km", "公里"}, {"m", "米"},       {"cm", "厘米"},       {"mm", "毫米"},     {"kg", "公斤"},     {"g", "克"},
      {"mg", "毫克"}, {"l", "升"},       {"L", "升"},          {"ml", "毫升"},     {"mL", "毫升"},     {"km/h", "公里每小时"},
      {"h", "小时"},  {"min", "分钟"},   {"s", "秒"},          {"°C", "摄氏度"},   {"℃", "摄氏度"},    {"m²", "平方米"},
      {"㎡", "平方米"}, {"ha", "公顷"},  {"t", "吨"},          {"GB", "吉字节"},   {"kWh", "千瓦时"}};
  const std::vector<std::pair<std::string, std::string>> counts{
      {"2", "两"},       {"12", "十二"},       {"20", "二十"},       {"200", "二百"}, {"2.5", "二点五"},
      {"0.2", "零点二"}, {"1-2", "一到两"},    {"2-3", "两到三"},    {"12-20", "十二到二十"}};
  for (const auto& [before, after] : frames) {
    for (const auto& [sign, word] : units) {
      for (const auto& [count, said] : counts) {
        for (const std::string gap : {"", " "}) {
          const std::string text = before + count + gap + sign + after;
          EXPECT_EQ(spoken(text, "zh"), before + said + word + after) << text;
        }
      }
    }
    for (const std::string word : {"个", "公斤", "天"}) {
      EXPECT_EQ(spoken(before + "2 " + word + after, "zh"), before + "两 " + word + after) << word;
      EXPECT_EQ(spoken(before + "12 " + word + after, "zh"), before + "十二 " + word + after) << word;
      EXPECT_EQ(spoken(before + "20" + word + after, "zh"), before + "二十" + word + after) << word;
      EXPECT_EQ(spoken(before + "0.2" + word + after, "zh"), before + "零点二" + word + after) << word;
    }
    // Two whole units of a currency, and 2 before a scale word.
    const std::vector<std::pair<std::string, std::string>> amounts{
        {"2元", "两元"},       {"¥2", "两元"},         {"2¥", "两元"},         {"$2", "两美元"},   {"2美元", "两美元"},
        {"€2", "两欧元"},      {"2英镑", "两英镑"},     {"HK$2", "两港元"},     {"2.00元", "两元"}, {"2.5元", "二点五元"},
        {"12元", "十二元"},    {"20元", "二十元"},      {"200元", "二百元"},    {"0.2元", "零点二元"},
        {"2万人", "两万人"},   {"2千元", "两千元"},     {"2百", "两百"},        {"2亿", "两亿"},    {"12万人", "十二万人"},
        {"20万", "二十万"}};
    for (const auto& [written, said] : amounts) EXPECT_EQ(spoken(before + written + after, "zh"), before + said + after) << written;
    // Units said before their number keep 二, with their ranges.
    const std::vector<std::pair<std::string, std::string>> shares{
        {"2%", "百分之二"},   {"2 %", "百分之二"},   {"2％", "百分之二"},   {"2‰", "千分之二"},
        {"1%", "百分之一"},   {"-5%", "百分之负五"}, {"1.5‰", "千分之一点五"}, {"10-20%", "百分之十到百分之二十"},
        {"2%-3%", "百分之二到百分之三"}, {"1-2‰", "千分之一到千分之二"}};
    for (const auto& [written, said] : shares) EXPECT_EQ(spoken(before + written + after, "zh"), before + said + after) << written;
  }
}

// Compact texts: an area code with its leading zero and groups of two digits or more after blanks
// is a telephone number; a run of a Chinese mobile's shape before a unit or counter is a quantity,
// and a 2 before one is 两;
// three digits or more after a cue that names a number (号, 号码, 编号, 打, 拨, 拨打) are said
// digit by digit, and so is nothing else: the same digits without the cue, two digits after it,
// or a cue right after a digit.
TEST(LanguageGrammars, WhatStandsBesideADigitRunTellsATelephoneNumberFromAQuantity) {
  const std::vector<std::tuple<std::string_view, const char*, const char*>> frames{
      {"ja", "", "に電話して"}, {"ja", "電話は", "です"}, {"zh", "", ""}, {"zh", "电话", "。"}};
  const std::vector<std::tuple<const char*, const char*, const char*>> groups{
      {"ja", "070 1234 5678", "零七零一二三四五六七八"}, {"ja", "090 1234 5678", "零九零一二三四五六七八"},
      {"ja", "03 1234 5678", "零三一二三四五六七八"}, {"zh", "010 6403 5547", "零一零六四零三五五四七"},
      {"ja", "03  12 34", "零三一二三四"},
      // A group of one digit, or no leading zero: no telephone number.
      {"ja", "070 1", "零七零 一"}, {"ja", "0 12 34", "零 十二 三十四"}, {"ja", "70 1234 5678", "七十 千二百三十四 五千六百七十八"},
      {"zh", "10 6403 5547", "十 六千四百零三 五千五百四十七"},
  };
  for (const auto& [frameCode, before, after] : frames) {
    for (const auto& [code, written, said] : groups) {
      if (code != frameCode) continue;
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, code), std::string(before) + said + after) << code << ": " << text;
    }
  }
  // Every counter and unit word after a mobile's shape, and words that count nothing.
  // Every counter and unit word after a mobile's shape or a 2, and words that count nothing.
  const std::vector<std::string> counters{"个", "人", "次", "件", "只", "条", "张", "台", "辆", "本", "册", "名",
                                          "位", "家", "户", "套", "块", "颗", "粒", "棵", "株", "头", "匹", "斤",
                                          "亩", "里", "千米", "平方公里", "立方米", "光年", "字节", "倍", "天",
                                          "公里", "米", "厘米", "毫米", "公斤", "克", "毫克", "升", "毫升",
                                          "公里每小时", "小时", "分钟", "秒", "摄氏度", "平方米", "公顷", "吨",
                                          "吉字节", "千瓦时", "杯", "种", "岁", "瓶", "碗", "双", "对", "份", "篇",
                                          "首", "部", "场", "座", "间", "节", "道", "把", "支", "架", "艘", "封",
                                          "片", "盒", "包", "箱", "袋", "样", "项", "所", "幅", "根", "群", "批",
                                          "周", "点", "盘", "类", "朵", "句", "遍", "趟", "回", "顿", "枚", "扇",
                                          "滴", "排", "轮", "集", "星期"};
  for (const auto& word : counters) {
    EXPECT_EQ(spoken("距离地球14960000000" + word + "。", "zh"), "距离地球一百四十九亿六千万" + word + "。") << word;
    EXPECT_EQ(spoken("13800000000" + word, "zh"), "一百三十八亿" + word) << word;
    EXPECT_EQ(spoken("有2" + word, "zh"), "有两" + word) << word;
    EXPECT_EQ(spoken("1-2" + word + "吧", "zh"), "一到两" + word + "吧") << word;
    EXPECT_EQ(spoken("2-3" + word, "zh"), "两到三" + word) << word;
    EXPECT_EQ(spoken("12" + word, "zh"), "十二" + word) << word;
    EXPECT_EQ(spoken("2.5" + word, "zh"), "二点五" + word) << word;
  }
  for (const char* word : {"", "吗", "，", "k", "是", "年", "度"}) {
    EXPECT_EQ(spoken(std::string("距离14960000000") + word, "zh"), std::string("距离一四九六零零零零零零零") + word) << word;
    EXPECT_EQ(spoken(std::string("第2") + word, "zh"), std::string("第二") + word) << word;
  }
  EXPECT_EQ(spoken("12000000000公里", "zh"), "一百二十亿公里");
  EXPECT_EQ(spoken("14960000000元", "zh"), "一百四十九亿六千万元");
  // Every cue, with every join and without one; the digits without the cue, two digits, a cue
  // after a digit.
  const std::vector<std::string> cues{"号", "号码", "编号", "打", "拨", "拨打", "电话", "热线", "火警", "匪警", "急救", "报警"};
  for (const auto& cue : cues) {
    for (const std::string join : {"", "是", "为", ":", "：", " ", "是 ", "为 ", ": ", "： "}) {
      EXPECT_EQ(spoken("QQ" + cue + join + "123456789。", "zh"), "QQ" + cue + join + "一二三四五六七八九。") << cue << join;
      EXPECT_EQ(spoken("请" + cue + join + "120", "zh"), "请" + cue + join + "一二零") << cue << join;
      EXPECT_EQ(spoken("请" + cue + join + "12", "zh"), "请" + cue + join + "十二") << cue << join;
    }
    EXPECT_EQ(spoken("订单" + cue + "20240305123456", "zh"), "订单" + cue + "二零二四零三零五一二三四五六") << cue;
    EXPECT_EQ(spoken("请" + cue + "等123", "zh"), "请" + cue + "等一百二十三") << cue;
  }
  for (const std::string cue : {"号", "打", "拨"}) EXPECT_EQ(spoken("3" + cue + "123", "zh"), "三" + cue + "一百二十三") << cue;
  // Neither a telephone number nor a quantity starts inside a digit run.
  EXPECT_EQ(spoken("1139 1234 5678", "zh"), "一千一百三十九 一千二百三十四 五千六百七十八");
  EXPECT_EQ(spoken("113800000000公里", "zh"), "一千一百三十八亿公里");
  // An account's number after the name of its service is its code, with a join or none.
  EXPECT_EQ(spoken("QQ123456789", "zh"), "QQ一二三四五六七八九");
  EXPECT_EQ(spoken("QQ123456789人", "zh"), "QQ一亿二千三百四十五万六千七百八十九人");
  EXPECT_EQ(spoken("打120急救", "zh"), "打一二零急救");
  // Per mille is said before its number, as per cent is.
  EXPECT_EQ(spoken("3‰", "zh"), "千分之三");
  EXPECT_EQ(spoken("1-2‰", "zh"), "千分之一到千分之二");
  EXPECT_EQ(spoken("打120元", "zh"), "打一百二十元");
}

// A German number of four digits after a year cue or a month's name, or before the participle of
// an event, is a year: said in hundreds from 1100 to 1999, as a cardinal outside them. After
// "seit", "bis", "von", "ab", "zwischen", "um", "Anfang", "Mitte", "Ende" and the finite past of
// an event verb ("erschien", "starb") it is one where a mark or a word that is
// no noun and no joining word follows; before a noun, a
// unit or a joined count, and after any other word, it is a cardinal.
TEST(LanguageGrammars, AGermanYearCueMakesTheNumberAfterItAYear) {
  const std::vector<std::pair<const char*, const char*>> cues{
      {"Im Jahr ", " war es."}, {"Im Jahre ", " war es."}, {"Ende des Jahres ", "."}, {"Jahrgang ", ""},
      {"Ein Auto, Baujahr ", "."}, {"Anno ", ""}, {"anno ", ""}, {"Im Frühjahr ", " kam er."},
      {"Im Frühling ", " kam er."}, {"Im Sommer ", " kam er."}, {"Im Herbst ", " kam er."}, {"Im Winter ", " kam er."},
      {"Er wurde ", " geboren."}, {"Sie ist ", " gestorben."}, {"Die Firma, ", " gegründet, wuchs."},
      {"Die Kirche wurde ", " erbaut"}, {"Das Buch ist ", " erschienen."}, {"Er wurde ", " ermordet!"},
      {"Seit ", " lebt er hier."}, {"Bis ", " lebte er hier."}, {"Er ist seit ", ", sagt sie."}, {"bis ", "."},
      {"Er war von ", " an dort."}, {"Ab ", " galt es."}, {"ab ", "."}, {"Von ", ", sagte er."},
      {"Im Geschäftsjahr ", " stieg er."}, {"Kalenderjahr ", ""}, {"Im Spätsommer ", " kam er."},
      {"Im Hochwinter ", ", sagte er."},
      // participles of events, and the finite past of event verbs before the number
      {"Die Firma wurde ", " verkauft."}, {"Das Werk wurde ", " geschlossen."}, {"Er wurde ", " gewählt."},
      {"Das Buch erschien ", "."}, {"Er starb ", "."}, {"Der Krieg endete ", " im Mai."}, {"Sie heiratete ", ", sagte er."},
      {"Es geschah ", "."}, {"Das passierte ", " in Bonn."}, {"Die Mauer fiel ", "."},
      // the plural past of the same, and verbs of going or living before a place
      {"Sie heirateten ", "."}, {"Beide starben ", "."}, {"Er kam ", " nach Berlin."}, {"Sie kamen ", " in Rom an."},
      {"Wir zogen ", " nach Köln."}, {"Er lebte ", " in Wien."}, {"Sie flohen ", " aus dem Land."},
      // the singular past of an event's verb after the number
      {"", " fiel die Mauer."}, {"", " kam er."}, {"Und ", " begann es."}, {"", " endete der Krieg."}, {"", " war er hier."},
      {"", " wurde er Kanzler."}, {"", " gab es Streit."}, {"", " zerfiel das Reich."}, {"", " trat er ab."},
      // an event's participle opening the phrase
      {"Geboren ", " in Berlin."}, {"Gegründet ", " von ihm."}, {"Übernommen ", "."},
      // each month's name
      {"Im Januar ", "."}, {"Im Jänner ", "."}, {"Im Februar ", " kam er."}, {"Seit März ", "."}, {"Im April ", " kam er."},
      {"Mai ", ""}, {"Im Juni ", ", sagte er."}, {"Juli ", " war heiß."}, {"Im August ", " kam er."}, {"September ", "."},
      {"Im Oktober ", " fiel sie."}, {"Im November ", "."}, {"Dezember ", ""},
      // the time of a year, where no noun follows
      {"Um ", " änderte es sich."}, {"um ", "."}, {"Anfang ", " zogen wir um."}, {"Mitte ", " kam er."}, {"Ende ", ", sagte er."}};
  const std::vector<std::pair<const char*, const char*>> others{
      {"Es waren ", " Leute."}, {"Im Jahr die ", " Leute."}, {"Seit ", " Jahren lebt er hier."},
      {"Bis ", " Euro."}, {"Bis ", " oder mehr kamen."}, {"seit ", " und mehr"}, {"Es wurden ", " Häuser gebaut."},
      {"Er hat ", " gesehen."}, {"Er verkaufte ", " Autos."}, {"Es erschien ", " Mal."}, {"Es geschah ", " Mal."}, {"Es fiel ", " Euro."},
      {"Von ", " Teilnehmern kamen viele."}, {"Ab ", " Euro."}, {"zwischen ", " Menschen"}, {"Er kam mit ", "."},
      {"", " fielen."}, {"", " kamen."}, {"", " waren es."}, {"", " fallen."}, {"Es kamen ", " Menschen."}, {"Er lebte ", " Tage."},
      {"Es stieg um ", " Euro."}, {"um ", " Menschen"}, {"Anfang ", " Seiten"}, {"Ende ", " oder mehr"}, {"Mitte ", " Punkte."}};
  const std::vector<std::tuple<const char*, const char*, const char*>> numbers{
      {"1099", "eintausendneunundneunzig", "eintausendneunundneunzig"},
      {"1100", "elfhundert", "eintausendeinhundert"},
      {"1990", "neunzehnhundertneunzig", "eintausendneunhundertneunzig"},
      {"1999", "neunzehnhundertneunundneunzig", "eintausendneunhundertneunundneunzig"},
      {"2000", "zweitausend", "zweitausend"},
      {"2024", "zweitausendvierundzwanzig", "zweitausendvierundzwanzig"}};
  for (const auto& [written, year, cardinal] : numbers) {
    for (const auto& [before, after] : cues) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, "de"), std::string(before) + year + after) << text;
    }
    for (const auto& [before, after] : others) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, "de"), std::string(before) + cardinal + after) << text;
    }
  }
  EXPECT_EQ(spoken("Bis 1500 km.", "de"), "Bis eintausendfünfhundert Kilometer.");
  // two years joined by a mark after a cue
  for (const char* mark : {"/", "-", "–"}) {
    EXPECT_EQ(spoken(std::string("Baujahr 1999") + mark + "2000.", "de"), "Baujahr neunzehnhundertneunundneunzig bis zweitausend.");
    EXPECT_EQ(spoken(std::string("Im Geschäftsjahr 1100") + mark + "1099 fiel er.", "de"),
              "Im Geschäftsjahr elfhundert bis eintausendneunundneunzig fiel er.");
  }
}

// An Italian number without its leading zero is said digit by digit where its start and length
// are a telephone number's: ten digits from 3 (mobile), nine from 800, 840, 848, 199 or 899
// (toll-free, shared-cost, premium), unparted or in groups after a first of three.
TEST(LanguageGrammars, ItalianNumbersWithoutAZeroOfATelephoneShape) {
  const std::vector<std::pair<const char*, const char*>> frames{
      {"Chiama il ", "."}, {"Numero verde ", ""}, {"Chiama ", " domani."}, {"Tel. ", " ufficio"}};
  const std::vector<std::pair<const char*, const char*>> forms{
      {"800 123456", "otto zero zero uno due tre quattro cinque sei"},
      {"800 123 456", "otto zero zero uno due tre quattro cinque sei"},
      {"800123456", "otto zero zero uno due tre quattro cinque sei"},
      {"840 123456", "otto quattro zero uno due tre quattro cinque sei"},
      {"848 123456", "otto quattro otto uno due tre quattro cinque sei"},
      {"199 123456", "uno nove nove uno due tre quattro cinque sei"},
      {"899 123456", "otto nove nove uno due tre quattro cinque sei"},
      // One digit fewer or more, or another start: numbers.
      {"800 12345", "ottocento dodicimilatrecentoquarantacinque"},
      {"80012345", "ottanta milioni dodicimilatrecentoquarantacinque"},
      {"800 1234567", "ottocento un milione duecentotrentaquattromila cinquecentosessantasette"},
      {"801 123456", "ottocentouno centoventitremila quattrocentocinquantasei"},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(spoken(text, "it"), std::string(before) + said + after) << text;
    }
  }
}

// The short service numbers, six digits from 803, 892 or 894, are telephone numbers too, unparted
// or in two groups; one digit fewer or more, or another start, is a number. Any run of a
// telephone's shape without its zero is a count before a word it counts (a plural noun, a unit, a
// currency), and stays a telephone number before any other word, an adverb of a plural's ending
// too, and after a telephone cue.
TEST(LanguageGrammars, ItalianRunsOfATelephoneShapeAreCountsOnlyBeforeWhatTheyCount) {
  struct Form {
    const char* written;
    const char* digits;
    const char* count;
  };
  const std::vector<Form> forms{
      {"803116", "otto zero tre uno uno sei", "ottocentotremila centosedici"},
      {"892892", "otto nove due otto nove due", "ottocentonovantaduemila ottocentonovantadue"},
      {"894123", "otto nove quattro uno due tre", "ottocentonovantaquattromila centoventitré"},
      {"800123456", "otto zero zero uno due tre quattro cinque sei", "ottocento milioni centoventitremila quattrocentocinquantasei"},
      {"840123456", "otto quattro zero uno due tre quattro cinque sei", "ottocentoquaranta milioni centoventitremila quattrocentocinquantasei"},
      {"848123456", "otto quattro otto uno due tre quattro cinque sei", "ottocentoquarantotto milioni centoventitremila quattrocentocinquantasei"},
      {"199123456", "uno nove nove uno due tre quattro cinque sei", "centonovantanove milioni centoventitremila quattrocentocinquantasei"},
      {"899123456", "otto nove nove uno due tre quattro cinque sei", "ottocentonovantanove milioni centoventitremila quattrocentocinquantasei"},
      {"3331234567", "tre tre tre uno due tre quattro cinque sei sette",
       "tre miliardi trecentotrentuno milioni duecentotrentaquattromila cinquecentosessantasette"},
  };
  const std::vector<std::pair<const char*, const char*>> telephoneFrames{
      {"Chiama il ", "."}, {"Chiama ", " domani."}, {"Il ", " oggi"}, {"Numero verde ", ""}};
  // Each with the words after the number as said.
  const std::vector<std::tuple<const char*, const char*, const char*>> countingFrames{
      {"Sono ", " persone.", " persone."}, {"Costa ", " euro.", " euro."}, {"", " km", " chilometri"}, {"Ho ", " libri", " libri"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : telephoneFrames) {
      const std::string text = std::string(before) + form.written + after;
      EXPECT_EQ(spoken(text, "it"), std::string(before) + form.digits + after) << text;
    }
    for (const auto& [before, after, said] : countingFrames) {
      const std::string text = std::string(before) + form.written + after;
      EXPECT_EQ(spoken(text, "it"), std::string(before) + form.count + said) << text;
    }
  }
  const std::vector<std::pair<const char*, const char*>> lines{
      {"Chiama il 892 892.", "Chiama il otto nove due otto nove due."},
      {"Chiama il 803 116 domani.", "Chiama il otto zero tre uno uno sei domani."},
      {"Chiama il 80311.", "Chiama il ottantamilatrecentoundici."},
      {"Chiama il 8921234.", "Chiama il otto milioni novecentoventunomila duecentotrentaquattro."},
      {"Chiama il 893123.", "Chiama il ottocentonovantatremila centoventitré."},
      {"Chiama il 892 89.", "Chiama il ottocentonovantadue ottantanove."},
  };
  for (const auto& [written, said] : lines) EXPECT_EQ(spoken(written, "it"), said) << written;
}

// Each form of each language in each frame of a sentence: the text around the form is kept as
// written and the form said.
struct FramedForms {
  const char* code;
  std::vector<std::pair<const char*, const char*>> frames;
  std::vector<std::pair<const char*, const char*>> forms;
};
void expectFramed(const std::vector<FramedForms>& languages) {
  for (const auto& language : languages) {
    for (const auto& [written, said] : language.forms) {
      for (const auto& [before, after] : language.frames) {
        const std::string text = std::string(before) + written + after;
        EXPECT_EQ(spoken(text, language.code), std::string(before) + said + after) << language.code << ": " << text;
      }
    }
  }
}

// Groups of digits joined by dashes with a zero-led group, or after a code's name, are a code's,
// said group by group; a date keeps its reading.
TEST(LanguageGrammars, ADashedCodeIsSaidGroupByGroup) {
  expectFramed({
      {"de", {{"", ""}, {"Rechnung ", " ist fällig."}}, {{"2024-0001", "zwei null zwei vier, null null null eins"}}},
      {"de", {{"PLZ ", ""}}, {{"94105-1234", "neun vier eins null fünf, eins zwei drei vier"}}},
      {"es", {{"Factura ", "."}}, {{"2024-0001", "dos cero dos cuatro, cero cero cero uno"}}},
      {"fr", {{"Facture ", "."}}, {{"2024-0001", "deux zéro deux quatre, zéro zéro zéro un"}}},
      {"it", {{"Fattura ", "."}}, {{"2024-0001", "due zero due quattro, zero zero zero uno"}}},
      {"de", {{"Es ist ", "."}}, {{"2024-01-05", "fünfter Januar zweitausendvierundzwanzig"}}},
  });
}

// A sign of comparison or of an approximate number, and a plus sign, glued before a number are
// said as the language's words before the number it reads; a plus sign before a telephone number
// stays the line's, as a sign glued after a letter does.
TEST(LanguageGrammars, ASignGluedBeforeANumberIsSaid) {
  expectFramed({
      {"de", {{"", ""}, {"Es sind ", " heute."}},
       {{"~50 Leute", "etwa fünfzig Leute"}, {"\u22483 km", "etwa drei Kilometer"}, {">100 Nutzer", "mehr als einhundert Nutzer"},
        {"<5 Minuten", "weniger als fünf Minuten"}, {"\u226518 Jahre", "mindestens achtzehn Jahre"}, {"\u22642 Tage", "höchstens zwei Tage"},
        {"+5 Grad", "plus fünf Grad"}, {"x>5", "x>5"}}},
      {"fr", {{"", ""}, {"Il fait ", " ici."}},
       {{"~50 personnes", "environ cinquante personnes"}, {">100", "plus de cent"}, {"<5", "moins de cinq"},
        {"\u226518", "au moins dix-huit"}, {"\u22642", "au plus deux"}, {"+5 \u00B0C", "plus cinq degrés Celsius"}, {"x>5", "x>5"}}},
      {"es", {{"", ""}, {"Hace ", " hoy."}},
       {{"~50", "aproximadamente cincuenta"}, {">100", "más de cien"}, {"<5", "menos de cinco"}, {"\u226518", "al menos dieciocho"},
        {"\u22642", "como máximo dos"}, {"+5 grados", "más cinco grados"}}},
      {"it", {{"", ""}, {"Ci sono ", " oggi."}},
       {{"~50 persone", "circa cinquanta persone"}, {">100", "più di cento"}, {"<5", "meno di cinque"}, {"\u226518", "almeno diciotto"},
        {"\u22642", "al massimo due"}, {"+5 gradi", "più cinque gradi"}}},
      {"hi", {{"", ""}}, {{"~50 लोग", "लगभग पचास लोग"}, {"\u22483", "लगभग तीन"}}},
  });
  expectFramed({
      {"de", {{"", ""}}, {{"+49 30 123456", "plus vier neun drei null eins zwei drei vier fünf sechs"}}},
      {"fr", {{"", ""}}, {{"+49 30 123456", "plus quarante-neuf trente un deux trois quatre cinq six"}}},
      {"es", {{"", ""}}, {{"+49 30 123456", "más cuatro nueve tres cero uno dos tres cuatro cinco seis"}}},
      {"it", {{"", ""}}, {{"+49 30 123456", "più quattro nove tre zero uno due tre quattro cinque sei"}}},
  });
}

// Chinese and Japanese pairs and runs that are no count or range, in neutral frames: a minus in a
// sum, a sign of comparison or of an approximate number before a number, a score that does not go up, a year-month, a sign before a range or a clock, an angle, a
// decimal after 第, a rating, a line of a telephone's shape that goes down; beside them the real
// ranges, clocks and counts keep their readings.
TEST(LanguageGrammars, CompactPairsAndMarksThatAreNoCountOrRange) {
  expectFramed({
      {"zh", {{"", ""}, {"他说", "。"}},
       {{"5-3=2", "五减三等于二"}, {"10+5-3", "十加五减三"}, {"3-1", "三比一"}, {"2-2", "二比二"}, {"2024-03", "二零二四年三月"},
        {"$ 12:30", "$ 十二点三十分"}, {"$ 5-10", "五到十美元"}, {"$5-10亿", "五到十亿美元"}, {"45°", "四十五度"},
        {"第3.5代", "第三点五代"}, {"5678-1234", "五六七八一二三四"}, {"2022-23赛季", "二零二二到二三赛季"},
        {"上午9点-下午5点", "上午九点到下午五点"}, {"评分4.5/5", "评分五分之四点五"},
        {"100-200元", "一百到二百元"}, {"3-5人", "三到五人"}, {"下午3:15", "下午三点十五分"}, {"300人", "三百人"}, {"45°C", "四十五摄氏度"},
        {"1234-5678", "一千二百三十四到五千六百七十八"}, {"营业时间9-5", "营业时间九到五"}, {"圈速1:23.456", "圈速一分二十三点四五六秒"},
        {"月薪5000元/月", "月薪五千元每月"}, {"白菜3元/斤", "白菜三元每斤"}, {"100km/h", "一百公里每小时"},
        {"10分钟-20分钟", "十分钟到二十分钟"}, {"5公斤-8公斤", "五公斤到八公斤"}, {"成绩是2:15:30.5", "成绩是两小时十五分三十点五秒"},
        {"3号楼2单元501室", "三号楼二单元五零一室"}, {"第2024001号", "第二零二四零零一号"}, {"第1500次", "第一千五百次"}, {"2019至2021年", "二零一九至二零二一年"}, {"2019-2021年", "二零一九到二零二一年"},
        {">100人参加", "大于一百人参加"}, {"≤5分钟", "小于等于五分钟"}, {"5>3", "五大于三"}, {"≈3公里", "约三公里"}, {"~50人", "约五十人"},
        {"3~5人", "三到五人"}, {"1万元~2万元", "一万元到两万元"}, {"a<b", "a<b"}, {"×3", "×三"}, {"1/2.5", "一/二点五"}}},
      {"ja", {{"", ""}, {"それは", "です"}},
       {{"5-3=2", "五引く三は二"}, {"10+5-3", "十たす五引く三"}, {"3-1", "三対一"}, {"2024-03", "二千二十四年三月"},
        {"$ 12:30", "$ 十二時三十分"}, {"$ 5-10", "五から十ドル"}, {"45°", "四十五度"}, {"第3.5世代", "第三点五世代"},
        {"5678-1234", "五六七八一二三四"}, {"午前9時〜午後5時", "午前九時から午後五時"}, {"評価4.5/5", "評価五分の四点五"},
        {"100-200円", "百から二百円"}, {"3-5人", "三から五人"}, {"午後3:15", "午後三時十五分"}, {"300人", "三百人"},
        {"ベストラップは1:23.456", "ベストラップは一分二十三点四五六秒"}, {"第1-3位", "第一から三位"}, {"家賃5万円/月", "家賃五万円毎月"},
        {"1000〜1500円/月", "千から千五百円毎月"}, {"5キロ-8キロ", "五キロから八キロ"}, {"記録は2:15:30.5", "記録は二時間十五分三十点五秒"}, {"~50人", "約五十人"}, {"≈3キロ", "約三キロ"}, {"3~5人", "三から五人"}}},
  });
}

// Chinese and Japanese codes after their names, telephone lines after their words or area codes,
// block addresses and lengths, each in its frames; their neighbours keep the count.
TEST(LanguageGrammars, CompactCodesLinesAddressesAndLengths) {
  expectFramed({
      {"zh", {{"", ""}, {"", "，谢谢。"}},
       {{"取件码是483920", "取件码是四八三九二零"}, {"提取码1234", "提取码一二三四"}, {"房间1205", "房间一二零五"},
        {"房间号12-305", "房间号一二杠三零五"}, {"型号X1-200", "型号X一杠二零零"}, {"有问题请联系95588", "有问题请联系九五五八八"},
        {"“95588”是谁的号码", "“九五五八八”是谁的号码"}, {"电话+86 (10) 8765 4321", "电话加八六一零八七六五四三二一"},
        {"视频时长12:34", "视频时长十二分三十四秒"}, {"视频时长1:02:03", "视频时长一小时二分三秒"},
        {"房间有12个人", "房间有十二个人"}, {"型号A100-200元", "型号A一百到二百元"}, {"价格95588", "价格九万五千五百八十八"}}},
      {"ja", {{"", ""}, {"", "。"}},
       {{"会員番号は12345です", "会員番号は一二三四五です"}, {"暗証番号は1234です", "暗証番号は一二三四です"},
        {"認証コードは483920です", "認証コードは四八三九二零です"}, {"注文番号123456789", "注文番号一二三四五六七八九"},
        {"お問い合わせは1234-5678まで", "お問い合わせは一二三四五六七八まで"}, {"番号は5678-1234です", "番号は五六七八一二三四です"},
        {"電話は(03)1234-5678", "電話は(零三)一二三四五六七八"}, {"電話 1234 5678", "電話 一二三四五六七八"},
        {"東京都港区六本木6-10-1", "東京都港区六本木六の十の一"}, {"港区六本木3丁目2-1", "港区六本木三丁目二の一"}, {"住所は1-2-3です", "住所は一の二の三です"},
        {"再生時間3:45", "再生時間三分四十五秒"}, {"所要時間1:30", "所要時間一時間三十分"}, {"開始時間08:00:00", "開始時間八時"},
        {"開始時間08:00:05", "開始時間八時零分五秒"}, {"番号は12です", "番号は十二です"}, {"090-1234-5678", "零九零一二三四五六七八"},
        {"+81 90-1234-5678", "プラス八一九零一二三四五六七八"}, {"3人が12345円", "三人が一万二千三百四十五円"}}},
  });
}

// Telephone numbers of every shape said digit by digit in each language's frames (at the end,
// before an adverb, before a noun it would count): an
// international number with the language's plus, a mobile number without a leading zero, an area
// code of two digits closed by a dash or a slash, pairs joined by dashes. Each shape just past its
// limits, and the years, amounts, postcodes and dates beside them, keep their readings.
TEST(LanguageGrammars, TelephoneNumbersOfEachShapeInEachFrame) {
  expectFramed({
      {"de", {{"Ruf ", " an."}, {"Tel.: ", ""}, {"", " ist die Nummer."}, {"Tel. ", " Büro"}, {"Ruf mich unter ", " an."}, {"Nummer ", ", bitte."}},
       {{"+49 30 1234567", "plus vier neun drei null eins zwei drei vier fünf sechs sieben"},
        {"(030) 1234567", "null drei null eins zwei drei vier fünf sechs sieben"},
        {"(030)1234567", "null drei null eins zwei drei vier fünf sechs sieben"},
        {"(089) 123 456", "null acht neun eins zwei drei vier fünf sechs"},
        {"030 1234567", "null drei null eins zwei drei vier fünf sechs sieben"},
        {"030/1234567", "null drei null eins zwei drei vier fünf sechs sieben"},
        {"+49-30-1234567", "plus vier neun drei null eins zwei drei vier fünf sechs sieben"},
        {"+1 415 555 0100", "plus eins vier eins fünf fünf fünf fünf null eins null null"},
        {"+49 12345", "plus vier neun eins zwei drei vier fünf"},
        {"+4930123456", "plus vier neun drei null eins zwei drei vier fünf sechs"},
        {"+493012345678901", "plus vier neun drei null eins zwei drei vier fünf sechs sieben acht neun null eins"},
        {"06-123456", "null sechs eins zwei drei vier fünf sechs"},
        {"02/12345678", "null zwei eins zwei drei vier fünf sechs sieben acht"},
        {"06 / 1234567", "null sechs eins zwei drei vier fünf sechs sieben"},
        {"06.12.34.56.78", "null sechs eins zwei drei vier fünf sechs sieben acht"},
        {"0180 5 123456", "null eins acht null fünf eins zwei drei vier fünf sechs"},
        {"0900 1 234567", "null neun null null eins zwei drei vier fünf sechs sieben"},
        // ten or eleven digits in one run without their zero: no count of billions
        {"3331234567", "drei drei drei eins zwei drei vier fünf sechs sieben"},
        {"13912345678", "eins drei neun eins zwei drei vier fünf sechs sieben acht"}}},
      // After a word of calling every run of digits is said digit by digit: these only without one.
      {"de", {{"Ruf ", " an."}, {"", " ist die Nummer."}, {"Ruf mich unter ", " an."}},
       {// Six digits, a plus with nine digits unparted or sixteen, a plus zero, a short number
        // after a two-digit area code, a German number without its zero: no telephone number.
        {"+49 1234", "+49 eintausendzweihundertvierunddreißig"},
        {"+493012345", "+493012345"},
        {"+4930123456789012", "+4930123456789012"},
        {"+0 30", "+0 dreißig"},
        {"06-12345", "06-12345"},
        {"05/06", "05/06"},
        {"2026", "zweitausendsechsundzwanzig"},
        // brackets around no area code: no telephone number
        {"(30) 1234567", "(30) eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig"}}},
      {"es", {{"Llama al ", " hoy."}, {"Mi número es ", "."}, {"Llama al ", " mañana."}, {"Tel. ", " oficina"}, {"Llama al ", ", por favor."},
              {"Es el ", " hoy."}, {"Es el ", "."}},
       {{"+34 912 345 678", "más tres cuatro nueve uno dos tres cuatro cinco seis siete ocho"},
        {"91 234 56 78", "nueve uno dos tres cuatro cinco seis siete ocho"},
        {"81 234 56 78", "ocho uno dos tres cuatro cinco seis siete ocho"},
        {"912 34 56 78", "nueve uno dos tres cuatro cinco seis siete ocho"},
        {"612 345 678", "seis uno dos tres cuatro cinco seis siete ocho"},
        {"612345678", "seis uno dos tres cuatro cinco seis siete ocho"},
        {"712 34 56 78", "siete uno dos tres cuatro cinco seis siete ocho"},
        {"912 345 678", "nueve uno dos tres cuatro cinco seis siete ocho"},
        {"812-345-678", "ocho uno dos tres cuatro cinco seis siete ocho"},
        {"06-1234567", "cero seis uno dos tres cuatro cinco seis siete"}}},
      {"es", {{"Es el ", " hoy."}, {"Es el ", "."}, {"Es el ", ", por favor."}},
       {// Another start, a digit fewer or more, a first group of two, a group of one: numbers (groups
        // of three after the first parted by blanks are one number's thousands).
        {"512 345 678", "quinientos doce millones trescientos cuarenta y cinco mil seiscientos setenta y ocho"},
        {"61234567", "sesenta y un millones doscientos treinta y cuatro mil quinientos sesenta y siete"},
        {"6123456789", "seis uno dos tres cuatro cinco seis siete ocho nueve"},
        {"61 2345678", "sesenta y uno dos millones trescientos cuarenta y cinco mil seiscientos setenta y ocho"},
        {"612 3 45678", "seiscientos doce tres cuarenta y cinco mil seiscientos setenta y ocho"},
        // a fixed line's groups from another start, or with a group too few
        {"71 234 56 78", "setenta y uno doscientos treinta y cuatro cincuenta y seis setenta y ocho"},
        {"91 234 567", "noventa y un millones doscientos treinta y cuatro mil quinientos sesenta y siete"},
        {"06-12-2026", "seis de diciembre de dos mil veintiséis"},
        {"28013", "veintiocho mil trece"},
        {"2026", "dos mil veintiséis"}}},
      {"it", {{"Chiama il ", "."}, {"Numero: ", ""}, {"Chiama ", " domani."}, {"Tel. ", " ufficio"}},
       {{"+39 06 1234 5678", "più tre nove zero sei uno due tre quattro cinque sei sette otto"},
        {"333 123 4567", "tre tre tre uno due tre quattro cinque sei sette"},
        {"347 123 4567", "tre quattro sette uno due tre quattro cinque sei sette"},
        {"3331234567", "tre tre tre uno due tre quattro cinque sei sette"},
        {"347-1234567", "tre quattro sette uno due tre quattro cinque sei sette"},
        {"06-1234567", "zero sei uno due tre quattro cinque sei sette"},
        {"02/12345678", "zero due uno due tre quattro cinque sei sette otto"},
        {"333123456", "trecentotrentatre milioni centoventitremila quattrocentocinquantasei"},
        {"433 123 4567", "quattrocentotrentatré centoventitré quattromilacinquecentosessantasette"},
        {"33312345678", "trentatre miliardi trecentododici milioni trecentoquarantacinquemila seicentosettantotto"},
        {"06-12-2026", "sei dicembre duemilaventisei"},
        {"02/12/2026", "due dicembre duemilaventisei"}}},
      {"fr", {{"Appelle le ", "."}, {"Tél. ", " demain"}, {"Tél. ", " bureau"}, {"Le ", " est gratuit."}, {"Appelle le ", ", merci."}},
       {{"+33 1 23 45 67 89", "plus trente-trois un vingt-trois quarante-cinq soixante-sept quatre-vingt-neuf"},
        {"0 800 123 456", "zéro huit zéro zéro un deux trois quatre cinq six"},
        {"0 899 123 456", "zéro huit neuf neuf un deux trois quatre cinq six"},
        {"01 23 45 67 89", "zéro un vingt-trois quarante-cinq soixante-sept quatre-vingt-neuf"},
        // the zero apart before too few groups
        {"0 800 123", "zéro huit cent mille cent vingt-trois"},
        {"01-23-45-67-89", "zéro un vingt-trois quarante-cinq soixante-sept quatre-vingt-neuf"},
        {"06-12-34-56", "zéro six douze trente-quatre cinquante-six"},
        {"01/2345678", "zéro un deux trois quatre cinq six sept huit"},
        {"01-23-45", "01-23-45"},
        {"06.12.34.56.78", "zéro six douze trente-quatre cinquante-six soixante-dix-huit"},
        {"01.23.45.67.89", "zéro un vingt-trois quarante-cinq soixante-sept quatre-vingt-neuf"},
        {"06.12.34.56", "zéro six douze trente-quatre cinquante-six"},
        // Three pairs, a first pair without its zero, a group of three: no telephone number.
        {"01.23.45", "01.23.45"},
        {"6.12.34.56.78", "6.12.34.56.78"},
        {"06.123.45.67", "06.123.45.67"},
        {"06.12.2026", "six décembre deux mille vingt-six"},
        {"06-12-2026", "six décembre deux mille vingt-six"},
        {"75001", "soixante-quinze mille un"}}},
      {"hi", {{"", " पर फ़ोन करो।"}, {"नंबर ", " है।"}},
       {{"98765 43210", "नौ आठ सात छह पाँच चार तीन दो एक शून्य"},
        {"9876543210", "नौ आठ सात छह पाँच चार तीन दो एक शून्य"},
        {"६१२३४ ५६७८९", "छह एक दो तीन चार पाँच छह सात आठ नौ"},
        {"+91 98765 43210", "प्लस नौ एक नौ आठ सात छह पाँच चार तीन दो एक शून्य"},
        {"58765 43210", "अट्ठावन हज़ार सात सौ पैंसठ तैंतालीस हज़ार दो सौ दस"},
        {"987654321", "अट्ठानवे करोड़ छिहत्तर लाख चौवन हज़ार तीन सौ इक्कीस"}}},
      {"zh", {{"", ""}, {"我的电话是", "，请回电"}},
       {{"+86 139 1234 5678", "加八六一三九一二三四五六七八"}, {"+8613912345678", "加八六一三九一二三四五六七八"},
        {"+86-10-64035547", "加八六一零六四零三五五四七"}}},
      {"ja", {{"", ""}, {"電話は", "です。"}},
       {{"+81 90-1234-5678", "プラス八一九零一二三四五六七八"}, {"+81 3 1234 5678", "プラス八一三一二三四五六七八"}}},
  });
}

// After a word of calling or of a code (German, Spanish), a run of three digits or more is said
// digit by digit, its groups parted by blanks or dashes too: a service number, a postal code, a
// mobile number of any shape, with the word's capital or a colon after it, or with a join between.
TEST(LanguageGrammars, DigitRunsAfterAWordOfCallingOrOfACodeAreSaidDigitByDigit) {
  expectFramed({
      {"de", {{"Notruf ", ""}, {"Notruf: ", "."}, {"Wählen Sie die ", "."}, {"Die PLZ ist ", "."}, {"PLZ: ", " in Berlin"},
              {"Telefon ", " anrufen"}, {"Tel. ", ", bitte."}, {"Die Nummer lautet ", "."}, {"Handynummer ", " ist neu."}},
       {{"112", "eins eins zwei"}, {"110", "eins eins null"}, {"10115", "eins null eins eins fünf"}, {"01234", "null eins zwei drei vier"},
        {"0176-1234567", "null eins sieben sechs eins zwei drei vier fünf sechs sieben"},
        {"12 34 56", "eins zwei drei vier fünf sechs"}}},
      {"es", {{"Llama al ", "."}, {"Llame al ", " ahora."}, {"Marca el ", "."}, {"Mi número es ", "."}, {"Teléfono: ", ""},
              {"Mi teléfono es ", " hoy."}, {"Su número de móvil es ", " hoy."}},
       {{"112", "uno uno dos"}, {"016", "cero uno seis"}, {"091", "cero nueve uno"}, {"28013", "dos ocho cero uno tres"},
        {"612 345 678", "seis uno dos tres cuatro cinco seis siete ocho"}, {"612345678", "seis uno dos tres cuatro cinco seis siete ocho"},
        {"612-345-678", "seis uno dos tres cuatro cinco seis siete ocho"},
        {"91 234 56 78", "nueve uno dos tres cuatro cinco seis siete ocho"}}},
  });
  // Two digits, a word between, a word that calls nobody, no word: the number's own reading.
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Notruf 11", "Notruf elf"},
      {"de", "Notruf heute 112", "Notruf heute einhundertzwölf"},
      {"de", "Wir wählen 112 Abgeordnete.", "Wir wählen einhundertzwölf Abgeordnete."},
      {"de", "Es kamen 112 Gäste.", "Es kamen einhundertzwölf Gäste."},
      {"de", "112 Gäste kamen.", "einhundertzwölf Gäste kamen."},
      {"es", "Llama al 11.", "Llama al once."},
      {"es", "Hay 112 casas.", "Hay ciento doce casas."},
      {"es", "La marca 112 ganó.", "La marca ciento doce ganó."},
      {"es", "Llama a 112 personas.", "Llama a ciento doce personas."},
      // French and Italian say their service numbers as numbers.
      {"fr", "Appelez le 15.", "Appelez le quinze."},
      {"fr", "Appelez le 112.", "Appelez le cent douze."},
      {"it", "Chiama il 112.", "Chiama il centododici."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A code after the word that names it, with the language's "is" or a colon between or not, is said
// digit by digit before a noun it would count too, in each language's frames.
TEST(LanguageGrammars, CodesAfterTheirNameAreSaidDigitByDigit) {
  expectFramed({
      {"de", {{"PLZ ", " Berlin"}, {"Die PIN ist ", "."}, {"PIN ", " Karte"}, {"Postleitzahl: ", " in München"}, {"(TAN ", ")"},
              {"Die PLZ lautet: ", "."}},
       {{"10115", "eins null eins eins fünf"}, {"1234", "eins zwei drei vier"}, {"080331", "null acht null drei drei eins"}}},
      {"es", {{"Código postal ", " Madrid"}, {"El PIN es ", "."}, {"Clave: ", ""}, {"CP ", " Barcelona"}},
       {{"28001", "dos ocho cero cero uno"}, {"1234", "uno dos tres cuatro"}}},
      {"fr", {{"Code postal ", " Paris"}, {"Le code est ", "."}, {"Code PIN : ", ""}, {"Le digicode ", " ouvre."},
              {"Mon code c'est ", "."}},
       {{"75001", "sept cinq zéro zéro un"}, {"1234", "un deux trois quatre"}}},
      {"it", {{"CAP ", " Milano"}, {"Il PIN è ", "."}, {"Codice postale ", " Roma"}},
       {{"20121", "due zero uno due uno"}, {"1234", "uno due tre quattro"}}},
      {"hi", {{"पिन ", " है।"}, {"मेरा पिनकोड ", " है"}, {"ओटीपी: ", ""}},
       {{"110001", "एक एक शून्य शून्य शून्य एक"}, {"1234", "एक दो तीन चार"}}},
  });
  // Without the name, with a word between, or of two digits, the number keeps its reading.
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Wir haben 10115 Bücher.", "Wir haben zehntausendeinhundertfünfzehn Bücher."},
      {"de", "Die PIN hat 1234 Fans.", "Die PIN hat eintausendzweihundertvierunddreißig Fans."},
      {"es", "El código tiene 12 letras.", "El código tiene doce letras."},
      {"fr", "Le code 12 est faux.", "Le code douze est faux."},
      {"it", "Il codice di 1234 persone.", "Il codice di milleduecentotrentaquattro persone."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Groups of three digits parted by blanks before a noun, a currency or a unit they count are the
// thousands of one number, though their digits have a telephone number's shape; no word they count
// after them keeps them a telephone number.
TEST(LanguageGrammars, BlankPartedThousandsBeforeWhatTheyCountAreOneNumber) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      // A noun after a count verb, a currency after a preposition, a sign, a noun at the start.
      {"es", "Hay 612 345 678 estrellas.", "Hay seiscientos doce millones trescientas cuarenta y cinco mil seiscientas setenta y ocho estrellas."},
      {"es", "El presupuesto es de 612 345 678 euros.",
       "El presupuesto es de seiscientos doce millones trescientos cuarenta y cinco mil seiscientos setenta y ocho euros."},
      {"es", "Son 712 345 678 €", "Son setecientos doce millones trescientos cuarenta y cinco mil seiscientos setenta y ocho euros"},
      {"es", "912 345 678 personas vinieron.",
       "novecientos doce millones trescientas cuarenta y cinco mil seiscientas setenta y ocho personas vinieron."},
      {"es", "Hay 512 345 678 estrellas.", "Hay quinientos doce millones trescientas cuarenta y cinco mil seiscientas setenta y ocho estrellas."},
      {"it", "Ci sono 800 123 456 persone.", "Ci sono ottocento milioni centoventitremila quattrocentocinquantasei persone."},
      {"it", "Sono 892 892 euro.", "Sono ottocentonovantaduemila ottocentonovantadue euro."},
      {"fr", "Il y a 612 345 678 étoiles.", "Il y a six cent douze millions trois cent quarante-cinq mille six cent soixante-dix-huit étoiles."},
      {"de", "Es gibt 612 345 678 Sterne.", "Es gibt sechshundertzwölf Millionen dreihundertfünfundvierzigtausendsechshundertachtundsiebzig Sterne."},
      // A word they do not count after them, nothing after them.
      {"es", "612 345 678 es mi número.", "seis uno dos tres cuatro cinco seis siete ocho es mi número."},
      {"es", "Hay 612 345 678.", "Hay seis uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Es el 612 345 678 mañana.", "Es el seis uno dos tres cuatro cinco seis siete ocho mañana."},
      {"it", "Chiama il 892 892 domani.", "Chiama il otto nove due otto nove due domani."},
      {"it", "Chiama il 803 803 domani.", "Chiama il otto zero tre otto zero tre domani."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A price of a whole of one or two digits and two hundredths right after a verb of costing or
// paying, with no currency after it, is said as the spoken side writes it from: the whole and the
// hundredths as two numbers. A currency or a unit after it, a third decimal, a whole of three
// digits or a word of no price before it keep the decimal's or the amount's reading.
TEST(LanguageGrammars, AShortPriceAfterAVerbOfCostingIsTwoNumbers) {
  expectFramed({
      {"de", {{"Das kostet ", "."}, {"Das kostet ", " im Angebot."}, {"Kostet ", "?"}, {"Es macht ", ", bitte."}},
       {{"4,99", "vier neunundneunzig"}, {"19,99", "neunzehn neunundneunzig"}, {"2,05", "zwei null fünf"}}},
      {"es", {{"Cuesta ", "."}, {"Me cobran ", " hoy."}}, {{"19,99", "diecinueve noventa y nueve"}, {"3,50", "tres cincuenta"}}},
      {"fr", {{"Ça coûte ", "."}, {"Ça fait ", ", merci."}}, {{"19,99", "dix-neuf quatre-vingt-dix-neuf"}, {"2,50", "deux cinquante"}}},
  });
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Das kostet 4,99 €.", "Das kostet vier Euro und neunundneunzig Cent."},
      {"de", "Das kostet 4,99 Euro.", "Das kostet vier Euro und neunundneunzig Cent."},
      {"de", "Das kostet 4,5 Prozent mehr.", "Das kostet vier Komma fünf Prozent mehr."},
      {"de", "Das kostet 4,999.", "Das kostet vier Komma neun neun neun."},
      {"de", "Er wiegt 4,99.", "Er wiegt vier Komma neun neun."},
      {"es", "Cuesta 19,99 euros.", "Cuesta diecinueve euros con noventa y nueve céntimos."},
      {"fr", "Ça coûte 100,50.", "Ça coûte cent virgule cinquante."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A till's copula after a demonstrative ("das sind", "c'est", "son" opening a sentence) or a
// price's noun and its copula ask for the short price as a verb of costing does; after such a
// copula only the clause's end or a word of each thing's price may follow it. A copula of the
// past after a demonstrative, a noun of no price, hundredths of two zeros, or a unit or currency
// after the amount keep their readings.
TEST(LanguageGrammars, AShortPriceAfterATillsCopulaOrAPriceNounIsTwoNumbers) {
  expectFramed({
      {"de",
       {{"Der Preis ist ", "."}, {"Das sind ", "."}, {"Danke. Das sind dann ", ", bitte."}, {"Der Betrag war ", "."},
        {"Das wären ", " jeweils."}, {"Sind das ", "?"}, {"Das Ticket ist ", "."}},
       {{"9,99", "neun neunundneunzig"}, {"12,50", "zwölf fünfzig"}, {"2,05", "zwei null fünf"}}},
      {"es", {{"Son ", "."}, {"Gracias. Son ", "."}, {"El precio es de ", "."}, {"Eso es ", " cada uno."}, {"El billete es de ", "."}},
       {{"12,50", "doce cincuenta"}, {"9,99", "nueve noventa y nueve"}}},
      {"fr", {{"C'est ", "."}, {"Le prix est de ", "."}, {"Ça sera ", ", merci."}, {"Le menu est à ", "."}},
       {{"12,50", "douze cinquante"}, {"9,99", "neuf quatre-vingt-dix-neuf"}}},
  });
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Der Wert ist 2,50.", "Der Wert ist zwei Komma fünf null."},
      {"de", "Die Temperatur ist 9,99.", "Die Temperatur ist neun Komma neun neun."},
      {"de", "Der Preis ist 9,00.", "Der Preis ist neun Komma null null."},
      {"de", "Das war 9,99.", "Das war neun Komma neun neun."},
      {"de", "Das sind 2,50 Meter.", "Das sind zwei Komma fünf null Meter."},
      {"de", "Der Preis ist 4,99 Euro.", "Der Preis ist vier Euro und neunundneunzig Cent."},
      {"es", "Es 12,50.", "Es doce coma cincuenta."},
      {"es", "Son 12,50 metros.", "Son doce coma cincuenta metros."},
      {"fr", "C'est 12,50 kilomètres.", "C'est douze virgule cinquante kilomètres."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// The yen, the rupee and the won, and in Spanish the Swiss franc, the peseta and the colón, are
// read with their names as the other currencies are: a sign or code before or after the amount,
// one and more than one, the minor unit.
TEST(LanguageGrammars, EveryCurrencyTheSpokenSideWritesIsReadInEachLanguage) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Es kostet 1 ¥.", "Es kostet ein Yen."},
      {"de", "Es kostet 4,50 ¥.", "Es kostet vier Yen und fünfzig Sen."},
      {"de", "Es kostet ₹500.", "Es kostet fünfhundert Rupien."},
      {"de", "Es kostet 1 ₹.", "Es kostet eine Rupie."},
      {"de", "Es kostet ₩3.", "Es kostet drei Won."},
      {"de", "Es kostet 500 JPY.", "Es kostet fünfhundert Yen."},
      {"fr", "J'ai payé 300 ¥ et 5 €.", "J'ai payé trois cents yens et cinq euros."},
      {"fr", "Ça coûte 1 ₹.", "Ça coûte une roupie."},
      {"fr", "Ça coûte 2 ₩.", "Ça coûte deux wons."},
      {"es", "Son CHF 20.", "Son veinte francos suizos."},
      {"es", "Cuesta 1 CHF.", "Cuesta un franco suizo."},
      {"es", "Cuesta 50 ¥.", "Cuesta cincuenta yenes."},
      {"es", "Cuesta 21 ₹.", "Cuesta veintiuna rupias."},
      {"es", "Cuesta 3 ₩.", "Cuesta tres wones."},
      {"es", "Cuesta ₧100.", "Cuesta cien pesetas."},
      {"es", "Cuesta 500 ₡.", "Cuesta quinientos colones."},
      {"it", "Costa 50 ¥.", "Costa cinquanta yen."},
      {"it", "Costa ₹500.", "Costa cinquecento rupie."},
      {"it", "Costa 1 ₹.", "Costa una rupia."},
      {"it", "Costa 2 ₩.", "Costa due won."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A chapter and its verse after a book of the Bible are said with the verse's word in each
// language, before the grammars' clock or ratio can read them.
TEST(LanguageGrammars, AChapterAndVerseAfterABookAreSaidWithTheVersesWord) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Lies Römer 8:28.", "Lies Römer acht, Vers achtundzwanzig."},
      {"de", "Lies Johannes 1:1.", "Lies Johannes eins, Vers eins."},
      {"de", "Siehe Matthäus 5:3-12.", "Siehe Matthäus fünf, Verse drei bis zwölf."},
      {"fr", "Lis Jean 3:16.", "Lis Jean trois, verset seize."},
      {"es", "Lee Mateo 5:3-12.", "Lee Mateo cinco, versículos tres a doce."},
      {"it", "Leggi Giovanni 3:16.", "Leggi Giovanni tre, versetto sedici."},
      {"de", "Um 10:30 Uhr.", "Um zehn Uhr dreißig."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A French round million or more in blank-parted thousands is the count before "de" and its noun
// as anywhere else; digits after it, a decimal part or a smaller count keep their readings.
TEST(LanguageGrammars, FrenchRoundMillionsInThousandsCountTheNounAfterDe) {
  expectFramed({
      {"fr", {{"Il y a ", " de personnes."}, {"Plus de ", " de visiteurs"}, {"", " de dollars."}, {"Il y a ", "."}},
       {{"1 000 000", "un million"}, {"3 000 000", "trois millions"}, {"12 000 000", "douze millions"},
        {"2 000 000 000", "deux milliards"}, {"1000000", "un million"}}},
  });
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"fr", "Il y a 12 000 000 d'arbres.", "Il y a douze millions d'arbres."},
      {"fr", "Il y a 2 500 000 habitants.", "Il y a deux millions cinq cent mille habitants."},
      {"fr", "Il y a 2 000 de plus.", "Il y a deux mille de plus."},
      {"fr", "Le 06 12 34 56 78 de Paul.", "Le zéro six douze trente-quatre cinquante-six soixante-dix-huit de Paul."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// French says a telephone number in pairs: each group of two digits as its number, one from a
// zero as the zero and its digit; a longer group digit by digit.
TEST(LanguageGrammars, FrenchTelephoneNumbersAreSaidInPairs) {
  expectFramed({
      {"fr", {{"Mon numéro est ", "."}, {"Appelle le ", " demain."}, {"", " est mon numéro."}},
       {{"06 12 34 56 78", "zéro six douze trente-quatre cinquante-six soixante-dix-huit"},
        {"01 00 07 70 99", "zéro un zéro zéro zéro sept soixante-dix quatre-vingt-dix-neuf"},
        {"06.12.34.56.78", "zéro six douze trente-quatre cinquante-six soixante-dix-huit"},
        {"06-12-34-56-78", "zéro six douze trente-quatre cinquante-six soixante-dix-huit"},
        {"04 71 81 21 11", "zéro quatre soixante et onze quatre-vingt-un vingt et un onze"},
        {"+33 6 12 34 56 78", "plus trente-trois six douze trente-quatre cinquante-six soixante-dix-huit"},
        {"0 800 123 456", "zéro huit zéro zéro un deux trois quatre cinq six"},
        {"0123/456789", "zéro un deux trois quatre cinq six sept huit neuf"}}},
  });
}

// Two or three whole numbers with ":" that are no time are a ratio or a score, in each frame, a
// side of two digits from a zero too ("25:00"); a time of the same text stays a time; four groups
// or more are said one group at a time.
TEST(LanguageGrammars, RatiosAndScoresWhereNoTimeIs) {
  expectFramed({
      {"de", {{"", ""}, {"Das war ", "."}, {"Bitte ", " mischen"}},
       {{"2:1", "zwei zu eins"}, {"16:9", "sechzehn zu neun"}, {"1:100", "eins zu einhundert"}, {"3:2:1", "drei zu zwei zu eins"},
        {"10:30", "zehn Uhr dreißig"}, {"9:05", "neun Uhr fünf"}, {"4:3:2:1", "vier drei zwei eins"},
        {"12:34:56:78", "zwölf vierunddreißig sechsundfünfzig achtundsiebzig"}, {"1:2:3:4:5", "eins zwei drei vier fünf"},
        // a side of two digits from a zero, past a clock's hours
        {"25:00", "fünfundzwanzig zu null"}, {"25:05", "fünfundzwanzig zu fünf"}, {"3:00:1", "drei zu null zu eins"}}},
      {"es", {{"", ""}, {"Fue ", " ayer."}},
       {{"3:0", "tres a cero"}, {"1:100", "uno a cien"}, {"10:30", "diez y treinta"}, {"3:2:1", "tres a dos a uno"},
        {"4:3:2:1", "cuatro tres dos uno"}, {"1:2:3:4:5", "uno dos tres cuatro cinco"}, {"25:00", "veinticinco a cero"},
        {"25:05", "veinticinco a cinco"}}},
      {"fr", {{"", ""}, {"C'était ", " hier."}},
       {{"2:1", "deux à un"}, {"4:3", "quatre à trois"}, {"9:15", "neuf heures quinze"}, {"3:2:1", "trois à deux à un"},
        {"4:3:2:1", "quatre trois deux un"}, {"1:2:3:4:5", "un deux trois quatre cinq"}, {"25:00", "vingt-cinq à zéro"},
        {"25:05", "vingt-cinq à cinq"}}},
      {"it", {{"", ""}, {"Era ", " ieri."}},
       {{"2:1", "due a uno"}, {"16:9", "sedici a nove"}, {"10:30", "dieci e trenta"}, {"3:2:1", "tre a due a uno"},
        {"4:3:2:1", "quattro tre due uno"}, {"1:2:3:4:5", "uno due tre quattro cinque"}, {"25:00", "venticinque a zero"},
        {"25:05", "venticinque a cinque"}}},
      {"ja", {{"", ""}, {"試合は", "で勝った"}},
       {{"3:1", "三対一"}, {"16:9", "十六対九"}, {"3:2:1", "三対二対一"}, {"4:3:2:1", "四三二一"},
        {"1:2:3:4:5", "一二三四五"}}},
      {"hi", {{"", ""}, {"कीमत ", " है।"}},
       {{"3:2:1", "तीन अनुपात दो अनुपात एक"}, {"4:3:2:1", "चार तीन दो एक"}, {"1:2:3:4:5", "एक दो तीन चार पाँच"}}},
      {"zh", {{"", ""}, {"比分是", "。"}},
       {{"3:1", "三比一"}, {"3:2:1", "三比二比一"}, {"4:3:2:1", "四三二一"}, {"1:2:3:4:5", "一二三四五"}}},
  });
}

// Right after a word of a scale, a ratio, a mixture or a game's result, numbers with ":" or a
// dash are a ratio or a score whatever their shape, a clock's too ("Maßstab 1:50", "ganó 3-1"):
// each cue of each language, in the middle of a sentence and opening it, before each shape. Where
// no cue stands right before them, a clock's shape stays a time.
TEST(LanguageGrammars, RatioCueWordsMakeAClocksOrARangesShapeARatio) {
  struct Language {
    const char* code;
    const char* before;  // a word before the cue in the middle of a sentence
    std::vector<const char*> cues;
    std::vector<std::pair<const char*, const char*>> shapes;
  };
  const std::vector<Language> languages{
      {"de", "Heute",
       {"Maßstab", "Massstab", "Verhältnis", "Mischverhältnis", "Mischungsverhältnis", "Seitenverhältnis", "mischen",
        "mischen Sie", "verdünnen", "verdünnen Sie", "verdünnt", "gemischt", "gewann", "gewinnt", "gewannen", "siegte", "siegt",
        "besiegte", "schlug", "endete", "Endstand", "Spielstand", "Halbzeitstand", "Zwischenstand", "Maßstab von", "Massstab von",
        "Verhältnis von", "Mischverhältnis von", "Seitenverhältnis von"},
       {{"1:50", "eins zu fünfzig"}, {"1:10", "eins zu zehn"}, {"3:1", "drei zu eins"}, {"16:9", "sechzehn zu neun"},
        {"2:30", "zwei zu dreißig"}, {"3-1", "drei zu eins"}, {"2–0", "zwei zu null"}}},
      {"es", "Hoy",
       {"escala", "proporción", "relación", "razón", "mezclar", "mezcle", "mezcla", "diluir", "diluya", "diluido", "diluida",
        "ganó", "gana", "ganaron", "ganan", "venció", "vence", "derrotó", "empató", "resultado", "marcador", "escala de",
        "proporción de", "relación de", "razón de", "resultado de", "marcador de", "terminó", "terminaron", "acabó", "acabaron",
        "empataron", "resultado fue", "resultado final", "resultado final fue", "marcador final", "marcador final:", "resultado:",
        "marcador:"},
       {{"1:50", "uno a cincuenta"}, {"1:10", "uno a diez"}, {"3:1", "tres a uno"}, {"16:9", "dieciséis a nueve"},
        {"2:30", "dos a treinta"}, {"3-1", "tres a uno"}, {"2–0", "dos a cero"}}},
      {"fr", "Hier",
       {"rapport", "ratio", "proportion", "diluer", "diluez", "dilué", "diluée", "mélanger", "mélangez", "gagné", "gagne",
        "battu", "bat", "score", "échelle", "l'échelle", "l'emporte", "échelle de", "l'échelle de", "rapport de", "ratio de",
        "proportion de", "score de", "terminé", "terminée", "nul", "score final", "score final :", "score final:", "score :", "score:"},
       {{"1:50", "un à cinquante"}, {"1:10", "un à dix"}, {"3:1", "trois à un"}, {"16:9", "seize à neuf"},
        {"2:30", "deux à trente"}, {"3-1", "trois à un"}, {"2–0", "deux à zéro"}}},
      {"it", "Oggi",
       {"scala", "rapporto", "proporzione", "diluire", "diluito", "diluita", "mescolare", "miscelare", "vinto", "vince", "vinse",
        "battuto", "batte", "pareggiato", "risultato", "punteggio", "scala di", "rapporto di", "proporzione di", "risultato di",
        "punteggio di", "terminata", "terminato", "finita", "finito", "risultato finale", "risultato finale è", "risultato è",
        "risultato:", "punteggio:"},
       {{"1:50", "uno a cinquanta"}, {"1:10", "uno a dieci"}, {"3:1", "tre a uno"}, {"16:9", "sedici a nove"},
        {"2:30", "due a trenta"}, {"3-1", "tre a uno"}, {"2–0", "due a zero"}}},
  };
  for (const auto& language : languages) {
    for (const std::string cue : language.cues) {
      // Opening a sentence with a capital (the cues of ASCII letters).
      std::string opening = cue;
      if (opening[0] >= 'a' && opening[0] <= 'z') opening[0] = static_cast<char>(opening[0] - 'a' + 'A');
      for (const auto& [written, said] : language.shapes) {
        for (const std::string& first : {std::string(language.before) + " " + cue, opening}) {
          const std::string text = first + " " + written + ".";
          EXPECT_EQ(spoken(text, language.code), first + " " + said + ".") << language.code << ": " << text;
        }
      }
    }
  }
  // The examples of each kind in their sentences, and the times that stay: without a cue, or with
  // a word between the cue and the numbers.
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Ein Modell im Maßstab 1:50.", "Ein Modell im Maßstab eins zu fünfzig."},
      {"de", "Mischen Sie 1:10 mit Wasser.", "Mischen Sie eins zu zehn mit Wasser."},
      {"de", "Bayern gewann 3:1.", "Bayern gewann drei zu eins."},
      {"es", "El Real Madrid ganó 3-1.", "El Real Madrid ganó tres a uno."},
      {"es", "Mezclar 1:10 con agua.", "Mezclar uno a diez con agua."},
      {"fr", "Le PSG a gagné 3-1.", "Le PSG a gagné trois à un."},
      {"fr", "Une carte à l'échelle 1:50.", "Une carte à l'échelle un à cinquante."},
      {"it", "La Juve ha vinto 2-0.", "La Juve ha vinto due a zero."},
      {"it", "Un modello in scala 1:50.", "Un modello in scala uno a cinquanta."},
      {"de", "Die Karte hat einen Maßstab von 1:25.", "Die Karte hat einen Maßstab von eins zu fünfundzwanzig."},
      {"de", "Im Verhältnis 1:2,5.", "Im Verhältnis eins zu zwei Komma fünf."},
      {"de", "Im Verhältnis 1,5:1 mischen.", "Im Verhältnis eins Komma fünf zu eins mischen."},
      {"de", "Es sind 3:0,5", "Es sind drei zu null Komma fünf"},
      {"fr", "Un rapport de 1:2,5.", "Un rapport de un à deux virgule cinq."},
      {"es", "Mezclar 1:1,5 con agua.", "Mezclar uno a uno coma cinco con agua."},
      {"it", "Un rapporto di 2,5:1.", "Un rapporto di due virgola cinque a uno."},
      {"de", "Rundenzeit 1:23,456.", "Rundenzeit eine Minute und dreiundzwanzig Komma vier fünf sechs Sekunden."},
      {"de", "Es ist 1:2,5,3.", "Es ist 1:2,5,3."},
      {"es", "Una escala de 1:50.", "Una escala de uno a cincuenta."},
      {"fr", "Une échelle de 1:50.", "Une échelle de un à cinquante."},
      {"it", "Una scala di 1:50.", "Una scala di uno a cinquanta."},
      {"es", "El partido terminó 2-1.", "El partido terminó dos a uno."},
      {"es", "El marcador final: 2-1.", "El marcador final: dos a uno."},
      {"fr", "Le match s'est terminé 2-1.", "Le match s'est terminé deux à un."},
      {"fr", "Score final : 2-1.", "Score final : deux à un."},
      {"it", "Il risultato finale è 2-1.", "Il risultato finale è due a uno."},
      {"es", "Se verán de 10:30 a 12:00.", "Se verán de diez y treinta a doce."},
      {"fr", "Ouvert de 9:30 à 12:00.", "Ouvert de neuf heures trente à douze heures."},
      {"de", "Wir treffen uns um 14:30 Uhr.", "Wir treffen uns um vierzehn Uhr dreißig."},
      {"de", "Das Spiel endete um 14:30.", "Das Spiel endete um vierzehn Uhr dreißig."},
      {"de", "Es ist 2:30.", "Es ist zwei Uhr dreißig."},
      {"es", "Llegó a las 3:15.", "Llegó a las tres y quince."},
      {"es", "Ganó a las 3:15.", "Ganó a las tres y quince."},
      {"fr", "Rendez-vous à 9:30.", "Rendez-vous à neuf heures trente."},
      {"fr", "Rendez-vous à 14 h 05.", "Rendez-vous à quatorze heures cinq."},
      {"fr", "De 9 h 00 à 17 h 30.", "De neuf heures à dix-sept heures trente."},
      {"fr", "Il a gagné à 9:30.", "Il a gagné à neuf heures trente."},
      {"it", "Ci vediamo alle 10:30.", "Ci vediamo alle dieci e trenta."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// An hour's shape that the words of a ratio govern is a ratio: a noun whose shape a ratio gives
// right before or after it (past a bracket too), a noun of a ratio in its clause before it or
// within five words after it. A time word right before it or a clock word right after it keep the
// time, as no such word does, one six words on, after a comma or in the sentence before. Each
// frame of each language with minutes of ten and more, of a zero and at the clock's last minute.
TEST(LanguageGrammars, AnHoursShapeTheWordsOfARatioGovernIsARatio) {
  struct Frame {
    const char* before;
    const char* after;
    bool ratio;                     // said as a ratio
    const char* saidAfter = nullptr;  // what is said for `after` where the time takes its clock word in
  };
  struct Language {
    const char* code;
    std::vector<Frame> frames;
    std::vector<std::tuple<const char*, const char*, const char*>> forms;  // written, as a ratio, as a time
  };
  const std::vector<Language> languages{
      {"de",
       {{"Ein ", " Monitor.", true}, {"Das Format ", ".", true}, {"Das Verhältnis ist ", ".", true},
        {"Der Bildschirm (", ").", true}, {"(", ") ist das Verhältnis.", true}, {"", " ist nicht ganz das Verhältnis.", true},
        {"", " ist nicht ganz genau das Verhältnis.", false}, {"Der Monitor kommt um ", ".", false},
        {"Das Format kommt ", " Uhr.", false, "."}, {"Der Zug fährt ", " ab.", false},
        {"Das Verhältnis war gut. Wir essen ", ".", false}, {"", ", das Verhältnis.", false}},
       {{"16:10", "sechzehn zu zehn", "sechzehn Uhr zehn"}, {"4:05", "vier zu fünf", "vier Uhr fünf"},
        {"23:59", "dreiundzwanzig zu neunundfünfzig", "dreiundzwanzig Uhr neunundfünfzig"}}},
      {"fr",
       {{"Un écran ", ".", true}, {"Un ", " moniteur.", true}, {"Le rapport est de ", ".", true}, {"Un écran (", ").", true},
        {"(", ") est le rapport.", true}, {"", " est presque tout le rapport.", true},
        {"", " est presque tout à fait le rapport.", false}, {"L'écran arrive à ", ".", false},
        {"Le format arrive ", " heures.", false}, {"Le train part ", ".", false},
        {"Le rapport est bon. Il arrive ", ".", false}, {"", ", le rapport.", false}},
       {{"16:10", "seize à dix", "seize heures dix"}, {"4:05", "quatre à cinq", "quatre heures cinq"},
        {"23:59", "vingt-trois à cinquante-neuf", "vingt-trois heures cinquante-neuf"}}},
      {"es",
       {{"Una pantalla ", ".", true}, {"Un ", " monitor.", true}, {"La proporción es ", ".", true},
        {"Una pantalla (", ").", true}, {"(", ") es la proporción.", true}, {"", " es casi toda la proporción.", true},
        {"", " es casi toda la misma proporción.", false}, {"La pantalla llega a las ", ".", false},
        {"El formato llega ", " horas.", false}, {"El tren sale ", ".", false},
        {"La proporción es buena. Llega ", ".", false}, {"", ", la proporción.", false}},
       {{"16:10", "dieciséis a diez", "dieciséis y diez"}, {"4:05", "cuatro a cinco", "cuatro y cinco"},
        {"23:59", "veintitrés a cincuenta y nueve", "veintitrés y cincuenta y nueve"}}},
      {"it",
       {{"Uno schermo ", ".", true}, {"Un ", " monitor.", true}, {"Il rapporto è ", ".", true}, {"Uno schermo (", ").", true},
        {"(", ") è il rapporto.", true}, {"", " non è proprio il rapporto.", true},
        {"", " non è proprio del tutto il rapporto.", false}, {"Lo schermo arriva alle ", ".", false},
        {"Il formato arriva ", " ore.", false}, {"Il treno parte ", ".", false},
        {"Il rapporto è buono. Arriva ", ".", false}, {"", ", il rapporto.", false}},
       {{"16:10", "sedici a dieci", "sedici e dieci"}, {"4:05", "quattro a cinque", "quattro e cinque"},
        {"23:59", "ventitré a cinquantanove", "ventitré e cinquantanove"}}},
      {"hi",
       {{"", " मॉनिटर है।", true}, {"स्क्रीन ", " है।", true}, {"अनुपात तो ", " है।", true}, {"(", ") अनुपात है।", true},
        {"", " बजे मॉनिटर आया।", false, " मॉनिटर आया।"}, {"गाड़ी ", " पर चली।", false}, {"", ", अनुपात है।", false}},
       {{"16:10", "सोलह अनुपात दस", "सोलह बजकर दस मिनट"}, {"4:05", "चार अनुपात पाँच", "चार बजकर पाँच मिनट"},
        {"23:59", "तेईस अनुपात उनसठ", "तेईस बजकर उनसठ मिनट"}}},
      {"zh",
       {{"", "的显示器", true}, {"屏幕是", "", true}, {"屏幕", "", true}, {"", "开会", false}, {"下午", "到", false}},
       {{"16:10", "十六比十", "十六点十分"}, {"4:05", "四比五", "四点五分"}, {"23:59", "二十三比五十九", "二十三点五十九分"},
        {"16：10", "十六比十", "十六点十分"}}},
      {"ja",
       {{"", "のモニター", true}, {"画面は", "", true}, {"", "に会う", false}, {"午後", "に", false}},
       {{"16:10", "十六対十", "十六時十分"}, {"4:05", "四対五", "四時五分"}, {"23:59", "二十三対五十九", "二十三時五十九分"}}},
  };
  for (const auto& language : languages) {
    for (const auto& frame : language.frames) {
      for (const auto& [written, asRatio, asTime] : language.forms) {
        const std::string text = std::string(frame.before) + written + frame.after;
        const std::string said = std::string(frame.before) + (frame.ratio ? asRatio : asTime) + (frame.saidAfter ? frame.saidAfter : frame.after);
        EXPECT_EQ(spoken(text, language.code), said) << language.code << ": " << text;
      }
    }
  }
}

// An Italian run of a telephone's shape parted by blanks before a word it counts is no telephone
// number: groups of three after the first are its thousands ("892 892 persone"), other groups each
// a number of its own, the last agreeing with the noun; before a word that counts nothing, or
// alone, the parted run stays digits.
TEST(LanguageGrammars, ItalianPartedRunsOfATelephoneShapeBeforeACountedWordAreNumbers) {
  const std::vector<std::tuple<const char*, const char*, const char*>> forms{
      {"892 892", "ottocentonovantaduemila ottocentonovantadue", "otto nove due otto nove due"},
      {"803 116", "ottocentotremila centosedici", "otto zero tre uno uno sei"},
      {"800 123456", "ottocento centoventitremila quattrocentocinquantasei", "otto zero zero uno due tre quattro cinque sei"},
      {"800 123 456", "ottocento milioni centoventitremila quattrocentocinquantasei", "otto zero zero uno due tre quattro cinque sei"},
      {"333 123 4567", "trecentotrentatré centoventitré quattromilacinquecentosessantasette",
       "tre tre tre uno due tre quattro cinque sei sette"},
  };
  const std::vector<std::pair<const char*, const char*>> counted{{" persone.", " persone."}, {" euro", " euro"}, {" km", " chilometri"}};
  for (const auto& [written, numbers, digits] : forms) {
    for (const auto& [after, said] : counted) {
      EXPECT_EQ(spoken(std::string("Sono ") + written + after, "it"), std::string("Sono ") + numbers + said) << written << after;
    }
    EXPECT_EQ(spoken(std::string("Chiama il ") + written + " domani.", "it"), std::string("Chiama il ") + digits + " domani.") << written;
  }
  // The last group agrees with the noun.
  EXPECT_EQ(spoken("Sono 892 891 case.", "it"), "Sono ottocentonovantaduemila ottocentonovantun case.");
}

// A number right after an elided word is read as it would be alone, the elided word kept as
// written ("l'11 settembre", "dell'8 marzo", "d'8 euros"): each elided word of French and Italian
// before each kind of number.
TEST(LanguageGrammars, NumbersAfterAnElidedWordAreRead) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases{
      {"it", "Arriva l'11 settembre.", "Arriva l'undici settembre."},
      {"it", "Dell'8 marzo.", "Dell'otto marzo."},
      {"it", "È dell'8 marzo.", "È dell'otto marzo."},
      {"it", "All'11 maggio.", "All'undici maggio."},
      {"it", "Nell'80 per cento", "Nell'ottanta per cento"},
      {"it", "Sull'8.", "Sull'otto."},
      {"it", "L'800 123 456.", "L'otto zero zero uno due tre quattro cinque sei."},
      {"it", "Chiama l'800 123 456.", "Chiama l'otto zero zero uno due tre quattro cinque sei."},
      {"fr", "C'est l'11 novembre.", "C'est l'onze novembre."},
      {"fr", "Il coûte d'8 euros.", "Il coûte d'huit euros."},
      {"fr", "D'1 euro.", "D'un euro."},
      {"fr", "Jusqu'11 heures", "Jusqu'onze heures"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
  // The words of a label noun after "l'" keep their reading; an apostrophe before letters is no elision of a number.
  EXPECT_EQ(spoken("l'article 5", "fr"), "l'article cinq");
  EXPECT_EQ(spoken("l'anno 2000", "it"), "l'anno duemila");
}

// A finite verb's past after a count of one is no noun it counts ("El coche 1 llegó primero"):
// the number is said alone; the nouns of that ending are listed and counted.
TEST(LanguageGrammars, FiniteVerbsAfterACountOfOneAreNoNouns) {
  struct Language {
    const char* code;
    const char* before;
    const char* alone;
    std::vector<const char*> verbs;
    std::vector<const char*> nouns;  // each counted as "un"
  };
  const std::vector<Language> languages{
      {"es", "El coche 1 ", "El coche uno ", {"ganó", "llegó", "salió", "terminó", "comió"},
       {"dominó", "buró", "rondó", "landó", "plató", "gigoló"}},
      {"it", "Il cane 1 ", "Il cane uno ", {"arrivò", "andò", "parlò", "mangiò"}, {"falò", "oblò", "comò", "paltò", "rondò", "bordò"}},
  };
  for (const auto& language : languages) {
    for (const std::string verb : language.verbs) {
      EXPECT_EQ(spoken(language.before + verb + " primo.", language.code), language.alone + verb + " primo.") << language.code;
    }
    for (const std::string noun : language.nouns) EXPECT_EQ(spoken("x 1 " + noun + " x", language.code), "x un " + noun + " x") << language.code;
  }
}

// A Spanish number after an article and a noun names the noun, whatever word follows it and
// whatever the noun's gender; without the article, the same number counts the noun after it.
TEST(LanguageGrammars, SpanishNumbersAfterAnArticleAndANounNameIt) {
  const std::pair<const char*, const char*> nouns[] = {
      {"día", "un"}, {"mapa", "un"}, {"problema", "un"}, {"tema", "un"}, {"programa", "un"},
      {"mano", "una"}, {"foto", "una"}, {"radio", "una"}, {"moto", "una"}};
  const char* const articles[] = {"El", "el", "La", "la", "del", "al"};
  const std::pair<const char*, const char*> numbers[] = {{"1", "uno"}, {"21", "veintiuno"}, {"200", "doscientos"}};
  for (const std::string article : articles) {
    for (const auto& [noun, one] : nouns) {
      for (const auto& [written, said] : numbers) {
        for (const std::string after : {" empieza.", " duele mucho", " es bueno"}) {
          const std::string text = article + " " + noun + " " + written + after;
          EXPECT_EQ(spoken(text, "es"), article + " " + noun + " " + said + after) << text;
        }
      }
    }
  }
  for (const auto& [noun, one] : nouns) {
    EXPECT_EQ(spoken(std::string("Tengo 1 ") + noun + ".", "es"), std::string("Tengo ") + one + " " + noun + ".") << noun;
  }
}

// The readings beside a telephone's shapes stay: a count, a year, a price, a grouped number.
TEST(LanguageGrammars, NumbersBesideTelephoneShapesKeepTheirReadings) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Die Stadt hat 1234567 Einwohner.", "Die Stadt hat eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig Einwohner."},
      {"de", "Es kostet 1.234.567 €.", "Es kostet eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig Euro."},
      {"de", "Im Jahr 1990 und 030.", "Im Jahr neunzehnhundertneunzig und null drei null."},
      {"de", "1.234.567", "eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig"},
      {"es", "Tiene 1.234.567 habitantes.", "Tiene un millón doscientos treinta y cuatro mil quinientos sesenta y siete habitantes."},
      {"es", "Son 91 personas.", "Son noventa y una personas."},
      {"fr", "Il y a 0 800 personnes.", "Il y a zéro huit cents personnes."},
      {"it", "Sono 800 persone.", "Sono ottocento persone."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Chinese: a count of years told by the word right after 年 ("1000年前", "3000年历史"), each
// word; a year stays before the words that only begin as one of those ("2000年前后", "他2000年来到").
TEST(LanguageGrammars, ChineseWordsAfterTheYearSignTellACountOfYears) {
  struct Form {
    const char *written, *counted, *year;
  };
  // 3000 is past the years read as such: a count before every word.
  const Form forms[] = {{"1000", "一千", "一零零零"}, {"3000", "三千", "三千"}, {"2000", "两千", "二零零零"}, {"1998", "一千九百九十八", "一九九八"}};
  const std::pair<const char*, const char*> counting[] = {{"", "年前"}, {"", "年来，"}, {"已有", "年历史"}, {"已有", "年的历史"}, {"", "年之久"}};
  const std::pair<const char*, const char*> naming[] = {{"", "年前后"}, {"他", "年来到北京"}, {"他", "年来了"}, {"他", "年来过"}, {"", "年来自"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : counting) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.counted) + after) << form.written << after;
    }
    for (const auto& [before, after] : naming) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.year) + after) << form.written << after;
    }
  }
}

// Chinese: a number led by 2 before 千, 万 or 亿 says 两 where 2 alone would (before a counter, a
// unit, a currency, in a count of years); elsewhere, and inside the number, 二 as the cardinal table.
TEST(LanguageGrammars, ChineseTwoLeadingAScaleBeforeACounter) {
  struct Form {
    const char *written, *counted, *bare;
  };
  const Form forms[] = {{"2000", "两千", "二千"}, {"2200", "两千二百", "二千二百"}, {"2005", "两千零五", "二千零五"},
                        {"20000", "两万", "二万"}, {"22000", "两万二千", "二万二千"}, {"200000000", "两亿", "二亿"},
                        {"2", "两", "二"}, {"200", "二百", "二百"}, {"20", "二十", "二十"}, {"12000", "一万二千", "一万二千"}};
  const std::tuple<const char*, const char*, const char*> counting[] = {
      {"有", "人参加", "人参加"}, {"花了", "元", "元"}, {"重", "kg", "公斤"}, {"活了", "年", "年"}, {"这棵树已经", "年了", "年了"}};
  for (const auto& form : forms) {
    for (const auto& [before, after, said] : counting) {
      EXPECT_EQ(spoken(before + std::string(form.written) + after, "zh"), before + std::string(form.counted) + said) << before << form.written << after;
    }
    EXPECT_EQ(spoken(std::string("共") + form.written + "。", "zh"), std::string("共") + form.bare + "。") << form.written;
  }
  EXPECT_EQ(spoken("2000年出生", "zh"), "二零零零年出生");
}

// Chinese: words written after a year in place of its sign, each, alone and after a range; a
// number of another length before them is none.
TEST(LanguageGrammars, ChineseYearWords) {
  for (const std::string word : {"学年", "赛季", "财年", "年度"}) {
    EXPECT_EQ(spoken("2020" + word + "开始", "zh"), "二零二零" + word + "开始") << word;
    EXPECT_EQ(spoken("2019-2020" + word, "zh"), "二零一九到二零二零" + word) << word;
    EXPECT_EQ(spoken("20" + word, "zh"), "二十" + word) << word;
  }
}

// Chinese and Japanese: a minus right after a letter is a hyphen, the number after it read
// ("COVID-19"); at the start, after other characters, it stays a sign; after a digit a range.
TEST(LanguageGrammars, CompactMinusAfterALetterIsAHyphen) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"zh", "COVID-19疫情", "COVID-十九疫情"}, {"zh", "A-1区", "A-一区"}, {"zh", "-5度", "负五度"}, {"zh", "气温-5度", "气温负五度"},
      {"zh", "3-5天", "三到五天"}, {"ja", "F-15戦闘機", "F-十五戦闘機"}, {"ja", "-5度", "マイナス五度"}};
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// An amount with its minor part before the currency's name is money as before its sign, the
// name's forms each, with a capital too where nouns have none; a whole amount counts the name.
TEST(LanguageGrammars, AmountsWithCentsBeforeTheCurrencysNameAreMoney) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Es kostet 12,99 Euro.", "Es kostet zwölf Euro und neunundneunzig Cent."},
      {"de", "Es kostet 1,50 Euro.", "Es kostet ein Euro und fünfzig Cent."},
      {"de", "Es kostet 0,99 Euro.", "Es kostet neunundneunzig Cent."},
      {"de", "Es kostet 3,50 Dollar.", "Es kostet drei Dollar und fünfzig Cent."},
      {"de", "Es kostet 12 Euro.", "Es kostet zwölf Euro."},
      {"es", "Cuesta 12,99 euros.", "Cuesta doce euros con noventa y nueve céntimos."},
      {"es", "Cuesta 1,50 euro.", "Cuesta un euro con cincuenta céntimos."},
      {"es", "Cuesta 21,50 Euros.", "Cuesta veintiún euros con cincuenta céntimos."},
      {"es", "Cuesta 21 euros.", "Cuesta veintiún euros."},
      {"fr", "Ça coûte 12,99 euros.", "Ça coûte douze euros et quatre-vingt-dix-neuf centimes."},
      {"fr", "Ça coûte 1,50 euro.", "Ça coûte un euro et cinquante centimes."},
      {"it", "Costa 12,99 euro.", "Costa dodici euro e novantanove centesimi."},
      {"it", "Costa 1,50 Euro.", "Costa un euro e cinquanta centesimi."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// An amount with a currency's sign or code before or after it, with a scale word in full or short
// or none, is said as the amount, its scale and the currency in each language's order; no sign or
// code stays beside the words. Each form in each of its language's frames.
TEST(LanguageGrammars, ScaledAmountsAndCurrencyCodesAreSaidWithTheCurrencysName) {
  struct Case {
    const char* code;
    std::vector<std::pair<std::string, std::string>> frames, forms;
  };
  const std::vector<Case> cases{
      {"de",
       {{"Das kostet ", "."}, {"", ""}, {"Für ", " kaufen wir es."}},
       {{"1 Mio. \xE2\x82\xAC", "eine Million Euro"}, {"2 Mio. \xE2\x82\xAC", "zwei Millionen Euro"},
        {"2,5 Mrd. \xE2\x82\xAC", "zwei Komma fünf Milliarden Euro"}, {"1 Mrd. \xE2\x82\xAC", "eine Milliarde Euro"},
        {"3 Mio \xE2\x82\xAC", "drei Millionen Euro"}, {"3 Mio.\xE2\x82\xAC", "drei Millionen Euro"},
        {"2 Mio. EUR", "zwei Millionen Euro"}, {"1 Million \xE2\x82\xAC", "eine Million Euro"},
        {"5 Millionen $", "fünf Millionen Dollar"}, {"10 Mio. CHF", "zehn Millionen Franken"},
        {"2 Billionen \xE2\x82\xAC", "zwei Billionen Euro"}, {"5,- \xE2\x82\xAC", "fünf Euro"},
        {"5,\xE2\x80\x93 \xE2\x82\xAC", "fünf Euro"}, {"\xE2\x82\xAC 5,-", "fünf Euro"}, {"1,- \xE2\x82\xAC", "ein Euro"},
        {"EUR 5", "fünf Euro"}, {"5 GBP", "fünf Pfund"}}},
      {"es",
       {{"Cuesta ", "."}, {"", ""}, {"Por ", " lo compramos."}},
       {{"1,5 millones de \xE2\x82\xAC", "uno coma cinco millones de euros"}, {"1 millón de \xE2\x82\xAC", "un millón de euros"},
        {"2 millones \xE2\x82\xAC", "dos millones de euros"}, {"21 millones de $", "veintiún millones de dólares"},
        {"3 M\xE2\x82\xAC", "tres millones de euros"}, {"US$ 5 millones", "cinco millones de dólares"},
        {"5 billones de \xE2\x82\xAC", "cinco billones de euros"}, {"2 millones de MXN", "dos millones de pesos"},
        {"EUR 5", "cinco euros"}, {"5 USD", "cinco dólares"}}},
      {"fr",
       {{"Ça coûte ", "."}, {"", ""}, {"Pour ", " on l'achète."}},
       {{"2,5 M\xE2\x82\xAC", "deux virgule cinq millions d'euros"}, {"1 M\xE2\x82\xAC", "un million d'euros"},
        {"3 Md\xE2\x82\xAC", "trois milliards d'euros"}, {"2,5 millions \xE2\x82\xAC", "deux virgule cinq millions d'euros"},
        {"1 million de $", "un million de dollars"}, {"5 millions de \xC2\xA3", "cinq millions de livres"},
        {"4 Mds \xE2\x82\xAC", "quatre milliards d'euros"}, {"EUR 5", "cinq euros"}, {"5 CHF", "cinq francs"}}},
      {"it",
       {{"Costa ", "."}, {"", ""}, {"Per ", " lo compriamo."}},
       {{"1,5 milioni di \xE2\x82\xAC", "uno virgola cinque milioni di euro"}, {"1 milione di \xE2\x82\xAC", "un milione di euro"},
        {"3 mln \xE2\x82\xAC", "tre milioni di euro"}, {"2 mld $", "due miliardi di dollari"},
        {"1 miliardo \xE2\x82\xAC", "un miliardo di euro"}, {"EUR 5", "cinque euro"}}},
      {"hi",
       {{"", ""}, {"इसकी कीमत ", " है।"}},
       {{"\xE2\x82\xB9" "5 करोड़", "पाँच करोड़ रुपये"}, {"\xE2\x82\xB9" "10 लाख", "दस लाख रुपये"},
        {"\xE2\x82\xB9" "1.2 करोड़", "एक दशमलव दो करोड़ रुपये"}, {"\xE2\x82\xB9" "2.5 लाख", "दो दशमलव पाँच लाख रुपये"},
        {"\xE2\x82\xB9" "1 लाख", "एक लाख रुपये"}, {"$5 करोड़", "पाँच करोड़ डॉलर"}, {"\xE2\x82\xB9" "5 हज़ार", "पाँच हज़ार रुपये"},
        {"\xE2\x82\xB9" "5 हजार", "पाँच हज़ार रुपये"}, {"\xE2\x82\xB9" "3 अरब", "तीन अरब रुपये"},
        {"\xE2\x82\xB9" "5 करोड", "पाँच करोड़ रुपये"}, {"\xE2\x82\xB9" "5 \xE0\xA4\x95\xE0\xA4\xB0\xE0\xA5\x8B\xE0\xA5\x9C", "पाँच करोड़ रुपये"},
        {"Rs. 5 लाख", "पाँच लाख रुपये"}, {"INR 500", "पाँच सौ रुपये"}}},
      {"zh",
       {{"", ""}, {"价格是", "。"}},
       {{"RMB 100", "一百元"}, {"RMB100", "一百元"}, {"CNY 100", "一百元"}, {"100 RMB", "一百元"}, {"USD 5", "五美元"},
        {"EUR 20", "二十欧元"}, {"GBP 3", "三英镑"}, {"JPY 100", "一百日元"}, {"CNY 2.5", "二点五元"}}},
      {"ja", {{"", ""}, {"価格は", "です。"}}, {{"JPY 100", "百円"}, {"USD 5", "五米ドル"}, {"EUR 20", "二十ユーロ"}}},
  };
  for (const auto& c : cases) {
    for (const auto& [written, said] : c.forms) {
      for (const auto& [before, after] : c.frames) EXPECT_EQ(spoken(before + written + after, c.code), before + said + after) << c.code << ": " << written;
    }
  }
  // A scale word with no currency is said as a measure or a word as before.
  EXPECT_EQ(spoken("Es sind 2 Mio. Einwohner.", "de"), "Es sind zwei Millionen Einwohner.");
  EXPECT_EQ(spoken("Son 2 millones de personas.", "es"), "Son dos millones de personas.");
}

// A point parts a clock's hours from its minutes in German before "Uhr" alone, in Italian and
// Spanish wherever it stands; each at its bounds.
TEST(LanguageGrammars, PointedClockTimes) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"de", "Um 8.15 Uhr geht es los.", "Um acht Uhr fünfzehn geht es los."},
      {"de", "Der Zug fährt um 14.30 Uhr.", "Der Zug fährt um vierzehn Uhr dreißig."},
      {"de", "Bis 18.00 Uhr offen.", "Bis achtzehn Uhr offen."},
      {"de", "Um 0.01 Uhr", "Um null Uhr eins"},
      {"de", "Um 23.59 Uhr", "Um dreiundzwanzig Uhr neunundfünfzig"},
      {"de", "Um 24.00 Uhr", "Um vierundzwanzig Uhr"},
      {"de", "Um 24.30 Uhr", "Um 24.30 Uhr"},
      {"de", "Um 8.60 Uhr", "Um 8.60 Uhr"},
      {"de", "Version 8.15 ist da.", "Version acht Punkt fünfzehn ist da."},
      {"it", "Sono le 8.30.", "Sono le otto e trenta."},
      {"it", "Ore 8.30", "Ore otto e trenta"},
      {"it", "alle 23.59", "alle ventitré e cinquantanove"},
      {"it", "alle 18.00", "alle diciotto"},
      {"it", "alle 8.60", "alle 8.60"},
      {"it", "Sono 2.500 persone.", "Sono duemilacinquecento persone."},
      {"es", "Llegó a las 8.30.", "Llegó a las ocho y treinta."},
      {"es", "A las 20.15 h.", "A las veinte y quince."},
      {"es", "A las 23.59", "A las veintitrés y cincuenta y nueve"},
      {"es", "A las 8.60", "A las 8.60"},
      {"es", "Hay 2.500 personas.", "Hay dos mil quinientas personas."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// A clock with seconds in German, Spanish, French and Italian, in each frame a time stands in:
// after the word for "at", opening a sentence, before the hour sign, alone. Seconds of ":00" are
// not said, nor minutes of ":00" before seconds; 24 only on the hour. Just past a bound the
// numbers are a ratio again, and so is a clock's shape after a ratio cue.
TEST(LanguageGrammars, ClockTimesWithSeconds) {
  struct Frame {
    const char *before, *after, *saidAfter;
  };
  struct Language {
    const char* code;
    std::vector<Frame> frames;
    std::vector<std::pair<const char*, const char*>> times;
    std::vector<std::pair<const char*, const char*>> ratios;  // in the frames without an hour sign
    std::pair<const char*, const char*> cued;
  };
  const std::vector<Language> languages{
      {"de",
       {{"Um ", " Uhr.", "."}, {"Um ", ".", "."}, {"", " ist die Zeit.", " ist die Zeit."}, {"", "", ""}},
       {{"14:30:15", "vierzehn Uhr dreißig und fünfzehn Sekunden"}, {"00:00:00", "null Uhr"},
        {"23:59:59", "dreiundzwanzig Uhr neunundfünfzig und neunundfünfzig Sekunden"}, {"24:00:00", "vierundzwanzig Uhr"},
        {"9:05:07", "neun Uhr fünf und sieben Sekunden"}, {"9:00:01", "neun Uhr und eine Sekunde"},
        {"12:00:21", "zwölf Uhr und einundzwanzig Sekunden"}, {"10:30:00", "zehn Uhr dreißig"}},
       {{"9:60:00", "neun zu sechzig zu null"}, {"9:05:60", "neun zu fünf zu sechzig"}, {"24:00:01", "vierundzwanzig zu null zu eins"}},
       {"Maßstab 10:20:30", "Maßstab zehn zu zwanzig zu dreißig"}},
      {"es",
       {{"A las ", " h.", "."}, {"A las ", ".", "."}, {"", " es la hora.", " es la hora."}, {"", "", ""}},
       {{"14:30:15", "catorce y treinta y quince segundos"}, {"00:00:00", "cero"},
        {"23:59:59", "veintitrés y cincuenta y nueve y cincuenta y nueve segundos"}, {"24:00:00", "veinticuatro"},
        {"9:05:07", "nueve y cinco y siete segundos"}, {"9:00:01", "nueve y un segundo"}, {"12:00:21", "doce y veintiún segundos"},
        {"10:30:00", "diez y treinta"}},
       {{"9:60:00", "nueve a sesenta a cero"}, {"9:05:60", "nueve a cinco a sesenta"}, {"24:00:01", "veinticuatro a cero a uno"}},
       {"Escala 10:20:30", "Escala diez a veinte a treinta"}},
      {"fr",
       {{"À ", " h.", "."}, {"Rendez-vous à ", ".", "."}, {"", " est l'heure.", " est l'heure."}, {"", "", ""}},
       {{"14:30:15", "quatorze heures trente et quinze secondes"}, {"00:00:00", "zéro heure"},
        {"23:59:59", "vingt-trois heures cinquante-neuf et cinquante-neuf secondes"}, {"24:00:00", "vingt-quatre heures"},
        {"9:05:07", "neuf heures cinq et sept secondes"}, {"9:00:01", "neuf heures et une seconde"},
        {"12:00:21", "douze heures et vingt et une secondes"}, {"10:30:00", "dix heures trente"}},
       {{"9:60:00", "neuf à soixante à zéro"}, {"9:05:60", "neuf à cinq à soixante"}, {"24:00:01", "vingt-quatre à zéro à un"}},
       {"Échelle 10:20:30", "Échelle dix à vingt à trente"}},
      {"it",
       {{"Ci vediamo alle ", ".", "."}, {"", " è l'ora.", " è l'ora."}, {"", "", ""}},
       {{"14:30:15", "quattordici e trenta e quindici secondi"}, {"00:00:00", "zero"},
        {"23:59:59", "ventitré e cinquantanove e cinquantanove secondi"}, {"24:00:00", "ventiquattro"},
        {"9:05:07", "nove e cinque e sette secondi"}, {"9:00:01", "nove e un secondo"}, {"12:00:21", "dodici e ventuno secondi"},
        {"10:30:00", "dieci e trenta"}},
       {{"9:60:00", "nove a sessanta a zero"}, {"9:05:60", "nove a cinque a sessanta"}, {"24:00:01", "ventiquattro a zero a uno"}},
       {"Scala 10:20:30", "Scala dieci a venti a trenta"}},
  };
  for (const auto& language : languages) {
    for (const auto& frame : language.frames) {
      for (const auto& [written, said] : language.times) {
        const std::string text = frame.before + std::string(written) + frame.after;
        EXPECT_EQ(spoken(text, language.code), frame.before + std::string(said) + frame.saidAfter) << language.code << ": " << text;
      }
      if (std::string(frame.after) != frame.saidAfter) continue;
      for (const auto& [written, said] : language.ratios) {
        const std::string text = frame.before + std::string(written) + frame.after;
        EXPECT_EQ(spoken(text, language.code), frame.before + std::string(said) + frame.after) << language.code << ": " << text;
      }
    }
    EXPECT_EQ(spoken(language.cued.first, language.code), language.cued.second) << language.code;
  }
}

// Thousands parted by a blank read as with the language's group mark, in a count, a price and
// alone; runs of another shape keep their reading: a telephone's, a group not of three, a head of
// four digits or from a zero, and digits that go on from a code or a number before them.
TEST(LanguageGrammars, ThousandsPartedByABlank) {
  const std::vector<std::pair<const char*, const char*>> forms{{"2 500", "2.500"},         {"21 000", "21.000"},
                                                               {"1 000 000", "1.000.000"}, {"100 000", "100.000"},
                                                               {"123 456 789", "123.456.789"}, {"10 000,50", "10.000,50"},
                                                               {"10 000-20 000", "10.000-20.000"}};
  const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> languages{
      {"de", {{"Es waren ", " Leute."}, {"Es kostet ", " Euro."}, {"", ""}}},
      {"es", {{"Hay ", " personas."}, {"Cuesta ", " euros."}, {"", ""}}},
      {"it", {{"Ci sono ", " abitanti."}, {"Costa ", " euro."}, {"", ""}}},
  };
  for (const auto& [code, frames] : languages) {
    for (const auto& [before, after] : frames) {
      for (const auto& [parted, grouped] : forms) {
        const std::string text = before + std::string(parted) + after;
        EXPECT_EQ(spoken(text, code), spoken(before + std::string(grouped) + after, code)) << code << ": " << text;
      }
    }
  }
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"es", "Hay 2 500 personas.", "Hay dos mil quinientas personas."},
      {"de", "Es waren 21 000 Leute.", "Es waren einundzwanzigtausend Leute."},
      {"it", "Ci sono 21 000 abitanti.", "Ci sono ventunomila abitanti."},
      {"es", "Llama al 91 234 56 78.", "Llama al nueve uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Llama al 612 345 678.", "Llama al seis uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Llama al +34 612 345 678.", "Llama al más tres cuatro seis uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Son 12 3456 votos.", "Son doce tres mil cuatrocientos cincuenta y seis votos."},
      {"es", "Son 12 34 votos.", "Son doce treinta y cuatro votos."},
      {"es", "En 2024 500 personas.", "En dos mil veinticuatro quinientas personas."},
      {"es", "Son 1,5 000 votos.", "Son uno coma cinco cero cero cero votos."},
      {"de", "Ruf (030) 123 456 an.", "Ruf null drei null eins zwei drei vier fünf sechs an."},
      {"de", "Ruf 030 123 456 an.", "Ruf null drei null eins zwei drei vier fünf sechs an."},
      {"it", "Chiama il 800 123 456.", "Chiama il otto zero zero uno due tre quattro cinque sei."},
      {"it", "Chiama il 333 123 4567.", "Chiama il tre tre tre uno due tre quattro cinque sei sette."},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// French elides the "de" after a scale word before a vowel or a mute h: each scale word, a
// currency's name and sign and a counted noun, against the consonant, the aspirated h and a number
// that ends in no scale word.
TEST(LanguageGrammars, FrenchScaleWordsElideTheirDeBeforeAVowel) {
  const std::vector<std::pair<const char*, const char*>> lines{
      {"Il a gagné 1 000 000 euros.", "Il a gagné un million d'euros."},
      {"Ça coûte 2 000 000 €.", "Ça coûte deux millions d'euros."},
      {"Il y a 1 000 000 habitants.", "Il y a un million d'habitants."},
      {"Il y a 3 000 000 000 arbres.", "Il y a trois milliards d'arbres."},
      {"Il y a 1 000 000 000 électeurs.", "Il y a un milliard d'électeurs."},
      {"Il a 1 000 000 $.", "Il a un million de dollars."},
      {"Il y a 1 000 000 héros.", "Il y a un million de héros."},
      {"Il a 1 000 001 euros.", "Il a un million un euros."},
      {"Il a 1 000 euros.", "Il a mille euros."},
  };
  for (const auto& [written, said] : lines) EXPECT_EQ(spoken(written, "fr"), said) << written;
}

// Spanish says its hours without "horas", so an hour alone before "h" is a count of hours, the
// word said; with its minutes or glued to the sign it stays a clock.
TEST(LanguageGrammars, SpanishHoursAloneBeforeTheirSignAreCounted) {
  const std::vector<std::pair<const char*, const char*>> lines{
      {"Ver 5 h ahora.", "Ver cinco horas ahora."},
      {"Dura 2 h 30 min.", "Dura dos horas treinta minutos."},
      {"Tarda 1 h.", "Tarda una hora."},
      {"Abre a las 21 h.", "Abre a las veintiuna horas."},
      {"A las 10:30 h.", "A las diez y treinta."},
      {"A las 10h.", "A las diez."},
  };
  for (const auto& [written, said] : lines) EXPECT_EQ(spoken(written, "es"), said) << written;
}

// The area code in brackets of a number dialled without a zero, as many digits in all as such a
// number has, parted or not; a run of another length or start stays a number; a German area code
// in brackets before dashed groups.
TEST(LanguageGrammars, BracketedAreaCodesOfNumbersWithoutAZero) {
  const std::vector<std::tuple<const char*, const char*, const char*>> lines{
      {"es", "Tel.: (91) 2345678", "Tel.: nueve uno dos tres cuatro cinco seis siete ocho"},
      {"es", "Llama al (91) 234 56 78.", "Llama al nueve uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Llama al (91)2345678.", "Llama al nueve uno dos tres cuatro cinco seis siete ocho."},
      {"es", "Llama al (958) 123456.", "Llama al nueve cinco ocho uno dos tres cuatro cinco seis."},
      {"es", "Llama al (91) 234567.", "Llama al (91) doscientos treinta y cuatro mil quinientos sesenta y siete."},
      {"es", "Son (12) 3456789 votos.", "Son (12) tres millones cuatrocientos cincuenta y seis mil setecientos ochenta y nueve votos."},
      {"de", "Tel. (0711) 123-456", "Tel. null sieben eins eins eins zwei drei vier fünf sechs"},
      {"de", "Tel. (030) 1234567", "Tel. null drei null eins zwei drei vier fünf sechs sieben"},
  };
  for (const auto& [code, written, said] : lines) EXPECT_EQ(spoken(written, code), said) << code << ": " << written;
}

// Spanish "primero" and "tercero" lose their "o" before a masculine noun whatever the ordinal's
// mark; before a feminine noun, another word or nothing they keep it.
TEST(LanguageGrammars, SpanishOrdinalsShortenBeforeAMasculineNoun) {
  const std::vector<std::pair<const char*, const char*>> lines{
      {"Vive en el 1º piso.", "Vive en el primer piso."},
      {"Vive en el 3.º piso.", "Vive en el tercer piso."},
      {"Es el 21° aniversario.", "Es el vigésimo primer aniversario."},
      {"Es el 23.° aniversario.", "Es el vigésimo tercer aniversario."},
      {"Es el 1º gran premio.", "Es el primer gran premio."},
      {"Es la 1ª vez.", "Es la primera vez."},
      {"Es el 2º piso.", "Es el segundo piso."},
      {"Llegó 1º.", "Llegó primero."},
      {"Llegó el 1º de mayo.", "Llegó el primero de mayo."},
  };
  for (const auto& [written, said] : lines) EXPECT_EQ(spoken(written, "es"), said) << written;
}

// Two numbers with a dash are a range before a noun, unit or currency that both count (which
// they agree with as counts joined by a word do), as two times and as two years; with nothing of
// these after them a pair that goes up stays as written (a code), and a telephone number's dash
// keeps its reading.
TEST(LanguageGrammars, DashedNumbersBeforeWhatBothCountAreARange) {
  expectFramed({
      {"de", {{"", ""}, {"Es dauert ", "."}, {"Etwa ", "!"}},
       {{"5-10 Minuten", "fünf bis zehn Minuten"}, {"von 1-2 Stunden", "von einer bis zwei Stunden"},
        {"5–10 Minuten", "fünf bis zehn Minuten"}, {"1-2 Stunden", "eine bis zwei Stunden"},
        {"1-2 Tage", "ein bis zwei Tage"}, {"3-6 Jahren", "drei bis sechs Jahren"}, {"10-20 km", "zehn bis zwanzig Kilometer"},
        {"100-200 €", "einhundert bis zweihundert Euro"}, {"9-17 Uhr", "neun bis siebzehn Uhr"},
        {"9:00-17:00 Uhr", "neun Uhr bis siebzehn Uhr"}, {"1990-2000", "neunzehnhundertneunzig bis zweitausend"},
        {"5-10", "5-10"}, {"030-1234567", "null drei null eins zwei drei vier fünf sechs sieben"}}},
      {"es", {{"", ""}, {"Tarda ", "."}, {"Niños de ", "!"}},
       {{"5-10 minutos", "cinco a diez minutos"}, {"1-2 semanas", "una a dos semanas"}, {"3-6 años", "tres a seis años"},
        {"10-20 km", "diez a veinte kilómetros"}, {"100-200 €", "cien a doscientos euros"}, {"9:00-17:00", "nueve a diecisiete"},
        {"1990-2000", "mil novecientos noventa a dos mil"}, {"5-10", "5-10"}, {"999-2000", "999-2000"},
        {"15-08-1990", "quince de agosto de mil novecientos noventa"}}},
      {"fr", {{"", ""}, {"Ça prend ", "."}, {"Enfants de ", "!"}},
       {{"5-10 minutes", "cinq à dix minutes"}, {"1-2 heures", "une à deux heures"}, {"10-20 km", "dix à vingt kilomètres"},
        {"100-200 €", "cent à deux cents euros"}, {"9:00-17:00", "neuf heures à dix-sept heures"},
        {"1990-2000", "mille neuf cent quatre-vingt-dix à deux mille"}, {"5-10", "5-10"}}},
      {"it", {{"", ""}, {"Ci vogliono ", "."}, {"Costa ", "!"}},
       {{"5-10 minuti", "da cinque a dieci minuti"}, {"1-2 ore", "da una a due ore"}, {"10-20 km", "da dieci a venti chilometri"},
        {"100-200 €", "da cento a duecento euro"}, {"9:00-17:00", "da nove a diciassette"},
        {"1990-2000", "da millenovecentonovanta a duemila"}, {"5-10", "5-10"}}},
  });
}

// The words around a dashed pair decide its reading: after a word that opens a range it is one,
// joined by the word that answers the opener, whatever both count (a noun, a unit, a currency
// sign before or after, hours, years, ordinals) and with decimal or grouped bounds; beside a word
// of a game's result it is a score, said with the ratio word (Hindi: the two counts alone), unless
// a noun it counts follows, and where it does not go up (a date's days and a range do) after an
// article of one thing, at its clause's end or before a word it does not count, but after another
// determiner; after a part of a text (a page, a chapter), a room or a noun of things it numbers (a German
// noun with its capital, a noun after an article) it is a range of them; a bound with a
// leading zero keeps a telephone number's reading.
TEST(LanguageGrammars, DashedPairsReadByTheWordsAroundThem) {
  expectFramed({
      {"de", {{"", ""}, {"Heute ", "."}},
       {{"zwischen 5-10 Minuten", "zwischen fünf und zehn Minuten"}, {"von 5-10 Minuten", "von fünf bis zehn Minuten"},
        {"zwischen 100-200 €", "zwischen einhundert und zweihundert Euro"},
        {"zwischen €100-200", "zwischen einhundert und zweihundert Euro"}, {"€100-200", "einhundert bis zweihundert Euro"},
        {"zwischen 9-17 Uhr", "zwischen neun und siebzehn Uhr"}, {"zwischen 9:00-17:00", "zwischen neun Uhr und siebzehn Uhr"},
        {"zwischen 1990-2000", "zwischen neunzehnhundertneunzig und zweitausend"},
        {"von 1990-2000", "von neunzehnhundertneunzig bis zweitausend"},
        {"zwischen 1.-3. Mai", "zwischen ersten und dritten Mai"}, {"1.-3. Mai", "ersten bis dritten Mai"},
        {"2,5-3,5 kg", "zwei Komma fünf bis drei Komma fünf Kilogramm"}, {"1,5-2 Stunden", "eins Komma fünf bis zwei Stunden"},
        {"zwischen 1.000-2.000 €", "zwischen eintausend und zweitausend Euro"},
        {"zwischen 100.000-200.000 €", "zwischen einhunderttausend und zweihunderttausend Euro"},
        {"zwischen 1000.000-2000.000 €", "zwischen 1000.000-2000.000 €"}, {"zwischen 5-10, sagt er", "zwischen fünf und zehn, sagt er"},
        {"ein 3-1 Sieg", "ein drei zu eins Sieg"}, {"Sieg 3-1", "Sieg drei zu eins"},
        {"gewann am Sonntag 3-1", "gewann am Sonntag drei zu eins"},
        {"nach dem Sieg fuhren wir 5-10 Minuten", "nach dem Sieg fuhren wir fünf bis zehn Minuten"},
        {"zwischen 030-1234", "zwischen null drei null eins zwei drei vier"},
        {"Seite 3-5 lesen", "Seite drei bis fünf lesen"}, {"Seiten 10–20", "Seiten zehn bis zwanzig"},
        {"S. 3-5", "Seite drei bis fünf"}, {"Kapitel 2-4", "Kapitel zwei bis vier"}, {"Zimmer 101-105 sind frei", "Zimmer einhunderteins bis einhundertfünf sind frei"},
        {"Gleis 3-4", "Gleis drei bis vier"}, {"Tische 1-4 sind frei", "Tische eins bis vier sind frei"},
        {"die Aufgaben 3-5", "die Aufgaben drei bis fünf"}, {"Tische 1-4 Stühle", "Tische ein bis vier Stühle"}, {"etwa 5-10", "etwa 5-10"},
        {"die Jahre 1990-1995", "die Jahre neunzehnhundertneunzig bis neunzehnhundertfünfundneunzig"}, {"§§ 5-7 BGB", "Paragrafen fünf bis sieben BGB"},
        {"Seite 030-1234", "Seite null drei null eins zwei drei vier"}, {"Seite 5-3", "Seite 5-3"},
        {"Seite 1000-9999", "Seite eintausend bis neuntausendneunhundertneunundneunzig"}, {"Seite 10-10000", "Seite 10-10000"},
        {"das 3-1 war verdient", "das drei zu eins war verdient"}, {"ein 2-2", "ein zwei zu zwei"},
        {"das 1-3", "das 1-3"}, {"die 3-1", "die 3-1"}, {"es steht 1-1", "es steht eins zu eins"},
        {"das Ergebnis war 3-0", "das Ergebnis war drei zu null"}, {"es steht 2-2 nach der Pause", "es steht zwei zu zwei nach der Pause"},
        {"Kinder 10-6 Jahre", "Kinder zehn bis sechs Jahre"}, {"am 05-03", "am 05-03"}, {"es steht 10-0", "es steht zehn zu null"}, {"3-1", "drei zu eins"}, {"es steht 1-2", "es steht eins zu zwei"},
        {"Bayern - Dortmund 1-2", "Bayern - Dortmund eins zu zwei"}, {"die Partie 1-2 war schlecht", "die Partie eins zu zwei war schlecht"},
        {"die Tische 1-4", "die Tische eins bis vier"}, {"Dortmund 1-2", "Dortmund 1-2"}}},
      {"es", {{"", ""}, {"Hoy ", "."}},
       {{"entre 100-200 €", "entre cien y doscientos euros"}, {"entre $100-200", "entre cien y doscientos dólares"},
        {"entre las 9:00-17:00", "entre las nueve y las diecisiete"}, {"de 5-10 minutos", "de cinco a diez minutos"},
        {"desde 5-10 minutos", "desde cinco hasta diez minutos"},
        {"2,5-3,5 kg", "dos coma cinco a tres coma cinco kilogramos"}, {"entre 1.000-2.000 €", "entre mil y dos mil euros"},
        {"ganó el partido 2-1", "ganó el partido dos a uno"}, {"una victoria 3-1", "una victoria tres a uno"},
        {"ganó en 5-10 minutos", "ganó en cinco a diez minutos"},
        {"entre 030-1234", "entre cero tres cero uno dos tres cuatro"},
        {"lee las págs. 3-5", "lee las págs. tres a cinco"}, {"página 10–20", "página diez a veinte"},
        {"capítulos 3-5", "capítulos tres a cinco"}, {"las habitaciones 10-12", "las habitaciones diez a doce"}, {"las mesas 1-4 están libres", "las mesas uno a cuatro están libres"},
        {"el 3-1 final", "el tres a uno final"}, {"un 2-0 claro", "un dos a cero claro"}, {"ganamos 3-1", "ganamos tres a uno"},
        {"el 3-5 de mayo", "el 3-5 de mayo"}, {"la 3-1", "la 3-1"}, {"el Madrid va 1-0", "el Madrid va uno a cero"},
        {"van 2-2 en el descanso", "van dos a dos en el descanso"}, {"3-1", "tres a uno"}, {"va 0-1", "va cero a uno"}, {"el Madrid - Barça 1-2", "el Madrid - Barça uno a dos"}}},
      {"fr", {{"", ""}, {"Hier ", "."}},
       {{"entre 5-10 minutes", "entre cinq et dix minutes"}, {"entre 9h-17h", "entre neuf heures et dix-sept heures"},
        {"de 9h30-17h", "de neuf heures trente à dix-sept heures"},
        {"entre 9h30-17h30", "entre neuf heures trente et dix-sept heures trente"}, {"entre €100-200", "entre cent et deux cents euros"},
        {"2,5-3,5 kg", "deux virgule cinq à trois virgule cinq kilogrammes"}, {"du 5-10 mai", "du cinq au dix mai"},
        {"victoire 3-1", "victoire trois à un"}, {"ils ont gagné 2-0", "ils ont gagné deux à zéro"},
        {"lisez les pages 3-5", "lisez les pages trois à cinq"}, {"p. 3-5", "p. trois à cinq"},
        {"chapitres 2-4", "chapitres deux à quatre"}, {"les chambres 10-12", "les chambres dix à douze"}, {"les tables 1-4 sont libres", "les tables un à quatre sont libres"}, {"le 3-1 final", "le trois à un final"},
        {"ils gagnèrent 3-1", "ils gagnèrent trois à un"}, {"le 3-5 mai", "le 3-5 mai"}, {"le PSG mène 1-0", "le PSG mène un à zéro"},
        {"ils mènent 2-0 à la pause", "ils mènent deux à zéro à la pause"}, {"la 3-1", "la 3-1"}, {"3-1", "trois à un"}, {"le match a fini 0-2", "le match a fini zéro à deux"}}},
      {"it", {{"", ""}, {"Oggi ", "."}},
       {{"da 5-10 minuti", "da cinque a dieci minuti"}, {"dalle 9-17", "dalle nove alle diciassette"},
        {"dalle 9:00-17:00", "dalle nove alle diciassette"}, {"tra 5-10 minuti", "tra cinque e dieci minuti"},
        {"tra il 1990-2000", "tra il millenovecentonovanta e il duemila"},
        {"2,5-3,5 kg", "da due virgola cinque a tre virgola cinque chilogrammi"},
        {"la vittoria per 3-1", "la vittoria per tre a uno"}, {"hanno vinto 2-0", "hanno vinto due a zero"},
        {"da 030-1234", "da zero tre zero uno due tre quattro"},
        {"leggi le pagine 3-5", "leggi le pagine da tre a cinque"}, {"le camere 10-12", "le camere da dieci a dodici"}, {"i tavoli 1-4 sono liberi", "i tavoli da uno a quattro sono liberi"}, {"pagg. 10–20", "pagg. da dieci a venti"},
        {"il 3-1 finale", "il tre a uno finale"}, {"un 2-0 netto", "un due a zero netto"}, {"vinsero 3-1", "vinsero tre a uno"},
        {"finì 2-2", "finì due a due"}, {"il 3-5 maggio", "il 3-5 maggio"}, {"siamo 1-1", "siamo uno a uno"},
        {"la Juve conduce 2-0 all'intervallo", "la Juve conduce due a zero all'intervallo"}, {"3-1", "tre a uno"}, {"la Roma conduce 0-1", "la Roma conduce zero a uno"}, {"la partita 1-2 è finita", "la partita uno a due è finita"}}},
      {"hi", {{"", ""}, {"कल ", "।"}},
       {{"मैच 3-2 से जीता", "मैच तीन दो से जीता"}, {"भारत ने 3-2 से मैच जीता", "भारत ने तीन दो से मैच जीता"},
        {"स्कोर 2-1 था", "स्कोर दो एक था"}, {"मैच ९-० से जीता", "मैच नौ शून्य से जीता"},
        {"मैच में 5-10 मिनट बचे", "मैच में पाँच से दस मिनट बचे"}}},
      {"zh", {{"", ""}, {"", "。"}},
       {{"1990年-2000年", "一九九零年到二零零零年"}, {"3月~5月", "三月到五月"}, {"10元-20元", "十元到二十元"},
        {"010-12345678", "零一零一二三四五六七八"}}},
      {"ja", {{"", ""}, {"", "。"}}, {{"2022年-2023年", "二千二十二年から二千二十三年"}, {"3月-5月", "三月から五月"}}},
  });
}

// German: two years joined by the word that answers their opener are years, as they are with a
// dash, where the later comes second and nothing they count follows; a score of up to three digits
// beside its word is said with the ratio word, also where its colon form is a clock's; a clock
// with a point opening a range of clocks before "Uhr" is said as the clock; a count glued to "x"
// says how often, and the section sign before a number is "Paragraf".
TEST(LanguageGrammars, GermanYearRangesScoresDottedClockRangesAndShorthand) {
  expectFramed({
      {"de", {{"", ""}, {"Er war ", " dort."}, {"Es war, ", "."}},
       {{"von 1990 bis 2000", "von neunzehnhundertneunzig bis zweitausend"},
        {"Von 1990 bis 2000", "Von neunzehnhundertneunzig bis zweitausend"},
        {"zwischen 1990 und 2000", "zwischen neunzehnhundertneunzig und zweitausend"},
        {"von 1999 bis 2099", "von neunzehnhundertneunundneunzig bis zweitausendneunundneunzig"},
        {"von 1990 bis 2000 Euro", "von eintausendneunhundertneunzig bis zweitausend Euro"},
        {"zwischen 1990 und 2000 Teilnehmer", "zwischen eintausendneunhundertneunzig und zweitausend Teilnehmer"},
        {"zwischen 1500 und 2000 km", "zwischen eintausendfünfhundert und zweitausend Kilometer"},
        {"zwischen 1500 und 2000 €", "zwischen eintausendfünfhundert und zweitausend Euro"},
        {"zwischen 2000 und 1990", "zwischen zweitausend und eintausendneunhundertneunzig"},
        {"von 2000 bis 2100", "von zweitausend bis zweitausendeinhundert"},
        {"von 1990 und 2000", "von eintausendneunhundertneunzig und zweitausend"},
        {"Sieg 102-98", "Sieg einhundertzwei zu achtundneunzig"}, {"Sieg 13-11", "Sieg dreizehn zu elf"},
        {"Sieg 21-19 gegen Kiel", "Sieg einundzwanzig zu neunzehn gegen Kiel"}, {"Sieg 3-1", "Sieg drei zu eins"},
        {"ein 3-1 Sieg", "ein drei zu eins Sieg"}, {"Sieg 25-60", "Sieg fünfundzwanzig zu sechzig"},
        {"Sieg 100-200 Euro", "Sieg einhundert bis zweihundert Euro"}, {"Sieg 100-20 Euro", "Sieg einhundert bis zwanzig Euro"},
        {"Sieg 10-200 Euro", "Sieg zehn bis zweihundert Euro"},
        {"Sieg 1000-2000", "Sieg eintausend bis zweitausend"},
        {"von 9.00 bis 18.00 Uhr", "von neun bis achtzehn Uhr"}, {"9.00 - 18.00 Uhr", "neun bis achtzehn Uhr"},
        {"9.00-18.00 Uhr", "neun bis achtzehn Uhr"}, {"9.30\u201318.00 Uhr", "neun Uhr dreißig bis achtzehn Uhr"},
        {"zwischen 9.00 und 18.00 Uhr", "zwischen neun und achtzehn Uhr"},
        {"von 9.30 bis 18.15 Uhr", "von neun Uhr dreißig bis achtzehn Uhr fünfzehn"},
        {"von 9.00 bis 18 Uhr", "von neun bis achtzehn Uhr"}, {"von 9.00 bis 18:30 Uhr", "von neun bis achtzehn Uhr dreißig"},
        {"von 25.00 bis 18.00 Uhr", "von 25.00 bis achtzehn Uhr"}, {"von 9.60 bis 18.00 Uhr", "von 9.60 bis achtzehn Uhr"},
        {"von 9.00 bis 18.00", "von 9.00 bis 18.00"},
        {"3x täglich", "dreimal täglich"}, {"2× täglich", "zweimal täglich"}, {"10x so gut", "zehnmal so gut"},
        // Up to three digits are a count of how often; four are none.
        {"100x so gut", "einhundertmal so gut"}, {"1000x so gut", "1000x so gut"},
        {"0x täglich", "0x täglich"}, {"3xl", "3xl"},
        // The sides of a dimension, glued or with blanks around the sign, "mal" between them, a unit
        // after them said once.
        {"3x4 m", "drei mal vier Meter"}, {"3×4 m", "drei mal vier Meter"}, {"3X4", "drei mal vier"},
        {"1920x1080", "eintausendneunhundertzwanzig mal eintausendachtzig"}, {"12x8x4 cm", "zwölf mal acht mal vier Zentimeter"},
        {"05x10", "05x10"}, {"3x4x", "3x4x"},
        {"20 x 30 cm", "zwanzig mal dreißig Zentimeter"}, {"20 × 30", "zwanzig mal dreißig"}, {"Größe x 30", "Größe x dreißig"},
        {"20 x y", "zwanzig x y"}, {"2 × 3 m", "zwei mal drei Meter"}, {"20 x 30 x 40 cm", "zwanzig mal dreißig mal vierzig Zentimeter"},
        {"5 X 3", "fünf mal drei"}, {"3 x täglich", "drei x täglich"},
        // A label written short before a number is said as its word.
        {"S. 12", "Seite zwölf"}, {"Art. 5", "Artikel fünf"}, {"Kap. 3", "Kapitel drei"}, {"S. a", "S. a"},
        {"laut § 5", "laut Paragraf fünf"}, {"laut §5", "laut Paragraf fünf"}, {"nach §§ 5 und 6", "nach Paragrafen fünf und sechs"},
        {"der § hier", "der § hier"},
        // A date's year of two digits after a word that opens a date: this century up to 68.
        {"am 15.3.24", "am fünfzehnten März zweitausendvierundzwanzig"}, {"vom 1.10.68", "vom ersten Oktober zweitausendachtundsechzig"},
        {"am 15.03.69", "am fünfzehnten März neunzehnhundertneunundsechzig"}, {"seit 1.1.00", "seit ersten Januar zweitausend"},
        {"am 31.2.24", "am 31.2.24"}, {"am 15.3.245", "am 15.3.245"}, {"Version 1.2.34", "Version eins Punkt zwei Punkt vierunddreißig"},
        // after a label of a date; a birth's or a death's is of the last century past this year
        {"Stand: 1.2.24", "Stand: ersten Februar zweitausendvierundzwanzig"}, {"Datum 3.4.25", "Datum dritten April zweitausendfünfundzwanzig"},
        {"Geboren am 5.5.55", "Geboren am fünften Mai neunzehnhundertfünfundfünfzig"},
        {"geboren am 5.5.05", "geboren am fünften Mai zweitausendfünf"},
        {"geb. 1.2.60", "geb. ersten Februar neunzehnhundertsechzig"},
        {"gestorben am 3.4.50", "gestorben am dritten April neunzehnhundertfünfzig"},
        {"Er kam am 5.5.55", "Er kam am fünften Mai zweitausendfünfundfünfzig"}}},
      // Letters before a count glued to "x" make it no count; a month of a date runs from 1 to 12.
      {"de", {{"Stand: ", " hier."}},
       {{"Modell A3x", "Modell A3x"}, {"2024-00-15", "2024-00-15"}, {"2024-00-01", "2024-00-01"}, {"2024-01-15", "fünfzehnten Januar zweitausendvierundzwanzig"},
        {"2024-12-15", "fünfzehnten Dezember zweitausendvierundzwanzig"}, {"2024-13-15", "2024-13-15"},
        {"2024-02-29", "neunundzwanzigsten Februar zweitausendvierundzwanzig"}, {"2024-02-30", "2024-02-30"},
        {"2023-02-29", "2023-02-29"},
        // A unit written short counts the years' numbers with a mark after it too.
        {"zwischen 1500 und 2000 km, sagt er", "zwischen eintausendfünfhundert und zweitausend Kilometer, sagt er"},
        {"von 1990 bis 2000 hier, sagt er", "von neunzehnhundertneunzig bis zweitausend hier, sagt er"}}},
      // A score whose colon form is a clock's is said with the ratio word in each language.
      {"es", {{"", ""}, {"Ayer ", "."}},
       {{"victoria 13-11", "victoria trece a once"}, {"ganó 21-19", "ganó veintiuno a diecinueve"},
        {"victoria 102-98", "victoria ciento dos a noventa y ocho"}, {"victoria 3-1", "victoria tres a uno"}}},
      {"fr", {{"", ""}, {"Hier ", "."}},
       {{"victoire 13-11", "victoire treize à onze"}, {"ils ont gagné 21-19", "ils ont gagné vingt et un à dix-neuf"},
        {"victoire 102-98", "victoire cent deux à quatre-vingt-dix-huit"}}},
      {"it", {{"", ""}, {"Ieri ", "."}},
       {{"vittoria 13-11", "vittoria tredici a undici"}, {"hanno vinto 102-98", "hanno vinto centodue a novantotto"}}},
  });
}

// A German date written year first or with a year of two digits is a date up to its month's last
// day (February's in a leap year), and stays as written past it and past the twelfth month.
TEST(LanguageGrammars, GermanDatesEndAtTheirMonthsLastDay) {
  constexpr int kLast[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 13; ++m) {
    const int last = m <= 12 ? kLast[m - 1] : 31;
    for (const int day : {last, last + 1}) {
      char isoDate[16], shortDate[16];
      std::snprintf(isoDate, sizeof isoDate, "2024-%02d-%02d", m, day);
      std::snprintf(shortDate, sizeof shortDate, "%d.%d.24", day, m);
      const bool read = m <= 12 && day == last;
      for (const std::string text : {std::string("Stand: ") + isoDate + " hier.", std::string("Es war am ") + shortDate + " hier."}) {
        EXPECT_EQ(spoken(text, "de") != text, read) << text << " -> " << spoken(text, "de");
      }
    }
  }
  // The word that opens the date may begin a line.
  EXPECT_EQ(spoken("Heute\nam 15.3.24 hier.", "de"), "Heute am fünfzehnten März zweitausendvierundzwanzig hier.");
}

// Hours, minutes and seconds after a word of time taken are a duration in each frame, each word,
// with the unit of one; without the word, or after a word of a clock, a clock time.
TEST(LanguageGrammars, HoursMinutesAndSecondsAfterAWordOfTimeTakenAreADuration) {
  expectFramed({
      {"de", {{"", ""}, {"Heute ", "."}, {"(", ")"}},
       {{"Zeit: 1:23:45", "Zeit: eine Stunde dreiundzwanzig Minuten und fünfundvierzig Sekunden"},
        {"Laufzeit ist 2:05:00", "Laufzeit ist zwei Stunden und fünf Minuten"},
        {"lief 0:59:01", "lief neunundfünfzig Minuten und eine Sekunde"},
        {"Uhrzeit: 1:23:45", "Uhrzeit: ein Uhr dreiundzwanzig und fünfundvierzig Sekunden"}}},
      {"es", {{"", ""}, {"Hoy ", "."}},
       {{"Tiempo: 1:23:45", "Tiempo: una hora veintitrés minutos y cuarenta y cinco segundos"},
        {"duró 2:01:09", "duró dos horas un minuto y nueve segundos"}}},
      {"fr", {{"", ""}, {"Hier ", "."}},
       {{"Temps : 1:23:45", "Temps : une heure vingt-trois minutes et quarante-cinq secondes"},
        {"durée : 0:01:01", "durée : une minute et une seconde"}}},
      {"it", {{"", ""}, {"Oggi ", "."}},
       {{"Tempo: 1:23:45", "Tempo: un'ora ventitré minuti e quarantacinque secondi"},
        {"alle 1:23:45", "alle una e ventitré e quarantacinque secondi"}}},
  });
}

// Minutes and seconds with the language's decimal are a lap's time wherever they stand, and hours,
// minutes and seconds after a verb of running or the preposition of the time a race took (or, in
// Hindi, before a verb of taking or its postposition) are a time taken; a clock after a clock's
// word keeps its reading, and a decimal with the other mark or a part past its bounds stays.
TEST(LanguageGrammars, LapsAndRaceTimesAreTimesTaken) {
  expectFramed({
      {"de", {{"", ""}, {"Heute ", "."}},
       {{"Rundenzeit war 1:23,456", "Rundenzeit war eine Minute und dreiundzwanzig Komma vier fünf sechs Sekunden"},
        {"lief 100 m in 0:10,49", "lief einhundert Meter in zehn Komma vier neun Sekunden"},
        {"Er lief den Marathon in 2:08:30", "Er lief den Marathon in zwei Stunden acht Minuten und dreißig Sekunden"},
        {"Er rannte 2:08:00", "Er rannte zwei Stunden und acht Minuten"},
        {"mit einer Zeit von 2:05:30", "mit einer Zeit von zwei Stunden fünf Minuten und dreißig Sekunden"},
        {"Zeit: 2:15:30,5", "Zeit: zwei Stunden fünfzehn Minuten und dreißig Komma fünf Sekunden"},
        {"um 10:30:15", "um zehn Uhr dreißig und fünfzehn Sekunden"}, {"Runde 1:60,5", "Runde 1:60,5"},
        {"Rundenzeit 1:32.567", "Rundenzeit eine Minute und zweiunddreißig Komma fünf sechs sieben Sekunden"},
        {"Er lief 0:09.58", "Er lief neun Komma fünf acht Sekunden"}}},
      {"es", {{"", ""}, {"Hoy ", "."}},
       {{"Corrió en 2:08:30", "Corrió en dos horas ocho minutos y treinta segundos"},
        {"corrió la maratón en 2:08:30", "corrió la maratón en dos horas ocho minutos y treinta segundos"},
        {"terminó 2:08:30", "terminó dos horas ocho minutos y treinta segundos"},
        {"su vuelta fue 1:23,456", "su vuelta fue un minuto y veintitrés coma cuatrocientos cincuenta y seis segundos"},
        {"a las 10:30:15", "a las diez y treinta y quince segundos"},
        {"ganó con un tiempo de 2:05:30", "ganó con un tiempo de dos horas cinco minutos y treinta segundos"},
        {"el tiempo fue de 2:05:30", "el tiempo fue de dos horas cinco minutos y treinta segundos"},
        {"hizo 0:58.32 en la vuelta", "hizo cincuenta y ocho coma treinta y dos segundos en la vuelta"}}},
      {"fr", {{"", ""}, {"Hier ", "."}},
       {{"Il a couru en 2:08:30", "Il a couru en deux heures huit minutes et trente secondes"},
        {"il a bouclé le marathon en 2:08:30", "il a bouclé le marathon en deux heures huit minutes et trente secondes"},
        {"son tour était 1:23,456", "son tour était une minute et vingt-trois virgule quatre cent cinquante-six secondes"},
        {"avec un temps de 2:05:30", "avec un temps de deux heures cinq minutes et trente secondes"},
        {"tour en 1:32.567", "tour en une minute et trente-deux virgule cinq cent soixante-sept secondes"},
        {"le temps est de 2:05:30", "le temps est de deux heures cinq minutes et trente secondes"}}},
      {"it", {{"", ""}, {"Oggi ", "."}},
       {{"Ha corso in 2:08:30", "Ha corso in due ore otto minuti e trenta secondi"},
        {"ha chiuso la maratona in 2:08:30", "ha chiuso la maratona in due ore otto minuti e trenta secondi"},
        {"il giro è 1:23,456", "il giro è un minuto e ventitré virgola quattro cinque sei secondi"},
        {"con un tempo di 2:05:30", "con un tempo di due ore cinque minuti e trenta secondi"},
        {"ha corso i 100 m in 0:09.58", "ha corso i cento metri in nove virgola cinque otto secondi"},
        {"alle 1:23:45", "alle una e ventitré e quarantacinque secondi"}}},
      {"hi", {{"", ""}, {"आज ", "।"}},
       {{"समय 1:45:30 लगा", "समय एक घंटा पैंतालीस मिनट तीस सेकंड लगा"},
        {"दौड़ 2:08:30 में पूरी की", "दौड़ दो घंटे आठ मिनट तीस सेकंड में पूरी की"},
        {"पूरे 1:45:30 लगे", "पूरे एक घंटा पैंतालीस मिनट तीस सेकंड लगे"},
        {"उसने 2:05:30 के समय के साथ जीता", "उसने दो घंटे पाँच मिनट तीस सेकंड के समय के साथ जीता"}}},
      {"zh", {{"", ""}, {"他说", "。"}},
       {{"马拉松2:08:30完赛", "马拉松两小时八分三十秒完赛"}, {"他2:08:30跑完全程", "他两小时八分三十秒跑完全程"},
        {"以2:05:10撞线", "以两小时五分十秒撞线"}, {"以2:05:30的成绩夺冠", "以两小时五分三十秒的成绩夺冠"},
        {"（3:15:20）", "（三点十五分二十秒）"}, {"在10:30:00的会议", "在十点三十分的会议"}}},
      {"ja", {{"", ""}, {"彼は", "。"}}, {{"残り0:45:10", "残り四十五分十秒"}, {"マラソン2:08:30", "マラソン二時間八分三十秒"},
                                         {"2:05:30でゴールした", "二時間五分三十秒でゴールした"}, {"10:30:15に着いた", "十時三十分十五秒に着いた"}}},
  });
}

// Chinese numbers used as names are said digit by digit: a dotted month and day before a festival
// or an event, a number before an event, a service line before a word of its use, and each year
// of a list whose last takes 年; beside them a decimal, a count and a price keep their readings.
TEST(LanguageGrammars, ChineseNumbersThatNameAnEventAServiceOrAListOfYears) {
  expectFramed({
      {"zh", {{"", ""}, {"他说", "。"}},
       {{"5.1劳动节放假", "五一劳动节放假"}, {"3.15晚会", "三一五晚会"}, {"7.1建党节", "七一建党节"}, {"10.1国庆节", "十一国庆节"},
        {"618大促", "六一八大促"}, {"12306买票", "一二三零六买票"}, {"10086客服", "一零零八六客服"},
        {"5.1放假三天", "五一放假三天"}, {"12.12年终盛典", "双十二年终盛典"}, {"打3.5折大促", "打三点五折大促"},
        {"5.01晚会", "五点零一晚会"}, {"吃了2/3.", "吃了三分之二."},
        {"2019、2020和2021年", "二零一九、二零二零和二零二一年"}, {"1990、2000至2010年间", "一九九零、二零零零至二零一零年间"},
        {"3.5折促销", "三点五折促销"}, {"共3.15元", "共三点一五元"}, {"花了12000买票", "花了一万二千买票"},
        {"300多节课", "三百多节课"}, {"2019、2020、2021", "二千零一十九、二千零二十、二千零二十一"}}},
  });
}

// A mark beside a word of a mark or of points is said out of its whole, in each language; a
// fraction with no such word stays a fraction.
TEST(LanguageGrammars, MarksOutOfAWholeAreSaidSo) {
  expectFramed({
      {"fr", {{"", ""}, {"Hier ", "."}},
       {{"il a eu 15/20 au bac", "il a eu quinze sur vingt au bac"}, {"je donne 8/10", "je donne huit sur dix"},
        {"ajoutez 3/4 de litre", "ajoutez trois quarts de litre"}}},
      {"de", {{"", ""}, {"Heute ", "."}}, {{"ich gebe 8/10 Punkten", "ich gebe acht von zehn Punkten"}}},
      {"es", {{"", ""}, {"Hoy ", "."}}, {{"le doy un 8/10", "le doy un ocho sobre diez"}}},
      {"it", {{"", ""}, {"Oggi ", "."}}, {{"gli do un 7/10", "gli do un sette su dieci"}}},
  });
}

// A fraction of small numbers, a numerator below its denominator of 2 to 10, is said; past
// those bounds it stays as written. One half before a noun agrees with it in gender and case.
TEST(LanguageGrammars, FractionsOfSmallNumbersAreSaid) {
  expectFramed({
      {"de", {{"", ""}, {"Etwa ", " der Leute."}, {"Nimm ", " Liter!"}},
       {{"3/4", "drei Viertel"}, {"1/3", "ein Drittel"}, {"9/10", "neun Zehntel"}, {"1/10", "ein Zehntel"},
        {"1/11", "1/11"}, {"2/2", "2/2"}, {"0/5", "0/5"}, {"24/7", "24/7"}}},
      {"es", {{"", ""}, {"Añade ", " litro."}},
       {{"2/3", "dos tercios"}, {"1/4", "un cuarto"}, {"7/10", "siete décimos"}, {"1/11", "1/11"}, {"3/2", "3/2"}}},
      {"fr", {{"", ""}, {"Environ ", " des gens."}},
       {{"1/3", "un tiers"}, {"2/3", "deux tiers"}, {"3/4", "trois quarts"}, {"1/2", "un demi"}, {"5/8", "cinq huitièmes"},
        {"1/11", "1/11"}}},
      {"it", {{"", ""}, {"Compra ", " kilo."}},
       {{"2/3", "due terzi"}, {"3/4", "tre quarti"}, {"1/10", "un decimo"}, {"1/11", "1/11"}}},
      {"hi", {{"", ""}, {"मुझे ", " किलो दो।"}},
       {{"1/2", "आधा"}, {"1/3", "एक तिहाई"}, {"2/3", "दो तिहाई"}, {"1/4", "एक चौथाई"}, {"3/4", "तीन चौथाई"}, {"2/4", "2/4"},
        {"1/5", "1/5"}}},
      // one half alone or before a word of "of", and before a noun it agrees with
      {"de", {{"", ""}, {"Etwa ", " der Leute."}}, {{"1/2", "ein halb"}}},
      {"es", {{"", ""}, {"Come ", " de la tarta."}}, {{"1/2", "un medio"}}},
      {"fr", {{"Environ ", " des gens."}}, {{"1/2", "un demi"}}},
      {"it", {{"", ""}, {"Mangia ", " della torta."}}, {{"1/2", "un mezzo"}}},
      {"de", {{"Da ist ", " Liter."}}, {{"1/2", "ein halber"}}},
      {"de", {{"Nimm ", " Liter!"}}, {{"1/2", "einen halben"}}},
      {"de", {{"Nimm ", " Glas!"}, {"Nimm ", " Kilo!"}, {"Nimm ", " Pfund!"}}, {{"1/2", "ein halbes"}}},
      {"de", {{"Nimm ", " Tasse!"}, {"Warte ", " Stunde."}}, {{"1/2", "eine halbe"}}},
      {"de", {{"Mit ", " Tasse."}}, {{"1/2", "einer halben"}}},
      {"de", {{"In ", " Jahr."}}, {{"1/2", "einem halben"}}},
      {"es", {{"Añade ", " taza."}, {"Espera ", " hora."}}, {{"1/2", "media"}}},
      {"es", {{"Añade ", " litro."}}, {{"1/2", "medio"}}},
      {"it", {{"Compra ", " kilo."}, {"Aggiungi ", " litro."}}, {{"1/2", "mezzo"}}},
      {"it", {{"Aggiungi ", " tazza."}}, {{"1/2", "mezza"}}},
  });
  EXPECT_EQ(spoken("Ajoutez 1/2 tasse.", "fr"), "Ajoutez une demi-tasse.");
  EXPECT_EQ(spoken("Versez 1/2 litre d'eau.", "fr"), "Versez un demi-litre d'eau.");
  EXPECT_EQ(spoken("Attendez 1/2 heure.", "fr"), "Attendez une demi-heure.");
  EXPECT_EQ(spoken("Aspetta 1/2 ora.", "it"), "Aspetta mezz'ora.");
}

// A year-first date is read as the language's own day-first date, each day at the bounds of its
// month (a leap day of a leap year, of a century that is none and of one that is), in each frame;
// a day its month has not, a month past twelve, a zero, a short field and a date glued to other
// digits or dashes stay as written.
TEST(LanguageGrammars, YearFirstDatesAreReadAsDates) {
  const struct {
    const char* code;
    std::vector<std::pair<const char*, const char*>> frames;
    std::vector<std::pair<const char*, const char*>> dates;
  } languages[] = {
      {"de", {{"", ""}, {"Stand: ", "."}, {"Am ", " war es."}},
       {{"2024-03-15", "fünfzehnten März zweitausendvierundzwanzig"},
        {"1999-12-31", "einunddreißigsten Dezember neunzehnhundertneunundneunzig"},
        {"2024-01-01", "ersten Januar zweitausendvierundzwanzig"},
        {"2024-02-29", "neunundzwanzigsten Februar zweitausendvierundzwanzig"},
        {"2000-02-29", "neunundzwanzigsten Februar zweitausend"}}},
      {"es", {{"", ""}, {"Fecha: ", "."}},
       {{"2024-03-15", "quince de marzo de dos mil veinticuatro"},
        {"1999-12-31", "treinta y uno de diciembre de mil novecientos noventa y nueve"},
        {"2024-02-29", "veintinueve de febrero de dos mil veinticuatro"}}},
      {"fr", {{"", ""}, {"Le ", ", il pleuvait."}},
       {{"2024-03-15", "quinze mars deux mille vingt-quatre"},
        {"1999-12-31", "trente et un décembre mille neuf cent quatre-vingt-dix-neuf"},
        {"2000-02-29", "vingt-neuf février deux mille"}}},
      {"it", {{"", ""}, {"Il ", " fu."}},
       {{"2024-03-15", "quindici marzo duemilaventiquattro"}, {"1999-12-31", "trentuno dicembre millenovecentonovantanove"}}},
      {"hi", {{"", ""}, {"", " को"}},
       {{"2024-03-15", "पंद्रह मार्च दो हज़ार चौबीस"}, {"2024-02-29", "उनतीस फ़रवरी दो हज़ार चौबीस"}}},
  };
  for (const auto& l : languages) {
    for (const auto& [before, after] : l.frames) {
      for (const auto& [written, said] : l.dates) {
        EXPECT_EQ(spoken(std::string(before) + written + after, l.code), std::string(before) + said + after) << l.code << " " << written;
      }
      for (const char* written : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-03-00",
                                  "2024-03-1", "1-2024-03-15", "2024-03-15-17", "12024-03-15", "2024/03-15"}) {
        const std::string text = std::string(before) + written + after;
        EXPECT_EQ(spoken(text, l.code), text) << l.code;
      }
    }
  }
}

// A number inside brackets or quotation marks glued to it is read as it is between blanks, each
// pair of marks in each language, the marks kept where they stood; a mark whose partner is missing,
// on another line, or with no digit between them, and a blank inside the marks, leave the text as
// the grammars read it without them.
TEST(LanguageGrammars, ANumberInsideGluedBracketsIsRead) {
  const struct {
    const char* code;
    const char *before, *after;
    std::vector<std::pair<const char*, const char*>> inside;
  } languages[] = {
      {"de", "Es kostet ", " mehr.", {{"20 €", "zwanzig Euro"}, {"5 Minuten", "fünf Minuten"}, {"1990", "eintausendneunhundertneunzig"}}},
      {"es", "Cuesta ", " más.", {{"20 €", "veinte euros"}, {"5 minutos", "cinco minutos"}}},
      {"fr", "Ça coûte ", " de plus.", {{"20 €", "vingt euros"}, {"5 minutes", "cinq minutes"}}},
      {"it", "Costa ", " in più.", {{"20 €", "venti euro"}, {"5 minuti", "cinque minuti"}}},
      {"hi", "कीमत ", " है", {{"₹20", "बीस रुपये"}, {"5 मिनट", "पाँच मिनट"}}},
  };
  const std::pair<const char*, const char*> marks[] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"\"", "\""},
                                                       {"\u201E", "\u201C"}, {"\u201C", "\u201D"}, {"\u00AB", "\u00BB"},
                                                       {"\u00BB", "\u00AB"}, {"\u2039", "\u203A"}};
  for (const auto& l : languages) {
    for (const auto& [open, close] : marks) {
      for (const auto& [written, said] : l.inside) {
        const std::string text = std::string(l.before) + open + written + close + l.after;
        EXPECT_EQ(spoken(text, l.code), std::string(l.before) + open + said + close + l.after) << l.code << ": " << text;
      }
    }
  }
  const std::pair<const char*, const char*> unpaired[] = {
      {"Es kostet (20 € mehr.", "Es kostet (20 € mehr."},        {"Es kostet 20 €) mehr.", "Es kostet zwanzig €) mehr."},
      {"Es kostet (20\n€) mehr.", "Es kostet (20 €) mehr."},     {"Es kostet ( 20 €) mehr.", "Es kostet ( zwanzig €) mehr."},
      {"Es kostet (zwanzig) mehr.", "Es kostet (zwanzig) mehr."}, {"Es kostet [20 €) mehr.", "Es kostet [20 €) mehr."}};
  for (const auto& [text, said] : unpaired) EXPECT_EQ(spoken(text, "de"), said) << text;
  EXPECT_EQ(spoken("Es kostet (20 €) und (5 Minuten).", "de"), "Es kostet (zwanzig Euro) und (fünf Minuten).");
}

// A German sentence that ends with a unit's abbreviation ends with a stop said too; a measure alone
// or in a phrase keeps the dot to its abbreviation.
TEST(LanguageGrammars, AGermanSentenceEndingInAnAbbreviationKeepsItsStop) {
  const std::pair<const char*, const char*> rows[] = {
      {"Es dauert 2 Std.", "Es dauert zwei Stunden."}, {"Das sind 5 km.", "Das sind fünf Kilometer."},
      {"Über 3 Std.", "Über drei Stunden."},          {"Das kostet 5 Mio.", "Das kostet fünf Millionen."},
      {"2 Std.", "zwei Stunden"},                     {"seit 1 Std.", "seit einer Stunde"},
      {"Es dauert 2 h", "Es dauert zwei Stunden"}};
  for (const auto& [text, said] : rows) EXPECT_EQ(spoken(text, "de"), said) << text;
}

// A no-break, narrow no-break, thin or figure space beside a digit parts the words as a blank does,
// each such space in each language; one between two words stays as typed.
TEST(LanguageGrammars, TypesetSpacesBesideDigitsAreBlanks) {
  const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
      {"fr", "Ça coûte 20", "€.", "Ça coûte vingt euros."},
      {"fr", "Il y a 21", "000 habitants.", "Il y a vingt et un mille habitants."},
      {"fr", "À 10", "h 30.", "À dix heures trente."},
      {"de", "Es sind 5", "km.", "Es sind fünf Kilometer."},
      {"es", "Son 5", "km.", "Son cinco kilómetros."},
      {"it", "Sono 5", "km.", "Sono cinque chilometri."},
      {"en", "It is 5", "km.", "It is five kilometers."},
      {"zh", "5", "km", "五公里"}};
  for (const char* space : {"\u00A0", "\u202F", "\u2009", "\u2007"}) {
    for (const auto& [code, before, after, said] : rows) {
      const std::string text = std::string(before) + space + after;
      EXPECT_EQ(spoken(text, code), said) << code << ": " << text;
    }
    const std::string words = std::string("Bonjour") + space + "!";
    EXPECT_EQ(spoken(words, "fr"), words);
  }
}

TEST(LanguageGrammars, NumbersBeyondTheWordsAreReadDigitByDigit) {
  // Thirteen digits are said; sixteen and leading zeros are spelled.
  EXPECT_EQ(spoken("1000000000000", "de"), "eine Billion");
  EXPECT_EQ(spoken("1234567890123456", "es"), "uno dos tres cuatro cinco seis siete ocho nueve cero uno dos tres cuatro cinco seis");
  EXPECT_EQ(spoken("0042", "fr"), "zéro zéro quatre deux");
  EXPECT_EQ(spoken("10000000000000000", "zh"), "一零零零零零零零零零零零零零零零零");
  EXPECT_EQ(spoken("1200000000005", "zh"), "一万二千亿零五");
  EXPECT_EQ(spoken("9999999999999999", "ja"), "九千九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九");
  EXPECT_EQ(spoken("9,99,99,99,99,999", "hi"),
            "नौ सौ निन्यानवे अरब निन्यानवे करोड़ निन्यानवे लाख निन्यानवे हज़ार नौ सौ निन्यानवे");
  EXPECT_EQ(spoken("1000000000000", "hi"), "एक हज़ार अरब");
}

}  // namespace
// A range with its unit on both sides, glued or after a blank, a sign or letters, says the unit
// once after the second number, as a range before its unit does, in each language but Hindi,
// which says it with each number.
TEST(LanguageGrammars, RangesWithTheUnitOnBothSidesSayItOnce) {
  expectFramed({
      {"de", {{"", ""}, {"Es sind ", "."}, {"Etwa ", ", sagt er"}},
       {{"5 kg-8 kg", "fünf bis acht Kilogramm"}, {"5kg-8kg", "fünf bis acht Kilogramm"}, {"5 %-10 %", "fünf bis zehn Prozent"},
        {"10 min-20 min", "zehn bis zwanzig Minuten"}, {"3 m-5 m", "drei bis fünf Meter"},
        {"20 °C-30 °C", "zwanzig bis dreißig Grad Celsius"}, {"5 kg–8 kg", "fünf bis acht Kilogramm"}}},
      {"es", {{"", ""}, {"Son ", "."}, {"Unos ", ", dice"}},
       {{"5 kg-8 kg", "cinco a ocho kilogramos"}, {"5kg-8kg", "cinco a ocho kilogramos"}, {"5 %-10 %", "cinco a diez por ciento"},
        {"10 min-20 min", "diez a veinte minutos"}, {"3 m-5 m", "tres a cinco metros"}}},
      {"fr", {{"", ""}, {"Il faut ", "."}, {"Environ ", ", dit-il"}},
       {{"5 kg-8 kg", "cinq à huit kilogrammes"}, {"5kg-8kg", "cinq à huit kilogrammes"}, {"5 %-10 %", "cinq à dix pour cent"},
        {"10 min-20 min", "dix à vingt minutes"}, {"3 m-5 m", "trois à cinq mètres"}}},
      {"it", {{"", ""}, {"Sono ", "."}, {"Circa ", ", dice"}},
       {{"5 kg-8 kg", "da cinque a otto chilogrammi"}, {"5kg-8kg", "da cinque a otto chilogrammi"},
        {"5 %-10 %", "da cinque a dieci per cento"}, {"10 min-20 min", "da dieci a venti minuti"}, {"3 m-5 m", "da tre a cinque metri"}}},
      {"hi", {{"", ""}, {"लगभग ", " है।"}}, {{"5 kg-8 kg", "पाँच किलोग्राम से आठ किलोग्राम"}}},
  });
}

// A degree sign after a number is a degree in every language (Spanish and Italian no longer take
// it for an ordinal's raised o), in the singular for one, after a minus; an ordinal's marks and
// the degree sign between an article and a word stay ordinals.
TEST(LanguageGrammars, DegreeSignsAreDegrees) {
  expectFramed({
      {"de", {{"Heute sind es ", "."}, {"Es sind ", ", sagt er"}},
       {{"30°", "dreißig Grad"}, {"1°", "ein Grad"}, {"-5°", "minus fünf Grad"}, {"180°", "einhundertachtzig Grad"}}},
      {"es", {{"Hoy hace ", "."}, {"Un ángulo de ", ", dice"}},
       {{"30°", "treinta grados"}, {"1°", "un grado"}, {"-5°", "menos cinco grados"}, {"180°", "ciento ochenta grados"}}},
      {"fr", {{"Il fait ", "."}, {"Un angle de ", " environ"}},
       {{"30°", "trente degrés"}, {"1°", "un degré"}, {"90°", "quatre-vingt-dix degrés"}, {"-5°", "moins cinq degrés"}}},
      {"it", {{"Oggi ci sono ", "."}, {"Un angolo di ", ", dice"}},
       {{"30°", "trenta gradi"}, {"1°", "un grado"}, {"90°", "novanta gradi"}, {"-5°", "meno cinque gradi"}}},
      {"hi", {{"आज ", " है।"}}, {{"30°", "तीस डिग्री"}, {"1°", "एक डिग्री"}}},
      {"es", {{"", ""}},
       {{"El 1° de mayo.", "El primero de mayo."}, {"El 1º de mayo.", "El primero de mayo."}, {"Hoy hace 30º.", "Hoy hace treinta grados."},
        {"Estamos a 18º.", "Estamos a dieciocho grados."}, {"Un giro de 90º.", "Un giro de noventa grados."}, {"Pasó a 2º.", "Pasó a segundo."},
        {"Quedó 1º.", "Quedó primero."}}},
      {"fr", {{"", ""}}, {{"Ouvert 9h-17h.", "Ouvert neuf heures à dix-sept heures."}}},
      {"it", {{"", ""}}, {{"Il 3° posto.", "Il terzo posto."}}},
  });
}

// The number sign before a number is the word for a number in Spanish, French and Italian, as
// German's "Nr." is, each short form of each, with its capital; before a code's digits it stays
// the word the code is read after.
TEST(LanguageGrammars, NumberSignsAreTheWordForANumber) {
  expectFramed({
      {"fr", {{"Chambre ", "."}, {"", ""}},
       {{"n° 12", "numéro douze"}, {"nº 12", "numéro douze"}, {"n.º 5", "numéro cinq"}, {"n°12", "numéro douze"}}},
      {"fr", {{"", " est libre."}}, {{"N° 5", "Numéro cinq"}}},
      {"es", {{"Habitación ", "."}, {"", ""}},
       {{"nº 12", "número doce"}, {"n.º 5", "número cinco"}, {"n° 5", "número cinco"}, {"núm. 5", "número cinco"}}},
      {"es", {{"", " está libre."}}, {{"Nº 5", "Número cinco"}}},
      {"it", {{"Camera ", "."}, {"", ""}}, {{"n. 12", "numero dodici"}, {"n° 12", "numero dodici"}, {"nº 3", "numero tre"}}},
      {"it", {{"", " è libera."}}, {{"N° 5", "Numero cinque"}}},
      {"de", {{"Zimmer ", "."}}, {{"Nr. 12", "Nummer zwölf"}}},
      {"es", {{"", ""}}, {{"Pedido n.º 12345", "Pedido número uno dos tres cuatro cinco"}}},
  });
}

// A price per unit says its slash as the language's one word for "per" and its unit as a word,
// the sign after the amount or before it, glued or not, with a unit written short or a word of
// time written out.
TEST(LanguageGrammars, PricesPerUnitSayThePerWord) {
  expectFramed({
      {"de", {{"Äpfel ", ""}, {"Es kostet ", "."}},
       {{"2,99 €/kg", "zwei Euro und neunundneunzig Cent pro Kilogramm"}, {"2,99€/kg", "zwei Euro und neunundneunzig Cent pro Kilogramm"},
        {"2 €/100 g", "zwei Euro pro einhundert Gramm"}, {"3 €/10 Stück", "drei Euro pro zehn Stück"},
        {"800 €/Monat", "achthundert Euro pro Monat"}, {"15 €/Stunde", "fünfzehn Euro pro Stunde"}, {"15 $/h", "fünfzehn Dollar pro Stunde"}}},
      {"es", {{"Manzanas ", ""}, {"Cuesta ", "."}},
       {{"2,99 €/kg", "dos euros con noventa y nueve céntimos por kilo"}, {"800 €/mes", "ochocientos euros por mes"},
        {"15 €/h", "quince euros por hora"}}},
      {"fr", {{"Pommes ", ""}, {"Ça coûte ", "."}},
       {{"2,99 €/kg", "deux euros et quatre-vingt-dix-neuf centimes par kilo"}, {"800 €/mois", "huit cents euros par mois"},
        {"2 €/100 g", "deux euros par cent grammes"},
        {"15 €/h", "quinze euros par heure"}}},
      {"it", {{"Mele ", ""}, {"Costa ", "."}},
       {{"2,99 €/kg", "due euro e novantanove centesimi per chilo"}, {"800 €/mese", "ottocento euro per mese"},
        {"15 €/h", "quindici euro per ora"}}},
      {"hi", {{"सेब ", ""}, {"कीमत ", " है।"}},
       {{"₹120/किलो", "एक सौ बीस रुपये प्रति किलो"}, {"₹120/kg", "एक सौ बीस रुपये प्रति किलो"}, {"₹500/घंटा", "पाँच सौ रुपये प्रति घंटा"}}},
  });
}

// A mark glued to a number is no part of it: the ellipsis sign and three dots after it, before
// more words or at the end, and the Spanish opening marks with their closing ones, in each
// language's written side.
TEST(LanguageGrammars, AMarkGluedToANumberIsNoPartOfIt) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Es kostet 3,50 \u20AC", "Es kostet drei Euro und fünfzig Cent"},
      {"fr", "Ça coûte 3,50 \u20AC", "Ça coûte trois euros et cinquante centimes"},
      {"es", "Cuesta 3,50 \u20AC", "Cuesta tres euros con cincuenta céntimos"},
      {"it", "Costa 5 \u20AC", "Costa cinque euro"},
      {"hi", "₹500", "पाँच सौ रुपये"},
      {"de", "Dann 5 Leute", "Dann fünf Leute"},
  };
  for (const auto& [code, text, said] : cases) {
    for (const char* mark : {"\u2026", "...", "\u2026 ja", "\u2026."}) {
      EXPECT_EQ(spoken(std::string(text) + mark, code), std::string(said) + mark) << code << ": " << text << mark;
    }
  }
  EXPECT_EQ(spoken("Dann\u20265 Leute.", "de"), "Dann\u2026fünf Leute.");
  const std::tuple<const char*, const char*> spanish[] = {
      {"5 \u20AC", "cinco euros"}, {"20 %", "veinte por ciento"}, {"3:1", "tres a uno"},
      {"10-15 minutos", "diez a quince minutos"}, {"612 345 678", "seis uno dos tres cuatro cinco seis siete ocho"}};
  for (const auto& [text, said] : spanish) {
    for (const auto& [open, close] : {std::pair{"\u00BF", "?"}, std::pair{"\u00A1", "!"}}) {
      EXPECT_EQ(spoken(std::string(open) + text + close, "es"), std::string(open) + said + close) << text;
    }
  }
}

// A whole number and a half or quarters after it is one amount in each language, with its noun
// (what the spoken side writes for "dos kilos y medio" is said back as that).
TEST(LanguageGrammars, AWholeAndAPartAreOneAmount) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Nimm 2 1/2 kg Mehl.", "Nimm zweieinhalb Kilogramm Mehl."},
      {"de", "Es dauert 1 1/2 Stunden.", "Es dauert eineinhalb Stunden."},
      {"de", "Nimm 2 \u00BD kg.", "Nimm zweieinhalb Kilogramm."},
      {"de", "Nimm 2\u00BD kg Mehl.", "Nimm zweieinhalb Kilogramm Mehl."},
      {"de", "Das sind \u00BE davon.", "Das sind drei Viertel davon."},
      {"fr", "Versez 1\u00BD l d'eau.", "Versez un litre et demi d'eau."},
      {"es", "Es \u00BE del total.", "Es tres cuartos del total."},
      {"it", "Nimm \u00BD tazza.", "Nimm mezza tazza."},
      {"fr", "Ajoutez 2 1/2 kg de farine.", "Ajoutez deux kilogrammes et demi de farine."},
      {"fr", "Ça dure 2 1/2 h.", "Ça dure deux heures et demie."},
      {"es", "2 1/2 kg", "dos kilogramos y medio"},
      {"es", "1 1/2 h", "una hora y media"},
      {"es", "Añade 1 1/2 tazas.", "Añade una coma cinco tazas."},
      {"it", "Dura 1 1/2 h.", "Dura un'ora e mezza."},
      {"it", "Aggiungi 2 1/2 kg di farina.", "Aggiungi due chilogrammi e mezzo di farina."},
  };
  for (const auto& [code, text, said] : cases) EXPECT_EQ(spoken(text, code), said) << code << ": " << text;
}

}  // namespace textnorm::grammars
