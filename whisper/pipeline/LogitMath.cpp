#include "whisper/pipeline/LogitMath.h"

#include <cstring>
#include <limits>

namespace murmel::logitmath {

namespace {

// exp(x) for x <= 0 as 2^k * 2^f with k = round(x log2 e) and |f| <= 1/2, 2^f by its Taylor
// polynomial; 0 below -87 (where exp is under the smallest normal float), so -infinity gives 0.
constexpr float kBelowRange = -87.0f;

inline float expNonPositive(float value) {
  const float x = value < kBelowRange ? kBelowRange : value;
  const float t = x * 1.44269504088896341f;
  const float k = (t + 12582912.0f) - 12582912.0f;  // round to nearest through the float grid
  const float f = (t - k) * 0.693147180559945309f;  // the remainder back in natural units
  float p = 1.0f / 5040.0f;
  p = p * f + 1.0f / 720.0f;
  p = p * f + 1.0f / 120.0f;
  p = p * f + 1.0f / 24.0f;
  p = p * f + 1.0f / 6.0f;
  p = p * f + 0.5f;
  p = p * f + 1.0f;
  p = p * f + 1.0f;
  const std::int32_t bits = (static_cast<std::int32_t>(k) + 127) << 23;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return value < kBelowRange ? 0.0f : p * scale;
}

// Each pass is built for the widest vectors the processor has, chosen when the program loads.
#define LOGIT_PASS __attribute__((target_clones("avx512f", "avx2", "default")))

}  // namespace

LOGIT_PASS float maxOf(std::span<const float> z) {
  // Sixteen running maxima, one per lane: a plain reduction of floats would have to keep its
  // order (NaN and signed zeros), which no vector maximum does.
  constexpr std::int64_t kLanes = 16;
  const float* data = z.data();
  const auto n = static_cast<std::int64_t>(z.size());
  float lanes[kLanes];
  for (float& lane : lanes) lane = -std::numeric_limits<float>::infinity();
  std::int64_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    for (std::int64_t j = 0; j < kLanes; ++j) lanes[j] = data[i + j] > lanes[j] ? data[i + j] : lanes[j];
  }
  float m = -std::numeric_limits<float>::infinity();
  for (; i < n; ++i) m = data[i] > m ? data[i] : m;
  for (float lane : lanes) m = lane > m ? lane : m;
  return m;
}

LOGIT_PASS std::int64_t firstIndexOf(std::span<const float> z, float value) {
  constexpr std::int64_t kBlock = 64;
  const float* data = z.data();
  const auto n = static_cast<std::int64_t>(z.size());
  std::int64_t begin = 0;
  // Whole blocks are tested with vector compares; the hit is found one by one inside its block.
  for (; begin + kBlock <= n; begin += kBlock) {
    int hit = 0;
#pragma omp simd reduction(| : hit)
    for (std::int64_t i = begin; i < begin + kBlock; ++i) hit |= data[i] == value;
    if (hit) break;
  }
  for (std::int64_t i = begin; i < n; ++i) {
    if (data[i] == value) return i;
  }
  return -1;
}

LOGIT_PASS double sumOfExp(std::span<const float> z, float shift, float scale) {
  // Vector sums in float over short blocks, the blocks' sums added in double: the rounding of
  // a block stays near the float epsilon whatever the length of the row.
  constexpr std::int64_t kBlock = 256;
  const float* data = z.data();
  const auto n = static_cast<std::int64_t>(z.size());
  double sum = 0;
  for (std::int64_t begin = 0; begin < n; begin += kBlock) {
    const std::int64_t end = begin + kBlock < n ? begin + kBlock : n;
    // A block whose every term is below the exponential's range adds exactly nothing (the tokens
    // a filter has forbidden, most of the row when a timestamp must come next): one compare pass
    // instead of its exponentials. The test is the exponential's own, so a NaN still counts.
    int live = 0;
#pragma omp simd reduction(| : live)
    for (std::int64_t i = begin; i < end; ++i) live |= !((data[i] - shift) * scale < kBelowRange);
    if (!live) continue;
    float block = 0;
#pragma omp simd reduction(+ : block)
    for (std::int64_t i = begin; i < end; ++i) block += expNonPositive((data[i] - shift) * scale);
    sum += block;
  }
  return sum;
}

}  // namespace murmel::logitmath
