#pragma once
// The chunked diarizer's two models ("pyannote_segmentation.mlmodelc" and
// "wespeaker_v2.mlmodelc" of the speaker-diarization repository), its error, and the embedding
// extractor that turns 10 s of audio and one activity mask per local speaker into one 256-value
// speaker embedding each.
//
// Loads may run on any thread; `getEmbeddings` runs the model on the caller's thread, one call
// at a time per extractor.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ProgressReporter.h"

namespace sonwick {

class DiarizerError : public std::runtime_error {
 public:
  enum class Kind {
    processingFailed,
    notInitialized,
    modelDownloadFailed,
    modelCompilationFailed,
    embeddingExtractionFailed,
    invalidAudioData,
    memoryAllocationFailed,
    invalidArrayBounds
  };
  static DiarizerError processingFailed(const std::string& text) {
    return {Kind::processingFailed, "Processing failed: " + text};
  }
  static DiarizerError notInitialized() {
    return {Kind::notInitialized, "Diarization system not initialized. Call initialize() first."};
  }
  static DiarizerError modelDownloadFailed() { return {Kind::modelDownloadFailed, "Failed to download required models."}; }
  static DiarizerError embeddingExtractionFailed() {
    return {Kind::embeddingExtractionFailed, "Failed to extract speaker embedding from audio."};
  }
  Kind kind() const { return kind_; }

 private:
  DiarizerError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

struct DiarizerModels {
  static constexpr const char* segmentationFile = "pyannote_segmentation.mlmodelc";
  static constexpr const char* embeddingFile = "wespeaker_v2.mlmodelc";

  std::shared_ptr<quillory::ml::Model> segmentationModel;
  std::shared_ptr<quillory::ml::Model> embeddingModel;
  double compilationDuration = 0;

  // Downloads what is missing into "speaker-diarization" beside `directory` (under its parent;
  // default: the package's models folder) and loads both models. Errors of the download layer
  // and the runtime pass through; a model missing from the load is modelDownloadFailed.
  static DiarizerModels load(std::optional<std::filesystem::path> directory = std::nullopt,
                             std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                             const ProgressHandler& progressHandler = {},
                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  static DiarizerModels download(std::optional<std::filesystem::path> directory = std::nullopt,
                                 std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                 const ProgressHandler& progressHandler = {}) {
    return load(std::move(directory), std::move(configuration), progressHandler);
  }
  static DiarizerModels downloadIfNeeded(std::optional<std::filesystem::path> directory = std::nullopt,
                                         std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                         const ProgressHandler& progressHandler = {}) {
    return load(std::move(directory), std::move(configuration), progressHandler);
  }
  // Two compiled models already on disk; nothing is downloaded.
  static DiarizerModels load(const std::filesystem::path& localSegmentationModel,
                             const std::filesystem::path& localEmbeddingModel,
                             std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  static std::filesystem::path defaultModelsDirectory();
  static std::set<std::string> requiredModelNames();
  // Low-precision accumulation allowed; all compute units, or CPU and Neural Engine under CI.
  static quillory::ml::ModelConfiguration defaultConfiguration();
};

class EmbeddingExtractor {
 public:
  static constexpr std::int64_t windowSamples = 160000;
  static constexpr std::int64_t embeddingSize = 256;

  explicit EmbeddingExtractor(std::shared_ptr<quillory::ml::Model> embeddingModel);

  // One embedding per mask (all masks of one length F). The clip fills the first waveform row,
  // repeated until 10 s are filled; each mask's covered prefix is repeated the same way. A mask
  // whose sum is below `minActivityThreshold` gives zeros without a model run, as does a model
  // without an "embedding" output. An output of another type or shorter than 256 values is
  // processingFailed.
  std::vector<std::vector<float>> getEmbeddings(std::span<const float> audio,
                                                const std::vector<std::vector<float>>& masks,
                                                float minActivityThreshold);

 private:
  std::shared_ptr<quillory::ml::Model> model_;
  AppLogger logger_{"EmbeddingExtractor"};
  ANEMemoryOptimizer memoryOptimizer_;
};

// Powerset speaker segmentation of one 10 s chunk: per frame, which of three local speakers talk.
class SegmentationProcessor {
 public:
  // One window of F frames x 3 activities (0 or 1). The model must give "segments" as float
  // [1, F, 7]; anything else is processingFailed.
  std::vector<std::vector<std::vector<float>>> getSegments(std::span<const float> audioChunk,
                                                           quillory::ml::Model& segmentationModel,
                                                           std::int64_t chunkSize);

 private:
  AppLogger logger_{"Segmentation"};
  ANEMemoryOptimizer memoryOptimizer_;
};

}  // namespace sonwick
