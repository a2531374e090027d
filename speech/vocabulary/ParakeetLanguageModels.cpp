/*
 * Locates, fetches and loads one model set described by a configuration, and turns its JSON
 * vocabulary into a map from token id to text. downloadAndLoad runs download, which skips the hub
 * when modelsExist finds the set complete, and then runs load on the folder that download
 * returned. Both pick the encoder through chosenEncoder, so the same flag names the same file in
 * each. Models come through ModelHub, while the vocabulary is read straight from the folder and
 * has to be there by the time load reaches it.
 */
#include "speech/vocabulary/ParakeetLanguageModels.h"

#include <limits>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/AsrModels.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/AppLogger.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Config = ParakeetLanguageModelConfig;

// Gives the encoder's file name and the label that load logs. With a single encoder the flag is
// ignored. When full precision is wanted but the configuration names no file for it, the name
// falls back to encoderFile.
std::pair<std::string, std::string> chosenEncoder(const Config& config, bool useInt8Encoder) {
  if (!config.hasFp32Encoder) return {config.encoderFile, "default"};
  if (useInt8Encoder) return {config.encoderFile, "int8"};
  return {config.fp32EncoderFile.value_or(config.encoderFile), "fp32"};
}

// Looks at the entry itself without following links, so a link whose target is gone still counts
// as present. A failed lookup gives false instead of an exception, because the error goes into the
// local code and exists() treats an unknown status as absent.
bool somethingAt(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

ml::ModelConfiguration ParakeetLanguageModels::defaultConfiguration() {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  configuration.allowLowPrecisionAccumulationOnGPU = true;
  return configuration;
}

fs::path ParakeetLanguageModels::defaultCacheDirectory(const Config& config) {
  return ModelHub::defaultModelsDirectory(config.repo);
}

// Tests presence and not content: an empty vocabulary file passes here and is judged in
// loadVocabulary.
bool ParakeetLanguageModels::modelsExist(const Config& config, const fs::path& folder) {
  std::vector<std::string> required{config.preprocessorFile, config.decoderFile};
  if (config.hasFp32Encoder && config.fp32EncoderFile) {
    // Either encoder satisfies the check, whichever one the caller means to use.
    if (!somethingAt(folder / config.encoderFile) && !somethingAt(folder / *config.fp32EncoderFile)) return false;
  } else {
    required.push_back(config.encoderFile);
  }
  if (config.jointFile) required.push_back(*config.jointFile);
  required.push_back(config.vocabularyFile);
  for (const auto& name : required) {
    if (!somethingAt(folder / name)) return false;
  }
  return true;
}

ParakeetLanguageModels ParakeetLanguageModels::load(const Config& config, const fs::path& folder, bool useInt8Encoder,
                                                    std::optional<ml::ModelConfiguration> configuration,
                                                    const ProgressHandler& progress, std::stop_token stop,
                                                    const Loader& loader) {
  const AppLogger logger(config.logCategory);
  logger.info("Loading " + config.displayName + " models from: " + folder.string());
  const ml::ModelConfiguration inForce = configuration.value_or(defaultConfiguration());
  const auto [encoderFile, label] = chosenEncoder(config, useInt8Encoder);
  std::vector<std::string> names{config.preprocessorFile, encoderFile, config.decoderFile};
  if (config.jointFile) names.push_back(*config.jointFile);
  // Of the configuration in force, the hub receives just computeUnits; the whole of it is stored
  // on the result further down.
  auto loaded = ModelHub::loadModels(config.repo, names, folder.parent_path(), inForce.computeUnits, std::nullopt,
                                     DownloadConfig::defaults(), progress, stop, loader);
  // A name absent from the hub's result becomes a null pointer, so the checks below can throw an
  // error that carries the set's display name.
  const auto take = [&](const std::string& name) -> std::shared_ptr<ml::Model> {
    const auto it = loaded.find(name);
    return it == loaded.end() ? nullptr : it->second;
  };
  ParakeetLanguageModels models;
  models.preprocessor = take(config.preprocessorFile);
  models.encoder = take(encoderFile);
  models.decoder = take(config.decoderFile);
  if (!models.preprocessor || !models.encoder || !models.decoder) {
    throw AsrModelsError::loadingFailed("Failed to load " + config.displayName +
                                        " models (preprocessor, encoder, or decoder missing)");
  }
  // Checked apart from the other three so that the error names the joint model. Without a
  // configured joint file the pointer stays null and is no error.
  if (config.jointFile) {
    models.joint = take(*config.jointFile);
    if (!models.joint) throw AsrModelsError::loadingFailed("Failed to load " + config.displayName + " joint model");
  }
  logger.info("Loaded preprocessor, encoder (" + label + "), decoder" + (models.joint ? ", and joint" : ""));
  // The list of names above holds models only, so the vocabulary is read here by its own path, and
  // a missing or malformed file fails the whole load.
  models.vocabulary = loadVocabulary(config, folder);
  logger.info("Successfully loaded " + config.displayName + " models with " + std::to_string(models.vocabulary.size()) +
              " tokens");
  models.configuration = inForce;
  models.blankId = config.blankId;
  return models;
}

fs::path ParakeetLanguageModels::download(const Config& config, const std::optional<fs::path>& folder,
                                          bool useInt8Encoder, bool downloadBothEncoders, bool force,
                                          const ProgressHandler& progress, std::stop_token stop, const Loader& loader) {
  const AppLogger logger(config.logCategory);
  const fs::path target = folder.value_or(defaultCacheDirectory(config));
  logger.info("Preparing " + config.displayName + " models at: " + target.string());
  // Forcing clears the whole folder, vocabulary included, and bypasses the presence check. This
  // remove_all overload throws on failure, so the hub is not called after a deletion that failed.
  if (force) {
    if (somethingAt(target)) fs::remove_all(target);
  } else if (modelsExist(config, target)) {
    logger.info(config.displayName + " models already present at: " + target.string());
    return target;
  }
  std::vector<std::string> names{config.preprocessorFile, config.decoderFile};
  if (!config.hasFp32Encoder) {
    names.push_back(config.encoderFile);
  } else {
    const std::string chosen = chosenEncoder(config, useInt8Encoder).first;
    names.push_back(chosen);
    // Adds whichever encoder was not chosen: with useInt8Encoder true the list gains the fp32
    // file, with false it gains encoderFile. Without an fp32 name the choice already fell back to
    // encoderFile, so this test also keeps that file from being listed twice.
    if (downloadBothEncoders && config.fp32EncoderFile) {
      names.push_back(useInt8Encoder ? *config.fp32EncoderFile : config.encoderFile);
    }
  }
  if (config.jointFile) names.push_back(*config.jointFile);
  // Called for the files it leaves on disk: the returned models are dropped at once, and load asks
  // the hub for them again.
  ModelHub::loadModels(config.repo, names, target.parent_path(), ml::ComputeUnits::cpuAndNeuralEngine, std::nullopt,
                       DownloadConfig::defaults(), progress, stop, loader);
  logger.info("Successfully downloaded " + config.displayName + " models");
  return target;
}

ParakeetLanguageModels ParakeetLanguageModels::downloadAndLoad(const Config& config,
                                                               const std::optional<fs::path>& folder,
                                                               bool useInt8Encoder,
                                                               std::optional<ml::ModelConfiguration> configuration,
                                                               const ProgressHandler& progress, std::stop_token stop,
                                                               const Loader& loader) {
  // The two false arguments mean no second encoder and no forced refetch. The same progress
  // handler and stop token serve both phases.
  const fs::path target = download(config, folder, useInt8Encoder, false, false, progress, stop, loader);
  return load(config, target, useInt8Encoder, configuration, progress, stop, loader);
}

std::unordered_map<int, std::string> ParakeetLanguageModels::loadVocabulary(const Config& config,
                                                                             const fs::path& folder) {
  const fs::path file = folder / config.vocabularyFile;
  if (!somethingAt(file)) throw AsrModelsError::modelNotFound("vocab.json", file);
  std::error_code error;
  const auto content = quillory::files::readFile(file, error);
  // A file that is present but unreadable surfaces as a system_error with the cause, distinct from
  // the modelNotFound error above.
  if (!content) throw std::system_error(error, "The vocabulary could not be read at " + file.string());
  const auto parsed = quillory::json::parse(*content);
  const auto failure = [] {
    return AsrModelsError::loadingFailed("Failed to parse vocab.json - expected array or dictionary format");
  };
  if (!parsed) throw failure();
  std::unordered_map<int, std::string> vocabulary;
  // Positions become ids, so ["a", "b"] gives 0 to "a" and 1 to "b". An empty array gives an empty
  // map without an error.
  if (parsed->is_array()) {
    for (const auto& piece : *parsed) {
      if (!piece.is_string()) throw failure();
    }
    for (std::size_t i = 0; i < parsed->size(); ++i) vocabulary[static_cast<int>(i)] = (*parsed)[i].get<std::string>();
  } else if (parsed->is_object()) {
    // Values are checked before any key is looked at, so a non-string value fails the file even
    // under a key that would be skipped: {"x": 1} throws, while {"x": "c"} merely adds nothing.
    for (const auto& [key, piece] : parsed->items()) {
      if (!piece.is_string()) throw failure();
    }
    for (const auto& [key, piece] : parsed->items()) {
      const auto id = ContextBiasingConstants::parseInt(key);
      // The range test precedes the narrowing cast, which could otherwise turn a large key into
      // some other token's id. With a 32-bit int, "2147483647" is kept and "2147483648" is
      // skipped.
      if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) continue;
      vocabulary[static_cast<int>(*id)] = piece.get<std::string>();
    }
  } else {
    throw failure();
  }
  AppLogger(config.logCategory)
      .info("Loaded " + config.displayName + " vocabulary with " + std::to_string(vocabulary.size()) + " tokens from " +
            file.string());
  return vocabulary;
}

}  // namespace sonwick
