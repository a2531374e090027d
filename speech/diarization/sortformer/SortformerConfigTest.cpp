/*
 * Checks how the configuration clamps its sizes, what the presets hold, how the streaming state
 * starts and cleans up, and how the feature loader cuts a recording into chunks. No model is
 * loaded, so these tests cover only arithmetic and bookkeeping. Many expected values are encoder
 * frames times the subsampling factor 8: the default 6 core, 1 left and 7 right frames become 48,
 * 8 and 56 mel frames.
 */
#include "speech/diarization/sortformer/SortformerConfig.h"

#include <gtest/gtest.h>

#include "speech/diarization/sortformer/SortformerFeatureLoader.h"

namespace sonwick {
namespace {

TEST(SortformerConfig, SizesAreAdjustedAtCreationAndOnEveryChange) {
  EXPECT_EQ(SortformerConfig({.chunkLen = 0}).chunkLen(), 1);
  EXPECT_EQ(SortformerConfig({.chunkLen = -4}).chunkLen(), 1);
  // Four speakers each need 3 silence frames plus one of their own, so a cache of 10 grows to (3 +
  // 1) * 4 = 16.
  EXPECT_EQ(SortformerConfig({.spkcacheLen = 10, .spkcacheSilFramesPerSpk = 3}).spkcacheLen(), 16);
  // The period is capped at FIFO plus chunk, 40 + 6 = 46, and below it may not fall under the
  // chunk length of 6.
  EXPECT_EQ(SortformerConfig({.chunkLen = 6, .fifoLen = 40, .spkcacheUpdatePeriod = 500}).spkcacheUpdatePeriod(), 46);
  EXPECT_EQ(SortformerConfig({.chunkLen = 6, .spkcacheUpdatePeriod = 2}).spkcacheUpdatePeriod(), 6);

  // A chunk set to zero later is clamped as well, so the feature walk never divides by zero.
  auto config = SortformerConfig::defaultPreset();
  config.setChunkLen(0);
  EXPECT_EQ(config.chunkLen(), 1);
  EXPECT_GE(config.spkcacheUpdatePeriod(), 1);
  SortformerFeatureLoader loader(config, std::vector<float>(16000, 0.0f));
  // With a one-frame chunk the core is 8 mel frames, so the count is the feature length divided by
  // 8, rounded up.
  EXPECT_EQ(loader.numChunks, (loader.featLength + 7) / 8);
}

TEST(SortformerConfig, PresetsAndCompatibility) {
  struct Row {
    const SortformerConfig& preset;
    std::int64_t chunkMelFrames, fifoLen, period;
  };
  const Row rows[] = {{SortformerConfig::defaultPreset(), 112, 40, 31}, {SortformerConfig::fastV2(), 112, 40, 31},
                      {SortformerConfig::fastV2_1(), 112, 40, 31},      {SortformerConfig::balancedV2(), 112, 188, 144},
                      {SortformerConfig::balancedV2_1(), 112, 188, 144}, {SortformerConfig::highContextV2(), 3048, 40, 340},
                      {SortformerConfig::highContextV2_1(), 3048, 40, 340}, {SortformerConfig::efficientV2_1(), 264, 40, 31}};
  for (const auto& row : rows) {
    EXPECT_FLOAT_EQ(row.preset.frameDurationSeconds(), 0.08f);
    EXPECT_EQ(row.preset.chunkMelFrames(), row.chunkMelFrames);
    EXPECT_EQ(row.preset.fifoLen(), row.fifoLen);
    EXPECT_EQ(row.preset.spkcacheUpdatePeriod(), row.period);
    EXPECT_EQ(row.preset.spkcacheLen(), 188);
  }
  EXPECT_EQ(SortformerConfig::defaultPreset().modelVariant(), SortformerConfig::Variant::fastV2_1);
  EXPECT_FALSE(SortformerConfig::fastV2().isCompatible(SortformerConfig::balancedV2()));
  EXPECT_TRUE(SortformerConfig::fastV2().isCompatible(SortformerConfig::fastV2_1()));
  // Only the sum of chunk and contexts counts: 5 + 1 + 8 gives the same 14 frames, or 112 mel
  // frames, as 6 + 1 + 7.
  EXPECT_TRUE(SortformerConfig({.chunkLen = 5, .chunkRightContext = 8}).isCompatible(SortformerConfig::fastV2()));
}

TEST(SortformerConfig, StateStartsEmptyAndCleansUp) {
  SortformerStreamingState state(SortformerConfig::defaultPreset());
  EXPECT_EQ(state.meanSilenceEmbedding.size(), 512u);
  // Room for a full FIFO of 40 frames plus one chunk of 6, each 512 floats wide.
  EXPECT_GE(state.fifo.capacity(), std::size_t(46 * 512));
  EXPECT_FALSE(state.fifoPreds);
  state.spkcachePreds = std::vector<float>(4);
  state.fifoLength = 3;
  state.cleanup();
  EXPECT_TRUE(state.spkcache.empty() && state.fifo.empty() && state.meanSilenceEmbedding.empty());
  EXPECT_FALSE(state.spkcachePreds || state.fifoPreds);
  EXPECT_EQ(state.fifoLength, 0);

  EXPECT_STREQ(SortformerError::inferenceFailed("x").what(), "Inference failed: x");
  const StreamingUpdateResult result{{0.1f, 0.2f, 0.3f, 0.4f}, {}, 4};
  EXPECT_EQ(result.confirmedFrameCount(), 1);
}

TEST(SortformerFeatureLoader, WalksCoresWithContext) {
  SortformerFeatureLoader loader(SortformerConfig::defaultPreset(), std::vector<float>(999 * 160, 0.01f));
  ASSERT_EQ(loader.featLength, 1000);
  // Cores of 48 frames: 20 full ones cover 960 of the 1000 frames and a 21st takes the remaining
  // 40.
  EXPECT_EQ(loader.numChunks, 21);
  auto first = loader.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->leftOffset, 0);
  EXPECT_EQ(first->rightOffset, 56);
  // At the start there is no left context, so the chunk is 48 core + 56 right = 104 frames; from
  // the second on, 8 left frames are added.
  EXPECT_EQ(first->chunkLength, 104);
  EXPECT_EQ(first->chunkFeatures.size(), std::size_t(104 * 128));
  EXPECT_EQ(loader.next()->leftOffset, 8);
  std::optional<SortformerFeatureLoader::Chunk> last;
  for (int call = 3; call <= 21; ++call) last = loader.next();
  ASSERT_TRUE(last);
  EXPECT_EQ(loader.endFeat - 40, 960);
  EXPECT_EQ(last->rightOffset, 0);
  // The last chunk has 8 left frames, the 40 left-over core frames and nothing to the right.
  EXPECT_EQ(last->chunkLength, 48);
  EXPECT_FALSE(loader.next());

  SortformerFeatureLoader empty(SortformerConfig::defaultPreset(), {});
  EXPECT_EQ(empty.featLength, 0);
  // An empty recording has no feature frames and yields no chunk, yet its sequence length is still
  // 1.
  EXPECT_EQ(empty.featSeqLength, 1);
  EXPECT_EQ(empty.numChunks, 0);
  EXPECT_FALSE(empty.next());
}

}  // namespace
}  // namespace sonwick
