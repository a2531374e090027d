/*
 * Brings cached model bundles up to date in place: bundles whose graph lacks the flexible-shape
 * marker are renamed aside, the repository is downloaded again, and the result is kept only if
 * each moved bundle now carries the marker. migrateIfNeeded holds one mutex per repository folder
 * for the whole run. An error while moving, downloading or verifying goes through rollBack before
 * it reaches the caller. The suffixed backup on disk is the only record of an unfinished run, so
 * recovery has to come before detection.
 */
#include "speech/tts/kokoro/KokoroAneModelCacheMigrationCoordinator.h"

#include <algorithm>

#include "platform/files/MappedFile.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  return text;
}

// Looks at the entry itself without following a symlink, so a dangling link still counts as
// present. A lookup that fails yields an unknown status, which reads as absent.
bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The backup is a sibling of its bundle, so moving it either way is a rename within one folder.
fs::path backupOf(const fs::path& repoDirectory, const std::string& name) {
  return repoDirectory / (name + std::string(KokoroAneModelCacheMigrationCoordinator::backupSuffix));
}

// A move that fails when the destination exists, as the file manager's move does.
void moveItem(const fs::path& from, const fs::path& to) {
  // A plain rename may silently replace an existing file or an empty directory, hence the check
  // first.
  if (isPresent(to)) throw fs::filesystem_error("Cannot move: destination exists", from, to,
                                             std::make_error_code(std::errc::file_exists));
  fs::rename(from, to);
}

std::string describe(const std::exception& error) { return error.what(); }

}  // namespace

KokoroAneModelCacheMigrationCoordinator::KokoroAneModelCacheMigrationCoordinator(Download download, Move move)
    : download_(std::move(download)), move_(move ? std::move(move) : Move(moveItem)) {
  if (!download_) {
    download_ = [](Repo repo, const fs::path& modelsDirectory, const ProgressHandler& progressHandler) {
      ModelHub::download(repo, modelsDirectory, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
    };
  }
}

// Callers need the same instance to exclude each other, because the folder locks are a member: two
// coordinators over one folder would not wait for one another.
KokoroAneModelCacheMigrationCoordinator& KokoroAneModelCacheMigrationCoordinator::shared() {
  static KokoroAneModelCacheMigrationCoordinator instance;
  return instance;
}

// A graph that is missing or can't be mapped throws inside the try and counts as not current, so a
// bundle directory without "model.onnx" is handled like an outdated one.
bool KokoroAneModelCacheMigrationCoordinator::isCurrent(const fs::path& bundle) {
  try {
    const quillory::files::MappedFile file(bundle / "model.onnx");
    const auto bytes = file.bytes();
    return std::search(bytes.begin(), bytes.end(), flexibleShapeMarker.begin(), flexibleShapeMarker.end()) !=
           bytes.end();
  } catch (const std::exception&) {
    return false;
  }
}

bool KokoroAneModelCacheMigrationCoordinator::isLegacyBundle(const std::string& name, const fs::path& repoDirectory) {
  const fs::path bundle = repoDirectory / name;
  // An absent bundle is not legacy, so an empty cache triggers no migration.
  if (!isPresent(bundle)) return false;
  return !isCurrent(bundle);
}

std::vector<std::string> KokoroAneModelCacheMigrationCoordinator::legacyBundleNames(
    const fs::path& repoDirectory, const std::set<std::string>& names) {
  std::vector<std::string> legacy;
  for (const auto& name : names) {  // a std::set walks in ascending order
    if (isLegacyBundle(name, repoDirectory)) legacy.push_back(name);
  }
  return legacy;
}

std::shared_ptr<std::mutex> KokoroAneModelCacheMigrationCoordinator::folderLock(const fs::path& repoDirectory) {
  std::error_code error;
  // Resolves links and dots in the part of the path that exists, so different spellings of one
  // folder reach the same mutex. If that fails, only the text of the path is normalised.
  fs::path key = fs::weakly_canonical(repoDirectory, error);
  if (error) key = repoDirectory.lexically_normal();
  // Guards just the map lookup. The caller locks the returned mutex after this one is released, so
  // waiting for one folder doesn't hold up another.
  std::lock_guard lock(locksMutex_);
  auto& slot = folderLocks_[key.string()];
  if (!slot) slot = std::make_shared<std::mutex>();
  return slot;
}

void KokoroAneModelCacheMigrationCoordinator::migrateIfNeeded(Repo repo, const fs::path& modelsDirectory,
                                                              const fs::path& repoDirectory,
                                                              const ProgressHandler& progressHandler) {
  const auto guard = folderLock(repoDirectory);
  // Declared after the shared pointer, so it unlocks before that pointer lets go of the mutex.
  std::lock_guard flight(*guard);
  const std::set<std::string>& names = ModelNames::KokoroAne::requiredCoreMLModels();

  recoverInterruptedMigration(repoDirectory, names);
  const std::vector<std::string> legacy = legacyBundleNames(repoDirectory, names);
  if (legacy.empty()) return;
  logger_.warning("Replacing legacy Kokoro ANE bundles without OS 27 flexible-shape metadata: " + joined(legacy));

  std::vector<std::string> moved;
  for (const auto& name : legacy) {
    try {
      move_(repoDirectory / name, backupOf(repoDirectory, name));
    } catch (...) {
      rollBack(moved, repoDirectory);
      throw;
    }
    // Recorded only once the move has succeeded. rollBack deletes the live copy of each name it is
    // given, so a name whose move failed must not be in the list.
    moved.push_back(name);
  }

  try {
    // The moved names are now missing from the folder, which is what makes a download that fetches
    // only what is lacking bring them again.
    download_(repo, modelsDirectory, progressHandler);
  } catch (...) {
    rollBack(moved, repoDirectory);
    throw;
  }

  std::vector<std::string> failing;
  for (const auto& name : moved) {
    if (!isCurrent(repoDirectory / name)) failing.push_back(name);
  }
  if (!failing.empty()) {
    // One bad replacement puts back the whole moved set, including bundles whose replacement
    // passed.
    rollBack(moved, repoDirectory);
    throw KokoroAneError::downloadFailed("Replacement bundles still lack FlexibleShapeInformation: " + joined(failing));
  }

  for (const auto& name : moved) {
    const fs::path backup = backupOf(repoDirectory, name);
    // The new bundle has already been verified, so a backup that can't be deleted costs only a
    // warning; the next run finds it beside a current bundle and tries again.
    try {
      fs::remove_all(backup);
    } catch (const std::exception& error) {
      logger_.warning("Could not remove Kokoro ANE migration backup at " + backup.string() + ": " + describe(error));
    }
  }
  logger_.info("Kokoro ANE flexible-shape cache migration completed");
}

void KokoroAneModelCacheMigrationCoordinator::recoverInterruptedMigration(const fs::path& repoDirectory,
                                                                          const std::set<std::string>& names) {
  for (const auto& name : names) {
    const fs::path backup = backupOf(repoDirectory, name);
    if (!isPresent(backup)) continue;
    const fs::path live = repoDirectory / name;
    if (isCurrent(live)) {
      try {
        fs::remove_all(backup);
      } catch (const std::exception& error) {
        logger_.warning("Could not remove stale Kokoro ANE migration backup at " + backup.string() + ": " +
                        describe(error));
      }
      continue;
    }
    // The move refuses an existing destination, so the live remains go first. The backup was seen
    // above, so a copy is left. Errors here leave the method, unlike in rollBack, and stop the
    // migration before detection.
    if (isPresent(live)) fs::remove_all(live);
    move_(backup, live);
    logger_.info("Recovered interrupted Kokoro ANE cache migration for " + name);
  }
}

void KokoroAneModelCacheMigrationCoordinator::rollBack(const std::vector<std::string>& moved,
                                                       const fs::path& repoDirectory) {
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    const fs::path live = repoDirectory / *it;
    const fs::path backup = backupOf(repoDirectory, *it);
    // Caught for each bundle, so one failed restore doesn't keep the others from being put back or
    // hide the error that caused the rollback.
    try {
      if (isPresent(live)) fs::remove_all(live);
      if (isPresent(backup)) move_(backup, live);
    } catch (const std::exception& error) {
      logger_.error("Failed to roll back Kokoro ANE cache migration for " + *it + ": " + describe(error));
    }
  }
}

}  // namespace sonwick
