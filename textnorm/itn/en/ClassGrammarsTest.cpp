// The English spoken-to-written class grammars against the examples and edge cases of their
// definitions: one table per grammar, "-" standing for "not of this class".
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/AddressSayings.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/CountryCode.h"
#include "textnorm/itn/en/Date.h"
#include "textnorm/itn/en/Decimal.h"
#include "textnorm/itn/en/Electronic.h"
#include "textnorm/itn/en/Fraction.h"
#include "textnorm/itn/en/Measure.h"
#include "textnorm/itn/en/Money.h"
#include "textnorm/itn/en/Ordinal.h"
#include "textnorm/itn/en/Punctuation.h"
#include "textnorm/itn/en/ShareOfScale.h"
#include "textnorm/itn/en/SpokenColon.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/itn/en/Time.h"
#include "textnorm/itn/en/Whitelist.h"
#include "textnorm/itn/en/Word.h"

#include <gtest/gtest.h>

#include <functional>

namespace textnorm::itn::en {
namespace {

using Grammar = std::function<std::optional<std::string>(std::string_view)>;
struct Case {
  std::string input;
  const char* written;  // "-": the grammar declines
};

void check(const Grammar& grammar, std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(grammar(c.input).value_or("-"), c.written) << "input: " << c.input;
}

std::string repeated(std::string_view word, int times, std::string_view last = "") {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(word) + " ";
  return out + std::string(last);
}

TEST(Cardinal, StandardReading) {
  const auto standard = [](std::string_view t) { return cardinal::parse_signed(t, cardinal::words_to_number); };
  check(standard, {
      {"twenty five", "25"}, {"Twenty-Five", "25"}, {"one hundred and five", "105"}, {"a hundred and one", "101"},
      {"a thousand", "1000"}, {"hundred", "100"}, {"thousand", "1000"}, {"one million two", "1000002"},
      {"thousand million", "1000000000"}, {"two thousand million", "2000000000"}, {"million thousand", "1001000"}, {"nineteen hundred eighty four", "1984"}, {"nineteen hundred oh five", "1905"},
      {"fifteen hundred", "1500"}, {"twenty hundred", "2000"}, {"ten hundred", "1000"},
      {"one two three", "123"}, {"o", "-"}, {"one twenty three", "-"},
      // Digits said one by one keep every digit said, leading zeros too; one word alone is no run.
      {"oh oh seven", "007"}, {"zero two three one two three five six seven eight", "0231235678"}, {"zero one", "01"},
      {"minus oh seven", "-07"}, {"oh", "-"}, {"one", "1"},
      {"zero", "zero"}, {"Zero", "Zero"}, {"Twelve", "Twelve"}, {"TWELVE", "TWELVE"}, {"twelve", "12"},
      {"Twelve apples", "-"}, {"negative seven", "-7"}, {"minus forty two", "-42"}, {"minus zero", "-0"},
      {"minus", "-"}, {"and five", "-"}, {"five and", "-"}, {"twenty a", "-"}, {"one a hundred", "-"},
      {"five and twenty", "-"}, {"twenty and five", "-"}, {"two crore", "20000000"}, {"five lakh", "500000"},
      {"one sextillion", "1000000000000000000000"}, {"twenty twenty four", "-"}, {"twenty one two", "-"},
      {"fifteen five", "-"}, {"twenty ten", "-"}, {"five hundred hundred", "-"}, {"one hundred twenty three thousand", "123000"},
      {"two million three hundred thousand", "2300000"}, {repeated("nine", 39, "nine"), "-"},
      {repeated("nine", 37, "nine"), "99999999999999999999999999999999999999"}, {repeated("zero", 40, "one"), "00000000000000000000000000000000000000001"},
      {"", "-"}, {"   ", "-"},
  });
}

TEST(Cardinal, AviationReadingJoinsDigitGroups) {
  const auto aviation = [](std::string_view t) { return cardinal::parse_signed(t, cardinal::words_to_number_aviation); };
  check(aviation, {
      {"one twenty three", "123"}, {"one two three", "123"}, {"seventeen ninety", "1790"}, {"ten zero", "100"},
      {"twenty zero", "200"}, {"twenty three", "23"}, {"one hundred twenty", "120"}, {"twenty twenty four", "2024"},
      {"one apple", "-"}, {repeated("nineteen", 20), "-"},
      // A tens word joins the units word after it (one to nine) and no larger one.
      {"twenty nine", "29"}, {"twenty one", "21"}, {"twenty ten", "2010"}, {"twenty eleven", "2011"},
      // Two digits said one by one, "oh" and "o" for zero among them, keep their zero.
      {"oh five", "05"}, {"o seven", "07"}, {"one oh", "10"}, {"zero five", "05"},
  });
}

// Every leading "nineteen hundred" pair adds its hundreds to the reading of the rest: a long run
// of pairs is read without the stack growing with it.
TEST(Cardinal, LongRunsOfYearLikePairs) {
  const int pairs = 50000;
  EXPECT_EQ(cardinal::words_to_number(repeated("nineteen hundred", pairs - 1, "nineteen hundred")),
            int128(1900) * pairs);
  EXPECT_EQ(cardinal::words_to_number(repeated("nineteen hundred", pairs, "five")), int128(1900) * pairs + 5);
  EXPECT_EQ(cardinal::words_to_number(repeated("nineteen hundred", pairs, "one two")), int128(1900) * pairs + 12)
      << "a digit run ends the pairs";
  EXPECT_EQ(cardinal::words_to_number(repeated("nineteen hundred", pairs, "apple")), std::nullopt);
  EXPECT_EQ(cardinal::words_to_number("nineteen hundred nineteen hundred five twenty"), std::nullopt)
      << "a rest that does not read falls back to the general loop at every level";
}

TEST(Ordinal, Table) {
  check(ordinal::parse, {
      {"first", "1st"}, {"second", "2nd"}, {"third", "3rd"}, {"eleventh", "11th"}, {"twelfth", "12th"},
      {"thirteenth", "13th"}, {"zeroth", "0th"}, {"twenty-first", "21st"}, {"one hundred twenty third", "123rd"},
      // A tens ordinal follows whole hundreds only, a digit's whole tens.
      {"one hundred tenth", "110th"}, {"twenty tenth", "-"}, {"twenty ninth", "29th"}, {"twenty one ninth", "-"},
      {"one hundred eleventh", "111th"}, {"one thousand first", "1001st"}, {"hundredth", "100th"},
      {"two hundredth", "200th"}, {"five millionth", "5000000th"}, {"two thousandth", "2000th"},
      {"one hundred and third", "-"}, {"twenty", "-"}, {"twenty twelfth", "-"}, {"one first", "-"},
      {"one hundred twelfth", "112th"}, {"", "-"},
      // Every ordinal word.
      {"fourth", "4th"}, {"fifth", "5th"}, {"sixth", "6th"}, {"seventh", "7th"}, {"eighth", "8th"}, {"ninth", "9th"},
      {"tenth", "10th"}, {"fourteenth", "14th"}, {"fifteenth", "15th"}, {"sixteenth", "16th"},
      {"seventeenth", "17th"}, {"eighteenth", "18th"}, {"nineteenth", "19th"}, {"twentieth", "20th"},
      {"thirtieth", "30th"}, {"fortieth", "40th"}, {"fiftieth", "50th"}, {"sixtieth", "60th"}, {"seventieth", "70th"},
      {"eightieth", "80th"}, {"ninetieth", "90th"}, {"thousandth", "1000th"}, {"millionth", "1000000th"},
      {"billionth", "1000000000th"}, {"three billionth", "3000000000th"},
      {repeated("nine", 37, "billionth"), "-"},  // the product leaves 128 bits
  });
}

TEST(Decimal, Table) {
  check(decimal::parse, {
      // A share after a scale word is a decimal of the count said before the scale.
      {"a million and a half", "1.5 million"}, {"two million and a half", "2.5 million"},
      // After a hundred or a thousand the share is written in full, with its one or two figures.
      {"a hundred and a quarter", "125"}, {"a thousand and three quarters", "1750"}, {"two hundred and a half", "250"},
      // A share of a hundred or a thousand is the number it names; of a larger scale a decimal.
      {"half a thousand", "500"}, {"a quarter of a hundred", "25"}, {"three quarters of a thousand", "750"},
      {"half a million", "0.5 million"},
      // "a thousand" is the cardinal's 1000; "a" before a larger scale is its count of one.
      {"a thousand", "-"}, {"a million", "1 million"}, {"a billion", "1 billion"}, {"three thousand", "3 thousand"},
      {"one point five", "1.5"}, {"point two five", ".25"}, {"one point oh oh one", "1.001"}, {"point eleven", ".11"},
      {"three point one four", "3.14"}, {"minus point five", "-.5"}, {"zero point o five", "0.05"},
      {"one point five point six", "-"}, {"one point", "-"}, {"point", "-"}, {"negative two point five", "-2.5"},
      {"One Point Five Million", "1.5 Million"}, {"three billion", "3 billion"}, {"two million", "2 million"},
      {"one hundred", "-"}, {"one point apple", "-"}, {"apple million", "-"},
  });
}

TEST(Money, Table) {
  check(money::parse, {
      {"five dollars", "$5"}, {"one dollar", "$1"}, {"one dollars", "-"}, {"two dollar", "$2"},
      // A teen or tens before a pair is one amount, a tens and a digit before it too.
      {"twelve ninety nine dollars", "$1299"}, {"nineteen ninety nine dollars", "$1999"},
      {"twenty one fifty dollars", "$2150"}, {"ninety nine ninety nine dollars", "$9999"},
      // A currency word and its cents: one takes the singular, more the plural.
      {"two euros fifty", "\u20AC2.50"}, {"one euro fifty", "\u20AC1.50"}, {"a euro fifty", "\u20AC1.50"},
      {"one euros fifty", "-"}, {"two euro fifty", "-"},
      {"fifteen hundred dollars", "$1500"}, {"twenty five hundred dollars", "$2500"},
      // Whole dollars whose words, cut where a decimal's "point" would end, read as digits.
      {"twenty dollars", "$20"}, {"twenty five dollars", "$25"}, {"point  dollars", "-"},
      {"twenty dollars and five cents", "$20.05"}, {"ten united states dollars and fifty cents", "$10.50"},
      {"one dollar and five cents", "$1.05"}, {"five dollars and twenty cents", "$5.20"},
      {"five dollars twenty cents", "$5.20"}, {"five dollars twenty", "$5.20"}, {"five dollars one hundred", "-"},
      {"five dollars zero", "-"}, {"one cent", "$0.01"}, {"two cents", "$0.02"}, {"twenty five cents", "$0.25"},
      {"a cent", "-"}, {"one point two five dollars", "$1.25"}, {"two point five dollars", "$2.5"},
      {"point nine nine dollars", "$.99"}, {"one point twenty dollars", "-"}, {"five million won", "\u20A95 million"},
      {"three billion yen", "\u00A53 billion"}, {"one point five million yuan", "1.5 million yuan"},
      {"five million yuan", "5 million yuan"}, {"five won", "-"}, {"one point five billion dollars", "$1.5 billion"},
      {"Two Million Dollars", "$2 Million"}, {"nine ninety nine dollars", "$999"}, {"five twenty five dollars", "$525"},
      {"five", "-"},
  });
  EXPECT_EQ(money::fraction_digits("five zero"), "50");
  EXPECT_EQ(money::fraction_digits("fifty"), std::nullopt);
  EXPECT_EQ(money::fraction_digits(""), "");
}

TEST(Measure, Table) {
  check(measure::parse, {
      {"five kilograms", "5 kg"}, {"one kilogram", "1 kg"}, {"five kilos", "-"},
      {"minus five degrees celsius", "-5 \u00B0C"}, {"negative five degrees celsius", "-"},
      {"two point five liters", "2.5 l"}, {"sixty miles per hour", "60 mph"},
      {"one hundred kilometers per hour", "100 km/h"}, {"ten gigabits per second", "10 Gbps"},
      {"five per square meter", "5 /m\u00B2"}, {"five per cubic meter", "5 /m\u00B3"},
      {"ten square kilometers", "10 km\u00B2"}, {"ten square miles", "10 sq mi"}, {"three square feet", "3 sq ft"},
      {"two cubic meters", "2 m\u00B3"}, {"five meters per second", "5 m/s"}, {"fifty percent", "50 %"},
      {"two kilograms force per square centimeter", "2 kgf/cm\u00B2"}, {"fifty", "-"}, {"kilograms", "-"},
      // A whole and a share before an amount word, and before a word that is none.
      {"one and a half euros", "1.5 euros"}, {"two and a third years", "2 1/3 years"}, {"one and a half apples", "-"},
  });
  // Every spoken unit after a number, and without its plural "s" alone.
  const std::pair<const char*, const char*> units[] = {
      {"kilo watt hours", "kWh"}, {"giga watt hours", "GWh"}, {"mega watt hours", "MWh"},
      {"watt hours", "Wh"}, {"kilograms force", "kgf"}, {"astronomical units", "au"},
      {"miles per hour", "mph"}, {"kilometers per hour", "km/h"}, {"square kilometers", "km\u00B2"},
      {"square kilometer", "km\u00B2"}, {"square meters", "m\u00B2"}, {"square meter", "m\u00B2"},
      {"square feet", "sq ft"}, {"square foot", "sq ft"}, {"square miles", "sq mi"},
      {"square mile", "sq mi"}, {"cubic meters", "m\u00B3"}, {"cubic meter", "m\u00B3"},
      {"cubic deci meters", "dm\u00B3"}, {"cubic decimeters", "dm\u00B3"}, {"peta bytes", "PB"},
      {"petabytes", "PB"}, {"tera bytes", "TB"}, {"terabytes", "TB"}, {"giga bytes", "GB"}, {"gigabytes", "GB"},
      {"mega bytes", "MB"}, {"megabytes", "MB"}, {"kilo bytes", "kB"},
      {"kilobytes", "kB"}, {"kilobits", "kb"}, {"bytes", "B"}, {"byte", "B"},
      {"megawatts", "MW"}, {"megawatt", "MW"}, {"kilowatts", "kW"},
      {"kilowatt", "kW"}, {"milliwatts", "mW"}, {"milliwatt", "mW"}, {"gigawatts", "GW"}, {"watts", "W"},
      {"watt", "W"}, {"horsepower", "hp"}, {"gigabits per second", "Gbps"},
      {"gigabit per second", "Gbps"}, {"megabits per second", "Mbps"}, {"megabit per second", "Mbps"},
      {"degrees celsius", "\u00B0C"}, {"degree celsius", "\u00B0C"}, {"degrees fahrenheit", "\u00B0F"},
      {"degree fahrenheit", "\u00B0F"}, {"kelvin", "K"}, {"megahertz", "MHz"},
      {"kilohertz", "kHz"}, {"hertz", "Hz"}, {"milli volt", "mV"},
      {"millivolts", "mV"}, {"volts", "V"}, {"volt", "V"},
      {"mega siemens", "MS"}, {"micrometers", "\u03BCm"}, {"micrometer", "\u03BCm"},
      {"nanometers", "nm"}, {"nanometer", "nm"}, {"millimeters", "mm"},
      {"millimeter", "mm"}, {"centimeters", "cm"}, {"centimeter", "cm"},
      {"kilometers", "km"}, {"kilometer", "km"}, {"meters", "m"},
      {"meter", "m"}, {"feet", "ft"}, {"foot", "ft"},
      {"miles", "mi"}, {"mile", "mi"}, {"ounces", "oz"},
      {"ounce", "oz"}, {"kilograms", "kg"}, {"kilogram", "kg"}, {"milligrams", "mg"}, {"milligram", "mg"},
      {"grams", "g"}, {"gram", "g"}, {"kilo liters", "kl"},
      {"milliliters", "ml"}, {"milliliter", "ml"}, {"liters", "l"},
      {"liter", "l"}, {"c c", "cc"}, {"hectares", "ha"},
      {"hectare", "ha"}, {"hours", "h"}, {"hour", "h"}, {"milliseconds", "ms"}, {"millisecond", "ms"},
      {"microseconds", "\u03BCs"}, {"microsecond", "\u03BCs"},
      {"lumens", "lm"}, {"lumen", "lm"}, {"percent", "%"},
  };
  for (const auto& [spoken, written] : units) {
    EXPECT_EQ(measure::parse(std::string("five ") + spoken).value_or("-"), std::string("5 ") + written) << spoken;
    EXPECT_EQ(measure::unit_abbreviation(spoken).value_or("-"), written) << spoken;
  }
  // The unit words no spoken unit above names.
  const std::pair<const char*, const char*> words[] = {
      {"litre", "l"},  {"litres", "l"},  {"second", "s"}, {"seconds", "s"}, {"minute", "min"},
      {"minutes", "min"}, {"decimeter", "dm"}, {"decimeters", "dm"}, {"deci meter", "dm"}, {"deci meters", "dm"},
  };
  for (const auto& [spoken, written] : words) EXPECT_EQ(measure::unit_abbreviation(spoken).value_or("-"), written) << spoken;
  // A unit said without its plural "s".
  const std::pair<const char*, const char*> singulars[] = {
      {"kilo watt hour", "kWh"}, {"watt hour", "Wh"}, {"astronomical unit", "au"},
      {"peta byte", "PB"}, {"gigabyte", "GB"}, {"kilobit", "kb"}, {"kilobyte", "kB"}, {"gigawatt", "GW"},
      {"gigabit per second", "Gbps"}, {"degree celsius", "\u00B0C"}, {"millivolt", "mV"}, {"lumen", "lm"},
      {"hectare", "ha"}, {"liter", "l"}, {"hour", "h"}, {"mile", "mi"}, {"kilo liter", "kl"},
  };
  for (const auto& [spoken, written] : singulars) {
    EXPECT_EQ(measure::unit_abbreviation(spoken).value_or("-"), std::string_view(written)) << spoken;
  }
  EXPECT_EQ(measure::parse("minus sixty miles per hour"), "-60 mph");
  EXPECT_EQ(measure::parse("sixty miles per hour"), "60 mph");
  EXPECT_EQ(measure::parse("banana miles per hour"), std::nullopt);
  EXPECT_EQ(measure::unit_abbreviation("bytes"), "B");
  EXPECT_EQ(measure::unit_abbreviation("minute"), "min");
  EXPECT_EQ(measure::unit_abbreviation("parsec"), std::nullopt);
}

TEST(Word, Table) {
  check(word::parse, {
      {"b two", "b2"}, {"A B C one", "ABC1"}, {"q twenty", "q20"}, {"b twenty two", "-"}, {"bb two", "-"},
      {"two", "-"}, {"twenty one.", "21 ."}, {"twenty one .", "21 ."}, {"minus five!", "-5 !"}, {"zero.", "zero ."},
      {".", "-"}, {"table.", "-"},
  });
}

TEST(Fraction, Table) {
  check(fraction::parse, {
      {"one half", "1/2"}, {"one-half", "1/2"}, {"One Third", "1/3"}, {"two thirds", "2/3"}, {"two third", "-"},
      // A tens word and a digit's ordinal after a numerator are one denominator.
      {"one twenty fifth", "1/25"}, {"three twenty fifths", "3/25"}, {"one hundred twenty fifth", "-"},
      {"one thirds", "1/3"}, {"three quarters", "3/4"}, {"three fourths", "3/4"}, {"one hundredth", "-"},
      {"one hundredths", "1/100"}, {"seven thousandths", "7/1000"}, {"five hundredths", "5/100"},
      {"twenty one hundredths", "21/100"}, {"zero halves", "-"}, {"half", "-"}, {"a half", "-"},
      {"one and a half", "-"}, {"one and one half", "1 1/2"}, {"two and five eighths", "2 5/8"},
      {"two and three quarters", "2 3/4"}, {"one hundred and one thirds", "100 1/3"}, {"one second", "-"},
  });
}

// The count that ends an e-mail name's last part is the name's digits: from ten up, to the largest
// number said, after digits said one by one; a lone digit or zero stays spelled.
TEST(Electronic, ACountEndingTheName) {
  check(electronic::parse, {
      {"john twenty three at x dot com", "john23@x.com"}, {"John Ten at x dot com", "John10@x.com"},
      {"john nine at x dot com", "john9@x.com"}, {"john oh seven at x dot com", "john07@x.com"},
      {"john two thousand at x dot com", "john2000@x.com"},
      {"john one two twenty three at x dot com", "john1223@x.com"}, {"j dot twenty three at x dot com", "j.23@x.com"},
      {"j dot doe ninety nine at x dot com", "j.doe99@x.com"}, {"john twenty dot doe at x dot com", "-"},
      {"john twenty three at x dot com slash twenty three", "-"},
      {"john nine hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety nine at x dot com",
       "john999999999@x.com"},
      {"john one billion at x dot com", "-"}, {"twenty three at x dot com", "-"},
      {"john twenty three dot com", "-"},
  });
}

// Every file extension said after a file's name, in any case; everyday words are none.
TEST(Electronic, FileExtensions) {
  for (const char* extension :
       {"pdf", "txt", "doc", "docx", "odt", "rtf", "xls", "xlsx", "ods", "csv", "ppt", "pptx", "odp", "jpg", "jpeg", "png",
        "gif", "svg", "bmp", "mp3", "mp4", "wav", "ogg", "flac", "mov", "avi", "mkv", "zip", "gz", "rar", "exe", "json",
        "xml", "html", "iso", "htm", "css", "js", "py", "cpp", "java", "epub", "mobi", "md", "tsv", "webp", "heic", "tif",
        "tiff", "m4a", "aac", "psd", "yaml", "yml", "sql", "apk", "php", "ini", "cfg", "conf", "toml", "tex", "dmg", "rpm",
        "jar", "webm", "tgz", "bz2", "xz", "ttf", "otf", "ico", "eps", "msi", "rb", "rs", "ts", "tsx", "jsx", "kt", "dll",
        "odg", "PDF"}) {
    EXPECT_TRUE(is_file_extension(extension)) << extension;
  }
  for (const char* word : {"log", "tar", "com", "pd", "pdfs", ""}) EXPECT_FALSE(is_file_extension(word)) << word;
}

// A country code is a word of Spanish or French by each language's own list, of no other language.
TEST(Electronic, CountryCodesThatAreWords) {
  const struct {
    const char* language;
    const char* code;
    bool word;
  } cases[] = {{"es", "es", true}, {"es", "al", true}, {"es", "vu", false}, {"fr", "vu", true},
               {"fr", "al", false}, {"fr", "de", true}, {"en", "es", false}, {"de", "de", false}};
  for (const auto& c : cases) EXPECT_EQ(is_country_code_word(c.language, c.code), c.word) << c.language << " " << c.code;
}

// A share said before a scale word, or after a count of it, is a decimal count of the scale; the
// scale is a whole word, at the end or before a blank.
TEST(ShareOfScale, Table) {
  const auto read = [](std::string_view text) {
    return share_said_as_decimal(text, {{"medio", "cero coma cinco"}}, {{"y medio", "cinco"}},
                                 {{"millón", "millones"}}, "coma", "un");
  };
  check(read, {
      {"medio millón", "cero coma cinco millones"}, {"medio millón de euros", "cero coma cinco millones de euros"},
      {"mediomillón", "cero coma cinco millones"}, {"medio millónes", "-"}, {"medio mil", "-"},
      {"millón y medio", "un coma cinco millones"}, {"dos millón y medio de euros", "dos coma cinco millones de euros"},
      {"millón y medios", "-"}, {"dos millón y medios", "-"},
  });
}

TEST(Electronic, Table) {
  check(electronic::parse, {
      {"John At Example Dot Com", "John@Example.Com"}, {"j d smith at example dot com", "jdsmith@example.com"},
      {"j o e at example dot com", "joe@example.com"}, {"user underscore one at mail dot com", "user_1@mail.com"},
      {"john dot smith at example dot com", "john.smith@example.com"},
      {"j smith at m ail dot example dot org", "jsmith@mail.example.org"}, {"ann dash lee at x dot com", "ann-lee@x.com"},
      {"meet me at noon", "-"}, {"example dot com", "example.com"}, {"go to example dot com", "-"},
      {"w w w dot example dot com", "www.example.com"}, {"w w w. example dot com", "www.example.com"},
      {"w w w . example dot com", "www.example.com"}, {"w w w dot example", "www.example"},
      {"h t t p s colon slash slash example dot com", "https://example.com"},
      {"h t t p colon slash slash example dot com", "http://example.com"},
      {"https colon slash slash example", "https://example"},
      {"http colon slash slash example dot com slash docs", "http://example.com/docs"},
      {"example dot com slash docs dash one", "example.com/docs-1"}, {"example dot com slash", "example.com/"},
      {"g mail dot com", "gmail.com"}, {"one two three", "-"}, {"b b c dot co dot u k", "bbc.co.uk"},
      {"\u1E9E at example dot com", "\u00DF@example.com"},  // lower-casing shortens the capital sharp s
      // Four numbers from 0 to 255 are an IP address.
      {"one two seven dot zero dot zero dot one", "127.0.0.1"}, {"two five five dot two five five dot oh dot nine", "255.255.0.9"},
      {"two five six dot one dot one dot one", "-"}, {"one dot two dot three", "-"}, {"one dot two dot three dot four dot five", "-"},
      {"one two three four dot one dot one dot one", "-"}, {"one dot two dot three dot four slash x", "1.2.3.4/x"},
      // An address is whole: a name, "at" and a domain with a known ending, or a start of its own.
      {"john at example", "-"}, {"john at example dot", "-"}, {"at example dot com", "-"}, {"john at dot com", "-"},
      {"example dot", "-"}, {"dot com", "-"}, {"example dot zz", "-"}, {"w w w dot", "-"},
      {"h t t p s colon slash slash", "-"}, {"john at example dot com slash x", "-"}, {"john dot at example dot com", "-"},
      // Every word of the span spells the address: two plain words between two separators, a
      // letter that is a word before a plain word, a word of the sentence ("at" twice, "it"),
      // or a start that comes after other words belong to the sentence.
      {"email john at example dot com", "-"}, {"a john at example dot com", "-"}, {"i john at example dot com", "-"},
      {"a b at example dot com", "ab@example.com"}, {"john dot a smith at example dot com", "john.asmith@example.com"},
      {"john at example dot com please", "-"}, {"visit example dot com", "-"}, {"example dot com today", "-"},
      {"example dot com slash is", "-"}, {"example dot com is great", "-"}, {"look at this dot it", "-"},
      {"me at j smith at gmail dot com", "-"}, {"me at example dot com", "-"}, {"us at example dot com", "-"},
      {"you at example dot com", "-"}, {"him at example dot com", "-"}, {"her at example dot com", "-"},
      {"them at example dot com", "-"}, {"to j at example dot com", "-"}, {"x is at example dot com", "-"},
      {"visit w w w dot example dot com", "-"}, {"open h t t p s colon slash slash example dot com", "-"},
      {"w w w dot example dot com w w w dot x dot com", "-"}, {"john at example dot com dot", "-"},
      {"one two seven dot zero dot zero dot one in", "-"}, {"example dot com o'clock", "-"},
  });
}

// The endings a domain may have: every generic one, the country codes, spelled or said, in any case.
// A name is never an amount: what the money and measure classes read, a number with the word it
// counts (of two letters too: "five tv"), a number not said digit by digit, a written amount, a
// currency word alone ("dollars"). Digits and letters said one by one
// are a name.
TEST(Electronic, AnAmountIsNoName) {
  check(electronic::parse, {
      {"five dollars at amazon dot com", "-"}, {"two kilograms at amazon dot com", "-"},
      {"five apples at amazon dot com", "-"}, {"twenty euros at amazon dot com", "-"},
      {"twenty at amazon dot com", "-"}, {"five ninety nine at amazon dot com", "-"},
      {"dollars at amazon dot com", "-"}, {"five tv at amazon dot com", "-"},
      {"$5 at amazon dot com", "-"}, {"5% at amazon dot com", "-"}, {"€5 at amazon dot com", "-"},
      {"one two three at amazon dot com", "123@amazon.com"}, {"five at amazon dot com", "5@amazon.com"},
      {"j smith at amazon dot com", "jsmith@amazon.com"}, {"user five at amazon dot com", "user5@amazon.com"},
  });
}

// A spelled "o" in an e-mail name is zero in a run of them that a digit said begins or ends, or
// that stands alone; beside a letter or a word, with no digit, it is the letter.
TEST(Electronic, ASpelledOIsZeroOnlyBesideADigit) {
  check(electronic::parse, {
      {"j o h n at gmail dot com", "john@gmail.com"}, {"o t t o at web dot de", "otto@web.de"},
      {"b o b at mail dot com", "bob@mail.com"}, {"t o m dash jones at x dot com", "tom-jones@x.com"},
      {"o at x dot com", "0@x.com"}, {"o o at x dot com", "00@x.com"}, {"x dot o at x dot com", "x.0@x.com"},
      {"o dot x at x dot com", "0.x@x.com"},
      {"o x at x dot com", "ox@x.com"}, {"x o at x dot com", "xo@x.com"}, {"O t t O at x dot com", "OttO@x.com"},
      {"o o seven at x dot com", "007@x.com"}, {"one o five at x dot com", "105@x.com"},
      {"seven o o at x dot com", "700@x.com"}, {"j o one at x dot com", "j01@x.com"},
      {"agent o o seven at x dot com", "agent007@x.com"}, {"b o b one at x dot com", "bob1@x.com"},
  });
}

// A currency or unit the money and measure classes leave as words, or a word that counts an
// amount, is no name alone either, singular and plural; names of the same shape still are.
TEST(Electronic, EveryAmountWordAloneIsNoName) {
  for (const char* word : {"euro", "euros", "pound", "pounds", "pence", "cent", "yen", "yuan", "rupee", "rupees", "peso",
                           "pesos", "franc", "francs", "krona", "kronor", "krone", "kroner", "ruble", "rubles", "rouble",
                           "roubles", "lira", "lire", "real", "reais", "dinar", "dinars", "dirham", "dirhams", "baht",
                           "shekel", "shekels", "zloty", "zlotys", "buck", "bucks", "quid", "kilo", "kilos", "litre",
                           "litres", "metre", "metres", "inch", "inches", "ton", "tons", "tonne", "tonnes", "gallon",
                           "gallons", "pint", "pints", "minute", "minutes", "second", "seconds", "day", "days", "week",
                           "weeks", "month", "months", "year", "years", "grand", "dozen"}) {
    EXPECT_EQ(electronic::parse(std::string(word) + " at amazon dot com"), std::nullopt) << word;
  }
  check(electronic::parse, {{"penny at amazon dot com", "penny@amazon.com"}, {"mark at amazon dot com", "mark@amazon.com"},
                            {"euro dot one at amazon dot com", "euro.1@amazon.com"}});
}

TEST(Electronic, KnownEndings) {
  check(electronic::parse, {
      {"x dot com", "x.com"}, {"x dot org", "x.org"}, {"x dot net", "x.net"}, {"x dot edu", "x.edu"},
      {"x dot gov", "x.gov"}, {"x dot info", "x.info"}, {"x dot biz", "x.biz"}, {"x dot io", "x.io"},
      {"x dot app", "x.app"}, {"x dot dev", "x.dev"}, {"x dot uk", "x.uk"}, {"x dot u k", "x.uk"},
      {"x dot de", "x.de"}, {"x dot fr", "x.fr"}, {"x dot c h", "x.ch"}, {"X Dot COM", "X.COM"},
      {"x dot zz", "-"}, {"x dot comm", "-"}, {"x dot co", "x.co"}, {"x dot c", "-"},
  });
  EXPECT_TRUE(is_known_ending("ES"));
  EXPECT_FALSE(is_known_ending("museum1"));
  // A generic ending after the last dot, with no path or port after it.
  const std::pair<const char*, bool> generic[] = {{"x.com", true}, {"a/b.com", true}, {"x.com/a", false}, {"x.de", false}, {"com", false}};
  for (const auto& [written, ends] : generic) EXPECT_EQ(ends_in_generic_ending(written), ends) << written;
  // A country code or a file's extension ends it too.
  const std::pair<const char*, bool> known[] = {{"x.fr", true}, {"x.pdf", true}, {"x.com", true},
                                                {"x.banana", false}, {"x.pdf/a", false}, {"pdf", false}};
  for (const auto& [written, ends] : known) EXPECT_EQ(ends_in_known_ending(written), ends) << written;
  EXPECT_FALSE(is_whole_address("a@b.com:80")) << "a mark in the host";
  EXPECT_FALSE(is_whole_address("a@b..com")) << "an empty label";
  EXPECT_FALSE(is_whole_address(".a@b.com"));
  // No address begins or ends with a joining mark.
  for (const char* joined : {"-notes.txt", "notes.txt-", "_a.com", "a.com_", "-j@x.com"}) EXPECT_FALSE(is_whole_address(joined)) << joined;
  EXPECT_TRUE(is_whole_address("notes.txt"));
  EXPECT_FALSE(is_whole_address("a.@b.com"));
  EXPECT_TRUE(is_whole_address("a.b@b.com"));
  EXPECT_FALSE(is_whole_address("a/b@b.com"));
  EXPECT_FALSE(is_whole_address("https://www.x.com://y"));
  EXPECT_TRUE(is_whole_address("https://www.x.com/y"));
  EXPECT_TRUE(is_whole_address("www.m\u00FCller.de"));
  // A word the recogniser wrote with a mark of the sentence in it, and one without.
  for (const char* word : {"b.", "b,", "b;", "b:", "b!", "b?"}) EXPECT_TRUE(holds_sentence_mark(word)) << word;
  for (const char* word : {"b", "b-c", "b_c"}) EXPECT_FALSE(holds_sentence_mark(word)) << word;
}

// A path segment is a word, letters and digits spelled, or a word and then spelled ones: a word
// after spelled letters or digits is the sentence's. The numbers of an IP address (0 to 255) and
// of a port (0 to 65535) may be said as whole numbers; a number past its range is no address.
TEST(Electronic, PathSegmentsAndWholeNumbers) {
  check(electronic::parse, {
      {"example dot com slash b", "example.com/b"}, {"example dot com slash b today", "-"},
      {"example dot com slash two today", "-"}, {"example dot com slash b c", "example.com/bc"},
      {"example dot com slash v one", "example.com/v1"}, {"example dot com slash page two", "example.com/page2"},
      {"example dot com slash page two today", "-"}, {"example dot com slash b slash news", "example.com/b/news"},
      {"j smith at example dot com", "jsmith@example.com"},
      {"one ninety two dot one sixty eight dot one dot one", "192.168.1.1"},
      {"one ninety two dot one sixty eight dot oh dot one", "192.168.0.1"},
      {"one hundred ninety two dot one hundred sixty eight dot ten dot two fifty five", "192.168.10.255"},
      {"two fifty five dot zero dot zero dot two fifty six", "-"}, {"twelve dot one dot one", "-"},
      {"ten dot twenty dot thirty dot forty dot fifty", "-"}, {"ten dot x dot thirty dot forty", "-"},
      {"localhost colon eighty eighty", "localhost:8080"}, {"localhost colon eight zero eight zero", "localhost:8080"},
      {"example dot com colon eight thousand", "example.com:8000"},
      {"example dot com colon sixty five thousand five hundred thirty five", "example.com:65535"},
      {"example dot com colon sixty five thousand five hundred thirty six", "-"},
      {"example dot com colon six five five three five", "example.com:65535"},
      {"example dot com colon six five five three six", "-"},
      {"example dot com colon four forty three slash login", "example.com:443/login"},
      {"h t t p colon slash slash localhost colon three thousand slash api", "http://localhost:3000/api"},
      {"localhost", "-"}, {"localhost colon", "-"}, {"localhost slash x", "-"},
  });
}

TEST(Date, Table) {
  check(date::parse, {
      // A day of a month said as an ordinal is one from the first to the thirty-first.
      {"may zeroth", "-"}, {"may first", "may 1"}, {"may thirty first", "may 31"}, {"may thirty second", "-"}, {"june one hundred first", "-"},
      {"the thirty first of may", "31 may"}, {"the thirty second of may", "-"},
      {"nineteen ninety", "1990"}, {"five nineteen", "-"}, {"five twenty", "-"},
      {"first quarter of two thousand and five", "Q1 2005"}, {"third quarter of nineteen ninety nine", "Q3 1999"},
      {"first quarter of nothing", "-"}, {"five hundred b c", "500BC"}, {"twenty twenty a d", "2020AD"},
      {"nineteen ninety nine b c", "1999BC"}, {"nineties", "90s"}, {"nineteen nineties", "1990s"},
      {"twenty one twenties", "2120s"}, {"the nineties", "-"}, {"the twenty first of may", "21 may"},
      {"The Fifth of May", "5 May"}, {"the fifth of july twenty twenty", "5 july 2020"}, {"the fifth of maybe", "-"},
      {"may twenty twenty", "may 2020"}, {"May twenty twenty", "May 2020"}, {"may twenty first", "may 21"},
      {"may fifth twenty twenty", "may 5 2020"}, {"may five", "may 5"}, {"may five twenty twenty", "may 5 2020"},
      {"may thirty two", "-"}, {"nineteen ninety nine", "1999"}, {"nineteen oh five", "1905"}, {"two thousand", "2000"},
      {"two thousand and five", "2005"}, {"eighteen twelve", "1812"}, {"nineteen hundred", "-"},
      {"twenty one", "-"}, {"nineteen", "-"}, {"may", "-"},
      // A hyphen joins the words of a year as a blank does.
      {"nineteen ninety-two", "1992"}, {"twenty twenty-one", "2021"}, {"twenty-twenty", "2020"},
      {"nineteen-nineties", "1990s"}, {"may twenty-first", "may 21"}, {"twenty-five", "-"}, {"twenty-one", "-"},
      // Each quarter, each era ending, and the day and year limits with the values just past them.
      {"second quarter of twenty twenty", "Q2 2020"}, {"fourth quarter of twenty twenty", "Q4 2020"},
      {"fifth quarter of twenty twenty", "-"}, {"five hundred bc", "500BC"}, {"twenty twenty ad", "2020AD"},
      {"may thirty one", "may 31"}, {"may one", "may 1"}, {"may zero", "-"},
      {"may twenty five twenty twenty", "may 25 2020"}, {"may one twenty twenty", "may 1 2020"}, {"may thirty", "may 30"},
      {"one thousand nine hundred", "1900"}, {"one hundred twenty", "-"},
      // Every century before a decade, and every decade.
      {"ten sixties", "1060s"}, {"eleven sixties", "1160s"}, {"twelve sixties", "1260s"}, {"thirteen sixties", "1360s"},
      {"fourteen sixties", "1460s"}, {"fifteen sixties", "1560s"}, {"sixteen sixties", "1660s"},
      {"seventeen sixties", "1760s"}, {"eighteen sixties", "1860s"}, {"nineteen sixties", "1960s"},
      {"twenty sixties", "2060s"}, {"nine sixties", "-"}, {"twenties", "20s"}, {"thirties", "30s"}, {"forties", "40s"},
      {"fifties", "50s"}, {"sixties", "60s"}, {"seventies", "70s"}, {"eighties", "80s"},
      // Every century before a year's last two words.
      {"eleven oh five", "1105"}, {"twelve oh five", "1205"}, {"thirteen oh five", "1305"}, {"fourteen oh five", "1405"},
      {"fifteen oh five", "1505"}, {"sixteen oh five", "1605"}, {"seventeen oh five", "1705"},
      {"eighteen oh five", "1805"}, {"twenty oh five", "2005"}, {"ten oh five", "-"},
      // Every century before its plural scale word, the thousands, and the tens after a century only.
      {"eleven hundreds", "1100s"}, {"twelve hundreds", "1200s"}, {"thirteen hundreds", "1300s"},
      {"fourteen hundreds", "1400s"}, {"fifteen hundreds", "1500s"}, {"sixteen hundreds", "1600s"},
      {"seventeen hundreds", "1700s"}, {"eighteen hundreds", "1800s"}, {"nineteen hundreds", "1900s"},
      {"twenty hundreds", "2000s"}, {"ten hundreds", "-"}, {"hundreds", "-"}, {"two thousands", "2000s"},
      {"one thousands", "1000s"}, {"three thousands", "-"}, {"thousands", "-"}, {"twenty tens", "2010s"},
      {"nineteen tens", "1910s"}, {"nine tens", "-"}, {"tens", "-"},
  });
  EXPECT_EQ(date::parse_year("one hundred"), 100);
  EXPECT_EQ(date::parse_year("ninety nine"), std::nullopt);
  EXPECT_EQ(date::parse_year("nine thousand nine hundred ninety nine"), 9999);
  EXPECT_EQ(date::parse_year("ten thousand"), std::nullopt);
  EXPECT_EQ(date::parse_year("nineteen ninety nine"), 1999);
  EXPECT_EQ(date::parse_year("nineteen one hundred"), std::nullopt) << "a rest of 100 is no year of the century";
  EXPECT_EQ(date::parse_year("nineteen hundred"), 1900);
  EXPECT_EQ(date::parse_year("fifteen hundred"), 1500);
  EXPECT_EQ(date::parse_year("one thousand and five"), std::nullopt) << "no \"and\" removal after one thousand";
  EXPECT_EQ(date::parse_year("twelve"), std::nullopt);
  // After "one thousand" or "two thousand" a year has a rest below a thousand.
  for (const std::string_view head : {"one thousand", "two thousand"}) {
    const std::string h(head);
    EXPECT_EQ(date::parse_year(h + " nine hundred ninety nine"), (h[0] == 'o' ? 1999 : 2999)) << h;
    EXPECT_EQ(date::parse_year(h + " one thousand"), std::nullopt) << h;
    EXPECT_EQ(date::parse_year(h + " million"), std::nullopt) << h;
    EXPECT_EQ(date::parse(h + " million"), std::nullopt) << h;
  }
  const std::string largest = "nine two two three three seven two zero three six eight five four seven seven five eight zero seven";
  EXPECT_EQ(date::parse_year("one thousand " + largest), std::nullopt) << "the sum leaves 64 bits";
  EXPECT_EQ(date::parse_year("nineteen oh " + largest), std::nullopt);
}

TEST(Time, Table) {
  const auto off = [](std::string_view t) { return time::parse_with_options(t, false); };
  check(off, {
      {"quarter past three", "03:15"}, {"half past ten p m", "10:30 p.m."}, {"quarter to one", "12:45"},
      // Minutes past 64 bits (2^64 + 10) are no minutes, never the value wrapped.
      {"ten past four", "04:10"},
      {"eighteen quintillion four hundred forty six quadrillion seven hundred forty four trillion seventy three billion "
       "seven hundred nine million five hundred fifty one thousand six hundred twenty six past four",
       "-"},
      {"quarter to five", "04:45"}, {"seven o'clock", "07:00"}, {"seven oclock", "07:00"},
      {"seven o'clock in the evening", "07:00 p.m."}, {"nine in the morning", "09:00 a.m."},
      {"three in the afternoon", "03:00 p.m."}, {"twenty minutes to one", "12:40"},
      {"at sixty to five", "-"}, {"at ten to five p m", "at 04:50 p.m."},
      {"at twenty five to five p m", "at 04:35 p.m."}, {"at the ten to five p m", "at the 04:50 p.m."}, {"five thirty", "05:30"},
      // "N to M" is a time only with a time cue before it, a minutes word, a period, a zone or
      // "o'clock"; otherwise it is a range, a score or a ratio.
      {"ten to five", "-"}, {"at ten to five", "at 04:50"}, {"by ten to five", "-"},
      {"by ten to five p m", "by 04:50 p.m."}, {"by seven to two", "-"},
      {"until ten to five", "until 04:50"}, {"till ten to five", "till 04:50"}, {"before ten to five", "before 04:50"},
      {"At Ten to five", "At 04:50"}, {"from ten to five", "-"}, {"was ten to five", "-"}, {"at at ten to five", "-"},
      {"ten minute to five", "04:50"}, {"ten mins to five", "04:50"}, {"ten min to five", "04:50"},
      {"at ten minutes to five", "at 04:50"}, {"ten to five o'clock", "04:50"}, {"ten to five oclock", "04:50"},
      {"ten to five o clock", "04:50"}, {"ten to five gmt", "04:50 gmt"}, {"meet ten to five", "-"},
      {"a quarter to six", "05:45"}, {"a quarter past six", "06:15"}, {"at a quarter to six", "-"},
      {"five oh five", "05:05"}, {"five forty five", "05:45"}, {"five seventy", "-"}, {"eleven fifteen", "11:15"},
      {"eleven fifteen a m", "11:15 a.m."}, {"ten oh five", "10:05"}, {"five", "-"}, {"five p m", "05:00 p.m."},
      {"five P M", "05:00 P.M."}, {"five pm gmt", "05:00 p.m. gmt"}, {"five thirty P M E S T", "05:30 P.M. EST"},
      {"three o clock", "03:00"}, {"three o clock p m", "03:00 p.m."}, {"o clock", "-"},
      // Minutes past an hour: 1 to 59 past 1 to 24.
      {"ten past four", "04:10"}, {"one past four", "04:01"}, {"zero past four", "-"}, {"fifty nine past four", "04:59"},
      {"sixty past four", "-"}, {"ten past one", "01:10"}, {"ten past zero", "-"}, {"ten past twenty four", "24:10"},
      {"ten past twenty five", "-"}, {"ten past four p m", "04:10 p.m."}, {"ten past four past five", "-"},
      {"ten past", "-"}, {"apple past four", "-"},
      // Past midnight or noon, which name their hour with no period.
      {"ten past midnight", "00:10"}, {"fifty nine past midnight", "00:59"}, {"sixty past midnight", "-"},
      {"ten past noon", "12:10"}, {"ten minutes past midday", "12:10"}, {"ten past midnight p m", "-"},
      // Minutes and hours at their limits and just past them, both periods in both cases, each zone.
      {"five fifty nine", "05:59"}, {"five sixty", "-"}, {"ten oh nine", "10:09"}, {"ten oh ten", "-"},
      {"at fifty nine to five", "at 04:01"}, {"at ten to twenty four", "at 23:50"}, {"at ten to twenty five", "-"},
      {"fifty nine minutes to five", "04:01"}, {"sixty minutes to five", "-"}, {"ten minutes to one", "12:50"},
      {"five A M", "05:00 A.M."}, {"five am", "05:00 a.m."}, {"five PM", "05:00 P.M."},
      {"five e s t", "05:00 est"}, {"five pst", "05:00 pst"}, {"five c s t", "05:00 cst"}, {"five mst", "05:00 mst"},
      {"five G M T", "05:00 GMT"},
  });
  // After a time word the hours past twelve take minutes said whole: one word from ten, tens and a
  // digit, or "oh" and a digit from one; each limit and just past it.
  const auto afterTimeWord = [](std::string_view t) {
    return time::parse_with_options(t, false, time::ScoreClause::none, time::TimeCue::timeWord);
  };
  check(afterTimeWord, {
      {"thirteen oh one", "13:01"}, {"thirteen o one", "13:01"}, {"thirteen oh nine", "13:09"}, {"thirteen oh zero", "-"},
      {"thirteen ten", "13:10"}, {"thirteen nine", "-"}, {"thirteen fifty nine", "13:59"}, {"thirteen sixty", "-"},
      {"twenty three oh one", "23:01"}, {"twenty three fifty nine", "23:59"}, {"twenty four oh one", "-"},
      {"twelve oh one", "12:01"}, {"twenty four seven", "-"},
      // "half" and an hour is half past it.
      {"half eight", "08:30"}, {"half twelve", "12:30"}, {"half eight p m", "08:30 p.m."}, {"half thirteen", "-"},
  });
  // A day said after minutes to an hour makes them a time, unless a score or where a count stands
  // governs the clause; a period does in every clause.
  for (const auto clause : {time::ScoreClause::none, time::ScoreClause::score, time::ScoreClause::standing}) {
    const bool none = clause == time::ScoreClause::none;
    const auto inClause = [clause](std::string_view t) { return time::parse_with_options(t, false, clause); };
    check(inClause, {{"ten to five tomorrow", none ? "04:50 tomorrow" : "-"},
                     {"ten to five on monday", none ? "04:50 on monday" : "-"},
                     {"ten to five", "-"},
                     {"ten to five p m", "04:50 p.m."}});
  }
  const auto small = [](std::string_view t) { return time::parse_with_options(t, true); };
  check(small, {{"ten to five", "-"}, {"at ten to five", "-"}, {"ten to five p m", "04:50 p.m."}, {"quarter past three", "03:15"},
                {"ten past four", "-"}, {"ten past four p m", "04:10 p.m."}});
}

TEST(Telephone, Table) {
  check(telephone::parse, {
      {"one two three, four", "-"}, {"three point one four", "-"},
      {"one nine two dot one six eight dot double one dot five", "192.168.11.5"}, {"one dot mark", "-"},
      {"five five five one two three four", "555-1234"}, {"five five five one two", "-"}, {"nine one one", "911"},
      {"one eight hundred five five five one two one two", "-"}, {"triple five", "555"},
      {"double twenty one two three", "202-0123"}, {"double twenty", "-"},
      {"plus one five five five one two three four five six seven", "+15 551-234567"},
      {"plus forty four two zero", "+44 20"}, {"plus thirty four one two", "+34 12"},
      {"plus four four two zero seven nine four six zero nine five eight", "+44 207-946-0958"},
      {"five five five one two three four five six seven", "555-123-4567"},
      {"one five five five one two three four five six seven", "1 555-123-4567"},
      {"My SSN is one two three four five six seven eight nine", "my SSN is 123-45-6789"},
      {"ssn one two three four five six seven eight nine", "ssn is 123-45-6789"},
      {"My SSN is one two three four five six seven eight", "-"}, {"r t x four zero nine zero", "RTX 4090"},
      {"g t x ten eighty", "GTX 1080"}, {"r t x twenty eighty", "RTX 2080"}, {"r t x thirty ninety", "RTX 3090"}, {"one a two b", "1a2b"}, {"good morning", "-"},
      // Every word is part of the number, or the words are no telephone number at all.
      {"call me at five five five one two three four", "-"}, {"order number five five five one two three four please", "-"},
      {"five five five apple one two three four", "-"}, {"ten past four", "-"},
      {"one nine two dot one six eight dot x", "-"}, {"one nine two dot one six eight dot one", "192.168.1"},
      {"ssn is one two three four five six seven eight nine please", "-"},
      {"ssn one two three four five six seven eight nine zero", "-"},
      {"plus four four two zero apple", "-"}, {"plus ten five five", "105-5"},
      {"five five five twenty one two three", "555-2123"},
      // Twelve digits or more: three, four, what is left over, and the last four.
      {"one two three four five six seven eight nine zero one two", "123 4567 8 9012"},
      {"one two three four five six seven eight nine zero one two three", "123 4567 89 0123"},
      // A letter code keeps its blanks and never cuts a number before a scale word.
      {"nineteen hundred c e", "-"}, {"r t x four thousand", "-"}, {"four model x y", "4 model xy"}, {"four x y", "4xy"},
      // A tens word and a digit in a code are one group of two, and the next word starts afresh.
      {"b twenty one", "b 21"}, {"b twenty one two", "b 212"}, {"b a twenty one twenty two", "ba 2122"},
      // A country code said as a tens word alone, where no pair with the next word reads.
      {"plus twenty zero one two three four five six seven", "+20 123-4567"},
      {"plus ninety zero one two three four five six seven", "+90 123-4567"},
  });
}

// Every other saying of an address word, per language, and the words the reader takes for it; a
// "www" said another way only before the language's dot.
TEST(AddressSayings, EveryMember) {
  const struct {
    const char* language;
    std::vector<std::string_view> said;
    std::vector<std::string> plain;
  } cases[] = {
      {"en", {"double", "u", "double", "u", "double", "u", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"Double", "You", "double", "you", "double", "you", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"double-u", "double-u", "double-u", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"w.", "w.", "w.", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"dub", "dub", "dub", "period"}, {"w", "w", "w", "dot"}},
      {"en", {"triple", "w", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"three", "w", "dot"}, {"w", "w", "w", "dot"}},
      {"en", {"at", "sign"}, {"at"}},
      {"en", {"at", "symbol"}, {"at"}},
      {"en", {"period"}, {"dot"}},
      {"en", {"forward", "slash"}, {"slash"}},
      {"de", {"weh", "weh", "weh", "punkt"}, {"w", "w", "w", "punkt"}},
      {"de", {"\u00E4t"}, {"at"}},
      {"de", {"Klammeraffe"}, {"at"}},
      {"es", {"uve", "doble", "uve", "doble", "uve", "doble", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"doble", "uve", "doble", "uve", "doble", "uve", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"triple", "w", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"tres", "w", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"tres", "uve", "doble", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"tres", "doble", "ve", "punto"}, {"w", "w", "w", "punto"}},
      {"es", {"slash"}, {"barra"}},
      {"es", {"barra", "inclinada"}, {"barra"}},
      {"fr", {"double", "v", "double", "v", "double", "v", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"double", "v\u00E9", "double", "v\u00E9", "double", "v\u00E9", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"trois", "w", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"trois", "double", "v", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"trois", "double", "v\u00E9", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"triple", "w", "point"}, {"w", "w", "w", "point"}},
      {"fr", {"arrobase"}, {"arobase"}},
      {"fr", {"arobas"}, {"arobase"}},
      {"fr", {"barre", "oblique"}, {"slash"}},
      // "w w w" or "www" said before a name without its dot is given it, where a dot follows.
      {"en", {"www", "bbc", "dot", "com"}, {"w", "w", "w", "dot", "bbc", "dot", "com"}},
      {"en", {"w", "w", "w", "bbc", "dot", "com"}, {"w", "w", "w", "dot", "bbc", "dot", "com"}},
      {"en", {"www", "bbc"}, {"w", "w", "w", "bbc"}},
      // Another language's saying, a "www" without its dot, a part of one and a word beside one
      // stay as they are.
      {"de", {"period"}, {"period"}},
      {"en", {"dub", "dub", "dub", "music"}, {"dub", "dub", "dub", "music"}},
      {"en", {"double", "you"}, {"double", "you"}},
      {"en", {"go", "at", "sign"}, {"go", "at"}},
      {"it", {"at", "sign"}, {"at", "sign"}},
  };
  for (const auto& c : cases) EXPECT_EQ(with_address_sayings_plain(c.said, c.language), c.plain) << c.language << " " << c.said[0];
}

// A word of the sentence ends an address's name, but not as a known ending after a dot nor as a
// label between two separators.
TEST(AddressParts, ASentenceWordUnlessAnEndingOrALabel) {
  const std::vector<std::string_view> sentence{"es", "mein"};
  EXPECT_TRUE(is_sentence_word("es", false, false, sentence));
  EXPECT_FALSE(is_sentence_word("es", true, false, sentence));
  EXPECT_FALSE(is_sentence_word("mein", false, true, sentence));
  EXPECT_TRUE(is_sentence_word("mein", true, false, sentence));
  EXPECT_FALSE(is_sentence_word("shop", false, false, sentence));
}

TEST(Punctuation, Table) {
  check(punctuation::parse, {
      {" Question Mark ", "?"}, {"question  mark", "-"}, {"the question mark", "-"}, {"dot", "."}, {"hash", "#"},
      {"back slash", "\\"}, {"pipe", "|"}, {"ellipsis", "..."},
  });
  // Every spoken mark.
  const std::pair<const char*, const char*> marks[] = {
      {"exclamation point", "!"}, {"exclamation mark", "!"}, {"question mark", "?"}, {"open parenthesis", "("}, {"close parenthesis", ")"}, {"left parenthesis", "("}, {"right parenthesis", ")"}, {"open bracket", "["}, {"close bracket", "]"}, {"left bracket", "["}, {"right bracket", "]"}, {"open brace", "{"}, {"close brace", "}"}, {"left brace", "{"}, {"right brace", "}"}, {"double quote", "\""}, {"single quote", "'"}, {"forward slash", "/"}, {"back slash", "\\"}, {"period", "."}, {"dot", "."}, {"comma", ","}, {"colon", ":"}, {"semicolon", ";"}, {"hyphen", "-"}, {"dash", "-"}, {"ellipsis", "..."}, {"dot dot dot", "..."}, {"ampersand", "&"}, {"asterisk", "*"}, {"at sign", "@"}, {"hash", "#"}, {"percent", "%"}, {"plus", "+"}, {"equals", "="}, {"tilde", "~"}, {"underscore", "_"}, {"pipe", "|"}, {"slash", "/"}
  };
  for (const auto& [spoken, written] : marks) EXPECT_EQ(punctuation::parse(spoken), written) << spoken;
}

TEST(Whitelist, Table) {
  check(whitelist::parse, {
      {"R T X", "RTX"}, {"the r t x card", "-"}, {"Saint Louis", "St. Louis"}, {"saint louis", "st. louis"},
      {"mister and misses smith", "mr. and mrs. smith"}, {"doctors", "dr.s"}, {"doctor doctor", "dr. doctor"},
      {"good morning", "-"}, {"s and p five hundred index", "S&P 500 index"},
      // Where lower-casing changes the text's length the term is left as said.
      {"\u0130 doctor", "\u0130 doctor"}, {"doctor \u0130", "doctor \u0130"},
      {"for example the doctor", "e.g. the dr."}, {"Doctor Smith", "Dr. Smith"},
  });
  // A term is a whole entry, alone.
  check(whitelist::term, {{"Doctor", "Dr."}, {"seven eleven", "7-eleven"}, {"r t x", "RTX"}, {"Doctor Smith", "-"},
                          {"the r t x", "-"}, {"good morning", "-"}});
  // The names said as their numbers.
  check(whitelist::term, {{"nine eleven", "9/11"}, {"twenty four seven", "24/7"}, {"twenty four seven three sixty five", "24/7/365"},
                          {"four oh one k", "401(k)"}, {"fifty fifty", "50-50"}, {"twenty twenty vision", "20/20 vision"},
                          {"forty niners", "49ers"}});
}

// Every member of the spoken tables the grammars read, with its written form.
TEST(SpokenTables, EveryMember) {
  const auto standard = [](std::string_view t) { return cardinal::parse_signed(t, cardinal::words_to_number); };
  check(standard, {
      {"two hundred", "200"}, {"two thousand", "2000"}, {"three million", "3000000"}, {"four billion", "4000000000"},
      {"five trillion", "5000000000000"}, {"six quadrillion", "6000000000000000"}, {"seven quintillion", "7000000000000000000"},
      {"eight sextillion", "8000000000000000000000"}, {"nine lakh", "900000"}, {"two crore", "20000000"},
      {"ten", "10"}, {"eleven", "11"}, {"thirteen", "13"}, {"fourteen", "14"}, {"fifteen", "15"}, {"sixteen", "16"},
      {"seventeen", "17"}, {"eighteen", "18"}, {"nineteen", "19"}, {"twenty two", "22"}, {"thirty three", "33"},
      {"forty four", "44"}, {"fifty five", "55"}, {"sixty six", "66"}, {"seventy seven", "77"}, {"eighty eight", "88"},
      {"ninety nine", "99"}, {"one hundred one", "101"}, {"three hundred three", "303"}, {"four hundred four", "404"},
      {"five hundred five", "505"}, {"six hundred six", "606"}, {"seven hundred seven", "707"}, {"eight hundred eight", "808"},
      {"nine hundred nine", "909"},
  });
  check(date::parse, {
      {"january fifth", "january 5"}, {"february fifth", "february 5"}, {"march fifth", "march 5"}, {"april fifth", "april 5"},
      {"may fifth", "may 5"}, {"june fifth", "june 5"}, {"july fifth", "july 5"}, {"august fifth", "august 5"},
      {"september fifth", "september 5"}, {"october fifth", "october 5"}, {"november fifth", "november 5"}, {"december fifth", "december 5"},
      {"decembers fifth", "-"},
      // Each century word, and each second half of a year said in two words; digits said one by one
      // make no half.
      {"eleven ten", "1110"}, {"twelve ten", "1210"}, {"thirteen ten", "1310"}, {"fourteen ten", "1410"},
      {"fifteen ten", "1510"}, {"sixteen ten", "1610"}, {"seventeen ten", "1710"}, {"eighteen ten", "1810"},
      {"nineteen ten", "1910"}, {"twenty ten", "2010"}, {"nineteen eleven", "1911"}, {"nineteen twelve", "1912"},
      {"nineteen thirteen", "1913"}, {"nineteen fourteen", "1914"}, {"nineteen fifteen", "1915"},
      {"nineteen sixteen", "1916"}, {"nineteen seventeen", "1917"}, {"nineteen eighteen", "1918"},
      {"nineteen nineteen", "1919"}, {"nineteen twenty", "1920"}, {"nineteen thirty", "1930"}, {"nineteen forty", "1940"},
      {"nineteen fifty", "1950"}, {"nineteen sixty", "1960"}, {"nineteen seventy", "1970"}, {"nineteen eighty", "1980"},
      {"nineteen ninety", "1990"}, {"nineteen five", "-"}, {"ten ten", "-"}, {"twenty one two", "-"},
      {"nineteen eight four", "-"}, {"nineteen eighty four", "1984"},
  });
  // Negative values keep their magnitude.
  EXPECT_EQ(to_decimal(-5), "-5");
  EXPECT_EQ(to_decimal(-120), "-120");
  EXPECT_EQ(to_decimal(0), "0");
  EXPECT_TRUE(date::month_name("December"));
  EXPECT_FALSE(date::month_name("decembre"));
  const auto time = [](std::string_view t) { return time::parse_with_options(t, false); };
  check(time, {
      // Every hour word, and the one-word minutes from 10 to 59, just under and just past.
      {"one fifteen", "01:15"}, {"two fifteen", "02:15"}, {"three fifteen", "03:15"}, {"four fifteen", "04:15"},
      {"five fifteen", "05:15"}, {"six fifteen", "06:15"}, {"seven fifteen", "07:15"}, {"eight fifteen", "08:15"},
      {"nine fifteen", "09:15"}, {"ten fifteen", "10:15"}, {"twelve fifteen", "12:15"}, {"thirteen fifteen", "-"},
      {"ten fifteen p m", "10:15 p.m."}, {"eleven fifteen p m", "11:15 p.m."},
      {"twelve fifteen p m", "12:15 p.m."}, {"thirteen fifteen p m", "-"}, {"five ten", "05:10"}, {"five nine", "-"},
      {"five fifty", "05:50"}, {"five sixty", "-"}, {"five fifty nine", "05:59"}, {"five twenty one", "05:21"},
      {"five thirty one", "05:31"}, {"five forty one", "05:41"}, {"five sixty one", "-"}, {"five fifty ten", "-"},
      {"five oh nine", "05:09"}, {"five oh ten", "-"}, {"five o one", "05:01"}, {"nine ten", "09:10"}, {"ten ten", "10:10"}, {"thirteen ten", "-"},
      {"ten oh nine", "10:09"}, {"ten nine", "-"},
      // Every zone, spelled and said, every period and every phrase of the day.
      {"five p m g m t", "05:00 p.m. gmt"}, {"five p m gmt", "05:00 p.m. gmt"}, {"five p m e s t", "05:00 p.m. est"}, {"five p m est", "05:00 p.m. est"},
      {"five p m p s t", "05:00 p.m. pst"}, {"five p m pst", "05:00 p.m. pst"}, {"five p m c s t", "05:00 p.m. cst"}, {"five p m cst", "05:00 p.m. cst"},
      {"five p m m s t", "05:00 p.m. mst"}, {"five p m mst", "05:00 p.m. mst"}, {"five a m", "05:00 a.m."}, {"five am", "05:00 a.m."}, {"five pm", "05:00 p.m."},
      {"FIVE AM", "05:00 A.M."}, {"five in the morning", "05:00 a.m."}, {"five in the afternoon", "05:00 p.m."}, {"five in the evening", "05:00 p.m."},
      {"in the morning", "-"}, {"five thirty in the evening", "05:30 p.m."},
      // Minutes to and past an hour at their limits.
      {"at fifty nine to five", "at 04:01"}, {"at one to five", "at 04:59"}, {"at zero to five", "-"},
      {"at ten to twenty four", "at 23:50"}, {"at ten to twenty five", "-"}, {"at ten to one", "at 12:50"}, {"at ten to zero", "-"},
      {"quarter past twelve", "12:15"}, {"half past twelve", "12:30"}, {"quarter to twelve", "11:45"}, {"quarter to", "-"},
      {"half past", "-"}, {"quarter past", "-"},
  });
  check(telephone::parse, {
      {"r x five", "RX 5"}, {"a m d seven", "AMD 7"}, {"c p u one", "CPU 1"}, {"g p u two", "GPU 2"}, {"u s b three", "USB 3"},
      {"h d m i two", "HDMI 2"}, {"g t x one", "GTX 1"}, {"r t x one", "RTX 1"}, {"x y z one", "xyz 1"},
  });
  check(whitelist::parse, {
      {"l g a eleven fifty", "LGA 1150"}, {"p c i e x eight", "PCIe x8"}, {"s and p five hundred", "S&P 500"}, {"seven eleven", "7-eleven"},
      {"cat five e", "CAT5e"}, {"c u d n n", "cuDNN"}, {"r t x", "RTX"}, {"for example", "e.g."}, {"doctor", "dr."},
      {"misses", "mrs."}, {"mister", "mr."}, {"saint", "st."},
      // A whole-span entry is never read inside a longer span.
      {"the p c i e x eight slot", "-"}, {"the l g a eleven fifty socket", "the LGA 1150 socket"}, {"the cat five e cable", "-"},
      {"my c u d n n", "-"},
  });
  check(electronic::parse, {
      {"x or at example dot com", "-"}, {"x an at example dot com", "-"}, {"x is at example dot com", "-"},
      {"x in at example dot com", "-"}, {"x on at example dot com", "-"}, {"x to at example dot com", "-"},
      {"x of at example dot com", "-"}, {"x by at example dot com", "-"}, {"x as at example dot com", "-"},
      {"x it at example dot com", "-"}, {"x be at example dot com", "-"}, {"x do at example dot com", "-"},
      {"x and at example dot com", "-"}, {"x the at example dot com", "-"}, {"x for at example dot com", "-"},
      {"x but at example dot com", "-"}, {"x not at example dot com", "-"}, {"x are at example dot com", "-"},
      {"x was at example dot com", "-"}, {"x has at example dot com", "-"}, {"x had at example dot com", "-"},
      {"x did at example dot com", "-"}, {"x may at example dot com", "-"}, {"x can at example dot com", "-"},
      {"x with at example dot com", "-"}, {"x from at example dot com", "-"}, {"x this at example dot com", "-"},
      {"x that at example dot com", "-"}, {"x were at example dot com", "-"}, {"x been at example dot com", "-"},
      {"x have at example dot com", "-"}, {"x does at example dot com", "-"}, {"x will at example dot com", "-"},
      {"x would at example dot com", "-"}, {"x could at example dot com", "-"}, {"x might at example dot com", "-"},
      {"x shall at example dot com", "-"}, {"x should at example dot com", "-"}, {"x me at example dot com", "-"},
      {"x us at example dot com", "-"}, {"x you at example dot com", "-"}, {"x him at example dot com", "-"},
      {"x her at example dot com", "-"}, {"x them at example dot com", "-"}, {"x john at example dot com", "xjohn@example.com"},
      {"x dash y dot com", "x-y.com"}, {"x hyphen y dot com", "x-y.com"}, {"x slash y dot com", "-"}, {"x colon y dot com", "-"},
      {"x underscore y at example dot com", "x_y@example.com"}, {"x hyphen y at example dot com", "x-y@example.com"},
      {"x dash y at example dot com", "x-y@example.com"}, {"zero at example dot com", "0@example.com"}, {"oh at example dot com", "0@example.com"},
      {"o at example dot com", "0@example.com"}, {"x dot zero dot com", "x.0.com"}, {"x dot oh dot com", "x.0.com"}, {"x dot o dot com", "x.o.com"},
  });
  // A digit run up to the largest 128-bit value, and one past it.
  check(standard, {{"one seven zero one four one one eight three four six zero four six nine two three one seven three one six eight seven three zero three seven one five eight eight four one zero five seven two seven", "170141183460469231731687303715884105727"}, {"one seven zero one four one one eight three four six zero four six nine two three one seven three one six eight seven three zero three seven one five eight eight four one zero five seven two eight", "-"}});
  check(fraction::parse, {{"one third", "1/3"}, {"one fourth", "1/4"}, {"one fifth", "1/5"}, {"one sixth", "1/6"}, {"one seventh", "1/7"}, {"one eighth", "1/8"}, {"one ninth", "1/9"}, {"one tenth", "1/10"}, {"one eleventh", "1/11"}, {"one twelfth", "1/12"}, {"one thirteenth", "1/13"}, {"one fourteenth", "1/14"}, {"one fifteenth", "1/15"}, {"one sixteenth", "1/16"}, {"one seventeenth", "1/17"}, {"one eighteenth", "1/18"}, {"one nineteenth", "1/19"}, {"one twentieth", "1/20"}, {"one thirtieth", "1/30"}, {"one fortieth", "1/40"}, {"one fiftieth", "1/50"}, {"one sixtieth", "1/60"}, {"one seventieth", "1/70"}, {"one eightieth", "1/80"}, {"one ninetieth", "1/90"}, {"one half", "1/2"}, {"two halves", "2/2"}, {"one quarter", "1/4"}, {"two quarters", "2/4"}});
  check(electronic::parse, {{"one dot two dot three dot 4", "1.2.3.4"}, {"x dot 5 dot com", "x.5.com"}});
  // A country code that is a word of the sentence is a label where an address has begun, and the
  // last label of a host of bare words (the sentence around it decides); before more labels it is
  // no label.
  check(electronic::parse, {{"x dot it", "x.it"}, {"x dot in", "x.in"}, {"j at x dot it", "j@x.it"}, {"w w w dot x dot it", "www.x.it"},
                            {"x dot in dot com", "-"}, {"x dot it slash a", "-"}});
  check(fraction::parse, {
      {"two billionths", "2/1000000000"}, {"two millionths", "2/1000000"}, {"two thousandths", "2/1000"}, {"two hundredths", "2/100"},
      {"two tenths", "2/10"}, {"two twentieths", "2/20"}, {"two sixths", "2/6"}, {"two sevenths", "2/7"}, {"two ninths", "2/9"},
  });
  check(money::parse, {
      {"five twenty dollars", "$520"}, {"five ten dollars", "$510"}, {"five nine dollars", "$59"}, {"five ninety nine dollars", "$599"},
      {"five one hundred dollars", "$5100"}, {"ninety nine hundred dollars", "$9900"}, {"one hundred hundred dollars", "-"},
      {"five dollars and cents", "-"}, {"five dollars and cent", "-"}, {"five dollars and twenty", "-"},
      {"five dollars and one cent", "$5.01"}, {"five dollar and one cent", "$5.01"}, {"five united states dollars and one cent", "$5.01"},
      {"oh twenty dollars", "-"}, {"o twenty dollars", "-"}, {"zero twenty dollars", "-"}, {"fives", "-"},
  });
  check(word::parse, {{"fives", "-"}, {"five!", "5 !"}, {"five\u00E9", "-"}, {"x", "-"}, {"!", "-"}});
  check(time, {{"one p m", "01:00 p.m."}, {"zero p m", "-"}, {"twenty four p m", "-"}, {"twenty five p m", "-"}, {"one", "-"}});
  check(telephone::parse, {{"one nine two dot double twenty dot one", "192.2020.1"}, {"one nine two dot double one dot one", "192.11.1"},
                           {"one nine two dot double dot one", "-"}, {"one nine two dot one six eight dot twenty", "192.168.20"},
                           {"one nine two dot fifteen dot one", "192.15.1"}});
  EXPECT_TRUE(is_whole_address("www.\u4E00.com")) << "a letter with the byte 0x80";
  EXPECT_TRUE(is_whole_address("\u03C0@\u4E00.com"));
  EXPECT_FALSE(is_whole_address("www.a\x7F.com")) << "a control character";
  check(date::parse, {{"zero twenty b c", "-"}, {"one twenty b c", "120BC"}, {"ninety nine twenty b c", "-"},
                      {"one hundred twenty b c", "120BC"}, {"nineteen ninety nine a d", "1999AD"},
                      {"ten quintillion b c", "-"}, {"nine quintillion b c", "9000000000000000000BC"}});
  check(telephone::parse, {{"twenty twenty five five five", "-"}, {"nineteen twenty five five five", "-"},
                           {"five five five, one two three four", "-"}, {"five five five point one two three four", "-"}});
  // "double" and "triple" take the one digit word after them and no more.
  check(telephone::parse, {
      {"double five one two three four five", "551-2345"}, {"triple five one two three four", "555-1234"},
      {"double five one two three four five six", "551-23456"}, {"one double five two three four five", "155-2345"},
      {"one two triple five three four", "125-5534"},
      {"five five five one two ten", "555-1210"}, {"five five five one two ninety nine", "555-1299"}, {"five five five one two nine", "-"},
      {"five five five one two one hundred", "-"}, {"five five five one two double", "-"}, {"double", "-"},
  });
  check(decimal::parse, {
      {"one point five trillion", "1.5 trillion"}, {"one point five billion", "1.5 billion"}, {"one point five million", "1.5 million"},
      {"one point five thousand", "1.5 thousand"},
  });
  check(money::parse, {
      {"five trillion won", "\u20A95 trillion"}, {"five billion yen", "\u00A55 billion"}, {"five million yuan", "5 million yuan"}, {"five trillion dollars", "$5 trillion"},
      {"five billion dollars", "$5 billion"}, {"five million dollars", "$5 million"},
  });
}

// A country code's length by its zone: one digit in zones 1 and 7, two for the listed codes, three
// for the others, none where no digit of a zone leads or too few digits follow.
TEST(CountryCode, LengthByZone) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"15551234", 1}, {"74951234", 1}, {"4420", 2}, {"3312", 2}, {"98", 2}, {"3531234", 3}, {"353", 3}, {"35", 0},
      {"4", 0},        {"", 0},        {"0441234", 0}, {"/441234", 0}, {":441234", 0}, {"9", 0}};
  for (const auto& [digits, length] : cases) EXPECT_EQ(country_code_length(digits), length) << digits;
}

// Two counts around a spoken colon; the zero said before the second leads one digit only.
TEST(SpokenColon, ZeroLeadsOneDigit) {
  const auto colon = [](std::string_view text) {
    return counts_around_colon(text, " colon ", "zero", cardinal::words_to_number).value_or("-");
  };
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"three colon one", "3:1"},   {"ten colon zero nine", "10:09"}, {"ten colon zero zero", "10:00"},
      {"ten colon zero ten", "-"},  {"ten colon zero", "10:0"},       {"colon one", "-"},
      {"three colon one colon two", "-"}, {"three one", "-"}};
  for (const auto& [text, written] : cases) EXPECT_EQ(colon(text), written) << text;
  // A count below zero on either side, from a reader that gives one, is no such pair.
  const cardinal::Reading signedCount = [](std::string_view words) -> std::optional<int128> {
    if (words.substr(0, 6) == "minus ") return -cardinal::words_to_number(words.substr(6)).value_or(0);
    return cardinal::words_to_number(words);
  };
  for (const char* text : {"minus three colon one", "three colon minus one"}) {
    EXPECT_EQ(counts_around_colon(text, " colon ", "zero", signedCount), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace textnorm::itn::en
