// The embedded grammars of the languages other than English through the finite-state road.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/fst/Pipelines.h"

#include <gtest/gtest.h>

#include <iostream>

namespace textnorm::grammars {
namespace {

std::string spoken(std::string_view text, std::string_view code) {
  return fst::normalize_lang(embedded_grammars(), text, code).value();
}

TEST(LanguageGrammars, Probe) {
  const char* const cases[][2] = {
      {"es", "Tengo 25 manzanas."}, {"es", "Cuesta 5,50 € hoy"}, {"es", "El 3 de marzo de 2024 a las 10:30"},
      {"es", "Son 1.234.567 personas, -5 grados y 3,14 km"}, {"es", "El 1º y la 2ª"},
      {"fr", "J'ai 81 pommes et 200 000 euros."}, {"fr", "Le 1er mars 2024 à 10h30, 3,5 km"},
      {"de", "Ich habe 21 Äpfel und 1.000.000 Euro."}, {"de", "Am 3. März 2024 um 10:30 Uhr, 5 km"},
      {"it", "Ho 23 mele e 1.100 euro, il 3 marzo 2024 alle 10:30"},
      {"ja", "2024年3月5日(火)に100円と5.5ドル、10:30、50%"}, {"ja", "第1回は12345人"},
      {"zh", "2024年3月5日下午12:30花了¥12.50和100005元，50%"}, {"zh", "第1名有10010人"},
      {"hi", "मेरे पास 25 आम और ₹500 हैं, 15/08/2024 को 10:30 बजे"}, {"hi", "कुल १,२५,००० लोग"},
  };
  for (const auto& [code, text] : cases) std::cout << code << ": " << text << " -> " << spoken(text, code) << "\n";
}

}  // namespace
}  // namespace textnorm::grammars
