/*
 * Checks the glue arithmetic on tensors small enough to work out by hand. The tests share no
 * state: each builds flat row-major arrays, calls the functions directly and compares whole
 * results. Only the alignment test chains two calls, since the product needs the matrix built just
 * before it.
 */
#include "speech/tts/styletts2/StyleTTS2GlueOps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/tts/styletts2/StyleTTS2Error.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace glue = StyleTTS2GlueOps;

// Logits for one token whose sigmoids sum to `sum` over two bins: one bin saturated, one tuned.
float logitFor(float sigmoid) { return -std::log(1.0F / sigmoid - 1.0F); }

TEST(StyleTTS2GlueOpsTest, DurationsRoundHalfAwayFromZeroWithAFloorOfOne) {
  const std::vector<float> values = {-30, -30, 30, 30, 30, logitFor(0.5F), 30, logitFor(0.49F)};
  const auto logits = ml::MultiArray::fromFloats({1, 4, 2}, values);
  // Sums 0, 2, 1.5 and 1.49 (plus a third saturated bin below for 2.5 and 2.49).
  EXPECT_EQ(glue::roundDurations(logits), (std::vector<int>{1, 2, 2, 1}));
  // Sums of 2.5 and 2.49. 2.5 must give 3, which rules out rounding half to even; 1.5 above could
  // not, as it gives 2 either way.
  const std::vector<float> three = {30, 30, logitFor(0.5F), 30, 30, logitFor(0.49F)};
  EXPECT_EQ(glue::roundDurations(ml::MultiArray::fromFloats({1, 2, 3}, three)), (std::vector<int>{3, 2}));
  try {
    // The 57 values fill the shape, so only the missing dimension can be refused.
    glue::roundDurations(ml::MultiArray::fromFloats({1, 57}, std::vector<float>(57)));
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(std::string(error.what()), "StyleTTS2 duration_logits tensor shape mismatch: expected [1, T, C], got [1, 57]");
  }
}

TEST(StyleTTS2GlueOpsTest, AlignmentCopiesEachTokenIntoItsFrames) {
  // Rows are tokens and columns frames: token 0 owns frames 0 and 1, token 1 none, so its row
  // stays zero, and token 2 owns frame 2.
  const int durations[] = {2, 0, 1};
  const auto alignment = glue::buildAlignmentMatrix(durations);
  EXPECT_EQ(alignment.totalFrames, 3);
  EXPECT_EQ(alignment.matrix, (std::vector<float>{1, 1, 0, 0, 0, 0, 0, 0, 1}));
  // Two channels over three tokens.
  const std::vector<float> features = {1, 2, 3, 10, 20, 30};
  // Token 1 lasts no frame, so its features 2 and 20 drop out.
  EXPECT_EQ(glue::matmulAligned(features, 2, 3, alignment.matrix, 3), (std::vector<float>{1, 1, 3, 10, 10, 30}));
}

TEST(StyleTTS2GlueOpsTest, TransposeShiftAndBlend) {
  EXPECT_EQ(glue::transposeLast2D(std::vector<float>{1, 2, 3, 4, 5, 6}, 2, 3), (std::vector<float>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(glue::hifiganShift(std::vector<float>{1, 2, 3, 7, 8, 9}, 2, 3), (std::vector<float>{1, 1, 2, 7, 7, 8}));
  // With a single frame, the repeated first frame is the whole result.
  EXPECT_EQ(glue::hifiganShift(std::vector<float>{5}, 1, 1), (std::vector<float>{5}));

  std::vector<float> predicted(256), reference(256);
  for (int i = 0; i < 256; ++i) {
    predicted[static_cast<std::size_t>(i)] = static_cast<float>(i);
    reference[static_cast<std::size_t>(i)] = -static_cast<float>(i);
  }
  const auto keep = glue::blendStyle(predicted, reference, 0, 0);
  const auto take = glue::blendStyle(predicted, reference, 1, 1);
  const auto mix = glue::blendStyle(predicted, reference, 0.25F, 0.75F);
  for (std::size_t i = 0; i < 128; ++i) {
    EXPECT_EQ(keep.ref128[i], reference[i]);
    EXPECT_EQ(keep.s128[i], reference[128 + i]);
    EXPECT_EQ(take.ref128[i], predicted[i]);
    EXPECT_EQ(take.s128[i], predicted[128 + i]);
    // Weight 0.25 gives 0.75 * -i + 0.25 * i = -0.5 * i; beta 0.75 turns the sign around in the
    // other half.
    EXPECT_FLOAT_EQ(mix.ref128[i], -0.5F * static_cast<float>(i));
    EXPECT_FLOAT_EQ(mix.s128[i], 0.5F * static_cast<float>(128 + i));
  }
}

}  // namespace
}  // namespace sonwick
