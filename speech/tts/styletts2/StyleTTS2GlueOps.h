#pragma once
// The arithmetic between the StyleTTS2 models that the models do not hold: duration logits to
// whole frame counts, the hard token-to-frame alignment and the product with it, the transpose,
// the one-frame shift before the decoder and the mix of the diffused and reference styles. Flat
// row-major single-precision arrays; a C by N tensor has (c, n) at c * N + n. Stateless.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/MultiArray.h"

namespace sonwick::StyleTTS2GlueOps {

// "[1, 57]" for a shape.
std::string shapeText(const quillory::ml::Shape& shape);

// One frame count of at least 1 per token row of logits [1, T, C]: the sum of the sigmoids of the
// row, rounded half away from zero. invalidTensorShape("duration_logits") unless three-dimensional.
std::vector<int> roundDurations(const quillory::ml::MultiArray& logits);

struct Alignment {
  std::vector<float> matrix;  // N by F, one 1 per frame column
  int totalFrames = 0;
};
Alignment buildAlignmentMatrix(std::span<const int> durations);

// features (channels by realN) times alignment (realN by totalFrames).
std::vector<float> matmulAligned(std::span<const float> features, int channels, int realN,
                                 std::span<const float> alignment, int totalFrames);

std::vector<float> transposeLast2D(std::span<const float> values, int rows, int cols);

// Every channel row one frame later, its first frame repeated and its last dropped.
std::vector<float> hifiganShift(std::span<const float> values, int channels, int frames);

struct BlendedStyle {
  std::vector<float> ref128;  // acoustic half
  std::vector<float> s128;    // prosodic half
};
// alpha weighs the predicted style against the reference in the acoustic half, beta in the
// prosodic half (0 keeps the reference).
BlendedStyle blendStyle(std::span<const float> sPred256, std::span<const float> refS256, float alpha, float beta);

}  // namespace sonwick::StyleTTS2GlueOps
