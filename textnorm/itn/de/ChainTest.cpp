#include "textnorm/api/Nemo.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Chain.h"
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace textnorm {
namespace {

using Written = std::optional<std::string>;

class GermanChain : public ::testing::Test {
 protected:
  void SetUp() override { custom_rules::clear_rules(); }
  void TearDown() override { custom_rules::clear_rules(); }
};

TEST_F(GermanChain, OffersTheSpanToTheClassesInOrder) {
  const struct {
    const char* span;
    Written written;
  } cases[] = {
      {"zum beispiel", "z.B."},                // whitelist before the rest
      {"punkt", "."},                          // punctuation before electronic
      {"halb drei", "02:30 Uhr"},              // time before fraction ("halb")
      {"zweitausendvierundzwanzig", "2024"},   // date before cardinal
      {"zehn zehn", "1010"},                   // a year pair
      {"fünf euro", "€5"},
      {"fünf kilometer", "5 km"},
      {"eins punkt zwei punkt drei punkt vier", "1.2.3.4"},  // electronic before the number classes
      {"zwei punkt null", std::nullopt},       // no whole address
      {"zwanzigste", "20."},
      {"drei viertel", "3/4"},
      {"eine million", "1 million"},           // the decimal grammar before the cardinal
      {"zweihundertdreiundvierzig", "243"},
      {"drei", "drei"},                        // kept as a word, and taken
      {"null drei null eins zwei drei vier", "(030) 1234"},
      {"guten tag", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_de(c.span), c.written) << c.span;
}

TEST_F(GermanChain, ACustomRuleWinsOverEveryClass) {
  custom_rules::add_rule("fünf euro", "fünf Euronen");
  EXPECT_EQ(normalize_de("fünf euro"), "fünf Euronen");
  EXPECT_EQ(normalize_with_lang(" Fünf Euro ", "de"), "fünf Euronen");
}

TEST_F(GermanChain, OneExpressionRetriesWithoutItsTrailingMark) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"  einundzwanzig  ", "21"},
      {"einundzwanzig!", "21 !"},
      {"einundzwanzig .", "21 ."},
      {"einundzwanzig…", "21 \u2026"},
      {"fünf euro?", "€5 ?"},
      {"!", "!"},
      {"  ! ", "!"},
      {"guten tag!", "guten tag!"},
      {"einundzwanzig!!", "einundzwanzig!!"},  // one mark only
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_with_lang(c.text, "de"), c.written) << c.text;
  // The written form comes back exactly as the grammar wrote it, never the trimmed text.
  EXPECT_EQ(normalize_with_lang("punkt", "de"), ".");
  // Other codes are not German: "DE" is English.
  EXPECT_EQ(normalize_with_lang("einundzwanzig!", "DE"), "einundzwanzig!");
  const auto split = split_trailing_punctuation(" drei ;");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first, "drei");
  EXPECT_EQ(split->second, ";");
  EXPECT_FALSE(split_trailing_punctuation(" ? "));
  EXPECT_FALSE(split_trailing_punctuation("drei"));
}

TEST_F(GermanChain, SentencesRewriteTheLongestSpans) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"ich habe fünf euro und zwanzig cent bezahlt", "ich habe €5,20 bezahlt"},
      {"wir treffen uns um vierzehn uhr dreißig am dritten oktober", "wir treffen uns um 14:30 Uhr am 3. Okt."},
      {"es waren minus fünf grad und zwanzig prozent", "es waren -5 grad und 20 %"},
      {"er kam am erster mai zweitausendvierundzwanzig.", "er kam am 1. Mai 2024."},
      {"das kostet zweihundertdreiundvierzig dollar, oder?", "das kostet $243, oder?"},
      {"die strecke war zehn kilometer lang", "die strecke war 10 km lang"},
      {"drei viertel liter milch", "3/4 l milch"},
      {"der zug fährt um viertel nach acht ab",
       "der zug fährt um 08:15 Uhr ab"},
      {"wir sehen uns um halb drei",
       "wir sehen uns um 02:30 Uhr"},
      {"es ist zehn vor zwölf",
       "es ist 11:50 Uhr"},
      {"die temperatur fiel auf minus zwölf grad",
       "die temperatur fiel auf -12 grad"},
      {"das paket wiegt zwei komma fünf kilogramm",
       "das paket wiegt 2,5 kg"},
      {"er lief hundert meter in zwölf sekunden",
       "er lief 100 m in 12 s"},
      {"das auto fuhr achtzig kilometer pro stunde",
       "das auto fuhr 80 km/h"},
      {"die miete beträgt achthundertfünfzig euro im monat",
       "die miete beträgt €850 im monat"},
      {"ich habe drei pfund und zwanzig pence gespart",
       "ich habe £3,20 gespart"},
      {"sie wurde am vierundzwanzigster dezember neunzehnhundertneunzig geboren",
       "sie wurde am 24. Dez. 1990 geboren"},
      {"ruf mich an unter null drei null eins zwei drei vier fünf sechs sieben acht neun",
       "ruf mich an unter (030) 123456789"},
      {"der wert sank um minus drei komma fünf prozent",
       "der wert sank um -3,5 %"},
      {"er wurde der einundzwanzigste sieger",
       "er wurde der 21. sieger"},
      {"die wohnung hat achtzig quadrat meter",
       "die wohnung hat 80 m²"},
      {"wir brauchen drei viertel der stimmen",
       "wir brauchen 3/4 der stimmen"},
      {"das budget liegt bei zwei komma fünf millionen euro",
       "das budget liegt bei €2,5 millionen"},
      {"der akku hat fünfzig kilowattstunden",
       "der akku hat 50 kWh"},
      {"es waren zweitausendvierhundert menschen da",
       "es waren 2400 menschen da"},
      {"der dreizehnte märz zweitausendzwanzig war ein freitag",
       "der 13. Mär. 2020 war ein freitag"},
      {"treffen um acht uhr abends",
       "treffen um 8 Uhr abends"},
      // A whitelist key is written for its own words: the numbers around it are read.
      {"drei viertel liter milch zum beispiel", "3/4 l milch z.B."},
      {"zum beispiel drei viertel liter", "z.B. 3/4 l"},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, "de", 16), c.written) << c.text;
  }
  // A maximum span of 1 offers single tokens first; a reading at the limit grows while it still
  // reads, and a word kept as a word grows nothing.
  EXPECT_EQ(normalize_sentence_with_max_span_lang("fünf kilometer", "de", 1), "fünf kilometer");
  EXPECT_EQ(normalize_sentence_with_max_span_lang("einundzwanzig kilometer", "de", 0), "21 km");
}

// "zwo", the telephone's "zwei", reads as "zwei" in every class that reads a number: alone in a
// sentence it stays a word, as "zwei" does.
TEST_F(GermanChain, ZwoReadsAsZweiInEveryClass) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"meine nummer ist null eins sieben eins zwo drei vier fünf sechs sieben acht", "meine nummer ist (0171) 2345678"},
      {"plus vier neun zwo eins eins zwo drei vier fünf sechs", "+49 21123456"},
      {"wir treffen uns um zwo uhr", "wir treffen uns um 2 Uhr"},
      {"es ist zwo vor zwölf", "es ist 11:58 Uhr"},
      {"das kostet zwohundert euro", "das kostet €200"},
      {"es waren zwoundzwanzig leute da", "es waren 22 leute da"},
      {"das paket wiegt zwo komma fünf kilogramm", "das paket wiegt 2,5 kg"},
      {"wir kommen am zwoten mai", "wir kommen am 2. Mai"},
      {"zwotausendzwanzig war ein jahr", "2020 war ein jahr"},
      {"ich habe zwo", "ich habe zwo"},
      {"ich habe zwei", "ich habe zwei"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, "de", 16), c.written) << c.text;
}

// A day and a month both said as ordinals of one ending are a date, in any frame, with a year
// after them or not; each month's first and last day and the day past it, the twelfth month and
// the one past it, and two ordinals of different endings stay what each is.
TEST_F(GermanChain, ADayAndAMonthSaidAsOrdinalsAreADate) {
  const std::pair<const char*, const char*> frames[] = {{"wir treffen uns am ", ""}, {"am ", " ist frei"}, {"bis zum ", " bitte"}};
  const std::pair<const char*, const char*> forms[] = {
      {"dritten zehnten", "3.10."},
      {"ersten ersten", "1.1."},
      {"einunddreißigsten zwölften", "31.12."},
      {"neunundzwanzigsten zweiten", "29.2."},
      {"dreißigsten vierten zweitausendvierundzwanzig", "30.4.2024"},
      {"dreißigsten zweiten", "30. zweiten"},
      {"einunddreißigsten vierten", "31. vierten"},
      {"dritten dreizehnten", "dritten 13."},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
}

// Two days joined before a month are both written as days, in any frame; a joined day that is no
// day leaves the month's day alone.
TEST_F(GermanChain, DaysJoinedBeforeAMonthAreAllWritten) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"wir sind ", " weg"}, {"urlaub ist ", " sicher"}};
  const std::pair<const char*, const char*> forms[] = {
      {"vom ersten bis dritten mai", "vom 1. bis 3. Mai"},
      {"vom fünften bis siebten juni", "vom 5. bis 7. Jun."},
      {"vom ersten bis zum einunddreißigsten dezember", "vom 1. bis zum 31. Dez."},
      {"am zweiten und dritten oktober", "am 2. und 3. Okt."},
      {"am zehnten oder elften juli zweitausendzwanzig", "am 10. oder 11. Jul. 2020"},
      // Days parted by commas before the last two joined.
      {"am ersten, zweiten und dritten mai", "am 1., 2. und 3. Mai"},
      {"am zehnten, elften, zwölften oder dreizehnten juni", "am 10., 11., 12. oder 13. Jun."},
      {"vom ersten, dritten bis fünften mai zweitausendzwanzig", "vom 1., 3. bis 5. Mai 2020"},
      {"am ersten, zweiunddreißigsten und dritten mai", "am ersten, 32. und 3. Mai"},
      {"vom dritten mai", "vom 3. Mai"},
      {"bis dritten mai", "bis 3. Mai"},
      {"vom ersten bis zweiunddreißigsten mai", "vom ersten bis 32. mai"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
}

// Counts joined before one count's scale word share it where each is smaller than the number
// before it, with each joiner and scale, said apart or joined to its count, in any frame; a
// number that holds "und" is one number, and a count not smaller keeps its own value.
TEST_F(GermanChain, JoinedCountsShareTheLastOnesScale) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"es kamen ", " Menschen"}, {"etwa ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"zwei bis drei Millionen", "2 bis 3 millionen"},
      {"zwei oder drei Milliarden", "2 oder 3 milliarden"},
      {"zwei und drei Millionen", "2 und 3 millionen"},
      {"eine oder zwei Millionen", "1 oder 2 millionen"},
      {"zwei, drei oder vier Millionen", "2, 3 oder 4 millionen"},
      {"fünf oder sechshundert", "500 oder 600"},
      {"fünf oder sechs hundert", "500 oder 600"},
      {"zwei oder dreitausend", "2000 oder 3000"},
      {"zwanzig bis dreißig tausend", "20000 bis 30000"},
      {"zwei oder dreihunderttausend", "200000 oder 300000"},
      {"fünfzehn oder zweihundert", "15 oder 200"},
      {"zwei und zwanzig tausend", "22000"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
}

// An hour and its minutes said without "uhr" are a clock after the words that ask for one, in
// every frame; elsewhere, or past an hour's or a minute's range, they stay a year or numbers.
TEST_F(GermanChain, AnHourAndMinutesAfterATimeCueAreAClock) {
  const std::pair<const char*, const char*> frames[] = {
      {"um ", ""}, {"der zug um ", ""}, {"der zug kommt um ", " an"}, {"gegen ", " bin ich da"},
      {"es ist ", ""}, {"Es ist ", "."}, {"jetzt ist es ", "?"}, {"(um ", ")"},
  };
  const std::pair<const char*, const char*> forms[] = {
      {"zehn dreißig", "10:30 Uhr"},           {"elf fünfzehn", "11:15 Uhr"},
      {"zwölf vierunddreißig", "12:34 Uhr"},   {"neun dreißig", "09:30 Uhr"},
      {"eins zehn", "01:10 Uhr"},              {"dreiundzwanzig neunundfünfzig", "23:59 Uhr"},
      {"vierundzwanzig zehn", "24:10 Uhr"},    {"null fünfzehn", "00:15 Uhr"},
      {"zehn null fünf", "10:05 Uhr"},         {"sieben null neun", "07:09 Uhr"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "de", {}),
                std::string(before) + written + after) << text;
    }
  }
  const std::pair<const char*, const char*> stay[] = {
      {"um fünfundzwanzig dreißig", "um 2530"},     // no hour
      {"um zehn sechzig", "um 1060"},               // no minute
      {"um zehn null zehn", "um 10 null 10"},       // a zero before two digits' minutes
      {"ist es eins neun zwei", "ist es eins neun zwei"},  // a digit's word is the next digit
      {"der zug zehn dreißig", "der zug 1030"},     // no word that asks for a clock
      {"im jahr neunzehn vierundachtzig", "im jahr 1984"},
      {"um zehn uhr dreißig", "um 10:30 Uhr"},
  };
  for (const auto& [text, written] : stay) EXPECT_EQ(normalize_sentence_lang_with_options(text, "de", {}), written) << text;
}

// Number words said one after another are each a number: a year's two halves are one only where
// no number word stands beside them, and two round tens before a noun they count are an estimate.
TEST_F(GermanChain, ARunOfNumberWordsIsAListOfNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"er zählte zehn elf zwölf", "er zählte 10 11 12"},
      {"zehn zwanzig dreißig", "10 20 30"},
      {"die nummer ist zwölf vierunddreißig sechsundfünfzig", "die nummer ist 12 34 56"},
      {"hundert zweihundert", "100 200"},
      {"es waren zwanzig dreißig leute da", "es waren 20, 30 leute da"},
      {"zehn zwanzig Kinder", "10, 20 Kinder"},
      {"in zwanzig dreißig Minuten", "in 20, 30 min"},
      // A year stays one number before a verb, a noun that is no round tens' estimate and alone.
      {"neunzehn vierundachtzig wurde er geboren", "1984 wurde er geboren"},
      {"zwölf vierunddreißig", "1234"},
      {"bis zwanzig dreißig", "bis 2030"},
      {"dreißig zwanzig leute", "3020 leute"},
      {"zimmer zwanzig eins", "zimmer 201"},  // a room's number, said as a code's: no year 2001
      {"zwanzig fünfundzwanzig Kinder", "20, 25 Kinder"},
      {"gib mir zehn fünfzehn minuten", "gib mir 10, 15 min"},
      {"zwanzig einundzwanzig Kinder", "2021 Kinder"},             // no estimate's step
      {"neunzehn achtzig und neunzehn neunzig", "1980 und 1990"},   // no list of them
      {"zehn elf und zwölf", "10, 11 und 12"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(normalize_sentence_lang_with_options(text, "de", {}), written) << text;
}

// An hour joined by "bis" or "und" before a clock said with "uhr" is written as its hour, up to
// twenty-four; a larger one is no hour, and without "uhr" nothing is shared.
TEST_F(GermanChain, AnHourBeforeAClockSharesItsUhr) {
  const std::pair<const char*, Written> cases[] = {
      {"vierundzwanzig bis zwölf uhr", "24 bis 12 Uhr"},
      {"fünfundzwanzig bis zwölf uhr", std::nullopt},
      {"acht und neun uhr", "8 und 9 Uhr"},
      {"fünfundzwanzig und neun uhr", std::nullopt},
      {"acht bis zwölf", std::nullopt},
  };
  for (const auto& [span, written] : cases) EXPECT_EQ(normalize_de(span), written) << span;
}

// Each share of a scale is said as its decimal count, before either scale.
TEST_F(GermanChain, EveryShareOfAScaleIsItsDecimalCount) {
  const std::pair<const char*, Written> cases[] = {
      {"eine halbe million", "0,5 millionen"},
      {"eine viertel million", "0,25 millionen"},
      {"eine dreiviertel milliarde", "0,75 milliarden"},
      {"dreiviertel million", "0,75 millionen"},
  };
  for (const auto& [span, written] : cases) EXPECT_EQ(normalize_de(span), written) << span;
}

// Minutes before or after the half hour move it, in any frame.
TEST_F(GermanChain, MinutesBeforeOrAfterTheHalfHour) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"wir treffen uns um ", " am bahnhof"}, {"es ist ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"fünf nach halb vier", "03:35 Uhr"}, {"zehn vor halb acht", "07:20 Uhr"},
      {"fünfundzwanzig nach halb zwölf", "11:55 Uhr"}, {"halb vier", "03:30 Uhr"}, {"zehn vor acht", "07:50 Uhr"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
  // The minutes run from one to twenty-nine on either side of the half hour.
  EXPECT_EQ(normalize_de("neunundzwanzig nach halb vier"), "03:59 Uhr");
  EXPECT_EQ(normalize_de("neunundzwanzig vor halb vier"), "03:01 Uhr");
  EXPECT_EQ(normalize_de("eins nach halb vier"), "03:31 Uhr");
  EXPECT_EQ(normalize_de("null nach halb vier"), std::nullopt);
  EXPECT_EQ(normalize_de("dreißig nach halb vier"), std::nullopt);
}

// A whole and a half said as one word is its decimal before any word, a unit its measure; the
// number words typed with "ue" and "oe" for their umlauts read as with them, in every class.
TEST_F(GermanChain, WholesAndAHalfAndNumberWordsTypedWithoutUmlauts) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"vor ", " später"}, {"es sind ", ", oder?"}};
  const std::pair<const char*, const char*> forms[] = {
      {"zweieinhalb jahre", "2,5 jahre"}, {"anderthalb tage", "1,5 tage"}, {"eineinhalb wochen", "1,5 wochen"},
      {"dreieinhalb", "3,5"}, {"hunderteinhalb kilo", "100,5 kilo"}, {"zweieinhalb stunden", "2,5 h"},
      {"fuenf euro", "€5"}, {"zwoelf uhr", "12 Uhr"}, {"zwoelf", "12"}, {"zwoelfhundert", "1200"}, {"fuenfundzwanzig leute", "25 leute"}, {"fuenfzig", "50"},
      {"fuenfzehn minuten", "15 min"}, {"zwoelf komma fuenf", "12,5"}, {"Fuenf Euro", "€5"},
      {"einhalb jahre", "einhalb jahre"}, {"nulleinhalb", "nulleinhalb"}, {"fuenfe", "fuenfe"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
  EXPECT_EQ(normalize_de("zwoelf uhr"), "12 Uhr");
  // A small number kept as a word is kept as typed.
  EXPECT_EQ(normalize_de("fuenfte"), std::nullopt);
  EXPECT_EQ(normalize_de("fuenf"), std::nullopt);
  EXPECT_EQ(normalize_de("fünf"), "fünf");
}

TEST_F(GermanChain, SentencesIgnoreTheEnglishOptions) {
  const std::string text = "zwanzig minus fünf ist fünfzehn, sagt er";
  NormalizeOptions plain;
  const std::string expected = normalize_sentence_lang_with_options(text, "de", plain);
  EXPECT_EQ(expected, "20 - 5 ist 15, sagt er");
  for (int flags = 1; flags < 8; ++flags) {
    NormalizeOptions options;
    options.aviation_cardinals = flags & 1;
    options.keep_second_as_word = flags & 2;
    options.small_numbers_as_words = flags & 4;
    EXPECT_EQ(normalize_sentence_lang_with_options(text, "de", options), expected) << flags;
  }
  char* written = nemo_normalize_sentence_lang_with_options(text.c_str(), "de", 1, 0, 1, 1);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::string(written), expected);
  nemo_free_string(written);
}

// The written-to-spoken grammars' words for n read back as n.
std::optional<std::string> spokenOf(std::uint64_t n, std::string_view groupMark = "") {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); !groupMark.empty() && at > 3; at -= 3) digits.insert(at - 3, groupMark);
  char* spoken = nemo_tn_fst(digits.c_str(), "de");
  if (!spoken) return std::nullopt;
  std::string text(spoken);
  nemo_free_string(spoken);
  return text;
}

void expectRoundTrip(std::uint64_t n) {
  // Ten or eleven digits in one run but a round number are a telephone number's, said digit by
  // digit: that run is read back with its group marks.
  const bool telephoneRun = n >= 1000000000 && n <= 99999999999 && n % 1000 != 0;
  const auto spoken = telephoneRun ? spokenOf(n, ".") : spokenOf(n);
  ASSERT_TRUE(spoken) << n;
  const std::string lowered = itn::de::lowered_trimmed(*spoken);
  const auto value = itn::de::cardinal::words_to_number(lowered);
  if (n == 0) {
    EXPECT_EQ(lowered, "null");  // the reader gives no 0; the word is "null"
    return;
  }
  EXPECT_TRUE(value && *value == static_cast<itn::de::Int128>(n)) << n << " spoken as '" << *spoken << "'";
}

TEST(GermanRoundTrip, ReadsBackTheSpokenNumbers) {
  for (std::uint64_t n = 0; n <= 1000; ++n) expectRoundTrip(n);
  std::uint64_t power = 1;
  for (int k = 0; k <= 12; ++k, power *= 10) expectRoundTrip(power);
  std::mt19937_64 random(57);
  std::uniform_int_distribution<std::uint64_t> below(1, 999999999999);
  for (int k = 0; k < 200; ++k) expectRoundTrip(below(random));
}

}  // namespace
}  // namespace textnorm
