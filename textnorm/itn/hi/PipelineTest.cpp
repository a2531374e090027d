#include "textnorm/itn/hi/Pipeline.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

// "ग़" and "ज़" precomposed (U+095A, U+095B) and decomposed (base letter, U+093C).
const std::string kGhaPre = "\u095A", kZaPre = "\u095B";
const std::string kGhaDec = "\u0917\u093C", kZaDec = "\u091C\u093C";

TEST(HindiPipeline, NuktaLettersComeBackAsTheyCame) {
  const struct {
    std::string text, written;
  } cases[] = {
      // Precomposed only: read decomposed ("हज़ार" is a scale word), given back precomposed.
      {kGhaPre + "ल दो ह" + kZaPre + "ार", kGhaPre + "ल २०००"},
      {kGhaDec + "ल दो ह" + kZaDec + "ार", kGhaDec + "ल २०००"},
      // Both forms: decomposed.
      {kGhaPre + "ल दो ह" + kZaDec + "ार", kGhaDec + "ल २०००"},
      {"दो ह" + kZaPre + "ार " + kZaDec, "२००० " + kZaDec},
      // A base letter with no nukta after it stays that letter.
      {kGhaPre + "ल गाना", kGhaPre + "ल गाना"}, {kGhaPre + "ग", kGhaPre + "ग"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_hi(c.text), c.written) << c.text;
  // Every precomposed nukta letter and its decomposed form: alone it comes back as it came,
  // beside a decomposed one it is decomposed. The signs just outside the letters' block stay.
  const std::pair<const char*, const char*> letters[] = {
      {"\u0958", "\u0915\u093C"}, {"\u0959", "\u0916\u093C"}, {"\u095A", "\u0917\u093C"}, {"\u095B", "\u091C\u093C"},
      {"\u095C", "\u0921\u093C"}, {"\u095D", "\u0922\u093C"}, {"\u095E", "\u092B\u093C"}, {"\u095F", "\u092F\u093C"},
  };
  for (const auto& [precomposed, decomposed] : letters) {
    const std::string pre = precomposed, dec = decomposed;
    EXPECT_EQ(normalize_hi(pre + "ल " + pre), pre + "ल " + pre) << pre;
    EXPECT_EQ(normalize_hi(pre + "ल " + kZaDec), dec + "ल " + kZaDec) << pre;
    EXPECT_EQ(normalize_hi(dec + "ल"), dec + "ल") << pre;
  }
  for (const std::string sign : {"\u0957", "\u0960"}) {
    EXPECT_EQ(normalize_hi(sign + " " + kZaPre), sign + " " + kZaPre);
    EXPECT_EQ(normalize_hi(sign + " " + kZaDec), sign + " " + kZaDec);
  }
}

TEST(HindiPipeline, PassesRunInOrderOnEachOthersOutput) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"घर   में", "घर में"},
      {"डॉक्टर के पास दो सौ पचास रुपये पचास पैसे हैं", "डॉक्टर के पास ₹२५०.५० हैं"},
      {"पंद्रह अगस्त उन्नीस सौ सैंतालीस को पांच बजकर दस मिनट पर", "१५ अगस्त, १९४७ को ५:१० पर"},
      {"साढ़े तीन किलोमीटर और तीन बटा चार", "३.५ km और ३/४"},
      {"बीसवीं सदी में तीन दशमलव एक चार", "२०वीं सदी में ३.१४"},
      // The cardinal pass writes each digit word alone; the telephone pass joins them.
      {"मेरा नंबर नौ आठ सात छह है", "मेरा नंबर ९८७६ है"},
      {"प्लस नौ एक नौ आठ सात छह", "+९१ ९८७६"},
      {"मकान नंबर बारह हाइफन चौंतीस", "मकान नंबर १२-३४"},
      {"मैच दो एक से खत्म हुआ", "मैच २ १ से खत्म हुआ"}, {"दो तीन लोग आए", "दो तीन लोग आए"},
      {"वजन दो दशमलव पाँच किलोग्राम है", "वजन २.५ kg है"},
      // A number from ten to ninety-nine after the decimal word is its two digits.
      {"दो दशमलव पंद्रह मीटर", "२.१५ m"},
      {"ब्याज तीन दशमलव चालीस प्रतिशत है", "ब्याज ३.४० प्रतिशत है"},
      {"कीमत दो दशमलव निन्यानवे रुपये", "कीमत ₹२.९९"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_hi(c.text), c.written) << c.text;
}

TEST(HindiPipeline, ATextOfScaleWordsCostsNoStack) {
  std::string text;
  for (int k = 0; k < 100000; ++k) text += "सौ ";
  // Said again and again, scale words say no number: they stay words.
  const std::string written = normalize_hi(text);
  EXPECT_TRUE(written == text.substr(0, text.size() - 1)) << written.size();
}

using Pair = std::pair<const char*, const char*>;

// Each form, said inside each frame (the words before and after it), is written as given there.
template <std::size_t Frames, std::size_t Forms>
void expectInEveryFrame(const Pair (&frames)[Frames], const Pair (&forms)[Forms]) {
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_hi(text), std::string(before) + written + after) << text;
    }
  }
}

// The idioms that say numbers side by side stay words through every pass, in every frame, while
// an amount with its currency is read ("नौ दो ग्यारह रुपये" keeps the idiom's first words).
TEST(HindiPipeline, IdiomsOfNumbersSideBySide) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"चोर ", " हो गया"}, {"आपका ", " शुक्रिया"}, {"वह ", " है।"}};
  const std::pair<const char*, const char*> forms[] = {
      {"नौ दो ग्यारह", "नौ दो ग्यारह"}, {"लाख लाख", "लाख लाख"}, {"एक और एक ग्यारह", "एक और एक ग्यारह"},
      {"दो-चार बातें", "दो-चार बातें"}, {"छक्के छूटना", "छक्के छूटना"}, {"दस ग्यारह बारह", "दस ग्यारह बारह"},
      {"नौ दो ग्यारह रुपये", "नौ दो ₹११"}, {"दो सौ पचास रुपये", "₹२५०"}, {"नौ आठ सात छह पांच", "९८७६५"},
      {"एक एक करके", "एक एक करके"}, {"दो दो बार", "दो दो बार"}, {"नौ नौ आठ सात छह", "९९८७६"},
  };
  expectInEveryFrame(frames, forms);
}

// Two number words side by side before a word they count say an approximate count, or "each"
// when one word is said twice: neither a time nor a sum, so they stay words, whatever pass
// would read them (the time's bare pair, an amount, a measure, digits). Before a word that
// counts nothing the pair is still a time or digits, and one number before a noun is a count.
TEST(HindiPipeline, PairsThatCountApproximatelyOrEach) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"वहाँ ", " थे"}, {"मैंने ", " दिए।"}};
  const std::pair<const char*, const char*> forms[] = {
      {"दस बारह लोग", "दस बारह लोग"},       {"दो तीन लोग", "दो तीन लोग"},       {"बीस पच्चीस किताबें", "बीस पच्चीस किताबें"},
      {"दस बारह रुपये", "दस बारह रुपये"},   {"दो तीन किलो", "दो तीन किलो"},     {"दस बारह सौ रुपये", "दस बारह सौ रुपये"},
      {"सौ सौ रुपये", "सौ सौ रुपये"},       {"दो दो रुपये", "दो दो रुपये"},     {"हज़ार हज़ार रुपये", "हज़ार हज़ार रुपये"},
      {"पाँच पाँच किलो", "पाँच पाँच किलो"}, {"दस दस लोग", "दस दस लोग"},       {"बारह दस लोग", "बारह दस लोग"},
      {"पांच तीस को", "५:३० को"},           {"दस बारह तक", "१०:१२ तक"},         {"दो एक से", "२ १ से"},
      {"दस लोग", "१० लोग"},                 {"सौ रुपये", "₹१००"},               {"दो सौ रुपये", "₹२००"},
      {"दस रुपयों का नोट", "₹१० का नोट"},   {"सौ रुपयों में", "₹१०० में"},       {"सौ रुपया", "१०० रुपया"},
      {"पाँच किलो", "५ kg"},               {"तीन चार पाँच लोग", "३ ४ ५ लोग"},
  };
  expectInEveryFrame(frames, forms);
}

// The number words of a saying say no count: they stay words in every frame, with the words
// around them still read, while the same number before a noun it counts is written.
TEST(HindiPipeline, SayingsKeepTheirNumberWords) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"उसने दो बार ", " दिए"}, {"वह ", " से पाँच रुपये लाया।"}, {"", "।"}, {"", ", फिर"}, {"क्या ", "?"}};
  const std::pair<const char*, const char*> around[] = {{"", ""},   {"उसने २ बार ", " दिए"}, {"वह ", " से ₹५ लाया।"},
                                                        {"", "।"}, {"", ", फिर"},          {"क्या ", "?"}};
  const std::pair<const char*, const char*> forms[] = {
      {"चार चाँद लगा", "चार चाँद लगा"},     {"चार चांद", "चार चांद"},           {"सात समुंदर पार", "सात समुंदर पार"},
      {"सात समंदर", "सात समंदर"},           {"छत्तीस का आंकड़ा", "छत्तीस का आंकड़ा"}, {"छत्तीस का आँकड़ा", "छत्तीस का आँकड़ा"}, {"चार दिन की चाँदनी", "चार दिन की चाँदनी"},
      {"एक अनार सौ बीमार", "एक अनार सौ बीमार"}, {"एक तीर से दो शिकार", "एक तीर से दो शिकार"},
      {"तीन में न तेरह में", "तीन में न तेरह में"}, {"दो और दो पाँच", "दो और दो पाँच"}, {"सात फेरे", "सात फेरे"},
      {"चार किताबें", "४ किताबें"},          {"सात दिन", "७ दिन"},               {"चार दिन की छुट्टी", "४ दिन की छुट्टी"},
      {"छत्तीस का", "३६ का"},          {"उन्नीस बीस का फर्क", "उन्नीस बीस का फर्क"}, {"तीन तेरह", "तीन तेरह"},
      {"उन्नीस बीस को", "१९:२० को"},
      {"लाख टके की बात", "लाख टके की बात"},   {"लाख टके का सवाल", "लाख टके का सवाल"}, {"सौ टके की बात", "सौ टके की बात"},
      {"सौ टके सच", "सौ टके सच"},             {"सोलह आने सच", "सोलह आने सच"},       {"सोलह आने सही", "सोलह आने सही"},
      {"दो कौड़ी का आदमी", "दो कौड़ी का आदमी"}, {"दो कौड़ी की बात", "दो कौड़ी की बात"},  {"नौ दिन चले अढ़ाई कोस", "नौ दिन चले अढ़ाई कोस"},
      {"लाख लोग", "१००००० लोग"},              {"सौ टके", "१०० टके"},                {"सोलह आने", "१६ आने"},
      {"नौ दिन चले", "९ दिन चले"},
      {"सात जन्मों का साथ", "सात जन्मों का साथ"}, {"सात जनम", "सात जनम"}, {"दो दिन की चाँदनी", "दो दिन की चाँदनी"},
      {"दो दिन की चांदनी", "दो दिन की चांदनी"}, {"लाख कोशिश करने पर भी", "लाख कोशिश करने पर भी"},
      {"लाख कोशिशें कीं", "लाख कोशिशें कीं"}, {"लाख कोशिशों के बाद", "लाख कोशिशों के बाद"},
      {"सात दिन की छुट्टी", "७ दिन की छुट्टी"}, {"दो दिन की", "२ दिन की"}, {"लाख रुपये", "₹१०००००"},
      {"सात समुद्र पार", "सात समुद्र पार"},   {"चार धाम की यात्रा", "चार धाम की यात्रा"}, {"दो टूक जवाब", "दो टूक जवाब"},
      {"एक पंथ दो काज", "एक पंथ दो काज"},     {"सौ सुनार की", "सौ सुनार की"},       {"सौ बात की एक बात", "सौ बात की एक बात"},
      {"दो नावों पर पैर", "दो नावों पर पैर"}, {"दो नाव पर सवार", "दो नाव पर सवार"}, {"नौ सौ चूहे खाकर", "नौ सौ चूहे खाकर"},
      {"दो और दो पांच", "दो और दो पांच"},     {"एक म्यान में दो तलवारें", "एक म्यान में दो तलवारें"},
      {"एक हाथ से ताली नहीं बजती", "एक हाथ से ताली नहीं बजती"}, {"एक ही थैली के चट्टे बट्टे", "एक ही थैली के चट्टे बट्टे"},
      {"एक से भले दो", "एक से भले दो"},       {"चार दिन की चांदनी", "चार दिन की चांदनी"}, {"दो कौड़ी के लोग", "दो कौड़ी के लोग"},
      {"एक बार की बात है", "एक बार की बात है"}, {"एक बार फिर आऊँगा", "एक बार फिर आऊँगा"}, {"एक बार आया", "एक बार आया"},
      {"दो बार फिर", "२ बार फिर"},              {"एक नंबर का झूठा", "एक नंबर का झूठा"}, {"एक नंबर की चीज़", "एक नंबर की चीज़"},
      {"एक नंबर के लोग", "एक नंबर के लोग"},     {"एक नंबर पर", "१ नंबर पर"},
      {"सौ टका सच", "सौ टका सच"},             {"सौ टका सही", "सौ टका सही"},         {"सौ टका", "१०० टका"},
      {"चार लोग क्या कहेंगे", "चार लोग क्या कहेंगे"}, {"चार लोग आए", "४ लोग आए"},
      {"सौ की सीधी बात", "सौ की सीधी बात"},   {"सौ की किताब", "१०० की किताब"},
      {"हज़ार बार कहा", "हज़ार बार कहा"},       {"हजार बार", "हजार बार"},             {"सौ बार कहा", "सौ बार कहा"},
      {"दो हज़ार बार", "२००० बार"},              {"हज़ार रुपये", "₹१०००"},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(frames[f].first) + form + frames[f].second;
      EXPECT_EQ(normalize_hi(text), std::string(around[f].first) + written + around[f].second) << text;
    }
  }
}

// The marks a word ends in close the sentence or the clause, not the expression before them: an
// amount, a measure, a clock time, a date... read up to them is written with the marks after it,
// in every frame. A bare scale word before a currency is an amount, as it is with "एक" before it.
TEST(HindiPipeline, MarksAfterAnExpressionFollowWhatIsWritten) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"उसने ", " फिर"}, {"कुल ", ""}};
  // Glued to the word or a word of its own.
  const char* const marks[] = {"", "।", ",", ".", "?", "!", ";", "?!", " ।", " ,", " ?"};
  const std::pair<const char*, const char*> scales[] = {
      {"सौ", "१००"}, {"हज़ार", "१०००"}, {"हजार", "१०००"}, {"लाख", "१०००००"}, {"करोड़", "१०००००००"}, {"अरब", "१०००००००००"}};
  const std::pair<const char*, const char*> currencies[] = {
      {"रुपये", "₹"}, {"रुपए", "₹"}, {"रुपिया", "₹"}, {"डॉलर", "$"}, {"यूरो", "€"}, {"पैसे", "p"}};
  const std::pair<const char*, const char*> forms[] = {
      {"पाँच किलो", "५ kg"},
      {"साढ़े तीन किलोमीटर", "३.५ km"},
      {"पांच बजे", "५:००"},
      {"पांच बजकर दस मिनट", "५:१०"},
      {"पंद्रह अगस्त उन्नीस सौ सैंतालीस", "१५ अगस्त, १९४७"},
      {"तीन बटा चार", "३/४"},
      {"बीसवीं", "२०वीं"},
      {"तीन दशमलव एक चार", "३.१४"},
      {"नौ आठ सात छह", "९८७६"},
      {"बारह हाइफन चौंतीस", "१२-३४"},
      {"दो सौ पचास रुपये पचास पैसे", "₹२५०.५०"},
      {"दस रुपये और पचास पैसे", "₹१०.५०"},
      {"दस", "१०"},
      {"आधा", "१/२"},
  };
  for (const auto& [before, after] : frames) {
    for (const std::string mark : marks) {
      const auto expect = [&](const std::string& form, const std::string& written) {
        const std::string text = before + form + mark + after;
        EXPECT_EQ(normalize_hi(text), before + written + mark + after) << text;
      };
      for (const auto& [scale, value] : scales) {
        for (const auto& [currency, symbol] : currencies) {
          for (const std::string one : {"", "एक "}) expect(one + scale + " " + currency, symbol + std::string(value));
        }
      }
      for (const auto& [form, written] : forms) expect(form, written);
    }
  }
}

// Two amounts joined by से (a range) or या before one currency both count in it, whatever mark
// follows: "₹१०-२०", "$१० या $२०". A range claims the number that opens it, so a दो before it
// stays the verb.
TEST(HindiPipeline, AmountsJoinedBeforeOneCurrencyBothTakeIt) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कीमत ", " है"}, {"उसने ", " दिए"}};
  const char* const marks[] = {"", "।", ","};
  const std::pair<const char*, const char*> firsts[] = {
      {"दस", "१०"}, {"दो सौ", "२००"}, {"डेढ़ सौ", "१५०"}, {"तीन दशमलव पाँच", "३.५"}, {"लाख", "१०००००"}};
  const std::pair<const char*, const char*> seconds[] = {{"बीस", "२०"}, {"तीन सौ", "३००"}, {"दो लाख", "२०००००"}};
  const std::pair<const char*, const char*> currencies[] = {{"रुपये", "₹"}, {"डॉलर", "$"}, {"यूरो", "€"}, {"पैसे", "p"}};
  const auto expect = [](const std::string& text, const std::string& written) { EXPECT_EQ(normalize_hi(text), written) << text; };
  for (const std::string mark : marks) {
    for (const auto& [first, a] : firsts) {
      for (const auto& [second, b] : seconds) {
        for (const auto& [currency, symbol] : currencies) {
          const std::string said = std::string(second) + " " + currency + mark;
          const std::string sym = symbol;
          for (const auto& [before, after] : frames) {
            expect(before + std::string(first) + " से " + said + after, before + sym + a + "-" + b + mark + after);
            expect(before + std::string(first) + " या " + said + after, before + sym + a + " या " + sym + b + mark + after);
          }
          // Before a scale word दो counts it ("दो लाख").
          if (std::string(first) != "लाख") expect("मुझे पानी दो " + std::string(first) + " से " + said, "मुझे पानी दो " + sym + a + "-" + b + mark);
        }
      }
    }
    // Without a currency after them, or with other words between, each number stands alone.
    expect(std::string("दस से बीस") + mark, std::string("१०-२०") + mark);
    expect(std::string("दस से बीस लोग") + mark, std::string("१०-२० लोग") + mark);
    expect(std::string("घर से दस रुपये") + mark, std::string("घर से ₹१०") + mark);
    expect(std::string("दस या बीस") + mark, std::string("१० या २०") + mark);
    expect(std::string("दस रुपये या बीस रुपये") + mark, std::string("₹१० या ₹२०") + mark);
    expect(std::string("दस लोग या बीस रुपये") + mark, std::string("१० लोग या ₹२०") + mark);
  }
}

// Brackets and quote marks around an expression are no part of its words: it is read inside them
// as it is alone, and they stand around what is written, before any mark after them. They part
// its words from the words outside.
TEST(HindiPipeline, BracketsAndQuoteMarksStandAroundWhatIsWritten) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कीमत ", " है।"}, {"उसने कहा ", ", फिर"}};
  const std::pair<const char*, const char*> pairs[] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"“", "”"}, {"‘", "’"},
                                                       {"\"", "\""}, {"'", "'"}, {"«", "»"}, {"((", "))"}, {"(“", "”)"}};
  const std::pair<const char*, const char*> forms[] = {
      {"पाँच सौ रुपये", "₹५००"},        {"दस रुपये", "₹१०"},             {"दस से बीस रुपये", "₹१०-२०"},
      {"पाँच किलो", "५ kg"},            {"साढ़े तीन किलोमीटर", "३.५ km"}, {"पाँच से दस किलो", "५-१० kg"},
      {"तीन बजे", "३:००"},              {"पांच बजकर दस मिनट", "५:१०"},   {"पंद्रह अगस्त", "१५ अगस्त"},
      {"पाँच सौ", "५००"},               {"दस", "१०"},                     {"तीन दशमलव एक चार", "३.१४"},
      {"बीसवीं सदी", "२०वीं सदी"},      {"तीन बटा चार", "३/४"},          {"नौ आठ सात छह पाँच", "९८७६५"},
      {"एक साथ", "एक साथ"},             {"मुझे पानी दो", "मुझे पानी दो"}, {"नौ दो ग्यारह", "नौ दो ग्यारह"},
      {"सौ सुनार की, एक लोहार की", "सौ सुनार की, एक लोहार की"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [open, close] : pairs) {
      for (const std::string mark : {"", "।"}) {
        for (const auto& [form, written] : forms) {
          const std::string text = std::string(before) + open + form + close + mark + after;
          EXPECT_EQ(normalize_hi(text), std::string(before) + open + written + close + mark + after) << text;
        }
      }
    }
  }
  const std::pair<const char*, const char*> parted[] = {
      {"पाँच (सौ रुपये)", "५ (₹१००)"}, {"(पाँच) सौ रुपये", "(५) ₹१००"}, {"दो “सौ”", "दो “१००”"},
      {"( पाँच सौ रुपये )", "( ₹५०० )"}, {"(दो)", "(दो)"}};
  for (const auto& [text, written] : parted) EXPECT_EQ(normalize_hi(text), written) << text;
}

// An amount said below the count before the scale that closes the amount after it counts in that
// scale too ("दो से तीन सौ" is 200 to 300); one said at or above it, or before an amount no scale
// closes, is its own.
TEST(HindiPipeline, AJoinedAmountBelowTheLastOnesLeadTakesItsScale) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"उसे ", " दो"}, {"कुल ", "।"}};
  const struct {
    const char *first, *second, *a, *b;
  } amounts[] = {
      {"दो", "तीन सौ", "२००", "३००"},          {"एक", "दो लाख", "१०००००", "२०००००"},
      {"डेढ़", "दो लाख", "१५००००", "२०००००"},   {"दस", "बीस हज़ार", "१००००", "२००००"},
      {"पाँच", "दस करोड़", "५०००००००", "१००००००००"}, {"साढ़े तीन", "चार हज़ार", "३५००", "४०००"},
      {"दस", "पाँच सौ", "१०", "५००"},          {"तीन", "तीन सौ", "३", "३००"},
      {"दो", "तीन सौ पचास", "२", "३५०"},       {"दो सौ", "तीन सौ", "२००", "३००"},
      // A later count led by a half word closes its scale the same way, up to its own value.
      {"दो", "ढाई लाख", "२०००००", "२५००००"},   {"एक", "डेढ़ लाख", "१०००००", "१५००००"},
      {"दो", "सवा दो हज़ार", "२०००", "२२५०"}, {"दो", "पौने तीन सौ", "२००", "२७५"},
      {"तीन", "साढ़े तीन करोड़", "३०००००००", "३५००००००"}, {"तीन", "ढाई लाख", "३", "२५००००"},
      {"ढाई", "तीन लाख", "२५००००", "३०००००"},
      // A decimal below the lead takes the scale too; a share of one is written in hundredths.
      {"दो दशमलव पाँच", "तीन लाख", "२५००००", "३०००००"}, {"दो दशमलव नौ", "तीन लाख", "२९००००", "३०००००"},
      {"तीन दशमलव पाँच", "तीन लाख", "३.५", "३०००००"},     {"एक दशमलव दो पाँच", "दो हज़ार", "१२५०", "२०००"},
      {"शून्य दशमलव पाँच", "एक लाख", "५००००", "१०००००"},
      {"साढ़े तीन", "चार", "३.५०", "४"},                 {"पौने तीन", "चार", "२.७५", "४"},
      {"डेढ़", "दो", "१.५०", "२"},
  };
  const std::pair<const char*, const char*> currencies[] = {{"रुपये", "₹"}, {"डॉलर", "$"}};
  for (const auto& [before, after] : frames) {
    for (const auto& amount : amounts) {
      for (const auto& [currency, symbol] : currencies) {
        const std::string b = std::string(before), sym = symbol, tail = std::string(" ") + amount.second + " " + currency + after;
        EXPECT_EQ(normalize_hi(b + amount.first + " से" + tail), b + sym + amount.a + "-" + amount.b + after) << amount.first;
        EXPECT_EQ(normalize_hi(b + amount.first + " या" + tail), b + sym + amount.a + " या " + sym + amount.b + after) << amount.first;
      }
    }
  }
}

// Plain counts joined by "या" or "से" share the scale of the later count the same way.
TEST(HindiPipeline, AJoinedCountBelowTheLastOnesLeadTakesItsScale) {
  const std::pair<const char*, const char*> frames[] = {{"", " लोग"}, {"मेरे ", " दोस्त आए"}, {"", "।"}};
  const struct {
    const char *first, *second, *a, *b;
  } counts[] = {
      {"पाँच", "छह सौ", "५००", "६००"},       {"दो", "तीन हज़ार", "२०००", "३०००"}, {"एक", "दो लाख", "१०००००", "२०००००"},
      {"दस", "पाँच सौ", "१०", "५००"},         {"पाँच", "छह सौ पचास", "५", "६५०"}, {"एक", "दो", "१", "२"},
      {"दो", "ढाई लाख", "२०००००", "२५००००"}, {"दो", "सवा दो सौ", "२००", "२२५"},  {"पाँच", "साढ़े पाँच हज़ार", "५०००", "५५००"},
      {"एक", "पौने दो लाख", "१०००००", "१७५०००"}, {"तीन", "ढाई सौ", "३", "२५०"},
      // A decimal below the lead too.
      {"दो दशमलव पाँच", "तीन लाख", "२५००००", "३०००००"}, {"एक दशमलव पाँच", "दो हज़ार", "१५००", "२०००"},
      {"तीन दशमलव पाँच", "तीन लाख", "३.५", "३०००००"},   {"दो दशमलव पाँच", "तीन", "२.५", "३"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& c : counts) {
      const std::string b = before, tail = std::string(" ") + c.second + after;
      EXPECT_EQ(normalize_hi(b + c.first + " या" + tail), b + c.a + " या " + c.b + after) << c.first;
      EXPECT_EQ(normalize_hi(b + c.first + " से" + tail), b + c.a + "-" + c.b + after) << c.first;
    }
  }
  // A mark parts them.
  EXPECT_EQ(normalize_hi("पाँच या, छह सौ लोग"), "५ या, ६०० लोग");
  EXPECT_EQ(normalize_hi("पाँच, या छह सौ लोग"), "५, या ६०० लोग");
}

// A side of a range keeps its share of one or its digits after the point, and a decimal below the
// later side's lead takes its scale. Before a clock word a side said with a quarter or half is a
// clock time, as it is alone. An amount keeps its share too, in hundredths of its currency.
TEST(HindiPipeline, ARangeOrAnAmountKeepsItsShareAndItsDigits) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"दुकान ", " खुली है"}, {"वह ", "।"}, {"", ", फिर"}};
  const std::pair<const char*, const char*> forms[] = {
      {"साढ़े तीन से चार बजे तक", "३:३०-४ बजे तक"}, {"सवा दो से तीन बजे", "२:१५-३ बजे"},
      {"पौने पाँच से छह बजे", "४:४५-६ बजे"},         {"दो से साढ़े तीन बजे", "२-३:३० बजे"},
      {"डेढ़ से दो बजे", "१:३०-२ बजे"},              {"ढाई से तीन बजकर", "२:३०-३ बजकर"},
      {"साढ़े तीन से साढ़े चार बजे", "३:३०-४:३० बजे"}, {"तीन दशमलव पाँच से चार बजे", "३.५-४ बजे"},
      {"साढ़े तीन से चार", "३.५-४"},                  {"पाँच से साढ़े सात", "५-७.५"},
      {"सवा दो से तीन", "२.२५-३"},                    {"डेढ़ से दो", "१.५-२"},
      {"पौने तीन से चार", "२.७५-४"},                  {"तीन दशमलव पाँच से चार", "३.५-४"},
      {"दो दशमलव पाँच से तीन लाख", "२५००००-३०००००"}, {"दो दशमलव नौ से तीन लाख", "२९००००-३०००००"},
      {"तीन दशमलव पाँच से तीन लाख", "३.५-३०००००"},   {"एक दशमलव पाँच से दो हज़ार", "१५००-२०००"},
      {"दो दशमलव दो पाँच से तीन सौ", "२२५-३००"},      {"दो दशमलव पाँच से तीन", "२.५-३"},
      {"डेढ़ से दो लाख", "१५००००-२०००००"},           {"ढाई से तीन हज़ार", "२५००-३०००"},
      {"पौने दो से दो करोड़", "१७५०००००-२०००००००"},   {"पौने तीन से चार बजे", "२:४५-४ बजे"},
      {"पौने एक से दो बजे", "१२:४५-२ बजे"},           {"पौने एक से दो", "०.७५-२"},
      // Zero before a quantity said below or above it is where it is measured from.
      {"शून्य से दस डिग्री नीचे", "शून्य से १० डिग्री नीचे"}, {"शून्य से दस सेल्सियस ऊपर", "शून्य से १० °C ऊपर"},
      {"शून्य से दस नीचे", "शून्य से १० नीचे"},             {"शून्य से दस तक", "०-१० तक"},
      {"पाँच से दस डिग्री नीचे", "५-१० डिग्री नीचे"},       {"शून्य से पाँच किलो", "०-५ kg"},
      {"साढ़े तीन रुपये", "₹३.५०"},                   {"सवा दो डॉलर", "$२.२५"},
      {"पौने तीन यूरो", "€२.७५"},                     {"डेढ़ रुपये", "₹१.५०"},
      {"ढाई डॉलर", "$२.५०"},                          {"दो दशमलव पाँच लाख रुपये", "₹२५००००"},
      {"एक दशमलव दो तीन चार सौ डॉलर", "$१२३.४"},     {"दो दशमलव पाँच हज़ार किलोमीटर", "२५०० km"},
      // As before: whole sides, shares of a scale, a decimal said alone, clock times.
      {"तीन से चार बजे तक", "३-४ बजे तक"},           {"दस से बारह बजे", "१०-१२ बजे"},
      {"पाँच से छह सौ", "५००-६००"},                   {"साढ़े तीन से चार सौ", "३५०-४००"},
      {"साढ़े तीन सौ रुपये", "₹३५०"},                 {"दो दशमलव पाँच रुपये", "₹२.५"},
      {"दो दशमलव पाँच लाख", "२.५ लाख"},               {"साढ़े तीन बजे", "३:३०"},
      {"तीन बजे से साढ़े चार बजे तक", "३:०० से ४:३० तक"},
  };
  expectInEveryFrame(frames, forms);
}

// Two quantities joined by से before one unit are a range of it, whatever mark follows and
// whatever their shape: neither the clock nor the range of years reads their words first.
TEST(HindiPipeline, QuantitiesJoinedBeforeOneUnitAreARangeOfIt) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"वजन ", " है"}, {"पानी दो ", ""}};
  const char* const marks[] = {"", "।", ","};
  const struct {
    const char *low, *high, *written;
  } ranges[] = {
      {"पाँच", "दस", "५-१०"},         {"साढ़े तीन", "चार", "३.५-४"}, {"डेढ़", "दो", "१.५-२"},
      {"दो दशमलव पाँच", "तीन", "२.५-३"}, {"पाँच", "साढ़े सात", "५-७.५"}, {"सौ", "दो सौ", "१००-२००"},
      // Below the count before the second's scale, the first counts in it.
      {"दो", "तीन सौ", "२००-३००"},     {"डेढ़", "दो हज़ार", "१५००-२०००"}, {"दस", "पाँच सौ", "१०-५००"},
      {"दो", "ढाई हज़ार", "२०००-२५००"}, {"एक", "सवा सौ", "१००-१२५"},      {"तीन", "ढाई सौ", "३-२५०"},
      {"दो दशमलव पाँच", "तीन सौ", "२५०-३००"}, {"तीन दशमलव पाँच", "तीन सौ", "३.५-३००"},
  };
  const std::pair<const char*, const char*> units[] = {
      {"किलो", "kg"}, {"किलोमीटर", "km"}, {"मीटर", "m"}, {"घंटे", "h"}, {"घन फीट", "ft³"}, {"लीटर", "L"}};
  const auto expect = [](const std::string& text, const std::string& written) { EXPECT_EQ(normalize_hi(text), written) << text; };
  for (const std::string mark : marks) {
    for (const auto& [before, after] : frames) {
      for (const auto& range : ranges) {
        // Before a scale word दो counts it ("दो सौ").
        if (std::string(before) == "पानी दो " && std::string(range.low) == "सौ") continue;
        for (const auto& [unit, symbol] : units) {
          expect(before + std::string(range.low) + " से " + range.high + " " + unit + mark + after,
                 before + std::string(range.written) + " " + symbol + mark + after);
        }
      }
    }
    expect(std::string("दस से बीस लोग") + mark, std::string("१०-२० लोग") + mark);
    expect(std::string("घर से दस किलो") + mark, std::string("घर से १० kg") + mark);
    expect(std::string("दस किलो से बीस किलो") + mark, std::string("१० kg से २० kg") + mark);
    expect(std::string("साढ़े तीन से") + mark, std::string("३:३० से") + mark);
  }
}

// A saying stays a saying where a pause is written inside it: a mark at the end of a word of it
// or a word of marks alone between its words. Its halves, and the same number words before a
// noun they count, are still read where the saying is not said whole.
TEST(HindiPipeline, SayingsPartedByMarksKeepTheirNumberWords) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कहते हैं ", "।"}, {"", ", फिर"}};
  const char* const marks[] = {"", ",", "।", " -", " —", ", —"};
  // The halves of each saying, parted where a pause falls.
  const std::pair<const char*, const char*> sayings[] = {
      {"सौ सुनार की", "एक लोहार की"}, {"एक अनार", "सौ बीमार"},       {"एक पंथ", "दो काज"},
      {"नौ दिन चले", "अढ़ाई कोस"},    {"तीन में", "न तेरह में"},     {"नौ नकद", "न तेरह उधार"},
      {"एक चुप", "सौ सुख"},          {"नौ की लकड़ी", "नब्बे खर्च"},  {"सौ बात की", "एक बात"},
      {"दो और दो", "पाँच"},          {"एक तीर से", "दो शिकार"},      {"एक से बढ़कर", "एक"},
      {"एक तो करेला", "दूजा नीम चढ़ा"}, {"तीन तिगाड़ा", "काम बिगाड़ा"}, {"एक ही सिक्के के", "दो पहलू"},
  };
  for (const auto& [before, after] : frames) {
    for (const std::string mark : marks) {
      for (const auto& [first, second] : sayings) {
        const std::string text = before + (first + mark) + " " + second + after;
        EXPECT_EQ(normalize_hi(text), text) << text;
      }
    }
  }
  const std::pair<const char*, const char*> forms[] = {
      {"सातवें आसमान पर", "सातवें आसमान पर"},   {"ढाई दिन की बादशाहत", "ढाई दिन की बादशाहत"},
      {"ढाई आखर प्रेम का", "ढाई आखर प्रेम का"}, {"सोलह श्रृंगार", "सोलह श्रृंगार"},
      {"सोलह शृंगार", "सोलह शृंगार"},           {"एक न एक दिन", "एक न एक दिन"},
      {"तीन लोक से मथुरा न्यारी", "तीन लोक से मथुरा न्यारी"}, {"दो पाटों के बीच", "दो पाटों के बीच"},
      // Counts, and a half of a saying said with other words.
      {"सिर्फ एक लोहार की", "सिर्फ १ लोहार की"},             {"सौ सुनार की, एक लोहार आया", "सौ सुनार की, १ लोहार आया"},
      {"नौ किताबें", "९ किताबें"},               {"तेरह दिन", "१३ दिन"},
      {"सौ लोग", "१०० लोग"},                     {"दो पहलू", "२ पहलू"},
      {"नब्बे रुपये", "₹९०"},                    {"सोलह किताबें", "१६ किताबें"},
      {"तीन लोग", "३ लोग"},                      {"सातवें दिन", "७वें दिन"},
      {"सिर्फ एक अनार", "सिर्फ १ अनार"},          {"सिर्फ एक दिन", "सिर्फ १ दिन"},
      {"तीन में से एक", "३ में से १"},
      // A word between its halves parts a saying, a word of letters too.
      {"सिर्फ एक अनार OK सौ बीमार", "सिर्फ १ अनार OK १०० बीमार"}, {"सिर्फ एक अनार और सौ बीमार", "सिर्फ १ अनार और १०० बीमार"},
      // A count said before a saying's first number word takes it.
      {"एक सौ सुनार की, एक लोहार की", "१०० सुनार की, १ लोहार की"}, {"दो सौ टके सच", "२०० टके सच"},
      {"नौ, सात फेरे", "९, सात फेरे"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_hi(text), std::string(before) + written + after) << text;
    }
  }
}

// साढ़े and पौने before an hour and a unit count the unit: every spoken unit of the measure pass
// makes a measure there, never a clock time, as it does after सवा.
TEST(HindiPipeline, AQuarterOrAHalfBeforeAUnitIsAMeasure) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"मुझे ", " चाहिए"}, {"कुल ", " हुआ।"}};
  const std::pair<const char*, const char*> amounts[] = {{"साढ़े पांच", "५.५"}, {"पौने पांच", "४.७५"}, {"सवा पांच", "५.२५"}};
  const std::pair<const char*, const char*> units[] = {
      {"वर्गसेंटीमीटर", "cm²"}, {"वर्ग सेंटीमीटर", "cm²"}, {"क्यूबिकमिलीमीटर", "mm³"}, {"क्यूबिक मिलीमीटर", "mm³"},
      {"घन मिलीमीटर", "mm³"},   {"वर्ग माइक्रोमीटर", "µm²"}, {"घन फीट", "ft³"},          {"घनफीट", "ft³"},
      {"किलोमीटर प्रति घंटा", "km/h"}, {"मील प्रति घंटा", "mi/h"}, {"मीट्रिक टन", "t"},  {"मिलीमीटर", "mm"},
      {"मिलिग्राम", "mg"},      {"माइक्रॉन", "µm"},          {"सेल्सियस", "°C"},         {"डेसिग्राम", "dg"},
      {"कैल्विन", "K"},         {"किलोमीटर", "km"},          {"हेक्टेयर", "ha"},         {"ऐंपीयर", "A"},
      {"गैलन", "gal"},          {"महीने", "mo"},             {"महीना", "mo"},            {"दर्जन", "doz"},
      {"लीटर", "L"},            {"पिंट", "pt"},              {"ग्राम", "g"},             {"इंच", "in"},
      {"फुट", "ft"},            {"एकड़", "ac"},              {"किग्रा", "kg"},           {"किलोग्राम", "kg"},
      {"किलो", "kg"},           {"मीटर", "m"},               {"वर्ष", "yr"},             {"घंटे", "h"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [amount, number] : amounts) {
      for (const auto& [unit, symbol] : units) {
        const std::string text = std::string(before) + amount + " " + unit + after;
        EXPECT_EQ(normalize_hi(text), std::string(before) + number + " " + symbol + after) << text;
      }
    }
  }
}

// A square or a cube of any length, said in one word or two, and a count of minutes or seconds
// are measures, whatever shape the count has; minutes after a clock word or with seconds stay a
// time.
TEST(HindiPipeline, SquaresCubesAndDurationsAreMeasures) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कमरा ", " का है"}, {"बस ", " में।"}};
  const std::pair<const char*, const char*> amounts[] = {
      {"पाँच", "५"}, {"साढ़े तीन", "३.५"}, {"दो दशमलव पाँच", "२.५"}, {"सौ", "१००"}, {"पौने दो", "१.७५"}};
  const std::pair<const char*, const char*> units[] = {
      {"वर्ग मीटर", "m²"},       {"वर्गमीटर", "m²"},        {"वर्ग किलोमीटर", "km²"}, {"वर्ग फुट", "ft²"},
      {"वर्ग फीट", "ft²"},       {"वर्ग इंच", "in²"},       {"वर्ग मिलीमीटर", "mm²"}, {"वर्ग माइक्रॉन", "µm²"},
      {"वर्ग सेंटीमीटर", "cm²"}, {"घन मीटर", "m³"},         {"घनमीटर", "m³"},         {"घन सेंटीमीटर", "cm³"},
      {"क्यूबिक मीटर", "m³"},    {"क्यूबिक फुट", "ft³"},    {"घन इंच", "in³"},        {"घन किलोमीटर", "km³"},
      {"सेंटीमीटर", "cm"},       {"फीट", "ft"},             {"माइक्रोमीटर", "µm"},    {"मिनट", "min"},
      {"सेकंड", "s"},            {"सेकण्ड", "s"},
      // Feet with the nukta, decomposed and precomposed.
      {"फ\u093Cुट", "ft"},       {"फ\u093Cीट", "ft"},       {"\u095Eुट", "ft"},       {"\u095Eीट", "ft"},
      {"वर्ग फ\u093Cुट", "ft²"}, {"घन \u095Eीट", "ft³"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [amount, number] : amounts) {
      for (const auto& [unit, symbol] : units) {
        const std::string text = std::string(before) + amount + " " + unit + after;
        EXPECT_EQ(normalize_hi(text), std::string(before) + number + " " + symbol + after) << text;
      }
    }
    const std::pair<const char*, const char*> times[] = {
        {"पांच बजकर दस मिनट", "५:१०"}, {"दस मिनट बीस सेकंड", "००:१०:२०"}, {"दो घंटा तीस मिनट", "२:३०"},
        {"साढ़े पांच बजे", "५:३०"},    {"दो घंटे दस मिनट", "२ h १० min"}};
    for (const auto& [time, written] : times) {
      const std::string text = std::string(before) + time + after;
      EXPECT_EQ(normalize_hi(text), std::string(before) + written + after) << text;
    }
  }
}

// Before a word no count counts, "एक" is part of a fixed phrase and stays a word, whatever mark
// follows; the words around it are read as ever. Before a noun, or parted from the word by a
// mark, it counts.
TEST(HindiPipeline, OneBeforeAWordNoCountCountsStaysAWord) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"हम ", " चलेंगे"}, {"वे दो बार ", " आए"}, {"और ", " दस रुपये"}, {"क्या वे ", " हैं"}};
  const std::pair<const char*, const char*> around[] = {
      {"", ""}, {"हम ", " चलेंगे"}, {"वे २ बार ", " आए"}, {"और ", " ₹१०"}, {"क्या वे ", " हैं"}};
  const char* const marks[] = {"", "।", ",", "?", "!"};
  const char* const phrases[] = {
      "एक साथ", "एक दूसरे", "एक दूसरा", "एक दूसरी", "एक दूसरों", "एक तरफ\u093C", "एक तरफ", "एक ओर", "एक तरह से",
      "एक जैसा", "एक जैसे",  "एक जैसी",  "एक सा",    "एक सी",     "एक समान",       "एक दम",  "एक जुट",  "एक-दूसरे",
      "एक तरह का", "एक तरह की", "एक तरह के",
  };
  const std::pair<const char*, const char*> counts[] = {
      {"सिर्फ एक साथी", "सिर्फ १ साथी"}, {"सिर्फ एक किताब", "सिर्फ १ किताब"}, {"सिर्फ एक तरह", "सिर्फ १ तरह"}, {"एक सौ साथ", "१०० साथ"},
      {"एक, साथ", "१, साथ"}, {"एक — साथ", "१ — साथ"},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    for (const std::string mark : marks) {
      for (const std::string phrase : phrases) {
        const std::string text = frames[f].first + phrase + mark + frames[f].second;
        EXPECT_EQ(normalize_hi(text), around[f].first + phrase + mark + around[f].second) << text;
      }
      for (const auto& [said, written] : counts) {
        const std::string text = frames[f].first + std::string(said) + mark + frames[f].second;
        EXPECT_EQ(normalize_hi(text), around[f].first + std::string(written) + mark + around[f].second) << text;
      }
    }
  }
  // Such a phrase is no number context: "दो" before it stays a word (the verb, or a two no number
  // word stands beside), while a number word that is no common word is read.
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    for (const std::string phrase : phrases) {
      const std::string before = frames[f].first, after = frames[f].second, writtenBefore = around[f].first, writtenAfter = around[f].second;
      EXPECT_EQ(normalize_hi(before + "दो " + phrase + after), writtenBefore + "दो " + phrase + writtenAfter) << phrase;
      EXPECT_EQ(normalize_hi(before + "पाँच " + phrase + after), writtenBefore + "५ " + phrase + writtenAfter) << phrase;
    }
  }
  // After a scale word "एक" closes the count; the phrase's words after it are read on their own.
  EXPECT_EQ(normalize_hi("सौ एक साथ"), "१०१ साथ");
  EXPECT_EQ(normalize_hi("एक साथ दो काम"), "एक साथ २ काम");
  EXPECT_EQ(normalize_hi("एक दूसरे से दो बार मिले"), "एक दूसरे से २ बार मिले");
}

// A bare hour and minutes before a postposition, auxiliary or particle is a clock time; before a
// noun it is an approximate count. Every such word is listed.
TEST(HindiPipeline, ABarePairBeforeAFunctionWordIsATime) {
  const char* const words[] = {"को", "तक", "पर", "से", "का", "की", "के", "में", "ने", "हूँ", "हूं", "है", "हैं", "था", "थी", "थे",
                               "हो", "ही", "भी", "तो", "और", "या", "वाला", "वाली", "वाले", "ना", "न", "नहीं", "जी"};
  for (const std::string word : words) {
    EXPECT_EQ(normalize_hi("पांच तीस " + word), "५:३० " + word) << word;
    EXPECT_EQ(normalize_hi("ग्यारह पचपन " + word + "।"), "११:५५ " + word + "।") << word;
  }
  EXPECT_EQ(normalize_hi("पांच तीस लोग"), "पांच तीस लोग");
}

// Two counts said one after the other before "से" and a verb of a result, or "की" and a win, a loss or
// a lead, or after the word of a score, are a score, each side of one word or two; another word after them, a third count, or a
// side of three digits keep the counts apart.
TEST(HindiPipeline, TwoCountsBeforeAResultAreAScore) {
  const Pair frames[] = {{"", ""}, {"भारत ने ", "।"}, {"कल टीम ", " और खुश हुई"}};
  const Pair forms[] = {
      {"दो एक से जीता", "२-१ से जीता"},   {"तीन शून्य से हराया", "३-० से हराया"}, {"चार दो से हारे", "४-२ से हारे"},
      {"पाँच तीन से जीती", "५-३ से जीती"}, {"दो एक की बढ़त", "२-१ की बढ़त"},      {"एक शून्य की जीत", "१-० की जीत"},
      {"दो एक से मात दी", "२-१ से मात दी"}, {"दो एक से", "२ १ से"},            {"दो एक से गया", "२ १ से गया"},
      {"दो एक तीन से जीता", "२ १ ३ से जीता"}, {"पांच तीस से हराया", "५-३० से हराया"}, {"ग्यारह पचपन से जीता", "११-५५ से जीता"},
      {"पांच तीस से आया", "५:३० से आया"}, {"दो गोल से जीता", "२ गोल से जीता"}, {"स्कोर तीन एक रहा", "स्कोर ३-१ रहा"},
      {"स्कोर दस बारह रहा", "स्कोर १०-१२ रहा"}, {"स्कोरलाइन पांच तीस है", "स्कोरलाइन ५-३० है"}, {"स्कोर तीन", "स्कोर ३"},
  };
  expectInEveryFrame(frames, forms);
}

// A quarter or half word and a number before a word it counts is that share of one as a decimal,
// every share word alike ("साढ़े तीन साल" three and a half years); before a clock word, a postposition
// or at the end it is a clock time; before a unit a measure. An hour said before a clock word is one
// up to 24 ("चौबीस बजे"), and past it no clock ("पच्चीस बजे", "पचास बजे").
TEST(HindiPipeline, AShareBeforeAWordItCountsIsADecimalAndAClockStopsAt24) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"वह ", "।"}, {"कल ", " है"}};
  const std::pair<const char*, const char*> forms[] = {
      {"साढ़े तीन साल", "३.५ साल"}, {"सवा दो साल", "२.२५ साल"}, {"पौने तीन साल", "२.७५ साल"},
      {"पौन एक साल", "०.७५ साल"}, {"पौना दो साल", "१.७५ साल"}, {"डेढ़ साल", "१.५ साल"}, {"ढाई साल", "२.५ साल"},
      {"साढ़े चार लोग", "४.५ लोग"}, {"सवा सौ लोग", "१२५ लोग"},
      {"साढ़े तीन बजे", "३:३०"}, {"साढ़े तीन", "३:३०"}, {"साढ़े तीन को", "३:३० को"}, {"पौने चार तक", "३:४५ तक"},
      {"साढ़े तीन किलो", "३.५ kg"}, {"पौने दो मीटर", "१.७५ m"},
      // Before "घंटा" a share is a length of time in hours, as before "घंटे"; "पौना" alone stays.
      {"डेढ़ घंटा", "१.५ h"}, {"डेढ़ घंटे", "१.५ h"}, {"ढाई घंटा", "२.५ h"}, {"सवा घंटा", "१.२५ h"},
      {"पौने एक घंटा", "०.७५ h"}, {"पौने दो घंटा", "१.७५ h"}, {"सवा दो घंटा", "२.२५ h"}, {"पौना घंटा", "पौना घंटा"},
      {"डेढ़ बजे", "१:३०"},
      {"चौबीस बजे", "२४:००"}, {"पच्चीस बजे", "२५ बजे"}, {"पचास बजे", "५० बजे"}, {"पचास बजकर दस मिनट", "५० बजकर १० min"},
      {"पचास घंटा दस मिनट", "५०:१०"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_hi(text), std::string(before) + written + after) << text;
    }
  }
}

// "एक" alone before a describing word is the article, and between a plural subject and a verb "to be"
// it says "united": it stays a word, for every listed adjective form and word of degree. Before a
// noun, beside another number, or after any other subject it is a count.
TEST(HindiPipeline, OneBeforeADescribingWordIsTheArticle) {
  const Pair frames[] = {{"", ""}, {"वह ", " है"}, {"कल ", " था।"}};
  const char* const describing[] = {
      "अच्छा", "अच्छी", "अच्छे", "बड़ा", "बड़ी", "बड़े", "छोटा", "छोटी", "छोटे", "नया", "नई", "नए", "नये", "नयी",
      "पुराना", "पुरानी", "पुराने", "सुंदर", "ख़ूबसूरत", "खूबसूरत", "लंबा", "लंबी", "लंबे", "ऊँचा", "ऊँची", "ऊँचे",
      "मोटा", "मोटी", "मोटे", "पतला", "पतली", "पतले", "गहरा", "गहरी", "गहरे", "सस्ता", "सस्ती", "सस्ते", "महँगा",
      "महँगी", "महँगे", "महंगा", "महंगी", "महंगे", "बुरा", "बुरी", "बुरे", "ख़राब", "खराब", "प्यारा", "प्यारी", "प्यारे",
      "ग़रीब", "गरीब", "अमीर", "ईमानदार", "होशियार", "मज़बूत", "मजबूत", "कमज़ोर", "कमजोर", "शानदार", "अजीब", "आसान",
      "मुश्किल", "ख़ास", "खास", "सच्चा", "सच्ची", "सच्चे", "भला", "भली", "भले", "मशहूर", "प्रसिद्ध", "महान", "बेहतरीन",
      "बहुत", "काफ़ी", "काफी", "बेहद", "अत्यंत", "ज़्यादा", "ज्यादा"};
  for (const auto& [before, after] : frames) {
    for (const std::string word : describing) {
      const std::string text = std::string(before) + "एक " + word + " घर" + after;
      EXPECT_EQ(normalize_hi(text), text);
    }
  }
  const Pair forms[] = {
      {"हम सब एक हैं", "हम सब एक हैं"}, {"हम एक थे", "हम एक थे"}, {"वे एक हो", "वे एक हो"}, {"ये दोनों एक हैं", "ये दोनों एक हैं"},
      {"तुम एक हो", "तुम एक हो"}, {"आप एक हैं", "आप एक हैं"}, {"सब एक थी", "सब एक थी"}, {"हम एक हूँ", "हम एक हूँ"},
      {"हम एक हूं", "हम एक हूं"}, {"सिर्फ एक किताब", "सिर्फ १ किताब"}, {"सौ एक अच्छे घर", "१०१ अच्छे घर"},
      {"एक, अच्छा", "१, अच्छा"}, {"कीमत एक है", "कीमत १ है"}, {"हम एक घर", "हम १ घर"}, {"एक", "१"},
  };
  expectInEveryFrame(frames, forms);
}

// "एक" alone is the article, a word, before a noun of a phrase of "एक" wherever it stands, and
// opening a sentence before any word but a unit, a currency, a number's label, a postposition or
// another number; after a word of quantity or a number, or inside a clause before another noun,
// it counts.
TEST(HindiPipeline, OneIsTheArticleBeforeAPhraseNounAndOpeningASentence) {
  const Pair frames[] = {{"", ""}, {"ठीक है। ", ""}, {"सुनो! ", "।"}};
  const Pair forms[] = {
      {"एक बात सुनो", "एक बात सुनो"}, {"एक बात बताओ", "एक बात बताओ"}, {"एक दिन मैं जाऊँगा", "एक दिन मैं जाऊँगा"},
      {"एक बार आया", "एक बार आया"}, {"एक समय की बात", "एक समय की बात"}, {"एक रात बीती", "एक रात बीती"},
      {"एक पल रुको", "एक पल रुको"}, {"एक दफा कहा", "एक दफा कहा"}, {"एक तरह", "एक तरह"},
      {"एक किताब लाओ", "एक किताब लाओ"}, {"एक लड़का आया", "एक लड़का आया"},
      // Number context after it.
      {"एक रुपया दो", "१ रुपया दो"}, {"एक सौ", "१००"}, {"एक या दो किताबें", "१ या २ किताबें"}, {"एक नंबर पर", "१ नंबर पर"},
      {"एक डॉलर", "$१"}, {"एक से दस तक", "१-१० तक"}, {"एक", "१"}, {"एक, दो", "१, २"},
      // A word of quantity or a number before it, and a noun inside the clause.
      {"सिर्फ एक दिन", "सिर्फ १ दिन"}, {"केवल एक बार", "केवल १ बार"}, {"सौ एक दिन", "१०१ दिन"},
      {"मैंने एक किताब खरीदी", "मैंने १ किताब खरीदी"}, {"मैंने कल एक बात कही", "मैंने कल एक बात कही"},
      // "One more" before "और" and a word that is no number, anywhere in the clause.
      {"एक और बात", "एक और बात"}, {"मुझे एक और कप चाहिए", "मुझे एक और कप चाहिए"}, {"बस एक और", "बस एक और"},
      {"सिर्फ एक और मौका", "सिर्फ एक और मौका"}, {"एक और, बस", "एक और, बस"},
      {"एक और दो", "१ और २"}, {"एक और दो किताबें", "१ और २ किताबें"}, {"सौ एक और बात", "१०१ और बात"},
  };
  expectInEveryFrame(frames, forms);
}

// "सवा" said alone is one and a quarter, as in "सवा सौ", and "डेढ़" and "ढाई" one and two and a half:
// before a unit a measure, before a word it counts a decimal, alone or before a postposition a whole
// number and a fraction. "पौना", "आधा" and "पाव" alone are fractions of one; before a clock word a
// share is left to the clock.
TEST(HindiPipeline, AShareWordAloneIsItsShareOfOne) {
  const Pair frames[] = {{"", ""}, {"मुझे ", " चाहिए"}, {"कुल ", " हुआ।"}};
  const Pair forms[] = {
      {"सवा किलो", "१.२५ kg"}, {"आधा किलो", "१/२ किलो"}, {"पाव किलो", "१/४ किलो"}, {"पौना किलो", "३/४ किलो"},
      {"पौन किलो", "३/४ किलो"}, {"डेढ़ किलो", "१.५ kg"}, {"ढाई किलो", "२.५ kg"}, {"सवा मीटर", "१.२५ m"},
      {"सवा महीना", "१.२५ mo"}, {"सवा साल", "१.२५ साल"}, {"पौना साल", "३/४ साल"},
      {"सवा दो किलो", "२.२५ kg"}, {"सवा सौ", "१२५"}, {"सवा लाख", "१२५०००"},
  };
  expectInEveryFrame(frames, forms);
  const Pair aloneFrames[] = {{"", ""}, {"वह ", " है"}, {"कुल ", " तक"}};
  const Pair alone[] = {{"सवा", "१ १/४"}, {"पौना", "३/४"}, {"आधा", "१/२"}, {"पाव", "१/४"}, {"डेढ़", "१ १/२"}, {"सवा बजे", "सवा बजे"}};
  expectInEveryFrame(aloneFrames, alone);
}

// "आधा" and "पाव" before a noun that is no unit are words of their own, whatever the noun; before a
// unit, a clock word, a number or a word that ends the phrase they are shares. "एक" after the plural
// of a scale and "में" is one of many; a count after a clock time counts.
TEST(HindiPipeline, HalfBeforeANounOneOfManyAndCountsAfterAClockTime) {
  const Pair frames[] = {{"", ""}, {"वह ", " है।"}, {"उसने कहा ", ", फिर"}};
  const Pair forms[] = {
      {"आधा गिलास पानी", "आधा गिलास पानी"}, {"आधा रास्ता", "आधा रास्ता"}, {"आधा सेब", "आधा सेब"}, {"पाव रोटी", "पाव रोटी"},
      {"आधा किलो", "१/२ किलो"}, {"आधा लीटर दूध", "१/२ लीटर दूध"}, {"पाव किलो", "१/४ किलो"},
      // Before a unit of time a share is said in words: no one writes half an hour "१/२ घंटा".
      {"आधा घंटा", "आधा घंटा"}, {"आधा घंटे", "आधा घंटे"}, {"पाव घंटा", "पाव घंटा"}, {"आधा मिनट", "आधा मिनट"},
      {"आधा सेकंड", "आधा सेकंड"}, {"आधा सेकण्ड", "आधा सेकण्ड"}, {"आधा महीना", "आधा महीना"}, {"आधा महीने", "आधा महीने"},
      {"आधा वर्ष", "आधा वर्ष"}, {"आधा मीटर", "१/२ मीटर"},
      {"हर एक को", "हर एक को"}, {"हर एक", "हर एक"}, {"हर एक दिन", "हर एक दिन"}, {"हर, एक किताब", "हर, १ किताब"},
      // "कोई एक" and "किसी एक" are any one, as "हर एक" is everyone; before a scale "कोई" guesses.
      {"कोई एक चुनो", "कोई एक चुनो"}, {"किसी एक को बुलाओ", "किसी एक को बुलाओ"}, {"कोई एक", "कोई एक"},
      {"किसी एक दिन", "किसी एक दिन"}, {"कोई एक सौ लोग", "कोई १०० लोग"}, {"किसी एक हज़ार", "किसी १०००"},
      {"कोई दो किताबें", "कोई २ किताबें"},
      {"आधा आधा", "१/२ १/२"}, {"आधा भी", "१/२ भी"}, {"आधा अभी", "१/२ अभी"},
      {"लाखों में एक", "लाखों में एक"}, {"हज़ारों में एक", "हज़ारों में एक"}, {"करोड़ों में एक", "करोड़ों में एक"},
      {"सौ में एक", "१०० में १"}, {"लोगों में एक", "लोगों में १"},
      {"तीन बजे पाँच लोग आए", "३:०० ५ लोग आए"}, {"दो बजे तीन किताबें", "२:०० ३ किताबें"},
      {"सुबह दस बजे बीस छात्र", "सुबह १०:०० २० छात्र"},
  };
  expectInEveryFrame(frames, forms);
}

// "दो" after its object, with the one given to before it in the clause, is the verb also before "और"
// or "या" and a count; said after any other word, opening its phrase or with no one given to, it
// counts with the joined count.
TEST(HindiPipeline, GiveBeforeAJoinedCountStaysTheVerb) {
  const Pair frames[] = {{"", ""}, {"", "।"}, {"", " भी"}};
  const Pair forms[] = {
      {"उसे पानी दो और दो रोटी", "उसे पानी दो और २ रोटी"}, {"मुझे किताब दो या दो पेन", "मुझे किताब दो या २ पेन"},
      {"राम को चाय दो और तीन बिस्कुट", "राम को चाय दो और ३ बिस्कुट"}, {"हमें पैसे दो या चार किताबें", "हमें पैसे दो या ४ किताबें"},
      {"उसने कहा दो या तीन", "उसने कहा २ या ३"}, {"दो या तीन किताबें", "२ या ३ किताबें"},
      {"वह दो और तीन किताबें लाया", "वह २ और ३ किताबें लाया"}, {"उसे दो या तीन दो", "उसे २ या ३ दो"},
      // After its object before "और" it gives, with no one given to said: the count after "और" lends
      // it no number.
      {"चाय दो और दो बिस्किट", "चाय दो और २ बिस्किट"}, {"किताब दो और दो पेन", "किताब दो और २ पेन"},
      {"पानी दो और पाँच गिलास", "पानी दो और ५ गिलास"}, {"पानी दो और खाना दो", "पानी दो और खाना दो"},
  };
  expectInEveryFrame(frames, forms);
}

// "साढ़े" and "डेढ़" typed without the nukta under their ढ read as they do with it, in a clock time,
// an amount, a measure and a count; where nothing reads them they come back as typed, beside the
// same word with the nukta too.
TEST(HindiPipeline, QuarterWordsWithoutTheNuktaRead) {
  const Pair frames[] = {{"", ""}, {"हम ", " मिलेंगे"}, {"कल (", ")।"}};
  const Pair forms[] = {
      {"साढे दस बजे", "१०:३०"}, {"साढे तीन सौ रुपये", "₹३५०"}, {"डेढ सौ", "१५०"}, {"साढे सात किलोमीटर", "७.५ km"},
      {"डेढ किलो", "१.५ kg"}, {"डेढ लाख", "१५००००"}, {"साढे", "१/२"}, {"साढे बजे", "साढे बजे"}, {"डेढ़ सौ और डेढ सौ", "१५० और १५०"},
      {"साढेतीन", "साढेतीन"}, {"डेढा", "डेढा"},
  };
  expectInEveryFrame(frames, forms);
  EXPECT_EQ(normalize_hi("साढे बजे, साढ़े बजे"), "साढ़े बजे, साढ़े बजे");
  // Precomposed nukta letters elsewhere in the text come back precomposed.
  EXPECT_EQ(normalize_hi("साढे बजे \u095D"), "साढे बजे \u095D");
}

// Each standard spelling of a number word beside its variant reads, before what it counts, as an
// amount and before a scale word.
TEST(HindiPipeline, StandardAndVariantSpellingsOfANumberRead) {
  const std::pair<const char*, const char*> forms[] = {
      {"सतहत्तर", "७७"}, {"सतत्तर", "७७"}, {"चवालीस", "४४"}, {"चौवालीस", "४४"}, {"अट्ठासी", "८८"}, {"अठासी", "८८"},
      {"उन्यासी", "७९"}, {"उनासी", "७९"},
  };
  for (const auto& [form, digits] : forms) {
    const std::string word = form, written = digits;
    EXPECT_EQ(normalize_hi("वहाँ " + word + " लोग थे"), "वहाँ " + written + " लोग थे") << word;
    EXPECT_EQ(normalize_hi(word + " रुपये"), "₹" + written) << word;
    EXPECT_EQ(normalize_hi("कुल " + word + " हज़ार"), "कुल " + written + "०००") << word;
  }
}

}  // namespace
}  // namespace textnorm
