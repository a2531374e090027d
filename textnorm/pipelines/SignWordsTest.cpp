#include "textnorm/pipelines/SignWords.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>

namespace textnorm::fst {
namespace {

// A degree sign after a number is said with the language's word, in the singular for one (and in
// French below two), after a sign; before a scale's letter, before a digit (an arc's minutes) or
// with no number before it, it stays; in Spanish and Italian it is an ordinal's after an article
// with a word after it, and a degree without the article or without the word.
TEST(SignWords, DegreeSignsAreSaidAsTheLanguagesWord) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Heute sind es 30°.", "Heute sind es 30 Grad."},
      {"de", "Es sind 1° und -5°", "Es sind 1 Grad und -5 Grad"},
      {"es", "Hoy hace 30°.", "Hoy hace 30 grados."},
      {"es", "Hace 1°, luego 2,5°", "Hace 1 grado, luego 2,5 grados"},
      {"es", "Hace -1°", "Hace -1 grado"},
      {"es", "El 1° de mayo.", "El 1° de mayo."},
      {"es", "el 1°.", "el 1 grado."},
      {"es", "ángulo 1° de", "ángulo 1 grado de"},
      {"es", "Hoy hace 30º.", "Hoy hace 30 grados."},
      {"es", "Hacía 1º y hará 2º, hizo 3º, haría 4º", "Hacía 1 grado y hará 2 grados, hizo 3 grados, haría 4 grados"},
      {"es", "Quedó 1º. El 2º premio.", "Quedó 1º. El 2º premio."},
      {"es", "Estamos a 18º, gire 90º, un giro de 180º y una temperatura de 5º", "Estamos a 18 grados, gire 90 grados, un giro de 180 grados y una temperatura de 5 grados"},
      {"es", "Pasó a 2º. Subió de 3º a 1º", "Pasó a 2º. Subió de 3º a 1º"},
      {"es", "gira 1º, giró 2º, girar 3º, estábamos a 4º, estaremos a 5º", "gira 1 grado, giró 2 grados, girar 3 grados, estábamos a 4 grados, estaremos a 5 grados"},
      {"es", "un ángulo de 6º, una inclinación de 7º, una rotación de 8º", "un ángulo de 6 grados, una inclinación de 7 grados, una rotación de 8 grados"},
      {"es", "Hace ,1° y hace.1°", "Hace ,1 grado y hace.1 grado"},
      {"it", "Fa 30º", "Fa 30º"},
      {"fr", "Un angle de 90°.", "Un angle de 90 degrés."},
      {"fr", "Il fait 1,5° et 0° puis 2°", "Il fait 1,5 degré et 0 degré puis 2 degrés"},
      {"it", "Oggi ci sono 30°.", "Oggi ci sono 30 gradi."},
      {"it", "Il 3° posto e l'1° premio", "Il 3° posto e l'1° premio"},
      {"it", "Sono 3° e l'1°.", "Sono 3 gradi e l'1 grado."},
      {"it", "Gira di 1° a destra", "Gira di 1 grado a destra"},
      {"hi", "आज 30° है।", "आज 30 डिग्री है।"},
      {"de", "Es sind 30°C und 30 °F.", "Es sind 30°C und 30 °F."},
      {"de", "Winkel 30°15'", "Winkel 30°15'"},
      {"de", "Zeichen ° allein", "Zeichen ° allein"},
      {"en", "It is 30°.", "It is 30°."},
      {"zh", "45°", "45°"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_degree_signs_said(written, code), said) << code << ": " << written;
}

// Each short form of the word for a number of each language, before a number after a blank or
// glued, with its capital; before no number, inside a word, and in German or English it stays.
TEST(SignWords, NumberSignsBeforeANumberAreTheWordForANumber) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"fr", "Chambre n° 12.", "Chambre numéro 12."},
      {"fr", "N° 5", "Numéro 5"},
      {"fr", "nº 5, n.° 6 et n.º 7", "numéro 5, numéro 6 et numéro 7"},
      {"fr", "(n°12)", "(numéro 12)"},
      {"es", "Habitación nº 12.", "Habitación número 12."},
      {"es", "n.º 5, n° 6, n.° 7 y núm. 8", "número 5, número 6, número 7 y número 8"},
      {"es", "Nº 5 y N.º 6", "Número 5 y Número 6"},
      {"es", "El 1º de mayo", "El 1º de mayo"},
      {"it", "n. 12 e N° 5", "numero 12 e Numero 5"},
      {"it", "nº 3, nr. 4 e n°5", "numero 3, numero 4 e numero 5"},
      {"fr", "le n° de la chambre", "le n° de la chambre"},
      {"fr", "un° 5", "un° 5"},
      {"it", "n. uno", "n. uno"},
      {"de", "Nr. 12", "Nr. 12"},
      {"en", "No. 1", "No. 1"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_number_signs_said(written, code), said) << code << ": " << written;
}

// Every unit written short of each language after a currency's slash, with the word each says it.
TEST(SignWords, EveryUnitOfAPriceIsSaidAfterThePerWord) {
  const char* const signs[] = {"kg", "g", "l", "ml", "m", "km", "m²", "qm", "h", "Std.", "min", "t", "kWh", "Stück", "Stk."};
  const std::pair<const char*, std::array<const char*, 15>> languages[] = {
      {"de", {"pro Kilogramm", "pro Gramm", "pro Liter", "pro Milliliter", "pro Meter", "pro Kilometer", "pro Quadratmeter", "pro Quadratmeter",
              "pro Stunde", "pro Stunde", "pro Minute", "pro Tonne", "pro Kilowattstunde", "pro Stück", "pro Stück"}},
      {"es", {"por kilo", "por gramo", "por litro", "por mililitro", "por metro", "por kilómetro", "por metro cuadrado", "por metro cuadrado",
              "por hora", "por hora", "por minuto", "por tonelada", "por kilovatio hora", "por pieza", "por pieza"}},
      {"fr", {"par kilo", "par gramme", "par litre", "par millilitre", "par mètre", "par kilomètre", "par mètre carré", "par mètre carré",
              "par heure", "par heure", "par minute", "par tonne", "par kilowattheure", "par pièce", "par pièce"}},
      {"it", {"per chilo", "per grammo", "per litro", "per millilitro", "per metro", "per chilometro", "per metro quadrato", "per metro quadrato",
              "per ora", "per ora", "per minuto", "per tonnellata", "per chilowattora", "per pezzo", "per pezzo"}},
      {"hi", {"प्रति किलो", "प्रति ग्राम", "प्रति लीटर", "प्रति मिलीलीटर", "प्रति मीटर", "प्रति किलोमीटर", "प्रति वर्ग मीटर", "प्रति वर्ग मीटर",
              "प्रति घंटा", "प्रति घंटा", "प्रति मिनट", "प्रति टन", "प्रति किलोवाट घंटा", "प्रति पीस", "प्रति पीस"}},
  };
  for (const auto& [code, words] : languages) {
    for (std::size_t unit = 0; unit < words.size(); ++unit) {
      EXPECT_EQ(with_prices_per_unit_said(std::string("2 €/") + signs[unit] + " x", code), std::string("2 € ") + words[unit] + " x")
          << code << ": " << signs[unit];
    }
  }
}

// The sign after the amount with a blank or glued, or before it; a word written out stays as it
// is; the stop after the unit stays; a slash with no amount before its sign, a slash between
// words or numbers, and a rate with no currency keep the text.
TEST(SignWords, ThePriceOfAUnitSaysItsSlashAsThePerWord) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de", "Äpfel 2,99 €/kg", "Äpfel 2,99 € pro Kilogramm"},
      {"de", "Äpfel 2,99€/kg.", "Äpfel 2,99€ pro Kilogramm."},
      {"de", "Miete 800 €/Monat, dann", "Miete 800 € pro Monat, dann"},
      {"de", "Lohn 15 $/h und 20 £/Std.", "Lohn 15 $ pro Stunde und 20 £ pro Stunde."},
      {"de", "Lohn 15 €/Std. oder mehr", "Lohn 15 € pro Stunde oder mehr"},
      {"de", "Preis €2,99/kg", "Preis €2,99 pro Kilogramm"},
      {"hi", "सेब ₹120/किलो", "सेब ₹120 प्रति किलो"},
      {"es", "Alquiler 800 €/mes.", "Alquiler 800 € por mes."},
      {"fr", "Loyer 800 €/mois", "Loyer 800 € par mois"},
      {"it", "Affitto 800 €/mese", "Affitto 800 € per mese"},
      {"de", "Kurs €/$ steigt", "Kurs €/$ steigt"},
      {"de", "Kurs €/kg steigt", "Kurs €/kg steigt"},
      {"de", "und/oder 5 €", "und/oder 5 €"},
      {"de", "100 km/h", "100 km/h"},
      {"de", "Käse 2 €/100 g.", "Käse 2 € pro 100 g."},
      {"de", "Käse 2 €/100g und 3 €/1,5 kg", "Käse 2 € pro 100g und 3 € pro 1,5 kg"},
      {"de", "Saft 1,99 €/100 ml", "Saft 1,99 € pro 100 ml"},
      {"de", "Eier 3 €/10 Stück.", "Eier 3 € pro 10 Stück."},
      {"de", "5 €/3 und 2/3 kg", "5 €/3 und 2/3 kg"},
      {"de", "2/3 €", "2/3 €"},
      {"de", "Preis 5/kg", "Preis 5/kg"},
      {"en", "$15/h", "$15/h"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_prices_per_unit_said(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
