/*
 * Tests the LS-EEND metadata, the model and its input object from the JSON config upwards. The
 * metadata tests work on plain values, or on a fake model that carries only a config string, so
 * bad sizes show up when the model is constructed, before any prediction. The prediction test runs
 * the tone fixture's real graph and follows its counters to show how state moves between the
 * input, a copy and the model. The last test loads the same fixture through a local hub and its
 * cache.
 */
#include "speech/diarization/lseend/LSEENDModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/ml/FakeModel.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
// The folder is published whole by the download test, while the prediction test opens the model
// inside it directly.
const fs::path repoFolder = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "ls-eend" / "ami";
const fs::path amiModelPath = repoFolder / "optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc";

// Must match the config stored in the fixture model, because the prediction test compares the two
// for equality. The other tests change one or two fields of it, so its values also fix their
// numbers: 4 units over 2 heads give a head width of 2, and a window of 400 gives an FFT of 512.
LSEENDMetadata tone() {
  return {.chunkSize = 4, .frameDurationSeconds = 0.1f, .maxSpeakers = 4, .sampleRate = 16000, .maxNspks = 5,
          .hopLength = 160, .winLength = 400, .nMels = 32, .contextSize = 7, .subsampling = 10, .convDelay = 3,
          .nUnits = 4, .nHeads = 2, .encNLayers = 1, .decNLayers = 1, .convKernelSize = 3};
}

// Without a config the "config" key is left out altogether, which is how the missing-metadata
// error is reached. The prediction callback returns no features, so the model is good only for
// construction.
std::shared_ptr<ml::Model> fakeWithConfig(std::optional<std::string> config) {
  ml::ModelDescription description;
  if (config) description.metadata.creatorDefined["config"] = *config;
  return std::make_shared<ml::FakeModel>(description, [](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
}

TEST(LSEENDMetadata, DerivedSizesAndKeys) {
  auto m = tone();
  // The FFT size is the window rounded up to a power of two: 512 stays 512, 513 goes to 1024, and
  // 0 stays 0.
  for (auto [win, fft] : {std::pair{400, 512}, {512, 512}, {513, 1024}, {1, 1}, {0, 0}}) {
    m.winLength = win;
    EXPECT_EQ(m.nFFT(), fft) << win;
  }
  // Starts afresh, since the loop above left winLength at 0.
  m = tone();
  // Ten output frames of 10 mel frames make 100. A window of 2 * 7 + 1 = 15 mel frames reaches 5
  // beyond the subsampling step of 10, which gives 105.
  m.chunkSize = 10, m.subsampling = 10, m.contextSize = 7;
  EXPECT_EQ(m.melFrames(), 105);
  EXPECT_EQ(tone().headDim(), 2);

  // Camel and snake case both decode; extra keys are ignored; the encoding round-trips.
  EXPECT_EQ(LSEENDMetadata::fromJson(tone().toJson()), tone());
  // Two keys are respelled and the rest stay in camel case, so a single object mixes both
  // spellings.
  auto snake = quillory::json::Json::parse(tone().toJson());
  snake.erase("chunkSize");
  snake.erase("encNLayers");
  snake["chunk_size"] = 4;
  snake["enc_n_layers"] = 1;
  snake["extra"] = "ignored";
  EXPECT_EQ(LSEENDMetadata::fromJson(snake.dump()), tone());
  using ::testing::StrEq;
  using ::testing::ThrowsMessage;
  using quillory::json::DecodeError;
  // The errors name the member in camel case even though the document spells it in snake case. A
  // fraction, a string and an absent key each have their own message.
  snake["enc_n_layers"] = 1.5;
  EXPECT_THAT([&] { LSEENDMetadata::fromJson(snake.dump()); },
              ThrowsMessage<DecodeError>(StrEq("Expected an integer for \"encNLayers\"")));
  snake["enc_n_layers"] = "1";
  EXPECT_THAT([&] { LSEENDMetadata::fromJson(snake.dump()); },
              ThrowsMessage<DecodeError>(StrEq("member \"encNLayers\" has the wrong type")));
  snake.erase("enc_n_layers");
  EXPECT_THAT([&] { LSEENDMetadata::fromJson(snake.dump()); },
              ThrowsMessage<DecodeError>(StrEq("missing member \"encNLayers\"")));
  EXPECT_THAT([] { LSEENDMetadata::fromJson("[]"); },
              ThrowsMessage<DecodeError>(StrEq("LS-EEND config is not a JSON object")));
}

// Sizes that would divide by zero or cut empty windows are refused when the model is read.
TEST(LSEENDMetadata, RefusesSizesThatCannotWork) {
  // A pointer to member lets one loop set a different field per case, each time on a fresh tone().
  struct Case {
    std::int64_t LSEENDMetadata::*member;
    std::int64_t value;
    const char* message;
  };
  // The less obvious limits follow from tone(): contextSize 4 gives a window of 2 * 4 + 1 = 9,
  // less than the subsampling of 10, and hopLength 513 is one more than the FFT size of 512. The
  // last nMels value is one past the largest accepted, 2^24.
  const Case cases[] = {
      {&LSEENDMetadata::nHeads, 0, "nHeads 0 must be at least 1"},
      {&LSEENDMetadata::chunkSize, 0, "chunkSize 0 must be at least 1"},
      {&LSEENDMetadata::subsampling, 0, "subsampling 0 must be at least 1"},
      {&LSEENDMetadata::hopLength, 0, "hopLength 0 must be at least 1"},
      {&LSEENDMetadata::nMels, 0, "nMels 0 must be at least 1"},
      {&LSEENDMetadata::nUnits, 1, "nUnits 1 is smaller than nHeads 2"},
      {&LSEENDMetadata::convDelay, -1, "convDelay -1 must not be negative"},
      {&LSEENDMetadata::contextSize, -1, "contextSize -1 must not be negative"},
      {&LSEENDMetadata::contextSize, 4, "contextSize 4 leaves no window for subsampling 10"},
      {&LSEENDMetadata::hopLength, 513, "hopLength 513 exceeds the FFT size"},
      {&LSEENDMetadata::maxSpeakers, 0, "maxSpeakers 0 must be at least 1"},
      {&LSEENDMetadata::nMels, (std::int64_t(1) << 24) + 1, "nMels 16777217 is too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto m = tone();
    m.*c.member = c.value;
    EXPECT_THAT([&] { LSEENDModel model(fakeWithConfig(m.toJson())); },
                quillory::testing::throwsError<LSEENDError>(LSEENDError::Kind::initializationFailed,
                                                            std::string("Invalid LS-EEND configuration: ") + c.message));
  }
  // Each limit itself is accepted: a window of exactly the subsampling, a hop of the whole FFT,
  // no delay, as many units as heads.
  for (const auto& [member, value] :
       std::vector<std::pair<std::int64_t LSEENDMetadata::*, std::int64_t>>{{&LSEENDMetadata::convDelay, 0},
                                                                             {&LSEENDMetadata::hopLength, 512},
                                                                             {&LSEENDMetadata::nUnits, 2},
                                                                             {&LSEENDMetadata::nMels, 1 << 24}}) {
    auto m = tone();
    m.*member = value;
    EXPECT_NO_THROW(m.validate());
  }
  // Here two fields have to change together: context 4 gives a window of 9 for subsampling 9, and
  // context 0 gives a window of 1 for subsampling 1.
  auto window = tone();
  window.subsampling = 9;
  window.contextSize = 4;
  EXPECT_NO_THROW(window.validate());
  window.subsampling = 1;
  window.contextSize = 0;
  EXPECT_NO_THROW(window.validate());
  try {
    LSEENDModel model(fakeWithConfig(std::nullopt));
    ADD_FAILURE() << "accepted";
  } catch (const LSEENDError& e) {
    EXPECT_STREQ(e.what(), "No `config` found in model metadata");
  }
}

TEST(LSEENDModel, PredictsFromTheStateAndWritesItBack) {
  const auto model = LSEENDModel::load(amiModelPath);
  EXPECT_EQ(model.metadata(), tone());
  LSEENDInput input(model.metadata());
  EXPECT_FALSE(input.featureValue("probs"));
  EXPECT_EQ(input.featureNames().size(), 8u);

  // 45 mel frames of 32 bins: 4 * 10 for the chunk plus the 5 extra frames of the window. The two
  // leading zeros of the mask become the warmup count.
  const std::vector<float> features(std::size_t(45 * 32), 0.0f), mask{0, 0, 1, 1};
  input.loadInputs(features, mask);
  EXPECT_EQ(input.warmupFrames, 2);
  // The model's counters: enc_scale counts chunks, dec_scale the valid mask frames.
  auto rows = model.predict(input);
  // Two of the chunk's 4 frames are warmup, so 2 rows of 4 speakers remain.
  EXPECT_EQ(rows.size(), 2u * 4);
  EXPECT_FLOAT_EQ(float(input.state().encRetScale.value(0)), 1);
  EXPECT_FLOAT_EQ(float(input.state().decRetScale.value(0)), 2);

  const auto saved = input.state().copy();
  // Warmup now covers the whole chunk of 4, leaving no rows, yet the graph still runs and its
  // encoder counter goes from 1 to 2.
  input.warmupFrames = 4;
  EXPECT_TRUE(model.predict(input).empty());  // nothing to read, but the state still advanced
  EXPECT_FLOAT_EQ(float(input.state().encRetScale.value(0)), 2);
  EXPECT_FLOAT_EQ(float(saved.encRetScale.value(0)), 1);  // a copy does not follow
  // setState shares the arrays of `saved` instead of copying them, so the next prediction writes
  // into them. Whoever needs an untouched snapshot must copy again before installing it.
  input.setState(saved);
  model.predict(input);
  EXPECT_FLOAT_EQ(float(saved.encRetScale.value(0)), 2);  // installed, it is the live state

  // The mask is copied in before the features are checked.
  const std::vector<float> ones{1, 1, 1, 1}, wrong(10, 0.0f);
  try {
    input.loadInputs(wrong, ones);
    ADD_FAILURE() << "accepted";
  } catch (const LSEENDError& e) {
    EXPECT_STREQ(e.what(), "Input size mismatch: new=10 expected=1440");
  }
  // The refused call has still replaced the mask, so after a size error the input holds the new
  // mask.
  EXPECT_EQ(input.decoderMask().toFloats(), ones);
}

TEST(LSEENDModel, DownloadsTheVariantsFolderFromTheHub) {
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/ls-eend-coreml", repoFolder);
  const auto model = LSEENDModel::loadFromHuggingFace(ModelNames::LSEEND::Variant::ami,
                                                      ModelNames::LSEEND::StepSize::step100ms, hub.cache());
  EXPECT_EQ(model.metadata().chunkSize, 4);
  // The cache keeps the repository's own layout below a folder for the variant.
  EXPECT_TRUE(fs::exists(hub.cache() / "ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc/model.onnx"));
  // A step size the repository lacks: the download layer's error names it.
  try {
    // The published folder has no 200ms model. The error comes from the download layer, hence the
    // catch of std::exception and the search for the path within the text.
    LSEENDModel::loadFromHuggingFace(ModelNames::LSEEND::Variant::ami, ModelNames::LSEEND::StepSize::step200ms,
                                     hub.cache());
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("optimized/ami/200ms/ls_eend_ami_200ms.mlmodelc"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace sonwick
