#pragma once
// The loaded model set of the multilingual Chatterbox engine: prefill, stateful decode, flow and
// vocoder models, the tokenizer, the embedding tables and the default voice. `downloadAndLoad`
// brings the repository into the cache when an entry is missing, loads everything, checks the
// models and tables against the geometry, and repairs damaged side files once by fetching them
// again. A loaded set is immutable; copies share the models and tables.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ml/Model.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/chatterbox/ChatterboxConstants.h"
#include "speech/tts/chatterbox/ChatterboxTables.h"
#include "speech/tts/chatterbox/ChatterboxTokenizer.h"

namespace sonwick {

struct ChatterboxModels {
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  struct AuxAssets {
    std::shared_ptr<const ChatterboxTokenizer> tokenizer;
    std::shared_ptr<const ChatterboxTables> tables;
    std::shared_ptr<const ChatterboxTables::Voice> voice;
  };

  ModelPtr prefill;
  ModelPtr decode;
  ModelPtr flow;
  ModelPtr vocoder;
  AuxAssets assets;
  std::filesystem::path repoDir;
  ChatterboxGeometry geometry;

  // `directory` is the models root (default: "Models" in the synthesis cache folder). Errors of
  // the download layer, model loads and file reads pass through; side-file faults are
  // ChatterboxError::malformedAsset, models that do not fit the geometry modelNotFound.
  static ChatterboxModels downloadAndLoad(const std::optional<std::filesystem::path>& directory,
                                          const ProgressHandler& progressHandler = {},
                                          const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                                          const ChatterboxGeometry& geometry = ChatterboxGeometry::multilingual());
  static std::filesystem::path defaultDirectory();
  static AuxAssets loadAuxAssets(const std::filesystem::path& repoDir, const ChatterboxGeometry& geometry);
  // Fetches each side file that is not on disk, one at a time; stops at the first error.
  static void fetchMissingAuxFiles(const std::filesystem::path& repoDir);
};

}  // namespace sonwick
