/*
 * Keeps idle arrays for reuse, grouped by shape and element type, and offers whole-array fill and
 * copy. `getArray` takes an idle array or allocates one, and `returnArray` hands it back for the
 * next caller with the same key. `mutex_` guards the map, while new arrays are allocated outside
 * the lock so that a slow allocation does not hold up other threads. The fill and copy helpers
 * work on raw bytes when the layout permits and element by element otherwise.
 */
#include "speech/runtime/MLArrayCache.h"

#include <algorithm>
#include <cstring>


namespace sonwick {

// As the object is never destroyed, code that runs during static destruction can still use it.
MLArrayCache& MLArrayCache::shared() {
  static MLArrayCache* cache = new MLArrayCache();  // lives until the process ends
  return *cache;
}

// A reused array comes back with whatever it last held, since nothing here clears it; a caller
// that needs zeros must call `fill`.
MultiArray MLArrayCache::getArray(const Shape& shape, ElementType type) {
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(CacheKey{shape, type});
    // A list that has been emptied stays in the map, so its key still counts when `returnArray`
    // divides the space.
    if (it != cache_.end() && !it->second.empty()) {
      MultiArray array = std::move(it->second.back());
      it->second.pop_back();
      return array;
    }
  }
  return ANEMemoryUtils::createAlignedArray(shape, type, true);
}

void MLArrayCache::returnArray(const MultiArray& array) {
  std::lock_guard lock(mutex_);
  CacheKey key{array.shape(), array.elementType()};
  const std::size_t keys = cache_.size();
  // The space is shared evenly among the keys present before this call: if `maxCacheSize` were
  // 100, four keys would allow 25 arrays each. Lists already longer than a shrunken share are not
  // trimmed; they just stop growing, and the array offered is not kept.
  const std::size_t limit = keys < 2 ? maxCacheSize : maxCacheSize / keys;
  auto it = cache_.find(key);
  const std::size_t current = it == cache_.end() ? 0 : it->second.size();
  if (current < limit) cache_[key].push_back(array);
}

void MLArrayCache::prewarm(const std::vector<std::pair<Shape, ElementType>>& pairs) {
  const std::size_t n = pairs.size();
  // Stays 0 for more pairs than `maxCacheSize`, which also avoids a share of less than one array.
  std::size_t perPair = 0;
  if (n == 1) {
    perPair = 5;
  } else if (n >= 2 && n <= static_cast<std::size_t>(maxCacheSize)) {
    perPair = std::min<std::size_t>(5, maxCacheSize / n);
  }
  for (const auto& [shape, type] : pairs) {
    std::vector<MultiArray> arrays;
    try {
      for (std::size_t i = 0; i < perPair; ++i) arrays.push_back(ANEMemoryUtils::createAlignedArray(shape, type, true));
    } catch (...) {
      // A failed allocation gives up this pair only; the arrays already made for it are released
      // and the key keeps what it had.
      continue;
    }
    std::lock_guard lock(mutex_);
    // Replaces the key's idle arrays rather than adding to them, so a pair listed twice ends up
    // with the last batch alone.
    cache_[CacheKey{shape, type}] = std::move(arrays);
  }
}

std::size_t MLArrayCache::idleCount(const Shape& shape, ElementType type) const {
  std::lock_guard lock(mutex_);
  auto it = cache_.find(CacheKey{shape, type});
  return it == cache_.end() ? 0 : it->second.size();
}

void MLArrayCache::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

namespace MLModelConfigurationUtils {

quillory::ml::ModelConfiguration defaultConfiguration(ComputeUnits computeUnits) {
  quillory::ml::ModelConfiguration config;
  config.allowLowPrecisionAccumulationOnGPU = true;
  config.computeUnits = computeUnits;
  return config;
}

}  // namespace MLModelConfigurationUtils

void fill(const MultiArray& array, double value) {
  const std::int64_t count = array.count();
  const std::size_t size = ANEMemoryUtils::getElementSize(array.elementType());
  // Storage of exactly count times element size has no gaps between elements, so it can be written
  // as one block. Otherwise the loop at the end touches the elements alone.
  if (array.valid() && array.storageBytes() == static_cast<std::size_t>(count) * size) {
    // All-zero bytes mean zero in each of the four element types, float16 included. Other float16
    // values go through `setValue`.
    if (value == 0) {
      std::memset(array.data(), 0, array.storageBytes());
      return;
    }
    switch (array.elementType()) {
      case ElementType::int32:
        std::fill_n(array.dataAs<std::int32_t>(), count, static_cast<std::int32_t>(value));
        return;
      case ElementType::float64:
        std::fill_n(array.dataAs<double>(), count, value);
        return;
      case ElementType::float32:
        std::fill_n(array.dataAs<float>(), count, static_cast<float>(value));
        return;
      case ElementType::float16:
        break;
    }
  }
  for (std::int64_t i = 0; i < count; ++i) array.setValue(i, value);
}

// The count comes from the destination, so the source must hold at least that many elements.
void copyContents(const MultiArray& destination, const MultiArray& source) {
  const std::int64_t count = destination.count();
  const std::size_t size = ANEMemoryUtils::getElementSize(destination.elementType());
  // With type, shape and strides equal and no gaps, bytes correspond one to one; `memmove` allows
  // the two to overlap.
  if (source.elementType() == destination.elementType() && source.shape() == destination.shape() &&
      source.strides() == destination.strides() && destination.storageBytes() == static_cast<std::size_t>(count) * size) {
    std::memmove(destination.data(), source.data(), destination.storageBytes());
    return;
  }
  // Reads everything before the first write, so overlapping arrays do not spoil each other. Going
  // through double keeps int32 and float values exact.
  std::vector<double> values(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = source.value(i);
  for (std::int64_t i = 0; i < count; ++i) destination.setValue(i, values[static_cast<std::size_t>(i)]);
}

}  // namespace sonwick
