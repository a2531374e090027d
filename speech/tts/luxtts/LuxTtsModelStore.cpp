/*
 * Finds or downloads the model files of one variant and hands out the loaded models under one
 * mutex. loadIfNeeded resolves the repository folder, then loads both networks and the tokenizer
 * from it; their getters throw until then. Loading runs with the mutex held, so a second caller
 * waits for it and does not load another copy. Models leave as shared pointers, so a pass that
 * holds one keeps it alive across unload.
 */
#include "speech/tts/luxtts/LuxTtsModelStore.h"

#include <chrono>
#include <cstdio>

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::LuxTts;

}  // namespace

fs::path LuxTtsResourceDownloader::ensureModels(const std::optional<fs::path>& directory, const std::string& variant,
                                                const ProgressHandler& progressHandler) {
  static const AppLogger logger("LuxTtsResourceDownloader");
  fs::path base;
  if (directory) {
    base = *directory;
  } else {
    base = TtsCacheDirectory::ensure() / "Models";
    fs::create_directories(base);
  }
  const fs::path repository = base / folderName(Repo::luxtts);
  bool complete = true;
  for (const auto& name : names::requiredFiles(variant)) {
    // The error_code overload does not throw: on a filesystem error exists returns false, the file
    // counts as missing and a download follows.
    std::error_code error;
    if (!fs::exists(repository / name, error)) {
      complete = false;
      break;
    }
  }
  if (complete) {
    logger.info("LuxTTS assets found in cache at " + repository.string());
    return repository;
  }
  logger.info("Downloading LuxTTS CoreML assets (" + variant + "/) from HuggingFace\u2026");
  try {
    // The hub gets the parent folder, so it has to write into the same subfolder that folderName
    // gives for the path returned below.
    ModelHub::download(Repo::luxtts, base, variant, {}, DownloadConfig::defaults(), progressHandler);
  } catch (const std::exception& error) {
    throw LuxTtsError::downloadFailed(error.what());
  }
  return repository;
}

// The loader is kept by reference and must outlive the store.
LuxTtsModelStore::LuxTtsModelStore(std::optional<fs::path> directory, std::string variant,
                                   std::optional<ml::ComputeUnits> computeUnitsOverride, const ml::ModelLoader& loader)
    : directory_(std::move(directory)),
      computeUnitsOverride_(computeUnitsOverride),
      variant_(std::move(variant)),
      loader_(loader) {}

void LuxTtsModelStore::loadIfNeeded(const ProgressHandler& progressHandler) {
  std::lock_guard lock(mutex_);
  // Tested under the lock, so of two threads arriving together the later one finds the encoder set
  // and returns.
  if (textEncoderModel_) return;
  const fs::path repository = LuxTtsResourceDownloader::ensureModels(directory_, variant_, progressHandler);
  repoDirectory_ = repository;
  logger_.info("Loading LuxTTS CoreML models (" + variant_ + "/) from " + repository.string() + "\u2026");
  const auto started = std::chrono::steady_clock::now();
  // An override wins for both networks; without one the variant decides.
  const ml::ComputeUnits units = computeUnitsOverride_.value_or(
      variant_ == names::aneVariant ? ml::ComputeUnits::cpuAndNeuralEngine : ml::ComputeUnits::cpuAndGPU);
  textEncoderModel_ = loadModel(names::textEncoderFile(variant_), repository, units);
  fmDecoderModel_ = loadModel(names::fmDecoderFile(variant_), repository, units);
  loadedTokenizer_ = LuxTtsTokenizer(repository / names::tokensFile);
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  logger_.info(std::string("LuxTTS models loaded in ") + elapsed + "s");
}

// Runs with mutex_ held by loadIfNeeded or vocoder, so it must not lock it again: std::mutex is
// not recursive. The existence test keeps a missing file (modelFileNotFound) apart from one the
// loader rejects (corruptedModel).
LuxTtsModelStore::ModelPtr LuxTtsModelStore::loadModel(const std::string& path, const fs::path& folder,
                                                       ml::ComputeUnits units) const {
  const fs::path location = folder / path;
  std::error_code error;
  if (!fs::exists(location, error)) throw LuxTtsError::modelFileNotFound(path);
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  ModelPtr model;
  try {
    model = loader_.load(location, configuration);
  } catch (const std::exception& failure) {
    throw LuxTtsError::corruptedModel(path, failure.what());
  }
  logger_.info("Loaded " + path);
  return model;
}

LuxTtsModelStore::ModelPtr LuxTtsModelStore::textEncoder() const {
  std::lock_guard lock(mutex_);
  if (!textEncoderModel_) throw LuxTtsError::notInitialized();
  return textEncoderModel_;
}

LuxTtsModelStore::ModelPtr LuxTtsModelStore::fmDecoder() const {
  std::lock_guard lock(mutex_);
  if (!fmDecoderModel_) throw LuxTtsError::notInitialized();
  return fmDecoderModel_;
}

// A copy is returned, so it stays usable after unload resets the member.
LuxTtsTokenizer LuxTtsModelStore::tokenizer() const {
  std::lock_guard lock(mutex_);
  if (!loadedTokenizer_) throw LuxTtsError::notInitialized();
  return *loadedTokenizer_;
}

LuxTtsModelStore::ModelPtr LuxTtsModelStore::vocoder(int bucket) {
  std::lock_guard lock(mutex_);
  if (const auto found = vocoderModels_.find(bucket); found != vocoderModels_.end()) return found->second;
  if (!repoDirectory_) throw LuxTtsError::notInitialized();
  const std::string file(bucket == 282 ? names::vocoder282File : names::vocoder555File);
  // Without an override a vocoder runs on CPU and GPU, even for the Neural Engine variant.
  ModelPtr model = loadModel(file, *repoDirectory_, computeUnitsOverride_.value_or(ml::ComputeUnits::cpuAndGPU));
  // Stored after the load succeeded, so a failure leaves no entry and the next call tries again.
  vocoderModels_[bucket] = model;
  return model;
}

// Because repoDirectory_ stays set, vocoder can load again after this, while the other getters
// throw until loadIfNeeded has run.
void LuxTtsModelStore::unload() {
  std::lock_guard lock(mutex_);
  textEncoderModel_.reset();
  fmDecoderModel_.reset();
  vocoderModels_.clear();
  loadedTokenizer_.reset();
}

}  // namespace sonwick
