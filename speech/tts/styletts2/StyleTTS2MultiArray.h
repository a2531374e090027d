#pragma once
// Moving flat single-precision and 32-bit integer lists into and out of the StyleTTS2 models'
// tensors. Stateless.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ml/MultiArray.h"

namespace sonwick::StyleTTS2MultiArray {

// A new dense row-major float32 / int32 tensor of `shape` holding the values in order. The
// platform's std::invalid_argument, unchanged, when the value count is not the shape's element
// count (an empty shape counts 1) or the shape cannot be allocated.
quillory::ml::MultiArray makeFloat32(std::span<const float> values, const quillory::ml::Shape& shape);
quillory::ml::MultiArray makeInt32(std::span<const std::int32_t> values, const quillory::ml::Shape& shape);

// Every element in row-major order as a float: float32 copied, float64 narrowed, int32 and
// float16 converted. A tensor with strides of its own is read through them.
std::vector<float> extractFloats(const quillory::ml::MultiArray& array);

const quillory::ml::Shape& shape(const quillory::ml::MultiArray& array);

}  // namespace sonwick::StyleTTS2MultiArray
