#include "speech/tts/paradee/ParadeeG2P.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/ml/FakeModel.h"
#include "speech/tts/paradee/ParadeeError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using quillory::json::Json;
using Language = ParadeeLanguage;

// Inputs: the nine special symbols (0 ... 8), then a ... z (9 ... 34); outputs: nothing for the
// specials, A ... Z for the letters. The fake model answers each input id three times over, so
// an unknown word comes back upper-cased after its left context and before its right one (a
// repeated letter once, as the collapse merges it).
Json g2pDocument() {
  Json in = Json::array({"<pad>", "<s1>", "<s2>", "<unk>", "<en-us>", "<en-gb>", "<hi>", "<fr>", "<es>"});
  Json out = Json::array();
  for (int i = 0; i < 9; ++i) out.push_back("");
  for (char c = 'a'; c <= 'z'; ++c) {
    in.push_back(std::string(1, c));
    out.push_back(std::string(1, static_cast<char>(c - 'a' + 'A')));
  }
  Json numbers{{"fr", Json{{"1", "\u02C8\u025B\u0303"}, {"0", "z\u00E9ro"}, {"50", "s\u025B\u0303k\u0251\u0303t"},
                           {"million", "milj\u0254\u0303"}}},
               {"es", Json{{"2", "dos"}, {"1", "uno"}, {"0", "\u02C8\u03B8eRo"}, {"5", "sinko"}, {"9", "nweBe"},
                           {"30", "tReinta"}, {"10", "djeθ"}}}};
  Json lexicon{{"fr", Json{{"w", Json{{"pour", "pu\u0281"}, {"peut-\u00EAtre", "p\u00F8-t\u025Bt\u0281"}, {"rien", ""}}},
                           {"c", Json::object()}}},
               {"es", Json{{"w", Json{{"de", "de"}, {"hola", "ola"}}}, {"c", Json{{"de\tn\tl", "\u00F0e"}}}}},
               {"en-us", Json{{"w", Json{{"don't", "dOnt"}}}, {"c", Json::object()}}}};
  return Json{{"vocab", Json{{"in", in}, {"out", out}}}, {"numbers", numbers}, {"lexicon", lexicon}};
}

std::shared_ptr<ml::FakeModel> echoModel(ml::ElementType type = ml::ElementType::int32) {
  ml::ModelDescription description;
  for (const char* name : {"chars", "pad"}) description.inputs.push_back({name, ml::ElementType::int32, {-1, -1}, {}, {}});
  description.outputs.push_back({"best", type, {-1, -1}, {}, {}});
  return std::make_shared<ml::FakeModel>(description, [type](const ml::FakeModel::Features& in) {
    const auto& chars = in.at("chars");
    const auto rows = chars.shape()[0], width = chars.shape()[1];
    ml::MultiArray best({rows, 3 * width}, ml::ElementType::int32);
    for (std::int64_t i = 0; i < rows; ++i) {
      for (std::int64_t t = 0; t < 3 * width; ++t) {
        best.dataAs<std::int32_t>()[i * 3 * width + t] = chars.dataAs<std::int32_t>()[i * width + t / 3];
      }
    }
    return ml::FakeModel::Features{{"best", best.converted(type)}};
  });
}

struct Converter {
  std::shared_ptr<ml::FakeModel> model = echoModel();
  ParadeeG2P g2p{ParadeeG2PData::fromJson(g2pDocument().dump()), model};
};

TEST(ParadeeG2P, NumbersPunctuationAndLexicon) {
  Converter c;
  const struct {
    const char* text;
    Language language;
    const char* phonemes;
  } cases[] = {
      // The percent word's two words: one from the lexicon, one from the model (after r).
      {"50 %", Language::french, "s\u025B\u0303k\u0251\u0303t pu\u0281 RCENT"},
      {"50%", Language::french, "s\u025B\u0303k\u0251\u0303t pu\u0281 RCENT"},
      // Grouped by threes with U+202F: one million; a space before four digits: two numbers.
      {"1\u202F000\u202F000", Language::french, "\u0153\u0303 milj\u0254\u0303"},
      {"1 0000", Language::french, "\u02C8\u025B\u0303 z\u00E9ro"},
      // Ten digits digit by digit (each after "#", so no lenition); nine digits one number.
      {"2222222222", Language::spanish, "dos dos dos dos dos dos dos dos dos dos"},
      {"000000002", Language::spanish, "dos"},
      // Lenition of a number word after its left context: a vowel leniates, a nasal does not.
      {"a 2", Language::spanish, "A \u00F0os"},
      {"un 2", Language::spanish, "UN dos"},
      // In-context pronunciation first (left n, right l), else the word alone.
      {"un de la", Language::spanish, "UND \u00F0e ELA"},
      {"(de) la", Language::spanish, "(de) LA"},
      // A neighbour gives its context only where no mark stands between: "(un" takes the l of
      // "la", "un" nothing from "(la".
      {"(un la", Language::spanish, "(UNL NLA"},
      {"un (la", Language::spanish, "UN (LA"},
      {"\u00ABhola\u00BB", Language::spanish, "\u201Cola\u201D"},
      {"\u2014 ?!", Language::spanish, "\u2014 ?!"},
      // Digits, a letter with boundary contexts, digits; the hyphen of a pronunciation goes.
      {"10h30", Language::spanish, "djeθ H tReinta"},
      {"peut-\u00EAtre,", Language::french, "p\u00F8t\u025Bt\u0281,"},
      {"rien", Language::french, ""},
      // Devanagari digits and the danda's space.
      {"\u0967\u0964x", Language::french, "\u02C8\u025B\u0303\u0964 X"},
      {"\u0967\u0964 x", Language::french, "\u02C8\u025B\u0303\u0964 X"},  // one space, whether written or not
      {"\u0967\u0965x", Language::french, "\u02C8\u025B\u0303\u0965 X"},
      // English languages speak no digits and have no percent word.
      {"5%", Language::americanEnglish, ""},
  };
  for (const auto& k : cases) EXPECT_EQ(c.g2p.phonemize(k.text, k.language), k.phonemes) << k.text;
}

TEST(ParadeeG2P, ModelInputsAndBatches) {
  Converter c;
  c.g2p.phonemize("rien pour 12", Language::french);
  EXPECT_EQ(c.model->predictionCount(), 0);  // lexicon hits and numbers never reach the model
  // The word lower-cased and cut to 60 letters, between the language, the contexts and the marks.
  EXPECT_EQ(c.g2p.phonemize("x " + std::string(80, 'B'), Language::spanish), "XB XB");
  const auto inputs = c.model->recordedInputs();
  ASSERT_EQ(inputs.size(), 1U);
  const auto& chars = inputs[0].at("chars");
  ASSERT_EQ(chars.shape(), (ml::Shape{2, 65}));
  const auto* row = chars.dataAs<std::int32_t>();
  EXPECT_EQ(std::vector<std::int32_t>(row, row + 6), (std::vector<std::int32_t>{8, 3, 1, 32, 2, 10}));  // es # s1 x s2 b
  EXPECT_EQ(row[65 + 1], 32);  // the long word's left context: x
  EXPECT_EQ(row[65 + 3], 10);
  EXPECT_EQ(inputs[0].at("pad").dataAs<std::int32_t>()[6], 1);
  EXPECT_EQ(inputs[0].at("pad").dataAs<std::int32_t>()[65 + 64], 0);
  // 65 unknown words: batches of 64 and 1.
  std::string many;
  for (int i = 0; i < 65; ++i) many += "q ";
  c.g2p.phonemize(many, Language::french);
  EXPECT_EQ(c.model->predictionCount(), 3);
  ASSERT_FALSE(c.model->recordedInputs().empty());
  EXPECT_EQ(c.model->recordedInputs().back().at("chars").shape()[0], 1);
}

TEST(ParadeeG2P, EnglishWords) {
  Converter c;
  EXPECT_EQ(c.g2p.englishWord("Don't.", false), "dOnt");
  EXPECT_EQ(c.g2p.englishWord("ab1", false), std::nullopt);
  EXPECT_EQ(c.g2p.englishWord("...", false), std::nullopt);
  EXPECT_EQ(c.g2p.englishWord("zed", true), "ZED");  // no British list: the model
  ASSERT_FALSE(c.model->recordedInputs().empty());
  EXPECT_EQ(c.model->recordedInputs().back().at("chars").dataAs<std::int32_t>()[0], 5);  // <en-gb>
}

TEST(ParadeeG2P, ModelFaults) {
  const auto failure = [](std::shared_ptr<ml::FakeModel> model) {
    const ParadeeG2P g2p(ParadeeG2PData::fromJson(g2pDocument().dump()), model);
    try {
      g2p.phonemize("word", Language::french);
    } catch (const ParadeeError& e) {
      EXPECT_EQ(e.kind(), ParadeeError::Kind::predictionFailed);
      return std::string(e.what());
    }
    return std::string("spoke");
  };
  const std::string prefix = "Paradee CoreML prediction failed: ";
  auto broken = echoModel();
  broken->failNextPrediction("out of memory");
  EXPECT_EQ(failure(broken), prefix + "G2P: out of memory");
  auto silent = echoModel();
  silent->setHandler([](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
  EXPECT_EQ(failure(silent), prefix + "G2P output 'best' missing");
  EXPECT_EQ(failure(echoModel(ml::ElementType::float16)), prefix + "G2P output 'best' has data type 65552");
  auto shortRows = echoModel();
  shortRows->setHandler([](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"best", ml::MultiArray({1, 4}, ml::ElementType::int32)}};
  });
  EXPECT_EQ(failure(shortRows), prefix + "G2P output 'best' row of 4 positions, expected 27");
  // Float ids are truncated toward zero.
  const ParadeeG2P floats(ParadeeG2PData::fromJson(g2pDocument().dump()), echoModel(ml::ElementType::float32));
  EXPECT_EQ(floats.phonemize("word", Language::french), "WORD");
}

}  // namespace
}  // namespace sonwick
