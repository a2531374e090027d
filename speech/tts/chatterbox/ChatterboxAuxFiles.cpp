/*
 * Takes a side file as present from its name on disk alone, so damage shows up only when the
 * caller's `load` throws. Repair therefore deletes the whole list first, which makes the same
 * fetch pass, otherwise skipping what exists, download each file again.
 */
#include "speech/tts/chatterbox/ChatterboxAuxFiles.h"

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"
#include "speech/runtime/RetryPolicy.h"

namespace sonwick::ChatterboxAuxFiles {

namespace fs = std::filesystem;

void fetchMissing(Repo repo, const std::string& label, const std::vector<std::string>& files, const fs::path& repoDir,
                  const AppLogger& logger) {
  for (const auto& file : files) {
    const fs::path destination = repoDir / file;
    // When the check itself fails, `exists` returns false and the file is fetched.
    if (std::error_code ignored; fs::exists(destination, ignored)) continue;
    std::error_code error;
    // Names may hold a subfolder, as in "tables/tables.safetensors", so the parent is made for
    // each file.
    quillory::files::createPrivateFolders(destination.parent_path(), error);
    if (error) throw fs::filesystem_error("cannot create folder", destination.parent_path(), error);
    const std::string url = ModelRegistry::resolveModel(remotePath(repo), file, "main");
    const std::string bytes = AssetDownloader::fetchData(url, label + " " + file, ModelHub::session(), logger);
    // The bytes are complete in memory before the destination is touched, so a failed download
    // leaves nothing there for the next call to skip.
    quillory::files::writeAtomically(destination, bytes);
  }
}

void loadRepairingOnce(Repo repo, const std::string& label, const std::vector<std::string>& files,
                       const fs::path& repoDir, const AppLogger& logger, const std::function<void()>& load) {
  try {
    load();
    return;
  } catch (...) {
    const auto error = std::current_exception();
    if (ModelHub::offlineMode()) {
      logger.warning("Offline mode: aux assets failed to load and re-fetch blocked. " + quillory::describe(error));
      throw;
    }
    if (RetryPolicy::isCancellation(error)) throw;
    logger.warning("Aux assets failed to load (" + quillory::describe(error) + "); re-fetching");
  }
  // Removal errors are dropped: a file that stays is skipped by the fetch, and the second load
  // then judges it.
  for (const auto& file : files) {
    std::error_code ignored;
    fs::remove(repoDir / file, ignored);
  }
  fetchMissing(repo, label, files, repoDir, logger);
  load();
}

}  // namespace sonwick::ChatterboxAuxFiles
