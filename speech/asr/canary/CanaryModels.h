#pragma once
// The Canary model set: preprocessor, encoder, decoder, projection and the "vocab.json" of
// id -> piece, from the repository folder "canary-1b-v2" of Sonwick's model cache. The three
// precisions share the folder; their encoders and decoders differ by name.
//
// A loaded set is immutable and may be shared between threads (copies share the models);
// loading runs on the caller's thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "platform/ml/Model.h"
#include "speech/asr/canary/CanaryConfig.h"
#include "speech/asr/sensevoice/ModelFolder.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct CanaryModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> encoder;
  std::shared_ptr<quillory::ml::Model> decoder;
  std::shared_ptr<quillory::ml::Model> projection;
  PieceVocabulary vocabulary;

  using Loader = quillory::ml::ModelLoader;

  // "Preprocessor.mlmodelc", "Projection.mlmodelc", the precision's encoder and decoder, "vocab.json".
  static std::set<std::string> requiredModels(CanaryPrecision precision);
  static std::filesystem::path defaultCacheDirectory();
  static std::filesystem::path repositoryFolder(const std::filesystem::path& cacheRoot);

  // Fetches the precision's files unless they are all there; `force` deletes the folder first
  // and always fetches. Download errors pass through. Returns the repository folder.
  static std::filesystem::path download(CanaryPrecision precision, bool force, const ProgressHandler& progress = {},
                                        const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                        std::stop_token stop = {});
  // From the repository folder itself, without the network. A missing model throws
  // ASRError::processingFailed "Canary model not found: <name>".
  static CanaryModels load(const std::filesystem::path& folder, CanaryPrecision precision,
                           const Loader& loader = quillory::ml::onnxLoader());
  static CanaryModels downloadAndLoad(CanaryPrecision precision, const ProgressHandler& progress = {},
                                      const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                      std::stop_token stop = {}, const Loader& loader = quillory::ml::onnxLoader());
  // Every required file of the precision is there and complete (a package does not count).
  static bool modelsExist(const std::filesystem::path& folder, CanaryPrecision precision);
};

}  // namespace sonwick
