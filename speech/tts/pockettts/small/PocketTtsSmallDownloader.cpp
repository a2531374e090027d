/*
 * Finds a pack in the cache or fetches it. ensurePack looks for each file that requiredFiles
 * names, and a single absence hands the pack's whole repository folder to ModelHub, with
 * shouldSkipFile deciding what is left out. The two lists must agree: a required file that the
 * filter skips would never arrive, and the pack would be fetched again on every call.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallDownloader.h"

#include "speech/models/ModelHub.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsPackFiles.h"
#include "speech/tts/pockettts/PocketTtsResourceDownloader.h"

namespace sonwick::PocketTtsSmallDownloader {

namespace fs = std::filesystem;

namespace {
const AppLogger& logger() {
  static const AppLogger instance("PocketTtsSmallDownloader");
  return instance;
}
}  // namespace

const std::vector<std::string>& baseRequiredFiles() {
  static const std::vector<std::string> files = {
      "pocket_state.mlmodelc/coremldata.bin", "pocket_state.mlmodelc/model.mil", "mimi_decoder.mlmodelc/coremldata.bin",
      "mimi_decoder.mlmodelc/model.mil",      "arch.json",                       "pocket_state.json",
      "constants_bin/tokenizer.model",        "constants_bin/text_embed_table.bin"};
  return files;
}

// Works on a copy, since the base list is one shared static object.
std::vector<std::string> requiredFiles(PocketTtsSmallModel model) {
  auto files = baseRequiredFiles();
  files.push_back("constants_bin/" + std::string(PocketTtsSmallModelInfo::defaultVoice(model)) + ".safetensors");
  return files;
}

fs::path ensurePack(PocketTtsSmallModel model, const std::optional<fs::path>& directory,
                    const ProgressHandler& progressHandler, std::stop_token stop) {
  const fs::path root = PocketTtsResourceDownloader::repositoryRoot(directory);
  const std::string subdirectory = PocketTtsSmallModelInfo::repoSubdirectory(model);
  const fs::path pack = root / subdirectory;
  const std::string raw(PocketTtsSmallModelInfo::rawValue(model));
  bool complete = true;
  for (const auto& file : requiredFiles(model)) {
    // The error code keeps a failed lookup from throwing; it then counts as a missing file. A
    // symbolic link counts by itself, without following it to its target.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(pack / file, error))) {
      complete = false;
      break;
    }
  }
  if (complete) {
    logger().info("PocketTTS " + raw + " pack found in cache");
    return pack;
  }
  logger().info("Downloading PocketTTS " + raw + " pack (" + subdirectory + ")...");
  // Takes the root, not the pack folder: the files land under root / subdirectory, which is the
  // path returned.
  ModelHub::downloadSubdirectory(Repo::pocketTts, subdirectory, root, DownloadConfig::defaults(), progressHandler,
                                 shouldSkipFile, stop);
  return pack;
}

bool shouldSkipFile(std::string_view path) {
  const auto components = pathComponents(path);
  const std::string_view last = components.empty() ? path : components.back();
  if (last == ".DS_Store" || last.ends_with(".wav")) return true;
  for (const auto component : components) {
    if (component.ends_with(".mlpackage")) return true;
  }
  // The first compiled model on the path decides, so a folder nested inside one of the two kept
  // models stays with it.
  for (const auto component : components) {
    if (!component.ends_with(".mlmodelc")) continue;
    if (component != "pocket_state.mlmodelc" && component != "mimi_decoder.mlmodelc") return true;
    break;
  }
  // Compares whole components, so "constants_bin" is kept.
  for (const auto component : components) {
    if (component == "constants") return true;
  }
  return last == "manifest.json";
}

}  // namespace sonwick::PocketTtsSmallDownloader
