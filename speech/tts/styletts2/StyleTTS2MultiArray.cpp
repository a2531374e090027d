/*
 * Builds tensors from flat lists through the platform's factories and flattens tensors back into
 * float vectors. Extraction takes one of three routes, chosen by layout and element type: a block
 * copy, a typed range conversion, or an element-by-element read through value().
 */
#include "speech/tts/styletts2/StyleTTS2MultiArray.h"

#include <cstring>

namespace sonwick::StyleTTS2MultiArray {
namespace {

namespace ml = quillory::ml;

template <typename T>
std::vector<float> converted(const ml::MultiArray& array) {
  const T* values = array.dataAs<const T>();
  return std::vector<float>(values, values + array.count());
}

}  // namespace

ml::MultiArray makeFloat32(std::span<const float> values, const ml::Shape& shape) {
  return ml::MultiArray::fromFloats(shape, values);
}

ml::MultiArray makeInt32(std::span<const std::int32_t> values, const ml::Shape& shape) {
  return ml::MultiArray::fromInts(shape, values);
}

std::vector<float> extractFloats(const ml::MultiArray& array) {
  if (!array.valid()) return {};
  if (array.isContiguous()) {
    switch (array.elementType()) {
      case ml::ElementType::float32: {
        std::vector<float> out(static_cast<std::size_t>(array.count()));
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (!out.empty()) std::memcpy(out.data(), array.data(), out.size() * sizeof(float));
        return out;
      }
      case ml::ElementType::float64: return converted<double>(array);
      case ml::ElementType::int32: return converted<std::int32_t>(array);
      default: break;
    }
  }
  // Strided tensors and contiguous types without a case above, such as float16, are read here by
  // row-major index.
  std::vector<float> out(static_cast<std::size_t>(array.count()));
  std::int64_t index = 0;
  for (float& value : out) value = static_cast<float>(array.value(index++));
  return out;
}

const ml::Shape& shape(const ml::MultiArray& array) { return array.shape(); }

}  // namespace sonwick::StyleTTS2MultiArray
