/*
 * Loads a model by its base name, reads an id-to-piece table from JSON, and fetches a repository
 * into the cache when required files are lacking. The three functions share no state.
 */
#include "speech/asr/sensevoice/ModelFolder.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/models/ModelHub.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

std::shared_ptr<ml::Model> loadFolderModel(const fs::path& folder, const std::string& name, const std::string& family,
                                           const ml::ModelConfiguration& config, const ml::ModelLoader& loader) {
  // With an error code, exists reports false instead of throwing, so a path that cannot be
  // examined falls through to the package and then to the "not found" error.
  std::error_code error;
  const fs::path compiled = folder / (name + ".mlmodelc");
  if (fs::exists(compiled, error)) return loader.load(compiled, config);
  const fs::path package = folder / (name + ".mlpackage");
  if (fs::exists(package, error)) return loader.load(ml::compileModel(package), config);
  throw ASRError::processingFailed(family + " model not found: " + name);
}

PieceVocabulary loadPieceVocabulary(const fs::path& file) {
  std::error_code error;
  const auto content = quillory::files::readFile(file, error);
  if (!content) throw std::system_error(error, "vocab.json could not be read at " + file.string());
  const auto fail = [] { return ASRError::processingFailed("Failed to parse vocab.json (expected array or dict)"); };
  const auto parsed = quillory::json::parse(*content);
  if (!parsed) throw fail();
  PieceVocabulary vocabulary;
  if (parsed->is_array()) {
    std::int64_t id = 0;
    for (const auto& piece : *parsed) {
      if (!piece.is_string()) throw fail();
      // The id counts positions from 0, so ["a", "b"] gives 0 -> "a" and 1 -> "b".
      vocabulary[id++] = piece.get<std::string>();
    }
    return vocabulary;
  }
  if (!parsed->is_object()) throw fail();
  for (const auto& [key, piece] : parsed->items()) {
    // Checked before the key, so a non-string value fails the whole load even under a key that
    // would be skipped. {"7": "a", "x": "b"} yields the single entry 7 -> "a".
    if (!piece.is_string()) throw fail();
    if (const auto id = ContextBiasingConstants::parseInt(key)) vocabulary[*id] = piece.get<std::string>();
  }
  return vocabulary;
}

fs::path downloadRepositoryFolder(Repo repo, const fs::path& cacheRoot, const std::optional<std::string>& variant,
                                  const std::set<std::string>& requiredFiles, bool force, const std::string& family,
                                  const AppLogger& logger, const ProgressHandler& progress, std::stop_token stop) {
  const fs::path folder = cacheRoot / folderName(repo);
  if (force) {
    std::error_code ignored;
    // A failed removal is ignored and the download still runs.
    fs::remove_all(folder, ignored);
  } else if (ModelHub::missingOrIncompleteModels(requiredFiles, folder).empty()) {
    logger.info(family + " models already present at: " + folder.string());
    return folder;
  }
  logger.info("Downloading " + family + " models from HuggingFace...");
  // The download is given cacheRoot, not folder, so the path returned below holds only while
  // ModelHub writes to folderName(repo) under that root. If it throws, no success is logged.
  ModelHub::download(repo, cacheRoot, variant, {}, DownloadConfig::defaults(), progress, stop);
  logger.info("Successfully downloaded " + family + " models");
  return folder;
}

}  // namespace sonwick
