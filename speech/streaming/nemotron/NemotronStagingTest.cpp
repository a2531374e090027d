/*
 * Checks the staging copies against sources whose values reveal where each element came from. A
 * numbering helper builds dense arrays, the functions under test cut or rearrange them, and the
 * expected values are computed from band and frame alone. Strided and half-precision sources get
 * small hand-written arrays instead, with a spare slot at the end of the destination to show a
 * write that runs too far.
 */
#include "speech/streaming/nemotron/NemotronStaging.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace sonwick::nemotron {
namespace {

namespace ml = quillory::ml;

// [1, bands, frames] whose element (0, b, f) is b * 1000 + f + 1.
ml::MultiArray numbered(std::int64_t bands, std::int64_t frames) {
  ml::MultiArray out({1, bands, frames}, ml::ElementType::float32);
  for (std::int64_t b = 0; b < bands; ++b) {
    // Values stay distinct while there are at most 1000 frames, so a swapped band or shifted frame
    // shows up.
    for (std::int64_t f = 0; f < frames; ++f) out.dataAs<float>()[b * frames + f] = static_cast<float>(b * 1000 + f + 1);
  }
  return out;
}

float at(const ml::MultiArray& a, std::int64_t i, std::int64_t j) {
  return static_cast<float>(a.at(std::array<std::int64_t, 3>{0, i, j}));
}

TEST(NemotronStagingTest, MelWindowPlacesCarriedFramesThenTheChunk) {
  struct Case {
    std::int64_t cacheFrames;  // -1: no cache
    std::int64_t chunkFrames;
  };
  // In order: no cache with an exact, an overlong and a short chunk, then a cache that leaves
  // frames 5 to 8 zero, then one that fills all 9.
  for (const Case c : {Case{-1, 112}, Case{-1, 200}, Case{-1, 50}, Case{5, 112}, Case{9, 112}}) {
    SCOPED_TRACE(testing::Message() << c.cacheFrames << " cached, " << c.chunkFrames << " in the chunk");
    std::optional<ml::MultiArray> cache;
    if (c.cacheFrames >= 0) {
      cache = numbered(3, c.cacheFrames);
      // Negating the cache tells its frames from the chunk's, which carry the same numbers.
      for (std::int64_t i = 0; i < cache->count(); ++i) cache->dataAs<float>()[i] = -cache->dataAs<float>()[i];
    }
    const auto chunk = numbered(4, c.chunkFrames);  // one band more than the model takes
    const auto staged = stageMel(cache, chunk, 121, 3, 9);
    ASSERT_EQ(staged.shape(), (ml::Shape{1, 3, 121}));
    const std::int64_t used = std::min<std::int64_t>(112, c.chunkFrames);
    for (std::int64_t b = 0; b < 3; ++b) {
      for (std::int64_t f = 0; f < 121; ++f) {
        float expected = 0;
        if (f < std::max<std::int64_t>(c.cacheFrames, 0)) expected = -static_cast<float>(b * 1000 + f + 1);
        // Tested after the cache, as the chunk's frames win from frame 9 on; frames matching
        // neither condition must be zero.
        if (f >= 9 && f - 9 < used) expected = static_cast<float>(b * 1000 + (f - 9) + 1);
        ASSERT_EQ(at(staged, b, f), expected) << "band " << b << " frame " << f;
      }
    }
  }
}

TEST(NemotronStagingTest, MelCacheKeepsTheLastFrames) {
  const auto cut = cutMelCache(numbered(4, 112), 3, 9);
  ASSERT_EQ(cut.shape(), (ml::Shape{1, 3, 9}));
  // Band 2 starts at 2000 and the last 9 of 112 frames begin at index 103. The fourth source band
  // must not appear.
  for (std::int64_t j = 0; j < 9; ++j) EXPECT_EQ(at(cut, 2, j), 2000 + 103 + j + 1);
  EXPECT_EQ(cutMelCache(numbered(3, 4), 3, 9).shape(), (ml::Shape{1, 3, 4}));
}

TEST(NemotronStagingTest, FramesAreReadThroughTheSourceStrides) {
  // A [1, 3, 2] view of dense [1, 2, 3] storage: element (0, i, t) is storage[t * 3 + i].
  auto storage = std::make_shared<std::array<float, 6>>(std::array<float, 6>{1, 2, 3, 4, 5, 6});
  // Stepping the middle index moves 1 element and the last index 3, so frame 1 is storage 3 to 5:
  // the values 4, 5, 6.
  const auto transposed =
      ml::MultiArray::wrap(storage->data(), sizeof(*storage), {1, 3, 2}, ml::ElementType::float32, {6, 1, 3}, storage);
  std::vector<float> frame(4, 99);
  stageEncoderFrame(frame.data(), transposed, 1);
  EXPECT_EQ(frame, (std::vector<float>{4, 5, 6, 99}));
}

TEST(NemotronStagingTest, HalfPrecisionProjectionStagesAsItsSingleValues) {
  // These values are exact in half precision, so the two results can be compared for equality.
  const std::vector<float> values{0.5f, -1.25f, 3.0f, 0.0f, 2.5f, -0.75f};
  const auto single = ml::MultiArray::fromFloats({1, 2, 3}, values);
  const auto half = single.converted(ml::ElementType::float16);
  std::vector<float> fromSingle(4, 99), fromHalf(4, 99);
  stageProjFrame(fromSingle.data(), single, 1);
  stageProjFrame(fromHalf.data(), half, 1);
  EXPECT_EQ(fromSingle, (std::vector<float>{0, 2.5f, -0.75f, 99}));
  EXPECT_EQ(fromHalf, fromSingle);
}

}  // namespace
}  // namespace sonwick::nemotron
