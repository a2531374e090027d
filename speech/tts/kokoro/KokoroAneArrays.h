#pragma once
// Model input arrays of the Kokoro pipelines: zero-filled buffers that start on a 64-byte
// boundary and carry 16 KiB of zero slack after the data, with row-major strides; and the copies
// between model outputs and inputs, done as bytes or one half/float conversion where the layout
// allows and element by element only for strided or other-typed arrays.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ml/MultiArray.h"

namespace sonwick::KokoroAneArrays {

using quillory::ml::ElementType;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

inline constexpr std::size_t slackBytes = 16384;
inline constexpr std::size_t alignment = 64;

MultiArray makeAlignedArray(const Shape& shape, ElementType type);
// The value count must be the shape's element count (every caller derives the shape from it).
MultiArray makeInt32Array(const Shape& shape, std::span<const std::int32_t> values);
MultiArray makeFloat16Array(const Shape& shape, std::span<const float> values);
MultiArray makeFloat32Array(const Shape& shape, std::span<const float> values);

// Dimensions of size 0 or 1 are not compared.
bool isContiguous(const MultiArray& array);
void copyElementwise(const MultiArray& source, const MultiArray& destination, std::int64_t count);
// A new aligned array of `shape` holding the source's values.
MultiArray convertToFloat16(const Shape& shape, const MultiArray& source);
MultiArray convertToFloat32(const Shape& shape, const MultiArray& source);
// Every element in logical (row-major) order.
std::vector<float> floatValues(const MultiArray& array);
// The same values appended to `into`.
void appendFloatValues(const MultiArray& array, std::vector<float>& into);

}  // namespace sonwick::KokoroAneArrays
