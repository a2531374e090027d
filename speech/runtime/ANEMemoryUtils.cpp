/*
 * Lays out, allocates, views and copies arrays whose rows are padded to whole tiles.
 * `calculateOptimalStrides` sets the layout, `extentOf` tells how many elements it spans, and
 * allocation, views and copies take their sizes from these two. ANEMemoryOptimizer wraps the
 * static functions, narrows their errors and keeps a pool of arrays by key under a lock. The
 * feature providers at the end hand arrays to a model by name, so that one model's output can
 * become another's input.
 */
#include "speech/runtime/ANEMemoryUtils.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace sonwick {
namespace {

using Kind = ANEMemoryUtils::ANEMemoryError::Kind;

const char* describe(Kind kind) {
  switch (kind) {
    case Kind::allocationFailed: return "Failed to allocate ANE-aligned memory.";
    case Kind::invalidShape: return "Invalid shape for ANE-aligned array.";
    case Kind::unsupportedDataType: return "Unsupported MLMultiArray data type for ANE memory operation.";
    case Kind::invalidArrayBounds: return "Array bounds exceeded for zero-copy view.";
  }
  return "";
}

// The elements a layout of these strides spans, the outermost stride times its dimension;
// invalidShape when that overflows.
std::int64_t extentOf(const Shape& shape, const Shape& strides) {
  // Guards the `strides[0]` read below, as an empty shape has no outermost dimension.
  if (shape.empty()) return 0;
  std::int64_t extent = 0;
  if (__builtin_mul_overflow(strides[0], shape[0], &extent)) throw ANEMemoryUtils::ANEMemoryError(Kind::invalidShape);
  return extent;
}

// a * b, or invalidShape when it overflows.
std::int64_t checkedProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw ANEMemoryUtils::ANEMemoryError(Kind::invalidShape);
  return product;
}

}  // namespace

ANEMemoryUtils::ANEMemoryError::ANEMemoryError(Kind kind) : std::runtime_error(describe(kind)), kind_(kind) {}

// Every type but float16 and float64 counts as four bytes. Allocation sizes, view offsets and copy
// lengths all rest on this, so a type of another width needs its own case.
std::size_t ANEMemoryUtils::getElementSize(ElementType type) {
  switch (type) {
    case ElementType::float16: return 2;
    case ElementType::float64: return 8;
    default: return 4;
  }
}

// Only the step from row to row is padded; the outer strides are plain products on top of it. Were
// the tile 16, shape {2, 3, 5} would get strides {48, 16, 1} and span 96 elements for its 30
// values. A shape of one dimension gets no padding.
Shape ANEMemoryUtils::calculateOptimalStrides(const Shape& shape) {
  Shape strides(shape.size());
  if (shape.empty()) return strides;
  const std::size_t k = shape.size() - 1;
  strides[k] = 1;
  if (k >= 1) {
    const std::int64_t tile = aneTileSize;
    // A dimension is at most the largest multiple of the tile, so rounding it up cannot overflow.
    if (shape[k] > std::numeric_limits<std::int64_t>::max() / tile * tile) throw ANEMemoryError(Kind::invalidShape);
    // With a tile of 16, a row of 5 or 16 steps by 16 and a row of 17 by 32.
    strides[k - 1] = (shape[k] + tile - 1) / tile * tile;
    // The test comes before the decrement, so the unsigned `j` stops after 0, and with two
    // dimensions the body does not run.
    for (std::size_t j = k - 1; j-- > 0;) strides[j] = checkedProduct(strides[j + 1], shape[j + 1]);
  }
  return strides;
}

MultiArray ANEMemoryUtils::createAlignedArray(const Shape& shape, ElementType type, bool zeroClear) {
  // A shape with no element count (a negative dimension, or non-zero ones whose product overflows,
  // a zero beside them included) is refused before its padded layout is worked out.
  if (!MultiArray::denseBytes(shape, type)) throw ANEMemoryError(Kind::invalidShape);
  const Shape strides = calculateOptimalStrides(shape);
  const auto elementBytes = static_cast<std::int64_t>(getElementSize(type));
  const std::int64_t extentBytes = checkedProduct(extentOf(shape, strides), elementBytes);
  // Leaves room for the rounding up below, which could otherwise wrap to a tiny size.
  if (extentBytes > std::numeric_limits<std::int64_t>::max() - aneAlignment) throw ANEMemoryError(Kind::invalidShape);
  const auto bytes = static_cast<std::size_t>(extentBytes);
  // `aligned_alloc` expects a size that is a multiple of the alignment.
  std::size_t size = (bytes + aneAlignment - 1) / aneAlignment * aneAlignment;
  // A shape with a zero dimension still gets a block, since a request for no bytes may return null
  // and would be taken for a failed allocation.
  if (size == 0) size = aneAlignment;
  void* memory = std::aligned_alloc(aneAlignment, size);
  if (!memory) throw ANEMemoryError(Kind::allocationFailed);
  // Clears the padding along with the values.
  if (zeroClear) std::memset(memory, 0, size);
  // Frees the block with the last owner; if making the shared pointer throws, the deleter runs as
  // well.
  std::shared_ptr<void> owner(memory, [](void* p) { std::free(p); });
  return MultiArray::wrap(memory, size, shape, type, strides, std::move(owner));
}

// `offset` counts elements, not bytes. Without `strides` the view takes the padded layout, so it
// can need more of the source than its values: {2, 5} needs 32 elements with a tile of 16.
MultiArray ANEMemoryUtils::createZeroCopyView(const MultiArray& source, std::int64_t offset, const Shape& shape,
                                              std::optional<Shape> strides) {
  const Shape viewStrides = strides.value_or(calculateOptimalStrides(shape));
  if (viewStrides.size() != shape.size()) throw ANEMemoryError(Kind::invalidShape);
  const std::int64_t needed = extentOf(shape, viewStrides);
  const std::int64_t available = extentOf(source.shape(), source.strides());
  const auto e = static_cast<std::int64_t>(getElementSize(source.elementType()));
  std::int64_t end = 0;
  // Compared in elements: in a source spanning 96, a view needing 48 fits at offset 48 and is
  // refused at 49.
  if (offset < 0 || needed < 0 || __builtin_add_overflow(offset, needed, &end) || available < end) {
    throw ANEMemoryError(Kind::invalidShape);
  }
  auto* start = static_cast<std::byte*>(source.data()) + offset * e;
  // Keeps the source's storage alive as long as the view is used.
  return MultiArray::wrap(start, static_cast<std::size_t>(needed * e), shape, source.elementType(), viewStrides,
                          source.owner());
}

// Shape and element size come from `from` alone, so `to` must have the same shape and element
// type.
void ANEMemoryUtils::strideAwareCopy(const MultiArray& from, const MultiArray& to) {
  const Shape& shape = from.shape();
  if (shape.empty() || from.count() == 0) return;
  const std::size_t e = getElementSize(from.elementType());
  const auto* src = static_cast<const std::byte*>(from.data());
  auto* dst = static_cast<std::byte*>(to.data());
  // With equal strides the padding lines up too, so one move covers the whole span.
  if (from.strides() == to.strides()) {
    std::memmove(dst, src, static_cast<std::size_t>(extentOf(shape, from.strides())) * e);
    return;
  }
  const std::size_t rank = shape.size();
  // Moving a row in one piece relies on an innermost stride of 1 in both arrays, as
  // `calculateOptimalStrides` gives.
  const std::size_t row = static_cast<std::size_t>(shape[rank - 1]) * e;
  // Must be handled here: with no outer dimensions the loop below would have no index to run out
  // and would never return.
  if (rank == 1) {
    std::memmove(dst, src, row);
    return;
  }
  // One counter per outer dimension, the last turning fastest. Shape {2, 3, 5} moves six rows,
  // from (0,0), (0,1), (0,2), (1,0) up to (1,2).
  std::vector<std::int64_t> index(rank - 1, 0);
  for (;;) {
    std::int64_t s = 0, d = 0;
    for (std::size_t i = 0; i + 1 < rank; ++i) {
      s += index[i] * from.strides()[i];
      d += index[i] * to.strides()[i];
    }
    std::memmove(dst + d * static_cast<std::int64_t>(e), src + s * static_cast<std::int64_t>(e), row);
    // Carries like an odometer: after (0,2) the inner counter returns to 0 and the outer becomes
    // 1. When the outermost runs out as well, every row has been moved.
    std::size_t i = rank - 1;
    while (i-- > 0) {
      if (++index[i] < shape[i]) break;
      index[i] = 0;
      if (i == 0) return;
    }
  }
}

MultiArray ANEMemoryUtils::convertToFloat16(const MultiArray& source) {
  if (source.elementType() != ElementType::float32) throw ANEMemoryError(Kind::unsupportedDataType);
  MultiArray out = createAlignedArray(source.shape(), ElementType::float16, false);
  const auto n = static_cast<std::size_t>(source.count());
  const float* from = source.dataAs<float>();
  auto* to = out.dataAs<std::uint16_t>();
  for (std::size_t i = 0; i < n; ++i) to[i] = quillory::ml::floatToHalf(from[i]);
  return out;
}

// The array comes back zeroed. Shape errors keep their kind, while anything else thrown, such as
// `std::bad_alloc`, is reported as allocationFailed.
MultiArray ANEMemoryOptimizer::createAlignedArray(const Shape& shape, ElementType type) const {
  try {
    return ANEMemoryUtils::createAlignedArray(shape, type, true);
  } catch (const ANEMemoryUtils::ANEMemoryError&) {
    throw;
  } catch (...) {
    throw ANEMemoryUtils::ANEMemoryError(Kind::allocationFailed);
  }
}

void ANEMemoryOptimizer::optimizedCopy(std::span<const float> values, const MultiArray& destination,
                                       std::int64_t offset, bool pad) const {
  // Another element type is left untouched, without an error.
  if (destination.elementType() != ElementType::float32) return;
  const std::int64_t count = destination.count();
  // Values that do not fit are cut off: with a count of 10 and offset 4, eight values become six.
  // An offset past the end makes this negative, and then nothing is copied or padded.
  const std::int64_t d = std::min<std::int64_t>(count - offset, static_cast<std::int64_t>(values.size()));
  float* base = destination.dataAs<float>() + offset;
  if (d > 0) std::memcpy(base, values.data(), static_cast<std::size_t>(d) * sizeof(float));
  if (pad) {
    const std::int64_t from = std::max<std::int64_t>(0, d);
    // Zeroes what the values left over: three values at offset 4 of 10 leave three elements to
    // clear.
    if (count - offset > from) std::memset(base + from, 0, static_cast<std::size_t>(count - offset - from) * sizeof(float));
  }
}

// Every refusal becomes invalidArrayBounds, so a caller cannot tell a bad shape from a view that
// runs past the source.
MultiArray ANEMemoryOptimizer::createZeroCopyView(const MultiArray& source, const Shape& shape,
                                                  std::int64_t offset) const {
  try {
    return ANEMemoryUtils::createZeroCopyView(source, offset, shape);
  } catch (const ANEMemoryUtils::ANEMemoryError&) {
    throw ANEMemoryUtils::ANEMemoryError(Kind::invalidArrayBounds);
  }
}

// A pooled array is reused only when shape and type both match, and it is not cleared again, so it
// may hold values from its last use. The lock spans the allocation, so two threads asking for one
// new key get the same entry.
MultiArray ANEMemoryOptimizer::getPooledBuffer(const std::string& key, const Shape& shape, ElementType type) {
  std::lock_guard lock(bufferLock_);
  auto it = bufferPool_.find(key);
  if (it != bufferPool_.end() && it->second.shape() == shape && it->second.elementType() == type) return it->second;
  MultiArray fresh = createAlignedArray(shape, type);
  bufferPool_[key] = fresh;
  return fresh;
}

// Replaces the entry even when it would match, for callers that need a zeroed start.
MultiArray ANEMemoryOptimizer::initializePooledBuffer(const std::string& key, const Shape& shape, ElementType type) {
  std::lock_guard lock(bufferLock_);
  MultiArray fresh = createAlignedArray(shape, type);
  bufferPool_[key] = fresh;
  return fresh;
}

void ANEMemoryOptimizer::clearBufferPool() {
  std::lock_guard lock(bufferLock_);
  bufferPool_.clear();
}

void prefetchToNeuralEngine(const MultiArray& array) {
  const std::int64_t n = array.count();
  if (n < 1 || !array.valid()) return;
  // Reads the first and last elements and drops the values; `volatile` keeps the compiler from
  // removing the stores.
  volatile double sink = array.value(0);
  sink = array.value(n - 1);
  (void)sink;
}

std::set<std::string> ZeroCopyFeatureProvider::featureNames() const {
  std::set<std::string> names;
  for (const auto& [name, value] : features_) names.insert(name);
  return names;
}

std::optional<MultiArray> ZeroCopyFeatureProvider::featureValue(const std::string& name) const {
  auto it = features_.find(name);
  if (it == features_.end()) return std::nullopt;
  return it->second;
}

// Only the named output is carried over, under the name `to`; without it there is no provider.
std::optional<ZeroCopyFeatureProvider> ZeroCopyFeatureProvider::chain(const quillory::ml::FeatureProvider& from,
                                                                      const std::string& outputName,
                                                                      const std::string& to) {
  auto value = from.featureValue(outputName);
  if (!value) return std::nullopt;
  return ZeroCopyFeatureProvider({{to, *value}});
}

std::optional<ZeroCopyDiarizerFeatureProvider> ZeroCopyDiarizerFeatureProvider::chain(
    const quillory::ml::FeatureProvider& from, const std::string& outputName, const std::string& to,
    std::map<std::string, MultiArray> additionalFeatures) {
  auto value = from.featureValue(outputName);
  if (!value) return std::nullopt;
  // The chained output wins over an additional feature of the same name.
  additionalFeatures[to] = *value;
  return ZeroCopyDiarizerFeatureProvider(std::move(additionalFeatures));
}

std::vector<ZeroCopyDiarizerFeatureProvider> ZeroCopyDiarizerFeatureProvider::batchProvider(
    const std::vector<MultiArray>& waveforms, const std::vector<MultiArray>& masks) {
  std::vector<ZeroCopyDiarizerFeatureProvider> out;
  // Pairs by position and drops the surplus: three waveforms with two masks give two providers.
  const std::size_t n = std::min(waveforms.size(), masks.size());
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(std::map<std::string, MultiArray>{{"waveform", waveforms[i]}, {"mask", masks[i]}});
  return out;
}

}  // namespace sonwick
