/*
 * Exercises the model store from two sides and pins the constants it builds on. The fixture tests
 * publish model folders on a test hub and let the store fetch them into the hub's cache, so they
 * see downloads, bucket loading on need, unloading and damaged folders. The shape test swaps in a
 * fake loader over empty folders, so that the declared shapes alone decide whether a load
 * succeeds. Order matters in the fixture tests, because each step starts from the cache folder and
 * hub rules the step before it left.
 */
#include "speech/tts/inflect/InflectModelStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/inflect/InflectError.h"
#include "speech/tts/inflect/InflectTestHub.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

using namespace inflectTest;
namespace ml = quillory::ml;
using Kind = InflectError::Kind;

// Raw values are matched with case, so "Nano" gives no variant. The fade of 120 samples is 5 ms at
// 24,000 samples a second. Error texts are compared in full, so a change of wording has to be made
// here too.
TEST(InflectConstantsTest, VariantsAndTheirWidths) {
  EXPECT_EQ(InflectVariants::rawValue(InflectVariant::micro), "micro");
  EXPECT_EQ(InflectVariants::fromRawValue("nano"), InflectVariant::nano);
  EXPECT_EQ(InflectVariants::fromRawValue("Nano"), std::nullopt);
  EXPECT_EQ(InflectVariants::fromRawValue(""), std::nullopt);
  EXPECT_EQ(InflectConstants::interChannels(InflectVariant::micro), 192);
  EXPECT_EQ(InflectConstants::interChannels(InflectVariant::nano), 128);
  EXPECT_EQ(InflectConstants::edgeFadeSamples, 120);
  EXPECT_EQ(std::string(InflectError::notInitialized().what()), "Inflect backend is not initialized; call initialize() first.");
  EXPECT_EQ(std::string(InflectError::corruptedModel("encoder.mlmodelc", "bad").what()),
            "Inflect model encoder.mlmodelc failed to load: bad");
  EXPECT_EQ(std::string(InflectError::downloadFailed("x").what()), "Inflect model download failed: x");
  EXPECT_EQ(std::string(InflectError::phonemizationFailed("x").what()), "Inflect phonemization failed: x");
}

// Each test gets its own hub and cache, because the framework builds a new fixture for every test,
// so a test may delete or swap model folders without disturbing another.
class InflectModelStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { publishAll(hub_); }
  fs::path folder(const char* variant) const { return hub_.cache() / "inflect-v2-coreml" / variant; }
  // An empty message checks the kind alone. An exception of another type is not caught here and
  // fails the test through the framework.
  template <class Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const InflectError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      if (!message.empty()) {
        EXPECT_EQ(std::string(error.what()), message);
      }
    }
  }

  tonetest::ToneModelHub hub_;
  quillory::ScopedLogCapture log_;
};

// Walks one store through its life: both getters refuse before the first load, loading makes the
// variant folder known, and unload takes back the encoder but not that folder.
TEST_F(InflectModelStoreTest, BucketsLoadOnFirstNeed) {
  InflectModelStore store(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly);
  expectError(Kind::notInitialized, "Inflect backend is not initialized; call initialize() first.", [&] { store.encoder(); });
  expectError(Kind::notInitialized, "", [&] { store.synthesizer(10); });
  store.loadIfNeeded();
  EXPECT_TRUE(fs::exists(folder("micro") / "synthesizer_f2048.mlmodelc"));
  EXPECT_FALSE(fs::exists(hub_.cache() / "inflect-v2-coreml" / "nano"));
  // A count on a bucket's edge stays in it and one more frame moves up: 256 gives 256, 257 gives
  // 384. Negative and zero counts fall into the smallest bucket, since any bucket holds them.
  struct Case {
    long long frames;
    int bucket;
  } cases[] = {{-3, 256}, {0, 256}, {256, 256}, {257, 384}, {1025, 2048}, {2048, 2048}};
  for (const auto& c : cases) EXPECT_EQ(store.synthesizer(c.frames).bucket, c.bucket) << c.frames;
  // Both counts share bucket 384, so equal pointers show that the model is kept after its first
  // load.
  EXPECT_EQ(store.synthesizer(300).model, store.synthesizer(384).model);
  expectError(Kind::durationOverflow, "Predicted duration 2049 frames exceeds the largest bucket (2048); shorten the input chunk.",
              [&] { store.synthesizer(2049); });

  // The requests recorded so far are wiped, so an empty list after the next call shows that a
  // loaded store does not contact the hub.
  hub_.hub.control({{"clear_requests", true}});
  store.loadIfNeeded();
  EXPECT_TRUE(hub_.hub.requests().empty());
  store.unload();
  expectError(Kind::notInitialized, "Inflect backend is not initialized; call initialize() first.", [&] { store.encoder(); });
  // The folder is still known after unload, so a bucket model loads again without a new
  // loadIfNeeded.
  EXPECT_NE(store.synthesizer(500).model, nullptr);
}

TEST_F(InflectModelStoreTest, AMissingFileFetchesTheRepositoryAgain) {
  InflectResourceDownloader::ensureModels(InflectVariant::nano, hub_.cache());
  // One lost bucket is enough to make the folder incomplete. The request list is cleared after the
  // first fetch, so whatever it holds at the check comes from the second call.
  fs::remove_all(folder("nano") / "synthesizer_f640.mlmodelc");
  hub_.hub.control({{"clear_requests", true}});
  InflectResourceDownloader::ensureModels(InflectVariant::nano, hub_.cache());
  EXPECT_TRUE(fs::exists(folder("nano") / "synthesizer_f640.mlmodelc"));
  EXPECT_FALSE(hub_.hub.requests().empty());

  // The hub cannot give the encoder any more, and the cache has lost it.
  fs::remove_all(folder("nano") / "encoder.mlmodelc");
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "encoder"}, {"status", 404}}})}});
  InflectModelStore store(InflectVariant::nano, hub_.cache(), ml::ComputeUnits::all);
  expectError(Kind::downloadFailed, "", [&] { store.loadIfNeeded(); });
  // The rule is lifted so that the failures below come from the models and not from the 404.
  hub_.hub.control({{"rules", nlohmann::json::array()}});

  // A model whose latent width is not the variant's.
  fs::copy(folder("nano") / "synthesizer_f256.mlmodelc", folder("nano") / "encoder.mlmodelc", fs::copy_options::recursive);
  // The micro folder gets the nano models and then a micro encoder. Every required name is
  // present, so no download replaces the swapped models.
  fs::remove_all(folder("micro"));
  fs::create_directories(folder("micro"));
  fs::copy(folder("nano"), folder("micro"), fs::copy_options::recursive);
  fs::remove_all(folder("micro") / "encoder.mlmodelc");
  fs::copy(fs::path(INFLECT_FIXTURES) / "micro" / "encoder.mlmodelc", folder("micro") / "encoder.mlmodelc", fs::copy_options::recursive);
  InflectModelStore micro(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::all);
  micro.loadIfNeeded();
  // The encoder load passed because that file is the variant's own; the mismatch shows when a
  // bucket is first needed, as its width is not 192.
  expectError(Kind::corruptedModel, "Inflect model synthesizer_f256.mlmodelc failed to load: input z_p is not [1, 192, 256]",
              [&] { micro.synthesizer(10); });
  // The nano folder holds a synthesizer under the encoder's name, so the file is found but refused
  // at its tokens input.
  InflectModelStore mislabelled(InflectVariant::nano, hub_.cache(), ml::ComputeUnits::all);
  expectError(Kind::corruptedModel, "Inflect model encoder.mlmodelc failed to load: input tokens is not [1, 512]",
              [&] { mislabelled.loadIfNeeded(); });
}


// A declared width must be the variant's; only a flexible one (-1 or 0) stands for any. A width of 1
// is a fixed width like another, and a shape too short to declare the width declares a wrong one.
TEST(InflectModelStoreShapes, FixedWidthsMustBeTheVariants) {
  const auto feature = [](std::string name, ml::Shape shape) { return ml::floatFeature(std::move(name), std::move(shape)); };
  const std::string encoderError = "Inflect model encoder.mlmodelc failed to load: ";
  const std::string synthesizerError = "Inflect model synthesizer_f256.mlmodelc failed to load: input z_p is not [1, 128, 256]";
  // Stands in the table for a length that differs with each bucket. The largest 64-bit value
  // cannot be mistaken for a real dimension or for the flexible -1 and 0.
  constexpr std::int64_t frames = std::numeric_limits<std::int64_t>::max();  // the bucket's frames
  // The first three rows must load; each of the others breaks one declared shape. Encoder rows
  // fail in loadIfNeeded and synthesizer rows when the bucket is asked for.
  struct Case {
    ml::Shape tokens;
    ml::Shape latent;
    ml::Shape z;
    std::string error;
  } cases[] = {{{1, 512}, {1, 128, 512}, {1, 128, frames}, ""},
               {{-1, -1}, {1, -1, 512}, {1, -1, frames}, ""},
               {{1, 0}, {1, 0, 512}, {1, 0, 0}, ""},
               {{1, 1}, {1, 128, 512}, {1, 128, frames}, encoderError + "input tokens is not [1, 512]"},
               {{1}, {1, 128, 512}, {1, 128, frames}, encoderError + "input tokens is not [1, 512]"},
               {{1, 512}, {1, 1, 512}, {1, 128, frames}, encoderError + "output m_p does not have 128 channels"},
               {{1, 512}, {1}, {1, 128, frames}, encoderError + "output m_p does not have 128 channels"},
               {{1, 512}, {1, 128, 512}, {1, 1, frames}, synthesizerError},
               {{1, 512}, {1, 128, 512}, {1, 128}, synthesizerError},
               {{1, 512}, {1, 128, 512}, {1}, synthesizerError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    quillory::files::PrivateTempDir root{"inflect-shapes"};
    const fs::path folder = root.path() / "inflect-v2-coreml" / "nano";
    // Empty folders under the required names make the variant count as present, so nothing is
    // downloaded and the fake loader supplies the models.
    for (const auto& name : ModelNames::Inflect::requiredModels()) fs::create_directories(folder / name);
    ml::FakeModelLoader loader;
    const ml::ModelDescription encoder{{feature("tokens", c.tokens)}, {feature("m_p", c.latent)}, {}};
    loader.add(folder / "encoder.mlmodelc",
               [encoder](const ml::ModelConfiguration& config) { return std::make_shared<ml::FakeModel>(encoder, nullptr, config); });
    for (const int bucket : ModelNames::Inflect::frameBuckets()) {
      ml::Shape z = c.z;
      // For bucket 384, {1, 128, frames} becomes {1, 128, 384}, while {1, 0, 0} and the shapes
      // without a frame entry stay as written.
      std::replace(z.begin(), z.end(), frames, std::int64_t{bucket});
      const ml::ModelDescription synthesizer{{feature("z_p", z)}, {}, {}};
      loader.add(folder / ModelNames::Inflect::synthesizerFile(bucket), [synthesizer](const ml::ModelConfiguration& config) {
        return std::make_shared<ml::FakeModel>(synthesizer, nullptr, config);
      });
    }
    InflectModelStore store(InflectVariant::nano, root.path(), ml::ComputeUnits::cpuOnly, loader);
    try {
      store.loadIfNeeded();
      store.synthesizer(10);
      // Reached when nothing was thrown, so a row that expects an error fails here.
      EXPECT_EQ(c.error, "");
    } catch (const InflectError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
}

// The real models' numbers.
TEST(InflectConstants, TheRealModels) {
  namespace c = InflectConstants;
  // maxFrames and the largest bucket have to agree: the synthesizer refuses long durations by the
  // first, and the store picks a model by the buckets.
  ttstest::expectRealNumbers({
      {"maxFrames", c::maxFrames, 2048},
      {"largest bucket", c::frameBuckets.back(), 2048},
      {"bucket count", static_cast<long long>(c::frameBuckets.size()), 8},
      {"smallest bucket", c::frameBuckets.front(), 256},
      {"sampleRate", c::sampleRate, 24'000},
      {"hopLength", c::hopLength, 256},
      {"encoderTokens", c::encoderTokens, 512},
      {"maxPhonemeChunkChars", c::maxPhonemeChunkChars, 240},
  });
  EXPECT_EQ(c::defaultNoiseScale, 0.667F);
  EXPECT_EQ(c::defaultSpeed, 1.0F);
}

}  // namespace
}  // namespace sonwick
