#pragma once
// Relations between frame grids of different rates: which 25 ms feature frames (10 ms hop, in
// samples at 16 kHz) of a window hold only zero samples, and linear resampling of a per-frame
// sequence to another length with cell-centred positions.
#include <cstdint>
#include <span>
#include <vector>

namespace sonwick {

// One flag per frame t (samples 160 t ... 160 t + 400, clipped): true when none is non-zero.
std::vector<bool> zeroSampleFrameFlags(std::span<const float> samples, std::int64_t frameCount);

struct LinearResamplePlan {
  // Both counts at least 1.
  LinearResamplePlan(std::int64_t inputCount, std::int64_t outputCount);
  // `input` must have the plan's input length; an empty input gives an empty output.
  std::vector<float> apply(std::span<const float> input) const;

  std::vector<std::int64_t> leftIndices;
  std::vector<std::int64_t> rightIndices;
  std::vector<float> leftWeights;
  std::vector<float> rightWeights;
  std::int64_t maxRightIndex = 0;
  std::int64_t outputCount = 0;
};

}  // namespace sonwick
