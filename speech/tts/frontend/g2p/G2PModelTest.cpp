/*
 * Checks G2PModel against fake models whose decoder answers are scripted for each step, then
 * against model files on disk, and finally checks how instances are shared. In the fixture tests a
 * vocabulary is written into a temporary folder, the fake encoder and decoder are registered with
 * a fake loader under the paths the model will ask for, and the model is then built on both. The
 * inputs recorded by the fakes show how a word was encoded and what the decoder was fed. The
 * loader is handed over as a pointer, so the fixture has to outlive the models it builds.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/g2p/G2PTestModels.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using g2pTest::intFeature;
using Phonemes = std::optional<std::vector<std::string>>;

const fs::path fixtures = G2P_FIXTURES;

// The extra text goes in before the closing brace and so must start with a comma. The entries
// cover the loading rules: "ch" is dropped for its length, "+7" is read as 7 and "ten" is skipped,
// which leaves 4 graphemes and 5 phonemes.
std::string vocabulary(std::string extra = "") {
  return R"({"grapheme_to_id": {"c": 4, "a": 5, "t": 6, "é": 7, "ch": 8},
             "id_to_phoneme": {"4": "k", "5": "æ", "6": "t", "+7": "ʃ", "8": "ə", "ten": "x"})" +
         extra + "}";
}

class G2PModelTest : public ::testing::Test {
 protected:
  fs::path kokoro() const { return dir.path() / "kokoro"; }
  void writeVocabulary(const std::string& json) {
    fs::create_directories(kokoro());
    std::ofstream(kokoro() / "g2p_vocab.json") << json;
  }
  // The answer function gets the step within the current word, counted from 1, and returns the
  // token id the decoder should choose. The count starts again with each word.
  g2pTest::FakePair install(std::function<int(std::int64_t)> answer) {
    return g2pTest::installPair(
        loader, kokoro() / "G2PEncoder.mlmodelc", kokoro() / "G2PDecoder.mlmodelc", {intFeature("input_ids", {1, -1})},
        "encoder_hidden_states",
        {intFeature("decoder_input_ids", {1, -1}), ml::floatFeature("encoder_hidden_states", {1, -1}),
         intFeature("position_ids", {1, -1}), ml::floatFeature("causal_mask", {1, -1, -1})},
        12, std::move(answer));
  }
  G2PModel model(bool ci = false) {
    // The lookup of environment variables is replaced, so a real "CI" variable on the machine
    // can't change the results. The model holds a mutex and can't be moved; returning it by value
    // works because it is built directly in the caller's variable.
    return G2PModel(dir.path(), {&loader, [ci](const std::string& name) { return ci && name == "CI"; }});
  }
  quillory::files::PrivateTempDir dir{"g2p"};
  ml::FakeModelLoader loader;
};

TEST_F(G2PModelTest, EncodesTheWordAndFeedsTheDecoderItsPrefix) {
  writeVocabulary(vocabulary());
  // The steps answer 5, 6 and then the end token 2, which makes three decoder runs.
  auto pair = install([](std::int64_t step) { return step < 3 ? 4 + static_cast<int>(step) : 2; });
  auto g2p = model();
  // "é" written decomposed is the same character; "h" is unknown.
  EXPECT_EQ(g2p.phonemize("ce\u0301h"), (std::vector<std::string>{"æ", "t"}));
  const auto encoded = pair.encoder->recordedInputs().at(0).at("input_ids");
  EXPECT_EQ(encoded.shape(), (ml::Shape{1, 5}));
  // Start 1, c as 4, é as 7, the unknown h as 3, end 2.
  EXPECT_EQ(encoded.toFloats(), (std::vector<float>{1, 4, 7, 3, 2}));
  const auto steps = pair.decoder->recordedInputs();
  // Stops the test here if there are fewer runs, since steps[2] would then be out of range.
  ASSERT_EQ(steps.size(), 3u);
  const auto& third = steps[2];
  EXPECT_EQ(third.at("decoder_input_ids").toFloats(), (std::vector<float>{1, 5, 6}));
  EXPECT_EQ(third.at("position_ids").toFloats(), (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(third.at("causal_mask").shape(), (ml::Shape{1, 3, 3}));
  // Row by row, each token sees itself and those before it; the cells for later tokens hold
  // -10000.
  EXPECT_EQ(third.at("causal_mask").toFloats(), (std::vector<float>{0, -10000, -10000, 0, 0, -10000, 0, 0, 0}));
  // The fake encoder returns its input ids as its hidden states, so these values show that its
  // output reaches the decoder unchanged.
  EXPECT_EQ(third.at("encoder_hidden_states").toFloats(), (std::vector<float>{1, 4, 7, 3, 2}));

  // An empty word is [bos, eos]; a two-character vocabulary name ("ch") is never used.
  EXPECT_EQ(g2p.phonemize(""), (std::vector<std::string>{"æ", "t"}));
  EXPECT_EQ(pair.encoder->recordedInputs().at(1).at("input_ids").toFloats(), (std::vector<float>{1, 2}));
  g2p.phonemize("ch");
  // The word is split into c, which is 4, and h, which is unknown, although the vocabulary has an
  // id 8 for "ch".
  EXPECT_EQ(pair.encoder->recordedInputs().at(2).at("input_ids").toFloats(), (std::vector<float>{1, 4, 3, 2}));
  EXPECT_EQ(loader.loadedConfigurations().at(0).computeUnits, ml::ComputeUnits::cpuOnly);
  // Two loads are one encoder and one decoder, for all three words together.
  EXPECT_EQ(loader.loadCount(), 2);  // loaded once
}

TEST_F(G2PModelTest, SpecialIdsFromTheVocabulary) {
  writeVocabulary(vocabulary(R"(, "bos_token_id": 9, "eos_token_id": 10, "unk_token_id": 11)"));
  // The first step answers 5 and the next the end token 10 set by this vocabulary. The default end
  // id 2 would not stop the decoding here.
  auto pair = install([](std::int64_t step) { return step == 1 ? 5 : 10; });
  auto g2p = model();
  EXPECT_EQ(g2p.phonemize("xa"), std::vector<std::string>{"æ"});
  // x has no entry and becomes 11, a is 5, and 9 and 10 enclose them.
  EXPECT_EQ(pair.encoder->recordedInputs().at(0).at("input_ids").toFloats(), (std::vector<float>{9, 11, 5, 10}));
  EXPECT_EQ(pair.decoder->recordedInputs().at(0).at("decoder_input_ids").toFloats(), std::vector<float>{9});

  // A member of another type leaves the default.
  writeVocabulary(vocabulary(R"(, "unk_token_id": "11")"));
  // A new instance is needed because the first has everything loaded and won't read the changed
  // file.
  G2PModel other(dir.path(), {&loader, [](const std::string&) { return false; }});
  other.ensureModelsAvailable();
  EXPECT_EQ(other.unkTokenId(), 3);
}

// Of the decoded ids, padding (0), the start and the unknown token are dropped; any other id is
// read, 1 among them when it is not the start token.
TEST_F(G2PModelTest, DecodedSpecialIdsAreDropped) {
  writeVocabulary(R"({"grapheme_to_id": {"a": 5}, "id_to_phoneme": {"0": "p", "1": "q", "5": "æ", "9": "b", "11": "u"},
                      "bos_token_id": 9, "eos_token_id": 10, "unk_token_id": 11})");
  // The vocabulary has a phoneme for each of these ids, so 0, 9 and 11 can be missing from the
  // result only because they are dropped by id. 1 is an ordinary token here, since the start token
  // is 9.
  const std::vector<int> decoded = {0, 1, 9, 11, 5};
  install([&](std::int64_t step) { return step <= 5 ? decoded[static_cast<std::size_t>(step - 1)] : 10; });
  EXPECT_EQ(model().phonemize("a"), (std::vector<std::string>{"q", "æ"}));
}

TEST_F(G2PModelTest, DecodingStopsAtTheEndTokenOrTheStepCap) {
  writeVocabulary(vocabulary());
  int answer = 2;
  // The answer is captured by reference, so assigning to it later changes what the decoder gives
  // without installing a new pair.
  auto pair = install([&](std::int64_t) { return answer; });
  auto g2p = model();
  EXPECT_EQ(g2p.phonemize("cat"), std::nullopt);  // the end token at once
  EXPECT_EQ(pair.decoder->predictionCount(), 1);
  answer = 5;
  // The end token never comes, so the decoder runs maxDecodeSteps times and all 64 phonemes are
  // returned.
  EXPECT_EQ(g2p.phonemize("cat"), std::vector<std::string>(64, "æ"));
  EXPECT_EQ(pair.decoder->predictionCount(), 1 + 64);
  // 3 is the unknown token. All 64 steps run, and then nothing is left to return.
  answer = 3;  // only dropped ids: unknown
  EXPECT_EQ(g2p.phonemize("cat"), std::nullopt);
}

TEST_F(G2PModelTest, RunFailures) {
  writeVocabulary(vocabulary());
  auto pair = install([](std::int64_t) { return 2; });
  auto g2p = model(true);  // "CI" never hides a run failure
  pair.encoder->failNextPrediction("boom");
  try {
    g2p.phonemize("cat");
    // Reached only if the call returns; without this line a call that doesn't throw would pass the
    // test.
    ADD_FAILURE();
  } catch (const G2PModelError& error) {
    EXPECT_EQ(error.kind(), G2PModelError::Kind::encoderPredictionFailed);
    EXPECT_EQ(error.errorDescription(), "G2P encoder prediction failed.");
  }
  // The encoder's failure was for one prediction only, so this call gets past it and reaches the
  // decoder.
  pair.decoder->failNextPrediction("boom");
  try {
    g2p.phonemize("cat");
    ADD_FAILURE();
  } catch (const G2PModelError& error) {
    EXPECT_EQ(error.errorDescription(), "G2P decoder prediction failed.");
  }
  // Logits without dimensions fail the call.
  pair.decoder->setHandler([](const ml::FakeModel::Features&) {
    // Here the decoder runs without throwing, but no token can be chosen from its output. The
    // caller sees the same kind of error as for a failed run.
    return ml::FakeModel::Features{{"logits", ml::MultiArray::fromFloats({}, std::vector<float>{1})}};
  });
  try {
    g2p.phonemize("cat");
    ADD_FAILURE();
  } catch (const G2PModelError& error) {
    EXPECT_EQ(error.kind(), G2PModelError::Kind::decoderPredictionFailed);
  }
}

TEST_F(G2PModelTest, LoadFailures) {
  const std::string vocabPath = (kokoro() / "g2p_vocab.json").string();
  // Nothing has been written yet, so even the "kokoro" folder is missing.
  auto g2p = model();
  try {
    g2p.phonemize("cat");
    ADD_FAILURE();
  } catch (const G2PModelError& error) {
    EXPECT_EQ(error.kind(), G2PModelError::Kind::vocabLoadFailed);
    EXPECT_EQ(error.errorDescription(), "Failed to load G2P g2p_vocab.json: g2p_vocab.json not found at " + vocabPath);
  }
  {
    quillory::ScopedLogCapture logs;
    auto ci = model(true);
    EXPECT_EQ(ci.phonemize("cat"), std::nullopt);
    EXPECT_EQ(logs.sink().messages(), std::vector<std::string>{"G2P unavailable in CI, returning nil for word: cat"});
    EXPECT_THROW(ci.ensureModelsAvailable(), G2PModelError);  // called directly it still fails
  }
  // In turn: not an object, no id_to_phoneme, an id given as text, three ids outside 32 bits, and
  // a phoneme that isn't text. 2147483648 and -2147483649 are the nearest values outside the
  // range; 4294967296 would become 0 if it were cut to 32 bits.
  for (const char* invalid : {"[1]", R"({"grapheme_to_id": {"a": 1}})", R"({"grapheme_to_id": {"a": "1"}, "id_to_phoneme": {}})",
                              R"({"grapheme_to_id": {"a": 4294967296}, "id_to_phoneme": {}})",
                              R"({"grapheme_to_id": {"a": 2147483648}, "id_to_phoneme": {}})",
                              R"({"grapheme_to_id": {"a": -2147483649}, "id_to_phoneme": {}})",
                              R"({"grapheme_to_id": {}, "id_to_phoneme": {"1": 2}})"}) {
    writeVocabulary(invalid);
    try {
      model().ensureModelsAvailable();
      ADD_FAILURE() << invalid;
    } catch (const G2PModelError& error) {
      EXPECT_EQ(error.errorDescription(), "Failed to load G2P g2p_vocab.json: invalid JSON structure") << invalid;
    }
  }
  writeVocabulary("{");
  // Broken JSON is reported by the reader's own error type, unlike well-formed JSON of the wrong
  // shape.
  EXPECT_THROW(model().ensureModelsAvailable(), quillory::json::DecodeError);
  // Ids at each end of the 32-bit range are a vocabulary: what fails next is the missing model.
  writeVocabulary(R"({"grapheme_to_id": {"a": 2147483647, "b": -2147483648}, "id_to_phoneme": {}})");
  try {
    model().ensureModelsAvailable();
    ADD_FAILURE();
  } catch (const G2PModelError& error) {
    EXPECT_EQ(error.kind(), G2PModelError::Kind::modelLoadFailed);
  }

  // The encoder's file is looked for first; a missing decoder has the vocabulary read again next time.
  writeVocabulary(vocabulary());
  // The model is passed by reference so that repeated calls test one instance and what it keeps
  // after a failure.
  const auto expectModelMissing = [&](G2PModel& g2p, const std::string& name) {
    try {
      g2p.ensureModelsAvailable();
      ADD_FAILURE() << name;
    } catch (const G2PModelError& error) {
      EXPECT_EQ(error.errorDescription(),
                "Failed to load G2P CoreML model: " + name + " not found at " + (kokoro() / name).string());
    }
  };
  auto partial = model();
  expectModelMissing(partial, "G2PEncoder.mlmodelc");
  // An empty folder is enough, because only the existence of the path is checked before loading.
  fs::create_directories(kokoro() / "G2PEncoder.mlmodelc");
  // The capture starts after the first failure, whose vocabulary message is therefore not counted.
  // The two calls that follow read the vocabulary once each, hence two messages.
  quillory::ScopedLogCapture logs;
  expectModelMissing(partial, "G2PDecoder.mlmodelc");
  expectModelMissing(partial, "G2PDecoder.mlmodelc");
  EXPECT_EQ(logs.sink().messages(), (std::vector<std::string>(2, "Loaded G2P vocab (4 graphemes, 5 phonemes)")));
  // A loader failure passes on as it is.
  fs::create_directories(kokoro() / "G2PDecoder.mlmodelc");
  // Both paths exist now, but nothing is registered with the fake loader, so the error comes from
  // the loader and isn't wrapped in a G2PModelError.
  EXPECT_THROW(partial.ensureModelsAvailable(), ml::ModelError);
}

// A decoder that fails to load is loaded again by the next word; a loader that gives no model
// gives no phonemes.
TEST_F(G2PModelTest, AFailedDecoderLoadIsTriedAgain) {
  writeVocabulary(vocabulary());
  auto pair = install([](std::int64_t step) { return step < 2 ? 5 : 2; });
  int loads = 0;
  // Takes the place of the decoder that install registered under this path. The first load throws
  // and later ones hand out the same fake.
  loader.add(kokoro() / "G2PDecoder.mlmodelc", [&](const ml::ModelConfiguration&) -> std::shared_ptr<ml::Model> {
    if (++loads == 1) throw ml::ModelError("truncated");
    return pair.decoder;
  });
  auto g2p = model();
  EXPECT_THROW(g2p.phonemize("a"), ml::ModelError);
  // The encoder was loaded by the failed call, yet the instance didn't count as loaded, so this
  // call loads again and succeeds.
  EXPECT_EQ(g2p.phonemize("a"), (std::vector<std::string>{"æ"}));
  loader.add(kokoro() / "G2PDecoder.mlmodelc", [](const ml::ModelConfiguration&) { return nullptr; });
  // A fresh model is used because g2p already holds its decoder. The missing model raises no
  // error, even without "CI".
  EXPECT_EQ(model().phonemize("a"), std::nullopt);
}

// The generated ONNX models through the real loader.
TEST(G2PModelFilesTest, GeneratedModels) {
  G2PModel english(fixtures / "english");
  // Steps: 5, 6, a tie of 7 and 8 (the lower id wins), unknown, 0, 9 without a phoneme, the end.
  EXPECT_EQ(english.phonemize("cat"), (std::vector<std::string>{"æ", "t", "ʃ"}));
  G2PModel endless(fixtures / "english-endless");
  // This model never gives the end token, so the step cap ends the decoding.
  EXPECT_EQ(endless.phonemize("cat"), std::vector<std::string>(64, "æ"));
}

TEST(G2PModelSharingTest, OneInstancePerFolderWhileHeld) {
  quillory::files::PrivateTempDir dir("g2p-shared");
  const auto folder = dir.path() / "models";
  fs::create_directories(folder / "sub");
  fs::create_directory_symlink(folder, dir.path() / "link");
  // The detour through "sub", the plain path and the symlink all name one folder and have to lead
  // to one instance.
  auto first = G2PModel::shared(folder / "sub" / "..");
  EXPECT_EQ(G2PModel::shared(folder), first);
  EXPECT_EQ(G2PModel::shared(dir.path() / "link"), first);
  // The instance keeps the path as it was first given, not the resolved form used for sharing.
  EXPECT_EQ(first->modelsDirectory(), folder / "sub" / "..");  // the first caller's folder
  EXPECT_EQ(G2PModel::sharedInstanceKey(dir.path() / "link"), G2PModel::sharedInstanceKey(folder));
  EXPECT_NE(G2PModel::shared(dir.path()), first);

  std::weak_ptr<G2PModel> released = first;
  // This is the last owner, since the other shared calls returned temporaries. Expiry shows that
  // the table of shared instances doesn't keep a model alive by itself.
  first.reset();
  EXPECT_TRUE(released.expired());
  auto again = G2PModel::shared(folder);
  EXPECT_EQ(again->modelsDirectory(), folder);  // a new instance, which loads anew
}

}  // namespace
}  // namespace sonwick
