#include "textnorm/core/ShortPrice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace textnorm {
namespace {

// The written short price is parted into its whole and its hundredths after each cue of each
// language: a verb of costing (with a word after it that names no currency), a till's copula
// after a demonstrative or opening a sentence, a price's noun and its copula, with up to two
// fillers between; after a copula only the clause's end or a word of each thing's price.
TEST(WrittenShortPrice, EachCueOfEachLanguagePartsTheWholeFromItsHundredths) {
  struct Language {
    const char* code;
    std::vector<std::pair<const char*, const char*>> frames;
    const char *written, *parted;
  };
  const Language languages[] = {
      {"en",
       {{"It costs ", "."}, {"They paid ", " today"}, {"Tickets are ", "."}, {"That's ", " each."}, {"That's just ", "!"},
        {"That'll be ", ", please."}, {"That will be ", "."}, {"The price would be ", "?"}, {"The fare was only ", ";"},
        {"Those are ", " apiece"}, {"That is ", ")"}, {"The bill is ", ""}},
       "12.50", "12 50"},
      {"de",
       {{"Das kostet ", " im Angebot."}, {"Der Preis ist ", "."}, {"Das sind ", "."}, {"Danke. Das sind ", "."},
        {"Sind das ", "?"}, {"Das macht zusammen ", ","}, {"Das Ticket war ", "."}, {"Dies sind ", " jeweils."}},
       "9,99", "9 99"},
      {"es",
       {{"Cuesta ", "."}, {"Son ", "."}, {"Gracias. Son ", "."}, {"El precio es de ", "."}, {"Eso es ", " cada uno."},
        {"Te sale a ", "."}},
       "4,05", "4 05"},
      {"fr",
       {{"Ça coûte ", "."}, {"C'est ", "."}, {"C\u2019est ", "."}, {"Le prix est de ", "."}, {"Le menu est à ", "."},
        {"Ça sera ", " chacun."}},
       "15,90", "15 90"},
  };
  for (const auto& l : languages) {
    for (const auto& [before, after] : l.frames) {
      EXPECT_EQ(with_short_prices_apart(std::string(before) + l.written + after, l.code), std::string(before) + l.parted + after)
          << l.code << ": " << before << l.written << after;
    }
  }
}

// Each member of each language's tables: every noun of a price with its copula, every copula
// after a price's noun, the copulas of now and later after a demonstrative and those of the past
// refused there, every filler after a verb of costing, every word of each thing's price after a
// copula, and every word of a currency or a measure after a verb (kept).
TEST(WrittenShortPrice, EachMemberOfEachTableAsksOrRefuses) {
  struct Language {
    const char* code;
    const char* written;
    const char* parted;
    const char* nounFrame;  // %s: the noun
    const char* nouns;
    const char* copulaFrame;  // %s: the copula
    const char* copulas;
    const char* demonstrativeCopulas;
    const char* pastCopulas;
    const char* fillerFrame;  // %s: the filler
    const char* fillers;
  };
  const Language languages[] = {
      {"en", "12.50", "12 50", "The %s is ", "price prices cost total fare fares fee fees ticket tickets bill rent admission entry menu",
       "The price %s ", "is are was were", "That's|That is|Those are|That'll be|That will be|That would be", "That was|Those were",
       "It costs %s ", "only just now then together altogether"},
      {"de", "9,99", "9 99", "Der %s ist ", "Preis Gesamtpreis Endpreis Betrag Gesamtbetrag Summe Ticket Eintritt Fahrkarte Menü Miete Gebühr",
       "Der Preis %s ", "ist sind wäre wären war waren", "Das ist|Das sind|Dies sind|Das wäre|Das wären", "Das war|Das waren",
       "Das kostet %s ", "zusammen insgesamt dann nur genau jetzt"},
      {"es", "4,05", "4 05", "El %s es ", "precio total importe billete entrada boleto menú tarifa", "El precio %s ",
       "es son será serán sería serían era eran fue fueron", "Eso es|Esto es|Eso son|Eso será|Eso serán|Eso sería|Eso serían",
       "Eso era|Eso eran|Eso fue|Eso fueron", "Cuesta %s ", "en total solo solamente ahora"},
      {"fr", "15,90", "15 90", "Le %s est ", "prix total montant billet ticket entrée menu tarif", "Le prix %s ",
       "est sera serait sont seront était étaient", "C'est|Ça est|Ça sera|Ça serait|Ça sont|Ça seront", "Ça était|Ça étaient",
       "Ça coûte %s ", "au en tout total seulement juste maintenant"},
  };
  const auto split = [](const std::string& all, char mark) {
    std::vector<std::string> parts;
    for (std::size_t at = 0, end = 0; at <= all.size(); at = end + 1) {
      end = std::min(all.find(mark, at), all.size());
      parts.push_back(all.substr(at, end - at));
    }
    return parts;
  };
  const auto framed = [](const char* frame, const std::string& word) {
    std::string text = frame;
    return text.replace(text.find("%s"), 2, word);
  };
  for (const auto& l : languages) {
    const auto expectParted = [&](const std::string& before) {
      EXPECT_EQ(with_short_prices_apart(before + l.written + ".", l.code), before + l.parted + ".") << l.code << ": " << before;
    };
    for (const auto& noun : split(l.nouns, ' ')) expectParted(framed(l.nounFrame, noun));
    for (const auto& copula : split(l.copulas, ' ')) expectParted(framed(l.copulaFrame, copula));
    for (const auto& till : split(l.demonstrativeCopulas, '|')) expectParted(till + " ");
    for (const auto& filler : split(l.fillers, ' ')) expectParted(framed(l.fillerFrame, filler));
    for (const auto& past : split(l.pastCopulas, '|')) {
      const std::string written = past + " " + l.written + ".";
      EXPECT_EQ(with_short_prices_apart(written, l.code), written) << l.code << ": " << written;
    }
  }
  for (const char* each : {"each", "apiece", "je", "jeweils", "chacun", "chacune", "cada"}) {
    EXPECT_EQ(with_short_prices_apart(std::string("Das sind 9,99 ") + each + ".", "de"), std::string("Das sind 9 99 ") + each + ".") << each;
  }
  for (const std::string named :
       {"euro", "Euros", "cent", "cents", "dollar", "dollars", "dólar", "dólares", "pound", "pounds", "pence", "Pfund", "libra", "libras",
        "livre", "livres", "franc", "francs", "Franken", "franco", "francos", "peso", "pesos", "Yen", "yens", "yenes", "rupee", "rupees",
        "Rupie", "Rupien", "roupie", "roupies", "rupia", "rupias", "Won", "wons", "wones", "Prozent", "percent", "por", "pour", "per",
        "pro", "%", "€", "$", "£", "¥", "₹", "₩", "CHF", "JPY"}) {
    const std::string written = "Das kostet 4,99 " + named + ".";
    EXPECT_EQ(with_short_prices_apart(written, "de"), written) << named;
  }
}

// No cue, a cue that asks for none (a copula of the past after a demonstrative, "it is", "es"
// opening the text, a cue three words back), a unit, a currency or its code after the amount,
// after a copula any word but one of each thing's price, hundredths of two zeros, a third
// decimal, a whole of three digits or led by a zero, and a digit after a closing mark keep the text.
TEST(WrittenShortPrice, OtherAmountsKeepTheirDecimal) {
  const std::pair<const char*, const char*> kept[] = {
      {"en", "It is 3.14."},         {"en", "The ratio is 1.50."},      {"en", "That was 4.99."},
      {"en", "That's 2.50 miles."},  {"en", "Tickets are 12.00."},      {"en", "It costs $1.50."},
      {"en", "It costs 1.50 dollars."}, {"en", "It costs 1.505."},     {"en", "It costs 100.50."},
      {"en", "It costs 01.50."},     {"en", "It's 4.99."},              {"en", "This is 4.99."},
      {"en", "That'd be 4.99."},     {"en", "Will be 4.99."},          {"en", "They were 4.99."},
      {"de", "Der Wert ist 2,50."},  {"de", "Das war 9,99."},           {"de", "Das sind 2,50 Meter."},
      {"de", "Das kostet 4,99 CHF."}, {"de", "Das kostet 4,99 ₹."},     {"de", "Der Preis ist 9,00."},
      {"de", "Das kostet jetzt dann nur 4,99."}, {"de", "Das kostet 4,99.5"}, {"de", "Die Temperatur ist 9,99."},
      {"es", "Es 12,50."},           {"es", "Son 12,50 metros."},       {"es", "Los niños son 12,50."},
      {"fr", "C'est 12,50 kg."},     {"fr", "Il est à 12,50."},         {"fr", "c 'est 12,50."},
      {"it", "Costa 12,50."},          {"fr", "Pi, c'est 3,14."},        {"en", "Pi, that's 3.14."},
      {"de", "Pi, das sind 3,14."},   {"de", "Und das sind 3,14."},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_short_prices_apart(written, language), written) << language << ": " << written;
  // After a verb of costing or making too, a sign or a word of measure makes a measure.
  const std::pair<const char*, const char*> measures[] = {
      {"fr", "Il fait 1,80 m."},     {"fr", "La pièce fait 12,50 m²."}, {"fr", "Le colis fait 2,30 kg."},
      {"fr", "Ça fait 2,50 km."},    {"fr", "Ça fait 2,50 mètres."},    {"de", "Das macht 2,50 kg."},
      {"de", "Das macht 2,50 Meter."}, {"de", "Es kostet 4,99 %."},     {"en", "It costs 2.50 m."},
      {"en", "It costs 2.50 meters."}, {"es", "Cuesta 2,50 litros."},   {"es", "Vale 1,50 h."},
  };
  for (const auto& [language, written] : measures) EXPECT_EQ(with_short_prices_apart(written, language), written) << language << ": " << written;
}

}  // namespace
}  // namespace textnorm
