// Each whole-text pass on its own, over the cases its rules turn on.
#include "textnorm/itn/hi/Address.h"
#include "textnorm/itn/hi/Date.h"
#include "textnorm/itn/hi/Decimal.h"
#include "textnorm/itn/hi/Fraction.h"
#include "textnorm/itn/hi/Measure.h"
#include "textnorm/itn/hi/Money.h"
#include "textnorm/itn/hi/Ordinal.h"
#include "textnorm/itn/hi/Telephone.h"
#include "textnorm/itn/hi/Time.h"
#include "textnorm/itn/hi/Whitelist.h"

#include <gtest/gtest.h>

#include <vector>

namespace textnorm::itn::hi {
namespace {

// One input and the exact text a pass must return for it. A row whose two strings are equal
// asserts that the pass leaves the words alone, which matters as much as a conversion: a pass that
// takes too much spoils the text for whatever reads it next.
struct Case {
  std::string text, written;
};

// Runs a table of cases through one pass. The parameter is a plain function pointer, so a pass
// must take a string_view and return a string to be usable here.
void expectPass(std::string (*pass)(std::string_view), const std::vector<Case>& cases) {
  // EXPECT_EQ does not stop the test at a failure, so the rows after a bad one still run. All rows
  // fail on this same line, so the input is streamed into the message to tell which row it was.
  for (const auto& c : cases) EXPECT_EQ(pass(c.text), c.written) << c.text;
}

// Builds long runs of number words for the cases at a length limit. The copies are joined by
// single spaces with none at either end, so repeated("सौ", 3) is "सौ सौ सौ", and a count of zero
// gives an empty string.
std::string repeated(std::string_view word, std::size_t count) {
  std::string out;
  // The separator is a C string and the word a string_view, so the word is turned into a
  // std::string first to make the concatenation compile.
  for (std::size_t k = 0; k < count; ++k) out += (k > 0 ? " " : "") + std::string(word);
  return out;
}

TEST(HindiPasses, EmptyAndBlankTextsComeBackUnchanged) {
  // The braced list works with auto because these functions share one signature and decay to the
  // same pointer type. A pass with another signature has to be tested apart.
  for (auto pass : {whitelist::process, date::process, measure::process_ranges, measure::process, money::process, time::process,
                    fraction::process, ordinal::process, decimal::process, telephone::process, address::process}) {
    EXPECT_EQ(pass(""), "");
    // A text of whitespace alone splits into no words, and the pass must hand back the original
    // text. Joining an empty list of pieces instead would lose the tab and the newline.
    EXPECT_EQ(pass(" \t\n "), " \t\n ");
    // As soon as there is one word, the text is rebuilt from its words even if no rule applies:
    // outer whitespace goes and each inner run shrinks to one space. Expected strings with other
    // spacing than single spaces would therefore fail.
    EXPECT_EQ(pass("  घर \t  में "), "घर में");
  }
}

// Each title is written short before a name and kept as a noun alone or before a postposition,
// particle, auxiliary ("मैं एक डॉक्टर हूँ"), honorific or verb: every listed form of the verbs a
// profession is said with and every ending of a verb's future. The share words are written wherever
// they stand.
TEST(HindiPasses, Whitelist) {
  const std::pair<const char*, const char*> titles[] = {
      {"डॉक्टर", "डॉ."}, {"श्रीमान", "श्री."}, {"श्रीमती", "स्मि."}, {"मास्टर", "मा."}, {"कुमारी", "कु."}};
  for (const auto& [spoken, written] : titles) {
    // The table holds C strings, which cannot be added to a literal, so both are copied into
    // std::string before the texts are put together.
    const std::string title = spoken, shortened = written;
    EXPECT_EQ(whitelist::process(title + " शर्मा"), shortened + " शर्मा") << title;
    // The word directly after the title decides. Here that is the name, so the postposition "से"
    // one word later does not turn the title back into a noun.
    EXPECT_EQ(whitelist::process("वह " + title + " शर्मा से मिला"), "वह " + shortened + " शर्मा से मिला") << title;
    EXPECT_EQ(whitelist::process(title), title);
    EXPECT_EQ(whitelist::process("मैं एक " + title + " हूँ"), "मैं एक " + title + " हूँ");
    EXPECT_EQ(whitelist::process(title + " ने कहा।"), title + " ने कहा।");
  }
  // Words that, standing right after a title, show that no name follows. The loops below cross
  // them with the titles, so a new word here is tested with each title.
  const char* const noNames[] = {
      "साहब", "साहिबा", "साब", "बन", "बना", "बनी", "बने", "बनता", "बनती", "बनते", "बनकर", "बनना", "बनने", "हुआ",
      "हुई", "हुए", "आया", "आए", "आई", "आये", "आयी", "आता", "आती", "आते", "गया", "गए", "गई", "गये", "गयी", "कहा",
      "कहते", "कहती", "बोला", "बोले", "बोली", "रहा", "रहे", "रही", "बनेगा", "बनेगी", "बनेंगे", "बनेंगी", "बनोगे",
      "बनोगी", "बनूँगा", "बनूँगी", "बनूंगा", "बनूंगी", "जाएगा", "जाएगी", "जाएँगे", "जाएंगे"};
  for (const auto& [spoken, written] : titles) {
    for (const std::string after : noNames) {
      const std::string text = std::string("वह ") + spoken + " " + after;
      EXPECT_EQ(whitelist::process(text), text);
      // The danda is glued to the last word without a space, so the pass has to recognise the word
      // with the mark still on it. Comparing whole words alone would shorten the title here.
      EXPECT_EQ(whitelist::process(text + "।"), text + "।");
    }
  }
  // A mark is not tolerated on a share word: "आधा," stays, while "आधा" becomes "१/२". In the last
  // row a name does come, but after the verb, and the title is still kept as a noun.
  expectPass(whitelist::process, {{"पाव किलो", "१/४ किलो"}, {"आधा", "१/२"}, {"आधा,", "आधा,"}, {"पाव", "१/४"},
                                  {"डॉक्टर बनेगा शर्मा", "डॉक्टर बनेगा शर्मा"}});
}

// Covers dates in both orders, years after "सन" or "वर्ष", eras and bare ranges, together with
// near misses that must stay in words, such as a lone number or a lone month.
TEST(HindiPasses, Date) {
  // The day has to lie between 1 and 31. "जनवरी इकतीस" converts, but with "शून्य" or "बत्तीस" the
  // whole phrase stays spoken, the year included. In the long row 32 pairs fill 64 words and add
  // up to 32 x 100 = 3200, so the 65th word, "एक", is left behind. "ईसा" counts as an era only
  // when "पूर्व" follows, which is why "ईसा मसीह" leaves its number alone.
  expectPass(date::process, {
                                {"पंद्रह अगस्त उन्नीस सौ सैंतालीस", "१५ अगस्त, १९४७"},
                                // A year takes at most kMaxRunWords words: 32 times "एक सौ" is 3200.
                                {"सन " + repeated("एक सौ", 32) + " एक", "सन ३२०० एक"},
                                {"जनवरी पंद्रह दो हज़ार बीस", "जनवरी १५, २०२०"},
                                {"जनवरी बत्तीस दो हज़ार बीस", "जनवरी बत्तीस दो हज़ार बीस"},
                                {"जनवरी इकतीस दो हज़ार बीस", "जनवरी ३१, २०२०"},
                                {"जनवरी एक दो हज़ार बीस", "जनवरी १, २०२०"},
                                {"सात", "सात"}, {"कल सात", "कल सात"},
                                {"जनवरी शून्य दो हज़ार बीस", "जनवरी शून्य दो हज़ार बीस"},
                                {"जनवरी पंद्रह बीस", "जनवरी १५, २०"},
                                {"मार्च की दस", "मार्च १०"},
                                {"मार्च दस", "मार्च १०"},
                                {"सन उन्नीस सौ सैंतालीस", "सन १९४७"},
                                {"वर्ष दो हजार", "वर्ष २०००"},
                                {"सन", "सन"},
                                {"पाँच सौ ईसा पूर्व", "५०० ई.पू."},
                                {"पाँच सौ ईसवी में", "५०० ई. में"},
                                {"पाँच सौ ईस्वी", "५०० ई."},
                                {"पाँच सौ ईसा", "पाँच सौ ईसा"},
                                {"पाँच सौ ईसा मसीह", "पाँच सौ ईसा मसीह"},
                                {"दस से बीस तक", "१०-२० तक"},
                                {"दस से बीस", "१०-२०"},
                                {"दस से बीस ईसा पूर्व तक", "१०-२० ई.पू. तक"},
                                {"दस से घर", "दस से घर"},
                                {"दस अगस्त", "१० अगस्त"},
                                {"दस अगस्त उन्नीस सौ ईसवी", "१० अगस्त, १९०० ई."},
                                {"पांच सौ", "पांच सौ"},
                                {"अगस्त", "अगस्त"},
                                {"दस फ़रवरी", "१० फ़रवरी"},
                                {"दस फरवरी", "१० फरवरी"},
                            });
  const Words words = split_words("कल दो सौ घर");
  // Reading starts at "दो" (index 1) and takes "सौ" (index 2), so next is 3, the index of the
  // first word not taken, and the value is 2 x 100 = 200.
  const auto number = date::read_number(words, 1);
  EXPECT_EQ(number.next, 3u);
  EXPECT_EQ(number.value, 200);
  EXPECT_EQ(date::read_number(words, 0).value, std::nullopt);
  // The text has four words, so index 4 is one past the last. Starting there is allowed and yields
  // no value, which spares a caller at the end of the text a check of its own.
  EXPECT_EQ(date::read_number(words, 4).value, std::nullopt);
  // Both are number words, but 2 followed by 3 is not one number. The reader does not fall back to
  // "दो" alone: it gives no value and leaves next where it was, so a caller must look at the value
  // before moving on.
  const auto bad = date::read_number(split_words("दो तीन"), 0);
  EXPECT_EQ(bad.next, 0u) << "a run that does not convert leaves next at the start";
}

// Amounts before a unit, with half words, decimals and dimensions, and the cases where only part
// of a phrase can be used.
TEST(HindiPasses, Measure) {
  // A half word works on the scale after its number: "पौने दो" is 2 - 0.25 = 1.75, and "पौने दो
  // सौ" is 1.75 x 100 = 175. When the longer reading fails, a shorter one next to the unit may
  // still hold: "दो दशमलव दस मीटर" has no single digit after the point, so only "१० m" is written.
  // In the row with four hundreds, the 7 words nearest "बाई" begin at the first "सौ", giving 4 x
  // 100 = 400 and leaving "दो" spoken.
  expectPass(measure::process, {
                                   {"पाँच किलोमीटर", "५ km"},
                                   {"पाँच किलोमीटर प्रति घंटा", "५ km/h"},
                                   {"साढ़े तीन किलोमीटर", "३.५ km"},
                                   {"पौने दो सौ ग्राम", "१७५ g"}, {"पौने दो मीटर", "१.७५ m"}, {"सवा दो मीटर", "२.२५ m"},
                                   {"डेढ़ मीटर", "१.५ m"}, {"ढाई मीटर", "२.५ m"},
                                   {"ढाई लीटर", "२.५ L"},
                                   {"दो दशमलव पाँच मीटर", "२.५ m"},
                                   {"दस बाई बारह फुट", "१०x१२ ft"},
                                   {"  दस   मीटर  ", "१० m"},
                                   {"बाई दस मीटर", "बाई १० m"},
                                   {"दस बाई बारह", "१०x१२"},
                                   {"दो सौ एक सौ एक सौ एक सौ बाई दो", "दो ४००x२"},  // the left part is at most 7 words
                                   {"दस", "दस"},
                                   {"साढ़े तीन", "साढ़े तीन"},
                                   {"डेढ़ सौ मीटर", "१५० m"},
                                   {"डेढ़ मीटर", "१.५ m"},
                                   {"डेढ़ दो मीटर", "डेढ़ २ m"},
                                   {"ढाई तीन मीटर", "ढाई ३ m"},
                                   {"ढाई सौ ग्राम", "२५० g"},
                                   {"सवा दो किलोमीटर", "२.२५ km"},
                                   {"दस मीटर,", "दस मीटर,"},
                                   {"दशमलव पाँच मीटर", "दशमलव ५ m"},
                                   {"दो दशमलव दस मीटर", "दो दशमलव १० m"},
                                   {"दो दशमलव मीटर", "दो दशमलव मीटर"},
                                   {"दो तीन मीटर", "दो तीन मीटर"},
                                   {"पाँच घन फीट", "५ ft³"},
                                   {"पाँच वर्ग सेंटीमीटर", "५ cm²"},
                                   {"दस डिग्री सेल्सियस", "दस डिग्री सेल्सियस"},
                                   {"दस सेल्सियस", "१० °C"},
                                   {"दो घंटे", "२ h"},
                               });
}

TEST(HindiPasses, ADimensionWithoutEndCostsNoStack) {
  const std::string text = "दस बाई " + repeated("सौ", 100000);
  // The input is far longer than any real dimension, so a reader that recursed once per word would
  // use up the stack here rather than fail a comparison.
  const std::string written = measure::process(text);
  // The right part stops after 64 words; the rest is read from there on.
  EXPECT_EQ(written.substr(0, written.find(' ')), "१०x६४००");
}

// A bare pair of an hour (1 to 24) and minutes (10 to 59) is a time, each limit at and just past
// it; the pair takes its two words and no more, in any frame, a postposition with a mark after
// it too.
TEST(HindiPasses, BareHourMinutePairs) {
  // Each frame brings its own spaces, so the empty one puts the pair at both ends of the text. The
  // others put an ordinary word before it, a postposition after it, or both.
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"मैं ", " को आया"}, {"घर ", " तक"}, {"वह ", " को।"}, {"क्या ", " तक?"}, {"", " से,"}};
  // The rows step over each limit: minutes 10 and 59 convert while 9 and 60 do not, and hours 1
  // and 24 convert while 0 and 25 do not.
  const std::pair<const char*, const char*> forms[] = {
      {"पांच दस", "५:१०"},    {"पांच नौ", "पांच नौ"},       {"पांच उनसठ", "५:५९"},  {"पांच साठ", "पांच साठ"},
      {"एक बीस", "१:२०"},     {"शून्य बीस", "शून्य बीस"},   {"चौबीस तीस", "२४:३०"}, {"पच्चीस तीस", "पच्चीस तीस"},
      {"बारह पैंतालीस", "१२:४५"},
  };
  // Before a clock word the same pair is the clock time; past its bounds the clock word takes the
  // second number alone, an hour up to 24 ("पांच नौ बजे"), and no clock shows a later hour.
  const std::pair<const char*, const char*> clocks[] = {
      {"पांच दस बजे", "५:१०"},       {"पांच नौ बजे", "पांच ९:००"},         {"पांच उनसठ बजे", "५:५९"},
      {"पांच साठ बजे", "पांच साठ बजे"}, {"एक बीस बजे", "१:२०"},              {"शून्य बीस बजे", "शून्य २०:००"},
      {"चौबीस तीस बजे", "२४:३०"},    {"पच्चीस तीस बजे", "पच्चीस तीस बजे"},   {"ग्यारह पचास बजकर", "११:५०"},
      {"बारह पैंतालीस बजके", "१२:४५"}, {"दस तीस बजे दस मिनट", "१०:३० दस मिनट"}, {"पचास बजे", "पचास बजे"},
      {"चौबीस बजे", "२४:००"},       {"पच्चीस बजे", "पच्चीस बजे"},
  };
  // Six frames times 9 bare forms and 14 clock forms make 138 texts, so an added frame or form
  // multiplies the checks.
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      // The expected text is built from the same frame, so the check also fails if the pass
      // swallows or changes a word beside the pair.
      EXPECT_EQ(time::process(text), std::string(before) + written + after) << text;
    }
    // In "दस तीस बजे दस मिनट" the pair has already supplied the minutes, so the later "दस मिनट"
    // stays as spoken. After a lone hour the same words would be its minutes, as in "पांच बजे पांच
    // मिनट" giving "५:०५".
    for (const auto& [form, written] : clocks) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(time::process(text), std::string(before) + written + after) << text;
    }
  }
}

// Clock times, durations and half words, set against phrases that look like a time but are an
// amount or a plain row of numbers.
TEST(HindiPasses, Time) {
  // A half word counts in quarters of an hour: "पौने बारह" is 12 h - 15 min = 11:45. Without a
  // clock word, "साढ़े पांच" is read as 5:30, yet a following unit or scale word such as "किलो" or
  // "सौ" makes it an amount and it stays. A duration of minutes and seconds gets a zero hour, so
  // "दो मिनट तीस सेकंड" is "००:०२:३०" and cannot be taken for 2:30. A number on either side of a
  // bare pair blocks it, as in "एक पांच तीस".
  expectPass(time::process, {
                                {"पांच बजे", "५:००"},
                                {"पांच बजकर पांच मिनट", "५:०५"},
                                {"पांच बजे पांच मिनट", "५:०५"},
                                {"दस बजकर पंद्रह मिनट बीस सेकंड", "१०:१५:२०"},
                                {"पांच बजकर बीस सेकंड", "५:००:२०"},
                                {"पांच बजकर दस", "५:०० दस"},
                                {"सुबह साढ़े सात बजे उठा", "सुबह ७:३० उठा"},
                                {"रात के पौने बारह बजे", "रात के ११:४५"},
                                {"सवा दस बजे", "१०:१५"},
                                {"साढ़े पांच", "५:३०"},
                                {"साढ़े पांच किलो", "साढ़े पांच किलो"},
                                {"साढ़े पांच मीटर", "साढ़े पांच मीटर"},
                                {"साढ़े पांच सौ", "साढ़े पांच सौ"},
                                {"साढ़े दो घंटे", "साढ़े दो घंटे"},
                                {"साढ़े दो घंटा", "साढ़े दो घंटा"},
                                {"पौने पांच किलो", "पौने पांच किलो"},
                                // A quarter to one: on the clock 12:45, as a duration 0:45.
                                {"पौने एक बजे", "१२:४५"}, {"पौने एक घंटा", "०:४५"}, {"पौने एक", "पौने एक"},
                                {"पौने दो बजे", "१:४५"}, {"पौने एक किलो", "पौने एक किलो"},
                                {"सवा पच्चीस बजे", "सवा पच्चीस बजे"},
                                {"डेढ़ बजे", "१:३०"},
                                {"ढाई घंटा", "२:३०"},
                                {"ढाई बजे मिलेंगे", "२:३० मिलेंगे"}, {"डेढ़ बजे तक", "१:३० तक"},
                                {"ढाई घंटे", "ढाई घंटे"},
                                {"सवा पांच", "सवा पांच"},
                                {"दो मिनट तीस सेकंड", "००:०२:३०"},
                                {"दस मिनट", "दस मिनट"},
                                {"दस सेकंड", "दस सेकंड"},
                                {"दो घंटा तीस मिनट", "२:३०"},
                                {"दो घंटा बीस सेकंड", "२:००:२०"},
                                {"दो घंटा", "दो घंटा"},
                                {"पच्चीस बजे", "पच्चीस बजे"},
                                {"पांच बजकर सत्तर मिनट", "५:७०"},
                                {"पांच तीस", "५:३०"},
                                {"दस बीस", "१०:२०"},
                                {"चौबीस उनसठ", "२४:५९"},
                                {"पांच पांच", "पांच पांच"},
                                {"पच्चीस तीस", "पच्चीस तीस"},
                                {"पांच साठ", "पांच साठ"},
                                {"पांच तीस मीटर", "पांच तीस मीटर"},
                                {"पांच तीस चालीस", "पांच तीस चालीस"},
                                {"एक पांच तीस", "एक पांच तीस"},
                                {"५ पांच तीस", "५ पांच तीस"},
                                {"१२ पांच तीस", "१२ पांच तीस"},
                                {"घर पांच तीस", "घर ५:३०"},
                                {"पांच बजे,", "पांच बजे,"},
                            });
  // Two digits is a minimum, not a fixed width: 5 gains a leading zero, while 120 in the next
  // check keeps its three digits and is not cut.
  EXPECT_EQ(time::pad2(5), "०५");
  EXPECT_EQ(time::pad2(120), "१२०");
  // Missing minutes are written as "००" once there are seconds, or 7 hours and 9 seconds would
  // read as 7:09. The hour itself is not padded.
  EXPECT_EQ(time::format_clock(7, std::nullopt, 9), "७:००:०९");
}

// Every spoken form of every unit, currency and month, with what it is written as.
TEST(HindiPasses, EveryMemberOfTheSpokenTables) {
  // Several units are the beginning or the end of a longer one: "किलोमीटर" opens "किलोमीटर प्रति
  // घंटा", and "सेंटीमीटर" closes "वर्ग सेंटीमीटर". The longest phrase has to win, or the result
  // would be "km" with "प्रति घंटा" left over.
  const std::pair<const char*, const char*> units[] = {
      {"वर्गसेंटीमीटर", "cm²"}, {"वर्ग सेंटीमीटर", "cm²"}, {"क्यूबिकमिलीमीटर", "mm³"}, {"क्यूबिक मिलीमीटर", "mm³"},
      {"घन मिलीमीटर", "mm³"}, {"वर्ग माइक्रोमीटर", "µm²"}, {"घन फीट", "ft³"}, {"घनफीट", "ft³"},
      {"किलोमीटर प्रति घंटा", "km/h"}, {"मील प्रति घंटा", "mi/h"}, {"मीट्रिक टन", "t"}, {"मिलीमीटर", "mm"},
      {"मिलिग्राम", "mg"}, {"माइक्रॉन", "µm"}, {"सेल्सियस", "°C"}, {"डेसिग्राम", "dg"}, {"कैल्विन", "K"},
      {"किलोमीटर", "km"}, {"हेक्टेयर", "ha"}, {"ऐंपीयर", "A"}, {"गैलन", "gal"}, {"महीने", "mo"}, {"महीना", "mo"},
      {"दर्जन", "doz"}, {"लीटर", "L"}, {"पिंट", "pt"}, {"ग्राम", "g"}, {"इंच", "in"}, {"फुट", "ft"}, {"एकड़", "ac"},
      {"किग्रा", "kg"}, {"किलोग्राम", "kg"}, {"किलो", "kg"}, {"मीटर", "m"}, {"वर्ष", "yr"}, {"घंटे", "h"}, {"घंटा", "h"},
  };
  for (const auto& [spoken, symbol] : units) {
    // The trailing word shows that the match ends with the unit's own last word. It must come
    // through unchanged after units of one, two and three words.
    EXPECT_EQ(measure::process(std::string("पाँच ") + spoken + " दूर"), std::string("५ ") + symbol + " दूर") << spoken;
  }
  // Some symbols are written right to left and may be displayed on the other side of the digits.
  // What is compared is the stored order, in which the symbol comes first.
  const std::pair<const char*, const char*> currencies[] = {
      {"अल्जीरियाई दिनार", "دج"}, {"बेलारूसी रूबल", "br"}, {"चीनी युआन", "元"}, {"आर्मेनियाई ड्राम", "֏"},
      {"अरूबान फ्लोरिन", "ƒ"}, {"त्रिनिदाद और टोबैगो डॉलर", "tt$"}, {"तुर्की लिरा", "₺"}, {"युगांडा शिलिंग", "ush"},
      {"यूक्रेनी ग्रिव्ना", "₴"}, {"वेनेजुएलन बोलिवार", "bs."}, {"साइप्रस पाउंड", "cyp"}, {"बहरीन दिरहम", ".د.ب"},
      {"अजरबैजानी मनात", "₼"}, {"बुरुंडी फ्रैंक", "fbu"}, {"कैमन आइलैंड्स डॉलर", "ci$"}, {"लिलांगेनी", "l"},
      {"बिटकॉइन", "₿"}, {"वॉन", "₩"}, {"लीरा", "₺"}, {"यूरो", "€"}, {"डॉलर", "$"}, {"रुपये", "₹"}, {"रुपए", "₹"},
      {"रुपिया", "₹"}, {"रुपेया", "₹"}, {"पैसे", "p"}, {"पैसा", "p"},
  };
  for (const auto& [spoken, symbol] : currencies) {
    // The number after the currency is a trap: with no paise word behind it, "दो" is not part of
    // the amount and must stay spoken, for rupees as well.
    EXPECT_EQ(money::process(std::string("कुल पचास ") + spoken + " दो"), std::string("कुल ") + symbol + "५० दो") << spoken;
  }
  // Spelling variants of a month are listed apart because the pass gives the month back as it was
  // spoken and does not settle on one spelling.
  for (const char* month : {"जनवरी", "फरवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर",
                            "सितम्बर", "अक्टूबर", "अक्तूबर", "नवंबर", "नवम्बर", "दिसंबर", "दिसम्बर"}) {
    EXPECT_EQ(date::process(std::string("दस ") + month + " को"), std::string("१० ") + month + " को") << month;
    // A year brings the comma, which the check without a year does not have. The year is 2 x 1000
    // + 20 = 2020.
    EXPECT_EQ(date::process(std::string("पाँच ") + month + " दो हज़ार बीस"), std::string("५ ") + month + ", २०२०") << month;
    // With the month first, "की" links it to the day and is dropped from the written date.
    EXPECT_EQ(date::process(std::string(month) + " की पाँच"), std::string(month) + " ५") << month;
  }
  // The English digit words of a telephone number.
  EXPECT_EQ(telephone::process("zero one two three four five six seven eight nine"), "०१२३४५६७८९");
}

// Rupee amounts with and without paise, other currencies, decimals, and phrases whose number
// cannot be read as one amount.
TEST(HindiPasses, Money) {
  // Paise fill two places, so 5 paise give "₹५.०५". They join only a whole rupee amount: after
  // "३.५" or after dollars they become an amount of their own with "p". "और" is taken only when
  // paise really follow, otherwise it stays. "ढाई रुपये" is 2.5 x 100 = 250 paise and is written
  // "₹२.५०", whereas "साढ़े तीन सौ" is 3.5 x 100 = 350 whole rupees and has no decimals.
  expectPass(money::process, {
                                 {"पांच रुपये", "₹५"},
                                 {"मेरे पास पांच रुपये हैं", "मेरे पास ₹५ हैं"},
                                 {"एक लाख रुपए", "₹१०००००"},
                                 {"साढ़े तीन सौ रुपये", "₹३५०"},
                                 {"पांच रुपया", "पांच रुपया"},
                                 {"दो सौ पचास रुपये पचास पैसे", "₹२५०.५०"},
                                 {"पांच रुपये और पचास पैसे", "₹५.५०"},
                                 {"पांच रुपये पांच पैसे", "₹५.०५"},
                                 {"पांच रुपये और", "₹५ और"},
                                 {"सौ रुपये पचास", "₹१०० पचास"},
                                 {"पचास पैसे", "p५०"},
                                 {"पांच डॉलर पचास पैसे", "$५ p५०"},
                                 {"दस यूरो", "€१०"},
                                 {"पांच तुर्की लिरा", "₺५"},
                                 {"दस लीरा", "₺१०"},
                                 {"बीस त्रिनिदाद और टोबैगो डॉलर", "tt$२०"},
                                 {"दो बिटकॉइन", "₿२"},
                                 {"तीन दशमलव एक चार डॉलर", "$३.१४"},
                                 {"तीन दशमलव पांच रुपये पचास पैसे", "₹३.५ p५०"},
                                 {"दशमलव पांच रुपये", "दशमलव ₹५"},
                                 {"तीन दशमलव दस रुपये", "तीन दशमलव ₹१०"},
                                 {"तीन दशमलव रुपये", "तीन दशमलव रुपये"},
                                 {"पांच दस रुपये", "पांच दस रुपये"},
                                 // A half word alone is its share of one, in paise.
                                 {"ढाई रुपये", "₹२.५०"}, {"साढ़े तीन रुपये", "₹३.५०"}, {"साढ़े रुपये", "साढ़े रुपये"},
                                 {"रुपये", "रुपये"},
                                 {"पांच रुपये,", "पांच रुपये,"},
                                 // A hundred paise or more stay a paise amount of their own.
                                 {"पांच रुपये सौ पैसे", "₹५ p१००"},
                                 // Paise only before a paise word.
                                 {"पांच रुपये दस पैसा", "₹५.१०"}, {"पांच रुपये दस लोग", "₹५ दस लोग"},
                                 {"पांच रुपये शून्य पैसे", "₹५.००"},
                             });
  // The currency word is looked for up to 19 words after the amount's first.
  std::string ones;
  // A Devanagari digit takes three bytes in UTF-8, so the run is built by appending strings. The
  // constructor that repeats a single char cannot make it.
  for (int k = 0; k < 17; ++k) ones += "१";
  // With "तीन" at position 0 and "दशमलव" at 1, 17 digit words fill 2 to 18 and put the currency at
  // 19, just within reach. One digit more moves it to 20, so the decimal is not found and only the
  // last "एक" beside "रुपये" becomes an amount.
  expectPass(money::process, {
                                 {"तीन दशमलव " + repeated("एक", 17) + " रुपये", "₹३." + ones},
                                 {"तीन दशमलव " + repeated("एक", 18) + " रुपये", "तीन दशमलव " + repeated("एक", 17) + " ₹१"},
                             });
}

// Every form of every unit and currency.
TEST(HindiPasses, EveryUnitAndCurrency) {
  // Here the unit mostly ends the text, unlike in the table test above, so matching a unit of
  // several words must not look past the last word. One row sets a decimal amount in the middle of
  // a sentence instead.
  expectPass(measure::process, {
      {"दो वर्गसेंटीमीटर", "२ cm²"}, {"दो वर्ग सेंटीमीटर", "२ cm²"}, {"दो क्यूबिकमिलीमीटर", "२ mm³"},
      {"दो क्यूबिक मिलीमीटर", "२ mm³"}, {"दो घन मिलीमीटर", "२ mm³"}, {"दो वर्ग माइक्रोमीटर", "२ µm²"},
      {"दो घन फीट", "२ ft³"}, {"दो घनफीट", "२ ft³"}, {"दो किलोमीटर प्रति घंटा", "२ km/h"},
      {"दो मील प्रति घंटा", "२ mi/h"}, {"दो मीट्रिक टन", "२ t"}, {"दो मिलीमीटर", "२ mm"},
      {"दो मिलिग्राम", "२ mg"}, {"दो माइक्रॉन", "२ µm"}, {"दो सेल्सियस", "२ °C"},
      {"दो डेसिग्राम", "२ dg"}, {"दो कैल्विन", "२ K"}, {"दो किलोमीटर", "२ km"},
      {"दो हेक्टेयर", "२ ha"}, {"दो ऐंपीयर", "२ A"}, {"दो गैलन", "२ gal"},
      {"दो महीने", "२ mo"}, {"दो महीना", "२ mo"}, {"दो दर्जन", "२ doz"},
      {"दो लीटर", "२ L"}, {"दो पिंट", "२ pt"}, {"दो ग्राम", "२ g"},
      {"दो इंच", "२ in"}, {"दो फुट", "२ ft"}, {"दो एकड़", "२ ac"},
      {"दो किग्रा", "२ kg"}, {"दो किलोग्राम", "२ kg"}, {"दो किलो", "२ kg"},
      {"वजन दो दशमलव पाँच किलोग्राम है", "वजन २.५ kg है"}, {"दो मीटर", "२ m"}, {"दो वर्ष", "२ yr"},
      {"दो घंटे", "२ h"}, {"दो घंटा", "२ h"},
  });
  // The currency is the last word, so the search for paise after it meets the end of the text at
  // once. "पैसे" on its own is a currency with the symbol "p", not a fraction of a rupee.
  expectPass(money::process, {
      {"दो अल्जीरियाई दिनार", "دج२"}, {"दो बेलारूसी रूबल", "br२"}, {"दो चीनी युआन", "元२"},
      {"दो आर्मेनियाई ड्राम", "֏२"}, {"दो अरूबान फ्लोरिन", "ƒ२"}, {"दो त्रिनिदाद और टोबैगो डॉलर", "tt$२"},
      {"दो तुर्की लिरा", "₺२"}, {"दो युगांडा शिलिंग", "ush२"}, {"दो यूक्रेनी ग्रिव्ना", "₴२"},
      {"दो वेनेजुएलन बोलिवार", "bs.२"}, {"दो साइप्रस पाउंड", "cyp२"}, {"दो बहरीन दिरहम", ".د.ب२"},
      {"दो अजरबैजानी मनात", "₼२"}, {"दो बुरुंडी फ्रैंक", "fbu२"}, {"दो कैमन आइलैंड्स डॉलर", "ci$२"},
      {"दो लिलांगेनी", "l२"}, {"दो बिटकॉइन", "₿२"}, {"दो वॉन", "₩२"},
      {"दो लीरा", "₺२"}, {"दो यूरो", "€२"}, {"दो डॉलर", "$२"},
      {"दो रुपये", "₹२"}, {"दो रुपए", "₹२"}, {"दो रुपिया", "₹२"},
      {"दो रुपेया", "₹२"}, {"दो पैसे", "p२"}, {"दो पैसा", "p२"},
  });
}

// A whole part, "दशमलव" and single digits. Both sides are needed, so a missing or unreadable one
// leaves the phrase in words.
TEST(HindiPasses, Decimal) {
  // Digits after the point are copied one by one, which keeps the zeros of "०.००७", and they stop
  // at the first word that is no single digit: "एक दस" gives ".१" and leaves "दस". Words used by
  // one decimal are not used again: in "एक दशमलव दो सौ दशमलव चार" the "दो" belongs to 1.2, so the
  // second whole part is "सौ" alone, 100. Of 65 hundreds the nearest 64 count, 64 x 100 = 6400,
  // and the first stays spoken.
  expectPass(decimal::process, {
                                   {"दो सौ पचास दशमलव पांच किलो", "२५०.५ किलो"},
                                   {"शून्य दशमलव शून्य शून्य सात", "०.००७"},
                                   {"साढ़े तीन दशमलव पांच", "३.५"},
                                   {"छह दशमलव छः छे", "६.६६"},
                                   {"दशमलव पांच", "दशमलव पांच"},
                                   {"तीन दशमलव", "तीन दशमलव"},
                                   {"तीन दशमलव किलो", "तीन दशमलव किलो"},
                                   {"तीन दशमलव दस", "तीन दशमलव दस"},
                                   {"तीन दशमलव एक दस", "३.१ दस"},
                                   // Only "या" joins the decimal to a later count's scale.
                                   {"दो दशमलव पाँच और तीन लाख", "२.५ और तीन लाख"},
                                   {"दो तीन दशमलव पांच", "दो तीन दशमलव पांच"},
                                   {"तीन, दशमलव पांच", "तीन, दशमलव पांच"},
                                   {"एक दशमलव दो दशमलव तीन", "१.२ दशमलव तीन"},
                                   {"एक दशमलव दो सौ दशमलव चार", "१.२ १००.४"},
                                   // The whole part reaches back at most kMaxRunWords words.
                                   {repeated("सौ", 65) + " दशमलव पांच", "सौ ६४००.५"},
                               });
}

// The suffix has to be the end of the number word itself. A bare "वां" is exactly nine bytes, and
// the pass wants more than that, so there is a stem to read. A comma after the suffix changes the
// last nine bytes and prevents the match.
TEST(HindiPasses, Ordinal) {
  // The farthest start is tried first and then shortened: "तीन बीस" is no number, so the pass
  // moves on to "बीस" and writes "तीन २०वां". After "अठाहरवीं" at index 2 the floor is 3, so
  // "सौवां" sees only its own stem and gives 100. In the last row the ordinal is word 12 and the
  // search reaches back to word 2, "निन्यानवे", which leaves "नौ सौ" outside the number.
  expectPass(ordinal::process, {
                                   {"बीसवीं सदी", "२०वीं सदी"},
                                   {"एक सौ पांचवें", "१०५वें"},
                                   {"दो हजार बीसवां साल", "२०२०वां साल"},
                                   {"सौवां", "१००वां"},
                                   {"लाखवां", "१०००००वां"},
                                   {"तीन बीसवां", "तीन २०वां"},
                                   {"पांचवां", "५वां"},
                                   {"मैं पांचवीं", "मैं ५वीं"},
                                   {"अठाहरवीं", "१८वीं"},
                                   {"शून्यवां", "०वां"},
                                   {"वां", "वां"}, {"सौ वां", "सौ वां"}, {"पांच वीं", "पांच वीं"},
                                   {"पहला", "पहला"},
                                   {"पांचवां,", "पांचवां,"},
                                   // The second ordinal's words never reach into the first's piece.
                                   {"दो हजार अठाहरवीं सौवां", "२०१८वीं १००वां"},
                                   {"नौ सौ निन्यानवे अरब तीन करोड़ चार लाख पांच हजार छह सौ सातवां", "नौ सौ ९९०३०४०५६०७वां"},  // ten words back
                               });
}

// Fractions said with "बटा", mixed numbers with "सही", quarters and thirds, and half words, which
// stay spoken in several contexts of time or scale.
TEST(HindiPasses, Fraction) {
  // Half words depend on what follows. At the end of the text "साढ़े तीन" is the mixed number "३
  // १/२", but before "किलो" a value such as 2 + 1/4 is written as the decimal "२.२५". "पौने" takes
  // a quarter away, so "पौने एक" is "० ३/४", and with "शून्य" there is nothing to take it from.
  // With 12 hundreds before "सही" the first word is too far away; starting from the second gives
  // 11 x 100 = 1100.
  expectPass(fraction::process, {
                                    {"तीन बटा चार", "३/४"},
                                    // "सही" is looked for at most kSearch words on.
                                    {repeated("सौ", 11) + " सही एक बटा दो", "११०० १/२"},
                                    {repeated("सौ", 12) + " सही एक बटा दो", "सौ ११०० १/२"},
                                    {"डेढ़ बजकर", "डेढ़ बजकर"}, {"डेढ़ बजके", "डेढ़ बजके"}, {"ढाई घंटा", "ढाई घंटा"},
                                    {"ढाई घंटे", "ढाई घंटे"}, {"ढाई बजे", "ढाई बजे"}, {"ढाई घर", "२.५ घर"},
                                    {"दो सही तीन बटा चार", "२ ३/४"},
                                    {"दो सौ सही एक बटा दो", "२०० १/२"},
                                    {"एक सौ बटा दो", "१००/२"},
                                    {"दो बटा तीन सौ", "२/३००"},
                                    {"डेढ़ सौ बटा दो", "१५०/२"},
                                    {"एक बटा दो बटा तीन", "१/२ बटा तीन"},
                                    {"बटा", "बटा"},
                                    {"एक बटा", "एक बटा"},
                                    {"बटा चार", "बटा चार"},
                                    {"सौ बटा", "सौ बटा"},
                                    {"दो सही", "दो सही"},
                                    {"दो सही एक", "दो सही एक"},
                                    {"एक बटा डेढ़", "एक बटा १ १/२"},
                                    {"तीन चौथाई", "३/४"},
                                    {"दो तिहाई", "२/३"},
                                    {"तीन चौथाई हिस्सा गया", "३/४ हिस्सा गया"},
                                    {"दो तिहाई लोग", "२/३ लोग"},
                                    {"सौ चौथाई", "सौ चौथाई"},
                                    {"सवा दो किलो", "२.२५ किलो"},
                                    {"साढ़े तीन", "३ १/२"},
                                    {"पौने तीन", "२ ३/४"},
                                    {"पौने एक", "० ३/४"},
                                    {"पौने शून्य", "पौने शून्य"},
                                    {"साढ़े किलो", "१/२ किलो"},
                                    {"सवा दो तीन", "१/४ दो तीन"},
                                    {"सवा", "१ १/४"},
                                    {"साढ़े तीन सौ", "साढ़े तीन सौ"},
                                    {"सवा सौ", "सवा सौ"},
                                    {"डेढ़ सौ", "डेढ़ सौ"},
                                    {"सवा बजे", "सवा बजे"},
                                    {"पौना घंटा", "पौना घंटा"},
                                    {"ढाई बजे", "ढाई बजे"},
                                    {"डेढ़ घंटे", "डेढ़ घंटे"},
                                    {"पौने दो बजे", "१ ३/४ बजे"},
                                    {"डेढ़ किलो आटा", "१.५ किलो आटा"},
                                    {"डेढ़ डेढ़", "डेढ़ १ १/२"},
                                    {"ढाई", "२ १/२"},
                                    {"आधा आधा", "१/२ १/२"},
                                    {"आधा, पाव", "आधा, १/४"},
                                    // The denominator takes at most kMaxRunWords words: 32 times
                                    // "एक सौ" is 3200, one word more is no number.
                                    {"एक बटा " + repeated("एक सौ", 32), "१/३२००"},
                                    {"एक बटा " + repeated("एक सौ", 32) + " एक", "१/३२०० एक"},
                                });
}

// Digit tokens are joined into one number, either after a plus sign with a country code or as a
// bare run that is long enough.
TEST(HindiPasses, Telephone) {
  // A bare run needs at least four digits, so "९ ८ ७" stays and "९ ८ ७ ६" joins. After a plus the
  // first two digits are set apart, and something must follow them: "+ ९ १" is left alone. In
  // UTF-8 the digits run from E0 A5 A6 to E0 A5 AF. "प" is E0 A4 AA, with a digit's last byte but
  // another middle one, while U+0965 and U+0970 end in A5 and B0, just outside the range. Checking
  // fewer bytes would let them in.
  expectPass(telephone::process, {
                                     {"+ ९१ ९८७६५ ४३२१०", "+९१ ९८७६५४३२१०"},
                                     {"प्लस ९१ ९८७६५४३२१०", "+९१ ९८७६५४३२१०"},
                                     {"plus ९ १ ९ ८", "+९१ ९८"},
                                     {"+ १२३", "+ १२३"},
                                     {"+ ९ १", "+ ९ १"},
                                     {"+ one two", "+ one two"},
                                     {"+९१ ९८७", "+९१ ९८७"},
                                     {"९ ८ ७", "९ ८ ७"},
                                     {"९ ८ ७ ६", "९८७६"},
                                     // Each byte of a digit checked: letters whose last byte is a
                                     // digit's (प फ ब भ) and a danda in the digits' block.
                                     {"प फ ब भ", "प फ ब भ"},
                                     {"९ ८ । ७", "९ ८ । ७"},
                                     {"२०२०", "२०२०"},
                                     {"१२ ३४ किलो", "१२३४ किलो"},
                                     {"zero one two three four five six seven eight nine", "०१२३४५६७८९"},
                                     {"मेरा नंबर nine eight seven six है", "मेरा नंबर ९८७६ है"},
                                     {"one two three", "one two three"},
                                     {"One two three four", "One two three four"},
                                     {"९८७६५ four three two", "९८७६५ four three two"},
                                     {"12 34", "12 34"},
                                     // A token is digits only, whole: the signs on either side of the
                                     // block's digits (॥ U+0965, ॰ U+0970), a digit cut short, a mark.
                                     {"९ ८ ७ \u0965", "९ ८ ७ \u0965"}, {"९ ८ ७ \u0970", "९ ८ ७ \u0970"},
                                     {"९ ८ ७ ६\xE0\xA5", "९ ८ ७ ६\xE0\xA5"}, {"९ ८ ७ ६,", "९ ८ ७ ६,"},
                                     {"९ ८ ७ ६a", "९ ८ ७ ६a"}, {"० ९ ० ९", "०९०९"},
                                 });
}

// Numbers around a dash or slash, as signs or as the words "हाइफन" and "बटा", are pulled together
// without spaces. With digits missing on either side, the text stays.
TEST(HindiPasses, Address) {
  // A sign changes how neighbouring digits are read: "१२ ३४" stays two numbers, but in "१२ ३४ -
  // ५६" the tokens before the dash merge into "१२३४". A comma may close the last number, as in
  // "१२-३४, दिल्ली", yet after the first number it separates the two sides, and inside a token, as
  // in "३४,५", it prevents the join. ASCII digits are not taken.
  expectPass(address::process, {
                                   {"मकान नंबर १२ - ३४", "मकान नंबर १२-३४"},
                                   {"१२ / ३४", "१२/३४"},
                                   {"१२ बटा ३४", "१२/३४"},
                                   {"१२ हाइफन ३४", "१२-३४"},
                                   {"१२ हाइफ़न ३४", "१२-३४"},
                                   {"१२ - ३४ - ५६", "१२-३४-५६"},
                                   {"१२ - ३४ / ५६", "१२-३४/५६"},
                                   // Side by side without a dash or slash: two numbers.
                                   {"१२ ३४", "१२ ३४"}, {"२ १ से", "२ १ से"}, {"१२ ३४ - ५६", "१२३४-५६"},
                                   {"२ ३४,", "२ ३४,"},
                                   {"१२ - ३४, दिल्ली", "१२-३४, दिल्ली"},
                                   {"१२, ३४", "१२, ३४"},
                                   {"१२, - ३४", "१२, - ३४"},
                                   {"१२ -", "१२ -"},
                                   {"- ३४", "- ३४"},
                                   {"१२ - abc", "१२ - abc"},
                                   {"१२ बटा", "१२ बटा"},
                                   {"१२ - ,", "१२ - ,"},
                                   {"१२ - ३४,५", "१२ - ३४,५"},
                                   {"12 - 34", "12 - 34"},
                                   {"१२-३४", "१२-३४"},
                               });
}

}  // namespace
}  // namespace textnorm::itn::hi
