#include "textnorm/pipelines/SpelledCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace textnorm::fst {
namespace {

// The digits after a code's name, from three digits to twelve, with the marks that close them;
// two and thirteen digits, digits that go on into letters or a decimal, a name two words back and
// a language without the pass keep the text.
TEST(SpelledCodes, DigitsAfterACodesNameAreItsDigitWords) {
  const std::pair<const char*, const char*> german[] = {
      {"PLZ 101", "PLZ eins null eins"},
      {"PLZ 123456789012", "PLZ eins zwei drei vier fünf sechs sieben acht neun null eins zwei"},
      {"PLZ 12", "PLZ 12"},
      {"PLZ 1234567890123", "PLZ 1234567890123"},
      {"Die PLZ ist 10115.", "Die PLZ ist eins null eins eins fünf."},
      {"PLZ: 10115, Berlin", "PLZ: eins null eins eins fünf, Berlin"},
      {"(PLZ 10115) Berlin", "(PLZ eins null eins eins fünf) Berlin"},
      {"PLZ  10115 Berlin", "PLZ  eins null eins eins fünf Berlin"},
      {"PIN lautet 0000!", "PIN lautet null null null null!"},
      {"PLZ 10115a", "PLZ 10115a"},
      {"PIN 12,50", "PIN 12,50"},
      {"PLZ ist nicht 10115", "PLZ ist nicht 10115"},
      {"10115", "10115"},
      {"Die Zahl 10115", "Die Zahl 10115"},
      {"Ruf die 110 an.", "Ruf die eins eins null an."},
      {"Bitte wähle die 112!", "Bitte wähle die eins eins zwei!"},
      {"Notruf: 112", "Notruf: eins eins zwei"},
      {"Ich sah die 110 Leute", "Ich sah die 110 Leute"},
      {"Ruf 110 an", "Ruf 110 an"},
      {"Wähl die 0800 123456", "Wähl die 0800 123456"},
  };
  for (const auto& [written, said] : german) EXPECT_EQ(with_spelled_codes(written, "de"), said) << written;
  const std::tuple<const char*, const char*, const char*> others[] = {
      {"es", "código postal 28001", "código postal dos ocho cero cero uno"},
      {"es", "postal 28001", "postal 28001"},
      {"fr", "code secret 9876", "code secret neuf huit sept six"},
      {"fr", "le secret 9876", "le secret 9876"},
      {"fr", "Code PIN : 1234", "Code PIN : un deux trois quatre"},
      {"fr", "Code : 1234", "Code : un deux trois quatre"},
      {"it", "codice postale 00100 e CAP 20121", "codice postale zero zero uno zero zero e CAP due zero uno due uno"},
      {"hi", "पिन 5678", "पिन पाँच छह सात आठ"},
      {"en", "PIN 1234", "PIN 1234"},
      {"zh", "PIN 1234", "PIN 1234"},
  };
  for (const auto& [language, written, said] : others) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
}

// Groups of digits joined by dashes with a group of three digits or more led by a zero, or after a
// code's name, are said group by group, a pause between them, in each language, in each frame; a
// date, groups with no zero first and no name, a group past eight digits or of letters keep the
// text.
TEST(SpelledCodes, DashedGroupsOfACodeAreSaidGroupByGroup) {
  struct Language {
    std::string code, name, zero, two, four, one;
  };
  const Language languages[] = {{"de", "PLZ", "null", "zwei", "vier", "eins"},     {"es", "código", "cero", "dos", "cuatro", "uno"},
                                {"fr", "code", "zéro", "deux", "quatre", "un"},    {"it", "codice", "zero", "due", "quattro", "uno"},
                                {"hi", "पिन", "शून्य", "दो", "चार", "एक"}};
  const std::pair<std::string, std::string> frames[] = {{"", ""}, {"Nr. ", " ist"}, {"x ", ","}, {"x ", "."}};
  for (const auto& l : languages) {
    const std::string said = l.two + " " + l.zero + " " + l.two + " " + l.four + ", " + l.zero + " " + l.zero + " " + l.zero + " " + l.one;
    for (const auto& [before, after] : frames) {
      EXPECT_EQ(with_spelled_codes(before + "2024-0001" + after, l.code), before + said + after) << l.code << before;
    }
    EXPECT_EQ(with_spelled_codes(l.name + " 24-1", l.code), l.name + " " + l.two + " " + l.four + ", " + l.one) << l.code;
    EXPECT_EQ(with_spelled_codes("0-012", l.code), l.zero + ", " + l.zero + " " + l.one + " " + l.two) << l.code;
    EXPECT_EQ(with_spelled_codes(l.name + " 02-4", l.code), l.name + " 02-4") << l.code;
    // A first group led by a zero is a telephone's area code.
    for (const std::string kept : {"2024-01-05", "24-1", "3-5", "2024-05", "123456789-0123", "2024-00a1", "-0001", "2024--0001",
                                   "030-1234567", "0123-45"}) {
      EXPECT_EQ(with_spelled_codes(kept, l.code), kept) << l.code << ": " << kept;
    }
  }
  EXPECT_EQ(with_spelled_codes("2024-0001", "zh"), "2024-0001");
}

// A name that is the subject of its clause names the code after the clause's join with up to four
// words between them, in each language; five words, a word that ends or joins a clause between,
// or no join right before the number keep the text.
TEST(SpelledCodes, TheClausesSubjectNamesTheCodeAfterItsJoin) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Die PIN für deine neue Karte ist 1234.", "Die PIN für deine neue Karte ist eins zwei drei vier."},
      {"de", "Die PIN für deine neue Karte lautet: 1234", "Die PIN für deine neue Karte lautet: eins zwei drei vier"},
      {"de", "Die PLZ von Berlin ist 10115.", "Die PLZ von Berlin ist eins null eins eins fünf."},
      {"de", "Die Kundennummer deines Kontos ist 4711.", "Die Kundennummer deines Kontos ist vier sieben eins eins."},
      {"de", "Die PIN für deine ganz neue Karte ist 1234.", "Die PIN für deine ganz neue Karte ist 1234."},
      {"de", "Die PIN für deine neue Karte 1234", "Die PIN für deine neue Karte 1234"},
      {"de", "Die PIN ist falsch, die Zahl ist 1234.", "Die PIN ist falsch, die Zahl ist 1234."},
      {"de", "Der Code ist alt und die Zahl ist 1990.", "Der Code ist alt und die Zahl ist 1990."},
      {"de", "Der Code blieb gleich oder der Preis ist 1990.", "Der Code blieb gleich oder der Preis ist 1990."},
      // A mark that ends the word before parts them too.
      {"de", "Der Code hier, der Preis ist 1990.", "Der Code hier, der Preis ist 1990."},
      {"de", "Der Code hier; der Preis ist 1990.", "Der Code hier; der Preis ist 1990."},
      {"de", "Der Code (hier) der Preis ist 1990.", "Der Code (hier) der Preis ist 1990."},
      {"es", "El código que necesitas es 4417.", "El código que necesitas es cuatro cuatro uno siete."},
      {"es", "El código postal de la oficina es 28013.", "El código postal de la oficina es dos ocho cero uno tres."},
      {"es", "El código es malo y el precio es 4417.", "El código es malo y el precio es 4417."},
      {"es", "El código aquí, el precio es 4417.", "El código aquí, el precio es 4417."},
      {"fr", "Le code dont tu as besoin est 4417.", "Le code dont tu as besoin est quatre quatre un sept."},
      {"fr", "Le code est faux et le prix est 4417.", "Le code est faux et le prix est 4417."},
      {"it", "Il codice che ti serve è 4417.", "Il codice che ti serve è quattro quattro uno sette."},
      {"it", "Il codice è vecchio ma il numero è 4417.", "Il codice è vecchio ma il numero è 4417."},
  };
  for (const auto& [language, written, said] : cases) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
}

// An account number after "IBAN" is said character by character, its capitals as they are, in
// each language and frame; fewer than fifteen characters, a group of five, a small letter or a
// first group of no country and check digits keep the text.
TEST(SpelledCodes, AnIbanIsSaidCharacterByCharacter) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "IBAN DE89 3704 0044 0532 0130 00", "IBAN D E acht neun drei sieben null vier null null vier vier null fünf drei zwei null eins drei null null null"},
      {"de", "Meine IBAN: DE89 3704 0044 0532 0130 00.", "Meine IBAN: D E acht neun drei sieben null vier null null vier vier null fünf drei zwei null eins drei null null null."},
      {"es", "(IBAN ES91 2100 0418 4502 0005 1332), gracias", "(IBAN E S nueve uno dos uno cero cero cero cuatro uno ocho cuatro cinco cero dos cero cero cero cinco uno tres tres dos), gracias"},
      {"it", "iban IT60 X054 2811 1010 0000 0123 456", "iban I T sei zero X zero cinque quattro due otto uno uno uno zero uno zero zero zero zero zero zero uno due tre quattro cinque sei"},
      {"fr", "IBAN NO93 8601 1117 947", "IBAN N O neuf trois huit six zéro un un un un sept neuf quatre sept"},
      {"fr", "IBAN NO93 8601 1117 94", "IBAN NO93 8601 1117 94"},
      {"de", "IBAN DE89 37040 0440 5320 1300", "IBAN DE89 37040 0440 5320 1300"},
      {"de", "IBAN De89 3704 0044 0532 0130 00", "IBAN De89 3704 0044 0532 0130 00"},
      {"de", "IBAN 1289 3704 0044 0532 0130 00", "IBAN 1289 3704 0044 0532 0130 00"},
      {"de", "Konto DE89 3704 0044 0532 0130 00", "Konto DE89 3704 0044 0532 0130 00"},
      {"de", "IBAN CZ65 0800 0000 1920", "IBAN C Z sechs fünf null acht null null null null null null eins neun zwei null"},
      {"de", "IBAN AZ65 0800 0000 192Z", "IBAN A Z sechs fünf null acht null null null null null null eins neun zwei Z"},
      // Thirty-four characters at most.
      {"it", "IBAN IT00 0000 0000 0000 0000 0000 0000 0000 00", "IBAN I T zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero"},
      {"it", "IBAN IT00 0000 0000 0000 0000 0000 0000 0000 000", "IBAN IT00 0000 0000 0000 0000 0000 0000 0000 000"},
  };
  for (const auto& [language, written, said] : cases) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
}

// The number of a customer, an order, an invoice, a reference, a ticket or a booking: each way a
// language names one (the kind glued to the word for a number, the kind then the word or its short
// form, the word, "of" and the kind) in each frame, the short form written out; the kind or the
// word for a number alone, and a count before a noun, keep the text.
TEST(SpelledCodes, TheNumberOfAnOrderOrACustomerIsACode) {
  struct Frame {
    const char *before, *after;
  };
  const Frame frames[] = {{"", " fehlt."}, {"Bitte ", " angeben."}, {"(", ")"}, {"Es war ", "."}};
  const std::tuple<const char*, const char*, const char*, const char*> names[] = {
      {"de", "Kundennummer", "Kundennummer", "4711"},     {"de", "Die Bestellnummer ist", "Die Bestellnummer ist", "4711"},
      {"de", "Rechnungsnummer:", "Rechnungsnummer:", "2024001"}, {"de", "Buchungsnummer lautet", "Buchungsnummer lautet", "4711"},
      {"de", "Kunden-Nr.", "Kunden-Nr.", "4711"},         {"de", "Rechnung Nr.", "Rechnung Nummer", "4711"},
      {"de", "Ticketnummer", "Ticketnummer", "4711"},     {"de", "Referenz", "Referenz", "4711"},
      {"es", "Pedido n.º", "Pedido número", "12345"},     {"es", "factura nº", "factura número", "12345"},
      {"es", "el número de pedido es", "el número de pedido es", "12345"}, {"es", "número de cliente:", "número de cliente:", "12345"},
      {"es", "la reserva n°", "la reserva número", "12345"}, {"es", "Referencia", "Referencia", "12345"},
      {"fr", "Commande n°", "Commande numéro", "12345"},  {"fr", "le numéro de commande est", "le numéro de commande est", "12345"},
      {"fr", "numéro client", "numéro client", "12345"},  {"fr", "facture nº", "facture numéro", "12345"},
      {"fr", "le billet n°", "le billet numéro", "12345"}, {"it", "Ordine n.", "Ordine numero", "12345"},
      {"it", "il numero d'ordine è", "il numero d'ordine è", "12345"}, {"it", "numero di prenotazione", "numero di prenotazione", "12345"},
      {"it", "fattura nr.", "fattura numero", "12345"},
  };
  const std::map<std::string, std::string> said = {{"4711", "vier sieben eins eins"},
                                                   {"2024001", "zwei null zwei vier null null eins"}};
  const std::map<std::string, std::map<std::string, std::string>> spelled = {
      {"es", {{"12345", "uno dos tres cuatro cinco"}}}, {"fr", {{"12345", "un deux trois quatre cinq"}}},
      {"it", {{"12345", "uno due tre quattro cinque"}}}};
  for (const auto& [language, name, nameSaid, digits] : names) {
    const std::string digitsSaid = std::string(language) == "de" ? said.at(digits) : spelled.at(language).at(digits);
    for (const auto& frame : frames) {
      const std::string written = std::string(frame.before) + name + " " + digits + frame.after;
      EXPECT_EQ(with_spelled_codes(written, language), std::string(frame.before) + nameSaid + " " + digitsSaid + frame.after)
          << language << ": " << written;
    }
  }
  const std::pair<const char*, const char*> kept[] = {
      {"de", "Ich kaufe 4711 Rosen."}, {"de", "Die Bestellung 4711 kam."}, {"de", "Nummer 4711"},
      {"de", "Die Rechnung über 4711 Euro."}, {"es", "El pedido de 12345 euros."}, {"es", "Pedido n.º 12"},
      {"es", "número 12345"}, {"fr", "La commande de 12345 euros."}, {"fr", "le numéro 12345"},
      {"it", "Un ordine di 12345 pezzi."},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_spelled_codes(written, language), written) << language << ": " << written;
}

// Five digits that open the text, a line, or follow a comma, before one word with a capital that
// ends its line or stands before a comma, are the postal code of an address's town, in each
// language that writes the code before the town and each frame of an address; a count that goes
// on into its sentence, another length, a town in small letters or a word of more digits or
// marks after the code keep the text, as does a language that writes the code after the town. In
// a sentence each preposition of a place before the code makes it one where the town is no noun
// the number counts and the number no round thousands.
TEST(SpelledCodes, FiveDigitsBeforeATownOpeningTheLineAreItsPostalCode) {
  struct Town {
    const char *language, *code, *said, *town;
  };
  const Town towns[] = {{"de", "80331", "acht null drei drei eins", "München"},
                        {"es", "28013", "dos ocho cero uno tres", "Madrid"},
                        {"fr", "13008", "un trois zéro zéro huit", "Marseille"},
                        {"it", "20121", "due zero uno due uno", "Milano"}};
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"Musterstraße 1, ", ""}, {"", ", Europa"}, {"Herrn Meier\n", ""}, {"", "\nGermany"}, {"Bahnhof 3,\n", ""},
      {"Firma XY, ", "."}, {"", "."}};
  for (const auto& t : towns) {
    for (const auto& [before, after] : frames) {
      const std::string written = std::string(before) + t.code + " " + t.town + after;
      EXPECT_EQ(with_spelled_codes(written, t.language), std::string(before) + t.said + " " + t.town + after) << t.language << ": " << written;
    }
  }
  // In a sentence after a preposition of a place, before a town's name that is no noun the
  // number counts.
  const std::tuple<const char*, const char*, const char*> sentences[] = {
      {"de", "Wir wohnen in 20095 Hamburg.", "Wir wohnen in zwei null null neun fünf Hamburg."},
      {"de", "Ich ziehe nach 20095 Hamburg und", "Ich ziehe nach zwei null null neun fünf Hamburg und"},
      {"de", "In 80331 München und 80333 München.", "In acht null drei drei eins München und acht null drei drei drei München."},
      {"fr", "Il habite 69001 Lyon et 75015 Paris.", "Il habite six neuf zéro zéro un Lyon et sept cinq zéro un cinq Paris."},
      {"de", "Post aus 70173 Stuttgart!", "Post aus sieben null eins sieben drei Stuttgart!"},
      {"fr", "Il habite à 69001 Lyon.", "Il habite à six neuf zéro zéro un Lyon."},
      {"fr", "Envoyez-le à 13001 Marseille", "Envoyez-le à un trois zéro zéro un Marseille"},
      {"fr", "près de 75015 Paris", "près de sept cinq zéro un cinq Paris"},
      {"fr", "Il vit en 75015 Paris", "Il vit en sept cinq zéro un cinq Paris"},
      {"es", "Vivo en 41004 Sevilla.", "Vivo en cuatro uno cero cero cuatro Sevilla."},
      {"es", "Envíalo a 28013 Madrid", "Envíalo a dos ocho cero uno tres Madrid"},
      {"es", "Llegó de 08001 Barcelona", "Llegó de cero ocho cero cero uno Barcelona"},
      {"it", "Abito a 50122 Firenze.", "Abito a cinque zero uno due due Firenze."},
      {"it", "Vivo in 20121 Milano", "Vivo in due zero uno due uno Milano"},
      {"it", "Arriva da 00184 Roma", "Arriva da zero zero uno otto quattro Roma"},
      {"it", "Parte di 00184 Roma", "Parte di zero zero uno otto quattro Roma"},
  };
  for (const auto& [language, written, said] : sentences) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
  // A town that ends as a plural noun does ("München", "Köln", "Bremen") where the clause or the
  // address ends after it, and a town after a French verb of living that takes no preposition.
  const std::pair<const char*, const char*> clauses[] = {
      {"Wir wohnen in ", "."}, {"Sie lebt in ", " und er in Berlin."}, {"Firma XY, ", "."}, {"Post aus ", ", danke"}};
  for (const char* town : {"München", "Köln", "Bremen", "Kiel", "Hamburg"}) {
    for (const auto& [before, after] : clauses) {
      const std::string written = std::string(before) + "80331 " + town + after;
      EXPECT_EQ(with_spelled_codes(written, "de"), std::string(before) + "acht null drei drei eins " + town + after) << written;
    }
  }
  for (const char* verb : {"habite", "vit", "habitent", "réside"}) {
    for (const char* town : {"Lyon", "Paris"}) {
      const std::string before = std::string("Il ") + verb + " ";
      EXPECT_EQ(with_spelled_codes(before + "69001 " + town + ".", "fr"), before + "six neuf zéro zéro un " + town + ".") << verb << " " << town;
    }
  }
  const std::pair<const char*, const char*> kept[] = {
      {"de", "10000 Menschen kamen."}, {"de", "Ja, 10000 Menschen kamen."}, {"de", "Es kamen 10000 Menschen"},
      {"de", "in 10000 Metern Höhe"}, {"de", "nach 20000 Schritten."}, {"de", "aus 50000 Gründe"}, {"de", "in 30000 Fuß Höhe"},
      {"de", "in 12345 Fuß Höhe"}, {"de", "Wir wohnen mit 20095 Hamburg"}, {"de", "Wir wohnen in 20095 hamburg"},
      {"de", "in 20095 H4"}, {"fr", "à 69000 Lyon"}, {"fr", "à 69001 lyon"}, {"es", "Vivo en 41004 casas"},
      {"de", "8033 München"}, {"de", "803310 München"}, {"de", "80331 münchen"},
      {"de", "nach 42195 Metern ins Ziel"}, {"de", "in 12300 Metern."}, {"de", "in 12345 Jahren."}, {"de", "in 12345 Metern gab es"},
      {"de", "Wir wohnen in 80331 München seit\nJahren"},
      {"de", "Sie kamen mit 20095 Hamburgern und 80333 Münchnern"},
      {"fr", "Il habite 69000 Lyon"}, {"fr", "Il mange 69001 Pommes"}, {"de", "80331 A4"}, {"de", "80331, München"}, {"es", "Son 28013 Personas más"},
      {"hi", "110001 दिल्ली"}, {"en", "80331 Munich"},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_spelled_codes(written, language), written) << language << ": " << written;
}

// Ten or eleven digits in one run are said digit by digit in each language, alone and in a
// sentence, with the marks that close them; nine and twelve digits, a leading zero (which the
// grammars read as a telephone number), a round number, a noun the run counts and Italian, which
// reads runs by their shape, keep the text.
// Capitals glued to digits after a code's name (a flight's) are said as one word and the digits one
// by one in each language; the same word with no name, more capitals or digits, or a letter after
// the digits keeps the text.
TEST(SpelledCodes, CapitalsGluedToDigitsAfterACodesNameAreSaidOneByOne) {
  const std::tuple<const char*, const char*, const char*> lines[] = {
      {"de", "Flug LH400 startet.", "Flug LH vier null null startet."},
      {"de", "Die Flugnummer ist LH4711.", "Die Flugnummer ist LH vier sieben eins eins."},
      {"de", "Flug X3 fällt aus", "Flug X drei fällt aus"},
      {"fr", "Vol AF1234.", "Vol AF un deux trois quatre."},
      {"es", "Vuelo IB3456.", "Vuelo IB tres cuatro cinco seis."},
      {"it", "Il volo AZ610 parte", "Il volo AZ sei uno zero parte"},
  };
  for (const auto& [language, written, said] : lines) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
  const std::pair<const char*, const char*> kept[] = {
      {"de", "Das LH400 startet."}, {"de", "Flug LH40000"}, {"de", "Flug LHXY400"}, {"de", "Flug LH400a"}, {"de", "Flug Lh400"},
      {"en", "Flight BA283"},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_spelled_codes(written, language), written) << language << ": " << written;
}

// A zero-led area code before a slash, glued or alone, and the line in groups of two to four
// digits after it are a telephone number: the area code, a pause and the line digit by digit. One
// group after a glued slash, a line too short or too long, a code led by no zero keep the text.
TEST(SpelledCodes, AnAreaCodeBeforeASlashAndGroupsIsATelephoneNumber) {
  const std::tuple<const char*, const char*, const char*> lines[] = {
      {"de", "Gratis: 0800 / 123 456.", "Gratis: null acht null null, eins zwei drei vier fünf sechs."},
      {"de", "Tel. 089/ 12 34 56", "Tel. null acht neun, eins zwei drei vier fünf sechs"},
      {"de", "Ruf 030 / 1234 an", "Ruf null drei null, eins zwei drei vier an"},
      {"es", "Llame al 091 / 12 34", "Llame al cero nueve uno, uno dos tres cuatro"},
  };
  for (const auto& [language, written, said] : lines) EXPECT_EQ(with_spelled_codes(written, language), said) << language << ": " << written;
  const std::pair<const char*, const char*> kept[] = {
      {"de", "030/ 1234"}, {"de", "0800 / 12 Leute"}, {"de", "0800 / 123 456 789 12"}, {"de", "800 / 123 456"}, {"de", "0800 123 456"},
      {"de", "0800 / 1 234"}, {"de", "0800 / 12345 67"},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_spelled_codes(written, language), written) << language << ": " << written;
}

TEST(SpelledCodes, TenOrElevenDigitsInOneRunAreSaidDigitByDigit) {
  const std::tuple<const char*, const char*, const char*> runs[] = {
      {"de", "3331234567", "drei drei drei eins zwei drei vier fünf sechs sieben"},
      {"de", "13912345678", "eins drei neun eins zwei drei vier fünf sechs sieben acht"},
      {"es", "13912345678", "uno tres nueve uno dos tres cuatro cinco seis siete ocho"},
      {"fr", "3331234567", "trois trois trois un deux trois quatre cinq six sept"},
      {"hi", "3331234567", "तीन तीन तीन एक दो तीन चार पाँच छह सात"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"A: ", "."}, {"", ", bitte"}, {"", " ist es."}, {"A:\t", "\r\n"}};
  const std::pair<const char*, const char*> hindiFrames[] = {{"", ""}, {"मुझे ", " पर कॉल करो।"}, {"नंबर ", " है।"}};
  for (const auto& [language, digits, said] : runs) {
    for (const auto& [before, after] : std::string(language) == "hi" ? std::vector(std::begin(hindiFrames), std::end(hindiFrames))
                                                                      : std::vector(std::begin(frames), std::end(frames))) {
      const std::string written = std::string(before) + digits + after;
      EXPECT_EQ(with_spelled_codes(written, language), std::string(before) + said + after) << language << ": " << written;
    }
  }
  const std::pair<const char*, const char*> kept[] = {
      {"de", "333123456"}, {"de", "333123456789"}, {"de", "0301234567"}, {"de", "Es kamen 3331234567 Besucher."}, {"de", "Es kamen 3331234567 Leute."},
      {"de", "Es kamen 3331234567 Gäste."},
      {"es", "Hay 13912345678 personas"}, {"fr", "Il y a 3331234567 habitants."}, {"en", "3331234567"},
      {"hi", "कुल 9876543210 रुपये थे"}, {"de", "2000000000"}, {"fr", "Il y a 13000000000 étoiles"}, {"it", "33312345678"},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_spelled_codes(written, language), written) << language << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
