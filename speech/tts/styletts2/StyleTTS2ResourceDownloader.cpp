/*
 * Resolves a base folder, checks the files and model folders needed under it by name, and starts a
 * hub download when one is absent. The folder returned by ensureDefaultModels is the one
 * ensureBucket expects, while the Kokoro functions start again from the optional base directory.
 * Failures thrown by a download are rethrown as StyleTTS2Error::downloadFailed, but errors from
 * creating folders pass through unchanged. Presence on disk is the sole record of what has been
 * fetched.
 */
#include "speech/tts/styletts2/StyleTTS2ResourceDownloader.h"

#include <string>

#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/shared/TtsCacheDirectory.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"

namespace sonwick::StyleTTS2ResourceDownloader {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLexiconFile = "us_lexicon_cache.json";

const AppLogger& logger() {
  static const AppLogger instance("StyleTTS2ResourceDownloader");
  return instance;
}

// The error_code overload keeps exists from throwing, so a path that cannot be examined counts as
// absent and leads to a download attempt.
bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

template <class Names>
bool allPresent(const fs::path& folder, const Names& names) {
  for (const auto& name : names) {
    if (!isPresent(folder / name)) return false;
  }
  return true;
}

}  // namespace

fs::path baseDirectory(const std::optional<fs::path>& directory) {
  // A directory given by the caller is returned untouched and is not created here; only the
  // default one is.
  if (directory) return *directory;
  const fs::path models = TtsCacheDirectory::ensure() / "Models";
  fs::create_directories(models);
  return models;
}

fs::path ensureDefaultModels(const std::optional<fs::path>& directory, const ProgressHandler& progressHandler) {
  const fs::path base = baseDirectory(directory);
  const fs::path repository = base / folderName(Repo::styletts2);
  if (allPresent(repository, ModelNames::StyleTTS2::requiredModels())) {
    logger().info("StyleTTS2 default models found in cache at " + repository.string());
    return repository;
  }
  logger().info("Downloading StyleTTS2 LibriTTS models (iteration_3) from HuggingFace\u2026");
  try {
    ModelHub::download(Repo::styletts2, base, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
  } catch (const std::exception& error) {
    throw StyleTTS2Error::downloadFailed(error.what());
  }
  return repository;
}

void ensureBucket(int t, const fs::path& repositoryFolder) {
  const auto names = ModelNames::StyleTTS2::bucketModels(t);
  // An empty name list is how an unsupported size shows up. Without this test nothing would count
  // as missing and the call would return as if the bucket were ready.
  if (names.empty()) throw StyleTTS2Error::noBucketAvailable(t);
  int missing = 0;
  for (const auto& name : names) {
    if (!isPresent(repositoryFolder / name)) ++missing;
  }
  if (missing == 0) return;
  logger().info("Fetching StyleTTS2 bucket T=" + std::to_string(t) + " (" + std::to_string(missing) + " bundles)");
  // The base is the repository folder less one component per component of its cache folder name.
  fs::path base = repositoryFolder;
  // ModelHub::download takes the base folder, not the repository folder, so the path is walked
  // back up. With the folder name "styletts2", /m/Models/styletts2 becomes /m/Models; a two-part
  // name would go up twice. Empty components, which a trailing separator yields, must not cost a
  // level.
  for (const auto& component : fs::path(folderName(Repo::styletts2))) {
    if (!component.empty()) base = base.parent_path();
  }
  try {
    ModelHub::download(Repo::styletts2, base, "t" + std::to_string(t), {}, DownloadConfig::defaults());
  } catch (const std::exception& error) {
    throw StyleTTS2Error::downloadFailed("bucket T=" + std::to_string(t) + " \u2014 " + error.what());
  }
}

void ensureG2PAssets(const std::optional<fs::path>& directory, const ProgressHandler& progressHandler) {
  const fs::path base = baseDirectory(directory);
  if (allPresent(base / folderName(Repo::kokoro), ModelNames::G2P::requiredModels())) return;
  logger().info("Downloading kokoro G2P CoreML assets (g2p-only variant) from HuggingFace\u2026");
  try {
    ModelHub::download(Repo::kokoro, base, "g2p-only", {}, DownloadConfig::defaults(), progressHandler);
  } catch (const std::exception& error) {
    throw StyleTTS2Error::downloadFailed(std::string("kokoro G2P assets: ") + error.what());
  }
}

fs::path ensureLexiconCache(const std::optional<fs::path>& directory) {
  const fs::path folder = baseDirectory(directory) / folderName(Repo::kokoro);
  // Created before the presence check, so the folder exists on every normal return and the
  // download has a place to write its target.
  fs::create_directories(folder);
  const fs::path target = folder / kLexiconFile;
  if (isPresent(target)) return folder;
  try {
    const std::string url = ModelRegistry::resolveModel(remotePath(Repo::kokoro), kLexiconFile, "main");
    AssetDownloader::ensure({kLexiconFile, url, target, true, AssetDownloader::TransferMode::data(AssetDownloader::defaultDataWriter())},
                            ModelHub::session(), logger());
  } catch (const std::exception& error) {
    throw StyleTTS2Error::downloadFailed(std::string(kLexiconFile) + ": " + error.what());
  }
  return folder;
}

}  // namespace sonwick::StyleTTS2ResourceDownloader
