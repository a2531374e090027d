#pragma once
// A Parakeet model set whose repository, file names, blank id and names a configuration gives:
// preprocessor, encoder (8-bit or full precision where both exist), decoder, optional joint and a
// JSON vocabulary. One implementation serves every repository laid out this way.
//
// Operations keep nothing between calls; a loaded set is immutable and may be shared.
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>

#include "platform/ml/Model.h"
#include "speech/models/Repo.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct ParakeetLanguageModelConfig {
  int blankId = 0;
  Repo repo = Repo::parakeetV3;
  std::string displayName;
  std::string logCategory;
  std::string preprocessorFile;
  std::string encoderFile;  // the 8-bit one where a full-precision encoder exists
  std::string decoderFile;
  std::string vocabularyFile;
  std::optional<std::string> jointFile;
  bool hasFp32Encoder = false;
  std::optional<std::string> fp32EncoderFile;
};

struct ParakeetLanguageModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> encoder;
  std::shared_ptr<quillory::ml::Model> decoder;
  std::shared_ptr<quillory::ml::Model> joint;  // null without a joint network
  quillory::ml::ModelConfiguration configuration;
  std::unordered_map<int, std::string> vocabulary;
  int blankId = 0;

  using Config = ParakeetLanguageModelConfig;
  using Loader = quillory::ml::ModelLoader;

  static quillory::ml::ModelConfiguration defaultConfiguration();
  static std::filesystem::path defaultCacheDirectory(const Config& config);
  static bool modelsExist(const Config& config, const std::filesystem::path& folder);
  // `folder` must be named after the repository: the hub works in its parent.
  static ParakeetLanguageModels load(const Config& config, const std::filesystem::path& folder, bool useInt8Encoder,
                                     std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                     const ProgressHandler& progress = {}, std::stop_token stop = {},
                                     const Loader& loader = quillory::ml::onnxLoader());
  static std::filesystem::path download(const Config& config, const std::optional<std::filesystem::path>& folder,
                                        bool useInt8Encoder, bool downloadBothEncoders, bool force,
                                        const ProgressHandler& progress = {}, std::stop_token stop = {},
                                        const Loader& loader = quillory::ml::onnxLoader());
  static ParakeetLanguageModels downloadAndLoad(const Config& config, const std::optional<std::filesystem::path>& folder,
                                                bool useInt8Encoder,
                                                std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                                const ProgressHandler& progress = {}, std::stop_token stop = {},
                                                const Loader& loader = quillory::ml::onnxLoader());
  // An array of pieces (id = position) or an object keyed by decimal ids.
  static std::unordered_map<int, std::string> loadVocabulary(const Config& config, const std::filesystem::path& folder);
};

}  // namespace sonwick
