#include "textnorm/pipelines/HindiDigits.h"
#include "textnorm/pipelines/HindiYear.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// A stand-in for the Hindi road: a year after "सन" in its own marks, so that a test sees which
// digits it was asked for; anything else as it came.
std::string saidAfterYearWord(std::string_view probe) {
  const std::string_view word = "सन ";
  return probe.substr(0, word.size()) == word ? std::string(word) + "<" + std::string(probe.substr(word.size())) + ">" : std::string(probe);
}

// A year is said after a month's name and its comma (each month, the years' bounds and past them),
// opening a sentence before "में", "से", "तक" or "का" and after a subject's pronoun before "से" or "तक";
// elsewhere, after "से" and a word of comparison, or glued to more digits it stays for the grammars.
TEST(HindiYear, YearsAfterAMonthsCommaOrOpeningASentenceBeforeInOrSince) {
  for (const char* month : {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"}) {
    const std::string before = std::string("5 ") + month + ", ";
    EXPECT_EQ(with_hindi_years_said(before + "1990 को", saidAfterYearWord), before + "<1990> को") << month;
  }
  const std::pair<const char*, const char*> forms[] = {
      {"5 मई, 1100", "5 मई, <1100>"}, {"5 मई, 1999।", "5 मई, <1999>।"},
      {"5 मई, 1099 को", "5 मई, 1099 को"},          {"5 मई, 2000 को", "5 मई, 2000 को"}, {"5 मई, 19900 को", "5 मई, 19900 को"},
      {"5 मई 1990 को", "5 मई 1990 को"},            {"5 किलो, 1990 को", "5 किलो, 1990 को"}, {"5 मई,1990 को", "5 मई,1990 को"},
      {"1947 में आज़ादी मिली।", "<1947> में आज़ादी मिली।"}, {"वह गया। 1999 से यहाँ है।", "वह गया। <1999> से यहाँ है।"},
      {"क्यों? 1947 में", "क्यों? <1947> में"},       {"1947 से पहले", "<1947> से पहले"},
      {"1500 से ज़्यादा लोग", "1500 से ज़्यादा लोग"}, {"1500 से कम", "1500 से कम"}, {"1985 में से 12 आए", "1985 में से 12 आए"},     {"1947 रुपये", "1947 रुपये"},
      {"वह 1999 से यहाँ है।", "वह <1999> से यहाँ है।"}, {"मैं 1990 से 2000 तक वहाँ था।", "मैं <1990> से 2000 तक वहाँ था।"},
      {"1999 तक वह यहाँ था।", "<1999> तक वह यहाँ था।"}, {"वह 1500 में बिका", "वह 1500 में बिका"}, {"कीमत 1500 से शुरू", "कीमत 1500 से शुरू"},
      {"वह 1500 से ज़्यादा है", "वह 1500 से ज़्यादा है"}, {"उसका 1999 से", "उसका 1999 से"}, {"1947 मेंढक", "1947 मेंढक"}, {"1857 का विद्रोह", "<1857> का विद्रोह"}, {"उसकी 1500 की आबादी", "उसकी 1500 की आबादी"}, {"1947,में", "1947,में"},    {"x1947 में", "x1947 में"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(with_hindi_years_said(written, saidAfterYearWord), said) << written;
  // A road that says no year after the word leaves the digits.
  EXPECT_EQ(with_hindi_years_said("1947 में", [](std::string_view) { return std::string("?"); }), "1947 में");
}

// Every Devanagari digit is written as the ASCII one, and a fraction of one character that is a word
// of its own with its digits; one glued to a whole number, a letter or a slash stays.
TEST(HindiYear, DevanagariDigitsAndFractionsOfOneCharacterAreWrittenInAscii) {
  const std::pair<const char*, const char*> forms[] = {
      {"१/२ किलो दो", "1/2 किलो दो"}, {"₹१,५००.५० दो।", "₹1,500.50 दो।"}, {"०१२३४५६७८९", "0123456789"}, {"सन १९४७ में", "सन 1947 में"},
      {"½ किलो", "1/2 किलो"},         {"¾ कप", "3/4 कप"},                 {"आधा ⅓", "आधा 1/3"},               {"(½)", "(½)"},
      {"2½ किलो", "2½ किलो"},         {"a½ b", "a½ b"},                   {"½a", "½a"},                       {"½/2", "½/2"},
      {"½, और", "1/2, और"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(with_hindi_digits_in_ascii(written), said) << written;
}

}  // namespace
}  // namespace textnorm::fst
