/*
 * Pins down the German number parsers with tables of spoken text and expected result. The cardinal
 * tests go from the inside out: splitting compounds, turning words into a value, the limit of that
 * value, and last the written form. Ordinals, decimals and fractions are checked through their
 * parse functions, the fractions also through two helpers. Each loop uses EXPECT_EQ and streams
 * the input, so a failing row names itself and the rows after it still run. Many rows expect no
 * result, because a span that one parser wrongly claims is as much an error as a wrong number.
 */
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Decimal.h"
#include "textnorm/itn/de/Fraction.h"
#include "textnorm/itn/de/Ordinal.h"
#include "textnorm/itn/de/Words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace textnorm::itn::de {
namespace {

using Written = std::optional<std::string>;
// Means that the parser does not claim the span. That differs from a claimed span whose words are
// kept, such as "eins" -> "eins".
const Written kNoNumber = std::nullopt;

// Joins `count` copies with one blank between them and none at the ends; a count of 0 gives an
// empty string.
std::string repeated(const std::string& word, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += (k > 0 ? " " : "") + word;
  return out;
}

// Ten to the `exponent`, multiplied out in integers so that large expected values are exact. 38 is
// the largest exponent that fits a signed 128-bit value; 39 would overflow.
Int128 power(int exponent) {
  Int128 value = 1;
  for (int k = 0; k < exponent; ++k) value *= 10;
  return value;
}

// A word is split whole or left as it stands, and the words around it are not affected: "einerlei"
// stays while "neunzehnhundert" beside it is split. Hyphens and runs of blanks come out as one
// blank, and the spelling "dreissig" is kept. The row of scale words has singular and plural of
// each, because taking "trillion" out of "zweitrillionen" would leave "en" over and spoil the
// split.
TEST(GermanCardinal, SplitsCompoundsOnlyWhenTheVocabularyCoversTheWord) {
  const struct {
    const char* text;
    const char* split;
  } cases[] = {
      {"zweihundertdreiundvierzig", "zwei hundert drei und vierzig"},
      {"eineinhalb", "eineinhalb"},  // "eine", then nothing matches "inhalb": no partial split
      {"einundzwanzigtausend", "ein und zwanzig tausend"},
      {"ein-und-zwanzig  sechzehn", "ein und zwanzig sechzehn"},
      {"einerlei neunzehnhundert", "einerlei neunzehn hundert"},
      {"dreissigtausend siebzehn", "dreissig tausend siebzehn"},
      // Every scale word inside a compound.
      {"zweitrillionen dreitrillion vierbilliarden fünfbilliarde sechsbillionen siebenbillion achtmilliarden "
       "neunmilliarde zehnmillionen elfmillion",
       "zwei trillionen drei trillion vier billiarden fünf billiarde sechs billionen sieben billion acht milliarden "
       "neun milliarde zehn millionen elf million"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cardinal::split_compounds(c.text), c.split) << c.text;
}

// Fixes the grammar of a cardinal as a value, before any writing rule applies. "null" has no value
// here, although cardinal::parse() claims it as a word. "hundert" alone is 100, but "tausend" and
// "million" alone have no value; they count as one only with more after them, as in "tausendeins"
// = 1001 and "million drei" = 1000003. A smaller scale before a larger one multiplies it: "tausend
// millionen" is 1000 * 10^6 = 10^9. A sign or a "komma" gives no value, so those belong to the
// callers.
TEST(GermanCardinal, WordsToNumber) {
  const struct {
    const char* text;
    std::optional<Int128> value;
  } cases[] = {
      {"null", std::nullopt},       {"ein und zwanzig", 21},         {"und zwanzig", std::nullopt},
      {"hundert zwanzig", 120},     {"tausend millionen", power(9)}, {"hundert", 100}, {"tausend", std::nullopt}, {"million", std::nullopt},
      {"tausend", std::nullopt},    {"million", std::nullopt},       {"achtzehnhundert", 1800},
      {"tausendeins", 1001},        {"zwanzig und", std::nullopt},   {"minus fünf", std::nullopt},
      {"zwei millionen dreihunderttausend", 2300000},                {"null null", std::nullopt},
      // "und" only before the tens of a unit or after "hundert" and "tausend"; no unit after a unit.
      {"vier und sieben", std::nullopt}, {"zwei drei", std::nullopt}, {"zwanzig und fünf", std::nullopt},
      {"hundert und fünf", 105}, {"tausend und eins", 1001}, {"hundert und", std::nullopt},
      {"ein und und zwanzig", std::nullopt}, {"neun und neunzig", 99}, {"zehn und zwanzig", std::nullopt},
      {"hundert drei", 103}, {"million drei", 1000003},
      // Below a hundred a group is one word or a unit with "und" and its tens: whatever under a
      // hundred follows it starts another number ("zwölf vierunddreißig" is two, never 46).
      {"zwanzig drei", std::nullopt}, {"zwölf vier und dreißig", std::nullopt}, {"zehn elf", std::nullopt},
      {"zwölf zwanzig", std::nullopt}, {"zehn dreißig", std::nullopt},
      {"vier und dreißig sechs und fünfzig", std::nullopt}, {"ein und zwanzig zwei", std::nullopt},
      {"elf neun und neunzig", std::nullopt}, {"hundert zwölf", 112}, {"hundert vier und dreißig", 134},
      {"zwölf hundert vier und dreißig", 1234}, {"zwölf tausend vier und dreißig", 12034},
      {"vier und dreißig tausend zwölf", 34012}, {"zwei millionen zwölf", 2000012},
      {"eine billiarde", power(15)}, {"neun trillionen", 9 * power(18)}, {"", std::nullopt},
      {"zwei komma fünf", std::nullopt},
      // "zwo" is "zwei" alone, in a compound and as a unit before "und"; "zwölf" keeps its value.
      {"zwo", 2}, {"zwohundert", 200}, {"zwoundzwanzig", 22}, {"zwotausendzwo", 2002}, {"hundertzwo", 102},
      {"zwo millionen", 2 * power(6)}, {"zwo zwo", std::nullopt}, {"zwölf", 12}, {"zwoo", std::nullopt},
      // A scale counts the words since the larger scale before it: a second count of the same
      // scale is another number; a scale right after a scale multiplies it.
      {"hundert zweihundert", std::nullopt}, {"dreihundert vierhundert", std::nullopt}, {"hundert hundert", power(4)},
      {"tausend zweitausend", std::nullopt}, {"tausend tausend", 2000}, {"zwei millionen drei millionen", std::nullopt},
      {"zwei millionen dreitausend", 2003000}, {"tausend millionen drei", power(9) + 3},
  };
  for (const auto& c : cases) EXPECT_EQ(cardinal::words_to_number(c.text), c.value) << c.text;
}

// Each "hundert" multiplies by 100, so 19 of them make 10^38, which fits, and 20 make 10^40, which
// does not. The rows with "tausend" reach the same limit through the thousands: 10 * 10^34 * 10^3
// = 10^38. Ten "hundert" are 10^20, and "trillionen" brings them to 10^38. The last rows test the
// sum: 10^38 + 10^37 still fits, while 10^38 + 10^38 is past the limit although each part fits
// alone.
TEST(GermanCardinal, ValuesPast128BitsHaveNoValue) {
  // The largest signed 128-bit value is about 1.7 * 10^38: each accumulator just inside, then past it.
  const std::string h10 = repeated("hundert", 10);
  const struct {
    std::string text;
    std::optional<Int128> value;
  } cases[] = {
      {repeated("hundert", 19), power(38)},
      {repeated("hundert", 20), std::nullopt},
      {"zehn " + repeated("hundert", 17) + " tausend", power(38)},
      {"zehn " + repeated("hundert", 18) + " tausend", std::nullopt},
      {h10 + " trillionen", power(38)},
      {h10 + " hundert trillionen", std::nullopt},
      {h10 + " trillionen eins " + repeated("hundert", 17) + " tausend", power(38) + power(37)},
      {h10 + " trillionen zehn " + repeated("hundert", 17) + " tausend", std::nullopt},
      {h10 + " trillionen " + h10 + " trillionen", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cardinal::words_to_number(c.text), c.value) << c.text;
  // The missing value must reach the written form as no result, not as wrapped digits.
  EXPECT_EQ(cardinal::parse(repeated("hundert", 20)), kNoNumber);
}

// Adds the writing rules to the value: the span is trimmed and lower-cased, and "eins", "einer"
// and "null" are claimed but stay words, while "zehn" and above become digits. A "minus" changes
// that for small numbers, so "minus eins" is "-1", but "minus null" is no number. "eine million"
// is "1000000" here and "1 million" in the decimal test below: both parsers claim it, so the order
// in which a caller asks them decides the text.
TEST(GermanCardinal, Parse) {
  const struct {
    const char* span;
    Written written;
  } cases[] = {
      {"eins", "eins"},
      {" Eins ", "eins"},
      {"null", "null"},
      {"einer", "einer"},
      {"zehn", "10"},
      {"elf", "11"},
      {"zwanzig", "20"},
      {"dreissig", "30"},
      {"Dreißig", "30"},
      {"einundzwanzig", "21"},
      {"zweihundertdreiundvierzig", "243"},
      {"tausendeins", "1001"},
      {"einundzwanzigtausend", "21000"},
      {"achtzehnhundert", "1800"},
      {"ein-und-zwanzig", "21"},
      {"zwei millionen dreihunderttausend", "2300000"},
      {"eine million", "1000000"},
      {"eine million tausend millionen", kNoNumber},  // a scale after thousands of a larger one
      {"fünf und zwanzig", "25"},
      {"hundert", "100"},
      {"tausend", kNoNumber},
      {"einhundert", "100"},
      {"zwei drei", kNoNumber},  // two words without a signal word
      {"zwanzig siebzehn", kNoNumber},
      {"zwanzigste", kNoNumber},
      {"minus fünf", "-5"},
      {"minus eins", "-1"},
      {"minus null", kNoNumber},
      {"minus", kNoNumber},
      {"", kNoNumber},
      {"   ", kNoNumber},
      // A long word holding a signal part counts; a short one does not need to.
      {"hundert einundzwanzig", "121"},
      {"zwanzig einundzwanzig", kNoNumber},
      {"zwanzig neunzehn", kNoNumber},
      {"fünf tausend", "5000"},
  };
  for (const auto& c : cases) EXPECT_EQ(cardinal::parse(c.span), c.written) << c.span;
}

// A lone ordinal below ten is matched as a whole word and returned unchanged. With an article it
// misses that list: "der erste" loses "der ", the ending "ste" leaves "er", which is corrected to
// "eins", and a value of 9 or less is not written. "der neunte" and "der zehnte" mark the two
// sides of that limit. Forms in -en are read only without an article, so "zehnten" is "10." but
// "zum zehnten" is nothing, and "ersten" fails even alone because it is neither in the list nor
// above 9.
TEST(GermanOrdinal, Parse) {
  const struct {
    const char* span;
    Written written;
  } cases[] = {
      {"zwanzigste", "20."},     {"zwanzigster", "20."},      {"zwanzigstem", "20."},      {"zwanzigstes", "20."},
      {"einundzwanzigste", "21."}, {"dreißigste", "30."},     {"zehnte", "10."},           {"elfter", "11."},
      {"zwölfte", "12."},        {"siebzehnte", "17."},       {"erste", "erste"},          {" Erste ", "erste"},
      {"neuntes", "neuntes"},    {"der zwanzigste", "der 20."}, {"beim hundertzwanzigsten", kNoNumber},
      {"beim hundertzwanzigste", "beim 120."}, {"der erste", kNoNumber}, {"hundertste", "100."},
      {"einhundertste", "100."}, {"zweitausendste", "2000."}, {"zwanzigsten", "20."},      {"ersten", kNoNumber},
      // Every small ordinal kept as a word, every article, every ending, and the least value written.
      {"nullte", "nullte"}, {"nullter", "nullter"}, {"nulltem", "nulltem"}, {"nulltes", "nulltes"},
      {"erste", "erste"}, {"erster", "erster"}, {"erstem", "erstem"}, {"erstes", "erstes"},
      {"zweite", "zweite"}, {"zweiter", "zweiter"}, {"zweitem", "zweitem"}, {"zweites", "zweites"},
      {"dritte", "dritte"}, {"dritter", "dritter"}, {"drittem", "drittem"}, {"drittes", "drittes"},
      {"vierte", "vierte"}, {"vierter", "vierter"}, {"viertem", "viertem"}, {"viertes", "viertes"},
      {"fünfte", "fünfte"}, {"fünfter", "fünfter"}, {"fünftem", "fünftem"}, {"fünftes", "fünftes"},
      {"sechste", "sechste"}, {"sechster", "sechster"}, {"sechstem", "sechstem"}, {"sechstes", "sechstes"},
      {"siebte", "siebte"}, {"siebter", "siebter"}, {"siebtem", "siebtem"}, {"siebtes", "siebtes"},
      {"achte", "achte"}, {"achter", "achter"}, {"achtem", "achtem"}, {"achtes", "achtes"},
      {"neunte", "neunte"}, {"neunter", "neunter"}, {"neuntem", "neuntem"}, {"neuntes", "neuntes"},
      {"dem zwanzigste", "dem 20."}, {"der zwanzigste", "der 20."}, {"des zwanzigste", "des 20."}, {"die zwanzigste", "die 20."},
      {"das zwanzigste", "das 20."}, {"den zwanzigste", "den 20."}, {"am zwanzigste", "am 20."}, {"im zwanzigste", "im 20."},
      {"vom zwanzigste", "vom 20."}, {"zum zwanzigste", "zum 20."}, {"beim zwanzigste", "beim 20."}, {"zehntem", "10."},
      {"zehntes", "10."}, {"zehnter", "10."}, {"zehnte", "10."}, {"der neunte", kNoNumber},
      {"der zehnte", "der 10."},
      {"zum zehnten", kNoNumber},    {"zehnten", "10."},       {"am elften", kNoNumber},
      {"einundzwanzigsten", "21."}, {"hundertzwanzigsten", "120."}, {"zweiten", kNoNumber}, {"achten", kNoNumber}, {"neunten", kNoNumber},
      {"hundertsten", "100."}, {"den hundertsten", kNoNumber},        {"die zwölfte", "die 12."},
      {"", kNoNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(ordinal::parse(c.span), c.written) << c.span;
}

// After "komma", digits said one by one and a pair said as one number give the same text: "eins
// vier" and "vierzehn" are both "14". A missing whole part is written as 0, a missing fraction is
// no decimal. Scale words stay words in lower case, and with a "komma" even "tausend" and
// "billiarden" may follow. Without one, "zwei tausend" and "drei billiarden" are not claimed. A
// sign is accepted before a "komma" but not before a plain count with a scale.
TEST(GermanDecimal, Parse) {
  const struct {
    const char* span;
    Written written;
  } cases[] = {
      {"drei komma eins vier", "3,14"},
      {"komma fünf", "0,5"},
      {"null komma null fünf", "0,05"},
      {"minus zwei komma fünf", "-2,5"},
      {"zwei komma fünf tausend", "2,5 tausend"},
      {"zwei komma fünf millionen", "2,5 millionen"},
      {"Zwei Komma Fünf Billiarden", "2,5 billiarden"},
      {"drei komma vierzehn", "3,14"},
      {"drei komma zehn", "3,10"},
      {"drei komma neunundneunzig", "3,99"},
      {"drei komma hundert", kNoNumber},  // only a pair of digits said as one number
      {"eins komma zwei komma drei", kNoNumber},
      {"hundert komma fünf", "100,5"},
      {"tausend komma fünf", kNoNumber},
      {"drei komma", kNoNumber},
      {"drei komma eine", kNoNumber},  // "eine" is no digit word after "komma"
      {"eine million", "1 million"},
      {"zweimillionen", "2 millionen"},
      {"hundert millionen", "100 millionen"},
      {"millionen", kNoNumber},
      {"minus zwei millionen", kNoNumber},
      {"zwei tausend", kNoNumber},  // without "komma" only million to billion count
      {"drei billiarden", kNoNumber},
      {"drei", kNoNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(decimal::parse(c.span), c.written) << c.span;
}

// Fractions are written as said, neither reduced nor checked: "drei drittel" stays "3/3" and "drei
// nulltel" is "3/0". A number before the denominator word can multiply it, as in "drei zwei
// hundertstel" = 3/(2 * 100), and "tausendstel" needs such a number. A whole may come before the
// fraction, but not "null". The one-word "zweieinhalb" is not claimed.
TEST(GermanFraction, Parse) {
  const struct {
    const char* span;
    Written written;
  } cases[] = {
      {"drei viertel", "3/4"},
      {"ein halb", "1/2"},
      {"eine halbe", "1/2"},
      {"null drittel", "0/3"},
      {"drei nulltel", "3/0"},
      {"minus drei viertel", "-3/4"},
      {"drei hundertstel", "3/100"},
      {"drei zwei hundertstel", "3/200"},
      {"ein zehn tausendstel", "1/10000"},
      {"drei tausendstel", kNoNumber},
      {"zwei ein halb", "2 1/2"},
      {"minus zwei drei viertel", "-2 3/4"},
      {"zweieinhalb", kNoNumber},
      {"null ein halb", kNoNumber},
      {"halb", kNoNumber},
      {"viertel", kNoNumber},
      {"Fünf Achtel", "5/8"},
      {"drei vier", kNoNumber},
      {"", kNoNumber},
      // Every denominator word.
      {"drei nulltel", "3/0"}, {"drei halb", "3/2"}, {"drei halbe", "3/2"}, {"drei halbes", "3/2"},
      {"drei halber", "3/2"}, {"drei halben", "3/2"}, {"drei halbem", "3/2"}, {"drei drittel", "3/3"},
      {"drei drittels", "3/3"}, {"drei viertel", "3/4"}, {"drei viertels", "3/4"}, {"drei fünftel", "3/5"},
      {"drei fünftels", "3/5"}, {"drei sechstel", "3/6"}, {"drei sechstels", "3/6"}, {"drei siebtel", "3/7"},
      {"drei siebtels", "3/7"}, {"drei achtel", "3/8"}, {"drei achtels", "3/8"}, {"drei neuntel", "3/9"},
      {"drei neuntels", "3/9"}, {"drei zehntel", "3/10"}, {"drei zehntels", "3/10"}, {"drei elftel", "3/11"},
      {"drei elftels", "3/11"}, {"drei zwölftel", "3/12"}, {"drei zwölftels", "3/12"}, {"drei dreizehntel", "3/13"},
      {"drei vierzehntel", "3/14"}, {"drei fünfzehntel", "3/15"}, {"drei sechzehntel", "3/16"}, {"drei siebzehntel", "3/17"},
      {"drei achtzehntel", "3/18"}, {"drei neunzehntel", "3/19"}, {"drei zwanzigstel", "3/20"}, {"drei dreißigstel", "3/30"},
      {"drei dreissigstel", "3/30"}, {"drei vierzigstel", "3/40"}, {"drei fünfzigstel", "3/50"}, {"drei sechzigstel", "3/60"},
      {"drei siebzigstel", "3/70"}, {"drei achtzigstel", "3/80"}, {"drei neunzigstel", "3/90"}, {"drei hundertstel", "3/100"},
  };
  for (const auto& c : cases) EXPECT_EQ(fraction::parse(c.span), c.written) << c.span;
  EXPECT_EQ(fraction::parse_fraction_words(" drei  viertel "), "3/4") << "splits at any white space";
  EXPECT_EQ(fraction::parse_fraction_words("Drei viertel"), kNoNumber) << "no lower-casing of its own";
  // The helper takes a single denominator word. "tausendstel" has no value of its own, which
  // agrees with "drei tausendstel" being no fraction in the table.
  EXPECT_EQ(fraction::denominator_value("hundertstel"), Int128(100));
  EXPECT_EQ(fraction::denominator_value("tausendstel"), std::nullopt);
}

}  // namespace
}  // namespace textnorm::itn::de
