/*
 * Checks the embedder against small fixture models and synthetic tones, where a speaker is a
 * number passed to the tone renderer. The tests cover the embeddings themselves, the error for an
 * empty model folder, and the path from a mock hub through download and loading to an embedding.
 */
#include "speech/diarization/campplus/CampPlusEmbedder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

const std::filesystem::path toneModels = std::filesystem::path(QUILLORY_ONNX_FIXTURES) / "diarization-tone" / "campplus";

// The tone comes and goes every half second; 270-sample frames throughout.
std::vector<float> pulsing(int speaker, double offset) {
  // Offset 0.25 gives turns at 0.25-0.75, 1.25-1.75, 2.25-2.75 and 3.25-3.75 seconds.
  std::vector<tonetest::Turn> turns;
  for (double t = offset; t < 4; t += 1.0) turns.push_back({speaker, t, t + 0.5});
  auto samples = tonetest::render(turns, 4);
  // Integer division drops an incomplete last frame: 1000 samples would be cut to 810.
  samples.resize(samples.size() / 270 * 270);
  return samples;
}

TEST(CampPlusEmbedder, SameVoiceAgreesOtherVoicesDiffer) {
  ASSERT_TRUE(CampPlusModels::modelsExist(toneModels));
  CampPlusEmbedder embedder(CampPlusModels::load(toneModels));
  const auto a = embedder.embed(pulsing(0, 0));
  // Same voice with its pulses a quarter second later: the embedding must follow the voice, not
  // the timing.
  const auto again = embedder.embed(pulsing(0, 0.25));
  const auto b = embedder.embed(pulsing(1, 0));
  ASSERT_EQ(a.size(), CampPlusEmbedder::embeddingDim);
  float squares = 0;
  for (float v : a) squares += v * v;
  EXPECT_NEAR(squares, 1.0f, 1e-5);
  EXPECT_NEAR(CampPlusEmbedder::cosine(a, again), 1.0f, 1e-3);
  EXPECT_LT(CampPlusEmbedder::cosine(a, b), 0.01f);
  EXPECT_EQ(CampPlusEmbedder::cosine(a, std::vector<float>{}), 0.0f);
  // Swapping a full and a shortened vector must not change the result, since the sum runs over the
  // shorter length.
  EXPECT_FLOAT_EQ(CampPlusEmbedder::cosine(a, std::span<const float>(a).first(100)),
                  CampPlusEmbedder::cosine(std::span<const float>(a).first(100), a));
  EXPECT_THAT([&] { embedder.embed(std::vector<float>{}); },
              quillory::testing::throwsError<ASRError>(ASRError::Kind::processingFailed,
                                                       "ASR processing failed: CAM++ needs at least one sample"));
}

TEST(CampPlusEmbedder, MissingModelsAreReported) {
  quillory::files::PrivateTempDir folder("campplus");
  EXPECT_FALSE(CampPlusModels::modelsExist(folder.path()));
  try {
    CampPlusModels::load(folder.path());
    ADD_FAILURE();
  } catch (const ASRError& e) {
    // Both models are absent, but the preprocessor is loaded first, so the message names it.
    EXPECT_STREQ(e.what(), "ASR processing failed: CAM++ model not found: CamPlusPreprocessor_v2");
  }
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

// A first run downloads the pair into the data folder's models and embeds with it; a file the
// hub does not have ends the download with the download layer's error.
TEST(CampPlusModels, DownloadsFromTheHubThenEmbeds) {
  {
    // The inner block ends the first hub and its environment override before the second hub is set
    // up.
    tonetest::ToneModelHub hub;
    quillory::testing::ScopedEnv data{"XDG_DATA_HOME", hub.cache().string()};
    hub.publish("Tarnvale/campplus-coreml", toneModels);
    const auto folder = CampPlusModels::download();
    EXPECT_EQ(folder, hub.cache() / "Sonwick" / "Models" / "campplus");
    CampPlusEmbedder embedder(CampPlusModels::load(folder));
    EXPECT_NEAR(CampPlusEmbedder::cosine(embedder.embed(pulsing(0, 0)), embedder.embed(pulsing(0, 0.25))), 1.0f, 1e-3);
  }
  // A new hub brings an empty cache. With the first one's folder, `download` would find the models
  // present and return without asking for the missing file.
  tonetest::ToneModelHub hub;
  quillory::testing::ScopedEnv data{"XDG_DATA_HOME", hub.cache().string()};
  hub.publish("Tarnvale/campplus-coreml", toneModels);
  hub.expectMissing("CamPlusPlus_v2.mlmodelc/model.onnx", [] { CampPlusModels::download(); });
}

}  // namespace
}  // namespace sonwick
