#pragma once
// A process-wide pool of model arrays keyed by shape and element type, so that per-window
// inference reuses its input and state buffers. Arrays come back last-in first-out with their
// contents as the previous user left them. Thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

class MLArrayCache {
 public:
  struct CacheKey {
    Shape shape;
    ElementType dataType;
    auto operator<=>(const CacheKey&) const = default;
  };

  static constexpr int maxCacheSize = 100;

  static MLArrayCache& shared();

  // An idle array of the key, else a new zero-filled aligned one. Throws the allocator's error.
  MultiArray getArray(const Shape& shape, ElementType type);
  // Keeps the array for reuse while its key's list is below the per-key limit (100 while fewer
  // than two keys exist, else 100 / keys); otherwise drops it. The caller must not touch it after.
  void returnArray(const MultiArray& array);
  // Replaces each pair's list with fresh arrays: 5 for one pair, min(5, 100 / N) for 2...100,
  // none above 100. A pair whose allocation fails keeps its list.
  void prewarm(const std::vector<std::pair<Shape, ElementType>>& pairs);

  // Idle arrays held for the key (for inspection).
  std::size_t idleCount(const Shape& shape, ElementType type) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<CacheKey, std::vector<MultiArray>> cache_;
};

namespace MLModelConfigurationUtils {

// Low-precision accumulation allowed, the given compute units.
quillory::ml::ModelConfiguration defaultConfiguration(ComputeUnits computeUnits);

}  // namespace MLModelConfigurationUtils

// Sets every element to `value` (raw bytes cleared for 0 on dense storage).
void fill(const MultiArray& array, double value);
// Copies `source`'s elements into `destination`: one move when types, shapes and strides agree
// and the destination is dense, else element by element with conversion.
void copyContents(const MultiArray& destination, const MultiArray& source);

}  // namespace sonwick
