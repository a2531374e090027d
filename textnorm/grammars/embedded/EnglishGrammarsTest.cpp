// The embedded English grammars through the finite-state road: the examples of the driver and
// the pipelines, and tokens of every class they read spoken as the hand-written grammars say them.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/fst/Engine.h"
#include "textnorm/pipelines/Pipelines.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Whitelist.h"

#include <gtest/gtest.h>

#include <cctype>


namespace textnorm::grammars {
namespace {

std::string spoken(std::string_view text) { return fst::normalize_lang(embedded_grammars(), text, "en").value(); }

void expectBothRoadsSay(const std::string& text, const std::string& said) {
  EXPECT_EQ(tn_normalize_sentence_with_max_span(text, 16), said) << text;
  EXPECT_EQ(spoken(text), said) << text;
}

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
  // A full stop after money is the sentence's, not the amount's.
  EXPECT_EQ(spoken("It costs $5."), "It costs five dollars.");
  EXPECT_EQ(spoken("He owes me \xE2\x82\xAC" "20."), "He owes me twenty euros.");
  EXPECT_EQ(spoken("It costs $5.00."), "It costs five dollars.");
  EXPECT_EQ(spoken("It costs $5.50."), "It costs five dollars fifty cents.");
  EXPECT_EQ(spoken(""), "");
  EXPECT_EQ(spoken("   "), "   ") << "no path: the input as it was";
}

TEST(EnglishGrammars, TokensAreSpokenAsTheHandWrittenGrammarsSayThem) {
  // Each token alone, as the hand-written sentence road reads it (a four-digit year before a
  // cardinal, a code no class reads as a code).
  const std::vector<const char*> classes[] = {
      {"0", "7", "12", "101", "1234", "9999", "12345", "007", "1,000", "1,234,567", "-5", "-0123"},
      {"1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th", "9999th"},
      {"3.14", "0.05", "-2.5", ".5", "-.5", "007.5", "12.0", "9999.99", "1.000", "0.1"},
      {"$5", "$1", "US$5", "\xE2\x82\xAC" "3", "\xC2\xA3" "1.01", "\xC2\xA3" "5.50", "$0.01", "$.5",
       "$1,234.56", "$1005", "$0.00", "$5.00"},
      {"12:30", "10:00", "9:07", "23:45", "00:05", "12:30pm", "3:05 p.m.", "10:00 AM", "9 am", "7pm", "3:05 p.m", "9 a.m"},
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
      // Dates of numbers at the edges of their days, months and years, each mark and order.
      {"12/31/2020", "12/32/2020", "13/12/2020", "13/13/2020", "31/12/99", "32/12/2020", "1/1/00", "2024-12-31",
       "2024-13-01", "2024-00-10", "2024-01-00", "0/5/2020", "5/0/2020", "05.06.21", "5-6-2021", "3/15/20", "12/12/2020",
       "2024/03/05", "2024.03.05", "3/15-2020", "0000-01-01"},
      // Decades.
      {"1990s", "'90s", "80s", "10s", "00s", "2000s", "1900s", "2010s", "95s", "1000s", "'1990s"},
      // Amounts with a scale.
      {"$1.2 million", "$1 million", "$5m", "$5M", "$3B", "$2K", "$7t", "\xE2\x82\xAC" "2.5 billion", "\xC2\xA3" "3 thousand",
       "$1,000 million", "US$5 million", "$0 million", "$5million", "$1.25 trillion"},
      // Measures with a sign or a point.
      {"2.5 km", "3.5%", "-5 km", "-1 km", "0.5 kg", "1.0 km", "-2.5 kg"},
      // Two readings joined.
      {"1939-1945", "1990-95", "9am-5pm", "9:00-17:00", "$5-$10", "5-10 km", "5-10km", "1980s-1990s", "1+1", "5+3", "$15/hr",
       "$1/d", "$15/hour", "$0.50/min", "2000-2010"},
      // Mixed numbers.
      {"2 1/2", "1 1/4", "3 2/3", "1 1/2", "2 3/100", "4 1/3", "5 3/4", "1 2/2"},
      // Minutes of one digit.
      {"16:9", "9:05", "10:0", "23:59", "24:00", "12:60", "24:01", "25:00", "24:00 pm"},
      // Feet and inches written with marks.
      {"5'11\"", "6'", "5'0\"", "1'1\"", "1'", "10'10\"", "5\xE2\x80\xB2" "11\xE2\x80\xB3", "6\xE2\x80\xB2", "He is 5'11\" tall."},
  };
  for (const auto& tokens : classes) {
    for (const char* token : tokens) EXPECT_EQ(spoken(token), tn_normalize_sentence_with_max_span(token, 16)) << token;
  }
}

// Each member of the tables both roads share, spoken alike: every unit (after a blank, attached,
// one and more, and after the slash of a rate), every month name and abbreviation in each case, every half of the day and zone.
TEST(EnglishGrammars, BothRoadsSpeakEveryTableMemberAlike) {
  std::vector<std::string> tokens;
  for (const auto& [unit, words] : tn::en::measure::UNITS()) {
    for (const char* number : {"1", "5", "2.5"}) tokens.push_back(std::string(number) + " " + std::string(unit));
    tokens.push_back("5" + std::string(unit));
  }
  for (const char* month : {"january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
                            "november", "december", "jan", "feb", "mar", "apr", "jun", "jul", "aug", "sep", "sept", "oct",
                            "nov", "dec"}) {
    std::string capital = month, upper = month;
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    for (auto& c : upper) c = static_cast<char>(c - 'a' + 'A');
    for (const auto& name : {std::string(month), capital, upper}) {
      tokens.push_back(name + " 5");
      tokens.push_back("5 " + name + " 2020");
    }
  }
  for (const auto& [per, word] : tn::en::measure::per_words()) {
    for (const char* amount : {"$2/", "5 kg/"}) tokens.push_back(amount + std::string(per));
  }
  for (const char* half : {"am", "pm", "AM", "PM", "a.m.", "p.m."}) {
    for (const char* zone : {"EST", "PST", "CST", "MST", "GMT", "UTC", "e.s.t", "utc"}) tokens.push_back(std::string("5:30 ") + half + " " + zone);
  }
  for (const auto& token : tokens) EXPECT_EQ(spoken(token), tn_normalize_sentence_with_max_span(token, 16)) << token;
}

// Realistic sentences through both roads: synthesis hears the finite-state one, the sentence entry
// the hand-written one, and they say each sentence alike.
TEST(EnglishGrammars, BothRoadsSpeakSentencesAlike) {
  const char* const sentences[] = {
      "It costs $5.",
      "He owes me \xE2\x82\xAC" "20.",
      "The house sold for $1.2 million last year.",
      "They raised $1 million in a week.",
      "The budget is $2.5M and rising.",
      "Revenue hit $3B in 2021.",
      "She earned $7 thousand.",
      "The meeting is on 2024-03-05 at noon.",
      "Born on 3/15/1990 in Ohio.",
      "The deadline was 15/03/2020.",
      "We met on 05.06.2021.",
      "It happened in the 1990s.",
      "Music of the '80s is back.",
      "I have 25 apples.",
      "There were 1,234 people there.",
      "Call me at (555) 123-4567 tomorrow.",
      "Call 555-123-4567 now.",
      "The war lasted from 1939-1945.",
      "It weighs 5 kg.",
      "The road is 12 km long.",
      "Drive at 60 mph.",
      "The temperature was -5 today.",
      "Pi is about 3.14.",
      "Add 1/2 cup of sugar.",
      "He finished 1st in the race.",
      "This is the 21st century.",
      "The meeting starts at 5:30 pm.",
      "Wake up at 7am.",
      "Meet me at 10:00.",
      "On January 5, 2020 we left.",
      "She was born on March 1st.",
      "Email john.smith@example.com for help.",
      "Visit www.example.com today.",
      "The price is $5.50, not $6.",
      "He paid \xC2\xA3" "1.01 for it.",
      "A discount of 20% applies.",
      "The file is 3 GB.",
      "Chapter 12 begins here.",
      "The year 2001 was odd.",
      "There are 7 days in a week.",
      "The code is 0042.",
      "He scored 100 points.",
      "The population is 7,900,000,000.",
      "Order 12345 has shipped.",
      "Flight 370 vanished.",
      "The ratio is 16:9.",
      "Room 101 is empty.",
      "I ran 5km yesterday.",
      "Prices rose 3.5% in May.",
      "Set it to 350 degrees.",
      "He is 6 ft tall.",
      "It took 2 hours.",
      "Mix 2 1/2 cups of flour.",
      "We need 3/4 of the budget.",
      "Interest was 0.5 percent.",
      "The stock fell $0.25.",
      "That costs \xC2\xA5" "100.",
      "It was worth \xE2\x82\xAC" "3.",
      "Version 2.0 is out.",
      "The sum is 1+1.",
      "Dial +1 202 555 0143.",
      "Call 1-800-FLOWERS today.",
      "The 1st of May is a holiday.",
      "Open 9am-5pm daily.",
      "It was -3.5 degrees.",
      "Our IP is 192.168.0.1.",
      "The ZIP is 90210.",
      "Born in 1984.",
      "In 1066 the Normans came.",
      "The crowd of 50,000 cheered.",
      "Give me 5 minutes.",
      "Turn left in 500 m.",
      "He bought 2 lbs of apples.",
      "A 30 psi tire.",
      "It costs $15/hr.",
      "We have 0 left.",
      "Wait 10 sec.",
      "It's 12:30pm now.",
      "Meet on Jan. 5 2020.",
      "The 5th March 2020 was cold.",
      "They arrived Sept. 30, 1999.",
      "The speed was 3 GHz.",
      "It holds 1,000 km of road.",
      "Buy 101 km of cable.",
      "It is 5 sq ft.",
      "It costs $5 bn.",
      "Sales of $5 millions.",
      "Run 5-10 km daily.",
      "The train leaves at 6:45 a.m. sharp.",
      "Only 3% of users saw it.",
      "We sold 1,500 units for $12.99 each.",
      "The 2nd and 3rd floors are closed.",
      "Temperatures hit 104 F.",
      "It measures 12.5 cm across.",
      "The plan costs $9.99/mo.",
      "Joe won $2,000,000 in 2019.",
      "She was born 12-25-1990.",
      "Our office is open 24/7.",
      "Mark the 4th of July.",
      "Take 2 tablets every 4 hours.",
      "There are 365 days in 2023.",
      "The record is 9.58 seconds.",
      "Call +44 20 7946 0958 today.",
      "He owes $1,234.56 in total.",
      "Sales rose from $5 to $10.",
      "The unit is 4.5 kg heavy.",
      "Doors open at 7 pm.",
      "Flight 101 departs at 14:30.",
      "We saw 3/4 of the show.",
      "Meet me on Dec 25.",
      "The 1970s were wild.",
      "Over 10,000 fans came.",
      "Set the oven to 180 C.",
      "The car does 0-60 in 5 sec.",
      "About 1.5 billion people.",
      "It cost \xC2\xA3" "50 million to build.",
      "The years 2010-2015 were hard.",
      "He turned 30 on 5/6/2020.",
      "We left at 11:59 pm on 12/31/1999.",
      "It is 100 km/h max.",
      "Use 2.5 ml of oil.",
      "Only 1 km to go.",
      "Buy 3 for \xE2\x82\xAC" "10.",
      "The rate is 3.5 per cent.",
      "Score: 98.6%.",
      "I paid \xC2\xA5" "5,000 for it.",
      "The 10th anniversary.",
      "Grade 5 students.",
      "Page 42, line 7.",
      "Bring $20-$30 cash.",
      "The war ended (1945).",
      "He paid [$5] more, \"20%\" off.",
  };
  for (const char* sentence : sentences) EXPECT_EQ(spoken(sentence), tn_normalize_sentence_with_max_span(sentence, 16)) << sentence;
}

// Roman numerals, codes, addresses and plain number ranges, which the finite-state road reads
// as the hand-written classes do; each sentence with the words both roads say.
TEST(EnglishGrammars, BothRoadsSpeakNumeralsCodesAndAddressesAlike) {
  const std::pair<const char*, const char*> sentences[] = {
      // Roman numerals: an ordinal after a capitalised word, a number after a section word.
      {"World War II ended.", "World War two ended."},
      {"World War I ended.", "World War one ended."},
      {"World War II. 1988 (1988)", "World War two. nineteen eighty eight (nineteen eighty eight)"},
      {"Since World War IV.", "Since World War four."},
      {"Henry VIII had six wives.", "Henry eighth had six wives."},
      {"Louis XIV built Versailles.", "Louis fourteenth built Versailles."},
      {"Queen Elizabeth II died in 2022.", "Queen Elizabeth second died in twenty twenty two."},
      {"Super Bowl LVII was close.", "Super Bowl LVII was close."},
      {"Pope John XXIII spoke.", "Pope John twenty third spoke."},
      {"She flew to Washington DC today.", "She flew to Washington DC today."},
      {"Ask Jane Smith MD first.", "Ask Jane Smith MD first."},
      {"He met Pope John Paul II, twice.", "He met Pope John Paul second, twice."},
      {"(Henry VIII) ruled.", "(Henry eighth) ruled."},
      {"Read Chapter IV first.", "Read Chapter four first."},
      {"See Part II and part iii.", "See Part two and part three."},
      {"Under Article XII, Section III applies.", "Under Article twelve, Section three applies."},
      {"CHAPTER IX ends here.", "CHAPTER nine ends here."},
      {"See Chapter I now.", "See Chapter one now."},
      {"See chapter xxxix now.", "See chapter thirty nine now."},
      {"See chapter xl now.", "See chapter xl now."},
      {"Henry V won.", "Henry V won."},
      {"Henry IIII won.", "Henry IIII won."},
      {"The year MMXXIV came.", "The year MMXXIV came."},
      {"King George III lost.", "King George third lost."},
      {"He said II twice.", "He said II twice."},
      // Codes of letters, digits and symbols.
      {"Gate B12 is closed.", "Gate B twelve is closed."},
      {"The W3C sets standards.", "The W three C sets standards."},
      {"An A100 costs a lot.", "An A one hundred costs a lot."},
      {"It grew by 0.75% in Q3.", "It grew by zero point seven five percent in Q three."},
      {"Take the M25 north.", "Take the M twenty five north."},
      {"Flight BA123 left.", "Flight BA one two three left."},
      {"My code is AB-12.", "My code is AB-twelve."},
      {"Use a 3D printer.", "Use a three D printer."},
      {"Play the mp3 file.", "Play the mp three file."},
      {"Charge it over USB-C2 now.", "Charge it over USB-C two now."},
      {"Room 4B is free.", "Room four B is free."},
      {"It runs on x86-64 chips.", "It runs on x eighty six-sixty four chips."},
      {"We are #1 again.", "We are number one again."},
      {"Parts AB-1234 and #12345 shipped.", "Parts AB-one thousand two hundred thirty four and number one two three four five shipped."},
      {"Paper A4 is standard.", "Paper A four is standard."},
      {"Use A1 or B2 paper.", "Use A1 or B2 paper."},
      {"Part A0 is large.", "Part A0 is large."},
      {"Ship it to X0A 1B2.", "Ship it to X zero A one B two."},
      {"The model T1000 and R2D2 came.", "The model T one thousand and R two D two came."},
      {"Code 007X leaked.", "Code zero zero seven X leaked."},
      {"Item A9000000000000000000 is odd.", "Item A nine quintillion is odd."},
      {"Item A50000000000000000000 is odd.",
       "Item A five zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero is odd."},
      {"It did 60/s easily.", "It did sixty per second easily."},
      {"It did 60/z easily.", "It did sixty per Z easily."},
      {"It did 12345/z easily.", "It did twelve thousand three hundred forty five per Z easily."},
      {"It did 1000000/z and 0/z.", "It did one million per Z and zero per Z."},
      // Street addresses and what follows them.
      {"He lives at 123 Main St.", "He lives at one twenty three Main Street."},
      {"Send it to 42 N 5th Ave, Springfield, IL 62704.",
       "Send it to forty two North fifth Avenue, Springfield, Illinois six two seven zero four."},
      {"Visit 1600 Pennsylvania Ave, Washington, DC 20500 today.",
       "Visit sixteen hundred Pennsylvania Avenue, Washington, DC two zero five zero zero today."},
      {"We met at 221 Baker St, London.", "We met at two twenty one Baker Street, London."},
      {"Go to 100 W 42nd St now.", "Go to one hundred West forty second Street now."},
      {"It is at 12 Old Mill Creek Rd, Dover, DE 19901-1234.",
       "It is at twelve Old Mill Creek Road, Dover, Delaware one nine nine zero one-one two three four."},
      {"He lived at 5 Park Ave, in 1990.", "He lived at five Park Avenue, in nineteen ninety."},
      {"Meet at 5 Park Ave, Apt 4 at 10:30 am.", "Meet at five Park Avenue, Apt four at ten thirty AM."},
      {"Drive to 7 Elm Way slowly.", "Drive to seven Elm Way slowly."},
      {"Drive to 7 Elm Street slowly.", "Drive to seven Elm Street slowly."},
      {"Drive to 7 elm St slowly.", "Drive to seven elm St slowly."},
      {"It is at 12 N St.", "It is at twelve North Street."},
      {"We moved to 2005 Elm Way, then 1100 Oak Ln and 3000 Pine Ct.",
       "We moved to two thousand five Elm Way, then eleven hundred Oak Lane and three thousand Pine Court."},
      {"Try 101 Elm Dr or 0 Elm Dr or 2010 Elm Dr.", "Try one oh one Elm Drive or zero Elm Drive or twenty ten Elm Drive."},
      {"He owns 3 Main St, NY and more.", "He owns three Main Street, New York and more."},
      // House numbers up to four digits as a year, five digits or a leading zero digit by digit,
      // six digits no address.
      {"He lives at 9999 Main St now.", "He lives at ninety nine ninety nine Main Street now."},
      {"He lives at 12345 Main St now.", "He lives at one two three four five Main Street now."},
      {"He lives at 10001 Main St now.", "He lives at one zero zero zero one Main Street now."},
      {"He lives at 0123 Main St or 01 Oak St.", "He lives at zero one two three Main Street or zero one Oak Street."},
      {"He lives at 123456 Main St now.", "He lives at one two three four five six Main St now."},
      // A street has a name or a direction.
      {"He lives at 123 Ave now.", "He lives at one hundred and twenty three Ave now."},
      {"It took 2 Hwy patrols.", "It took two Hwy patrols."},
      {"There is only 1 way to go.", "There is only one way to go."},
      // Street numbers up to four digits, with any ending.
      {"He lives at 5 1000th St now.", "He lives at five one thousandth Street now."},
      {"He lives at 5 9999th St now.", "He lives at five nine thousand nine hundred ninety ninth Street now."},
      {"He lives at 5 22th St or 7 3th Ave.", "He lives at five twenty two th Street or seven three th Avenue."},
      {"He lives at 5 101th St or 7 1012nd Ave.", "He lives at five one zero one th Street or seven one zero one two nd Avenue."},
      {"He lives at 5 0th St now.", "He lives at five zeroth Street now."},
      // Two plain numbers keep the blanks of their dash; after a score word two joined ones are a score.
      {"The score was 3-5 at half time.", "The score was three to five at half time."},
      {"The score was 3 - 5 at half time.", "The score was three - five at half time."},
      {"It was 10-20 only.", "It was ten-twenty only."},
      {"Call 555-123-4567, it is 3-5 now.", "Call five five five, one two three, four five six seven, it is three-five now."},
  };
  for (const auto& [sentence, said] : sentences) expectBothRoadsSay(sentence, said);
}

// Ordinals of any 64-bit number, up to the largest and one past it; a wrong ending said after the
// number.
TEST(EnglishGrammars, BothRoadsSpeakOrdinalsOfEverySizeAlike) {
  const std::pair<const char*, const char*> sentences[] = {
      {"The 9999th visitor came.", "The nine thousand nine hundred ninety ninth visitor came."},
      {"The 10000th visitor came.", "The ten thousandth visitor came."},
      {"The 12345th visitor came.", "The twelve thousand three hundred forty fifth visitor came."},
      {"For the 100000th time.", "For the one hundred thousandth time."},
      {"It was the 1000000th.", "It was the one millionth."},
      {"The 1,000,000th and 12,345th came.", "The one millionth and twelve thousand three hundred forty fifth came."},
      {"The 12341st, 12342nd, 12343rd and 12311th.",
       "The twelve thousand three hundred forty first, twelve thousand three hundred forty second, twelve thousand three "
       "hundred forty third and twelve thousand three hundred eleventh."},
      {"The 999999999999999999th time.",
       "The nine hundred ninety nine quadrillion nine hundred ninety nine trillion nine hundred ninety nine billion nine "
       "hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety ninth time."},
      {"The 9223372036854775807th time.",
       "The nine quintillion two hundred twenty three quadrillion three hundred seventy two trillion thirty six billion eight "
       "hundred fifty four million seven hundred seventy five thousand eight hundred seventh time."},
      {"The 9223372036854775808th time.",
       "The nine two two three three seven two zero three six eight five four seven seven five eight zero eight th time."},
      {"The 05th and 010000th and 0th and 00th.", "The fifth and ten thousandth and zeroth and zeroth."},
      {"The 1000st, 12342th, 022th and 100nd.",
       "The one zero zero zero st, one two three four two th, twenty two th and one zero zero nd."},
      {"The 999999999999999999st time.",
       "The nine nine nine nine nine nine nine nine nine nine nine nine nine nine nine nine nine nine st time."},
      {"The 9223372036854775807st time.",
       "The nine two two three three seven two zero three six eight five four seven seven five eight zero seven st time."},
  };
  for (const auto& [sentence, said] : sentences) expectBothRoadsSay(sentence, said);
}

// Every abbreviation of the whitelist inside a sentence, and beside each one two near misses that
// both roads read alike and neither as the abbreviation: the first letter in the other case, a
// letter more ("Drx.", "e.gx." is a domain).
TEST(EnglishGrammars, BothRoadsSpeakEveryAbbreviationAlike) {
  for (const auto& entry : tn::en::whitelist::entries()) {
    const std::string written(entry.written);
    expectBothRoadsSay("She said " + written + " twice.", "She said " + std::string(entry.spoken) + " twice.");
    std::string otherCase = written, longer = written;
    otherCase[0] = static_cast<char>(otherCase[0] ^ 0x20);
    longer.insert(written.back() == '.' ? written.size() - 1 : written.size(), "x");
    for (const auto& miss : {otherCase, longer}) {
      if (std::isalpha(static_cast<unsigned char>(written[0])) == 0) continue;  // "401(k)"
      const std::string text = "She said " + miss + " twice.", handWritten = tn_normalize_sentence_with_max_span(text, 16);
      EXPECT_EQ(spoken(text), handWritten) << text;
      EXPECT_EQ(handWritten.find(entry.spoken), std::string::npos) << text;
    }
  }
  const std::pair<const char*, const char*> sentences[] = {
      {"Visit St. Louis today.", "Visit saint Louis today."},
      {"Visit St Louis, then Paris.", "Visit saint Louis, then Paris."},
      {"Visit St. Ãtienne today.", "Visit saint Ãtienne today."},
      {"Visit St. louis today.", "Visit St. louis today."},
      {"Visit (St. Louis) today.", "Visit (saint Louis) today."},
      {"No. 5 is here.", "number five is here."},
      {"It is No. 1,000.", "It is number one thousand."},
      {"It is No 5 now.", "It is No five now."},
      {"It is No. x now.", "It is No. x now."},
      {"J. K. Rowling wrote it.", "JK Rowling wrote it."},
      {"I live in the U.S.A now.", "I live in the USA now."},
      {"The U.K. and U. S. met.", "The UK and US met."},
      {"What am I. I know.", "What am I. I know."},
      {"Ask U. S today.", "Ask U. S today."},
      {"He has a Ph.D. now.", "He has a Ph.D. now."},
  };
  for (const auto& [sentence, said] : sentences) expectBothRoadsSay(sentence, said);
}

// A reading that takes in an abbreviation's dot gives it back as the sentence's stop where the
// abbreviation normally ends a phrase (street kinds, company words, "etc.", the halves of the day)
// and a blank and a capitalised word follow, and at the end of the text; a title's dot is its own.
TEST(EnglishGrammars, AnAbbreviationThatEndsAPhraseKeepsTheSentenceItsStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"Turn at 5th Ave.", "Turn at fifth avenue."},
      {"Turn at 5th Ave. Then go left.", "Turn at fifth avenue. Then go left."},
      {"Turn at 5th Ave. and go left.", "Turn at fifth avenue and go left."},
      {"Take Sunset Blvd. It is quick.", "Take Sunset boulevard. It is quick."},
      {"Apples, pears etc. Then more.", "Apples, pears et cetera. Then more."},
      {"Apples, pears etc. and more.", "Apples, pears et cetera and more."},
      {"Apples, pears etc., more.", "Apples, pears et cetera, more."},
      {"(Apples etc.) Then more.", "(Apples et cetera) Then more."},
      {"Apples etc. \"Then\" more.", "Apples et cetera \"Then\" more."},
      {"Apples etc. Mr. Li came.", "Apples et cetera. mister Li came."},
      {"Apples etc. May 5 is late.", "Apples et cetera. may fifth is late."},
      {"Apples etc. Ãmile came.", "Apples et cetera. Ãmile came."},
      {"It is Acme Inc. They make tools.", "It is Acme incorporated. They make tools."},
      {"It is Acme Co. and more.", "It is Acme company and more."},
      {"Ask John Smith Jr. He knows.", "Ask John Smith junior. He knows."},
      {"Meet at 5 p.m.", "Meet at five PM."},
      {"(Meet at 5 p.m.)", "(Meet at five PM.)"},
      {"He said \"at 5 a.m.\"", "He said \"at five AM.\""},
      {"Meet at 5 p.m. Then go.", "Meet at five PM. Then go."},
      {"Meet at 5:30 a.m. Then go.", "Meet at five thirty AM. Then go."},
      {"Meet at 5 a.m. today.", "Meet at five AM today."},
      {"Meet at 5 p.m. EST today.", "Meet at five PM EST today."},
      {"Ask the Dr.", "Ask the doctor."},
      {"Ask the Dr. Who knows?", "Ask the doctor Who knows?"},
      {"Ask Mr. Smith and Dr. Jones.", "Ask mister Smith and doctor Jones."},
      {"Ask Gen. Lee, Prof. Xu and Rev. Green.", "Ask general Lee, professor Xu and reverend Green."},
      {"Cats vs. Dogs is on.", "Cats versus Dogs is on."},
      {"See e.g. Paris or approx. Ten more.", "See for example Paris or approximately Ten more."},
      {"I live in the U.S.A.", "I live in the USA."},
      {"He went to St. Louis at 5 p.m. with Mr. Li", "He went to saint Louis at five PM with mister Li"},
      {"Wait for it...", "Wait for it..."},
      // A unit's or a street's dot likewise: dropped before a lower-case word or a mark.
      {"Wait 5 min. before leaving.", "Wait five minutes before leaving."},
      {"It takes 6 hrs. to get there.", "It takes six hours to get there."},
      {"He is 5 ft. tall.", "He is five feet tall."},
      {"Wait 5 min. Then go.", "Wait five minutes. Then go."},
      {"Wait 5 min.", "Wait five minutes."},
      {"Wait 2.5 sec., then go.", "Wait two point five seconds, then go."},
      {"Visit 1600 Pennsylvania Ave., Washington today.", "Visit sixteen hundred Pennsylvania Avenue, Washington today."},
      {"Meet at 123 Main St. and wait.", "Meet at one twenty three Main Street and wait."},
      {"Meet at 123 Main St. Then wait.", "Meet at one twenty three Main Street. Then wait."},
  };
  for (const auto& [text, said] : cases) expectBothRoadsSay(text, said);
}

// "St." before a word that opens a sentence ends a street's name, its dot the sentence's stop;
// before any other capitalised word it is a saint's. Each opener after a street, on both roads.
TEST(EnglishGrammars, StBeforeTheNextSentenceIsTheStreet) {
  for (const char* opener : {"The", "A", "An", "This", "That", "These", "Those", "It", "Its", "He", "She", "We", "They",
                             "I", "You", "My", "Our", "His", "Her", "Their", "Your", "There", "Then", "But", "And", "Or",
                             "So", "If", "When", "While", "After", "Before", "Yet", "Now"}) {
    expectBothRoadsSay(std::string("Take Main St. ") + opener + " is here.", std::string("Take Main Street. ") + opener + " is here.");
  }
  const std::pair<const char*, const char*> cases[] = {
      {"Take Main St. The house is red.", "Take Main Street. The house is red."},
      {"(Oak St. It is quick.)", "(Oak Street. It is quick.)"},
      {"Visit St. Louis. Then go.", "Visit saint Louis. Then go."},
      {"Visit St. Theresa today.", "Visit saint Theresa today."},
      {"Visit St. Anne today.", "Visit saint Anne today."},
      {"Main St. Louis is far.", "Main saint Louis is far."},
      {"Take Main St The house.", "Take Main St The house."},
  };
  for (const auto& [text, said] : cases) expectBothRoadsSay(text, said);
}

// Two years in a row parted by a slash are a season's, said as a range of years; a fraction or a
// date keeps its reading. Each form in each frame, on both roads.
TEST(EnglishGrammars, TwoYearsInARowPartedByASlashAreASeason) {
  const std::pair<const char*, const char*> forms[] = {
      {"2020/21", "twenty twenty to twenty one"}, {"1999/2000", "nineteen ninety nine to two thousand"},
      {"2009/10", "two thousand nine to ten"},   {"2004/05", "two thousand four to oh five"},
      {"1999/00", "nineteen ninety nine to two thousand"}, {"2020/22", "two thousand twenty twenty seconds"},
      {"1/2", "one half"}, {"3/16", "three sixteenths"},
  };
  const std::pair<const char*, const char*> frames[] = {{"The ", " season was long."}, {"In ", ", we grew."}, {"(", ")"}, {"It was ", "."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
}

// "in" after a number is a unit only where the text makes it one: a decimal point, a hyphen, a
// foot before it, sides joined by "x" or "by"; elsewhere it is the word ("2 in a row").
TEST(EnglishGrammars, InchesOnlyInAUnitContext) {
  const std::pair<const char*, const char*> cases[] = {
      {"He won 2 in a row.", "He won two in a row."},
      {"About 1 in 3 adults", "About one in three adults"},
      {"It ended 3-2 in overtime.", "It ended three to two in overtime."},
      {"On 4 July 1976 in Boston.", "On the fourth of july nineteen seventy six in Boston."},
      {"It is 15 in.", "It is fifteen in."},
      {"A 2.5 in pipe.", "A two point five inch pipe."},
      {"A 5-in screen.", "A five inch screen."},
      {"It is 2 in x 4 in.", "It is two inches by four inches."},
      {"It is 2 x 4 in.", "It is two by four inches."},
      {"It is 2 by 4 in.", "It is two by four inches."},
      {"It is 12 x 8 x 4 inches.", "It is twelve by eight by four inches."},
      {"He is 5 ft 6 in tall.", "He is five feet six inches tall."},
      {"He is 1 ft 1 in tall.", "He is one foot one inch tall."},
      {"It is 5in wide.", "It is five inches wide."},
      // The units that are no English words read after any number.
      {"Add 5 oz of flour.", "Add five ounces of flour."},
      {"Wait 5 min before leaving.", "Wait five minutes before leaving."},
      {"Wait 5 sec and go.", "Wait five seconds and go."},
      {"Add 2 tbsp of oil.", "Add two tablespoons of oil."},
      {"Add 1 tsp of salt.", "Add one teaspoon of salt."},
      {"Add 8 fl oz of milk.", "Add eight fluid ounces of milk."},
      {"Meet at 5 am today.", "Meet at five AM today."},
  };
  for (const auto& [text, said] : cases) expectBothRoadsSay(text, said);
}

// "N:M" is a clock time where a clock writes it (hours 0 to 23 with minutes of two digits 00 to
// 59, and 24:00) or with a half of the day after it; any other whole numbers joined by ":" are a
// ratio. Each form in each frame without a ratio word, through both roads.
TEST(EnglishGrammars, AColonIsATimeWhereAClockWritesItElseARatio) {
  struct Form {
    const char* written;
    const char* alone;     // in a frame without a half of the day
    const char* afternoon;  // with " p.m." after it; nullptr: not a time then either
  };
  const Form forms[] = {
      // Ratios: minutes of one digit, numbers no clock has, three numbers.
      {"3:2", "three to two", "three oh two PM"},
      {"16:9", "sixteen to nine", "sixteen oh nine PM"},
      {"1:1", "one to one", "one oh one PM"},
      {"10:0", "ten to zero", "ten PM"},
      {"0:5", "zero to five", "zero oh five PM"},
      {"12:60", "twelve to sixty", nullptr},
      {"24:30", "twenty four to thirty", nullptr},
      {"100:1", "one hundred to one", nullptr},
      {"1:2:3", "one to two to three", nullptr},
      // Times, at each limit.
      {"10:30", "ten thirty", "ten thirty PM"},
      {"9:05", "nine oh five", "nine oh five PM"},
      {"23:59", "twenty three fifty nine", "twenty three fifty nine PM"},
      {"0:00", "zero o'clock", "zero PM"},
      {"12:10", "twelve ten", "twelve ten PM"},
      {"12:09", "twelve oh nine", "twelve oh nine PM"},
      {"24:00", "twenty four hundred", nullptr},
      // No clock shows them: ratios, minutes of two digits a count whatever they start with.
      {"25:00", "twenty five to zero", nullptr},
      {"24:01", "twenty four to one", nullptr},
      {"25:05", "twenty five to five", nullptr},
  };
  const std::pair<const char*, const char*> frames[] = {
      {"The time was ", "."}, {"at ", ""}, {"Stir ", " well"}, {"", ""}, {"", " it is."}, {"It was ", ", not more."},
  };
  for (const auto& form : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + form.written + after, std::string(before) + form.alone + after);
    }
    if (form.afternoon) expectBothRoadsSay(std::string("at ") + form.written + " p.m. today", std::string("at ") + form.afternoon + " today");
  }
}

// Seconds with a decimal make a time taken, never a clock or a ratio: a lap's minutes and seconds
// (the minutes unsaid where they are zero) or hours, minutes and seconds; a time taken does not
// say its seconds of zero. A ratio word keeps a ratio. Each form in each frame, through both roads.
TEST(EnglishGrammars, DecimalSecondsMakeATimeTakenAndZeroSecondsAreUnsaid) {
  const std::pair<const char*, const char*> forms[] = {
      {"1:23.456", "one minute twenty three point four five six seconds"},
      {"0:10.49", "ten point four nine seconds"},
      {"00:09.5", "nine point five seconds"},
      {"3:43.13", "three minutes forty three point one three seconds"},
      {"59:59.9", "fifty nine minutes fifty nine point nine seconds"},
      {"2:15:30.5", "two hours fifteen minutes and thirty point five seconds"},
      {"0:45:01.25", "zero hours forty five minutes and one point two five seconds"},
      {"1:45:00", "one hour forty five minutes"},
      {"3:00:00", "three hours"},
      {"2:08:30", "two hours eight minutes and thirty seconds"},
  };
  const std::pair<const char*, const char*> frames[] = {
      {"His best lap was ", "."}, {"Her time: ", "."}, {"The film runs ", "."}, {"She ran the race in ", " today."}, {"", ""},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
  expectBothRoadsSay("The ratio was 1:25.5.", "The ratio was one to twenty five point five.");
  expectBothRoadsSay("Mix it 1:1.5 with water.", "Mix it one to one point five with water.");
  expectBothRoadsSay("The time was 1:60.5.", "The time was one to sixty point five.");
}

// On the hour an hour past noon is the 24-hour clock's, said "hundred"; noon and the hours before
// it "o'clock". Each hour at the bound and past it, in each frame, alone and in a range, through
// both roads, with a zone after it too; a half of the day after the hour says neither.
TEST(EnglishGrammars, HoursPastNoonOnTheHourAreHundreds) {
  const std::pair<const char*, const char*> forms[] = {
      {"18:00", "eighteen hundred"}, {"13:00", "thirteen hundred"}, {"23:00", "twenty three hundred"},
      {"12:00", "twelve o'clock"},   {"00:00", "zero o'clock"},     {"7:00", "seven o'clock"},
  };
  const std::pair<const char*, const char*> frames[] = {
      {"The flight lands at ", "."}, {"Dinner is at ", "."}, {"By ", " we slept."}, {"", ""},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
  expectBothRoadsSay("Open 13:00-20:00.", "Open thirteen hundred to twenty hundred.");
  expectBothRoadsSay("It starts at 18:00 EST.", "It starts at eighteen hundred EST.");
  expectBothRoadsSay("It starts at 18:00 pm.", "It starts at eighteen PM.");
}

// A side of a ratio is a whole number, its thousands grouped by commas or not, or a decimal; a
// decade may be written with an apostrophe before its s. Each form in each frame, through both
// roads.
TEST(EnglishGrammars, RatioSidesAndDecadesWithAnApostrophe) {
  const std::pair<const char*, const char*> forms[] = {
      {"1,000:1", "one thousand to one"}, {"1:25,000", "one to twenty five thousand"},
      {"1:25000", "one to twenty five thousand"}, {"1:100000", "one to one hundred thousand"},
      {"1:1,000,000", "one to one million"}, {"1:1.5", "one to one point five"}, {"2.5:1", "two point five to one"},
      {"0.5:1", "zero point five to one"}, {"1:2.5:10", "one to two point five to ten"},
      {"80's", "eighties"}, {"1960's", "nineteen sixties"}, {"10's", "tens"}, {"80\xE2\x80\x99s", "eighties"},
      {"'00s", "two thousands"}, {"00s", "two thousands"}, {"00's", "two thousands"}, {"'10s", "tens"},
      {"mid-1990s", "mid nineteen nineties"}, {"mid-'80s", "mid eighties"}, {"mid-00s", "mid two thousands"},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"The scale is ", "."}, {"", ""}, {"In the ", " it was."}}) {
      expectBothRoadsSay(before + written + after, before + said + after);
    }
  }
}

// Feet and inches written with marks, inches 0 to 11, through both roads.
TEST(EnglishGrammars, FeetAndInchesWrittenWithMarks) {
  const std::pair<const char*, const char*> forms[] = {
      {"5'11\"", "five feet eleven inches"}, {"5\xE2\x80\xB2" "11\xE2\x80\xB3", "five feet eleven inches"},
      {"6'", "six feet"}, {"1'1\"", "one foot one inch"}, {"5'0\"", "five feet zero inches"},
      {"10'10\"", "ten feet ten inches"}, {"6\xE2\x80\xB2", "six feet"},
      // One blank between the feet and the inches.
      {"5' 11\"", "five feet eleven inches"}, {"5\xE2\x80\xB2 11\xE2\x80\xB3", "five feet eleven inches"},
      {"1' 1\"", "one foot one inch"}, {"5' 0\"", "five feet zero inches"},
      // Past the inches' bound the feet alone.
      {"5' 12\"", "five feet twelve\""}, {"5' 100\"", "five feet one hundred\""}, {"5' 05\"", "five feet zero five\""},
      // Inches alone, unless the mark closes a quote the text opened.
      {"12\"", "twelve inches"}, {"1\"", "one inch"}, {"0\"", "zero inches"}, {"05\"", "zero five\""}, {"65\xE2\x80\xB3", "sixty five inches"}, {"\"12\"", "\"twelve\""},
      {"\"I am 12\"", "\"I am twelve\""}, {"\"a\" 12\"", "\"a\" twelve inches"}, {"a \"b\" 12\"", "a \"b\" twelve inches"},
      // Lengths with marks joined by "x" or "by", with blanks or none.
      {"5'x10'", "five feet by ten feet"}, {"5' x 10'", "five feet by ten feet"}, {"5'X10'", "five feet by ten feet"},
      {"5' by 10'", "five feet by ten feet"}, {"12\"x18\"", "twelve inches by eighteen inches"},
      {"5'6\"x10'", "five feet six inches by ten feet"}, {"2'x3'x4'", "two feet by three feet by four feet"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"He is ", " tall."}, {"", ""}, {"(", ")"}}) {
      expectBothRoadsSay(before + written + after, before + said + after);
    }
  }
}

// A date with a month's name takes in no comma or dash at its ends: they are the sentence's, and
// the words beside the date keep them and their blanks; the comma before a year is the date's own.
// Each form at the start, in the middle and at the end of a sentence, before a comma, a dash or a
// full stop, with and without a weekday, through both roads.
TEST(EnglishGrammars, ADateKeepsTheMarksAtItsEndsOutside) {
  const std::pair<const char*, const char*> frames[] = {
      {"On Monday, ", " we met."}, {"On Monday, ", ", we met."}, {"On ", ", we met."}, {"", ", we met."},
      {"", " - we met."},          {"We met on ", "."},          {"See you Friday, ", "."}, {"By ", ", it ended."},
      {"(", ")"},                  {"Closed - ", " - open."},    {"Monday, ", ""},          {"Closed Monday - ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"March 3rd", "march third"},
      {"May 5, 2020", "may fifth, twenty twenty"},
      {"13 May", "the thirteenth of may"},
      {"2 June 2023", "the second of june twenty twenty three"},
      {"Jan. 5, 2024", "january fifth, twenty twenty four"},
      {"Dec 25", "december twenty fifth"},
      {"the 3rd of May", "the third of May"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, said] : forms) expectBothRoadsSay(std::string(before) + form + after, std::string(before) + said + after);
  }
}

// An amount per a time word written short or whole, an ordinal joined by a hyphen to the word it
// ranks, two numbers of two digits that make a hundred, and a hash right before a whole number,
// each in each frame through both roads; their neighbours keep their old readings.
TEST(EnglishGrammars, RatesSplitsRankedWordsAndNumbersAfterAHash) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It is ", " now."}, {"(", ")"}, {"Pay ", ", then go."}};
  const std::pair<const char*, const char*> forms[] = {
      // Every time word of a rate.
      {"$1/d", "one dollar per day"},            {"$2/day", "two dollars per day"},
      {"$3/sec", "three dollars per second"},    {"$3/second", "three dollars per second"},
      {"$4/min", "four dollars per minute"},     {"\xE2\x82\xAC" "10/minute", "ten euros per minute"},
      {"$5/mo", "five dollars per month"},       {"$5/month", "five dollars per month"},
      {"$6/yr", "six dollars per year"},         {"$1,000/year", "one thousand dollars per year"},
      {"$7/wk", "seven dollars per week"},       {"$100/week", "one hundred dollars per week"},
      {"$15/hr", "fifteen dollars per hour"},    {"$15/h", "fifteen dollars per hour"},
      {"$15/hour", "fifteen dollars per hour"},  {"\xC2\xA3" "0.50/hour", "fifty pence per hour"},
      {"$5/months", "dollar five/months"},       {"$2/hours", "dollar two/hours"},
      // Ordinals that rank the word after them.
      {"3rd-floor office", "third floor office"}, {"1st-place team", "first place team"},
      {"21st-century art", "twenty first century art"}, {"2nd-hand", "second hand"},
      {"11th-hour", "eleventh hour"},           {"3th-floor", "three th-floor"},
      {"3rd-4th", "third to fourth"},
      // Splits of a hundred, and the fractions beside them.
      {"50/50 chance", "fifty fifty chance"},     {"60/40", "sixty forty"},
      {"25/75", "twenty five seventy five"},      {"10/90", "ten ninety"},
      {"90/10", "ninety ten"},                    {"50/51", "fifty fifty firsts"},
      {"5/95", "five ninety fifths"},             {"49/50", "forty nine fiftieths"},
      // A hash before a number, and a hash before anything else.
      {"#1 hit", "number one hit"},               {"#12", "number twelve"},
      {"#12345", "number one two three four five"}, {"#007", "number zero zero seven"},
      {"#12a", "hash twelve a"},                  {"#-5", "hash-five"},
      {"#1,000", "#1,000"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, said] : forms) expectBothRoadsSay(std::string(before) + form + after, std::string(before) + said + after);
  }
}

// Every currency after its symbol, one and more, with a scale; a minus before the symbol, through
// both roads.
TEST(EnglishGrammars, EveryCurrencyAndAMinusBeforeIt) {
  const std::pair<const char*, const char*> forms[] = {
      {"US$1", "one us dollar"},           {"US$20", "twenty us dollars"},
      {"C$1", "one Canadian dollar"},      {"C$20", "twenty Canadian dollars"},
      {"A$1", "one Australian dollar"},    {"A$5.50", "five Australian dollars fifty cents"},
      {"HK$1", "one Hong Kong dollar"},    {"HK$10", "ten Hong Kong dollars"},
      {"C$5 million", "five million Canadian dollars"}, {"A$2m", "two million Australian dollars"},
      {"-$5", "minus five dollars"},       {"-\xE2\x82\xAC" "1", "minus one euro"},
      {"-$0.50", "minus fifty cents"},     {"-$2.5M", "minus two point five million dollars"},
      {"-$15/hr", "minus fifteen dollars per hour"}, {"-C$3", "minus three Canadian dollars"},
  };
  const std::pair<const char*, const char*> frames[] = {{"It is ", "."}, {"", ""}, {"(", ")"}, {"Pay ", ", then go."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
}

// An amount with a currency's sign or code, before or after it, with a scale word or not, is said
// as the amount, its scale and the currency: no sign or code is left beside the words.
TEST(EnglishGrammars, EveryCurrencyCodeAndScaleInASentence) {
  const std::pair<const char*, const char*> forms[] = {
      {"\xE2\x82\xB9" "5 lakh", "five lakh rupees"},         {"\xE2\x82\xB9" "2.5 crore", "two point five crore rupees"},
      {"\xE2\x82\xB9" "1 crore", "one crore rupees"},        {"\xE2\x82\xB9" "10 lakhs", "ten lakh rupees"},
      {"USD 5", "five US dollars"},                 {"USD 1", "one US dollar"},
      {"5 USD", "five US dollars"},                 {"1 USD", "one US dollar"},
      {"USD 2.50", "two US dollars fifty cents"},   {"2.5 USD", "two US dollars fifty cents"},
      {"USD 5 million", "five million US dollars"}, {"5 million USD", "five million US dollars"},
      {"Rs. 500", "five hundred rupees"},           {"Rs 500", "five hundred rupees"},
      {"Rs. 5 lakh", "five lakh rupees"},           {"500 Rs", "five hundred rupees"},
      {"EUR 20", "twenty euros"},                   {"20 EUR", "twenty euros"},
      {"GBP 1", "one pound"},                       {"30 GBP", "thirty pounds"},
      {"JPY 100", "one hundred yen"},               {"100 JPY", "one hundred yen"},
      {"INR 500", "five hundred rupees"},           {"2 crore INR", "two crore rupees"},
      {"CNY 100", "one hundred yuan"},              {"RMB 100", "one hundred yuan"},
      {"5 \xE2\x82\xAC", "five euros"},                       {"$5 million", "five million dollars"},
  };
  const std::pair<const char*, const char*> frames[] = {{"It costs ", "."}, {"", ""}, {"(", ")"}, {"Pay ", ", then go."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
}

// An en or em dash joining a number to the next is the dash of a range or a score, read as "-" is, and
// a minus sign before a digit the minus; either with blanks around it is the sentence's. Through
// both roads.
TEST(EnglishGrammars, AnEnDashBetweenNumbersIsTheRangeDashAMinusSignTheMinus) {
  const std::pair<const char*, const char*> cases[] = {
      {"We saw \xE2\x88\x92" "5 there.", "We saw minus five there."},
      {"It was \xE2\x88\x92" "3.5 today.", "It was minus three point five today."},
      {"It is \xE2\x88\x92" "5 km.", "It is minus five kilometers."},
      {"It is 7 \xE2\x88\x92 5.", "It is seven \xE2\x88\x92 five."},
      {"Temp ~20\xC2\xB0" "C today.", "Temp about twenty degrees Celsius today."},
      {"It is ~5 km.", "It is about five kilometers."},
      {"~3 people", "about three people"},
      {"It is 3\xE2\x80\x93" "4 km away.", "It is three to four kilometers away."},
      {"The years 1990\xE2\x80\x93" "2000.", "The years nineteen ninety to two thousand."},
      {"Open 9:00\xE2\x80\x93" "17:00.", "Open nine o'clock to seventeen hundred."},
      {"Open 9am\xE2\x80\x93" "5pm.", "Open nine AM to five PM."},
      {"It cost $5\xE2\x80\x93" "10.", "It cost five to ten dollars."},
      {"It cost $5\xE2\x80\x93$10.", "It cost five dollars to ten dollars."},
      {"Score: 3\xE2\x80\x93" "1.", "Score: three to one."},
      {"It is 10\xE2\x80\x93" "20.", "It is ten-twenty."},
      {"It is 10 \xE2\x80\x93 20.", "It is ten \xE2\x80\x93 twenty."},
      // An em dash joining numbers as the en dash does.
      {"It is 3\xE2\x80\x94" "4 km away.", "It is three to four kilometers away."},
      {"The years 1990\xE2\x80\x94" "2000.", "The years nineteen ninety to two thousand."},
      {"It cost $5\xE2\x80\x94" "10.", "It cost five to ten dollars."},
      {"It is 10\xE2\x80\x94" "20.", "It is ten-twenty."},
      {"It is 10 \xE2\x80\x94 20.", "It is ten \xE2\x80\x94 twenty."},
  };
  for (const auto& [text, said] : cases) expectBothRoadsSay(text, said);
}

// A currency written before the first amount of a range alone is said once, after the second;
// a year written short after an apostrophe is a year; "9/11" is a name, as "24/7" and "7/11" are. Each form in
// each frame, through both roads.
TEST(EnglishGrammars, OneCurrencyForARangeShortYearsAndNamedNumbers) {
  const std::pair<const char*, const char*> forms[] = {
      {"$5-10", "five to ten dollars"},
      {"$1-2", "one to two dollars"},
      {"\xE2\x82\xAC" "5-10", "five to ten euros"},
      {"\xC2\xA3" "1-2", "one to two pounds"},
      {"\xC2\xA5" "100-200", "one hundred to two hundred yen"},
      {"\xE2\x82\xA9" "5-1", "five to one won"},
      {"$5-10.50", "five to ten dollars fifty cents"},
      {"$1,000-2,000", "one thousand to two thousand dollars"},
      {"$1005-2000", "one thousand and five to two thousand dollars"},
      {"$5-10m", "five to ten million dollars"},
      {"$5-10 million", "five to ten million dollars"},
      {"$5-$10", "five dollars to ten dollars"},
      {"'08", "oh eight"},
      {"'99", "ninety nine"},
      {"'10", "ten"},
      {"'00", "oh oh"},
      {"'01", "oh one"},
      {"9/11", "nine eleven"},
      {"9/12", "nine twelfths"},
      {"7/11", "seven eleven"},
      {"7/12", "seven twelfths"},
      {"24/7", "twenty four seven"},
  };
  const std::pair<const char*, const char*> frames[] = {
      {"It costs ", "."}, {"", ""}, {"", " was it."}, {"Bring ", " now"}, {"(", ")"}, {"It was ", ", not more."},
  };
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
}

// Amounts with "bn" read as with "billion"; a date is never the first group of a telephone
// number; "24/7" is a phrase, not a fraction.
TEST(EnglishGrammars, ScalesDatesAndPhrases) {
  const std::pair<const char*, const char*> cases[] = {
      {"It cost $1.5 bn.", "It cost one point five billion dollars."},
      {"It cost $3 bn now.", "It cost three billion dollars now."},
      {"It cost $1.5bn.", "It cost one point five billion dollars."},
      {"It cost \xE2\x82\xAC" "2BN.", "It cost two billion euros."},
      {"It cost $3 bnx.", "It cost three dollars bnx."},
      {"Measured 2021-03-07 31 times.", "Measured march seventh twenty twenty one thirty one times."},
      {"Call 555 123 4567 now.", "Call five five five, one two three, four five six seven now."},
      {"Call (555) 123-4567 now.", "Call five five five, one two three, four five six seven now."},
      {"Open 24/7 now.", "Open twenty four seven now."},
      {"Take 24/8 now.", "Take twenty four eighths now."},
  };
  for (const auto& [text, said] : cases) expectBothRoadsSay(text, said);
}

// A fraction's denominator is any whole number, its leading zeros dropped, one "over one", an
// ordinal's suffix or a plural's "s" after it dropped; a month before a day past twelve (but the
// sixteenth of an inch) is a date, month first; a fraction before a unit is a share of one unit,
// after a whole number that many units. Each form in each frame, through both roads.
TEST(EnglishGrammars, FractionsDatesOfAMonthAndADayAndSharesOfAUnit) {
  const std::pair<const char*, const char*> forms[] = {
      // Denominators at the table's old bounds and past them.
      {"1/100", "one one hundredth"}, {"1/101", "one one hundred first"}, {"3/1000", "three one thousandths"},
      {"1/1000", "one one thousandth"}, {"1/9999", "one nine thousand nine hundred ninety ninth"},
      {"1/10000", "one ten thousandth"}, {"7/123456", "seven one hundred twenty three thousand four hundred fifty sixths"},
      {"1/1", "one over one"}, {"2/1", "two over one"}, {"1000/3", "one thousand thirds"}, {"1/0", "one zeroth"},
      {"1/08", "one eighth"}, {"01/2", "one half"},
      // Suffixes after the denominator.
      {"1/3rd", "one third"}, {"2/3rds", "two thirds"}, {"1/4th", "one quarter"}, {"9/10ths", "nine tenths"}, {"1/2ND", "one half"},
      {"3/4s", "three quarters"}, {"1/4s", "one quarter"}, {"3/4x", "three/four x"},
      // The fractions beside a month and a day past twelve.
      {"12/32", "twelve thirty seconds"}, {"13/25", "thirteen twenty fifths"}, {"12/12", "twelve twelfths"},
      {"3/16", "three sixteenths"}, {"9/11", "nine eleven"},
      // A share of a unit, a whole number and a share of units; a unit that is also a word stays.
      {"1/2 tsp", "half a teaspoon"}, {"1/4 tsp", "one quarter of a teaspoon"},
      {"3/4 tbsp", "three quarters of a tablespoon"}, {"1 1/2 tsp", "one and a half teaspoons"},
      {"2 3/4 kg", "two and three quarters kilograms"}, {"1/2 oz", "half an ounce"}, {"1/2 h", "half an hour"},
      {"1/2 fl oz", "half a fluid ounce"}, {"1/3rd km", "one third of a kilometer"}, {"1/2 in", "one half in"},
      // A minus before a fraction or a mixed number.
      {"-3/4", "minus three quarters"}, {"-1/2", "minus one half"}, {"-1 1/2", "minus one and a half"},
      {"-2 3/4", "minus two and three quarters"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It is about ", "."}, {"(", ")"}, {"Add ", " now"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
}

// A month and a day past twelve is a date where a word of dates stands right before it, or a word
// that names a day before a colon, and a fraction (a mark out of the second) elsewhere, on both
// roads: each form in each frame.
TEST(EnglishGrammars, AMonthAndADayPastTwelveIsADateAfterAWordOfDates) {
  const std::tuple<const char*, const char*, const char*> forms[] = {
      {"12/25", "december twenty fifth", "twelve twenty fifths"}, {"4/15", "april fifteenth", "four fifteenths"},
      {"1/13", "january thirteenth", "one thirteenth"},           {"01/20", "january twentieth", "one twentieth"},
      {"12/31", "december thirty first", "twelve thirty firsts"}, {"3/17", "march seventeenth", "three seventeenths"},
      {"11/20", "november twentieth", "eleven twentieths"},
  };
  const std::pair<const char*, const char*> dateFrames[] = {{"It is due ", "."}, {"On ", " taxes are due."}, {"Open until ", "."},
                                                            {"Closed from ", " on"}, {"It is dated ", "."}, {"by ", ""},
                                                            {"Closed since ", "."}, {"Pay before ", "."}, {"Open after ", " only"},
                                                            {"Valid through ", "."}, {"Valid thru ", "."}, {"Wait till ", "."},
                                                            {"Born ", "."}, {"Starting ", " we close."}, {"It starts ", "."},
                                                            {"It ends ", "."}, {"Ending ", "."}, {"Effective ", "."},
                                                            {"It expires ", "."}, {"It opens ", "."}, {"It closes ", "."},
                                                            {"due: ", ""},        {"Deadline: ", "."}};
  const std::pair<const char*, const char*> otherFrames[] = {{"", ""},           {"(", ")"},      {"Add ", " now"},
                                                             {"He got ", " cups."}, {"Closed from: ", ""}};
  for (const auto& [written, date, fraction] : forms) {
    for (const auto& [before, after] : dateFrames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + date + after);
    for (const auto& [before, after] : otherFrames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + fraction + after);
    }
  }
}

// Two whole numbers joined by a slash after a word of betting in the clause are the odds, said
// with "to"; without one they keep the fraction's or the date's reading.
TEST(EnglishGrammars, ASlashAfterAWordOfBettingGivesTheOdds) {
  const std::tuple<const char*, const char*, const char*> forms[] = {
      {"3/1", "three to one", "three over one"},         {"100/1", "one hundred to one", "one hundred over one"},
      {"5/2", "five to two", "five halves"},             {"1/2", "one to two", "one half"},
      {"12/25", "twelve to twenty five", "twelve twenty fifths"}, {"11/4", "eleven to four", "eleven quarters"}};
  const std::pair<const char*, const char*> oddsFrames[] = {{"the odds are ", ""}, {"The odds are ", "."},
                                                            {"He bet at ", " on the favourite."}, {"priced at ", " today"},
                                                            {"the bookies give ", "."}, {"Odds: ", ""}};
  const std::pair<const char*, const char*> otherFrames[] = {{"", ""}, {"Add ", " now"}, {"The odds are good; add ", "."}};
  for (const auto& [written, odds, fraction] : forms) {
    for (const auto& [before, after] : oddsFrames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + odds + after);
    for (const auto& [before, after] : otherFrames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + fraction + after);
    }
  }
}

// A scale or ratio whose second side is grouped with blanks is one number ("1:50 000"), as it is
// grouped with commas; a clock's minutes before a count stay the clock's. Areas and volumes
// written with a digit or a superscript are their square and cubic units.
TEST(EnglishGrammars, AScaleGroupedWithBlanksAndTheUnitsOfAreas) {
  struct Form {
    const char *written, *said, *beforeNoun;  // alone; between a determiner and its noun
  };
  const Form forms[] = {
      {"1:50 000", "one to fifty thousand", "one to fifty thousand"},
      {"1:50,000", "one to fifty thousand", "one to fifty thousand"},
      {"1:100 000", "one to one hundred thousand", "one to one hundred thousand"},
      {"1:1 000 000", "one to one million", "one to one million"},
      {"100 m2", "one hundred square meters", "one hundred square meter"},
      {"100 m\xC2\xB2", "one hundred square meters", "one hundred square meter"},
      {"5 km\xC2\xB2", "five square kilometers", "five square kilometer"},
      {"3 m\xC2\xB3", "three cubic meters", "three cubic meter"},
      {"2 cm\xC2\xB2", "two square centimeters", "two square centimeter"},
      {"90 km/h", "ninety kilometers per hour", "ninety kilometer per hour"},
      {"1 m2", "one square meter", "one square meter"}};
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"The room is ", "."}, {"It is ", " in all"}};
  for (const auto& form : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + form.written + after, std::string(before) + form.said + after);
    }
    expectBothRoadsSay(std::string("the ") + form.written + " map", std::string("the ") + form.beforeNoun + " map");
  }
  expectBothRoadsSay("a 100 m2 map", "a one hundred square meter map");
  expectBothRoadsSay("at 10:30 100 people came", "at ten thirty one hundred people came");
}

// A hash alone or before letters is said; inches right after a foot mark are the height's
// without their mark; "L" and "l" attach to their number; an hour before a time with a half of
// the day shares it; a decade takes the words said before it with a hyphen. Each form in each
// frame, through both roads.
TEST(EnglishGrammars, HashesHeightsLitersHoursAndDecadesWithAWordBefore) {
  const std::pair<const char*, const char*> forms[] = {
      {"#", "hash"}, {"#tag", "hash tag"}, {"#AI", "hash AI"},
      {"5'11", "five feet eleven"}, {"6'2", "six feet two"}, {"5'0", "five feet zero"}, {"1'1", "one foot one"},
      {"5'11\"", "five feet eleven inches"},
      {"1.5L", "one point five liters"}, {"2l", "two liters"}, {"1L", "one liter"}, {"5m", "five meters"},
      {"5-6 pm", "five to six PM"}, {"11-12 am", "eleven to twelve AM"}, {"1-2pm", "one to two PM"},
      {"5\xE2\x80\x94" "6 pm", "five to six PM"}, {"13-14 pm", "thirteen-fourteen pm"}, {"05-6 pm", "zero five-six pm"},
      {".5 km", "zero point five kilometers"}, {"-.5 kg", "minus zero point five kilograms"},
      {"10.30 am", "ten thirty AM"}, {"10.30pm", "ten thirty PM"}, {"9.05 pm", "nine oh five PM"}, {"7.15", "seven point one five"},
      {"late-1980s", "late nineteen eighties"}, {"early-'90s", "early nineties"}, {"pre-2000s", "pre two thousands"},
      {"post-1990s", "post nineteen nineties"}, {"mid-1990s", "mid nineteen nineties"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It was ", " then."}, {"(", ")"}, {"See ", ", now"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
}

// A price of a whole of one or two digits and two hundredths right after a verb of costing or
// paying, with no currency after it, is said the short way on both roads, as the spoken side
// writes it from ("it costs one fifty" is "1.50"); a currency, a third decimal or a larger whole
// keep their readings.
TEST(EnglishGrammars, AShortPriceAfterAVerbOfCostingIsTwoNumbers) {
  const std::pair<const char*, const char*> forms[] = {{"1.50", "one fifty"}, {"19.99", "nineteen ninety nine"}, {"2.05", "two zero five"}};
  const std::pair<const char*, const char*> frames[] = {{"It costs ", "."}, {"They paid ", ", not more."}, {"It costs ", " today."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
  expectBothRoadsSay("It costs $1.50.", "It costs one dollar fifty cents.");
  expectBothRoadsSay("It costs 1.505.", "It costs one point five zero five.");
  expectBothRoadsSay("It costs 100.50.", "It costs one hundred point five zero.");
  expectBothRoadsSay("The rate is 1.50.", "The rate is one point five zero.");
}

// A till's "that's", "that'll be" or a price's noun and its copula ask for the short price as a
// verb of costing does, with only the clause's end or "each" after it; "it is", a noun of no
// price, the past after "that" or a unit after the amount keep the decimal.
TEST(EnglishGrammars, AShortPriceAfterATillsCopulaOrAPriceNounIsTwoNumbers) {
  const std::pair<const char*, const char*> forms[] = {{"12.50", "twelve fifty"}, {"4.99", "four ninety nine"}, {"2.05", "two zero five"}};
  const std::pair<const char*, const char*> frames[] = {{"Tickets are ", "."},    {"That's ", " each."},     {"The price is ", "."},
                                                        {"That'll be ", ", please."}, {"That will be ", "."}, {"The fare was only ", "."},
                                                        {"Admission is ", "."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
  expectBothRoadsSay("It is 3.14.", "It is three point one four.");
  expectBothRoadsSay("The ratio is 1.50.", "The ratio is one point five zero.");
  expectBothRoadsSay("That was 4.99.", "That was four point nine nine.");
  expectBothRoadsSay("That's 2.50 miles.", "That's two point five zero miles.");
  expectBothRoadsSay("Tickets are 12.00.", "Tickets are twelve point zero zero.");
}

// An amount with its currency's sign inside quotation marks glued to it, straight or typographic,
// single or double, is read as without them on both roads.
TEST(EnglishGrammars, AnAmountInGluedQuotesIsRead) {
  const std::pair<const char*, const char*> forms[] = {
      {"$5", "five dollars"}, {"\u00A35", "five pounds"}, {"\u20AC5", "five euros"}, {"$5.50", "five dollars fifty cents"}, {"5%", "five percent"}};
  const std::pair<const char*, const char*> marks[] = {{"\u2018", "\u2019"}, {"\u201C", "\u201D"}, {"\"", "\""}, {"'", "'"}};
  for (const auto& [written, said] : forms) {
    for (const auto& [open, close] : marks) {
      expectBothRoadsSay(std::string("It was ") + open + written + close + ".", std::string("It was ") + open + said + close + ".");
    }
  }
}

// A chapter and its verse after a book of the Bible are two numbers on both roads, a range of
// verses with "to", and a verse of three digits is never joined to its chapter as thousands.
TEST(EnglishGrammars, AChapterAndVerseAfterABookAreTwoNumbers) {
  expectBothRoadsSay("Read Psalm 23:4 today.", "Read Psalm twenty three four today.");
  expectBothRoadsSay("Read John 1:1 today.", "Read John one one today.");
  expectBothRoadsSay("See Matthew 5:3-12.", "See Matthew five three to twelve.");
  expectBothRoadsSay("Read Psalm 119:105 today.", "Read Psalm one hundred and nineteen one hundred and five today.");
  expectBothRoadsSay("The ratio is 23:4.", "The ratio is twenty three to four.");
}

// A dash or an ellipsis glued to a word on either side is the sentence's: the words beside it are
// read as beside a blank, and the mark stays glued. An en and an em dash and each ellipsis, before,
// after and around each form.
TEST(EnglishGrammars, ADashOrAnEllipsisGluedToAWordIsTheSentences) {
  const std::pair<const char*, const char*> forms[] = {
      {"5 kg", "five kilograms"}, {"April 2nd", "april second"}, {"5:30", "five thirty"}, {"$5", "five dollars"}, {"12", "twelve"}};
  for (const char* dash : {"\xE2\x80\x94", "\xE2\x80\x93", "...", "....", "\xE2\x80\xA6"}) {
    for (const auto& [written, said] : forms) {
      const std::string d = dash;
      expectBothRoadsSay("It is " + std::string(written) + d + "heavy.", "It is " + std::string(said) + d + "heavy.");
      expectBothRoadsSay("By Tuesday" + d + written + d + "it was over.", "By Tuesday" + d + said + d + "it was over.");
      expectBothRoadsSay("It rained" + d + written + " today.", "It rained" + d + said + " today.");
      expectBothRoadsSay(d + std::string(written) + d, d + std::string(said) + d);
    }
    expectBothRoadsSay("It was 5" + std::string(dash) + "x times.", "It was five" + std::string(dash) + "x times.");
  }
  // Two dots are no ellipsis; a dash between numbers joins them.
  expectBothRoadsSay("It was 5..6 times.", "It was 5..6 times.");
  expectBothRoadsSay("It was 5...6 times.", "It was five...six times.");
}

// A rate per a unit or a time word after an amount of money or a measure, cents written after a
// whole amount, an amount with three digits or more after its point, and the rupee, each form in
// each frame through both roads; their neighbours keep their readings.
TEST(EnglishGrammars, RatesPerAUnitCentsAfterTheAmountLongFractionsAndTheRupee) {
  const std::pair<const char*, const char*> forms[] = {
      // Money per a unit.
      {"$3/kg", "three dollars per kilogram"},          {"$1/kg", "one dollar per kilogram"},
      {"\xE2\x82\xAC" "2/m", "two euros per meter"},    {"$0.99/lb", "ninety nine cents per pound"},
      {"$20/GB", "twenty dollars per gigabyte"},        {"\xE2\x82\xB9" "50/kg", "fifty rupees per kilogram"},
      {"$5/gal", "five dollars per gallon"},            {"-$3/kg", "minus three dollars per kilogram"},
      {"$5/kgs", "dollar five/kgs"},
      // A measure per a time word or a unit.
      {"5 lbs/week", "five pounds per week"},           {"12 oz/day", "twelve ounces per day"},
      {"1 lb/wk", "one pound per week"},                {"3 tsp/day", "three teaspoons per day"},
      {"2.5 km/day", "two point five kilometers per day"}, {"5 kg/m", "five kilograms per meter"},
      {"5kg/m", "five kilograms per meter"},            {"5 mg/kg", "five milligrams per kilogram"},
      {"60/wk", "sixty per week"},                      {"10 m/s", "ten meters per second"},
      {"100 km/h", "one hundred kilometers per hour"},  {"5 lbs/weeks", "five lbs slash weeks"},
      {"$50k/year", "fifty thousand dollars per year"}, {"\xE2\x82\xAC" "2.5m/yr", "two point five million euros per year"},
      // Cents and a currency's sign after the amount.
      {"5\xC2\xA2", "five cents"},                      {"1\xC2\xA2", "one cent"},
      {"99\xC2\xA2", "ninety nine cents"},              {"0\xC2\xA2", "zero cents"},
      {"1,000\xC2\xA2", "one thousand cents"},          {"5\xC2\xA2/min", "five cents per minute"},
      {"-5\xC2\xA2", "minus five cents"},               {"5 \xC2\xA2", "five cents"},
      {"5$", "five dollars"},                           {"1$", "one dollar"},
      {"5\xE2\x82\xAC", "five euros"},                   {"5 \xE2\x82\xAC", "five euros"},
      {"10 $", "ten dollars"},                          {"3\xC2\xA3", "three pounds"},
      // Three digits or more after the point before its trailing zeros; fewer are cents.
      {"$5.999", "five point nine nine nine dollars"},  {"$1.125", "one point one two five dollars"},
      {"$.125", "point one two five dollars"},          {"$0.125", "zero point one two five dollars"},
      {"\xC2\xA3" "2.5050", "two point five zero five zero pounds"},
      {"$1,234.567", "one thousand two hundred and thirty four point five six seven dollars"},
      {"$1.500", "one dollar fifty cents"},             {"$1.010", "one dollar one cent"},
      {"$5.000", "five dollars"},                       {"$0.000", "zero dollars"},
      // The rupee, and a range in every currency.
      {"\xE2\x82\xB9" "500", "five hundred rupees"},    {"\xE2\x82\xB9" "1", "one rupee"},
      {"\xE2\x82\xB9" "1.01", "one rupee one paisa"},   {"\xE2\x82\xB9" "2.50", "two rupees fifty paise"},
      {"\xE2\x82\xB9" "2.5 million", "two point five million rupees"}, {"-\xE2\x82\xB9" "5", "minus five rupees"},
      {"\xE2\x82\xB9" "5-10", "five to ten rupees"},    {"US$5-10", "five to ten us dollars"},
      {"HK$5-10", "five to ten Hong Kong dollars"},     {"$5-10", "five to ten dollars"},
      {"NZ$15", "fifteen New Zealand dollars"},         {"S$1", "one Singapore dollar"},
      {"R$15", "fifteen reais"},                        {"R$1.01", "one real one centavo"},
      // A range whose first amount has cents says the currency on both sides; a dash with blanks
      // around it between amounts is the range's.
      {"$5.50-7.50", "five dollars fifty cents to seven dollars fifty cents"},
      {"\xC2\xA3" "1.05-2", "one pound five pence to two pounds"},
      {"$5 - $10", "five dollars to ten dollars"},      {"$5 - 10", "five to ten dollars"},
      {"$5-$10k", "five dollars to ten thousand dollars"},
      // A plus after an amount, a blank after the symbol, and commas wherever they stand.
      {"$5+", "five dollars plus"},                     {"$5M+", "five million dollars plus"},
      {"$ 1,000", "one thousand dollars"},              {"$ 5 million", "five million dollars"},
      {"$5,50", "five hundred and fifty dollars"},      {"$1,0000", "ten thousand dollars"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It costs ", "."}, {"(", ")"}, {"Pay ", ", then go."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
}

// A range with its unit on both sides says the unit once, after the second number, through both
// roads, in frames; ordinals, decades and two units that differ keep their readings.
TEST(EnglishGrammars, ARangeWithItsUnitOnBothSidesSaysItOnce) {
  const std::pair<const char*, const char*> forms[] = {
      {"5kg-8kg", "five to eight kilograms"},    {"5 kg-8 kg", "five to eight kilograms"},
      {"5%-10%", "five to ten percent"},         {"3 m-5 m", "three to five meters"},
      {"10 min-20 min", "ten to twenty minutes"}, {"10 min\xE2\x80\x93" "20 min", "ten to twenty minutes"},
      {"1.5kg-2.5kg", "one point five to two point five kilograms"}, {"20\xC2\xB0" "C-30\xC2\xB0" "C", "twenty to thirty degrees Celsius"},
      {"20 m\xC2\xB2-30 m\xC2\xB2", "twenty to thirty square meters"},
      {"2h-3h", "two to three hours"},           {"2 h-3 h", "two to three hours"},
      {"10am-2pm", "ten AM to two PM"},          {"4th-5th", "fourth to fifth"},
      {"1950s-1960s", "nineteen fifties to nineteen sixties"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"It takes ", "."}, {"(", ")"}, {"Loss of ", " a year, then."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
  }
}

// A URL's query and fragment are read as its path is, each mark ("?", "=", "&", "#") as its word,
// in every frame; a question mark after the address ends the sentence.
TEST(EnglishGrammars, AQueryAndAFragmentAreReadAsThePathIs) {
  const std::pair<std::string, std::string> urls[] = {
      {"https://example.com/?q=cats", "HTTPS colon slash slash example dot com slash question mark q equals cats"},
      {"example.com/page#top", "example dot com slash page hash top"},
      {"https://www.example.com/path?x=1", "HTTPS colon slash slash WWW dot example dot com slash path question mark x equals one"},
      {"www.example.com/a?b=c&d=e", "WWW dot example dot com slash a question mark b equals c ampersand d equals e"},
      {"example.com/#top", "example dot com slash hash top"}};
  const std::pair<std::string, std::string> frames[] = {{"Visit ", " today."}, {"See ", " now."}, {"(", ")"}, {"Type ", " in the bar."}};
  for (const auto& [written, said] : urls) {
    for (const auto& [before, after] : frames) expectBothRoadsSay(before + written + after, before + said + after);
  }
  expectBothRoadsSay("Is it example.com/page?", "Is it example dot com slash page?");
}

}  // namespace
}  // namespace textnorm::grammars
