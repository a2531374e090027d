#pragma once
// A multi-dimensional array of numbers: shape, strides (in elements), element type and storage.
//
// Copies share the storage, like a reference: a model's output handed on as the next input, a
// pooled buffer handed to two callers and a view into a larger array all see the same memory.
// `copy()` makes an independent dense array.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/ElementType.h"

namespace quillory::ml {

using Shape = std::vector<std::int64_t>;

class MultiArray {
 public:
  // An array without storage (`valid()` is false); useful as a placeholder.
  MultiArray() = default;
  // A dense row-major array of the given shape, every byte zero. Throws std::invalid_argument
  // for a negative dimension or a shape `denseBytes` refuses.
  MultiArray(Shape shape, ElementType type);
  // A dense float32 / int32 array holding the values.
  static MultiArray fromFloats(Shape shape, std::span<const float> values);
  static MultiArray fromInts(Shape shape, std::span<const std::int32_t> values);

  // An array over memory that `owner` keeps alive (null: the caller guarantees the memory
  // outlives the array). `storageBytes` is how many bytes are reachable from `data`. Throws
  // std::invalid_argument for a shape `denseBytes` refuses and for strides (none negative) that
  // address an element past `storageBytes`.
  static MultiArray wrap(void* data, std::size_t storageBytes, Shape shape, ElementType type, Shape strides,
                         std::shared_ptr<void> owner);

  // The number of elements of a shape; none when a dimension is negative or the product of its
  // non-zero dimensions overflows a signed 64-bit integer. A zero makes the count 0, but the
  // others must still fit: strides, offsets and the model runtime multiply the dimensions in
  // their own order. Every element count taken from a shape is taken here.
  static std::optional<std::int64_t> elementCount(const Shape& shape);
  // The byte size of a dense array of this shape; none when the shape has no element count or
  // the byte size overflows. Every array made or wrapped passes, so its count, strides and
  // offsets never overflow.
  static std::optional<std::int64_t> denseBytes(const Shape& shape, ElementType type);
  // Throws std::invalid_argument for a shape `denseBytes` refuses.
  static Shape denseStrides(const Shape& shape);

  bool valid() const { return data_ != nullptr; }
  const Shape& shape() const { return shape_; }
  const Shape& strides() const { return strides_; }
  ElementType elementType() const { return type_; }
  std::size_t rank() const { return shape_.size(); }
  // Number of elements (the product of the dimensions; 1 for a scalar).
  std::int64_t count() const;
  void* data() const { return data_; }
  template <typename T>
  T* dataAs() const {
    return static_cast<T*>(data_);
  }
  std::size_t storageBytes() const { return storageBytes_; }
  // The storage holds exactly count() elements (no padding).
  bool isDense() const { return storageBytes_ == static_cast<std::size_t>(count()) * elementSize(type_); }
  // The strides are those of a dense row-major array.
  bool isContiguous() const;
  const std::shared_ptr<void>& owner() const { return owner_; }

  // Element access by logical (row-major) linear index, through the strides, as double.
  double value(std::int64_t linearIndex) const;
  void setValue(std::int64_t linearIndex, double value) const;
  // Element access by a full index.
  double at(std::span<const std::int64_t> index) const;
  void setAt(std::span<const std::int64_t> index, double value) const;
  // Byte offset of a logical linear index.
  std::size_t byteOffset(std::int64_t linearIndex) const;

  // All elements in logical order, converted.
  std::vector<float> toFloats() const;
  // An independent dense copy of the same type (or converted to `type`).
  MultiArray copy() const;
  MultiArray converted(ElementType type) const;

 private:
  void* data_ = nullptr;
  std::size_t storageBytes_ = 0;
  Shape shape_;
  Shape strides_;
  ElementType type_ = ElementType::float32;
  std::shared_ptr<void> owner_;
};

}  // namespace quillory::ml
