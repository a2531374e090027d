#include "textnorm/pipelines/SpelledCodes.h"

#include <gtest/gtest.h>

#include <utility>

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

}  // namespace
}  // namespace textnorm::fst
