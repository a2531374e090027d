// The English class grammars against the examples and edge cases of their definitions: one table
// per grammar, "-" standing for "not of this class".
#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Decimal.h"
#include "textnorm/tn/en/Electronic.h"
#include "textnorm/tn/en/Fraction.h"
#include "textnorm/tn/en/Math.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"
#include "textnorm/tn/en/Range.h"
#include "textnorm/tn/en/Ratio.h"
#include "textnorm/tn/en/Roman.h"
#include "textnorm/tn/en/Serial.h"
#include "textnorm/tn/en/Telephone.h"
#include "textnorm/tn/en/Time.h"
#include "textnorm/tn/en/Whitelist.h"
#include "textnorm/tn/en/Word.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

namespace textnorm::tn::en {
namespace {

using Grammar = std::function<std::optional<std::string>(std::string_view)>;
// One row of a grammar's table. The text is a plain C string, so a row that needs characters
// outside ASCII writes their UTF-8 bytes as hex escapes and breaks the literal where the next
// character would be read as one more hex digit, as in "\xE2\x82\xAC" "3" for three euros.
struct Case {
  const char* input;
  const char* spoken;  // "-": the grammar declines
};

// Runs one grammar over its rows. A declined input becomes "-" before the comparison, so a single
// column holds both outcomes, and an unexpected reading fails in the same way as an unexpected
// refusal. A failing row does not stop the ones after it; the message names the input, as the rows
// have no names of their own.
void check(const Grammar& grammar, std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    const auto result = grammar(c.input);
    EXPECT_EQ(result.value_or("-"), c.spoken) << "input: " << c.input;
  }
}

// Tests the number builders together with the readers that feed them. number_to_words takes a
// signed 64-bit number and is expected to say no "and"; number_to_words_and takes an unsigned
// 128-bit one, so a caller with a negative number adds the "minus" itself, as the cardinal grammar
// does.
TEST(NumberWords, Builders) {
  EXPECT_EQ(number_to_words(0), "zero");
  EXPECT_EQ(number_to_words(1234), "one thousand two hundred thirty four");
  EXPECT_EQ(number_to_words(1000001), "one million one");
  EXPECT_EQ(number_to_words(-5), "minus five");
  // The magnitude of this number, 9223372036854775808, is one more than the largest int64_t. A
  // builder that turned the sign round within int64_t would overflow here, so the row guards the
  // way the magnitude is taken.
  EXPECT_EQ(number_to_words(std::numeric_limits<int64_t>::min()),
            "minus nine quintillion two hundred twenty three quadrillion three hundred seventy two trillion thirty "
            "six billion eight hundred fifty four million seven hundred seventy five thousand eight hundred eight");
  EXPECT_EQ(number_to_words_and(0), "zero");
  EXPECT_EQ(number_to_words_and(100), "one hundred");
  // The "and" follows the hundreds of the last three digits: 101 has it, 100 has nothing left to
  // join, and 2050, with no hundreds in its last group, goes without. In 123456 the thousands are
  // "one hundred twenty three" with no "and", and only the final "four hundred and fifty six"
  // takes one.
  EXPECT_EQ(number_to_words_and(101), "one hundred and one");
  EXPECT_EQ(number_to_words_and(2050), "two thousand fifty");
  EXPECT_EQ(number_to_words_and(123456), "one hundred twenty three thousand four hundred and fifty six");
  // ~uint128{0} is 2^128 - 1, which begins 340,282. The first 36 characters reach past
  // "undecillion", the highest scale needed, into the 282 of the next group, which is enough to
  // show that the number was split at the right place.
  EXPECT_EQ(number_to_words_and(~uint128{0}).substr(0, 36), "three hundred forty undecillion two ");
  // The largest 128-bit number reads; one more does not.
  EXPECT_EQ(parseUint128("340282366920938463463374607431768211455"), ~uint128{0});
  EXPECT_EQ(parseUint128("340282366920938463463374607431768211456"), std::nullopt);
  EXPECT_EQ(parseInt64("-5"), -5);
  // The two limits are not mirror images: 9223372036854775808 is read with a minus and declined
  // without one. The rows around this one stand on each limit and one step past it.
  EXPECT_EQ(parseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(parseInt64("-9223372036854775809"), std::nullopt);
  EXPECT_EQ(parseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(parseInt64("9223372036854775808"), std::nullopt);
  // A group of zero gives no words at all, where the whole number 0 gives "zero". 1000001 above
  // has such a group in its thousands, and no word is expected for it.
  EXPECT_EQ(group_to_words(0), "");
  EXPECT_EQ(group_to_words(40), "forty");
  // Characters other than digits are skipped and not declined, so a text without digits gives an
  // empty result. A caller that must refuse letters has to test for them first, as
  // house_number_words does with allDigits.
  EXPECT_EQ(spell_digits("a0b7"), "zero seven");
  EXPECT_EQ(spell_digits("x"), "");
  // This is a looser test than the cardinal grammar's: the groups need not have three digits, and
  // a comma may even follow the decimal point, as in "1.2,3". Each mark still needs a digit after
  // it, so "1," and "1..2" fail, and a comma cannot stand in front.
  for (const char* yes : {".5", "1,234.56", "12", "1.2,3"}) EXPECT_TRUE(tn::looks_like_number(yes)) << yes;
  for (const char* no : {"1..2", "1,", "12a", "", ",", ",.5"}) EXPECT_FALSE(tn::looks_like_number(no)) << no;
  // The groups may be parted by a plain blank, a no-break space (C2 A0) or a narrow no-break space
  // (E2 80 AF). Each group after the first has three digits: "1 00" has two and "1 0000" four, and
  // both are refused. A decimal part may follow the last group.
  for (const char* yes : {"1 000", "1\xC2\xA0" "000.50", "1\xE2\x80\xAF" "000", "12 345 678"}) EXPECT_TRUE(tn::looks_like_grouped_number(yes)) << yes;
  for (const char* no : {"1 00", "1 0000", "1 ab0"}) EXPECT_FALSE(tn::looks_like_grouped_number(no)) << no;
}

// Every member of the number-word tables, spelled out: the ones and teens, the tens, each
// hundred, each scale of the short and the long reading, and the plural of each decade.
TEST(NumberWords, EveryWordOfTheTables) {
  const char* const ones[] = {"zero",    "one",     "two",       "three",    "four",     "five",    "six",
                              "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                              "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
  // The words up to nineteen are irregular, so each number from 0 to 19 serves as its own index
  // into the list.
  for (int n = 0; n < 20; ++n) EXPECT_EQ(number_to_words(n), ones[n]) << n;
  const char* const tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  // The list begins at twenty, hence t - 2: for t = 7 the word is tens[5], "seventy". Each ten is
  // tried alone and with a seven after it, since 70 must not end in a "zero" and 77 must have a
  // blank between its two words.
  for (int t = 2; t <= 9; ++t) {
    EXPECT_EQ(number_to_words(10 * t), tens[t - 2]) << t;
    EXPECT_EQ(number_to_words(10 * t + 7), std::string(tens[t - 2]) + " seven") << t;
  }
  // For h = 3 the numbers are 301, 399 and 310. The first two go through the reading with "and"
  // and the third through the one without, so the same hundreds word is checked in both, with
  // ones, tens and teens after it.
  for (int h = 1; h <= 9; ++h) {
    EXPECT_EQ(number_to_words_and(static_cast<uint128>(100 * h + 1)), std::string(ones[h]) + " hundred and one") << h;
    EXPECT_EQ(number_to_words_and(static_cast<uint128>(100 * h + 99)), std::string(ones[h]) + " hundred and ninety nine") << h;
    EXPECT_EQ(number_to_words(100 * h + 10), std::string(ones[h]) + " hundred ten") << h;
  }
  const char* const scales[] = {"thousand", "million", "billion", "trillion", "quadrillion", "quintillion"};
  int64_t scale = 1000;
  for (const char* word : scales) {
    EXPECT_EQ(number_to_words(scale), std::string("one ") + word) << word;
    // Twice the scale plus one shows that the scale word stays singular after two, and that the
    // empty groups between it and the final one add no words: 2000001 is "two million one".
    EXPECT_EQ(number_to_words(2 * scale + 1), std::string("two ") + word + " one") << word;
    // The last word is reached at 10^18. The next step, 10^21, does not fit int64_t, and signed
    // overflow is undefined, so the guard leaves the scale as it is once a further factor of 1000
    // would pass the limit.
    if (scale <= INT64_MAX / 1000) scale *= 1000;
  }
  const char* const longScales[] = {"sextillion", "septillion", "octillion", "nonillion", "decillion", "undecillion"};
  // 10^18 times 1000 is 10^21, one sextillion. The cast comes before the multiplication, as the
  // product no longer fits 64 bits. The loop says its last word at 10^36; the step after it passes
  // 2^128 and wraps, as unsigned arithmetic does, but that value is not read.
  uint128 big = static_cast<uint128>(1000000000000000000ULL) * 1000;
  for (const char* word : longScales) {
    EXPECT_EQ(number_to_words_and(big), std::string("one ") + word) << word;
    big *= 1000;
  }
  // Plural decades are read by the date grammar and not by a number builder, so these rows go
  // through date::parse. A century is said in two parts, "nineteen hundreds", but a whole thousand
  // as one, "two thousands". An apostrophe in front changes nothing: "'70s" and "70s" give the
  // same word.
  const std::pair<const char*, const char*> decades[] = {
      {"10s", "tens"},      {"20s", "twenties"}, {"30s", "thirties"}, {"40s", "forties"},  {"50s", "fifties"},
      {"60s", "sixties"},   {"70s", "seventies"}, {"80s", "eighties"}, {"90s", "nineties"}, {"1970s", "nineteen seventies"},
      {"1900s", "nineteen hundreds"}, {"2000s", "two thousands"}, {"'70s", "seventies"}};
  for (const auto& [written, said] : decades) EXPECT_EQ(date::parse(written), said) << written;
}

TEST(ClassGrammars, Cardinal) {
  // A comma changes the reading: "10,000" is a quantity, while "10000", with more than four
  // digits, is spelled. A minus turns the spelling off, so "-12345" is a quantity and "-0123"
  // loses its zero when the digits are parsed. The grouping is checked from the left: "1234,567"
  // fails on a first part of four digits and "1,23" on a second part of two. The long row of nines
  // is grouped correctly but passes 128 bits, so parseUint128 gives nothing and the grammar
  // declines.
  check(cardinal::parse, {{"0", "zero"}, {"-0", "minus zero"}, {"123,456", "one hundred twenty three thousand four hundred and fifty six"},
                          {"1234,567", "-"}, {"12,34", "-"}, {"1,234", "one thousand two hundred and thirty four"},
                          {"1234", "one thousand two hundred and thirty four"}, {"12345", "one two three four five"},
                          {"007", "zero zero seven"}, {"-5", "minus five"}, {"1,100", "one thousand one hundred"},
                          {"10000", "one zero zero zero zero"}, {"10,000", "ten thousand"}, {"0123", "zero one two three"},
                          {"-0123", "minus one hundred and twenty three"},
                          {"-12345", "minus twelve thousand three hundred and forty five"},
                          {"12,34", "-"}, {"1,23", "-"}, {"1234,567", "-"}, {",5", "-"}, {",123", "-"}, {"+5", "-"},
                          {"", "-"}, {"-", "-"}, {"1,000,0000", "-"}, {"  42 ", "forty two"},
                          {"999,999,999,999,999,999,999,999,999,999,999,999,999,999", "-"}});
}

// Both grammars read codes of letters and digits, and they differ in how they treat the marks. The
// telephone grammar reads "AB-CD-12" with its hyphens gone, "AB CD twelve"; the serial one reads
// "AB-12" with its hyphen kept, "AB-twelve". Letters alone ("AB-CD") are no serial, and letters in
// small type are declined by both.
TEST(ClassGrammars, TelephoneAndSerial) {
  // The groups are said digit by digit with a spoken comma between them; "800" is the exception,
  // "eight hundred", and a group of capitals stays whole. Digits without any mark, such as
  // "5551234567", are declined. The date rows turn on whether the group could be a date:
  // "2021-03-07 31" is refused, but in "2021-13-07 31" there is no thirteenth month, so the same
  // shape is read as four groups of digits.
  check(telephone::parse, {{"(555) 123-4567", "five five five, one two three, four five six seven"},
                           {"+1 555 123 4567", "plus one, five five five, one two three, four five six seven"},
                           {"555-123-4567", "five five five, one two three, four five six seven"},
                           {"1-800-FLOWERS", "one, eight hundred, FLOWERS"}, {"1-800-flowers", "-"},
                           {"5551234567", "-"}, {"123-4567", "one two three, four five six seven"},
                           {"12-34-5", "-"}, {"555-123-456x", "-"}, {"555.123.456.", "-"}, {"AB-CD-12", "AB CD twelve"},
                           // Marks between the groups only, brackets closed: a full stop or a bracket
                           // beside the number is no part of it.
                           {"+1 (555) 123-4567", "plus one, five five five, one two three, four five six seven"},
                           {"(555)123-4567", "five five five, one two three, four five six seven"},
                           {". 1988 (1988", "-"}, {"1988 (1988", "-"}, {"(555 123 4567", "-"}, {"555) 123 4567", "-"},
                           {"555 123 4567)", "-"}, {"() 555 1234", "-"}, {"555 - 123 4567", "-"}, {"555. 123 4567", "-"},
                           {"555  123 4567", "-"}, {"555 123+4567", "-"}, {"(555) (123) 4567", "five five five, one two three, four five six seven"},
                           {"((555)) 123 4567", "-"}, {"(55(5) 123 4567", "-"}, {"(555)) 123 4567", "-"},
                           {"555 )123 4567", "-"}, {"(555 123) 4567", "-"}, {"555--1234", "-"}, {"555..1234", "-"},
                           {"-555 123 4567", "-"}, {"(555-1) 123 4567", "-"}, {"(555.1) 123 4567", "-"},
                           // A date is no group of a telephone number.
                           {"2021-03-07 31", "-"}, {"31 2021-03-07", "-"}, {"2021-03-07", "-"},
                           {"2021-13-07 31", "two zero two one, one three, zero seven, three one"}});
  // Two digits in a code are said as a number and three one by one, so "AB12CD" has "twelve" and
  // "AB123CD" has "one two three". A round number is the exception: "A100" is "one hundred" and
  // "4500" is said in full, until a leading zero, as in "04500", brings the digits back. The limit
  // for round numbers is that of a signed one: nine quintillion lies below 2^63, ten quintillion
  // above it. X with 0, 1 or 2 is declined, while "X3" is read.
  check(serial::parse, {{"AB-CD", "-"}, {"ab cd", "-"}, {"AB-12", "AB-twelve"}, {"A123", "A one two three"}, {"AB12CD", "AB twelve CD"}, {"AB123CD", "AB one two three CD"}, {"A100", "A one hundred"},
                        {"4500", "four thousand five hundred"}, {"04500", "zero four five zero zero"},
                        {"60/s", "sixty per S"}, {"X0", "-"}, {"X1", "-"}, {"X2", "-"}, {"X3", "X three"}, {"A 1", "-"}, {"A,1", "-"},
                        {"ABC", "-"}, {"#5", "hash five"}, {"12345", "one two three four five"}, {"AB", "-"},
                        {"R2D2", "R two D two"}, {"\xE2\x82\xAC" "5", "euro five"},
                        // Three digit groups or more parted by colons, each group as a code's digits.
                        {"12:34:56:78", "twelve thirty four fifty six seventy eight"}, {"1:05:3", "one zero five three"},
                        {"12:34", "-"}, {"12::34:5", "-"}, {"12:34:", "-"}, {"1:2:a", "-"},
                        // A round number is said while it fits 64 bits, past that digit by digit.
                        {"A9000000000000000000", "A nine quintillion"},
                        {"A10000000000000000000", "A one zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero"},
                        {"B2" "0000000000000000000000",
                         "B two zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero"}});
}

// The order of the words is kept in the reading. A month in front gives "march first", a day in
// front "the first of march", and a "the" already written is not doubled. That "the" needs a day
// right after it, so "the March 5" is declined. A full stop may follow a shortened month ("Jan.",
// "Sept.") but not a whole name, which is why "May. 5" and "June. 5" fail.
TEST(ClassGrammars, Date) {
  // Numbers parted by slashes are month first: "05/06/2020" is may sixth. With dots "15.03.2020"
  // is read day first, and with hyphens the year leads. A year alone is a date only inside a range
  // and when it is not round: "1984" and "2001" are read, while 1000, 1900, 2000 and 2100 are left
  // as plain numbers. An apostrophe and exactly two digits are a short year, where a zero in front
  // is said "oh": "'08" is "oh eight", but "08" alone is nothing.
  check(date::parse, {{"May. 5", "-"}, {"June. 5", "-"}, {"Jan. 5", "january fifth"}, {"Sept. 5", "september fifth"},
                      {"1st March", "the first of march"}, {"March 1st", "march first"},
                      {"the 5th March 2020", "the fifth of march twenty twenty"}, {"the 5th of March", "-"},
                      {"the March 5", "-"}, {"the 5 May", "the fifth of may"},
                      {"Jan 5, 2020", "january fifth, twenty twenty"}, {"Jan 5 2020", "january fifth twenty twenty"},
                      {"January 5, 2020", "january fifth, twenty twenty"},
                      {"5 March 2021", "the fifth of march twenty twenty one"}, {"32/01/2020", "-"},
                      {"13/13/2020", "-"}, {"12/13/2020", "december thirteenth twenty twenty"},
                      {"3/15/05", "march fifteenth zero five"}, {"05/06/2020", "may sixth twenty twenty"},
                      {"15.03.2020", "the fifteenth of march twenty twenty"},
                      {"2020-03-15", "march fifteenth twenty twenty"}, {"0/5/2020", "-"}, {"13/0/2020", "-"}, {"3/0/2020", "-"},
                      {"Mar/5/20", "march fifth twenty"},
                      {"80s", "eighties"}, {"'90s", "nineties"}, {"10s", "tens"}, {"00s", "two thousands"}, {"'00s", "two thousands"}, {"0s", "-"}, {"000s", "-"},
                      {"1980s", "nineteen eighties"}, {"1900s", "nineteen hundreds"}, {"2000s", "two thousands"},
                      {"2010s", "twenty tens"}, {"1980 s", "nineteen eighties"}, {"1985s", "-"},
                      {"2Q2020", "the second quarter of twenty twenty"}, {"3Q21", "the third quarter of twenty one"},
                      {"Q1 2021", "-"}, {"5Q2020", "-"},
                      {"44 b.c.", "forty four BC"}, {"1066 AD", "ten sixty six AD"},
                      {"1984", "nineteen eighty four"}, {"1990", "nineteen ninety"}, {"1000", "-"}, {"1900", "-"}, {"2000", "-"}, {"2100", "-"},
                      {"2001", "two thousand one"}, {"999", "-"}, {"", "-"},
                      {"'08", "oh eight"}, {"'00", "oh oh"}, {"'09", "oh nine"}, {"'10", "ten"}, {"'99", "ninety nine"},
                      {"'8", "-"}, {"'008", "-"}, {"08", "-"}, {"'0a", "-"}, {"'a8", "-"}, {"\"08", "-"}});
  // The year is cut into its last two digits and what precedes them: 1905 is 19 and 05, "nineteen
  // oh five", and 866 is 8 and 66. Whole thousands and the first years after 2000 are said as
  // numbers instead, so 2001 is "two thousand one" but 2010 "twenty ten".
  EXPECT_EQ(date::verbalize_year(2001), "two thousand one");
  EXPECT_EQ(date::verbalize_year(2010), "twenty ten");
  EXPECT_EQ(date::verbalize_year(1000), "one thousand");
  EXPECT_EQ(date::verbalize_year(905), "nine oh five");
  EXPECT_EQ(date::verbalize_year(866), "eight sixty six");
  EXPECT_EQ(date::verbalize_year(2105), "twenty one oh five");
  EXPECT_EQ(date::verbalize_year(1905), "nineteen oh five");
  EXPECT_EQ(date::verbalize_year(0), "zero");
  EXPECT_EQ(date::verbalize_year(3000), "three thousand");
  // There is no upper limit on the digits: 12345 is cut into 123 and 45. A caller that does not
  // want such a reading must stop earlier, as house_number_words does when it spells a number of
  // five digits.
  EXPECT_EQ(date::verbalize_year(12345), "one hundred twenty three forty five");
}

// Two years in a row parted by a slash, the second whole or by its last two digits, both from
// 1000 to 2099; any other pair is no season's.
TEST(ClassGrammars, Season) {
  // The second year must be the one right after the first. "1999/00" passes from 99 to 00 and is
  // then said whole, "two thousand", while "2004/05" says only "oh five". "2098/99" is the last
  // pair allowed, as "2099/00" would end in 2100. A pair that is no season may still be a day:
  // "12/25" falls through to december twenty fifth, but "1/2" fits neither.
  check(date::parse, {{"2020/21", "twenty twenty to twenty one"}, {"1999/2000", "nineteen ninety nine to two thousand"},
                      {"1999/00", "nineteen ninety nine to two thousand"}, {"2009/10", "two thousand nine to ten"},
                      {"2004/05", "two thousand four to oh five"}, {"1000/01", "one thousand to oh one"},
                      {"2098/99", "twenty ninety eight to ninety nine"}, {"2098/2099", "twenty ninety eight to twenty ninety nine"},
                      {"2099/00", "-"}, {"2099/2100", "-"}, {"0999/00", "-"}, {"999/1000", "-"}, {"2020/22", "-"},
                      {"2020/20", "-"}, {"2020/2022", "-"}, {"2020/021", "-"}, {"2020/2", "-"}, {"2020/2a", "-"},
                      {"202a/21", "-"}, {"20201/21", "-"}, {"1/2", "-"}, {"12/25", "december twenty fifth"}});
}

TEST(ClassGrammars, Electronic) {
  // Each part of an address is said as a word or by its letters, and the rows show which. The
  // endings "com", "org", "io" and "co" are words, while "uk", "de" and "xyz" come out in
  // capitals. A file ending counts only after its dot: "/.html" gives "dot HTML", "/html" a plain
  // "html". A slash between words is read in "km/h" but "and/or" is declined in both cases. Empty
  // parts make the text no address: "a..com", "@x.com" and the full stop at the end of
  // "example.com." all fail.
  check(electronic::parse,
        {{"https://www.nvidia.com", "HTTPS colon slash slash WWW dot NVIDIA dot com"},
         {"john.smith@example.co.uk", "john dot smith at example dot co dot UK"},
         {"john.smith@example.xyz", "john dot smith at example dot XYZ"},
         {"john@example.io", "john at example dot io"}, {"example.de", "example dot DE"},
         {"example.com/about", "example dot com slash about"}, {"www.example.com/page.html", "WWW dot example dot com slash page dot HTML"},
         {"www.example.com/a.jpg", "WWW dot example dot com slash a dot jpeg"},
         {"example.com/.html", "example dot com slash dot HTML"}, {"example.com/html", "example dot com slash html"},
         {"192.168.0.1", "one nine two dot one six eight dot zero dot one"}, {"192.168.1", "-"},
         {"www.bbc.co.uk", "WWW dot bbc dot co dot UK"}, {"1234.1.1.1", "-"},
         {"km/h", "km slash h"}, {"TCP/IP", "tcp slash ip"}, {"and/or", "-"}, {"AND/OR", "-"},
         {"big_cat-2@example.com", "big underscore cat dash two at example dot com"},
         {"example.com.", "-"}, {"a..com", "-"}, {"a b.com", "-"}, {"", "-"}, {"@x.com", "-"}, {"a@b@c", "-"},
         {"ftp://files.example.org", "FTP colon slash slash files dot example dot org"},
         {"nvidia.cudadeveloper.com", "nvidia dot cudadeveloper dot com"},
         {"me@cudadeveloper.com", "me at CUDA developer dot com"}, {"1.5", "-"}});
}

// An IP address, a domain or "localhost" with a port, a path or both: each host with each tail; a
// domain or "localhost" with a path alone is the domain's reading or none, and a port past five
// digits, a port of letters or an empty one is none.
TEST(ClassGrammars, AHostWithAPortOrAPath) {
  // The digits of an IP address are said one by one, so "10" is "one zero" and not "ten".
  // "LocalHost" is there to show that the name is matched in any case and said in small letters.
  const std::pair<std::string, std::string> hosts[] = {{"10.0.0.5", "one zero dot zero dot zero dot five"},
                                                       {"192.168.1.1", "one nine two dot one six eight dot one dot one"},
                                                       {"example.com", "example dot com"},
                                                       {"localhost", "localhost"},
                                                       {"LocalHost", "localhost"}};
  // A port is said as a number, unlike the digits of the host before it: "8080" is "eight thousand
  // eighty", without an "and". 65535 is the highest port of TCP and UDP, and 0 shows that a zero
  // is still spoken.
  const std::pair<std::string, std::string> ports[] = {
      {":22", " colon twenty two"}, {":8080", " colon eight thousand eighty"}, {":65535", " colon sixty five thousand five hundred thirty five"}, {":0", " colon zero"}};
  // The number of digits decides how a path of digits is said: "/24" is "twenty four" but "/2024"
  // goes digit by digit. A slash with nothing after it is still spoken, so "host/" and "host" do
  // not sound the same.
  const std::pair<std::string, std::string> paths[] = {
      {"/admin", " slash admin"}, {"/24", " slash twenty four"}, {"/", " slash"}, {"/a/b.html", " slash a slash b dot HTML"}, {"/2024", " slash two zero two four"}};
  // The expected text is put together from its parts, so the reading of a host, port or path may
  // not depend on its neighbours. Five hosts with four ports make 20 texts, and five paths after
  // each of these make 100 more.
  for (const auto& [host, hostSaid] : hosts) {
    for (const auto& [port, portSaid] : ports) {
      EXPECT_EQ(electronic::parse(host + port).value_or("-"), hostSaid + portSaid) << host + port;
      for (const auto& [path, pathSaid] : paths) {
        EXPECT_EQ(electronic::parse(host + port + path).value_or("-"), hostSaid + portSaid + pathSaid) << host + port + path;
      }
    }
    // Asks speak_host_with_port itself and not parse, so that the refusal is known to come from
    // this step and not from another reading. The endings are an empty port, one of six digits,
    // letters, digits followed by a letter, and a second colon.
    for (const std::string bad : {":", ":123456", ":ab", ":22x", "::22"}) {
      EXPECT_FALSE(electronic::speak_host_with_port(host + bad)) << host + bad;
    }
  }
  // Here a path follows the host with no port between them. Only the IP address is tried, because
  // a domain with a path is the matter of the ordinary domain reading, and "localhost" needs the
  // port to be taken for a host.
  for (const auto& [path, pathSaid] : paths) {
    EXPECT_EQ(electronic::parse("10.0.0.5" + path).value_or("-"), "one zero dot zero dot zero dot five" + pathSaid) << path;
  }
  // These four have no part for this step to read: a name with a path alone, for "localhost" and
  // for a domain, three numbers where an IP address has four, and an IP address with neither port
  // nor path. "example.com/about" is still read by electronic::parse, as the test before this one
  // expects.
  EXPECT_FALSE(electronic::speak_host_with_port("localhost/admin"));
  EXPECT_FALSE(electronic::speak_host_with_port("example.com/about"));
  EXPECT_FALSE(electronic::speak_host_with_port("10.0.0:22"));
  EXPECT_FALSE(electronic::speak_host_with_port("10.0.0.5"));
}

TEST(ClassGrammars, DecimalFractionOrdinal) {
  // Either digits after the dot or a scale word makes a decimal: "5." and "12" have neither and
  // are declined, while "5 million" is read without any dot. "million" may be attached, but the
  // single letter K needs a blank before it. Zeros in front of the whole part are dropped ("007.5"
  // is "seven point five") and those after the dot are said. A missing whole part stays missing:
  // ".5" is "point five", where the measure grammar says "zero point five kilometers".
  check(decimal::parse, {{"3.14", "three point one four"}, {"0.05", "zero point zero five"},
                         {"-2.5", "minus two point five"}, {".5", "point five"}, {"-.5", "minus point five"},
                         {"1,234.5", "-"}, {"+1.5", "-"}, {"5.", "-"}, {".", "-"}, {"12", "-"}, {"1.2.3", "-"},
                         {"5 million", "five million"}, {"5million", "five million"}, {"-3 billion", "minus three billion"},
                         {"1.5 thousand", "one point five thousand"}, {"1.5 million", "one point five million"},
                         {"7 K", "seven K"}, {"7K", "-"}, {"2.5 K", "two point five K"}, {"billion", "-"}, {"K", "-"},
                         {"007.5", "seven point five"}, {"2 quadrillion", "two quadrillion"}});
  // The lower number is said as an ordinal, plural unless the upper one is 1: "five eighths" but
  // "one twenty first"; zero takes the plural too. Two and four have words of their own, and a
  // lower 1 is "over one". After a whole number one half becomes "and a half", while one quarter
  // stays "and one quarter". A split needs both conditions: 91/9 makes a hundred but has a side of
  // one digit, and 50/51 has two digits on each side but makes 101, so both stay fractions.
  check(fraction::parse, {{"1/2", "one half"}, {"3/4", "three quarters"}, {"2/3", "two thirds"}, {"5/8", "five eighths"},
                          {"1/10", "one tenth"}, {"7/100", "seven one hundredths"}, {"1/0", "one zeroth"},
                          {"4/1", "four over one"}, {"1 1/2", "one and a half"}, {"2 1/2", "two and a half"},
                          {"1 1/4", "one and one quarter"}, {"3 2/3", "three and two thirds"},
                          {"-1 1/2", "minus one and a half"}, {"12 / 5", "twelve fifths"}, {"3/4th", "three quarters"},
                          {"1/3RD", "one third"}, {"-3/4", "minus three quarters"}, {"0/2", "zero halves"},
                          {"1/2 3", "-"}, {"a/b", "-"}, {"3/4 cup", "-"}, {"1/2x", "-"}, {"1/21", "one twenty first"},
                          {"2/21", "two twenty firsts"}, {"5", "-"},
                          // Two numbers of two digits that make a hundred are a split.
                          {"50/50", "fifty fifty"}, {"10/90", "ten ninety"}, {"90/10", "ninety ten"}, {"99/1", "ninety nine over one"},
                          {"91/9", "ninety one ninths"}, {"50/51", "fifty fifty firsts"}, {"49/50", "forty nine fiftieths"}});
  // The ending is compared with the one the number calls for. Eleven takes "th" although it ends
  // in 1, so "11st" is a wrong ending and is kept as "eleven st". The ending itself must be in
  // small letters and attached: "1ST" and "1 st" are declined. With a hyphen and a word the rule
  // is stricter: "3th-floor" is not read at all, though "22th" alone is, and what follows the
  // hyphen must be letters only.
  check(ordinal::parse, {{"1st", "first"}, {"2nd", "second"}, {"3rd", "third"}, {"4th", "fourth"}, {"12th", "twelfth"},
                         {"13th", "thirteenth"}, {"111th", "one hundred eleventh"}, {"121st", "one hundred twenty first"},
                         {"1,000,000th", "one millionth"}, {"0th", "zeroth"}, {"11st", "eleven st"},
                         {"22th", "twenty two th"}, {"21th", "twenty one th"}, {"101th", "one zero one th"},
                         // A wrong ending after a number of two digits keeps its words, after three its digits.
                         {"99st", "ninety nine st"}, {"100st", "one zero zero st"},
                         {"st", "-"}, {"1", "-"}, {"1 st", "-"}, {"1ST", "-"}, {"-1st", "-"}, {"x1st", "-"},
                         // Up to the largest 64-bit number, leading zeros and commas dropped.
                         {"9223372036854775807th",
                          "nine quintillion two hundred twenty three quadrillion three hundred seventy two trillion thirty six "
                          "billion eight hundred fifty four million seven hundred seventy five thousand eight hundred seventh"},
                         {"9223372036854775808th", "-"}, {"05th", "fifth"}, {"010000th", "ten thousandth"},
                         {"1000st", "one zero zero zero st"}, {"022th", "twenty two th"},
                         // Joined by a hyphen to the word it ranks.
                         {"3rd-floor", "third floor"}, {"21st-Century", "twenty first Century"}, {"1,000th-time", "one thousandth time"},
                         {"3th-floor", "-"}, {"3rd-4th", "-"}, {"3rd-", "-"}, {"3rd-fl00r", "-"}, {"x-floor", "-"}, {"3rd--floor", "-"}});
  // words_to_ordinal starts from words and not from digits: only the last word of "one
  // quadrillion" changes. It lets a number that has already been spoken be turned into a rank.
  EXPECT_EQ(ordinal::words_to_ordinal("one quadrillion"), "one quadrillionth");
  // The builder accepts a negative number and puts "minus" in front, although the written form
  // "-1st" is declined by ordinal::parse.
  EXPECT_EQ(ordinal::number_to_ordinal_words(-2), "minus second");
}

// Every word of the ordinal table, as the last word of a number.
TEST(ClassGrammars, EveryOrdinalWord) {
  // From 20th on the numbers are round so that the word under test comes last: 30th is
  // "thirtieth", whereas 31st would only test "first" once more. The large ones start with
  // different digits, which must stay cardinals: only "million" changes in "two millionth".
  check(ordinal::parse, {{"1st", "first"}, {"2nd", "second"}, {"3rd", "third"}, {"4th", "fourth"}, {"5th", "fifth"},
                         {"6th", "sixth"}, {"7th", "seventh"}, {"8th", "eighth"}, {"9th", "ninth"}, {"10th", "tenth"},
                         {"11th", "eleventh"}, {"12th", "twelfth"}, {"13th", "thirteenth"}, {"14th", "fourteenth"},
                         {"15th", "fifteenth"}, {"16th", "sixteenth"}, {"17th", "seventeenth"}, {"18th", "eighteenth"},
                         {"19th", "nineteenth"}, {"20th", "twentieth"}, {"30th", "thirtieth"}, {"40th", "fortieth"},
                         {"50th", "fiftieth"}, {"60th", "sixtieth"}, {"70th", "seventieth"}, {"80th", "eightieth"},
                         {"90th", "ninetieth"}, {"100th", "one hundredth"}, {"1,000th", "one thousandth"},
                         {"2,000,000th", "two millionth"}, {"3,000,000,000th", "three billionth"},
                         {"4,000,000,000,000th", "four trillionth"}, {"5,000,000,000,000,000th", "five quadrillionth"}});
}

// Money and measure share the currency signs between them by position. "$5" belongs to money,
// which declines "5$"; measure reads "5$" as a number with a unit. The same amount is therefore
// tested in both grammars, with "-" on the side that must leave it to the other. A minus goes
// before the sign, so "-$5" is read and "$-5" is not.
TEST(ClassGrammars, MoneyAndMeasure) {
  // Zeros at the end of the decimals do not count, and one digit stands for tens: "$.5" is "fifty
  // cents" and "$1.500" "one dollar fifty cents". A third digit that counts turns the amount into
  // a decimal, so "$1.125" is "one point one two five dollars". A zero whole part is dropped when
  // cents follow, but "$0.00" is "zero dollars". With a scale word the decimals are said as
  // written and the noun is plural: "$2.50 billion" keeps its last zero, and "$1 million" is "one
  // million dollars".
  check(money::parse, {{"$5", "five dollars"}, {"$1", "one dollar"}, {"US$5", "five us dollars"}, {"\xE2\x82\xAC" "3", "three euros"},
                       {"\xC2\xA5" "100", "one hundred yen"}, {"\xE2\x82\xA9" "1000", "one thousand won"},
                       {"\xC2\xA3" "1.01", "one pound one penny"}, {"\xC2\xA3" "5.50", "five pounds fifty pence"},
                       {"$0.01", "one cent"}, {"$.5", "fifty cents"}, {"$1.500", "one dollar fifty cents"},
                       {"$1,234.56", "one thousand two hundred and thirty four dollars fifty six cents"},
                       {"$1005", "one thousand and five dollars"}, {"$ 5", "five dollars"}, {"$1 000", "-"},
                       {"$1,,000", "-"}, {"$-5", "-"}, {"$", "-"}, {"5$", "-"}, {"-$5", "minus five dollars"}, {"5", "-"},
                       {"-$1.50", "minus one dollar fifty cents"}, {"-$2.5M", "minus two point five million dollars"},
                       {"-$15/hr", "minus fifteen dollars per hour"}, {"--$5", "-"}, {"-5", "-"}, {"-", "-"}, {"-$", "-"},
                       {"$2.5M", "two point five million dollars"}, {"$3B", "three billion dollars"},
                       {"$7 thousand", "seven thousand dollars"}, {"$1,500.5 million", "-"},
                       {"$15/hr", "fifteen dollars per hour"}, {"$1/d", "one dollar per day"}, {"$15/hour", "fifteen dollars per hour"},
                       {"$0.50/min", "fifty cents per minute"}, {"$5k", "five thousand dollars"},
                       {"$1,000 million", "one thousand million dollars"}, {"$1 million", "one million dollars"},
                       {"$2.50 billion", "two point five zero billion dollars"}, {"$1.125", "one point one two five dollars"},
                       {"$.125", "point one two five dollars"}, {"$1.05", "one dollar five cents"},
                       {"$5.00", "five dollars"}, {"$0.00", "zero dollars"}, {"$0", "zero dollars"},
                       {"$5.", "five dollars"}, {"$5. million", "five million dollars"},
                       {"$1.5 bn", "one point five billion dollars"}, {"$3bn", "three billion dollars"},
                       {"$3 BN", "three billion dollars"}, {"$3 bnx", "-"}, {"$bn", "-"},
                       // A whole part past 64 bits is no amount, with cents or without.
                       {"$99999999999999999999.50", "-"}, {"$99999999999999999999", "-"}});
  // Speaks the amount alone, without a currency, and with the "minus" of a negative one already in
  // front.
  EXPECT_EQ(money::verbalize_amount(5000), "five thousand");
  EXPECT_EQ(money::verbalize_amount(-3), "minus three");
  // The rupee and the dollars of New Zealand, Singapore and Brazil's real; a rate per a unit or a
  // time word. A sign after the amount is no money but a unit.
  check(money::parse, {{"\xE2\x82\xB9" "500", "five hundred rupees"}, {"\xE2\x82\xB9" "1", "one rupee"},
                       {"\xE2\x82\xB9" "0.01", "one paisa"}, {"\xE2\x82\xB9" "0.02", "two paise"},
                       {"NZ$1", "one New Zealand dollar"}, {"S$15", "fifteen Singapore dollars"}, {"R$1", "one real"},
                       {"R$15.50", "fifteen reais fifty centavos"}, {"US$5", "five us dollars"},
                       {"$3/kg", "three dollars per kilogram"}, {"$3/kgs", "-"}, {"$50k/year", "fifty thousand dollars per year"},
                       {"\xE2\x82\xAC" "2/sq ft", "two euros per square foot"}, {"5\xC2\xA2", "-"}, {"5\xE2\x82\xAC", "-"},
                       {"$1,100", "one thousand one hundred dollars"}, {"$2 trillion", "two trillion dollars"},
                       {"$5+", "five dollars plus"}, {"$5M+", "five million dollars plus"}, {"$5++", "-"}, {"+", "-"},
                       {"$5,50", "five hundred and fifty dollars"}});
  // A currency's code before the amount, with a blank or without, as its sign is read, and one of
  // letters after it and a blank; the names are spelled out here, not taken from the table.
  struct Code {
    // `one` is the noun expected after exactly 1, and `other` the one after the remaining amounts.
    // `minor` holds the whole phrase for fifty small units and not just a noun, as those nouns
    // form their plurals in different ways: "pence", "sen", "paise", "centavos".
    const char *code, *one, *other, *minor;
  };
  // Several written forms may name one currency: CNY and RMB are both the yuan, and INR, "Rs." and
  // "Rs" the rupee. Yen, yuan and won have the same word for one and for more, so their two nouns
  // are equal. "Rs." stands apart from "Rs" because its dot limits where it may be written.
  const Code codes[] = {{"USD", "US dollar", "US dollars", "fifty cents"}, {"EUR", "euro", "euros", "fifty cents"},
                        {"GBP", "pound", "pounds", "fifty pence"},          {"JPY", "yen", "yen", "fifty sen"},
                        {"CNY", "yuan", "yuan", "fifty fen"},               {"RMB", "yuan", "yuan", "fifty fen"},
                        {"INR", "rupee", "rupees", "fifty paise"},          {"Rs.", "rupee", "rupees", "fifty paise"},
                        {"Rs", "rupee", "rupees", "fifty paise"},           {"KRW", "won", "won", "fifty jeon"},
                        {"CAD", "Canadian dollar", "Canadian dollars", "fifty cents"},
                        {"AUD", "Australian dollar", "Australian dollars", "fifty cents"},
                        {"HKD", "Hong Kong dollar", "Hong Kong dollars", "fifty cents"},
                        {"NZD", "New Zealand dollar", "New Zealand dollars", "fifty cents"},
                        {"SGD", "Singapore dollar", "Singapore dollars", "fifty cents"},
                        {"BRL", "real", "reais", "fifty centavos"},          {"CHF", "Swiss franc", "Swiss francs", "fifty centimes"}};
  for (const auto& c : codes) {
    const std::string code = c.code, one = c.one, other = c.other;
    // The amount 1 comes after a blank and the 5 is attached, so that the two spacings and the two
    // nouns are covered by two lines.
    EXPECT_EQ(money::parse(code + " 1"), "one " + one) << code;
    EXPECT_EQ(money::parse(code + "5"), "five " + other) << code;
    // "2.50" is split into whole and small units, "two euros fifty cents", but the "2.5" before
    // "million" on the next line is said as a decimal. The scale word decides which of the two
    // readings applies.
    EXPECT_EQ(money::parse(code + " 2.50"), "two " + other + " " + c.minor) << code;
    EXPECT_EQ(money::parse(code + " 2.5 million"), "two point five million " + other) << code;
    EXPECT_EQ(money::parse(code + " 3 lakh"), "three lakh " + other) << code;
    EXPECT_EQ(money::parse(code), std::nullopt) << code;
    // A form that ends in a dot is tried in front of the amount only, so "Rs." skips the rows
    // below. The check after the loop expects "5 Rs." to be declined.
    if (code.back() == '.') continue;
    EXPECT_EQ(money::parse("1 " + code), "one " + one) << code;
    EXPECT_EQ(money::parse("2.50 " + code), "two " + other + " " + c.minor) << code;
    EXPECT_EQ(money::parse("5 million " + code), "five million " + other) << code;
    // Behind the amount a code needs the blank: "5 USD" is money, "5USD" is not. In front of it
    // the blank may be left out, as "USD5" above shows.
    EXPECT_EQ(money::parse("5" + code), std::nullopt) << code;
    EXPECT_EQ(money::parse(" " + code), std::nullopt) << code;
  }
  // The 17 codes above and 13 further entries make 30. A currency added to the table breaks this
  // line, a reminder that it has no row here yet. The signs used by the money rows of this test
  // and the later ones, from "$" to "R$", are thirteen as well.
  EXPECT_EQ(money::currencies().size(), std::size(codes) + 13);
  // The Indian scale words, as the others: in full, plural or not, said singular; a blank or none
  // before them; nothing after them.
  check(money::parse, {{"\xE2\x82\xB9" "5 lakh", "five lakh rupees"}, {"\xE2\x82\xB9" "2.5 crore", "two point five crore rupees"},
                       {"\xE2\x82\xB9" "1 crore", "one crore rupees"}, {"\xE2\x82\xB9" "10 lakhs", "ten lakh rupees"},
                       {"\xE2\x82\xB9" "3 crores", "three crore rupees"}, {"\xE2\x82\xB9" "5lakh", "five lakh rupees"},
                       {"\xE2\x82\xB9" "150 lakh", "one hundred fifty lakh rupees"}, {"$2 crore", "two crore dollars"},
                       {"\xE2\x82\xB9" "5 lakhx", "-"}, {"\xE2\x82\xB9" "lakh", "-"}, {"\xE2\x82\xB9" "5 lak", "-"},
                       {"\xE2\x82\xB9" "5 crorex", "-"}, {"\xE2\x82\xB9" "1.2.3 crore", "-"}});
  // An amount before a code takes the same additions as one after a sign: a minus, a scale word
  // and a rate. The sign forms do not work in this place ("5 C$"), a letter attached to the code
  // spoils it on either side, and a code both before and after the amount is declined.
  check(money::parse, {{"2 crore INR", "two crore rupees"}, {"-5 USD", "minus five US dollars"}, {"5 USD/hr", "five US dollars per hour"},
                       {"5 C$", "-"}, {"5 Rs.", "-"}, {"5 USDX", "-"}, {"5 XUSD", "-"}, {"USD 5 USD", "-"}});
  // A time word may follow a unit's slash or stand for the unit itself: "5 lbs/week" and "60/wk"
  // are both read, but the plural "weeks" is not. An unknown unit makes the whole text no measure,
  // even when the time word is a good one. The currency signs act as units here, singular after 1,
  // and a sign of several characters, "US$", is not among them.
  check(measure::parse, {{"5 lbs/week", "five pounds per week"}, {"12 oz/day", "twelve ounces per day"}, {"60/wk", "sixty per week"},
                         {"5 kg/m", "five kilograms per meter"}, {"5 lbs/weeks", "-"}, {"5 xyz/week", "-"},
                         {"5\xC2\xA2", "five cents"}, {"1\xC2\xA2", "one cent"}, {"5 \xC2\xA2", "five cents"},
                         {"5.5\xC2\xA2", "five point five cents"}, {"-5\xC2\xA2", "minus five cents"}, {"\xC2\xA2", "-"},
                         {"5\xC2\xA2/min", "five cents per minute"}, {"5$", "five dollars"}, {"1$", "one dollar"},
                         {"5 \xE2\x82\xAC", "five euros"}, {"10 \xC2\xA3", "ten pounds"}, {"5\xE2\x82\xB9", "five rupees"},
                         {"5US$", "-"}});
  // A sign on the first amount covers the second too. When one of the amounts has decimals the
  // currency is said after each, "five dollars fifty cents to seven dollars fifty cents"; two
  // whole amounts name it once at the end, "five to ten dollars". If both sides carry the sign it
  // is said twice, whole or not.
  check(range::parse, {{"$5.50-7.50", "five dollars fifty cents to seven dollars fifty cents"},
                       {"\xE2\x82\xAC" "1.05-2", "one euro five cents to two euros"},
                       {"$5 - $10", "five dollars to ten dollars"}, {"$5-10", "five to ten dollars"}});
  // The singular belongs to exactly 1: "0 km" and "1.0 kg" take the plural, while a hyphen takes
  // the singular after any number, "two point five inch". "5m" is declined though "5 m" and "5km"
  // are read. "1990 s" is left to the decades of the date grammar, but "1995 s", which is no
  // decade, is seconds. After feet the inches run from 0 to 11 without a leading zero, so "5'11""
  // is read and "5'12"" is not, as twelve inches would be another foot.
  check(measure::parse, {{"5 km", "five kilometers"}, {"1 km", "one kilometer"}, {"5km", "five kilometers"},
                         {"5m", "-"}, {"5 m", "five meters"}, {"2 lbs", "two pounds"}, {"1 lb", "one pound"},
                         {"3 ft", "three feet"}, {"1 ft", "one foot"}, {"72\xC2\xB0" "F", "seventy two degrees Fahrenheit"},
                         {"20 C", "twenty degrees Celsius"}, {"5 \xC2\xB0K", "five kelvin"}, {"100%", "one hundred percent"},
                         {"30 psi", "thirty p s i"}, {"3 GHz", "three gigahertz"}, {"60 mph", "sixty miles per hour"},
                         {"100 km/h", "one hundred kilometers per hour"}, {"1,000 km", "one thousand kilometers"},
                         {"101 km", "one hundred and one kilometers"}, {"1990 s", "-"},
                         {"1995 s", "one thousand nine hundred and ninety five seconds"}, {"2.5 million km", "-"},
                         {"5 million km", "five million kilometers"}, {"5 thousand km", "five thousand kilometers"},
                         {"5 billion km", "five billion kilometers"}, {"5 trillion km", "five trillion kilometers"},
                         {"5 hundred km", "-"}, {"5 fast km", "-"}, {"5 xyz", "-"}, {"km", "-"}, {"+5 km", "-"},
                         {"10x20 m\xC2\xB2", "ten by twenty square meters"}, {"3X4 ft2", "three by four square feet"},
                         {"10 x 20 m2", "ten by twenty square meters"}, {"1.5x", "one point five x"}, {"2x", "-"}, {"2.5-inch", "two point five inch"}, {"2.5a-inch", "-"},
                         {"5 km\xC2\xB3", "five cubic kilometers"}, {"5 mm\xC2\xB3", "five cubic millimeters"},
                         {"5 cm\xC2\xB3", "five cubic centimeters"}, {"5 m\xC2\xB3", "five cubic meters"},
                         {"1.5 km", "one point five kilometers"}, {"1.0 kg", "one point zero kilograms"},
                         {".5 km", "zero point five kilometers"}, {"-2.5 \xC2\xB0" "C", "minus two point five degrees Celsius"},
                         {"-1 km", "minus one kilometer"}, {"0 km", "zero kilometers"},
                         {"1,500 m/s", "one thousand five hundred meters per second"}, {"5 sq ft", "five square feet"},
                         {"5 kg/m", "five kilograms per meter"}, {"100/s", "one hundred per second"},
                         {". km", "-"}, {"5. km", "-"}, {"-. km", "-"},
                         // "in" is a unit only after a decimal, with a hyphen or attached, after feet, or
                         // between sides.
                         {"2 in", "-"}, {"1 in", "-"}, {"2.5 in", "two point five inches"}, {"5in", "five inches"},
                         {"5-in", "five inch"}, {"1-in", "one inch"}, {"5-in-", "-"}, {"x-in", "-"},
                         {"5'11\"", "five feet eleven inches"}, {"5\xE2\x80\xB2" "11\xE2\x80\xB3", "five feet eleven inches"},
                         {"6'", "six feet"}, {"1'", "one foot"}, {"1'1\"", "one foot one inch"}, {"5'0\"", "five feet zero inches"},
                         {"5'12\"", "-"}, {"5'05\"", "-"}, {"05'1\"", "-"}, {"0'1\"", "zero feet one inch"}, {"5'11", "five feet eleven"}, {"5'0", "five feet zero"}, {"5'12", "-"}, {"5' 11", "-"}, {"5'011", "-"},
                         {"5'\"", "-"}, {"5'11\"\"", "-"}, {"5\"11'", "-"}, {"'11\"", "-"}, {"5'111\"", "-"},
                         // Inches alone; lengths with marks joined by "x" or "by".
                         {"12\"", "twelve inches"}, {"1\"", "one inch"}, {"65\xE2\x80\xB3", "sixty five inches"}, {"05\"", "-"},
                         {"5'x10'", "five feet by ten feet"}, {"5' X 10'", "five feet by ten feet"}, {"5' by 10'", "five feet by ten feet"},
                         {"1'x1\"x2'", "one foot by one inch by two feet"}, {"5'x10", "-"}, {"5x10'", "-"}, {"5'x", "-"}, {"x10'", "-"},
                         {"5'xx10'", "-"}, {"5'by10'", "-"},
                         {"5 ft 6 in", "five feet six inches"}, {"1 ft 1 in", "one foot one inch"},
                         {"5 ft 6.5 in", "five feet six point five inches"}, {"5 km 6 in", "-"}, {"5 ft in", "-"},
                         {"2 in x 4 in", "two inches by four inches"}, {"2 x 4 in", "two by four inches"},
                         {"2 by 4 in", "two by four inches"}, {"12 x 8 x 4", "twelve by eight by four"},
                         {"1 X 1 ft", "one by one foot"}, {"2 x 4 x", "-"}, {"x 4", "-"}, {"2 x", "-"}, {"2 x a", "-"},
                         {"2 in x 4", "-"}, {"2 by", "-"}});
  // A share of one unit and a whole number and a share of units; a unit that is also a word and
  // a rate's unit take no share.
  check(measure::parse, {{"1/2 tsp", "half a teaspoon"}, {"3/4 tbsp", "three quarters of a tablespoon"},
                         {"1 1/2 tsp", "one and a half teaspoons"}, {"1/2 fl oz", "half a fluid ounce"},
                         {"1/2 in", "-"}, {"1/2 km/h", "-"}, {"1/2 m/s", "-"}});
  // The size of the table is fixed here so that a unit cannot be added or lost unseen: the number
  // must be changed together with the rows that follow.
  EXPECT_EQ(measure::UNITS().size(), 104u);
  // Every unit of the table but "in" (which needs a context), after a blank.
  check(measure::parse, {{"2 mm", "two millimeters"}, {"2 cm", "two centimeters"}, {"2 m", "two meters"}, {"2 km", "two kilometers"},
                         {"2 yd", "two yards"}, {"2 mi", "two miles"}, {"2 mg", "two milligrams"}, {"2 g", "two grams"},
                         {"2 kg", "two kilograms"}, {"2 oz", "two ounces"}, {"2 ml", "two milliliters"}, {"2 gal", "two gallons"},
                         {"2 min", "two minutes"}, {"2 KB", "two kilobytes"}, {"2 MB", "two megabytes"}, {"2 GB", "two gigabytes"},
                         {"2 TB", "two terabytes"}, {"2 sq m", "two square meters"}, {"2 sq km", "two square kilometers"},
                         {"2 mm\xC2\xB3", "two cubic millimeters"}, {"2 atm", "two atmospheres"}, {"2 ft", "two feet"},
                         {"2 tbsp", "two tablespoons"}, {"1 tsp", "one teaspoon"}, {"2 fl oz", "two fluid ounces"},
                         {"2 lb", "two pounds"}, {"2 lbs", "two pounds"}, {"2 t", "two tons"}, {"2 l", "two liters"},
                         {"2 L", "two liters"}, {"2 km/h", "two kilometers per hour"}, {"2 kmh", "two kilometers per hour"},
                         {"2 kph", "two kilometers per hour"}, {"2 mph", "two miles per hour"}, {"2 m/s", "two meters per second"},
                         {"2 mbps", "two megabits per second"}, {"2 gbps", "two gigabits per second"},
                         {"2 kbps", "two kilobits per second"}, {"2 s", "two seconds"}, {"2 sec", "two seconds"},
                         {"2 h", "two hours"}, {"2 hr", "two hours"}, {"2 hrs", "two hours"}, {"2 \xC2\xB0", "two degrees"},
                         {"2 \xC2\xB0" "C", "two degrees Celsius"}, {"2 \xC2\xB0" "F", "two degrees Fahrenheit"},
                         {"2 F", "two degrees Fahrenheit"}, {"2 sq ft", "two square feet"}, {"2 Hz", "two hertz"},
                         {"2 kHz", "two kilohertz"}, {"2 MHz", "two megahertz"}, {"2 GHz", "two gigahertz"}, {"2 %", "two percent"},
                         {"2 $", "two dollars"}, {"2 \xE2\x82\xAC", "two euros"}, {"2 \xC2\xA3", "two pounds"},
                         {"2 \xC2\xA5", "two yen"}, {"2 \xE2\x82\xA9", "two won"}, {"2 \xE2\x82\xB9", "two rupees"},
                         {"2 \xC2\xA2", "two cents"},
                         // The units of time, power, sound, energy and pressure, the rates of data
                         // with a capital, one of each too.
                         {"2 mL", "two milliliters"}, {"2 cl", "two centiliters"}, {"2 ms", "two milliseconds"},
                         {"2 \xCE\xBCs", "two microseconds"}, {"2 ns", "two nanoseconds"}, {"2 dB", "two decibels"},
                         {"2 kW", "two kilowatts"}, {"2 kWh", "two kilowatt hours"}, {"2 kcal", "two kilocalories"},
                         {"2 mAh", "two milliamp hours"}, {"2 hPa", "two hectopascals"}, {"2 Mbps", "two megabits per second"},
                         {"2 Gbps", "two gigabits per second"}, {"2 Kbps", "two kilobits per second"},
                         {"2 rpm", "two revolutions per minute"}, {"2 ppm", "two parts per million"},
                         {"1 ms", "one millisecond"}, {"1 kWh", "one kilowatt hour"}, {"1 rpm", "one revolution per minute"},
                         {"1 ppm", "one part per million"}, {"10ms", "ten milliseconds"}, {"5kW", "five kilowatts"},
                         {"2 MS", "-"}, {"2 Ms", "-"}, {"2 DB", "-"},
                         // The units of electricity; a capital alone only attached, after a blank a
                         // direction or a grade as often.
                         {"60W", "sixty watts"}, {"1W", "one watt"}, {"2 MW", "two megawatts"}, {"2MW", "two megawatts"},
                         {"2 mW", "two milliwatts"}, {"12V", "twelve volts"}, {"1V", "one volt"}, {"2 kV", "two kilovolts"},
                         {"2 mV", "two millivolts"}, {"5A", "five amps"}, {"1A", "one amp"}, {"2 mA", "two milliamps"},
                         {"20mA", "twenty milliamps"}, {"1.5V", "one point five volts"},
                         {"60 W", "-"}, {"12 V", "-"}, {"5 A", "-"}, {"1/2 A", "-"}, {"2 x 4 V", "-"}, {"5a", "-"}, {"5w", "-"},
                         // Areas and volumes with a digit or a superscript, attached or after a blank.
                         {"2 mm2", "two square millimeters"}, {"2 mm\xC2\xB2", "two square millimeters"},
                         {"2 cm2", "two square centimeters"}, {"2 cm\xC2\xB2", "two square centimeters"},
                         {"100 m2", "one hundred square meters"}, {"100 m\xC2\xB2", "one hundred square meters"},
                         {"1 m\xC2\xB2", "one square meter"}, {"100m2", "one hundred square meters"},
                         {"5 km2", "five square kilometers"}, {"5 km\xC2\xB2", "five square kilometers"},
                         {"2 mm3", "two cubic millimeters"}, {"2 cm3", "two cubic centimeters"},
                         {"2 cm\xC2\xB3", "two cubic centimeters"}, {"2 m3", "two cubic meters"},
                         {"2 km3", "two cubic kilometers"}, {"2 ft2", "two square feet"}, {"1 ft2", "one square foot"},
                         {"2.5 m\xC2\xB2", "two point five square meters"}});
}

// One grammar reads both clock times and lengths of time, and the shape decides. Two parts are a
// clock, "12:30" as "twelve thirty"; three are hours, minutes and seconds; and a decimal on the
// last of two parts turns them into minutes and seconds, "1:23.456" as "one minute twenty three
// point four five six seconds". A half of the day or a zone may follow the whole numbers but not
// the decimals.
TEST(ClassGrammars, Time) {
  // Minutes below ten are said with "oh", and minutes of zero give "o'clock" or nothing when AM or
  // PM follows: "10:00" is "ten o'clock", "10:00 AM" is "ten AM". "24:00" stands for the end of
  // the day and is read only by itself: one minute more, a "pm" or a zone and it is declined. The
  // halves and zones may be in small letters, dotted or attached, and come out as plain capitals.
  // An hour past twelve does not clash with "pm", so "14:30 pm" is read as written.
  check(time::parse, {{"12:30", "twelve thirty"}, {"12:30 PM", "twelve thirty PM"}, {"12:30pm", "twelve thirty PM"},
                      {"3:05 p.m.", "three oh five PM"}, {"10:00", "ten o'clock"}, {"10:00 AM", "ten AM"},
                      {"9:07", "nine oh seven"}, {"23:45", "twenty three forty five"}, {"00:05", "zero oh five"},
                      {"24:00", "twenty four hundred"}, {"24:01", "-"}, {"25:00", "-"}, {"24:00 pm", "-"}, {"24:00 EST", "-"},
                      {"12:60", "-"}, {"12:3a", "-"}, {"12:", "-"}, {"1:2:3:4", "-"},
                      {"9 am", "nine AM"}, {"9", "-"}, {"25 pm", "-"}, {"7pm", "seven PM"}, {"7 p.m.", "seven PM"},
                      {"10.30 pm", "ten thirty PM"}, {"5:30 pm EST", "five thirty PM EST"}, {"5:30 e.s.t", "five thirty EST"},
                      {"5:30est", "five thirty EST"}, {"10 a.m. EST", "ten AM EST"},
                      {"1:02:03 pm", "one hour two minutes and three seconds PM"},
                      {"1:01:01", "one hour one minute and one second"},
                      {"0:30:15", "zero hours thirty minutes and fifteen seconds"}, {"14:30 pm", "fourteen thirty PM"}});
  // Minutes and seconds of one digit (or three) only with a half of the day or a zone.
  check(time::parse, {{"9:5", "-"}, {"9:5 pm", "nine oh five PM"}, {"9:5 EST", "nine oh five EST"}, {"9:005", "-"},
                      {"1:2:03", "-"}, {"1:02:3", "-"}, {"1:2:3 am", "one hour two minutes and three seconds AM"},
                      {"10:0", "-"}, {"10:0 pm", "ten PM"}, {"9: 05", "nine oh five"}});
  // Seconds with a decimal are a time taken: a lap's minutes (none said where they are zero) or
  // hours, minutes and seconds; each part at its limit and past it, and no half of the day then.
  check(time::parse, {{"1:23.456", "one minute twenty three point four five six seconds"},
                      {"0:10.49", "ten point four nine seconds"}, {"00:10.49", "ten point four nine seconds"},
                      {"01:05.5", "one minute five point five seconds"}, {"2:00.0", "two minutes zero point zero seconds"},
                      {"59:59.9", "fifty nine minutes fifty nine point nine seconds"}, {"60:00.5", "-"}, {"1:60.5", "-"},
                      {"123:05.5", "-"}, {"1:5.5", "-"}, {"1:055.5", "-"}, {"1:23.", "-"}, {"1:23.4a", "-"}, {"1:23.4.5", "-"},
                      {"1:23.456 pm", "-"}, {"1:23.456 EST", "-"},
                      {"2:15:30.5", "two hours fifteen minutes and thirty point five seconds"},
                      {"23:59:59.99", "twenty three hours fifty nine minutes and fifty nine point nine nine seconds"},
                      {"0:00:01.5", "zero hours zero minutes and one point five seconds"},
                      {"24:00:00.5", "-"}, {"1:60:00.5", "-"}, {"1:00:60.5", "-"}, {"2:5:30.5", "-"}, {"2:15:3.5", "-"},
                      {"123:15:30.5", "-"}});
  // On the hour the 24-hour clock's hours past noon are "hundred", the others "o'clock"; with a half
  // of the day after them neither.
  check(time::parse, {{"12:00", "twelve o'clock"}, {"13:00", "thirteen hundred"}, {"18:00", "eighteen hundred"},
                      {"23:00", "twenty three hundred"}, {"00:00", "zero o'clock"}, {"09:00", "nine o'clock"},
                      {"18:00 pm", "eighteen PM"}, {"18:00 EST", "eighteen hundred EST"}, {"18:01", "eighteen oh one"}});
  // Seconds of zero at the end are not said, nor minutes of zero before them; zeros before a
  // count that is said are.
  check(time::parse, {{"1:45:00", "one hour forty five minutes"}, {"1:01:00", "one hour one minute"},
                      {"2:00:00", "two hours"}, {"0:00:00", "zero seconds"}, {"00:00:00", "zero seconds"}, {"1:00:00 pm", "one hour PM"},
                      {"1:00:05", "one hour zero minutes and five seconds"}, {"1:00:01", "one hour zero minutes and one second"}});
}

// Every area and volume word after two sides, spelled out.
TEST(ClassGrammars, EveryAreaAndVolumeWord) {
  // Each power is tried with a plain digit and with its superscript, written as the UTF-8 bytes C2
  // B2 and C2 B3; both forms must give the same words. For an area in feet only the digit form is
  // in the list.
  const std::pair<const char*, const char*> words[] = {
      {"m2", "square meters"},       {"m\xC2\xB2", "square meters"},       {"m3", "cubic meters"},
      {"m\xC2\xB3", "cubic meters"},  {"km2", "square kilometers"},        {"km\xC2\xB2", "square kilometers"},
      {"cm2", "square centimeters"}, {"cm\xC2\xB2", "square centimeters"}, {"mm2", "square millimeters"},
      {"mm\xC2\xB2", "square millimeters"}, {"ft2", "square feet"},        {"km3", "cubic kilometers"},
      {"km\xC2\xB3", "cubic kilometers"}};
  // The two sides in front make the word plural and show that the number of sides is not matched
  // to the power of the unit: "3x4 m3" is read as "three by four cubic meters" although a volume
  // would have three sides.
  for (const auto& [written, said] : words) {
    EXPECT_EQ(measure::parse(std::string("3x4 ") + written), std::string("three by four ") + said) << written;
  }
}

TEST(ClassGrammars, Ratio) {
  // A zero in front is accepted where both sides have the two digits of a clock: "25:05" is
  // "twenty five to five", with the zero dropped, while "05:1" and "005:00" are declined. With
  // three sides that shape works the other way and rules the ratio out: "25:10:10" is no valid
  // time but is still refused, and "10:20:3", whose last side has one digit, is read. A comma must
  // part groups of three digits and cannot be combined with a decimal.
  check(ratio::parse, {{"3:2", "three to two"}, {"16:9", "sixteen to nine"}, {"1:2:3", "one to two to three"},
                       {"0:1", "zero to one"}, {"100:1", "one hundred to one"}, {"12:60", "twelve to sixty"},
                       {"24:00", "twenty four to zero"}, {"25:05", "twenty five to five"}, {"05:00", "five to zero"},
                       {"05:1", "-"}, {"1:05:3", "-"}, {"005:00", "-"}, {"123:05", "-"}, {"5:000", "-"}, {"3:", "-"}, {":3", "-"}, {"3::2", "-"}, {"3", "-"}, {"a:b", "-"},
                       {"-3:2", "-"}, {"3:2x", "-"}, {" 3:2 ", "three to two"},
                       // A side grouped by commas or not, or a decimal; a whole side with a
                       // leading zero, a broken group or a bare dot is none.
                       {"1,000:1", "one thousand to one"}, {"1:25,000", "one to twenty five thousand"},
                       {"1:25000", "one to twenty five thousand"}, {"1:100000", "one to one hundred thousand"},
                       {"1:1.5", "one to one point five"}, {"2.5:1", "two point five to one"},
                       {"0.5:1", "zero point five to one"}, {"05.5:1", "-"}, {"1:2,3", "-"}, {"1:25,00", "-"},
                       {"1:.5", "-"}, {"1:5.", "-"}, {"1.5.2:1", "-"}, {"1,000.5:1", "-"}, {"-1.5:1", "-"}, {"1:-1.5", "-"},
                       // Three sides in a clock's shape are a time or nothing; four or more no ratio.
                       {"25:10:10", "-"}, {"12:61:75", "-"}, {"10:20:3", "ten to twenty to three"},
                       {"10:2:30", "ten to two to thirty"}, {"1:2:3:4", "-"}, {"12:34:56:78", "-"}});
}

// The limits of each reading and the case just past them.
TEST(ClassGrammars, ClockAndDateLimits) {
  // Many rows stand in pairs, the last value accepted and the first refused: "23 pm" and "24 pm",
  // "10.59 pm" and "10.60 pm". "24:00:00" is declined, though "24:00" alone is a time. A dot can
  // part hours from minutes only when a half of the day follows, for "10.30" by itself is just as
  // well a decimal.
  check(time::parse, {{"23:59", "twenty three fifty nine"}, {"0:00", "zero o'clock"}, {"12:59", "twelve fifty nine"},
                      {"9:10", "nine ten"}, {"9:09", "nine oh nine"}, {"9:01", "nine oh one"}, {"9:00 pm", "nine PM"},
                      {"23:59:59", "twenty three hours fifty nine minutes and fifty nine seconds"}, {"24:00:00", "-"},
                      {"1:60:00", "-"}, {"1:00:60", "-"}, {"2:02:02", "two hours two minutes and two seconds"},
                      {"23 pm", "twenty three PM"}, {"24 pm", "-"}, {"10.59 pm", "ten fifty nine PM"}, {"10.60 pm", "-"},
                      {"24.00 pm", "-"}, {"10.30", "-"}, {"9", "-"}, {"10.x pm", "-"}, {"x.30 pm", "-"}, {"x pm", "-"}});
  // A month before a day past twelve, but the sixteenth of an inch.
  check(date::parse, {{"12/25", "december twenty fifth"}, {"1/13", "january thirteenth"}, {"09/31", "september thirty first"},
                      {"12/12", "-"}, {"12/32", "-"}, {"13/25", "-"}, {"0/25", "-"}, {"3/16", "-"}, {"3/17", "march seventeenth"},
                      {"3/015", "-"}, {"123/15", "-"}, {"/15", "-"}, {"3/1x", "-"}});
  // In a date with slashes the first number is the month while it can be one: "12/1/2020" is
  // december first, and "13/1/2020" turns into the thirteenth of january. A day goes up to 31,
  // whatever the month, as "09/31" above shows. The year has two or four digits, so "3/15/5" and
  // "3/15/205" fail. An era lets a year through that would be no date alone: "44 AD" is read and
  // "999" is not.
  check(date::parse, {{"March 31", "march thirty first"}, {"March 32", "-"}, {"March 0", "-"}, {"31 March", "the thirty first of march"},
                      {"32 March", "-"}, {"12/31/2020", "december thirty first twenty twenty"}, {"12/32/2020", "-"},
                      {"31/12/2020", "the thirty first of december twenty twenty"}, {"32/12/2020", "-"},
                      {"12/1/2020", "december first twenty twenty"}, {"13/1/2020", "the thirteenth of january twenty twenty"},
                      {"3/15/5", "-"}, {"3/15/205", "-"}, {"1001", "ten oh one"}, {"2099", "twenty ninety nine"}, {"2101", "-"},
                      {"0999", "-"}, {"1Q2020", "the first quarter of twenty twenty"}, {"4Q20", "the fourth quarter of twenty"},
                      {"0Q2020", "-"}, {"2Q202", "-"}, {"1000s", "one thousands"}, {"0990s", "-"}, {"90s", "nineties"}, {"95s", "-"},
                      {"44 AD", "forty four AD"}, {"44 a.d.", "forty four AD"}, {"44 BC", "forty four BC"}, {"44 CE", "-"},
                      {"2024-01-05", "january fifth twenty twenty four"}, {"2024-12-05", "december fifth twenty twenty four"}});
  // The years stand where the reading changes. Up to 99 a year is a plain number; from 909 to 910
  // the "oh" goes away; a year ending in 00 says "hundred", as in "twenty one hundred", unless it
  // is a whole thousand; and 2009 is the last to begin with "two thousand", as 2010 above is
  // "twenty ten".
  for (const auto& [year, spoken] : std::initializer_list<std::pair<uint32_t, const char*>>{
           {99, "ninety nine"}, {100, "one hundred"}, {909, "nine oh nine"}, {910, "nine ten"}, {999, "nine ninety nine"},
           {1900, "nineteen hundred"}, {2000, "two thousand"}, {2009, "two thousand nine"}, {2099, "twenty ninety nine"},
           {2100, "twenty one hundred"}}) {
    EXPECT_EQ(date::verbalize_year(year), spoken) << year;
  }
}

// Each member of the small tables: month names and their abbreviations in any case, the clock's
// halves and zones, the fraction words, the currencies and the rates.
TEST(ClassGrammars, EveryMemberOfTheSmallTables) {
  // The whole names come first, then the short forms, whose case and full stop vary from row to
  // row: "FEB", "Mar.", "apr". The expected month is in small letters throughout, however it was
  // written. May has no shorter form and so stands only in the first part.
  const std::pair<const char*, const char*> months[] = {
      {"January", "january"}, {"February", "february"}, {"March", "march"},     {"April", "april"},
      {"May", "may"},         {"June", "june"},         {"July", "july"},       {"August", "august"},
      {"September", "september"}, {"October", "october"}, {"November", "november"}, {"December", "december"},
      {"jan", "january"},     {"FEB", "february"},      {"Mar.", "march"},      {"apr", "april"},
      {"Jun", "june"},        {"jul.", "july"},         {"Aug", "august"},      {"sep", "september"},
      {"Sept.", "september"}, {"OCT", "october"},       {"nov", "november"},    {"Dec.", "december"}};
  for (const auto& [written, month] : months) EXPECT_EQ(date::parse(std::string(written) + " 5"), std::string(month) + " fifth") << written;
  // These are near misses of a month. "Ja" is too short and "Janu" lies between the short form and
  // the whole name. "Sephappy" begins with a valid short form, so a match on the first letters
  // alone would let it pass. In the last two the dot stands where the month or the day should be.
  for (const char* no : {"Ja 5", "Janu 5", "Sephappy 5", "July. 5", ". 5", "5 ."}) EXPECT_EQ(date::parse(no), std::nullopt) << no;
  check(time::parse, {{"7 a.m.", "seven AM"}, {"7 p.m.", "seven PM"}, {"7 a.m", "seven AM"}, {"7 p.m", "seven PM"},
                      {"7am", "seven AM"}, {"7 PM", "seven PM"}, {"7 P.M.", "seven PM"}, {"7 m", "-"}});
  for (const char* zone : {"est", "pst", "cst", "mst", "gmt", "utc"}) {
    // The braces build the string from a list of characters: "est" gives "e.s.t", which has no dot
    // at the end.
    std::string upper = zone, dotted{zone[0], '.', zone[1], '.', zone[2]};
    // The shift from small to capital letters is right only for the letters a to z, and the six
    // zones hold nothing else.
    for (auto& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(time::parse(std::string("5 pm ") + zone), "five PM " + upper) << zone;
    EXPECT_EQ(time::parse("5 pm " + dotted), "five PM " + upper) << dotted;
  }
  // The lower numbers from 2 to 5 are each tried with an upper number of 1 and a larger one, so
  // that a wrong singular and a wrong plural both show. An upper number larger than the lower is
  // not reduced, not even after a whole number: "1 3/2" is "one and three halves".
  check(fraction::parse, {{"1/2", "one half"}, {"3/2", "three halves"}, {"1/3", "one third"}, {"4/3", "four thirds"},
                          {"1/4", "one quarter"}, {"5/4", "five quarters"}, {"1/5", "one fifth"}, {"2/5", "two fifths"},
                          {"1 1/3", "one and one third"}, {"1 3/2", "one and three halves"}});
  // The small unit is said without the country: "C$0.01" is "one cent", though "C$1" is "one
  // Canadian dollar". Its plural has a form of its own, "one penny" and "two pence", or none, as
  // with sen and jeon. In the rates a short form and its full word give the same reading, "$2/hr"
  // and "$2/hour", but the plural "hours" is declined.
  check(money::parse, {{"US$1", "one us dollar"}, {"$1", "one dollar"}, {"\xE2\x82\xAC" "1", "one euro"}, {"\xC2\xA3" "1", "one pound"},
                       {"\xC2\xA5" "1", "one yen"}, {"\xE2\x82\xA9" "1", "one won"}, {"US$0.01", "one cent"},
                       {"C$1", "one Canadian dollar"}, {"C$2", "two Canadian dollars"}, {"A$1", "one Australian dollar"},
                       {"A$2", "two Australian dollars"}, {"HK$1", "one Hong Kong dollar"}, {"HK$2", "two Hong Kong dollars"},
                       {"C$0.01", "one cent"}, {"HK$2.5M", "two point five million Hong Kong dollars"},
                       {"\xE2\x82\xAC" "0.02", "two cents"}, {"\xC2\xA3" "0.01", "one penny"}, {"\xC2\xA3" "0.02", "two pence"},
                       {"\xC2\xA5" "2.01", "two yen one sen"}, {"\xE2\x82\xA9" "2.02", "two won two jeon"},
                       {"$2/d", "two dollars per day"}, {"$2/sec", "two dollars per second"}, {"$2/min", "two dollars per minute"},
                       {"$2/mo", "two dollars per month"}, {"$2/yr", "two dollars per year"}, {"$2/wk", "two dollars per week"},
                       {"$2/hr", "two dollars per hour"}, {"$2/h", "two dollars per hour"}, {"$2/day", "two dollars per day"},
                       {"$2/second", "two dollars per second"}, {"$2/minute", "two dollars per minute"},
                       {"$2/month", "two dollars per month"}, {"$2/year", "two dollars per year"},
                       {"$2/week", "two dollars per week"}, {"$2/hour", "two dollars per hour"}, {"$2/hours", "-"}});
}

TEST(ClassGrammars, Roman) {
  // The word in front decides how a numeral is said: after "Chapter", "Part" or "Section" it is a
  // count, after a name a rank, so "Chapter IV" is "four" and "Louis XIV" is "fourteenth". A
  // numeral alone is nothing. After a name the limits are tighter: a single letter is declined
  // ("Henry V"), and so is a value of forty or more ("Louis XL"). The case must be the same
  // throughout, which rules out "Iv", and small letters are read only for small values: "chapter
  // iv" but not "chapter xl".
  check(roman::parse, {{"Part I", "Part one"}, {"Section MMXXIV", "Section two thousand twenty four"},
                       {"Chapter IV", "Chapter four"}, {"chapter iv", "chapter four"}, {"CHAPTER XL", "CHAPTER forty"},
                       {"Chapter Iv", "-"}, {"JOHN II", "-"}, {"Chapter IIII", "-"}, {"Chapter MMMM", "-"}, {"chapter xl", "-"}, {"Chapter IV.", "-"},
                       {"Henry VIII", "Henry eighth"}, {"Louis XIV", "Louis fourteenth"}, {"Henry V", "-"},
                       {"World War II", "World War two"}, {"World War I", "World War one"},
                       {"World War XL", "-"}, {"World War ii", "-"}, {"World Cup II", "-"}, {"IV", "-"}, {"Louis XXXIX", "Louis thirty ninth"},
                       {"Louis XL", "-"}, {"Jo II", "Jo second"}, {"J II", "-"}, {"Chapter V", "Chapter five"},
                       {"Chapter VI", "Chapter six"}, {"Chapter IX", "Chapter nine"}, {"Chapter XC", "Chapter ninety"},
                       {"Chapter CD", "Chapter four hundred"}, {"Chapter CM", "Chapter nine hundred"}, {"Chapter D", "Chapter five hundred"}, {"Washington DC", "-"}, {"Smith MD", "-"}, {"Size XL", "-"}});
  // Every numeral of the table, both ways.
  const std::pair<uint32_t, const char*> numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                       {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                       {5, "V"},    {4, "IV"},   {1, "I"}};
  // The list holds the thirteen steps of the usual notation, including the six that subtract, such
  // as 900 as CM. Each one is read and written, so a mistake made in one direction only still
  // fails.
  for (const auto& [value, numeral] : numerals) {
    EXPECT_EQ(roman::roman_value(numeral), value) << numeral;
    EXPECT_EQ(roman::to_roman(value), numeral) << value;
  }
  // The value is M, CM, XC and IV added up: 1000, 900, 90 and 4. This number has three subtracting
  // pairs in a row, which a reader that only added letters would get wrong.
  EXPECT_EQ(roman::roman_value("MCMXCIV"), 1994u);
  EXPECT_EQ(roman::roman_value("iv"), 4u);
  // Each of these breaks a rule of the notation: four equal letters in a row, a one taken from a
  // hundred, a five placed before a ten. With no fourth M allowed, 3999 is the highest number that
  // can be written.
  for (const char* no : {"IIII", "IC", "VX", "", "MMMM"}) EXPECT_EQ(roman::roman_value(no), std::nullopt) << no;
  // This narrower reader takes small values only: 39 is the highest expected here, and "xl", 40,
  // is already nothing. The limit keeps ordinary small letters such as a lone "l" from turning
  // into numbers.
  EXPECT_EQ(roman::small_roman_value("xxxix"), 39u);
  for (const char* no : {"xl", "l", "xxxx", ""}) EXPECT_EQ(roman::small_roman_value(no), std::nullopt) << no;
  // The rows give a whole text, in which only the marks of a list change. A mark with a stop or
  // one bracket needs a blank after it, and a line start, a comma or a colon before it: in "i.
  // apples ii. pears" the second follows a word and stays. Both brackets make a mark by
  // themselves, "(iv)", unless a letter touches them from outside. Capitals are left alone, "I.
  // Introduction", and so is the single letter x. A carriage return starts a line too.
  const struct {
    const char* text;
    const char* spoken;
  } prepass[] = {
      {"i. apples\nii. pears", "one. apples\ntwo. pears"}, {"(iv)", "(four)"}, {"I. Introduction", "I. Introduction"},
      {"x. a", "x. a"}, {"x.", "x."}, {"i. apples ii. pears", "one. apples ii. pears"}, {"vivid", "vivid"},
      {"see: ii) more", "see: two) more"}, {"ii. a, iv. b", "two. a, four. b"}, {"a\rii. b", "a\rtwo. b"}, {"a(iv)", "a(iv)"}, {"ii", "ii"}, {" \t ii. b", " \t two. b"},
      {": ii) more", ": two) more"}, {"(iv)x", "(iv)x"}, {"ii)b", "ii)b"}, {"ii.", "ii."},
  };
  for (const auto& c : prepass) EXPECT_EQ(roman::spell_enumerators(c.text), c.spoken) << c.text;
}

TEST(ClassGrammars, RangeAndMath) {
  // An equals sign is what makes the text mathematics, so "2 + 2" without one is declined. Around
  // it the slash and the star change their meaning: "10/2=5" is "divided by", where the fraction
  // grammar would name a part. A minus right after the sign belongs to the number, "y equals minus
  // three". Letters may stand for a side, but "1.5=x" is declined.
  check(math::parse, {{"2+2=4", "two plus two equals four"}, {"2 + 2", "-"}, {"a=b", "a equals b"}, {"1.5=x", "-"},
                      {"=", "equals"}, {"x = 5", "x equals five"}, {"10/2=5", "ten divided by two equals five"},
                      {"3*4=12", "three times four equals twelve"}, {"y=-3", "y equals minus three"}});
  // Two plain numbers keep their hyphen, with its blanks as written: "5 - 10" is "five - ten". The
  // word "to" comes in when something shows a range: a currency, a unit, a year, a decade, a clock
  // time or a half of the day. A second year may be cut short, "1990-95" as "to ninety five". For
  // money the sign must be on the first side, so "5-$10" fails, and the letter m after such a
  // range is million, "five to ten million dollars". A unit belongs at the end only: "5 km-10 km"
  // is declined.
  check(range::parse, {{"5+3", "five plus three"}, {"5+", "-"}, {"a+b", "-"}, {"1,000+500", "one thousand plus five hundred"},
                       {"100x200", "one hundred x two hundred"}, {"100X200", "-"}, {"$5-$10", "five dollars to ten dollars"},
                       {"$5-10", "five to ten dollars"}, {"$1-2", "one to two dollars"}, {"$5-10m", "five to ten million dollars"},
                       {"$5.5-10", "five dollars fifty cents to ten dollars"}, {"$1,000-2", "one thousand to two dollars"}, {"$1,,000-2", "-"},
                       {"$x-10", "-"}, {"$5-x", "-"}, {"$-10", "-"}, {"$5-10 km", "-"}, {"5-$10", "-"},
                       {"$99999999999999999999-1", "-"}, {"9:00-17:00", "nine o'clock to seventeen hundred"}, {"5-10 km", "five to ten kilometers"},
                       {"5 km-10 km", "-"}, {"1990-2000", "nineteen ninety to two thousand"},
                       {"1990-2005", "nineteen ninety to two thousand five"}, {"2001-2", "two thousand one to two"},
                       {"1990-95", "nineteen ninety to ninety five"}, {"1980s-1990s", "nineteen eighties to nineteen nineties"},
                       {"5-10", "five-ten"}, {"10-20", "ten-twenty"}, {"5 - 10", "five - ten"}, {"5 -10", "five -ten"},
                       {"5- 10", "five- ten"}, {"-5", "-"}, {"5-", "-"},
                       {"'80s-'90s", "eighties to nineties"}, {"mid-1990s", "mid nineteen nineties"}, {"mid-x", "-"}, {"1980s-1990", "-"},
                       {"1990-105", "nineteen ninety to one hundred and five"},
                       // An hour from 1 to 12 before a time with a half of the day; a word before a decade.
                       {"5-6 pm", "five to six PM"}, {"1-2pm", "one to two PM"}, {"12-1 am", "twelve to one AM"},
                       {"0-1 pm", "-"}, {"13-14 pm", "-"}, {"05-6 pm", "-"},
                       {"5-6:30", "-"}, {"late-1980s", "late nineteen eighties"}, {"early-'90s", "early nineties"},
                       {"pre-2000s", "pre two thousands"}, {"post-x", "-"}, {"late1980s", "-"}});
}

// Street kinds, company words, name suffixes, units, "etc." and the dotted halves of the day end a
// phrase; titles and the words that lead into what follows ("e.g.", "vs.", "approx.") never do.
TEST(ClassGrammars, PhraseEndingAbbreviations) {
  // Names the table entries that may end a phrase. The loop below asks about each entry of the
  // table and not only about these, so an entry left out of the set must answer no, and a new one
  // is tested as soon as it is added.
  const std::set<std::string_view> ending = {"Jr.", "Sr.", "etc.", "ft.", "oz.",  "lb.", "lbs.", "Ave.",
                                             "Blvd.", "Dept.", "Inc.", "Corp.", "Ltd.", "Co."};
  for (const auto& entry : whitelist::entries()) EXPECT_EQ(whitelist::ends_phrase(entry.written), ending.count(entry.written) == 1)
        << entry.written;
  for (const char* half : {"a.m.", "p.m."}) EXPECT_TRUE(whitelist::ends_phrase(half)) << half;
  // The spelling must be exact: "a.m" lacks its last dot, "Etc." has a capital and "Ave" no dot,
  // and none of them counts. "St." is refused although it can mean a street, since it may also
  // lead into a name, as in "St. Louis".
  for (const char* other : {"a.m", "pm", "AM", "Etc.", "etc", "ave.", "Ave", "Mr.", "St.", "U.S.", ""}) {
    EXPECT_FALSE(whitelist::ends_phrase(other)) << other;
  }
  // Units of two letters or more and street kinds written short; a street kind written whole is none.
  for (const char* word : {"min", "hrs", "ft", "in", "km", "Ave", "ave", "ST", "Blvd", "Pkwy"}) EXPECT_TRUE(whitelist::is_shortened(word)) << word;
  // "way" is a key of the street suffixes whose word is "Way" again, so being found in that table
  // is not enough to count as shortened. "m" and "s" are units of a single letter, and "sq ft" is
  // two words.
  for (const char* word : {"Way", "way", "m", "s", "Main", "sq ft", "Avenue", ""}) EXPECT_FALSE(whitelist::is_shortened(word)) << word;
}

TEST(ClassGrammars, WhitelistAddressWord) {
  // Every entry of the table.
  check(whitelist::parse, {{"Dr", "doctor"}, {"Mrs.", "misses"}, {"Mrs", "misses"}, {"Mr", "mister"}, {"Ms.", "miss"},
                           {"Ms", "miss"}, {"Prof.", "professor"}, {"Jr.", "junior"}, {"Sr.", "senior"}, {"Gen.", "general"},
                           {"Gov.", "governor"}, {"Sgt.", "sergeant"}, {"Capt.", "captain"}, {"Lt.", "lieutenant"},
                           {"Rev.", "reverend"}, {"e.g.", "for example"}, {"i.e.", "that is"}, {"etc.", "et cetera"},
                           {"vs.", "versus"}, {"vs", "versus"}, {"ft.", "feet"}, {"oz.", "ounces"}, {"lb.", "pounds"},
                           {"lbs.", "pounds"}, {"Ave.", "avenue"}, {"Blvd.", "boulevard"}, {"Dept.", "department"},
                           {"Inc.", "incorporated"}, {"Corp.", "corporation"}, {"Ltd.", "limited"}, {"Co.", "company"},
                           {"approx.", "approximately"}, {"ssn", "SSN"}});
  // What follows "St." decides its meaning. Before a capitalised name it is "saint", but before a
  // word that opens a sentence, "The", "It" or "Then", it ends the one before and is "Street" with
  // its stop kept. The capital may lie outside ASCII: the names with C3 89 and C3 80 begin with
  // accented capitals and are read, the one with C3 A0 begins with a small letter and is not. A
  // street kind at the end, "St. Paul Street", makes it no saint either. Titles are matched with
  // their case, so "dr." is declined.
  check(whitelist::parse, {{"Dr.", "doctor"}, {"dr.", "-"}, {" Mr. ", "mister"}, {"tv", "TV"}, {"TV", "-"},
                           {"401(k)", "four oh one k"}, {"24/7", "twenty four seven"}, {"9/11", "nine eleven"}, {"7/11", "seven eleven"}, {"No. 42", "number forty two"}, {"No. 1,000", "number one thousand"},
                           {"No. x", "-"}, {"No.5", "-"},
                           {"#1", "number one"}, {"#007", "number zero zero seven"}, {"#", "-"}, {"#a", "-"}, {"#1a", "-"}, {"#-1", "-"}, {"St. Louis", "saint Louis"}, {"St. The", "Street. The"}, {"St. It", "Street. It"}, {"St The", "-"}, {"St. Then", "Street. Then"}, {"St \xC3\x89loi", "saint \xC3\x89loi"}, {"St \xC3\x80ngel", "saint \xC3\x80ngel"}, {"St \xC3\xA0ngel", "-"},
                           {"St. Paul Street", "-"}, {"St. louis", "-"}, {"St Zurich", "saint Zurich"}, {"St Anne", "saint Anne"}, {"U.S.A.", "USA"}, {"U.K.", "UK"}, {"U. S.", "US"},
                           {"A.", "-"}, {"Ph.D.", "-"}, {"USA", "-"}, {"", "-"},
                           // Each capital with its dot; only without blanks may the last dot be missing.
                           {"J. K.", "JK"}, {"U.S.A", "USA"}, {"U. S", "-"}, {"I. I", "-"}, {"U..S", "-"}, {"U.S.A..", "-"},
                           {"U.s.", "-"}});
  // "Street" written out is no key of the suffix table, so in "7 Elm Street" it counts as a name
  // word, no suffix is found and the address is declined; "Way" is a key and passes. Four name
  // words are the most, and "Stone" is the fifth. "10000th" has too many digits for a street
  // ordinal and then fails as a name because it starts with a digit. In "1,000th" the comma is
  // split off and stops the name. "DC" is not among the states but is kept as it stands, being a
  // capital followed by letters.
  check(address::parse, {{"123 Main St", "one twenty three Main Street"}, {"123 Main st", "one twenty three Main Street"},
                         {"123 Main ST", "one twenty three Main Street"}, {"7 Elm Street", "-"}, {"7 Elm Way", "seven Elm Way"},
                         {"100 W 42nd St", "one hundred West forty second Street"},
                         {"1 Mill Pond Rd, Dover, DE 12345", "one Mill Pond Road, Dover, Delaware one two three four five"},
                         {"42 N 5th Ave, Springfield, IL 12345",
                          "forty two North fifth Avenue, Springfield, Illinois one two three four five"},
                         {"12 Old Mill Creek Bridge Rd", "twelve Old Mill Creek Bridge Road"},
                         {"12 Old Mill Creek Bridge Stone Rd", "-"}, {"123 Ave", "-"}, {"12 N Ave", "twelve North Avenue"},
                         {"9999 Elm St", "ninety nine ninety nine Elm Street"}, {"12345 Elm St", "one two three four five Elm Street"},
                         {"123456 Elm St", "-"}, {"0123 Elm St", "zero one two three Elm Street"}, {"0 Elm St", "zero Elm Street"},
                         {"5 9999th St", "five nine thousand nine hundred ninety ninth Street"}, {"5 10000th St", "-"},
                         {"5 05th St", "-"}, {"5 1,000th St", "-"}, {"5 101th St", "five one zero one th Street"},
                         {"123 Main St.", "-"}, {"123 Main", "-"}, {"Main St", "-"}, {"12a Main St", "-"},
                         {"99999999999 Main St", "-"}, {"5 Park Ave, NY", "five Park Avenue, New York"},
                         {"5 Park Ave Apt 4", "-"}, {"1600 Pennsylvania Ave NW", "-"}, {"7 main St", "-"},
                         // After the street only a place: names, state codes and ZIP codes.
                         {"5 Park Ave, Apt", "five Park Avenue, Apt"}, {"5 Park Ave, ny", "-"}, {"5 Park Ave, Apt 4", "-"},
                         {"5 Park Ave, in 1990", "-"}, {"5 Park Ave, DC", "five Park Avenue, DC"},
                         {"5 Park Ave, Dover DE", "five Park Avenue, Dover Delaware"},
                         {"5 Park Ave, 12345-6789", "five Park Avenue, one two three four five-six seven eight nine"},
                         {"5 Park Ave, 1234", "-"}, {"5 Park Ave, 123456", "-"}, {"5 Park Ave, 12345-678", "-"},
                         {"5 Park Ave, 12345+6789", "-"}, {"5 Park Ave, O2", "-"}});
  // This grammar says each sign in a word by its name, so "$5" is "dollar five" here while the
  // money grammar reads "five dollars". Digits go one by one: "abc123" ends in "one two three". A
  // word needs something to say differently: letters alone and digits alone are declined, and so
  // are capitals followed by digits, "ABC123", which have the form of a serial. Hyphens, full
  // stops, blanks and accented letters rule a word out. The bytes C2 B0 and C2 BA are two
  // different characters, both said "degree".
  check(word::parse, {{"AT&T", "AT and T"}, {"N++", "N plus plus"}, {"R&D", "R and D"}, {"abc123", "abc one two three"},
                      {"iPhone15", "iPhone one five"}, {"MP3", "-"}, {"mp3", "mp three"}, {"#1", "hash one"},
                      {"a@b", "a at b"}, {"x=y", "x equal sign y"}, {"\xE2\x84\xA2", "trademark"}, {"$5", "dollar five"},
                      {"e-mail", "-"}, {"U.S.", "-"}, {"caf\xC3\xA9", "-"}, {"and/or", "-"}, {"AND/OR", "-"},
                      {"two words", "-"}, {"R &D", "-"}, {"x1 #", "-"}, {"ABC123", "-"}, {"word", "-"}, {"2024", "-"}, {"a|b", "a vertical bar b"},
                      {"x1#", "x one hash"}, {"a/b", "a slash b"}, {"a%b", "a percent b"}, {"a*b", "a asterisk b"},
                      {"a^b", "a circumflex b"}, {"a_b", "a underscore b"}, {"a~b", "a tilde b"}, {"a+b", "a plus b"},
                      {"\xC2\xA3" "5", "pound five"}, {"\xC2\xA5" "5", "yen five"}, {"\xC2\xA7" "5", "section five"},
                      {"\xC2\xA9" "a", "copyright a"}, {"\xC2\xAE" "a", "registered trademark a"}, {"5\xC2\xB0", "five degree"},
                      {"5\xC2\xBA", "five degree"}, {"\xE2\x82\xA9" "5", "won five"}, {"\xE2\x82\xAC" "5", "euro five"}});
  // Every state code, direction and street kind.
  check(address::parse,
        {{"5 Elm St, AL, AK, AZ, AR, CA, CO, CT, DE, FL, GA, HI, ID, IL, IN, IA, KS, KY, LA, ME, MD, MA, MI, MN, MS, MO",
          "five Elm Street, Alabama, Alaska, Arizona, Arkansas, California, Colorado, Connecticut, Delaware, Florida, Georgia, "
          "Hawaii, Idaho, Illinois, Indiana, Iowa, Kansas, Kentucky, Louisiana, Maine, Maryland, Massachusetts, Michigan, "
          "Minnesota, Mississippi, Missouri"},
         {"5 Elm St, MT, NE, NV, NH, NJ, NM, NY, NC, ND, OH, OK, OR, PA, RI, SC, SD, TN, TX, UT, VT, VA, WA, WV, WI, WY",
          "five Elm Street, Montana, Nebraska, Nevada, New Hampshire, New Jersey, New Mexico, New York, North Carolina, "
          "North Dakota, Ohio, Oklahoma, Oregon, Pennsylvania, Rhode Island, South Carolina, South Dakota, Tennessee, Texas, "
          "Utah, Vermont, Virginia, Washington, West Virginia, Wisconsin, Wyoming"},
         {"5 N Elm St", "five North Elm Street"}, {"5 S Elm St", "five South Elm Street"}, {"5 E Elm St", "five East Elm Street"},
         {"5 W Elm St", "five West Elm Street"}, {"5 NE Elm St", "five Northeast Elm Street"},
         {"5 NW Elm St", "five Northwest Elm Street"}, {"5 SE Elm St", "five Southeast Elm Street"},
         {"5 SW Elm St", "five Southwest Elm Street"}, {"5 Elm Blvd", "five Elm Boulevard"}, {"5 Elm Rd", "five Elm Road"},
         {"5 Elm Dr", "five Elm Drive"}, {"5 Elm Ln", "five Elm Lane"}, {"5 Elm Ct", "five Elm Court"},
         {"5 Elm Pl", "five Elm Place"}, {"5 Elm Ter", "five Elm Terrace"}, {"5 Elm Cir", "five Elm Circle"},
         {"5 Elm Pkwy", "five Elm Parkway"}, {"5 Elm Hwy", "five Elm Highway"}, {"5 Elm Expy", "five Elm Expressway"},
         {"5 Elm Sq", "five Elm Square"}, {"5 Elm Trl", "five Elm Trail"}});
}

}  // namespace
}  // namespace textnorm::tn::en
