#pragma once
// Natural logarithms of many floats at once, in vector registers: the front ends take the
// logarithm of every band of every frame. Loops over these vectorise with GCC's dynamic cost
// model (-fvect-cost-model=dynamic on the calling file).
#include <bit>
#include <cmath>
#include <cstdint>

namespace sonwick {

// Natural logarithm of a positive normal float, written so that a loop over many of them runs
// in vector registers: x = 2^k * m with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s) with
// s = (m - 1) / (m + 1), |s| < 0.172, by its series to s^9. Within a few units in the last
// place of std::log.
inline float lnNormal(float x) {
  constexpr std::uint32_t kSqrtHalf = 0x3f3504f3u;
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const auto k = static_cast<std::int32_t>(bits - kSqrtHalf) >> 23;
  const float m = std::bit_cast<float>(bits - static_cast<std::uint32_t>(k * (1 << 23)));
  const float s = (m - 1.0f) / (m + 1.0f);
  const float s2 = s * s;
  const float series = s2 * (1.0f / 3 + s2 * (1.0f / 5 + s2 * (1.0f / 7 + s2 * (1.0f / 9))));
  constexpr float kLn2High = 0.693145751953125f;  // few bits, so that k * kLn2High is exact
  constexpr float kLn2Low = 1.428606765330187e-06f;
  const auto kf = static_cast<float>(k);
  return kf * kLn2High + (kf * kLn2Low + (2.0f * s + 2.0f * s * series));
}

// Replaces each of `count` values by its natural logarithm, in one pass when all are positive
// normal numbers (the floor keeps them so), else value by value.
inline void logarithmsInPlace(float* values, int count) {
  // Positive normal numbers are the bit patterns FLT_MIN ... FLT_MAX; zero, subnormals, negatives,
  // infinities and NaN all fall outside, and one test per value runs in vector registers.
  constexpr std::uint32_t kMinNormal = 0x00800000u, kNormalSpan = 0x7f800000u - kMinNormal;
  std::uint32_t outside = 0;
  for (int i = 0; i < count; ++i) outside |= (std::bit_cast<std::uint32_t>(values[i]) - kMinNormal) >= kNormalSpan;
  if (outside == 0) {
    for (int i = 0; i < count; ++i) values[i] = lnNormal(values[i]);
  } else {
    for (int i = 0; i < count; ++i) values[i] = std::log(values[i]);
  }
}

}  // namespace sonwick
