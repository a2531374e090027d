// The engine's layered search against the plain depth-first relaxation of the lazy composition,
// on every embedded grammar over a sweep of texts: the same output, ties included.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/fst/Driver.h"
#include "textnorm/fst/Engine.h"
#include "textnorm/fst/LazyComposeReference.h"
#include "textnorm/fst/TaggedTokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace textnorm::grammars {
namespace {

using fst::Slot;

struct Language {
  // Also serves as the test's name suffix, so it must be unique and made of characters GoogleTest
  // allows in names.
  const char* code;
  Slot classify, verbalize;
  // Empty for a language whose spoken text gets no third stage.
  std::optional<Slot> postprocess;
  std::vector<std::string> pieces;  // written text of the language, mixed into the sweep
};

const std::vector<Language>& languages() {
  static const std::vector<Language> all{
      {"en", Slot::EN_CLASSIFY, Slot::EN_VERBALIZE, Slot::EN_POSTPROCESS,
       {"I have 25 apples.", "It costs $5.50 , ok ?", "at 5:30 pm on 3/15/2020", "10 km", "1984", "1/2", "1,234", "-5",
        "21st", "Dr. Smith", "World War II.", "(1988)", "$1.2 million", "2024-03-05", "A100", "e.g.", "\"quoted\"",
        "3.14", "555-1234", "twenty five", "Mr", "IV.", "50%", "#1", "x@y.com", "11:59:59", "  ", "."}},
      {"de", Slot::DE_CLASSIFY, Slot::DE_VERBALIZE, std::nullopt,
       {"Ich habe 21 Äpfel.", "5,50 €", "Am 3. März 2024", "um 10:30 Uhr", "42,195 km", "1.000.000", "-5 °C", "Seite 3,",
        "einundzwanzig", "1.", "zwei", "  "}},
      {"es", Slot::ES_CLASSIFY, Slot::ES_VERBALIZE, std::nullopt,
       {"Tengo 25 manzanas.", "5,50 €", "El 3 de marzo de 2024", "a las 10:30", "10 km", "1.234.567", "-5 grados", "50 %",
        "veinte", "1.º", "  "}},
      {"fr", Slot::FR_CLASSIFY, Slot::FR_VERBALIZE, std::nullopt,
       {"J'ai 25 pommes.", "5,50 €", "Le 1er mars 2024", "à 10h30", "10 km", "200 000", "-3 °C", "80 %", "vingt", "  "}},
      {"hi", Slot::HI_CLASSIFY, Slot::HI_VERBALIZE, Slot::HI_POSTPROCESS,
       {"मेरे पास 25 आम हैं।", "₹500", "15/08/2024", "10:30 बजे", "10 km", "१,२५,०००", "-5 डिग्री", "पच्चीस", "  "}},
      {"it", Slot::IT_CLASSIFY, Slot::IT_VERBALIZE, std::nullopt,
       {"Ho 23 mele.", "5,50 €", "Il 3 marzo 2024", "alle 10:30", "10 km", "1.100 euro", "-5 °C", "50 %", "venti", "  "}},
      {"ja", Slot::JA_CLASSIFY, Slot::JA_VERBALIZE, std::nullopt,
       {"りんごが25個", "100円", "2024年3月5日(火)", "10:30", "5km", "1,000,000人", "-5度", "50%", "090-1234-5678",
        "-0123", "二十五", "第1", "  "}},
      {"zh", Slot::ZH_CLASSIFY, Slot::ZH_VERBALIZE, std::nullopt,
       {"厨房里有25个苹果。", "¥12.50", "2024年3月5日", "下午12:30", "5km", "100005人", "-5度", "50%", "010-64035547",
        "10ms", "A$13.5", "第1名 好", "二十五", "  "}},
  };
  return all;
}

// Texts of up to about 120 bytes (and one of 3 KB): the pieces alone, then random runs of them with digits,
// spaces, marks and letters between, all drawn from a fixed seed.
std::vector<std::string> sweep(const Language& l) {
  std::vector<std::string> texts(l.pieces.begin(), l.pieces.end());
  // Edge cases every language shares: empty and blank texts, leading zeros, a long digit run and
  // lone marks.
  texts.insert(texts.end(), {"", " ", "1", "0", "00", "007", "1234567890123", "a", "a b", "  a  ", "-", "1-2", "1.5", "$"});
  // The digits and letters among the glue stick to the piece before them, so "10 km" can become
  // "10 km42", which tests texts that nearly fit a class.
  const std::vector<std::string> glue{" ", "", "  ", ", ", ". ", "-", "/", ":", "1", "42", "a", "(", ")", "\""};
  // The standard fixes the output of mt19937, and plain remainders are used instead of a library
  // distribution, so the sweep is the same on every platform.
  std::mt19937 random(20240305);
  for (int k = 0; k < 60; ++k) {
    std::string text;
    const int parts = 1 + static_cast<int>(random() % 4);
    for (int p = 0; p < parts; ++p) {
      text += l.pieces[random() % l.pieces.size()];
      text += glue[random() % glue.size()];
    }
    // The limit counts bytes, not characters, so scripts with three-byte characters reach it
    // sooner. Longer texts are dropped, not cut, which could split a character.
    if (text.size() <= 120) texts.push_back(text);
  }
  // Long enough that the search drops the back-pointers no state leads to again, several times.
  std::string prose;
  // Cycles through the pieces in order until the text reaches 3000 bytes.
  for (std::size_t k = 0; prose.size() < 3000; ++k) prose += l.pieces[k % l.pieces.size()] + " ";
  texts.push_back(prose);
  return texts;
}

class EngineOverGrammars : public ::testing::TestWithParam<Language> {};

// Follows a text through the stages as the driver's helpers split it: classify the whole,
// verbalize each field by itself, then postprocess the joined words where the language has that
// stage.
TEST_P(EngineOverGrammars, GivesTheLazyCompositionsPathOnEveryStage) {
  const Language& l = GetParam();
  auto& grammars = embedded_grammars();
  const fst::Grammar& classify = grammars.get(l.classify);
  const fst::Grammar& verbalize = grammars.get(l.verbalize);
  int compared = 0;
  // Returns the reference's result, not the engine's, so a mismatch at one stage is reported there
  // and does not change what later stages are given.
  const auto same = [&](const fst::Grammar& grammar, const std::string& text, const char* stage) {
    ++compared;
    const auto expected = fst::testing::lazy_compose_reference(grammar, text);
    EXPECT_EQ(fst::engine::apply(grammar, text), expected) << l.code << " " << stage << ": \"" << text << "\"";
    return expected;
  };
  for (const std::string& text : sweep(l)) {
    const auto tagged = same(classify, text, "classify");
    // No path is a valid result that has already been compared; there are just no tokens to go on
    // with.
    if (!tagged) continue;
    std::string joined;
    for (const auto& field : fst::driver::parse_tagged_tokens(*tagged)) {
      int tries = 0;
      // Candidates that the grammar rejects are compared too. The callback returns true at the
      // first one with a path or at the third failure: three rejections give false, false, true.
      fst::driver::serialize_candidates({field}, [&](const std::string& candidate) {
        const auto spoken = same(verbalize, candidate, "verbalize");
        // Each spoken field is followed by a blank, so the text for the last stage ends in one.
        if (spoken) joined += *spoken + " ";
        return spoken.has_value() || ++tries >= 3;
      });
    }
    if (l.postprocess) same(grammars.get(*l.postprocess), joined, "postprocess");
  }
  // Guards against a sweep that quietly stops at classify. French has 10 pieces, 14 shared texts,
  // at most 60 random ones and the long one, 85 in all, so it passes 100 only if verbalize is
  // compared as well.
  EXPECT_GT(compared, 100) << l.code;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, EngineOverGrammars, ::testing::ValuesIn(languages()),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace textnorm::grammars
