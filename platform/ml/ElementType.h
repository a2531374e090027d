#pragma once
// Element types of multi-arrays. The numeric values are the codes that model files and the
// speech package use for them (16-bit float 65552, 32-bit float 65568, 64-bit float 65600,
// 32-bit integer 131104).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillory::ml {

enum class ElementType : int {
  float16 = 0x10010,
  float32 = 0x10020,
  float64 = 0x10040,
  int32 = 0x20020,
};

// Bytes per element: 2, 4, 8 and 4.
std::size_t elementSize(ElementType type);
std::string_view elementTypeName(ElementType type);  // "float16", "float32", "float64", "int32"

// IEEE 754 half precision, round to nearest even; infinities and NaN are kept.
std::uint16_t floatToHalf(float value);
float halfToFloat(std::uint16_t bits);

}  // namespace quillory::ml
