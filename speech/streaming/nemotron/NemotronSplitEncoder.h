#pragma once
// The encoders of the multilingual Nemotron streaming model: one model, or the same encoder split
// into three smaller models run in a row (front end, lower half of the layers, upper half with
// the language prompt). Both take "mel", "mel_length", "cache_channel", "cache_time", "cache_len"
// and "prompt_id" and give "encoded", "encoded_length" and the three cache outputs.
// Immutable after construction; one prediction at a time per caller.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"

namespace sonwick {

// The split encoder's folder inside the multilingual model folder.
inline constexpr std::string_view splitEncoderSubdirectory = "encoder-split/2240ms";

class NemotronSplitEncoder {
 public:
  NemotronSplitEncoder(std::shared_ptr<quillory::ml::Model> frontend, std::shared_ptr<quillory::ml::Model> lowerLayers,
                       std::shared_ptr<quillory::ml::Model> upperLayers);

  // The caches are split at half their layer count (an odd last layer goes to neither half) and
  // the halves' outputs stacked again. Missing features and cache layouts that do not fit are
  // ASRError processingFailed ("Split encoder: ..."); model errors pass through.
  quillory::ml::DictionaryFeatureProvider prediction(const quillory::ml::FeatureProvider& input) const;

  // Layers [start, end) of a [1, layers, d2, d3] float32 cache.
  static quillory::ml::MultiArray sliceCacheLayers(const quillory::ml::MultiArray& cache, std::int64_t start,
                                                   std::int64_t end);
  // The two caches one after the other along the layers.
  static quillory::ml::MultiArray stackCacheLayers(const quillory::ml::MultiArray& lower,
                                                   const quillory::ml::MultiArray& upper);

 private:
  std::shared_ptr<quillory::ml::Model> frontend_, lowerLayers_, upperLayers_;
};

class NemotronMultilingualEncoder {
 public:
  explicit NemotronMultilingualEncoder(std::shared_ptr<quillory::ml::Model> single) : encoder_(std::move(single)) {}
  explicit NemotronMultilingualEncoder(std::shared_ptr<const NemotronSplitEncoder> split) : encoder_(std::move(split)) {}

  quillory::ml::DictionaryFeatureProvider prediction(const quillory::ml::FeatureProvider& input) const;
  // A state for a single model that declares state tensors ("in_X" / "out_X"); none otherwise.
  std::optional<quillory::ml::ModelState> makeModelStateIfStateful() const;
  const NemotronSplitEncoder* split() const;

 private:
  std::variant<std::shared_ptr<quillory::ml::Model>, std::shared_ptr<const NemotronSplitEncoder>> encoder_;
};

}  // namespace sonwick
