/*
 * Finds, downloads and loads the speech models and hands them out as shared pointers. A load runs
 * from ensureRepository, which yields a folder, through loadModel, which turns one file of it into
 * a model, to the cached members. The two load calls don't depend on each other: models and
 * vocabulary throw until loadIfNeeded has filled them, while g2p returns null until
 * loadG2PIfNeeded has run. Loads, reads and unload share one mutex; the private helpers take no
 * lock themselves, so the loads can call them while holding it.
 */
#include "speech/tts/paradee/ParadeeModelStore.h"

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/ml/ComputeUnitsName.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::Paradee;

}  // namespace

// The loader is kept by reference, so it must outlive the store. When no directory is given, the
// default root is worked out during a load, not here.
ParadeeModelStore::ParadeeModelStore(ParadeeVersion version, ParadeeVariant variant,
                                     std::optional<fs::path> directory, ml::ComputeUnits computeUnits,
                                     const ml::ModelLoader& loader)
    : version_(version), variant_(variant), directory_(std::move(directory)), computeUnits_(computeUnits),
      loader_(loader) {}

fs::path ParadeeModelStore::defaultModelsRoot() {
  const fs::path models = TtsCacheDirectory::ensure() / "Models";
  std::error_code error;
  quillory::files::createPrivateFolders(models, error);
  if (error) throw fs::filesystem_error("cannot create the models folder", models, error);
  return models;
}

// Returns the repository's folder under the chosen root, downloading first if a required file is
// absent. Files aren't checked again after a download; loadModel and the callers report one that
// is still missing.
fs::path ParadeeModelStore::ensureRepository(Repo repo, const std::set<std::string>& requiredFiles) const {
  const fs::path root = directory_ ? *directory_ : defaultModelsRoot();
  const fs::path folder = root / folderName(repo);
  const bool complete = std::all_of(requiredFiles.begin(), requiredFiles.end(), [&](const std::string& name) {
    // With an error code, exists returns false instead of throwing, so a path that can't be
    // examined counts as missing and leads to a download.
    std::error_code ignored;
    return fs::exists(folder / name, ignored);
  });
  if (complete) return folder;
  logger_.info("Downloading " + folderName(repo) + " from HuggingFace\u2026");
  try {
    // The download gets the root, not the folder, and the return below relies on the files landing
    // in the subfolder named by folderName.
    ModelHub::download(repo, root);
  } catch (...) {
    throw ParadeeError::downloadFailed(quillory::describe(std::current_exception()));
  }
  return folder;
}

std::shared_ptr<ml::Model> ParadeeModelStore::loadModel(const fs::path& folder, std::string_view name,
                                                        ml::ComputeUnits units) const {
  const fs::path location = folder / name;
  // Tested before loading so that an absent file is reported as modelFileNotFound; otherwise the
  // loader's exception would turn it into corruptedModel.
  if (std::error_code ignored; !fs::exists(location, ignored)) throw ParadeeError::modelFileNotFound(std::string(name));
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  try {
    return loader_.load(location, configuration);
  } catch (const std::exception& e) {
    throw ParadeeError::corruptedModel(std::string(name), e.what());
  }
}

void ParadeeModelStore::loadIfNeeded() {
  std::lock_guard lock(mutex_);
  // All three must be present, so a load that stopped halfway starts again from the first model on
  // the next call.
  if (textModel_ && acousticModel_ && vocab_) return;
  // Checked before ensureRepository, so a refused setting costs no download.
  if (computeUnits_ != ml::ComputeUnits::cpuOnly && computeUnits_ != ml::ComputeUnits::cpuAndNeuralEngine) {
    throw ParadeeError::unsupportedComputeUnits(computeUnits_ == ml::ComputeUnits::cpuAndGPU ? "cpuAndGPU"
                                                : computeUnits_ == ml::ComputeUnits::all     ? "all"
                                                                                             : "unknown");
  }
  const fs::path folder = ensureRepository(Paradee::repo(variant_, version_), names::requiredModels());
  textModel_ = loadModel(folder, names::textFile, computeUnits_);
  acousticModel_ = loadModel(folder, names::acousticFile, computeUnits_);
  try {
    vocab_ = std::make_shared<const KokoroAneVocab>(KokoroAneVocab::load(folder / names::vocabFile));
  } catch (const std::exception& e) {
    throw ParadeeError::modelFileNotFound("vocab.json: " + std::string(e.what()));
  }
  logger_.info("Paradee " + std::string(Paradee::rawValue(version_)) + " " + std::string(Paradee::rawValue(variant_)) +
               " loaded from " + folder.string() + " (" + ml::computeUnitsName(computeUnits_) + ")");
}

void ParadeeModelStore::loadG2PIfNeeded() {
  std::lock_guard lock(mutex_);
  if (g2p_) return;
  const fs::path folder = ensureRepository(Repo::paradeeV13G2P, names::g2pRequiredModels());
  // Held in a local until the data file has loaded too. g2p_ is set only once both parts exist, so
  // a failure leaves it empty and the next call tries again.
  auto model = loadModel(folder, names::g2pFile, ml::ComputeUnits::cpuOnly);
  const fs::path data = folder / names::g2pDataFile;
  if (std::error_code ignored; !fs::exists(data, ignored)) throw ParadeeError::modelFileNotFound(std::string(names::g2pDataFile));
  g2p_ = std::make_shared<const ParadeeG2P>(ParadeeG2PData::load(data), std::move(model));
  logger_.info("Paradee G2P loaded from " + folder.string());
}

// Drops only the store's own references. Afterwards models and vocabulary throw again and g2p
// returns null until the matching load call is repeated.
void ParadeeModelStore::unload() {
  std::lock_guard lock(mutex_);
  textModel_.reset();
  acousticModel_.reset();
  vocab_.reset();
  g2p_.reset();
}

// Copies both pointers under one lock, so an unload can't come between them. A caller waits here
// while a load, including its download, holds the mutex.
ParadeeModelStore::Models ParadeeModelStore::models() const {
  std::lock_guard lock(mutex_);
  if (!textModel_ || !acousticModel_) throw ParadeeError::notInitialized();
  return {textModel_, acousticModel_};
}

std::shared_ptr<const KokoroAneVocab> ParadeeModelStore::vocabulary() const {
  std::lock_guard lock(mutex_);
  if (!vocab_) throw ParadeeError::notInitialized();
  return vocab_;
}

// Unlike models and vocabulary, this gives null rather than throwing, so callers must test the
// result.
std::shared_ptr<const ParadeeG2P> ParadeeModelStore::g2p() const {
  std::lock_guard lock(mutex_);
  return g2p_;
}

}  // namespace sonwick
