#pragma once
// The Paraformer model set: preprocessor, encoder, CIF alphas model, decoder and vocabulary, from
// the repository folder "paraformer-large-zh" of Sonwick's model cache. One download serves both
// precisions.
//
// A loaded set is immutable and may be shared between threads; loading runs on the caller's
// thread and downloads whatever is missing.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "platform/ml/Model.h"
#include "speech/asr/paraformer/ParaformerConfig.h"
#include "speech/asr/sensevoice/ModelFolder.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct ParaformerModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> encoder;
  std::shared_ptr<quillory::ml::Model> cifAlphas;
  std::shared_ptr<quillory::ml::Model> decoder;
  PieceVocabulary vocabulary;

  using Loader = quillory::ml::ModelLoader;

  // The four compiled models of the precision and "vocab.json".
  static std::set<std::string> requiredModels(ParaformerPrecision precision);
  static std::filesystem::path defaultCacheDirectory();
  static std::filesystem::path repositoryFolder(const std::filesystem::path& cacheRoot);

  static ParaformerModels downloadAndLoad(ParaformerPrecision precision, const ProgressHandler& progress = {},
                                          const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                          std::stop_token stop = {},
                                          const Loader& loader = quillory::ml::onnxLoader());
  static std::filesystem::path download(ParaformerPrecision precision, bool force,
                                        const ProgressHandler& progress = {},
                                        const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                        std::stop_token stop = {});
  // From the repository folder itself, without the network.
  static ParaformerModels load(const std::filesystem::path& folder, ParaformerPrecision precision,
                               const Loader& loader = quillory::ml::onnxLoader());
  static bool modelsExist(const std::filesystem::path& folder, ParaformerPrecision precision);
};

}  // namespace sonwick
