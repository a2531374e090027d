/*
 * Gives the size and name of each element type and converts between 32-bit and 16-bit floats. The
 * conversions work on the bit patterns alone: sign, exponent and mantissa are split, the exponent
 * is moved between the biases 127 and 15, and the parts are joined again.
 */
#include "platform/ml/ElementType.h"

#include <cstring>

namespace quillory::ml {

std::size_t elementSize(ElementType type) {
  switch (type) {
    case ElementType::float16: return 2;
    case ElementType::float64: return 8;
    case ElementType::float32:
    case ElementType::int32: return 4;
  }
  return 4;
}

std::string_view elementTypeName(ElementType type) {
  switch (type) {
    case ElementType::float16: return "float16";
    case ElementType::float32: return "float32";
    case ElementType::float64: return "float64";
    case ElementType::int32: return "int32";
  }
  return "unknown";
}

std::uint16_t floatToHalf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint32_t sign = (bits >> 16) & 0x8000u;
  const std::uint32_t exponent = (bits >> 23) & 0xffu;
  std::uint32_t mantissa = bits & 0x7fffffu;
  if (exponent == 0xff) {  // infinity or NaN (keep NaN quiet and non-zero)
    return static_cast<std::uint16_t>(sign | 0x7c00u | (mantissa ? 0x200u | (mantissa >> 13) : 0u));
  }
  // Rebias the exponent: 1.0f has 127, which becomes 15 and gives 0x3c00.
  const int e = static_cast<int>(exponent) - 127 + 15;
  if (e >= 0x1f) return static_cast<std::uint16_t>(sign | 0x7c00u);  // overflow to infinity
  if (e <= 0) {
    // Below 2^-25 even rounding cannot reach the smallest half, 2^-24. This also keeps the shift
    // below within 14 to 24.
    if (e < -10) return static_cast<std::uint16_t>(sign);  // underflow to signed zero
    // The implicit leading 1 becomes explicit, since a subnormal half has none.
    mantissa |= 0x800000u;
    const int shift = 14 - e;
    std::uint32_t half = mantissa >> shift;
    const std::uint32_t rest = mantissa & ((1u << shift) - 1u);
    const std::uint32_t midpoint = 1u << (shift - 1);
    if (rest > midpoint || (rest == midpoint && (half & 1u))) ++half;
    return static_cast<std::uint16_t>(sign | half);
  }
  std::uint32_t half = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
  const std::uint32_t rest = mantissa & 0x1fffu;
  // 65520 starts as 0x7bff with a rest of exactly 0x1000; being odd it rounds up to 0x7c00, which
  // is infinity.
  if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;  // may carry into the exponent
  return static_cast<std::uint16_t>(sign | half);
}

float halfToFloat(std::uint16_t h) {
  const std::uint32_t sign = (static_cast<std::uint32_t>(h) & 0x8000u) << 16;
  std::uint32_t exponent = (h >> 10) & 0x1fu;
  std::uint32_t mantissa = h & 0x3ffu;
  std::uint32_t bits;
  if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {  // subnormal: normalise
      // Each shift lowers the exponent by one: 0x0001 needs ten, going from 113 to 103, which is
      // 2^-24.
      exponent = 127 - 15 + 1;
      while (!(mantissa & 0x400u)) {
        mantissa <<= 1;
        --exponent;
      }
      mantissa &= 0x3ffu;
      bits = sign | (exponent << 23) | (mantissa << 13);
    }
  } else if (exponent == 0x1f) {
    bits = sign | 0x7f800000u | (mantissa << 13);
  } else {
    bits = sign | ((exponent - 15 + 127) << 23) | (mantissa << 13);
  }
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

}  // namespace quillory::ml
