#pragma once
// Natural logarithms of many floats at once: the front ends take the logarithm of every band of
// every frame. With AVX2 and FMA (looked up at the first call) eight values go through vector
// registers at a time, else one after another through the same polynomial. Every value is within
// two units in the last place of the exact logarithm; zero gives -inf, negatives and NaN give NaN,
// +inf gives +inf and a subnormal number its own logarithm.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace sonwick {

namespace vectorlog {

// x = 2^k * m with m in [sqrt(1/2), sqrt(2)); f = m - 1 is exact, and
// ln(1 + f) = f - f^2 / 2 + f^3 * P(f), P fitted to the relative error over that range.
constexpr std::uint32_t kSqrtHalfBits = 0x3f3504f3u;
constexpr float kP0 = 3.333335519e-01f, kP1 = -2.500085235e-01f, kP2 = 1.999982595e-01f, kP3 = -1.662137061e-01f,
                kP4 = 1.422711462e-01f, kP5 = -1.320210397e-01f, kP6 = 1.262032688e-01f, kP7 = -7.362867892e-02f;
// ln 2 in two parts: the first has few enough bits that k * kLn2High is exact for every exponent.
constexpr float kLn2High = 0.693145751953125f;
constexpr float kLn2Low = 1.428606765330187e-06f;
// Positive normal floats are the bit patterns 0x00800000 ... 0x7f7fffff. Adding kNormalBias turns
// them into the signed integers below kNormalLimit and everything else (zero, subnormals,
// negatives, infinities, NaN) into those at or above it: one addition and one signed comparison.
constexpr std::uint32_t kNormalBias = 0x7f800000u;
constexpr std::int32_t kNormalLimit = -0x01000000;
constexpr float kSubnormalScale = 8388608.0f;  // 2^23 makes every subnormal normal

inline bool isPositiveNormal(float x) {
  return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(x) + kNormalBias) < kNormalLimit;
}

// The logarithm of a positive normal x times 2^extra.
inline float lnNormalScaled(float x, std::int32_t extra) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const auto k = static_cast<std::int32_t>(bits - kSqrtHalfBits) >> 23;
  const float m = std::bit_cast<float>(bits - (static_cast<std::uint32_t>(k) << 23));
  const float f = m - 1.0f;
  float p = kP7;
  p = p * f + kP6;
  p = p * f + kP5;
  p = p * f + kP4;
  p = p * f + kP3;
  p = p * f + kP2;
  p = p * f + kP1;
  p = p * f + kP0;
  const float f2 = f * f;
  const float r = (f - 0.5f * f2) + f2 * f * p;
  const auto kf = static_cast<float>(k + extra);
  return kf * kLn2High + (kf * kLn2Low + r);
}

}  // namespace vectorlog

// The natural logarithm of one float, by the polynomial the vector path uses.
inline float lnFloat(float x) {
  if (vectorlog::isPositiveNormal(x)) return vectorlog::lnNormalScaled(x, 0);
  if (x == 0.0f) return -std::numeric_limits<float>::infinity();
  if (!(x > 0.0f)) return std::numeric_limits<float>::quiet_NaN();  // negative or NaN
  if (x == std::numeric_limits<float>::infinity()) return x;
  return vectorlog::lnNormalScaled(x * vectorlog::kSubnormalScale, -23);
}

// out[i] = ln(in[i]) for `count` values; `out` may be `in`.
void logarithms(const float* in, float* out, std::size_t count);

inline void logarithmsInPlace(float* values, std::size_t count) { logarithms(values, values, count); }

}  // namespace sonwick
