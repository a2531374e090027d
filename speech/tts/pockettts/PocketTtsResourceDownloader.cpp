#include "speech/tts/pockettts/PocketTtsResourceDownloader.h"

#include <algorithm>
#include <exception>

#include "platform/files/AtomicFile.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/RetryPolicy.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsPackFiles.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick::PocketTtsResourceDownloader {
namespace {

namespace fs = std::filesystem;
namespace names = ModelNames::PocketTTS;

const AppLogger& downloaderLogger() {
  static const AppLogger instance("PocketTtsResourceDownloader");
  return instance;
}

bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string precisionName(PocketTtsPrecision precision) {
  return precision == PocketTtsPrecision::fp16 ? "fp16" : "int8";
}

std::string raw(PocketTtsLanguage language) { return std::string(rawValue(language)); }

// One GET of a repository file at revision "main", written whole once the answer is good, so a
// failure leaves nothing behind. Returns the byte count.
std::size_t fetchFile(const std::string& repositoryPath, const std::string& description, const fs::path& target,
                      std::stop_token stop, const std::function<void()>& beforeFetch = {}) {
  const std::string url = ModelRegistry::resolveModel(remotePath(Repo::pocketTts), repositoryPath, "main");
  if (beforeFetch) beforeFetch();
  const std::string bytes = AssetDownloader::fetchData(url, description, ModelHub::session(), downloaderLogger(), stop);
  quillory::files::writeAtomically(target, bytes);
  return bytes.size();
}

void removeUnusedVariants(const fs::path& pack, PocketTtsPrecision precision) {
  const std::string unused = names::flowlmStepFile(precision == PocketTtsPrecision::fp16 ? PocketTtsPrecision::int8
                                                                                          : PocketTtsPrecision::fp16);
  const fs::path bundle = pack / unused;
  if (!isPresent(bundle)) return;
  std::error_code error;
  fs::remove_all(bundle, error);
  if (error) {
    downloaderLogger().warning("Failed to remove unused PocketTTS variant " + unused + ": " + error.message());
  } else {
    downloaderLogger().info("Removed unused PocketTTS variant on disk: " + unused);
  }
}

void backfillBosBeforeVoice(PocketTtsLanguage language, const fs::path& pack, std::stop_token stop) {
  const fs::path constants = pack / names::constantsBinDir;
  const fs::path target = constants / "bos_before_voice.bin";
  if (isPresent(target)) return;
  ModelHub::createFolders(constants);
  const std::size_t bytes =
      fetchFile(repoSubdirectory(language) + "/constants_bin/bos_before_voice.bin",
                "bos_before_voice.bin (" + raw(language) + ")", target, stop,
                [&] { downloaderLogger().info("Backfilling bos_before_voice.bin for cached " + raw(language) + " pack..."); });
  downloaderLogger().info("Wrote bos_before_voice.bin (" + std::to_string(bytes) + " bytes)");
}

void backfillSpeakerProjection(PocketTtsLanguage language, const fs::path& pack, std::stop_token stop) {
  const fs::path constants = pack / names::constantsBinDir;
  const std::string file(names::speakerProjWeightFile);
  const fs::path target = constants / file;
  if (isPresent(target)) return;
  try {
    ModelHub::createFolders(constants);
    const std::size_t bytes = fetchFile(repoSubdirectory(language) + "/constants_bin/" + file,
                                        file + " (" + raw(language) + ")", target, stop);
    downloaderLogger().info("Backfilled " + file + " for " + raw(language) + " (" + std::to_string(bytes) + " bytes)");
  } catch (const std::exception& error) {
    downloaderLogger().debug("No " + file + " for " + raw(language) + " (" + error.what() +
                   "); voice cloning there is unaffected or unsupported.");
  }
}

void ensureEncoderRecoverPinv(const fs::path& root, std::stop_token stop) {
  const std::string file(names::encoderRecoverPinvFile);
  const fs::path target = root / file;
  if (isPresent(target)) return;
  ModelHub::createFolders(root);
  const std::size_t bytes = fetchFile(file, file, target, stop, [] {
    downloaderLogger().info("Fetching encoder_recover_pinv.bin (voice-clone reprojection)...");
  });
  downloaderLogger().info("Wrote encoder_recover_pinv.bin (" + std::to_string(bytes) + " bytes)");
}

void ensureEncoderRecoverPinvLogged(const fs::path& root, std::stop_token stop) {
  try {
    ensureEncoderRecoverPinv(root, stop);
  } catch (const std::exception& error) {
    downloaderLogger().warning(std::string("Failed to fetch encoder_recover_pinv.bin: ") + error.what() +
                     ". Non-English live voice cloning will not re-project correctly until it is available; other "
                     "paths are unaffected.");
  }
}

bool isCompleteBundle(const fs::path& root, const std::string& relative) {
  return ModelHub::missingOrIncompleteModels({relative}, root).empty();
}

}  // namespace

fs::path repositoryRoot(const std::optional<fs::path>& directory) {
  const fs::path base = directory ? *directory : TtsCacheDirectory::ensure();
  return base / PocketTtsConstants::defaultModelsSubdirectory / folderName(Repo::pocketTts);
}

fs::path packFolder(const fs::path& root, PocketTtsLanguage language) { return root / repoSubdirectory(language); }

bool takesCloningBackfills(PocketTtsLanguage language) {
  return language == PocketTtsLanguage::english || transformerLayers(language) == 24;
}

fs::path ensureModels(PocketTtsLanguage language, const std::optional<fs::path>& directory,
                      PocketTtsPrecision precision, PocketTtsModelPlacement placement,
                      const ProgressHandler& progressHandler, std::stop_token stop) {
  const fs::path root = repositoryRoot(directory);
  const fs::path pack = packFolder(root, language);
  const auto required = names::requiredModels(precision, placement);
  const bool cached = std::all_of(required.begin(), required.end(), [&](const auto& name) { return isPresent(pack / name); });

  if (cached) {
    downloaderLogger().info("PocketTTS " + raw(language) + " (" + precisionName(precision) + ") models found in cache");
    removeUnusedVariants(pack, precision);
    try {
      backfillBosBeforeVoice(language, pack, stop);
    } catch (const std::exception& error) {
      downloaderLogger().warning("Failed to backfill bos_before_voice.bin for " + raw(language) + ": " + error.what() +
                       ". Cloned-voice v1 prefill will fail until this file is available; shipped snapshot voices "
                       "are unaffected.");
    }
    if (takesCloningBackfills(language)) {
      backfillSpeakerProjection(language, pack, stop);
      ensureEncoderRecoverPinvLogged(root, stop);
    }
    return pack;
  }

  downloaderLogger().info("Downloading PocketTTS " + raw(language) + " (" + precisionName(precision) +
                ") language pack from HuggingFace (" + repoSubdirectory(language) + ")...");
  ModelHub::downloadSubdirectory(Repo::pocketTts, repoSubdirectory(language), root, DownloadConfig::defaults(),
                                 progressHandler,
                                 [&](std::string_view path) { return shouldSkipPackFile(path, required); }, stop);
  removeUnusedVariants(pack, precision);
  if (placement == PocketTtsModelPlacement::aneState && !isPresent(pack / names::pocketStateFile)) {
    throw PocketTTSError::modelNotFound(
        "pocket_state.mlmodelc is required for the `.aneState` placement but is not published upstream. Install the "
        "Trial 23 multifunction artifact (bench_pipeline_mlstate.py, pocket_flowlm_mf_state.mlmodelc) at " +
        (pack / names::pocketStateFile).string() + ".");
  }
  if (takesCloningBackfills(language)) ensureEncoderRecoverPinvLogged(root, stop);
  return pack;
}

fs::path ensureMimiEncoder(const std::optional<fs::path>& directory, std::stop_token stop) {
  const fs::path root = repositoryRoot(directory);
  const fs::path encoder = root / names::mimiEncoderFile;
  if (isPresent(encoder)) {
    downloaderLogger().info("Mimi encoder found in cache");
    return encoder;
  }
  ModelHub::createFolders(root);
  downloaderLogger().info("Downloading Mimi encoder for voice cloning...");
  ModelHub::downloadSubdirectory(Repo::pocketTts, names::mimiEncoderFile, root, DownloadConfig::defaults(), {}, {},
                                 stop);
  if (!isPresent(encoder)) throw PocketTTSError::downloadFailed("Failed to download Mimi encoder model");
  return encoder;
}

std::optional<fs::path> ensurePackMimiEncoder(PocketTtsLanguage language, const std::optional<fs::path>& directory,
                                              std::stop_token stop) {
  try {
    const fs::path root = repositoryRoot(directory);
    const std::string relative = repoSubdirectory(language) + "/" + std::string(names::mimiEncoderV3File);
    const fs::path encoder = root / relative;
    if (isCompleteBundle(root, relative)) return encoder;
    ModelHub::createFolders(root);
    downloaderLogger().info("Downloading per-language Mimi encoder for " + raw(language) + " voice cloning...");
    const auto download = [&] {
      ModelHub::downloadSubdirectory(Repo::pocketTts, relative, root, DownloadConfig::defaults(), {}, {}, stop);
    };
    download();
    if (isCompleteBundle(root, relative)) return encoder;
    downloaderLogger().warning("Per-language Mimi encoder bundle for " + raw(language) +
                     " is corrupt after resume; clearing and re-downloading once...");
    std::error_code ignored;
    fs::remove_all(encoder, ignored);
    download();
    if (isCompleteBundle(root, relative)) return encoder;
    downloaderLogger().warning("Per-language Mimi encoder unavailable or incomplete for " + raw(language) +
                     "; falling back to the shared encoder + reprojection (#793).");
    return std::nullopt;
  } catch (const std::exception& error) {
    if (RetryPolicy::isCancellation(std::current_exception())) throw;
    downloaderLogger().warning("Failed to fetch per-language Mimi encoder for " + raw(language) + ": " + error.what() +
                     ". Falling back to the shared encoder + reprojection (#793).");
    return std::nullopt;
  }
}

PocketTtsVoiceData ensureVoice(const std::string& voice, PocketTtsLanguage language, const fs::path& languageRoot,
                               std::stop_token stop) {
  const std::string name = PocketTtsConstantsLoader::voiceFileStem(voice);
  if (name.empty()) throw PocketTTSError::processingFailed("Invalid voice name: " + voice);
  const std::string file = name + ".safetensors";
  const fs::path target = languageRoot / names::constantsBinDir / file;
  if (!isPresent(target)) {
    const std::size_t bytes = fetchFile(
        repoSubdirectory(language) + "/constants_bin/" + file, name + " voice prompt (" + raw(language) + ")", target,
        stop, [&] {
          downloaderLogger().info("Downloading voice '" + name + "' for " + raw(language) + " from HuggingFace (" + file +
                        ")...");
        });
    downloaderLogger().info("Downloaded voice '" + name + "' (" + std::to_string(bytes / 1024) + " KB)");
  }
  return PocketTtsConstantsLoader::loadVoice(voice, languageRoot);
}

}  // namespace sonwick::PocketTtsResourceDownloader
