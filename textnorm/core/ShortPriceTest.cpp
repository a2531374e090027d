#include "textnorm/core/ShortPrice.h"

#include <gtest/gtest.h>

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
      {"it", "Costa 12,50."},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_short_prices_apart(written, language), written) << language << ": " << written;
}

}  // namespace
}  // namespace textnorm
