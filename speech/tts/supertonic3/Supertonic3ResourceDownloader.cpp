/*
 * Finds the model repository and voice files in a cache folder and downloads what is missing.
 * ensureModels checks the variant's required files and fetches the repository if one is absent;
 * loadVoiceStyle goes through downloadVoiceStyle, which does the same for a single file, and loads
 * the result. Both build their paths on baseDirectory, so the same `directory` leads to the same
 * repository folder. Exceptions from the hub come out as downloadFailed.
 */
#include "speech/tts/supertonic3/Supertonic3ResourceDownloader.h"

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/shared/TtsCacheDirectory.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick::Supertonic3ResourceDownloader {
namespace {

namespace fs = std::filesystem;

const AppLogger& logger() {
  static const AppLogger instance("Supertonic3ResourceDownloader");
  return instance;
}

fs::path repositoryFolder(const std::optional<fs::path>& directory) {
  return baseDirectory(directory) / folderName(Repo::supertonic3);
}

// The error_code overload does not throw for file system errors; a path that cannot be checked
// counts as absent and leads to a download.
bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

fs::path baseDirectory(const std::optional<fs::path>& directory) {
  if (directory) return *directory;
  const fs::path models = TtsCacheDirectory::ensure() / "Models";
  // A folder that cannot be created throws filesystem_error; the callers are outside their try
  // blocks at this point, so it does not become downloadFailed.
  fs::create_directories(models);
  return models;
}

fs::path ensureModels(const std::optional<fs::path>& directory, const std::optional<std::string>& veVariant,
                      const ProgressHandler& progressHandler) {
  const fs::path base = baseDirectory(directory);
  const fs::path repository = base / folderName(Repo::supertonic3);
  bool complete = true;
  for (const auto& name : ModelNames::Supertonic3::requiredFiles(veVariant)) {
    if (!isPresent(repository / name)) {
      complete = false;
      break;
    }
  }
  if (complete) {
    logger().info("Supertonic-3 assets found in cache at " + repository.string());
    return repository;
  }
  logger().info("Downloading Supertonic-3 CoreML assets from HuggingFace\u2026");
  try {
    ModelHub::download(Repo::supertonic3, base, veVariant, {}, DownloadConfig::defaults(), progressHandler);
  } catch (const std::exception& error) {
    throw Supertonic3Error::downloadFailed(error.what());
  }
  return repository;
}

fs::path downloadVoiceStyle(Supertonic3Voice voice, const std::optional<fs::path>& directory,
                            const ProgressHandler& progressHandler) {
  const fs::path repository = repositoryFolder(directory);
  const std::string raw(Supertonic3Voices::rawValue(voice));
  const std::string file = Supertonic3Voices::fileName(voice);
  const fs::path target = repository / file;
  if (isPresent(target)) {
    logger().info("Supertonic-3 voice " + raw + " found in cache");
    return target;
  }
  logger().info("Downloading Supertonic-3 voice " + raw + " from HuggingFace\u2026");
  try {
    // The filter is true for every path but this voice's, which leaves that one file to fetch.
    ModelHub::downloadSubdirectory(Repo::supertonic3, "voice_styles", repository, DownloadConfig::defaults(),
                                   progressHandler, [&](std::string_view path) { return path != file; });
  } catch (const std::exception& error) {
    throw Supertonic3Error::downloadFailed("voice " + raw + ": " + error.what());
  }
  // The download may return without having brought the file, so the target is looked for again
  // before its path is handed on.
  if (!isPresent(target)) throw Supertonic3Error::downloadFailed("voice " + raw + " missing after download");
  return target;
}

Supertonic3VoiceStyle loadVoiceStyle(Supertonic3Voice voice, const std::optional<fs::path>& directory,
                                     const ProgressHandler& progressHandler) {
  return Supertonic3VoiceStyle::load(downloadVoiceStyle(voice, directory, progressHandler));
}

}  // namespace sonwick::Supertonic3ResourceDownloader
