/*
 * Builds the model input arrays and moves values between arrays of different element types and
 * layouts. Each new array comes from one allocator, which zeroes the slack and leaves the data
 * bytes for the caller to fill unless told otherwise. The conversions and the read-out first ask
 * whether the memory is dense: if so they copy bytes or convert in one pass over raw pointers, and
 * if not they go through the array's logical index. An array made here owns its buffer through a
 * shared pointer, so it can be returned and kept by value.
 */
#include "speech/tts/kokoro/KokoroAneArrays.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace sonwick::KokoroAneArrays {

namespace ml = quillory::ml;

namespace {

void halvesFromFloats(const float* in, std::uint16_t* out, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) out[i] = ml::floatToHalf(in[i]);
}

void floatsFromHalves(const std::uint16_t* in, float* out, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) out[i] = ml::halfToFloat(in[i]);
}

// An aligned buffer whose slack is zero; its data too unless the caller overwrites all of it at
// once (the copies below), so that a large output is not written twice.
MultiArray allocate(const Shape& shape, ElementType type, bool zeroData) {
  const auto dataBytes = ml::MultiArray::denseBytes(shape, type);
  if (!dataBytes) throw std::invalid_argument("the multi-array shape is too large to address");
  const auto data = static_cast<std::size_t>(*dataBytes);
  const std::size_t bytes = data + slackBytes;
  // std::aligned_alloc needs a size that is a multiple of the alignment. Three floats take 12 +
  // 16384 = 16396 bytes, which rounds up to 16448.
  const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  void* buffer = std::aligned_alloc(alignment, rounded);
  if (!buffer) throw std::bad_alloc();
  // With zeroData false, clearing starts right after the data, so the caller must write every data
  // byte before the array is read.
  const std::size_t from = zeroData ? 0 : data;
  std::memset(static_cast<char*>(buffer) + from, 0, rounded - from);
  std::shared_ptr<void> owner(buffer, [](void* p) { std::free(p); });
  // The array is told the unrounded size, so its storage is exactly data plus slack; the few
  // rounding bytes stay outside it. The owner releases the buffer with std::free, the match for
  // aligned_alloc.
  return MultiArray::wrap(buffer, bytes, shape, type, MultiArray::denseStrides(shape), std::move(owner));
}

}  // namespace

MultiArray makeAlignedArray(const Shape& shape, ElementType type) { return allocate(shape, type, true); }

MultiArray makeInt32Array(const Shape& shape, std::span<const std::int32_t> values) {
  MultiArray array = allocate(shape, ElementType::int32, false);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!values.empty()) std::memcpy(array.data(), values.data(), values.size_bytes());
  return array;
}

MultiArray makeFloat16Array(const Shape& shape, std::span<const float> values) {
  MultiArray array = allocate(shape, ElementType::float16, false);
  halvesFromFloats(values.data(), array.dataAs<std::uint16_t>(), static_cast<std::int64_t>(values.size()));
  return array;
}

MultiArray makeFloat32Array(const Shape& shape, std::span<const float> values) {
  MultiArray array = allocate(shape, ElementType::float32, false);
  if (!values.empty()) std::memcpy(array.data(), values.data(), values.size_bytes());
  return array;
}

// Walks from the last dimension outwards, tracking the stride a dense row-major layout would have.
// For shape {2, 3} with strides {4, 1} the last dimension passes, the expected stride becomes 3,
// and the 4 found there makes the array non-contiguous.
bool isContiguous(const MultiArray& array) {
  const Shape& shape = array.shape();
  const Shape& strides = array.strides();
  if (shape.size() != strides.size()) return false;
  std::int64_t expected = 1;
  for (std::size_t i = shape.size(); i-- > 0;) {
    if (shape[i] > 1 && strides[i] != expected) return false;
    expected *= shape[i] > 1 ? shape[i] : 1;
  }
  return true;
}

void copyElementwise(const MultiArray& source, const MultiArray& destination, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    // Values pass through float, so an int32 beyond 2^24 can be rounded here.
    destination.setValue(i, static_cast<double>(static_cast<float>(source.value(i))));
  }
}

MultiArray convertToFloat16(const Shape& shape, const MultiArray& source) {
  MultiArray target = allocate(shape, ElementType::float16, false);
  const std::int64_t count = target.count();
  // The fast paths read straight through memory from data(), which gives logical order only when
  // neither side has gaps. The count comes from the target shape, so the source needs as many
  // elements, though its dimensions may differ: {2, 3} converts to {6}.
  if (isContiguous(source) && isContiguous(target)) {
    if (source.elementType() == ElementType::float16) {
      std::memcpy(target.data(), source.data(), static_cast<std::size_t>(count) * 2);
      return target;
    }
    if (source.elementType() == ElementType::float32) {
      halvesFromFloats(source.dataAs<const float>(), target.dataAs<std::uint16_t>(), count);
      return target;
    }
  }
  copyElementwise(source, target, count);
  return target;
}

MultiArray convertToFloat32(const Shape& shape, const MultiArray& source) {
  MultiArray target = allocate(shape, ElementType::float32, false);
  const std::int64_t count = target.count();
  if (isContiguous(source) && isContiguous(target)) {
    if (source.elementType() == ElementType::float32) {
      std::memcpy(target.data(), source.data(), static_cast<std::size_t>(count) * 4);
      return target;
    }
    if (source.elementType() == ElementType::float16) {
      floatsFromHalves(source.dataAs<const std::uint16_t>(), target.dataAs<float>(), count);
      return target;
    }
  }
  copyElementwise(source, target, count);
  return target;
}

std::vector<float> floatValues(const MultiArray& array) {
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(array.count()));
  appendFloatValues(array, values);
  return values;
}

void appendFloatValues(const MultiArray& array, std::vector<float>& into) {
  const std::int64_t count = array.count();
  if (count == 0) return;
  if (isContiguous(array) && array.elementType() == ElementType::float32) {
    // Copied once into place, with no zeroing of the new room first.
    const float* values = array.dataAs<const float>();
    into.insert(into.end(), values, values + count);
    return;
  }
  const std::size_t start = into.size();
  into.resize(start + static_cast<std::size_t>(count));
  // Taken after the resize, which may have moved the vector's storage.
  float* values = into.data() + start;
  if (isContiguous(array) && array.elementType() == ElementType::float16) {
    floatsFromHalves(array.dataAs<const std::uint16_t>(), values, count);
  } else {
    for (std::int64_t i = 0; i < count; ++i) values[i] = static_cast<float>(array.value(i));
  }
}

}  // namespace sonwick::KokoroAneArrays
