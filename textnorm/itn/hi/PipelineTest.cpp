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
}

TEST(HindiPipeline, PassesRunInOrderOnEachOthersOutput) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"घर   में", "घर में"},
      {"डॉक्टर के पास दो सौ पचास रुपये पचास पैसे हैं", "डॉ. के पास ₹२५०.५० हैं"},
      {"पंद्रह अगस्त उन्नीस सौ सैंतालीस को पांच बजकर दस मिनट पर", "१५ अगस्त, १९४७ को ५:१० पर"},
      {"साढ़े तीन किलोमीटर और तीन बटा चार", "३.५ km और ३/४"},
      {"बीसवीं सदी में तीन दशमलव एक चार", "२०वीं सदी में ३.१४"},
      // The cardinal pass writes each digit word alone; the telephone pass joins them.
      {"मेरा नंबर नौ आठ सात छह है", "मेरा नंबर ९८७६ है"},
      {"प्लस नौ एक नौ आठ सात छह", "+९१ ९८७६"},
      {"मकान नंबर बारह हाइफन चौंतीस", "मकान नंबर १२-३४"},
      {"मैच दो एक से खत्म हुआ", "मैच २ १ से खत्म हुआ"}, {"दो तीन लोग आए", "२ ३ लोग आए"},
      {"वजन दो दशमलव पाँच किलोग्राम है", "वजन २.५ kg है"},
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
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_hi(text), std::string(before) + written + after) << text;
    }
  }
}

}  // namespace
}  // namespace textnorm
