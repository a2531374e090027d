#pragma once
// Signed 64-bit arithmetic that reports overflow as no value instead of wrapping (signed overflow
// is undefined behaviour in C++). The readers accumulate through these, so that no input can
// make a number wrap, whatever bounds their grammars already keep.
#include <cstdint>
#include <optional>

namespace textnorm::itn::cjk {

inline std::optional<std::int64_t> checked_add(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  std::int64_t sum;  // written by the builtin on every path that reads it
  if (!a || !b || __builtin_add_overflow(*a, *b, &sum)) return std::nullopt;
  return sum;
}

inline std::optional<std::int64_t> checked_mul(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  std::int64_t product;  // written by the builtin on every path that reads it
  if (!a || !b || __builtin_mul_overflow(*a, *b, &product)) return std::nullopt;
  return product;
}

}  // namespace textnorm::itn::cjk
