/*
 * Locates, fetches and loads the model set for one precision. A download returns the repository
 * folder, and that same path is what load reads. Whether a fetch is needed depends on comparing
 * the precision's required file names with the folder's contents. Nothing is remembered between
 * calls, so the disk is checked again each time.
 */
#include "speech/asr/canary/CanaryModels.h"

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {
const AppLogger& modelsLogger() {
  static const AppLogger instance("CanaryModels");
  return instance;
}

ml::ModelConfiguration runningOn(ml::ComputeUnits units) {
  ml::ModelConfiguration config;
  config.computeUnits = units;
  return config;
}
}  // namespace

std::set<std::string> CanaryModels::requiredModels(CanaryPrecision precision) {
  return ModelNames::Canary::requiredModels(precision);
}

fs::path CanaryModels::defaultCacheDirectory() { return ModelHub::defaultModelsDirectory(); }

fs::path CanaryModels::repositoryFolder(const fs::path& cacheRoot) { return cacheRoot / folderName(Repo::canary1bV2); }

fs::path CanaryModels::download(CanaryPrecision precision, bool force, const ProgressHandler& progress,
                                const std::optional<fs::path>& cacheRoot, std::stop_token stop) {
  // Without a cache root the default models directory is used. The hub receives this root, while
  // the presence check and the returned path use the repository folder below it.
  const fs::path root = cacheRoot.value_or(defaultCacheDirectory());
  const fs::path folder = repositoryFolder(root);
  if (force) {
    std::error_code ignored;
    // The error code overload keeps a failed deletion from throwing, so the download below is
    // attempted either way.
    fs::remove_all(folder, ignored);
  } else if (modelsExist(folder, precision)) {
    modelsLogger().info("Canary models already present at: " + folder.string());
    return folder;
  }
  const std::string variant = canaryPrecision::rawValue(precision);
  modelsLogger().info("Downloading Canary models (" + variant + ") from HuggingFace...");
  ModelHub::download(Repo::canary1bV2, root, variant, {}, DownloadConfig::defaults(), progress, stop);
  modelsLogger().info("Successfully downloaded Canary models");
  return folder;
}

CanaryModels CanaryModels::load(const fs::path& folder, CanaryPrecision precision, const Loader& loader) {
  const auto cpu = runningOn(ml::ComputeUnits::cpuOnly);
  const auto neural = runningOn(ml::ComputeUnits::cpuAndNeuralEngine);
  // The int8 encoder and decoder run on the CPU alone; int4 and fp16 may also use the neural
  // engine. The preprocessor and projection have fixed units whatever the precision.
  const auto& encoderDecoder = precision == CanaryPrecision::int8 ? cpu : neural;
  CanaryModels models;
  models.preprocessor = loadFolderModel(folder, "Preprocessor", "Canary", cpu, loader);
  models.encoder = loadFolderModel(folder, canaryPrecision::encoderName(precision), "Canary", encoderDecoder, loader);
  models.decoder = loadFolderModel(folder, canaryPrecision::decoderName(precision), "Canary", encoderDecoder, loader);
  models.projection = loadFolderModel(folder, "Projection", "Canary", neural, loader);
  // Read last, so a missing model is reported before a missing vocabulary.
  models.vocabulary = loadPieceVocabulary(folder / "vocab.json");
  modelsLogger().info("Loaded Canary (encoder/decoder: " + canaryPrecision::rawValue(precision) + ")");
  return models;
}

CanaryModels CanaryModels::downloadAndLoad(CanaryPrecision precision, const ProgressHandler& progress,
                                           const std::optional<fs::path>& cacheRoot, std::stop_token stop,
                                           const Loader& loader) {
  // Passing false for force means a complete set is loaded without fetching.
  return load(download(precision, false, progress, cacheRoot, stop), precision, loader);
}

bool CanaryModels::modelsExist(const fs::path& folder, CanaryPrecision precision) {
  return ModelHub::missingOrIncompleteModels(requiredModels(precision), folder).empty();
}

}  // namespace sonwick
