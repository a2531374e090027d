// Every sign of each language's table before a number at the start of a word, in frames; a sign
// after a digit or a letter, one with a blank or no digit after it, a plus sign that may begin a
// telephone number and a language without the sign keep it.
#include "textnorm/core/LeadingSign.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace textnorm {
namespace {

TEST(LeadingSign, EverySignOfEveryLanguageBeforeANumber) {
  struct Signs {
    std::string language;
    std::vector<std::pair<std::string, std::string>> said;
  };
  const Signs languages[] = {
      {"en", {{"~", "about"}, {"\u2248", "approximately"}, {">", "more than"}, {"<", "less than"}, {"\u2265", "at least"}, {">=", "at least"}, {"\u2264", "at most"}, {"<=", "at most"}}},
      {"de", {{"~", "etwa"}, {"\u2248", "etwa"}, {">", "mehr als"}, {"<", "weniger als"}, {"\u2265", "mindestens"}, {">=", "mindestens"}, {"\u2264", "höchstens"}, {"<=", "höchstens"}, {"+", "plus"}}},
      {"fr", {{"~", "environ"}, {"\u2248", "environ"}, {">", "plus de"}, {"<", "moins de"}, {"\u2265", "au moins"}, {">=", "au moins"}, {"\u2264", "au plus"}, {"<=", "au plus"}, {"+", "plus"}}},
      {"es", {{"~", "aproximadamente"}, {"\u2248", "aproximadamente"}, {">", "más de"}, {"<", "menos de"}, {"\u2265", "al menos"}, {">=", "al menos"}, {"\u2264", "como máximo"}, {"<=", "como máximo"}, {"+", "más"}}},
      {"it", {{"~", "circa"}, {"\u2248", "circa"}, {">", "più di"}, {"<", "meno di"}, {"\u2265", "almeno"}, {">=", "almeno"}, {"\u2264", "al massimo"}, {"<=", "al massimo"}, {"+", "più"}}},
      {"hi", {{"~", "लगभग"}, {"\u2248", "लगभग"}}}};
  const std::pair<std::string, std::string> frames[] = {{"", ""}, {"It is ", " today."}, {"(", ")"}, {"\"", "\""}, {"a\n", ""}};
  for (const auto& [language, said] : languages) {
    for (const auto& [sign, words] : said) {
      for (const std::string number : {"5", "100", "3.5", "18%"}) {
        for (const auto& [before, after] : frames) {
          EXPECT_EQ(with_leading_signs_said(before + sign + number + after, language), before + words + " " + number + after)
              << language << ": " << sign << number;
        }
      }
      // After a digit or a letter the sign is a sum's or a range's; with a blank or no digit after
      // it, it is no number's.
      for (const std::string kept : {"x" + sign + "5", "3" + sign + "5", "x " + sign + " 5", sign + "x", sign, "a" + sign}) {
        EXPECT_EQ(with_leading_signs_said(kept, language), kept) << language;
      }
    }
  }
}

TEST(LeadingSign, APlusBeforeATelephoneNumberOrInEnglishStays) {
  // The longest count a plus sign is said before, and the first past it.
  EXPECT_EQ(with_leading_signs_said("+999 Punkte", "de"), "plus 999 Punkte");
  EXPECT_EQ(with_leading_signs_said("+1000 Punkte", "de"), "+1000 Punkte");
  for (const std::string telephone : {"+49 30 123456", "+49 (0)30 123456", "+49(0)30123456", "(+34) 612 345 678", "+1-555-0100",
                                      "+33 1 23 45 67 89", "+4930123456", "+39/02 1234567"}) {
    for (const std::string language : {"de", "fr", "es", "it"}) {
      EXPECT_EQ(with_leading_signs_said("Ruf " + telephone, language), "Ruf " + telephone) << language;
    }
  }
  EXPECT_EQ(with_leading_signs_said("+5 Grad, +3 %", "de"), "plus 5 Grad, plus 3 %");
  EXPECT_EQ(with_leading_signs_said("+5 -x", "fr"), "plus 5 -x");
  for (const std::string language : {"en", "hi"}) EXPECT_EQ(with_leading_signs_said("It's +5 today.", language), "It's +5 today.");
  for (const std::string language : {"zh", "ja", "xx", ""}) EXPECT_EQ(with_leading_signs_said(">100 ~5", language), ">100 ~5");
}

}  // namespace
}  // namespace textnorm
