#pragma once
// The compiled streaming Sortformer model: one model that takes a chunk of log-mel features with
// the speaker cache and the FIFO and returns speaker probabilities and the chunk's pre-encoder
// embeddings. Loads from a local path or from the model hub, chooses compute units, reads the
// chunk geometry the model was built for, and runs one chunk through six input arrays that are
// allocated once and refilled for every chunk.
//
// `runMainModel` writes into the shared input arrays: calls on one value (or its copies) must
// not overlap. The streaming diarizer runs them under its lock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/diarization/sortformer/SortformerConfig.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

struct SortformerModels {
  // The geometry a model carries in its creator-defined metadata, in encoder frames.
  struct EmbeddedConfig {
    std::int64_t chunkLen = 0;
    std::int64_t chunkLeftContext = 0;
    std::int64_t chunkRightContext = 0;
    std::int64_t fifoLen = 0;
    std::int64_t spkcacheLen = 0;
    bool operator==(const EmbeddedConfig&) const = default;
  };

  struct MainModelOutput {
    // Frame-major, 4 columns: the valid cache frames, the valid FIFO frames, then the chunk's.
    std::vector<float> predictions;
    std::vector<float> chunkEmbeddings;  // frame-major, 512 columns, contexts included
    std::int64_t chunkLength = 0;        // valid encoder frames of the chunk
  };

  // Allocates the six input arrays for `config`'s geometry.
  SortformerModels(const SortformerConfig& config, std::shared_ptr<quillory::ml::Model> main,
                   double compilationDuration);

  // From a model package or compiled-model folder.
  static SortformerModels load(const SortformerConfig& config, const std::filesystem::path& mainModelPath,
                               std::optional<ComputeUnits> computeUnits = std::nullopt,
                               const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // The configuration's published variant from the hub (downloaded into the root when missing).
  // Throws SortformerError::modelLoadFailed for a configuration without a variant.
  static SortformerModels loadFromHuggingFace(const SortformerConfig& config,
                                              std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                              std::optional<ComputeUnits> computeUnits = std::nullopt,
                                              const ProgressHandler& progressHandler = {},
                                              const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // All units, except the fp16 high-context variants on a machine with less than 8 GiB, which
  // compile for minutes anywhere but the CPU.
  static ComputeUnits recommendedComputeUnits(const SortformerConfig& config);
  static ComputeUnits recommendedComputeUnits(const SortformerConfig& config, double physicalMemoryGiB);
  static quillory::ml::ModelConfiguration defaultConfiguration();

  // Absent when the metadata lacks one of the five entries or one is not a decimal integer.
  std::optional<EmbeddedConfig> embeddedConfig() const;

  // Throws SortformerError::inferenceFailed for a model without the expected outputs, and for
  // lengths that do not fit the 32-bit inputs.
  MainModelOutput runMainModel(std::span<const float> chunk, std::int64_t chunkLength, std::span<const float> spkcache,
                               std::int64_t spkcacheLength, std::span<const float> fifo,
                               std::int64_t fifoLength) const;

  std::shared_ptr<quillory::ml::Model> mainModel;
  double compilationDuration = 0;
  std::shared_ptr<ANEMemoryOptimizer> memoryOptimizer;
  quillory::ml::MultiArray chunkArray;
  quillory::ml::MultiArray chunkLengthArray;
  quillory::ml::MultiArray fifoArray;
  quillory::ml::MultiArray fifoLengthArray;
  quillory::ml::MultiArray spkcacheArray;
  quillory::ml::MultiArray spkcacheLengthArray;
};

}  // namespace sonwick
