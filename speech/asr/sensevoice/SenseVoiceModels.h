#pragma once
// The SenseVoice model set: the feature preprocessor, the CTC encoder of one precision and the
// vocabulary, from the repository folder "sensevoice-small" of Sonwick's model cache.
//
// A loaded set is immutable and may be shared between threads; loading runs on the caller's
// thread and downloads whatever is missing.
#include <filesystem>
#include <memory>
#include <set>
#include <stop_token>
#include <string>

#include "platform/ml/Model.h"
#include "speech/asr/sensevoice/ModelFolder.h"
#include "speech/asr/sensevoice/SenseVoiceConfig.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct SenseVoiceModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> encoder;
  PieceVocabulary vocabulary;

  using Loader = quillory::ml::ModelLoader;

  // The preprocessor, the precision's encoder (".mlmodelc") and "vocab.json".
  static std::set<std::string> requiredFiles(SenseVoiceEncoderPrecision precision);
  // <models root>/Sonwick/Models (not created here).
  static std::filesystem::path defaultCacheDirectory();
  // The repository folder under the cache root.
  static std::filesystem::path repositoryFolder(const std::filesystem::path& cacheRoot);

  // Downloads what is missing under `cacheRoot` (default: defaultCacheDirectory) and loads, with
  // one fresh download after a failed load.
  static SenseVoiceModels downloadAndLoad(SenseVoiceEncoderPrecision precision, const ProgressHandler& progress = {},
                                          const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                          std::stop_token stop = {},
                                          const Loader& loader = quillory::ml::onnxLoader());
  // Returns the repository folder; `force` deletes it first and always downloads.
  static std::filesystem::path download(SenseVoiceEncoderPrecision precision, bool force,
                                        const ProgressHandler& progress = {},
                                        const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                        std::stop_token stop = {});
  // From the repository folder itself, without the network: preprocessor, encoder, vocabulary.
  static SenseVoiceModels load(const std::filesystem::path& folder, SenseVoiceEncoderPrecision precision,
                               const Loader& loader = quillory::ml::onnxLoader());
  static bool modelsExist(const std::filesystem::path& folder, SenseVoiceEncoderPrecision precision);
};

}  // namespace sonwick
