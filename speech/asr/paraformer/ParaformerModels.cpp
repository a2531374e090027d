/*
 * Locates, fetches and opens the Paraformer model set for one precision. requiredModels is the
 * list that both download paths and modelsExist work from, while load builds its names separately
 * from the same paraformerPrecision functions, so a renamed model has to change in both places.
 * downloadAndLoad hands load to ModelHub as a callback; called directly, load works on a folder
 * that is already on disk.
 */
#include "speech/asr/paraformer/ParaformerModels.h"

#include "speech/models/ModelHub.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {
const AppLogger& modelsLogger() {
  static const AppLogger instance("ParaformerModels");
  return instance;
}
}  // namespace

std::set<std::string> ParaformerModels::requiredModels(ParaformerPrecision precision) {
  // Just the encoder and decoder names vary with the precision, for example
  // "ParaformerEncoder_int8.mlmodelc" for int8; the other three entries are common to both.
  return {"ParaformerPreprocessor.mlmodelc", paraformerPrecision::encoderName(precision) + ".mlmodelc",
          "ParaformerCifAlphas.mlmodelc", paraformerPrecision::decoderName(precision) + ".mlmodelc", "vocab.json"};
}

fs::path ParaformerModels::defaultCacheDirectory() { return ModelHub::defaultModelsDirectory(); }

fs::path ParaformerModels::repositoryFolder(const fs::path& cacheRoot) {
  return cacheRoot / folderName(Repo::paraformerLargeZh);
}

ParaformerModels ParaformerModels::downloadAndLoad(ParaformerPrecision precision, const ProgressHandler& progress,
                                                   const std::optional<fs::path>& cacheRoot, std::stop_token stop,
                                                   const Loader& loader) {
  const fs::path root = cacheRoot.value_or(defaultCacheDirectory());
  const fs::path folder = repositoryFolder(root);
  // The folder comes from the same root that ModelHub receives, so load reads where the download
  // writes. The lambda captures locals by reference and must therefore run before this function
  // returns.
  return ModelHub::loadWithRecovery<ParaformerModels>(Repo::paraformerLargeZh, root, requiredModels(precision),
                                                      std::nullopt, DownloadConfig::defaults(), progress,
                                                      [&] { return load(folder, precision, loader); }, stop);
}

fs::path ParaformerModels::download(ParaformerPrecision precision, bool force, const ProgressHandler& progress,
                                    const std::optional<fs::path>& cacheRoot, std::stop_token stop) {
  return downloadRepositoryFolder(Repo::paraformerLargeZh, cacheRoot.value_or(defaultCacheDirectory()), std::nullopt,
                                  requiredModels(precision), force, "Paraformer", modelsLogger(), progress, stop);
}

ParaformerModels ParaformerModels::load(const fs::path& folder, ParaformerPrecision precision, const Loader& loader) {
  // The preprocessor is kept on the CPU; the three other models may also use the neural engine.
  ml::ModelConfiguration cpu;
  cpu.computeUnits = ml::ComputeUnits::cpuOnly;
  ml::ModelConfiguration neural;
  neural.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  ParaformerModels models;
  // Models open in this order, and one missing from the folder ends the load with an ASRError that
  // names it.
  models.preprocessor = loadFolderModel(folder, "ParaformerPreprocessor", "Paraformer", cpu, loader);
  models.encoder = loadFolderModel(folder, paraformerPrecision::encoderName(precision), "Paraformer", neural, loader);
  models.cifAlphas = loadFolderModel(folder, "ParaformerCifAlphas", "Paraformer", neural, loader);
  models.decoder = loadFolderModel(folder, paraformerPrecision::decoderName(precision), "Paraformer", neural, loader);
  models.vocabulary = loadPieceVocabulary(folder / "vocab.json");
  modelsLogger().info("Loaded Paraformer (encoder/decoder: " + paraformerPrecision::rawValue(precision) +
                ", vocab: " + std::to_string(models.vocabulary.size()) + ")");
  return models;
}

bool ParaformerModels::modelsExist(const fs::path& folder, ParaformerPrecision precision) {
  // Stricter than load: an encoder present just as an .mlpackage counts as missing here, yet load
  // accepts it.
  return ModelHub::missingOrIncompleteModels(requiredModels(precision), folder).empty();
}

}  // namespace sonwick
