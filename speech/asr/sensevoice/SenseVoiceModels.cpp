/*
 * Finds, downloads and loads the files of one SenseVoice model set. requiredFiles names what a
 * precision needs, and downloading, recovery and the existence check all work from that set.
 * downloadAndLoad resolves the cache root and lets ModelHub run load on the repository folder
 * beneath it, while load alone needs only a folder that is already filled.
 */
#include "speech/asr/sensevoice/SenseVoiceModels.h"

#include "speech/models/ModelHub.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {
const AppLogger& modelsLogger() {
  static const AppLogger instance("SenseVoiceModels");
  return instance;
}
}  // namespace

// Only the encoder's name depends on the precision: int8 asks for "SenseVoiceSmall_int8.mlmodelc",
// and the other two files are common to all precisions.
std::set<std::string> SenseVoiceModels::requiredFiles(SenseVoiceEncoderPrecision precision) {
  return {"SenseVoicePreprocessor.mlmodelc", senseVoiceEncoderPrecision::encoderModelName(precision) + ".mlmodelc",
          "vocab.json"};
}

fs::path SenseVoiceModels::defaultCacheDirectory() { return ModelHub::defaultModelsDirectory(); }

fs::path SenseVoiceModels::repositoryFolder(const fs::path& cacheRoot) {
  return cacheRoot / folderName(Repo::senseVoiceSmall);
}

SenseVoiceModels SenseVoiceModels::downloadAndLoad(SenseVoiceEncoderPrecision precision,
                                                   const ProgressHandler& progress,
                                                   const std::optional<fs::path>& cacheRoot, std::stop_token stop,
                                                   const Loader& loader) {
  const fs::path root = cacheRoot.value_or(defaultCacheDirectory());
  // ModelHub is given the root, but load reads the repository folder below it; both have to come
  // from the same root, or the files fetched would not be the ones loaded.
  const fs::path folder = repositoryFolder(root);
  return ModelHub::loadWithRecovery<SenseVoiceModels>(
      Repo::senseVoiceSmall, root, requiredFiles(precision), senseVoiceEncoderPrecision::rawValue(precision),
      DownloadConfig::defaults(), progress, [&] { return load(folder, precision, loader); }, stop);
}

fs::path SenseVoiceModels::download(SenseVoiceEncoderPrecision precision, bool force, const ProgressHandler& progress,
                                    const std::optional<fs::path>& cacheRoot, std::stop_token stop) {
  return downloadRepositoryFolder(Repo::senseVoiceSmall, cacheRoot.value_or(defaultCacheDirectory()),
                                  senseVoiceEncoderPrecision::rawValue(precision), requiredFiles(precision), force,
                                  "SenseVoice", modelsLogger(), progress, stop);
}

SenseVoiceModels SenseVoiceModels::load(const fs::path& folder, SenseVoiceEncoderPrecision precision,
                                        const Loader& loader) {
  // The preprocessor stays on the CPU for every precision; only the encoder's compute units follow
  // the precision.
  ml::ModelConfiguration preprocessorConfig;
  preprocessorConfig.computeUnits = ml::ComputeUnits::cpuOnly;
  ml::ModelConfiguration encoderConfig;
  encoderConfig.computeUnits = senseVoiceEncoderPrecision::computeUnits(precision);
  SenseVoiceModels models;
  models.preprocessor = loadFolderModel(folder, "SenseVoicePreprocessor", "SenseVoice", preprocessorConfig, loader);
  // Takes its name from encoderModelName, as requiredFiles does, so the file checked for is the
  // file loaded.
  models.encoder = loadFolderModel(folder, senseVoiceEncoderPrecision::encoderModelName(precision), "SenseVoice",
                                   encoderConfig, loader);
  models.vocabulary = loadPieceVocabulary(folder / "vocab.json");
  modelsLogger().info("Loaded SenseVoice (encoder: " + senseVoiceEncoderPrecision::rawValue(precision) +
                ", vocab: " + std::to_string(models.vocabulary.size()) + ")");
  return models;
}

// True only when nothing in the required set is missing or incomplete. Another precision's encoder
// in the folder does not count.
bool SenseVoiceModels::modelsExist(const fs::path& folder, SenseVoiceEncoderPrecision precision) {
  return ModelHub::missingOrIncompleteModels(requiredFiles(precision), folder).empty();
}

}  // namespace sonwick
