/*
 * Picks a tokenizer folder on disk or fills one from the hub, then wraps the loaded BpeTokenizer
 * together with the folder it came from. loadTokenizer works out the hub folder first, because it
 * is both the first place searched and the place the download is read from.
 */
#include "whisper/tokenizer/TokenizerLoader.h"

#include "whisper/core/Logging.h"
#include "whisper/hub/HubClient.h"

namespace murmel {

namespace fs = std::filesystem;

std::optional<fs::path> findLocalTokenizerFolder(const fs::path& hubFolder, const std::optional<fs::path>& tokenizerFolder,
                                                 const std::vector<fs::path>& additionalSearchPaths) {
  std::vector<fs::path> candidates = {hubFolder};
  if (tokenizerFolder) candidates.push_back(*tokenizerFolder);
  candidates.insert(candidates.end(), additionalSearchPaths.begin(), additionalSearchPaths.end());
  for (const auto& folder : candidates) {
    const fs::path file = folder / "tokenizer.json";
    std::error_code ec;
    // The error_code overload does not throw, so a missing or inaccessible folder counts as "not
    // found" and the search goes on.
    const bool found = fs::is_regular_file(file, ec);
    Logging::debug("Checking for local tokenizer at " + file.string() + " - " + (found ? "found" : "not found"));
    if (found) {
      Logging::debug("Found local tokenizer at " + folder.string());
      return folder;
    }
  }
  Logging::debug("No tokenizer found in any local search paths");
  return std::nullopt;
}

std::shared_ptr<WhisperTokenizer> loadTokenizer(ModelVariant variant, const std::optional<fs::path>& tokenizerFolder,
                                                const std::vector<fs::path>& additionalSearchPaths,
                                                bool useBackgroundSession) {
  const std::string repo = tokenizerRepository(variant);
  const HubClient hub(tokenizerFolder, std::nullopt, defaultRemoteEndpoint(), useBackgroundSession);
  const fs::path hubFolder = hub.localRepoFolder(repo);
  if (const auto local = findLocalTokenizerFolder(hubFolder, tokenizerFolder, additionalSearchPaths)) {
    Logging::debug("Loading tokenizer from " + local->string());
    // Only the first folder found is tried. If its file is malformed, the error is logged and
    // control falls through to the download, not to the next folder.
    try {
      return std::make_shared<WhisperTokenizerWrapper>(BpeTokenizer::load(*local), *local);
    } catch (const std::exception& error) {
      Logging::debug(std::string("Error loading local tokenizer: ") + error.what());
    }
  }
  Logging::debug("Downloading tokenizer from Hub at " + hubFolder.string());
  // The snapshot must finish before the load below reads the folder. Neither call is guarded, so
  // here a failure reaches the caller.
  hub.snapshot(repo, "main", {"tokenizer.json", "tokenizer_config.json"});
  return std::make_shared<WhisperTokenizerWrapper>(BpeTokenizer::load(hubFolder), hubFolder);
}

}  // namespace murmel
