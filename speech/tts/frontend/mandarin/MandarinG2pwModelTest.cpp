#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinG2pwModel.h"
#include "speech/tts/frontend/mandarin/MandarinTestModels.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
using Model = MandarinG2pwModel;
using Syllable = MandarinPinyinNormalizer::Syllable;

MandarinBertTokenizer tokenizer() {
  return MandarinBertTokenizer({{"[PAD]", 0}, {"[UNK]", 1}, {"[CLS]", 2}, {"[SEP]", 3}, {"行", 4}, {"得", 5}});
}

// Labels in code-point order: 0 ㄉㄜˊ, 1 ㄉㄜ˙, 2 ㄉㄞˇ, 3 ㄏㄤˊ, 4 ㄒㄧㄥˊ, 5 ㄓㄨㄥ, 6 ㄓㄨㄥˋ.
MandarinPolyphoneCatalog catalog() {
  return MandarinPolyphoneCatalog::parse("行 ㄒㄧㄥˊ\n行 ㄏㄤˊ\n得 ㄉㄜˊ\n得 ㄉㄜ˙\n得 ㄉㄞˇ\n中 ㄓㄨㄥ\n中 ㄓㄨㄥˋ\n重 ㄓㄨㄥˋ\n");
}

std::string signatureFailure(const std::filesystem::path& variant) {
  try {
    Model::load(variant, quillory::ml::onnxLoader());
  } catch (const Model::InferenceError& e) {
    EXPECT_EQ(e.kind(), Model::InferenceError::Kind::signatureMismatch);
    return e.what();
  }
  return "loaded";
}

TEST(MandarinG2pwModel, SignatureOfTheGeneratedModels) {
  const std::filesystem::path fixtures = MANDARIN_FIXTURES;
  EXPECT_EQ(signatureFailure(fixtures / "variants/no-position"), "g2pW model signature mismatch: missing input 'position_ids'");
  const auto labels = MandarinPolyphoneCatalog::load(fixtures / "POLYPHONIC_CHARS.txt").labels.size();
  EXPECT_EQ(signatureFailure(fixtures / "variants/wrong-labels"),
            "g2pW model signature mismatch: model emits " + std::to_string(labels + 1) +
                " labels but POLYPHONIC_CHARS.txt defines " + std::to_string(labels));
  EXPECT_EQ(Model::load(fixtures / "variants/length-128", quillory::ml::onnxLoader(), 512)->maxLength(), 128);
  EXPECT_EQ(Model::load(fixtures, quillory::ml::onnxLoader(), 300)->maxLength(), 300);  // no declared length
}

TEST(MandarinG2pwModel, SignatureChecksInOrder) {
  auto description = g2pwDescription(7);
  description.outputs.clear();
  description.inputs.erase(description.inputs.begin() + 3);  // phoneme_mask
  const FakeModel noMask(description, {});
  EXPECT_THROW(
      try { Model::validateSignature(noMask, 7); } catch (const Model::InferenceError& e) {
        EXPECT_STREQ(e.what(), "g2pW model signature mismatch: missing input 'phoneme_mask'");
        throw;
      },
      Model::InferenceError);
  description = g2pwDescription(7);
  description.outputs.clear();
  try {
    Model::validateSignature(FakeModel(description, {}), 7);
    FAIL();
  } catch (const Model::InferenceError& e) {
    EXPECT_STREQ(e.what(), "g2pW model signature mismatch: missing output 'probs'");
  }
  EXPECT_EQ(Model::validateSignature(FakeModel(g2pwDescription(7, 64), {}), 7), 64);
  EXPECT_THROW(Model(g2pwModel(std::vector<float>(7), 1), tokenizer(), catalog(), 512), Model::InferenceError);
}

struct Run {
  std::map<int, std::string> labels;
  int predictions = 0;
};

Run run(std::vector<float> scores, const std::string& text, std::vector<int> targets, Model::DictReadings readings,
        std::int64_t length = -1) {
  auto fake = g2pwModel(std::move(scores), length);
  const Model model(fake, tokenizer(), catalog(), 512);
  Run result;
  result.labels = model.disambiguate(quillory::text::graphemes(text), targets, readings);
  result.predictions = fake->predictionCount();
  return result;
}

const std::vector<Syllable> xingReadings = {{"xing", 2}, {"hang", 2}};

TEST(MandarinG2pwModel, ChoosesAgainstTheDictionary) {
  // With a map the summed winner replaces the dictionary's pick; the pick itself gives no entry.
  const std::vector<float> hang = {0, 0, 0, 0.7f, 0.3f, 0, 0};
  EXPECT_EQ(run(hang, "行", {0}, {{0, xingReadings}}).labels, (std::map<int, std::string>{{0, "ㄏㄤˊ"}}));
  EXPECT_TRUE(run({0, 0, 0, 0.3f, 0.7f, 0, 0}, "行", {0}, {{0, xingReadings}}).labels.empty());
  // Equal sums: the encoding that sorts first wins (ㄏㄤ2 before ㄒ应2), even against the pick.
  EXPECT_EQ(run({0, 0, 0, 0.5f, 0.5f, 0, 0}, "行", {0}, {{0, xingReadings}}).labels.at(0), "ㄏㄤˊ");
  // Without a map the best candidate wins, ties kept by the earlier candidate (ㄒㄧㄥˊ is listed first).
  EXPECT_EQ(run({0, 0, 0, 0.5f, 0.5f, 0, 0}, "行", {0}, {}).labels.at(0), "ㄒㄧㄥˊ");
  EXPECT_EQ(run({0, 0, 0, 0.6f, 0.5f, 0, 0}, "行", {0}, {}).labels.at(0), "ㄏㄤˊ");
  // Positions are looked up in the whole text; a target without readings runs without a map.
  EXPECT_EQ(run(hang, "我行", {1}, {{0, xingReadings}}).labels.at(1), "ㄏㄤˊ");
}

TEST(MandarinG2pwModel, SkipsWhatItCannotHandle) {
  const std::vector<float> hang = {0, 0, 0, 0.7f, 0.3f, 0, 0};
  // Out of the text, not in the catalog, or past the token limit ([1, 4]: two tokens).
  EXPECT_EQ(run(hang, "行我", {-1, 2, 1}, {}).predictions, 0);
  const auto limited = run(hang, "我我行", {2}, {}, 4);
  EXPECT_EQ(limited.predictions, 0);
  EXPECT_TRUE(limited.labels.empty());
  EXPECT_EQ(run(hang, "我行", {1}, {}, 4).labels.at(1), "ㄏㄤˊ");
  // The dictionary's only reading is no label and no candidate shares its base.
  EXPECT_EQ(run(hang, "行", {0}, {{0, {{"gan", 4}}}}).predictions, 0);
  // A shared base is enough to agree: ㄒㄧㄥˊ against xing4.
  EXPECT_EQ(run(hang, "行", {0}, {{0, {{"xing", 4}, {"hang", 2}}}}).predictions, 1);
  // Every candidate maps to one syllable: 中 read zhong1 only sends ㄓㄨㄥˋ to the pick too.
  EXPECT_EQ(run({0, 0, 0, 0, 0, 0.1f, 0.9f}, "中", {0}, {{0, {{"zhong", 1}}}}).predictions, 0);
  // One candidate, without a map: the model runs and its one label comes back.
  EXPECT_EQ(run({0, 0, 0, 0, 0, 0, 0.9f}, "重", {0}, {}).labels.at(0), "ㄓㄨㄥˋ");
}

TEST(MandarinG2pwModel, ReadingMapsAndCorrections) {
  const Model model(g2pwModel(std::vector<float>(7)), tokenizer(), catalog(), 512);
  // 得's ㄉㄞˇ is read as ㄉㄟ3 and keeps a label of its own when the dictionary has dei3.
  const auto map = model.readingMap("得", {{"de", 2}, {"de", 5}, {"dei", 3}});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->dictPick, "ㄉㄜ2");
  EXPECT_EQ(map->labelToSyllable, (std::map<int, std::string>{{0, "ㄉㄜ2"}, {1, "ㄉㄜ5"}, {2, "ㄉㄟ3"}}));
  EXPECT_EQ(map->syllableToLabel.at("ㄉㄟ3"), "ㄉㄟ3");
  // Neutral tones of the readings are allowed; a label outside them counts for the pick.
  const auto neutral = model.readingMap("得", {{"de", 2}});
  ASSERT_TRUE(neutral);
  EXPECT_EQ(neutral->labelToSyllable.at(1), "ㄉㄜ5");
  EXPECT_EQ(neutral->labelToSyllable.at(2), "ㄉㄟ3");
  EXPECT_FALSE(model.readingMap("得", {}));
  EXPECT_FALSE(model.readingMap("我", {{"wo", 3}}));
  EXPECT_FALSE(model.readingMap("得", {{"ng", 2}}));
  // ㄉㄜ5 (0.3) beats ㄉㄜ2 (0.2) and ㄉㄟ3 (0.25); the pick winning gives nothing.
  EXPECT_EQ(Model::chooseLabel({0.2f, 0.3f, 0.25f}, *map), "ㄉㄜ˙");
  EXPECT_EQ(Model::chooseLabel({0.2f, 0.1f, 0.25f}, *map), "ㄉㄟ3");
  EXPECT_FALSE(Model::chooseLabel({0.5f, 0.1f, 0.25f}, *map));
  EXPECT_FALSE(Model::chooseLabel({}, *map));
}

TEST(MandarinG2pwModel, FailuresEndTheCall) {
  auto description = g2pwDescription(7);
  auto silent = std::make_shared<FakeModel>(description, [](const FakeModel::Features&) { return FakeModel::Features{}; });
  const Model model(silent, tokenizer(), catalog(), 512);
  try {
    model.disambiguate({"行"}, {0}, {});
    FAIL();
  } catch (const Model::InferenceError& e) {
    EXPECT_EQ(e.kind(), Model::InferenceError::Kind::missingOutput);
    EXPECT_STREQ(e.what(), "g2pW model output 'probs' is missing");
  }
  try {
    Model::makeMultiArray(std::vector<std::int32_t>{1, 2, 3}, {1, 512});
    FAIL();
  } catch (const Model::InferenceError& e) {
    EXPECT_STREQ(e.what(), "g2pW shape mismatch: expected 512 elements for shape [1, 512], got 3");
  }
  EXPECT_TRUE(model.disambiguate({"行"}, {}, {}).empty());
  EXPECT_EQ(silent->predictionCount(), 1);
}

TEST(MandarinG2pwModel, FeedsTheModelItsInputs) {
  auto fake = g2pwModel({0, 0, 0, 0.7f, 0.3f, 0, 0});
  const Model model(fake, tokenizer(), catalog(), 8);
  model.disambiguate(quillory::text::graphemes("得 行"), {2, 0}, {});
  const auto inputs = fake->recordedInputs();
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].at("input_ids").shape(), (quillory::ml::Shape{1, 8}));
  EXPECT_EQ(inputs[0].at("input_ids").value(2), 4);  // 行 after [CLS] and 得
  EXPECT_EQ(inputs[0].at("position_ids").value(0), 2);
  EXPECT_EQ(inputs[0].at("char_ids").value(0), 2);  // 行 is the third character in code-point order
  EXPECT_EQ(inputs[0].at("phoneme_mask").toFloats(), (std::vector<float>{0, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(inputs[1].at("position_ids").value(0), 1);
  EXPECT_EQ(inputs[1].at("phoneme_mask").toFloats(), (std::vector<float>{1, 1, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace sonwick
