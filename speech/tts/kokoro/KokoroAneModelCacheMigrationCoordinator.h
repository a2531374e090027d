#pragma once
// Replaces cached Kokoro stage bundles that predate the flexible-shape models: a bundle is current
// when its "model.onnx" holds the metadata key "FlexibleShapeInformation" (a raw byte search).
// Legacy bundles are renamed aside ("<name>.pre-flexible-shape-migration"), the repository is
// downloaded again, the new bundles are checked and the backups removed; a run interrupted at
// any point is repaired by the next one, and at every moment each bundle exists at least once.
//
// Threading: any number of calls may run at once. Calls for the same repository folder run one
// after another (single flight per folder), so no call takes another's backups for the leftovers
// of an interrupted run; calls for different folders do not wait for each other.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

class KokoroAneModelCacheMigrationCoordinator {
 public:
  // Fetches what the repository folder lacks (the hub download of the repository).
  using Download = std::function<void(Repo repo, const std::filesystem::path& modelsDirectory,
                                      const ProgressHandler& progressHandler)>;

  // Renames a bundle aside or back; refuses a destination that exists.
  using Move = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

  static constexpr std::string_view flexibleShapeMarker = "FlexibleShapeInformation";
  static constexpr std::string_view backupSuffix = ".pre-flexible-shape-migration";

  // The hub download and the file system's rename unless a test gives others.
  explicit KokoroAneModelCacheMigrationCoordinator(Download download = {}, Move move = {});

  // The process-wide coordinator, over the hub download.
  static KokoroAneModelCacheMigrationCoordinator& shared();

  // Recovery, then detection, then the replacement of every legacy stage bundle in
  // `repoDirectory`. Throws the file system's error when a rename or removal fails, the
  // download's error, and downloadFailed when the new bundles are still not current.
  void migrateIfNeeded(Repo repo, const std::filesystem::path& modelsDirectory,
                       const std::filesystem::path& repoDirectory, const ProgressHandler& progressHandler = {});

  // Repairs what an interrupted run left: a backup beside a current bundle is removed, any other
  // backup put back in place of its bundle.
  void recoverInterruptedMigration(const std::filesystem::path& repoDirectory, const std::set<std::string>& names);
  // Puts the backups of `moved` back, the last moved first. Never throws; failures are logged.
  void rollBack(const std::vector<std::string>& moved, const std::filesystem::path& repoDirectory);

  // The names (ascending) whose bundle exists and is not current.
  static std::vector<std::string> legacyBundleNames(const std::filesystem::path& repoDirectory,
                                                    const std::set<std::string>& names);
  static bool isLegacyBundle(const std::string& name, const std::filesystem::path& repoDirectory);
  // The bundle's "model.onnx" can be read and holds the marker.
  static bool isCurrent(const std::filesystem::path& bundle);

 private:
  std::shared_ptr<std::mutex> folderLock(const std::filesystem::path& repoDirectory);

  AppLogger logger_{"KokoroAneModelCacheMigration"};
  Download download_;
  Move move_;
  std::mutex locksMutex_;
  std::map<std::string, std::shared_ptr<std::mutex>> folderLocks_;
};

}  // namespace sonwick
