// Obtaining the option scorer's model: from the model cache, or from a file on disk.
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/scoring/WexaS1FormsManager.h"
#include "speech/scoring/WexaS1FormsPackage.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

// Resolves the cache folder, asks the hub for the single model file and wraps the result in a
// manager, whose constructor then validates the model's inputs and outputs.
std::unique_ptr<WexaS1FormsManager> WexaS1FormsManager::load(const std::optional<fs::path>& cacheDirectory,
                                                             ml::ComputeUnits computeUnits,
                                                             const ProgressHandler& progress, std::stop_token stop,
                                                             const ml::ModelLoader& loader) {
  const fs::path folder = cacheDirectory.value_or(ModelHub::defaultModelsDirectory());
  const std::string file(ModelNames::ZivS1Forms::modelFile);
  const auto models = ModelHub::loadModels(Repo::zivS1Forms, {file}, folder, computeUnits, std::nullopt,
                                           DownloadConfig::defaults(), progress, stop, loader);
  const auto it = models.find(file);
  // A missing entry and an entry with a null model are reported the same way, before the pointer
  // reaches the manager.
  if (it == models.end() || !it->second) throw WexaS1FormsError::invalidModel("Downloaded model is missing " + file);
  return std::make_unique<WexaS1FormsManager>(it->second);
}

std::unique_ptr<WexaS1FormsManager> WexaS1FormsManager::loadFromFile(const fs::path& from, ml::ComputeUnits computeUnits,
                                                             const ml::ModelLoader& loader) {
  // Tested first so that an empty path gets its own message instead of the one about extensions.
  if (from.empty()) throw WexaS1FormsError::invalidModel("A local file URL is required");
  ml::ModelConfiguration config;
  config.computeUnits = computeUnits;
  // The extension alone picks the route, and the comparison is case-sensitive: "model.MLPACKAGE"
  // is rejected without looking at the disk.
  const auto extension = from.extension();
  if (extension == ".mlpackage") {
    // The package is read while loading, so a resolved copy lives until the model is loaded.
    const auto package = WexaS1FormsPackage::prepare(from);
    return std::make_unique<WexaS1FormsManager>(loader.load(ml::compileModel(package.url), config));
  }
  // A compiled folder goes to the loader as it is, without the prepare and compile steps a package
  // needs.
  if (extension == ".mlmodelc") return std::make_unique<WexaS1FormsManager>(loader.load(from, config));
  throw WexaS1FormsError::invalidModel("Expected a .mlpackage or .mlmodelc URL");
}

}  // namespace sonwick
