// The embedded English grammars through the finite-state road: the examples of the driver and
// the pipelines, and tokens of every class they read spoken as the hand-written grammars say them.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/fst/Engine.h"
#include "textnorm/fst/Pipelines.h"

#include <gtest/gtest.h>


namespace textnorm::grammars {
namespace {

std::string spoken(std::string_view text) { return fst::normalize_lang(embedded_grammars(), text, "en").value(); }

TEST(EnglishGrammars, ClassifyWritesTheTokenSyntax) {
  auto& grammars = embedded_grammars();
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::EN_CLASSIFY), "I have 25 apples."),
            "tokens { name: \"I\" } tokens { name: \"have\" } tokens { cardinal { integer: \"twenty five\" } } "
            "tokens { name: \"apples.\" } ");
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::EN_CLASSIFY), "$5.50"),
            "tokens { money { integer_part: \"five\" currency_maj: \"dollars\" fractional_part: \"fifty\" "
            "currency_min: \"cents\" preserve_order: true } } ");
  EXPECT_EQ(fst::engine::apply(grammars.get(fst::Slot::EN_CLASSIFY), "-5"),
            "tokens { cardinal { negative: \"true\" integer: \"five\" } } ");
}

TEST(EnglishGrammars, DriverAndPipelineExamples) {
  EXPECT_EQ(spoken("I have 25 apples."), "I have twenty five apples.");
  EXPECT_EQ(spoken("I have 12 apples."), "I have twelve apples.");
  EXPECT_EQ(spoken("It costs $5.50 , ok ?"), "It costs five dollars fifty cents , ok ?");
  EXPECT_EQ(spoken("It costs $5.50, ok?"), "It costs five dollars fifty cents, ok?");
  EXPECT_EQ(spoken("It was -5 today"), "It was minus five today");
  EXPECT_EQ(spoken("Meet at 5:30 pm on 3/15/2020."), "Meet at five thirty PM on march fifteenth twenty twenty.");
  EXPECT_EQ(spoken("Call 1-800-FLOWERS or mail Jo.Li@example.com."),
            "Call one, eight hundred, FLOWERS or mail jo dot li at example dot com.");
  EXPECT_EQ(spoken("Meet me on January 5, 2020 at 5:30 pm EST, or the 6th March."),
            "Meet me on january fifth, twenty twenty at five thirty PM EST, or the sixth of march.");
  EXPECT_EQ(spoken("See www.example.com/faq.html or 10.0.0.1 now"),
            "See WWW dot example dot com slash faq dot HTML or one zero dot zero dot zero dot one now");
  EXPECT_EQ(spoken(""), "");
  EXPECT_EQ(spoken("   "), "   ") << "no path: the input as it was";
}

TEST(EnglishGrammars, TokensAreSpokenAsTheHandWrittenGrammarsSayThem) {
  // Each token alone, as the hand-written dispatch reads it (a four-digit year before a cardinal).
  const std::vector<const char*> classes[] = {
      {"0", "7", "12", "101", "1234", "9999", "12345", "007", "1,000", "1,234,567", "-5", "-0123"},
      {"1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th", "9999th"},
      {"3.14", "0.05", "-2.5", ".5", "-.5", "007.5", "12.0", "9999.99", "1.000", "0.1"},
      {"$5", "$1", "US$5", "\xE2\x82\xAC" "3", "\xC2\xA3" "1.01", "\xC2\xA3" "5.50", "$0.01", "$.5",
       "$1,234.56", "$1005", "$0.00", "$5.00"},
      {"12:30", "10:00", "9:07", "23:45", "00:05", "12:30pm", "3:05 p.m.", "10:00 AM", "9 am", "7pm"},
      {"3/15/2020", "12/13/2020", "05/06/2020", "1/2/1999", "1984", "2001", "1066", "2099", "1999", "1/31/2000"},
      {"1/2", "3/4", "2/3", "5/8", "1/10", "7/100", "0/2", "1/3", "99/100", "4/5"},
      {"5 km", "1 km", "5km", "5 m", "2 lbs", "1 lb", "100%", "30 psi", "3 GHz", "60 mph", "1,000 km",
       "101 km", "5 sq ft"},
      {"(555) 123-4567", "+1 555 123 4567", "555-123-4567", "555.123.4567", "1 800 555 0199", "+44 20 7946 0958",
       "(02) 9999-1234", "555 123 4567", "0800-123-4567", "+1-202-555-0143"},
      // Lettered telephone numbers.
      {"1-800-FLOWERS", "1-800-GO-FEDEX", "0800-CALL-NOW", "1-888-2-HOTEL", "AB-12-CD", "1-800-flowers"},
      // Times with a zone.
      {"5:30 pm EST", "10 a.m. EST", "12:30 est", "10:00 GMT", "9pm PST", "7:05 p.m. u.t.c", "11:15 AM UTC", "6 am cst",
       "23:59 MST", "10:00 am E.S.T"},
      // Dates with a month word.
      {"March 5", "Jan. 5 2020", "5 March 2021", "1st March", "March 1st", "the 5th March 2020", "Sept. 30, 1999",
       "DECEMBER 25", "31 dec 2100", "May 2nd"},
      // E-mail addresses, URLs, IP addresses and bare domains.
      {"john.smith@example.co.uk", "jane_doe-2@mail.com", "info@site.xyz", "dev@startup.io", "a@localhost",
       "https://www.nvidia.com", "http://example.com/index.html", "www.example.de/about", "ftp://files.example.org",
       "www.nvidia.com/pics/cat.jpg", "192.168.0.1", "example.com", "example.de", "my-site.org/help", "file.txt", "km/h",
       "TCP/IP", "and/or", "AND/OR", "a/b/c", "nvidiadeveloper@corp.com", "https://developer.nvidia.com/cudadrive",
       "www.earlyaccessprogram.com", "nvidiadeveloper.com"},
  };
  for (const auto& tokens : classes) {
    for (const char* token : tokens) EXPECT_EQ(spoken(token), tn_normalize(token)) << token;
  }
}

}  // namespace
}  // namespace textnorm::grammars
