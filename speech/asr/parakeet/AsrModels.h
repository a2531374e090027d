#pragma once
// One loaded Parakeet model set (preprocessor, encoder or encoder ladder, decoder, joint, optional
// CTC head, vocabulary, version), and the static entry points that download a version into the
// model cache, load it from a folder and check what a folder holds.
//
// A model is a compiled-model folder ("Encoder.mlmodelc/model.onnx"); an encoder with several
// fixed-length functions holds one "enc_<ms>ms.onnx" per function beside it (the encoder
// ladder). Every model file comes through the download layer, which fetches what is missing and
// fetches a file again once when it fails to load. Operations may run from any thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/AsrModelVersion.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

class AsrModelsError : public std::runtime_error {
 public:
  enum class Kind { modelNotFound, downloadFailed, loadingFailed, modelCompilationFailed };
  static AsrModelsError modelNotFound(const std::string& name, const std::filesystem::path& location) {
    return {Kind::modelNotFound, "ASR model '" + name + "' not found at: " + location.string()};
  }
  static AsrModelsError downloadFailed(const std::string& m) {
    return {Kind::downloadFailed, "Failed to download ASR models: " + m};
  }
  static AsrModelsError loadingFailed(const std::string& m) {
    return {Kind::loadingFailed, "Failed to load ASR models: " + m};
  }
  static AsrModelsError modelCompilationFailed(const std::string& m) {
    return {Kind::modelCompilationFailed,
            "Failed to compile ASR models: " + m + ". Try deleting the models and re-downloading."};
  }
  Kind kind() const { return kind_; }

 private:
  AsrModelsError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

struct EncoderLadderFunction {
  double seconds = 0;  // the audio length this function accepts
  int melFrames = 0;   // its mel input length
  std::shared_ptr<quillory::ml::Model> model;
};

struct AsrModels {
  std::shared_ptr<quillory::ml::Model> encoder;  // absent for the fused-encoder version
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> decoder;
  std::shared_ptr<quillory::ml::Model> joint;
  std::shared_ptr<quillory::ml::Model> ctcHead;
  std::vector<EncoderLadderFunction> encoderLadder;  // ascending by seconds
  quillory::ml::ModelConfiguration configuration;
  Vocabulary vocabulary;
  AsrModelVersion version = AsrModelVersion::v3;

  bool usesSplitFrontend() const { return version != AsrModelVersion::tdtCtc110m; }

  using Loader = quillory::ml::ModelLoader;

  // Fetches the version's files into the repository folder beside `target` (the version's cache
  // folder when absent), proving that each model loads, and a missing vocabulary. Returns the
  // target folder.
  static std::filesystem::path download(const std::optional<std::filesystem::path>& target, bool force,
                                        AsrModelVersion version, ParakeetEncoderPrecision precision,
                                        std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                                        const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                                        const Loader& loader = quillory::ml::onnxLoader());
  static AsrModels downloadAndLoad(const std::optional<std::filesystem::path>& target,
                                   std::optional<quillory::ml::ModelConfiguration> configuration,
                                   AsrModelVersion version, ParakeetEncoderPrecision precision,
                                   std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                                   const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                                   const Loader& loader = quillory::ml::onnxLoader());
  // Loads the set from a repository folder (files come through the download layer).
  static AsrModels load(const std::filesystem::path& from, std::optional<quillory::ml::ModelConfiguration> configuration,
                        AsrModelVersion version, ParakeetEncoderPrecision precision,
                        std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                        const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                        const Loader& loader = quillory::ml::onnxLoader());
  static AsrModels loadFromCache(std::optional<quillory::ml::ModelConfiguration> configuration, AsrModelVersion version,
                                 std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                                 const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                                 const Loader& loader = quillory::ml::onnxLoader());
  static AsrModels loadWithAutoRecovery(const std::optional<std::filesystem::path>& from,
                                        std::optional<quillory::ml::ModelConfiguration> configuration,
                                        std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                                        const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                                        const Loader& loader = quillory::ml::onnxLoader());
  // Loads every file from `folder` itself, without the download layer; the vocabulary must hold
  // every id below the blank id.
  static AsrModels loadLocal(const std::filesystem::path& folder, AsrModelVersion version,
                             std::optional<quillory::ml::ModelConfiguration> configuration,
                             ParakeetEncoderPrecision precision,
                             std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                             const Loader& loader = quillory::ml::onnxLoader());

  static bool modelsExist(const std::filesystem::path& folder, AsrModelVersion version,
                          ParakeetEncoderPrecision precision);
  static bool modelsExist(const std::filesystem::path& folder);
  // The version's files are complete in its cache folder.
  static bool isModelValid(AsrModelVersion version, ParakeetEncoderPrecision precision);

  // An array of strings (ids by position) or an object of strings keyed by decimal ids.
  static Vocabulary loadVocabulary(const std::filesystem::path& file);
  static Vocabulary loadVocabulary(const std::filesystem::path& folder, AsrModelVersion version);
  static std::vector<EncoderLadderFunction> loadEncoderLadder(const std::filesystem::path& encoderURL,
                                                              ComputeUnits computeUnits,
                                                              const std::shared_ptr<quillory::ml::Model>& baseModel,
                                                              const Loader& loader = quillory::ml::onnxLoader());

  static std::filesystem::path defaultCacheDirectory(AsrModelVersion version);
  static quillory::ml::ModelConfiguration defaultConfiguration();
  static quillory::ml::ModelConfiguration optimizedConfiguration(bool enableFP16);
  static quillory::ml::PredictionOptions optimizedPredictionOptions();
  static const std::set<std::string>& requiredModelNames();

  static ComputeUnits resolveEncoderComputeUnits(AsrModelVersion version, ComputeUnits defaultUnits,
                                                 std::optional<ComputeUnits> requested);
  static std::set<std::string> requiredFiles(AsrModelVersion version, ParakeetEncoderPrecision precision);
  static std::shared_ptr<quillory::ml::Model> loadModelFile(const std::string& name,
                                                            const std::filesystem::path& folder, ComputeUnits units,
                                                            const quillory::ml::ModelConfiguration& base,
                                                            const Loader& loader = quillory::ml::onnxLoader());
  // The model set's logger (category "AsrModels").
  static const AppLogger& logger();
  static void ensureVocabulary(const std::filesystem::path& modelsRoot, AsrModelVersion version,
                               std::stop_token stop = {});
};

// File names of a version's models ("" for no encoder) and its vocabulary.
namespace asrModelFiles {
std::string preprocessor();
std::string encoder(AsrModelVersion version, ParakeetEncoderPrecision precision);
std::string decoder(AsrModelVersion version);
std::string joint(AsrModelVersion version);
std::string vocabulary(AsrModelVersion version);
// The precision's raw value for v3, none for the other versions.
std::optional<std::string> variant(AsrModelVersion version, ParakeetEncoderPrecision precision);
}  // namespace asrModelFiles

}  // namespace sonwick
