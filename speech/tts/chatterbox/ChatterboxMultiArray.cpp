/*
 * Moves numbers between model arrays and plain float vectors. Reading first refuses layouts and
 * element types it can't copy, then copies one innermost row at a time, widening half floats on
 * the way; writing narrows into a temporary buffer and hands that to the state in one call.
 */
#include "speech/tts/chatterbox/ChatterboxMultiArray.h"

#include <cstring>

#include "speech/tts/chatterbox/ChatterboxError.h"

namespace sonwick {

namespace ml = quillory::ml;

std::vector<float> readFloats(const ml::MultiArray& array) {
  const auto& shape = array.shape();
  const auto& strides = array.strides();
  const std::int64_t count = array.count();
  const std::int64_t inner = shape.empty() ? 1 : shape.back();
  // Rows are copied as contiguous runs, which needs an innermost stride of 1. Arrays without
  // strides are refused too.
  if (strides.empty() || strides.back() != 1) {
    std::string list = "[";
    for (std::size_t i = 0; i < strides.size(); ++i) list += (i ? ", " : "") + std::to_string(strides[i]);
    throw ChatterboxError::processingFailed("innermost stride " + list + "] unsupported");
  }
  const auto type = array.elementType();
  if (type != ml::ElementType::float16 && type != ml::ElementType::float32) {
    throw ChatterboxError::processingFailed("unexpected MLMultiArray dataType " +
                                            std::to_string(static_cast<int>(type)));
  }
  std::vector<float> result(static_cast<std::size_t>(count));
  if (count == 0) return result;
  const std::int64_t rows = count / std::max<std::int64_t>(inner, 1);
  const std::size_t size = ml::elementSize(type);
  const auto* base = static_cast<const unsigned char*>(array.data());
  for (std::int64_t r = 0; r < rows; ++r) {
    std::int64_t offset = 0;
    std::int64_t w = r;
    // Splits the row number into outer indices, last outer axis fastest, skipping the innermost
    // axis. With shape 2, 3, 4 and strides 32, 8, 1, row 4 gives index 1 on the middle axis and 1
    // on the first: offset 8 + 32 = 40 elements, or byte 80 for float16.
    for (std::size_t k = shape.size() - 1; k-- > 0;) {
      offset += (w % shape[k]) * strides[k];
      w /= shape[k];
    }
    const unsigned char* source = base + offset * static_cast<std::int64_t>(size);
    float* target = result.data() + r * inner;
    if (type == ml::ElementType::float32) {
      std::memcpy(target, source, static_cast<std::size_t>(inner) * sizeof(float));
    } else {
      for (std::int64_t i = 0; i < inner; ++i) {
        std::uint16_t half = 0;
        std::memcpy(&half, source + 2 * i, 2);
        target[i] = ml::halfToFloat(half);
      }
    }
  }
  return result;
}

void writeFloat16(std::span<const float> values, ml::ModelState& state, const std::string& name) {
  std::vector<std::uint16_t> halves(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) halves[i] = ml::floatToHalf(values[i]);
  state.writeHalves(name, halves);
}

}  // namespace sonwick
