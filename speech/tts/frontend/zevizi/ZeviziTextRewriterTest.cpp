/*
 * Checks the rewriting stage through tables of input and expected output. The one-token passes are
 * called directly through expectPass, which also covers inputs a pass must refuse; whole sentences
 * go through rewrite, where the order of the rules and the number of tokens they use show as well.
 * The last two tests cover the unit table and the collapsing of punctuation before a stop. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/zevizi/ZeviziTextRewriter.h"

namespace sonwick {
namespace {

namespace rw = ZeviziTextRewriter;

using Pass = std::optional<std::string> (*)(rw::Slice);

// One row of a table, in UTF-8; expectPass turns the token into scalars before the call.
struct Case {
  const char* token;
  const char* expected;  // nullptr: the pass gives nothing
};

// Runs one pass over a table. The EXPECT macros do not end the test, so one run reports all
// failing rows, with the pass and the token in the message.
void expectPass(Pass pass, const char* name, std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    const auto got = pass(quillory::text::scalars(c.token));
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << name << "(" << c.token << ") gave " << got.value_or("");
    } else {
      // Compares optional with optional, so a pass that gives nothing shows up as a mismatch and
      // no empty value is read.
      EXPECT_EQ(got, std::optional<std::string>(c.expected)) << name << "(" << c.token << ")";
    }
  }
}

// The scalars are a temporary that lives until rewrite has returned its own string.
std::string rewritten(const char* text) { return rw::rewrite(quillory::text::scalars(text)); }

TEST(ZeviziNumbersTest, Numbers) {
  // Most rows sit on a border: 999 stays in digits and 1000 becomes "1 thousand"; 1899 and 2100
  // are split while 1900 and 2099 are not; twelve digits are read and 1,000,000,000,000 is
  // refused. A leading zero turns "05" into single digits. In the ranges the second number must be
  // larger, and "1990-95" is accepted while "1998-02" is not.
  expectPass(rw::rewriteNumber, "rewriteNumber",
             {{"0", "0"}, {"0.5", "0 point 5"}, {"05", "zero five"}, {"007,", "zero zero seven,"}, {"05.5", nullptr},
              {"-12", "minus 12"}, {"-", nullptr}, {"-,", nullptr}, {"999", "999"}, {"1000", "1 thousand"},
              {"1899", "1 thousand 899"}, {"1900", "1900"}, {"1999", "1999"}, {"2,024", "2024"}, {"2099", "2099"},
              {"2100", "2 thousand 100"}, {"1,234,567", "1 million 234 thousand 567"}, {"1,5", "15"},
              {"999,999,999,999", "999 billion 999 million 999 thousand 999"}, {"1,000,000,000,000", nullptr},
              {"99999999999999999999", nullptr}, {"5kg", nullptr}, {"3.5%", nullptr}, {"3.14.15", nullptr},
              {"3.140", "3 point 140"}, {"3.14,", "3 point 14,"}, {"5.", "5."}, {"5...", "5..."}, {"5…", "5…"}, {"5,", "5,"},
              {"12,000.", "12 thousand."}, {"1,500-page", "1 thousand 500-page"}, {"5-x", "5-x"}, {"5-5x", nullptr},
              // ranges
              {"10-20", "10 to 20"}, {"10-20.", "10 to 20."}, {"1-5", nullptr}, {"20-10", nullptr}, {"20-20", nullptr},
              {"010-020", nullptr}, {"1990-95", "1990 to 95"}, {"1998-02", nullptr}, {"2010-2020", "2010 to 2020"},
              {"2020-2010", nullptr}, {"2100-2200", nullptr}, {"999-1000", nullptr}});
}

TEST(ZeviziNumbersTest, CurrencyAmounts) {
  // Cents are split off only for two decimals: "$1.50" gives "1 dollar and 50 cents", "$5.5" gives
  // "5 point 5 dollars". A minus sign or an odd comma, as in "-$5.25" and "$1,00.50", also keeps
  // the "point" reading. Whole units of zero are left out, so "$0.50" is "50 cents". Suffixes are
  // not matched in every case form: "BN" and "tn" work, "Tn" does not.
  expectPass(rw::rewriteCurrency, "rewriteCurrency",
             {{"$", nullptr}, {"$.50", nullptr}, {"$5$", nullptr}, {"$1", "1 dollar"}, {"$2", "2 dollars"},
              {"1¢", "1 cent"}, {"50¢", "50 cents"}, {"£1", "1 pound"}, {"£2", "2 pounds"}, {"€1", "1 euro"},
              {"¥1", "1 yen"}, {"¥2", "2 yen"}, {"5€.", "5 euros."}, {"$0.01", "1 cent"},
              {"$0.50", "50 cents"}, {"$1.01", "1 dollar and 1 cent"}, {"$1.50", "1 dollar and 50 cents"},
              {"$5.00", "5 dollars"}, {"€1,234.05", "1 thousand 234 euros and 5 cents"},
              {"$1,000", "1 thousand dollars"}, {"$1,00.50", "100 point 50 dollars"}, {"$5.5", "5 point 5 dollars"},
              {"-$5", "minus 5 dollars"}, {"-$5.25", "minus 5 point 25 dollars"}, {"$2bn", "2 billion dollars"},
              {"$5M", "5 million dollars"}, {"$5k,", "5 thousand dollars,"}, {"$2.5B", "2 point 5 billion dollars"},
              {"$xbn", nullptr}, {"¥1000.50", "1 thousand yen and 50 cents"}, {"¥1", "1 yen"},
              {"1.50¢", "1 point 50 cents"}, {"5", nullptr},
              // Every scale a suffix names.
              {"$5thousand", "5 thousand dollars"}, {"$5million", "5 million dollars"},
              {"$5billion", "5 billion dollars"}, {"$5trillion", "5 trillion dollars"}, {"$5bn", "5 billion dollars"},
              {"$5BN", "5 billion dollars"}, {"$5mn", "5 million dollars"}, {"$5tn", "5 trillion dollars"},
              {"$5k", "5 thousand dollars"}, {"$5K", "5 thousand dollars"}, {"$5m", "5 million dollars"},
              {"$5b", "5 billion dollars"}, {"$5B", "5 billion dollars"}, {"$5Tn", nullptr}});
}

TEST(ZeviziAddressesTest, IdentifierGroups) {
  // Two groups are too few, and a date written with hyphens is refused, while the same date with
  // underscores is read. Groups of up to three digits stay whole and those of four are spelled:
  // "555-123-4567." gives "555 123 4 5 6 7.".
  expectPass(rw::rewriteIdentifierGroups, "rewriteIdentifierGroups",
             {{"12-34", nullptr}, {"-12-34", nullptr}, {"12--34", nullptr}, {"12-34-", nullptr}, {"1-2-3", "1 2 3"},
              {"2024-12-25", nullptr}, {"12-25-2024", nullptr}, {"25-12-24", nullptr},
              {"2024_12_25", "2 0 2 4 underscore 12 underscore 25"}, {"555-123-4567.", "555 123 4 5 6 7."},
              {"12_3456_7", "12 underscore 3 4 5 6 underscore 7"}, {"1a-2-3", nullptr}, {"0-5-2024", "0 5 2 0 2 4"}});
  // A date is day and month, or month and day, each at its last value and one past it.
  expectPass(rw::rewriteIdentifierGroups, "rewriteIdentifierGroups",
             {{"31-12-2024", nullptr}, {"32-12-2024", "32 12 2 0 2 4"}, {"31-13-2024", "31 13 2 0 2 4"},
              {"12-31-2024", nullptr}, {"13-31-2024", "13 31 2 0 2 4"}, {"12-32-2024", "12 32 2 0 2 4"},
              {"5-0-2024", "5 0 2 0 2 4"}, {"2024-31-12", nullptr}, {"2024-32-12", "2 0 2 4 32 12"}, {"31-12-24", nullptr}});
}

TEST(ZeviziAddressesTest, EmailAddresses) {
  // The last label is spelled when it has two scalars ("uk" gives "U-K"), but the "co" before it
  // stays a word. Refused are a domain without a dot, an empty name or label, a letter outside
  // ASCII and a slash at the end.
  expectPass(rw::rewriteEmailAddress, "rewriteEmailAddress",
             {{"user.name+tag@mail-server.example.co.uk.",
               "user dot name plus tag at mail dash server dot example dot co dot U-K."},
              {"me@example", nullptr}, {"@example.com", nullptr}, {"a_b-c@x.4g", "a underscore b dash c at x dot 4-G"},
              {"me@example.com?", "me at example dot com?"}, {"me@example.com…", "me at example dot com…"},
              {"me@example.com/", nullptr}, {"me@example.com.", "me at example dot com."},
              {"mé@example.com", nullptr}, {"me@.com", nullptr}, {"me@-x.com", "me at dash x dot com"}});
}

TEST(ZeviziAddressesTest, WebAddresses) {
  expectPass(rw::rewriteWebAddress, "rewriteWebAddress",
             {{"https://www.example.com/a-b/c2",
               "H-T-T-P-S colon slash slash W-W-W dot example dot com slash a dash b slash c 2"},
              {"example.io,", "example dot I-O,"}, {"Good.News", nullptr}, {"good.news", "good dot news"},
              {"WWW.Example.Com", "W-W-W dot Example dot Com"}, {"http://Good.News", "H-T-T-P colon slash slash Good dot News"},
              {"end.Now", nullptr}, {"end.now", "end dot now"}, {"file.txt", nullptr}, {"notes.zip", "notes dot zip"},
              {"example.com/page.html", nullptr}, {"http://", nullptr}, {"http://example.com", "H-T-T-P colon slash slash example dot com"},
              {"example", nullptr}, {"example.", nullptr}, {"a1.com", "a 1 dot com"}});
  EXPECT_TRUE(rw::isKnownTopLevelDomain(U"com"));
  EXPECT_TRUE(rw::isKnownTopLevelDomain(U"xn--p1ai"));  // the Punycode form of a Cyrillic domain
  EXPECT_FALSE(rw::isKnownTopLevelDomain(U"рф"));       // not ASCII once upper-cased
  EXPECT_FALSE(rw::isKnownTopLevelDomain(U""));
}

TEST(ZeviziTextRewriterTest, OneTokenPasses) {
  // "vs.," loses only the stop that belongs to the abbreviation. "jan." fails on its case, "Dr."
  // is not in the table, and "w/o." fails because the stop becomes part of the key.
  expectPass(rw::expandAbbreviation, "expandAbbreviation",
             {{"Jan.", "January"}, {"Lt,", "Lieutenant,"}, {"vs.,", "versus,"}, {"Dr.", nullptr}, {"w/", "with"},
              {"w/o.", nullptr}, {"jan.", nullptr}});
  // Every abbreviation the pass knows.
  expectPass(rw::expandAbbreviation, "expandAbbreviation",
             {{"Lt", "Lieutenant"}, {"Lt.", "Lieutenant"}, {"Col.", "Colonel"}, {"Sgt.", "Sergeant"},
              {"Sgt", "Sergeant"}, {"Capt.", "Captain"}, {"Cpl.", "Corporal"}, {"Gen.", "General"},
              {"Adm.", "Admiral"}, {"Sen.", "Senator"}, {"Sens.", "Senators"}, {"Rep.", "Representative"},
              {"Reps.", "Representatives"}, {"Gov.", "Governor"}, {"Pres.", "President"}, {"Det.", "Detective"},
              {"Insp.", "Inspector"}, {"Supt.", "Superintendent"}, {"Mt.", "Mount"}, {"Jan.", "January"},
              {"Feb.", "February"}, {"Mar.", "March"}, {"Apr.", "April"}, {"Jun.", "June"}, {"Jul.", "July"},
              {"Aug.", "August"}, {"Sep.", "September"}, {"Sept.", "September"}, {"Oct.", "October"},
              {"Nov.", "November"}, {"Dec.", "December"}, {"Mon.", "Monday"}, {"dept.", "department"},
              {"vs.", "versus"}, {"W/", "With"}, {"Tue.", "Tuesday"}, {"Tues.", "Tuesday"}, {"Wed.", "Wednesday"},
              {"Thu.", "Thursday"}, {"Thur.", "Thursday"}, {"Thurs.", "Thursday"}, {"Fri.", "Friday"},
              {"Sat.", "Saturday"}, {"Sun.", "Sunday"}, {"vol.", "volume"}, {"Vol.", "Volume"}, {"ed.", "edition"},
              {"approx.", "approximately"}, {"Approx.", "Approximately"}, {"Dept.", "Department"}, {"w/", "with"},
              {"w/o", "without"}, {"W/o", "Without"}, {"Ft.", "Fort"}});
  // "aahhh" shows that only the run of three shrinks and the pair before it stays. The refused
  // rows are a letter that is not shortened, a word in capitals, one that is too short and one
  // with a hyphen.
  expectPass(rw::collapseElongation, "collapseElongation",
             {{"soooo", "so"}, {"Whyyy!", "Why!"}, {"aaah", "ah"}, {"aahhh", "aah"}, {"Hmmm", nullptr},
              {"Noooo!", "No!"}, {"AAA", nullptr}, {"oo", nullptr}, {"so-ooo", nullptr}});
}

TEST(ZeviziTextRewriterTest, Sentences) {
  // Here the order of the rules counts. "555 1234" is too short for a phone number and falls to
  // the number pass, whereas "555 123 4567" is spelled. "Ends in -12" must not become "minus 12".
  // The rows with only spaces pin down that empty tokens survive the split and the join.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {" ", " "},
      {"a  b", "a  b"},
      {"Call +1 415 555 0123.", "Call plus one, four one five, five five five, zero one two three."},
      {"+44", "plus 44"},
      {"05 12", "zero five, one two"},
      {"555 1234", "555 1 thousand 234"},
      {"1999 2000", "1999 2000"},
      {"1999 2000 2001", "1999 2000 2001"},
      {"555 123 4567", "five five five, one two three, four five six seven"},
      {"+1 415 ABC", "plus one, four one five ABC"},  // a group of letters alone ends the number
      {"+1999 2000", "plus one nine nine nine, two zero zero zero"},
      {"I paid $5 million, then $5 billion.", "I paid 5 million dollars, then 5 billion dollars."},
      {"$5, million", "5 dollars, million"},
      {"$2.5 trillion", "2 point 5 trillion dollars"},
      {"$2 Million", "2 dollars Million"},
      {"Lt Col.", "Lieutenant Colonel."},
      {"Lt. Col.", "Lieutenant Colonel"},
      {"Lt", "Lieutenant"},
      {"card ending in -4321.", "card ending in four three two one."},
      {"ended in -9X-4", "ended in nine X four"},
      {"Ends in -12", "Ends in one two"},
      {"ending in -4", "ending in four"},
      {"ending in -", "ending in -"},
      {"ending in 4321", "ending in 4 thousand 321"},
      {"ending in -XY", "ending in -XY"},
      {"Hmmm", "Hmmm"},
      {"Noooo!", "No!"},
      {"w/", "with"},
      {"w/o.", "w/o."},
      {"and/or", "and or"},
      {"km/h", "km/h"},
      {"mi/hr", "mi/hr"},
      {"a/b", "a/b"},
      {"yes/nooo!", "yes no!"},
      {"A+B", "A plus B"},
      {"me@home", "me at home"},
      {"@name", "at name"},
      {"C++", "C plus plus"},
      {"1+1", "1 plus 1"},
  };
  // The input goes into the message, since the expected text alone does not always tell which row
  // failed.
  for (const auto& [input, expected] : cases) EXPECT_EQ(rewritten(input), expected) << input;
}

// Words joined by a slash are read apart, unless one of them is a unit.
TEST(ZeviziTextRewriterTest, UnitsKeepTheirSlash) {
  // Repeats the units of the rewriter's own table by hand. A unit added there is not tested until
  // it is added here too.
  for (const char* unit : {"km", "kg", "mg", "ml", "mL", "dL", "mol", "kJ", "kW", "kWh", "Hz", "min", "hr", "hrs", "sec",
                           "ft", "lb", "lbs", "oz", "mi", "mph", "kph", "yd", "cm", "mm", "yr", "wk", "mo", "kcal", "rpm"}) {
    // The unit is tried on both sides of the slash, because a single unit part must stop the split
    // wherever it stands.
    EXPECT_EQ(rewritten((std::string("per/") + unit).c_str()), std::string("per/") + unit) << unit;
    EXPECT_EQ(rewritten((std::string(unit) + "/per").c_str()), std::string(unit) + "/per") << unit;
  }
  // The counter-check: "per" itself does not prevent a split, so in the loop above it was the unit
  // that did.
  EXPECT_EQ(rewritten("per/day"), "per day");
}

// A comma or full stop takes the place of the punctuation and space before it, except for the
// marks that are read out; a dollar sign is read out only after a digit.
TEST(ZeviziTextRewriterTest, StopsCollapsePunctuationBeforeThem) {
  // The dollar rows differ only in what comes before the sign: a digit keeps it, while a letter, a
  // space or nothing loses it. "é" stays because only ASCII punctuation is taken off. The empty
  // row makes sure that the last scalar of an empty buffer is not read.
  const std::pair<const char*, const char*> cases[] = {
      {"a\"", "a\"."}, {"a#", "a#."}, {"a%", "a%."}, {"a&", "a&."}, {"a'", "a'."}, {"a+", "a+."}, {"a@", "a@."},
      {"5$", "5$."}, {"x5$", "x5$."}, {"a$", "a."}, {"$", "."}, {"5 $", "5."},
      {"a!?", "a."}, {"a -", "a."}, {"a*", "a."}, {"a,", "a."}, {"a \t", "a."}, {"\u00E9", "\u00E9."}, {"", "."},
  };
  for (const auto& [before, after] : cases) {
    // A fresh buffer for each row, as the call changes it in place.
    auto buffer = quillory::text::scalars(before);
    rw::appendCollapsingPunctuation(buffer, U'.');
    EXPECT_EQ(buffer, quillory::text::scalars(after)) << before;
  }
}

}  // namespace
}  // namespace sonwick
