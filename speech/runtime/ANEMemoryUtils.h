#pragma once
// Model buffers whose memory the package controls: 64-byte aligned, innermost rows padded to a
// multiple of 16 elements; views into existing arrays; stride-aware copies; a float16
// conversion; and a pool of named scratch arrays. The layout is the one accelerators read in
// place; on the CPU it keeps rows vector-aligned.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"

namespace sonwick {

using quillory::ml::ElementType;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

struct ANEMemoryUtils {
  static constexpr int aneAlignment = 64;
  static constexpr int aneTileSize = 16;

  class ANEMemoryError : public std::runtime_error {
   public:
    enum class Kind { allocationFailed, invalidShape, unsupportedDataType, invalidArrayBounds };
    explicit ANEMemoryError(Kind kind);
    Kind kind() const { return kind_; }
    bool operator==(const ANEMemoryError& other) const { return kind_ == other.kind_; }

   private:
    Kind kind_;
  };

  // A new array with the padded strides; zero-filled (padding included) when asked.
  static MultiArray createAlignedArray(const Shape& shape, ElementType type, bool zeroClear);
  // Innermost 1; next the innermost dimension rounded up to 16; outwards the running product.
  static Shape calculateOptimalStrides(const Shape& shape);
  static std::size_t getElementSize(ElementType type);
  // A view sharing `source`'s memory from element `offset` (the source must outlive it).
  // Throws invalidShape when it does not fit.
  static MultiArray createZeroCopyView(const MultiArray& source, std::int64_t offset, const Shape& shape,
                                       std::optional<Shape> strides = std::nullopt);
  // Copies between arrays of equal shape and type with unit innermost strides.
  static void strideAwareCopy(const MultiArray& from, const MultiArray& to);
  // A new float16 array (padded strides) from a float32 one, converting the element count as one
  // contiguous run. Throws unsupportedDataType for other sources.
  static MultiArray convertToFloat16(const MultiArray& source);
};

class ANEMemoryOptimizer {
 public:
  static constexpr int aneAlignment = ANEMemoryUtils::aneAlignment;
  static constexpr int aneTileSize = ANEMemoryUtils::aneTileSize;

  // Zero-filled aligned array; every failure is an ANEMemoryError.
  MultiArray createAlignedArray(const Shape& shape, ElementType type) const;
  // Writes the values as consecutive float32 elements from `offset` in memory order; with `pad`
  // zeroes the rest up to the element count. Does nothing for a non-float32 destination.
  void optimizedCopy(std::span<const float> values, const MultiArray& destination, std::int64_t offset, bool pad) const;
  // Throws invalidArrayBounds when the view does not fit.
  MultiArray createZeroCopyView(const MultiArray& source, const Shape& shape, std::int64_t offset) const;
  // The pooled array under `key` when its shape and type match, else a fresh zero-filled one
  // that replaces it. Callers sharing a key share the memory.
  MultiArray getPooledBuffer(const std::string& key, const Shape& shape, ElementType type);
  MultiArray initializePooledBuffer(const std::string& key, const Shape& shape, ElementType type);
  void clearBufferPool();

 private:
  std::mutex bufferLock_;
  std::map<std::string, MultiArray> bufferPool_;
};

// Touches the first and the last element (warms the pages before a model reads them).
void prefetchToNeuralEngine(const MultiArray& array);

// A feature provider over a fixed name-to-array map.
class ZeroCopyFeatureProvider : public quillory::ml::FeatureProvider {
 public:
  explicit ZeroCopyFeatureProvider(std::map<std::string, MultiArray> features) : features_(std::move(features)) {}
  std::set<std::string> featureNames() const override;
  std::optional<MultiArray> featureValue(const std::string& name) const override;
  const std::map<std::string, MultiArray>& features() const { return features_; }

  // A provider with only the named output under the name `to`; nothing when it is missing.
  static std::optional<ZeroCopyFeatureProvider> chain(const quillory::ml::FeatureProvider& from,
                                                      const std::string& outputName, const std::string& to);

 protected:
  std::map<std::string, MultiArray> features_;
};

class ZeroCopyDiarizerFeatureProvider : public ZeroCopyFeatureProvider {
 public:
  using ZeroCopyFeatureProvider::ZeroCopyFeatureProvider;
  // The additional features plus the chained output under `to` (which wins).
  static std::optional<ZeroCopyDiarizerFeatureProvider> chain(const quillory::ml::FeatureProvider& from,
                                                              const std::string& outputName, const std::string& to,
                                                              std::map<std::string, MultiArray> additionalFeatures = {});
  // One provider with "waveform" and "mask" per pair, as many as the shorter list.
  static std::vector<ZeroCopyDiarizerFeatureProvider> batchProvider(const std::vector<MultiArray>& waveforms,
                                                                    const std::vector<MultiArray>& masks);
};

}  // namespace sonwick
