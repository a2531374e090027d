/*
 * Stores and converts strided arrays of numbers, reading and writing elements as double whatever
 * their stored type. Memory is either zeroed storage allocated here or storage supplied by a
 * caller, and both routes check the shape for overflow first, so later stride and offset
 * arithmetic runs unchecked. Element access turns an index into an offset counted in elements,
 * scales it to bytes and goes through one pair of typed helpers. Bulk copies move the bytes in one
 * go when type and layout match, and otherwise walk the elements in logical order.
 */
#include "platform/ml/MultiArray.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace quillory::ml {
namespace {

// memcpy is used because a byte pointer promises neither alignment nor the type of the object
// behind it.
double readElement(const std::byte* p, ElementType type) {
  switch (type) {
    case ElementType::float16: {
      std::uint16_t h;
      std::memcpy(&h, p, 2);
      return halfToFloat(h);
    }
    case ElementType::float32: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case ElementType::float64: {
      double d;
      std::memcpy(&d, p, 8);
      return d;
    }
    case ElementType::int32: {
      std::int32_t i;
      std::memcpy(&i, p, 4);
      return i;
    }
  }
  return 0;
}

// Narrows to the stored type: int32 drops the fraction (2.9 becomes 2, -2.9 becomes -2), so the
// truncated value must be representable, and float16 is rounded through float first.
void writeElement(std::byte* p, ElementType type, double value) {
  switch (type) {
    case ElementType::float16: {
      const std::uint16_t h = floatToHalf(static_cast<float>(value));
      std::memcpy(p, &h, 2);
      return;
    }
    case ElementType::float32: {
      const float f = static_cast<float>(value);
      std::memcpy(p, &f, 4);
      return;
    }
    case ElementType::float64:
      std::memcpy(p, &value, 8);
      return;
    case ElementType::int32: {
      const std::int32_t i = static_cast<std::int32_t>(value);
      std::memcpy(p, &i, 4);
      return;
    }
  }
}

// The dense row-major strides of `shape`, each the product of the dimensions after it; none when
// the shape has no element count.
std::optional<Shape> checkedStrides(const Shape& shape) {
  if (!MultiArray::elementCount(shape)) return std::nullopt;
  Shape strides(shape.size());
  std::int64_t product = 1;
  // Walks from the last dimension to the first: shape {2, 3, 4} gives strides {12, 4, 1}.
  for (std::size_t i = shape.size(); i-- > 0;) {
    strides[i] = product;
    product *= shape[i];  // no larger than the product of the non-zero dimensions, which fits
  }
  return strides;
}

// Whether every element the strides address lies inside `storageBytes`: the last one's offset,
// the sum of (dimension - 1) x stride, is checked against the storage without overflowing. An
// array of no elements addresses nothing; a negative stride is refused.
bool stridesFitStorage(const Shape& shape, const Shape& strides, ElementType type, std::size_t storageBytes) {
  // Has to come before the sum below, where a zero dimension would contribute -1 steps.
  for (const auto d : shape) {
    if (d == 0) return true;
  }
  std::int64_t last = 0;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    std::int64_t step = 0;
    if (strides[i] < 0 || __builtin_mul_overflow(shape[i] - 1, strides[i], &step) ||
        __builtin_add_overflow(last, step, &last)) {
      return false;
    }
  }
  std::int64_t bytes = 0;
  // Turns the last offset into a length. Shape {2, 3} with strides {4, 1} ends at 1x4 + 2x1 = 6,
  // so float32 needs 7 x 4 = 28 bytes; a scalar needs one element.
  if (__builtin_add_overflow(last, 1, &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<std::int64_t>(elementSize(type)), &bytes)) {
    return false;
  }
  return static_cast<std::uint64_t>(bytes) <= storageBytes;
}

}  // namespace

std::optional<std::int64_t> MultiArray::elementCount(const Shape& shape) {
  // The product of the non-zero dimensions bounds every partial product, in whatever order.
  std::int64_t magnitude = 1;
  bool empty = false;
  for (const auto d : shape) {
    // Zeros are skipped rather than multiplied in, so they cannot hide an overflow among the
    // others: {0, 9} counts 0, but {0, 2^40, 2^40} has no count. An empty shape counts 1.
    if (d < 0 || (d > 0 && __builtin_mul_overflow(magnitude, d, &magnitude))) return std::nullopt;
    empty = empty || d == 0;
  }
  return empty ? 0 : magnitude;
}

std::optional<std::int64_t> MultiArray::denseBytes(const Shape& shape, ElementType type) {
  const auto count = elementCount(shape);
  std::int64_t bytes = 0;
  if (!count || __builtin_mul_overflow(*count, static_cast<std::int64_t>(elementSize(type)), &bytes)) {
    return std::nullopt;
  }
  return bytes;
}

MultiArray::MultiArray(Shape shape, ElementType type) : shape_(std::move(shape)), type_(type) {
  // denseBytes refuses negative dimensions too; checking here first gives them their own message.
  for (auto d : shape_) {
    if (d < 0) throw std::invalid_argument("negative dimension in multi-array shape");
  }
  const auto bytes = denseBytes(shape_, type_);
  if (!bytes) throw std::invalid_argument("the multi-array shape is too large to address");
  strides_ = denseStrides(shape_);
  storageBytes_ = static_cast<std::size_t>(*bytes);
  // Keep at least one byte so that an array of zero elements still has storage.
  auto* memory = static_cast<std::byte*>(std::calloc(storageBytes_ ? storageBytes_ : 1, 1));
  if (!memory) throw std::bad_alloc();
  // The deleter matches calloc, and copies of the array share this owner, so the memory is freed
  // with the last of them.
  owner_ = std::shared_ptr<void>(memory, [](void* p) { std::free(p); });
  data_ = memory;
}

MultiArray MultiArray::fromFloats(Shape shape, std::span<const float> values) {
  MultiArray array(std::move(shape), ElementType::float32);
  // The shape was moved into the array, so the count is read from there. A mismatch must stop
  // before the memcpy, which copies as many bytes as the span holds.
  if (static_cast<std::int64_t>(values.size()) != array.count()) {
    throw std::invalid_argument("value count does not match the multi-array shape");
  }
  // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
  if (!values.empty()) std::memcpy(array.data(), values.data(), values.size_bytes());
  return array;
}

MultiArray MultiArray::fromInts(Shape shape, std::span<const std::int32_t> values) {
  MultiArray array(std::move(shape), ElementType::int32);
  if (static_cast<std::int64_t>(values.size()) != array.count()) {
    throw std::invalid_argument("value count does not match the multi-array shape");
  }
  if (!values.empty()) std::memcpy(array.data(), values.data(), values.size_bytes());
  return array;
}

MultiArray MultiArray::wrap(void* data, std::size_t storageBytes, Shape shape, ElementType type, Shape strides,
                            std::shared_ptr<void> owner) {
  // The order of the checks matters: stridesFitStorage indexes the strides by the shape's
  // positions and relies on denseBytes having refused negative dimensions.
  if (strides.size() != shape.size()) throw std::invalid_argument("strides and shape differ in rank");
  if (!denseBytes(shape, type)) throw std::invalid_argument("the multi-array shape is too large to address");
  if (!stridesFitStorage(shape, strides, type, storageBytes)) {
    throw std::invalid_argument("the multi-array's strides reach past its storage");
  }
  MultiArray array;
  array.data_ = data;
  array.storageBytes_ = storageBytes;
  array.shape_ = std::move(shape);
  array.strides_ = std::move(strides);
  array.type_ = type;
  array.owner_ = std::move(owner);
  return array;
}

Shape MultiArray::denseStrides(const Shape& shape) {
  auto strides = checkedStrides(shape);
  if (!strides) throw std::invalid_argument("the multi-array shape is too large to address");
  return std::move(*strides);
}

// Compared dimension by dimension, without making the dense strides: every array's shape passed
// denseBytes, so no product overflows.
bool MultiArray::isContiguous() const {
  if (strides_.size() != shape_.size()) return false;
  std::int64_t product = 1;
  for (std::size_t i = shape_.size(); i-- > 0;) {
    // A dimension of 1 must have the dense stride too: shape {4, 1} with strides {1, 0} is
    // reported as not contiguous, although its elements are adjacent.
    if (strides_[i] != product) return false;
    product *= shape_[i];
  }
  return true;
}

// Every array's shape passed denseBytes, so it has a count.
std::int64_t MultiArray::count() const { return *elementCount(shape_); }

// Peels one index per dimension off the linear index, last dimension first. With shape {2, 3},
// strides {4, 1} and index 4, the parts are 1 and 1, giving element offset 5, or byte 20 for
// float32.
std::size_t MultiArray::byteOffset(std::int64_t linearIndex) const {
  std::int64_t offset = 0;
  for (std::size_t i = shape_.size(); i-- > 0;) {
    // A zero dimension counts as 1 here to avoid dividing by zero.
    const std::int64_t d = shape_[i] > 0 ? shape_[i] : 1;
    offset += (linearIndex % d) * strides_[i];
    linearIndex /= d;
  }
  return static_cast<std::size_t>(offset) * elementSize(type_);
}

double MultiArray::value(std::int64_t linearIndex) const {
  return readElement(static_cast<const std::byte*>(data_) + byteOffset(linearIndex), type_);
}

// Can be const because it changes the shared storage, not the array's own members.
void MultiArray::setValue(std::int64_t linearIndex, double value) const {
  writeElement(static_cast<std::byte*>(data_) + byteOffset(linearIndex), type_, value);
}

// An index shorter than the rank leaves the remaining dimensions at 0, and surplus entries are
// ignored. The entries themselves are not range checked.
double MultiArray::at(std::span<const std::int64_t> index) const {
  std::int64_t offset = 0;
  for (std::size_t i = 0; i < index.size() && i < strides_.size(); ++i) offset += index[i] * strides_[i];
  return readElement(static_cast<const std::byte*>(data_) + offset * elementSize(type_), type_);
}

void MultiArray::setAt(std::span<const std::int64_t> index, double value) const {
  std::int64_t offset = 0;
  for (std::size_t i = 0; i < index.size() && i < strides_.size(); ++i) offset += index[i] * strides_[i];
  writeElement(static_cast<std::byte*>(data_) + offset * elementSize(type_), type_, value);
}

std::vector<float> MultiArray::toFloats() const {
  const std::int64_t n = count();
  std::vector<float> out(static_cast<std::size_t>(n));
  if (type_ == ElementType::float32 && isContiguous()) {
    if (!out.empty()) std::memcpy(out.data(), data_, out.size() * sizeof(float));
    return out;
  }
  // Goes through double and then narrows, so a large int32 may round: 16777217 becomes 16777216.
  for (std::int64_t i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = static_cast<float>(value(i));
  return out;
}

MultiArray MultiArray::copy() const { return converted(type_); }

MultiArray MultiArray::converted(ElementType type) const {
  MultiArray out(shape_, type);
  const std::int64_t n = count();
  // The new array is always dense, so a contiguous source of the same type has the same byte
  // layout. The length comes from the count, as wrapped storage may be larger than its elements.
  if (type == type_ && isContiguous()) {
    if (n > 0) std::memcpy(out.data(), data_, static_cast<std::size_t>(n) * elementSize(type));
    return out;
  }
  // Index i names the same logical element in both arrays, even where their strides place it at
  // different offsets.
  for (std::int64_t i = 0; i < n; ++i) out.setValue(i, value(i));
  return out;
}

}  // namespace quillory::ml
