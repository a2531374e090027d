/*
 * Checks the language table, the decoding of words and the sharing of instances. Generated models
 * from the fixtures folder cover the path through real model files, while a fixture with fake
 * models scripts the decoder token by token to reach the step cap, dropped ids and failing loads
 * or predictions. Each fake test installs its models first and then makes a new model object,
 * because an object that has loaded its pair keeps it.
 */
#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/g2p/G2PTestModels.h"
#include "speech/tts/frontend/g2p/MultilingualG2PModel.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using g2pTest::intFeature;
using Symbols = std::optional<std::vector<std::string>>;
using Language = MultilingualG2PLanguage;

const fs::path multilingualFixtures = G2P_FIXTURES;

TEST(MultilingualG2PLanguageTest, CodesTagsAndVoices) {
  using namespace multilingualG2PLanguage;
  EXPECT_EQ(prefix(Language::french), "<fra>: ");
  EXPECT_EQ(prefix(Language::brazilianPortuguese), "<por-bz>: ");
  const char* codes[] = {"eng-us", "eng-uk", "spa", "fra", "hin", "ita", "jpn", "por-bz", "cmn"};
  for (std::size_t i = 0; i < allCases.size(); ++i) {
    EXPECT_EQ(charsiuCode(allCases[i]), codes[i]);
    EXPECT_EQ(fromRawValue(codes[i]), allCases[i]);
  }
  // Codes match exactly: neither another case nor the front part of "por-bz" is accepted.
  EXPECT_EQ(fromRawValue("FRA"), std::nullopt);
  EXPECT_EQ(fromRawValue("por"), std::nullopt);
  struct Case {
    const char* voice;
    std::optional<Language> expected;
  };
  // "zf" shows that two characters are enough with nothing after them, and "a" that one is not.
  const Case voices[] = {{"af_heart", Language::americanEnglish}, {"bm_george", Language::britishEnglish},
                         {"zf", Language::mandarinChinese},        {"em_x", Language::spanish},
                         {"ff_siwis", Language::french},           {"a", std::nullopt},
                         {"", std::nullopt},                       {"AF_heart", std::nullopt},
                         {"xx_voice", std::nullopt}};
  for (const auto& c : voices) EXPECT_EQ(fromKokoroVoice(c.voice), c.expected) << c.voice;
  // Both voices of every language, female and male, in the order of the codes.
  const char* prefixes[][2] = {{"af", "am"}, {"bf", "bm"}, {"ef", "em"}, {"ff", "fm"}, {"hf", "hm"},
                               {"if", "im"}, {"jf", "jm"}, {"pf", "pm"}, {"zf", "zm"}};
  for (std::size_t i = 0; i < allCases.size(); ++i) {
    for (const char* prefix : prefixes[i]) {
      EXPECT_EQ(fromKokoroVoice(std::string(prefix) + "_voice"), allCases[i]) << prefix;
    }
  }
}

// The generated models: the copying decoder writes back the word after the tag.
TEST(MultilingualG2PModelTest, GeneratedModels) {
  MultilingualG2PModel model(multilingualFixtures / "multilingual");
  // The accented letters are two bytes each, yet come back as one symbol each.
  EXPECT_EQ(model.phonemize("\u00e9t\u00e9", Language::french), (Symbols{{"\u00e9", "t", "\u00e9"}}));
  EXPECT_EQ(model.phonemize("a b\tc", Language::spanish), (Symbols{{"a", "b", "c"}}));  // spaces and tabs go
  // The model did write something here, so the result is an empty list and not nullopt; the
  // no-break space is dropped like the plain ones.
  EXPECT_EQ(model.phonemize(" \u00a0 ", Language::americanEnglish), Symbols{std::vector<std::string>{}});
  EXPECT_EQ(model.phonemize("", Language::french), std::nullopt);  // the end token at once

  // 128 steps of "€" bytes end inside a character.
  MultilingualG2PModel cut(multilingualFixtures / "multilingual-cut");
  // One "€" takes three bytes, and 128 is 42 * 3 + 2, so the last character lacks a byte and the
  // whole word is refused.
  EXPECT_EQ(cut.phonemize("x", Language::french), std::nullopt);
}

class MultilingualG2PFakeTest : public ::testing::Test {
 protected:
  fs::path kokoro() const { return dir.path() / "kokoro"; }
  // The vocabulary of 259 is the 256 byte values plus the offset of 3, so the highest id is 258.
  // The hidden states have the shape {1, -1} because the fake encoder returns its input ids.
  // Installing again on the same loader replaces the earlier pair.
  g2pTest::FakePair install(std::function<int(std::int64_t)> answer) {
    return g2pTest::installPair(
        loader, kokoro() / "MultilingualG2PEncoder.mlmodelc", kokoro() / "MultilingualG2PDecoder.mlmodelc",
        {intFeature("input_ids", {1, -1}), intFeature("attention_mask", {1, -1})}, "last_hidden_state",
        {intFeature("decoder_input_ids", {1, -1}), ml::floatFeature("encoder_hidden_states", {1, -1}),
         intFeature("encoder_attention_mask", {1, -1})},
        259, std::move(answer));
  }
  // The environment lookup is faked, so the tests give the same result whether or not they run in
  // CI. The model holds a mutex and cannot be moved; it is built directly in the caller's
  // variable. It keeps a pointer to the fixture's loader.
  MultilingualG2PModel model(bool ci = false) {
    return MultilingualG2PModel(dir.path(), {&loader, [ci](const std::string& name) { return ci && name == "CI"; }});
  }
  quillory::files::PrivateTempDir dir{"multilingual-g2p"};
  ml::FakeModelLoader loader;
};

TEST_F(MultilingualG2PFakeTest, InputsAndTheStepCap) {
  // The end token never comes, so decoding runs to the cap of 128 steps and gives 128 symbols.
  auto pair = install([](std::int64_t) { return 'a' + 3; });
  auto g2p = model();
  EXPECT_EQ(g2p.phonemize("\u00e9", Language::french), Symbols{std::vector<std::string>(128, "a")});
  std::vector<float> expected;
  for (unsigned char byte : std::string("<fra>: \u00e9")) expected.push_back(byte + 3.0f);
  const auto encoderInputs = pair.encoder->recordedInputs().at(0);
  EXPECT_EQ(encoderInputs.at("input_ids").toFloats(), expected);  // no end token
  EXPECT_EQ(encoderInputs.at("attention_mask").toFloats(), std::vector<float>(expected.size(), 1));
  const auto steps = pair.decoder->recordedInputs();
  ASSERT_EQ(steps.size(), 128u);
  EXPECT_EQ(steps[0].at("decoder_input_ids").toFloats(), std::vector<float>{0});
  // The third step sees the start token and the two tokens chosen before it, 0, 100, 100.
  EXPECT_EQ(steps[2].at("decoder_input_ids").toFloats(), (std::vector<float>{0, 'a' + 3, 'a' + 3}));
  EXPECT_EQ(steps[2].at("encoder_attention_mask").toFloats(), std::vector<float>(expected.size(), 1));
  EXPECT_EQ(loader.loadedConfigurations().at(1).computeUnits, ml::ComputeUnits::cpuOnly);

  // Ids outside the byte range are dropped before the bytes are read.
  int step = 0;
  // The answers go by a call counter and not by length: id 2 lies below the byte range and is
  // dropped, 125 is "z", and 1 ends the word.
  install([&](std::int64_t) { return ++step == 1 ? 2 : step == 2 ? 'z' + 3 : 1; });
  auto second = model();
  EXPECT_EQ(second.phonemize("q", Language::italian), Symbols{{"z"}});
}

TEST_F(MultilingualG2PFakeTest, Failures) {
  // Nothing is installed yet, so the encoder is missing; this part must come before the call to
  // install.
  auto g2p = model();
  try {
    g2p.ensureModelsAvailable();
    ADD_FAILURE();
  } catch (const MultilingualG2PError& error) {
    EXPECT_EQ(error.kind(), MultilingualG2PError::Kind::modelLoadFailed);
    EXPECT_EQ(error.errorDescription(),
              "Failed to load multilingual G2P CoreML model: MultilingualG2PEncoder.mlmodelc not found at " +
                  (kokoro() / "MultilingualG2PEncoder.mlmodelc").string());
  }
  {
    // The capture ends with this block, so it sees just the messages of the CI case.
    quillory::ScopedLogCapture logs;
    auto ci = model(true);
    EXPECT_EQ(ci.phonemize("mot", Language::french), std::nullopt);
    EXPECT_EQ(logs.sink().messages(),
              std::vector<std::string>{"Multilingual G2P unavailable in CI, returning nil for word: mot"});
    // The CI exception belongs to phonemize alone; an explicit request to load still throws.
    EXPECT_THROW(ci.ensureModelsAvailable(), MultilingualG2PError);
  }
  auto pair = install([](std::int64_t) { return 1; });
  auto loaded = model();
  // The failure applies to one prediction, so the second call below gets past the encoder and
  // reaches the failing decoder.
  pair.encoder->failNextPrediction("boom");
  try {
    loaded.phonemize("mot", Language::french);
    ADD_FAILURE();
  } catch (const MultilingualG2PError& error) {
    EXPECT_EQ(error.errorDescription(), "Multilingual G2P encoder prediction failed.");
  }
  pair.decoder->failNextPrediction("boom");
  try {
    loaded.phonemize("mot", Language::french);
    ADD_FAILURE();
  } catch (const MultilingualG2PError& error) {
    EXPECT_EQ(error.errorDescription(), "Multilingual G2P decoder prediction failed.");
  }
}

// The lowest byte id is byte 0; a decoder that fails to load is loaded again by the next word; a
// loader that gives no model gives no phonemes.
TEST_F(MultilingualG2PFakeTest, ByteEdgesAndAFailedDecoderLoad) {
  int step = 0;
  // The failed load happens before any prediction, so the counter is still 0 when the second call
  // starts decoding. Id 3 is then byte 0, which must survive as a symbol of its own.
  auto pair = install([&](std::int64_t) { return ++step == 1 ? 3 : step == 2 ? 'z' + 3 : 1; });
  int loads = 0;
  // This replaces the decoder entry that install made, while the encoder entry stays.
  loader.add(kokoro() / "MultilingualG2PDecoder.mlmodelc", [&](const ml::ModelConfiguration&) -> std::shared_ptr<ml::Model> {
    if (++loads == 1) throw ml::ModelError("truncated");
    return pair.decoder;
  });
  auto g2p = model();
  // The loader's own error type comes through; it is not wrapped in MultilingualG2PError.
  EXPECT_THROW(g2p.phonemize("q", Language::italian), ml::ModelError);
  // The string is built by count because a literal "\0" would be read as empty.
  EXPECT_EQ(g2p.phonemize("q", Language::italian), (Symbols{{std::string(1, '\0'), "z"}}));
  loader.add(kokoro() / "MultilingualG2PDecoder.mlmodelc", [](const ml::ModelConfiguration&) { return nullptr; });
  // A new object is needed here, since g2p already holds a working decoder and would not ask the
  // loader again.
  EXPECT_EQ(model().phonemize("q", Language::italian), std::nullopt);
}

TEST(MultilingualG2PSharingTest, OwnTableKeyedAsTheEnglishOne) {
  quillory::files::PrivateTempDir dir("multilingual-shared");
  // No model files exist in this folder; making an instance loads nothing.
  auto first = MultilingualG2PModel::shared(dir.path() / "." / "models");
  EXPECT_EQ(MultilingualG2PModel::shared(dir.path() / "models"), first);
  // The lookup treats both spellings of the folder as one, but the instance keeps the path it was
  // first made with.
  EXPECT_EQ(first->modelsDirectory(), dir.path() / "." / "models");
  auto english = G2PModel::shared(dir.path() / "models");
  EXPECT_EQ(english->modelsDirectory(), dir.path() / "models");  // a separate instance of its own table
  std::weak_ptr<MultilingualG2PModel> released = first;
  // This was the last owner, so the expiry shows that the table itself does not keep instances
  // alive.
  first.reset();
  EXPECT_TRUE(released.expired());
  // The path without the "." shows that a new instance was made and the old one was not found
  // again.
  EXPECT_EQ(MultilingualG2PModel::shared(dir.path() / "models")->modelsDirectory(), dir.path() / "models");
}

}  // namespace
}  // namespace sonwick
