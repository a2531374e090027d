/*
 * Marks feature frames without a non-zero sample by means of a running count, and resamples
 * sequences through a plan that works out indices and weights once, so that apply can be repeated
 * on inputs of the same length.
 */
#include "speech/diarization/offline/FrameGrid.h"

#include <algorithm>
#include <cmath>

namespace sonwick {

std::vector<bool> zeroSampleFrameFlags(std::span<const float> samples, std::int64_t frameCount) {
  const auto count = static_cast<std::int64_t>(samples.size());
  std::vector<std::int64_t> prefix(samples.size() + 1, 0);
  for (std::size_t i = 0; i < samples.size(); ++i) prefix[i + 1] = prefix[i] + (samples[i] != 0.0f ? 1 : 0);
  std::vector<bool> flags(static_cast<std::size_t>(std::max<std::int64_t>(frameCount, 0)));
  for (std::int64_t t = 0; t < frameCount; ++t) {
    const std::int64_t start = std::min(160 * t, count);
    const std::int64_t end = std::min(start + 400, count);
    // Equal counts at both ends mean no non-zero sample in between. A frame wholly past the end
    // has start == end and is flagged too.
    flags[static_cast<std::size_t>(t)] = prefix[static_cast<std::size_t>(end)] == prefix[static_cast<std::size_t>(start)];
  }
  return flags;
}

LinearResamplePlan::LinearResamplePlan(std::int64_t inputCount, std::int64_t outputCount) : outputCount(outputCount) {
  const float scale = static_cast<float>(outputCount) / static_cast<float>(inputCount);
  const float last = static_cast<float>(inputCount - 1);
  for (std::int64_t i = 0; i < outputCount; ++i) {
    // Going from 4 values to 2, scale is 0.5 and output 0 sits at 0.5 / 0.5 - 0.5 = 0.5, halfway
    // between inputs 0 and 1. Going from 2 to 4, output 0 lands at -0.25 and is clamped to 0.
    float position = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
    position = std::min(std::max(position, 0.0f), last);
    const auto left = static_cast<std::int64_t>(std::floor(position));
    const std::int64_t right = std::min(inputCount - 1, left + 1);
    const float rightWeight = position - static_cast<float>(left);
    leftIndices.push_back(left);
    rightIndices.push_back(right);
    rightWeights.push_back(rightWeight);
    leftWeights.push_back(1 - rightWeight);
    maxRightIndex = std::max(maxRightIndex, right);
  }
}

std::vector<float> LinearResamplePlan::apply(std::span<const float> input) const {
  if (input.empty()) return {};
  std::vector<float> out(static_cast<std::size_t>(outputCount));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = input[static_cast<std::size_t>(rightIndices[i])] * rightWeights[i] +
             input[static_cast<std::size_t>(leftIndices[i])] * leftWeights[i];
  }
  return out;
}

}  // namespace sonwick
