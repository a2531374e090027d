// Loading of a model family's compiled models through the cache, with download of what is
// missing, recovery from a damaged cache and a size diagnosis when a load keeps failing.
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/models/HFTreeLister.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/RetryPolicy.h"
#include "speech/runtime/SystemInfo.h"

namespace sonwick::ModelHub {
namespace {

// Repository folders whose download was found intact while their load kept failing. Deleting
// and downloading them again cannot help, so a later failure keeps them instead of fetching the
// same bytes once more. Forgotten when a load succeeds or the cache is cleared.
std::mutex intactMutex;
// Keyed by the normalised path text, so "a/./b" and "a/b" share one entry, while a relative and an
// absolute path to one folder do not. Hold intactMutex for every access.
std::set<std::string> intactButUnloadable;

bool isKnownIntact(const fs::path& folder) {
  std::lock_guard lock(intactMutex);
  return intactButUnloadable.count(folder.lexically_normal().string()) > 0;
}

// Erasing a folder that was not recorded does nothing, so a successful load can pass false without
// looking first.
void rememberIntact(const fs::path& folder, bool intact) {
  std::lock_guard lock(intactMutex);
  if (intact) {
    intactButUnloadable.insert(folder.lexically_normal().string());
  } else {
    intactButUnloadable.erase(folder.lexically_normal().string());
  }
}

// Gives ["a", "b"] for two names and [] for none. Quotes inside a name are not escaped, so the
// text is for logs and not for parsing.
std::string listText(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += "\"" + names[i] + "\"";
  }
  return out + "]";
}

// Returns true when nothing was missing; downloads otherwise.
bool cacheCheck(Repo repo, const fs::path& directory, const std::set<std::string>& names,
                const std::set<std::string>& additional, const std::optional<std::string>& variant,
                const DownloadConfig& config, const ProgressHandler& progressHandler, std::stop_token stop) {
  const auto repoFolder = pathInside(directory, folderName(repo));
  const auto expected = expectedRevision(repo);
  std::error_code ec;
  const auto marker = quillory::files::readRegularFile(repoFolder / std::string(revisionMarkerName), ec);
  bool allMissing;
  // Without a readable marker the cache is taken to be at "main". If that is the expected revision
  // the files are still checked one by one; for any other revision the whole set counts as
  // missing.
  if (!marker) {
    allMissing = expected != "main";
  } else if (quillory::text::sanitizedUtf8(*marker) != *marker) {
    // Bytes that are not valid UTF-8 cannot name a revision, so such a marker never matches. A
    // valid one is trimmed first, which lets a trailing line break pass.
    allMissing = true;
  } else {
    allMissing = quillory::text::trimmed(*marker) != expected;
  }
  // On a revision mismatch all names are reported without looking at the disk: files of another
  // revision may be complete and still be the wrong ones.
  const std::vector<std::string> missing =
      allMissing ? std::vector<std::string>(names.begin(), names.end()) : missingOrIncompleteModels(names, repoFolder);
  if (missing.empty()) {
    // A cache from before downloads were hashed is checked against the published hashes once.
    if (marker && !offlineMode() && !VerifiedFiles::recorded(repoFolder)) {
      logger().info("Checking " + folderName(repo) + " against the hashes the hub publishes");
      try {
        download(repo, directory, variant, additional, config, progressHandler, stop);
      } catch (const DownloadError& e) {
        // A content mismatch must reach the caller, because the download layer has already fetched
        // such a file a second time before throwing it. Other download errors leave the cached
        // files in use.
        if (e.kind() == DownloadError::Kind::contentMismatch) throw;
        logger().warning("Could not check " + folderName(repo) + " now; using it as it is. " + e.errorDescription());
      } catch (...) {
        const auto error = std::current_exception();
        // A stop request has to end the load. Without this line it would be logged as a check that
        // could not run, and loading would go on.
        if (RetryPolicy::isCancellation(error)) throw;
        logger().warning("Could not check " + folderName(repo) + " now; using it as it is. " + describe(error));
      }
      // What the check removed and could not fetch again is missing now: the usual path fetches it.
      if (!missingOrIncompleteModels(names, repoFolder).empty()) {
        // This call stands outside the try block so that its failure reaches the caller: the cache
        // is no longer complete and cannot be used as it is.
        download(repo, directory, variant, additional, config, progressHandler, stop);
        return false;
      }
      return true;
    }
    logger().info("Found " + folderName(repo) + " locally, no download needed");
    return true;
  }
  // Offline, an incomplete cache ends here with the missing names in the error, before a request
  // is tried.
  if (offlineMode()) {
    logger().error("Offline mode: required models missing or incomplete at " + repoFolder.string() + ": " +
                   listText(missing));
    throw DownloadError::modelMissing(folderName(repo), missing);
  }
  logger().info("Models missing or incomplete in cache at " + repoFolder.string() + ": " + listText(missing));
  // The missing names serve the log and the offline error alone; the download is told the variant
  // and the additional names instead.
  download(repo, directory, variant, additional, config, progressHandler, stop);
  return false;
}

// retry: the models are deleted and downloaded again; refetchChanged: the files that changed on
// disk since their check are gone already, and the next cache check fetches them alone.
enum class Verdict { preserve, retry, refetchChanged };

// The hub's check of a file is trusted until a load fails; then each recorded file of the
// folder is hashed again, and those whose bytes changed since are removed (with their record).
// True when there were any.
bool removeChangedFiles(Repo repo, const fs::path& repoFolder) {
  VerifiedFiles verified(repoFolder);
  const auto sub = subPath(repo);
  // Recorded paths are repository paths, but the folder holds its files without the repository's
  // sub-path. With the sub-path "a/b", "a/b/c.onnx" becomes "c.onnx" (the + 1 skips the slash),
  // while "a/bc/d.onnx" is not below it and stays whole.
  const auto onDisk = [&](const std::string& path) {
    const bool below = sub && path.starts_with(*sub + "/");
    return pathInside(repoFolder, below ? std::string_view(path).substr(sub->size() + 1) : std::string_view(path));
  };
  const auto changed = verified.changedFiles(onDisk);
  if (changed.empty()) return false;
  for (const auto& path : changed) {
    logger().warning("Fetching " + path + " again: its bytes changed on disk after they were checked");
    std::error_code ignored;
    fs::remove(onDisk(path), ignored);
  }
  // The records go too, so that a file whose removal failed cannot pass as already checked.
  verified.forget(changed);
  return true;
}

// The failure table shared by both load paths.
Verdict judgeFailure(const std::exception_ptr& error, bool honourPreserving, Repo repo, const fs::path& repoFolder) {
  // The order of the tests matters. Causes outside the cached files come first and keep
  // everything; the files are hashed, and deletion considered, only after those are ruled out.
  const auto description = describe(error);
  // What is deleted offline could not be fetched again, so this test precedes all others.
  if (offlineMode()) {
    logger().warning("Offline mode: load failed and re-download blocked. " + description);
    return Verdict::preserve;
  }
  if (RetryPolicy::isCancellation(error)) {
    logger().info("Load cancelled; preserving model cache. " + description);
    return Verdict::preserve;
  }
  if (RetryPolicy::isTransientNetworkError(error)) {
    logger().warning("Load failed with transient network error; preserving model cache for resume. " + description);
    return Verdict::preserve;
  }
  // An exception_ptr shows its type only when thrown again. The empty catch-all lets other types
  // go on to the next test.
  try {
    std::rethrow_exception(error);
  } catch (const DownloadError& e) {
    if (e.kind() == DownloadError::Kind::hubRefused) {
      logger().warning("The hub refused the download; preserving model cache. " + description);
      return Verdict::preserve;
    }
  } catch (...) {
  }
  // Only loadWithRecoveryCore asks for this, since its load step is the caller's own code and may
  // throw error types that also inherit ModelCachePreservingError.
  if (honourPreserving) {
    try {
      std::rethrow_exception(error);
    } catch (const ModelCachePreservingError& e) {
      if (e.preservesModelCache()) {
        logger().warning("Load failed for a reason outside the model cache; preserving it. " + description);
        return Verdict::preserve;
      }
    } catch (...) {
    }
  }
  // This test has a side effect: when it is true, the changed files are already gone from disk.
  if (removeChangedFiles(repo, repoFolder)) {
    logger().warning("Load failed: " + description);
    return Verdict::refetchChanged;
  }
  // Asked after the hash test, because an earlier finding of intact files says nothing about bytes
  // that changed since.
  if (isKnownIntact(repoFolder)) {
    logger().warning("Load failed again, but the downloaded files were found intact before; not re-downloading. " +
                     description);
    return Verdict::preserve;
  }
  logger().warning("First load failed: " + description);
  return Verdict::retry;
}

std::set<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> out;
  for (const auto& x : a) {
    if (!b.count(x)) out.insert(x);
  }
  return out;
}

}  // namespace

// Used both for the marker comparison and for the size listing, so that the two refer to the same
// revision.
std::string expectedRevision(Repo repo) {
  return ModelRegistry::effectiveRevision(remotePath(repo), sonwick::revision(repo));
}

void loadWithRecoveryCore(Repo repo, const fs::path& directory, const std::set<std::string>& requiredFiles,
                          const std::optional<std::string>& variant, const DownloadConfig& config,
                          const ProgressHandler& progressHandler, const std::function<void()>& load,
                          std::stop_token stop) {
  SystemInfo::logOnce(logger());
  const auto repoFolder = pathInside(directory, folderName(repo));
  const auto additional = minus(requiredFiles, ModelNames::getRequiredModelNames(repo, variant));
  // At most two loads are made: the first pass may repair the cache, and the second ends in a
  // return or a throw.
  for (int pass = 0;; ++pass) {
    // Outside the try block, so a failed check or download goes straight to the caller. In
    // loadModels the same call is part of the attempt, and its failures are judged like load
    // failures.
    cacheCheck(repo, directory, requiredFiles, additional, variant, config, progressHandler, stop);
    std::exception_ptr error;
    try {
      load();
      rememberIntact(repoFolder, false);
      return;
    } catch (...) {
      error = std::current_exception();
    }
    // A second failure is final. If the diagnosis finds the files intact, the folder is
    // remembered, and a later call that fails keeps the cache instead of downloading it again. A
    // cancelled load proves nothing about the files, so it is not diagnosed.
    if (pass == 1) {
      if (!RetryPolicy::isCancellation(error)) {
        rememberIntact(repoFolder, diagnoseLoadFailure(repo, directory, requiredFiles, stop));
      }
      std::rethrow_exception(error);
    }
    const Verdict verdict = judgeFailure(error, true, repo, repoFolder);
    if (verdict == Verdict::preserve) std::rethrow_exception(error);
    // Skips the deletion below, so that the unchanged files stay.
    if (verdict == Verdict::refetchChanged) continue;
    logger().info("Deleting cache and re-downloading…");
    // The repository folder is given up as a whole here, whereas loadModels deletes just the
    // models it was asked for.
    deleteCorruptedCache(repoFolder);
  }
}

LoadedModels loadModels(Repo repo, const std::vector<std::string>& modelNames, const fs::path& directory,
                        ComputeUnits computeUnits, const std::optional<std::string>& variant,
                        const DownloadConfig& config, const ProgressHandler& progressHandler, std::stop_token stop,
                        const quillory::ml::ModelLoader& loader) {
  SystemInfo::logOnce(logger());
  const auto repoFolder = pathInside(directory, folderName(repo));
  const auto required = ModelNames::getRequiredModelNames(repo, variant);
  const std::set<std::string> requested(modelNames.begin(), modelNames.end());
  const auto additional = minus(requested, required);
  // The cache must hold the union, but only the requested models are loaded. With {a, b} required
  // and {b, c} requested, c is additional, a, b and c are checked, and b and c are loaded.
  std::set<std::string> names = required;
  names.insert(requested.begin(), requested.end());

  LoadedModels result;
  const auto attemptOnce = [&] {
    // A failed first pass may have stored some models already; they are dropped so that the result
    // comes from one pass alone.
    result.clear();
    createFolders(directory);
    const bool complete = cacheCheck(repo, directory, names, additional, variant, config, progressHandler, stop);
    // Loading reports the upper half of the progress range, so a cache that was complete jumps
    // straight to 0.5.
    if (complete && progressHandler) progressHandler(DownloadProgress{0.5, DownloadPhase::downloading(0, 0)});
    quillory::ml::ModelConfiguration configuration;
    configuration.computeUnits = computeUnits;
    configuration.allowLowPrecisionAccumulationOnGPU = true;
    const auto n = modelNames.size();
    for (size_t i = 0; i < n; ++i) {
      const auto& name = modelNames[i];
      const auto url = pathInside(repoFolder, name);
      // This returns nothing, so a folder it rejects shows as an exception, which ends the attempt
      // before the loader is given the folder.
      validateCompiledModel(url, name);
      if (progressHandler) {
        // Reported before model i loads: four models give 0.5, 0.625, 0.75 and 0.875, and the call
        // after the loop gives 1.0. With no models the loop is not entered, so n is never zero in
        // the division.
        progressHandler(DownloadProgress{0.5 + 0.5 * static_cast<double>(i) / static_cast<double>(n),
                                         DownloadPhase::compiling(name)});
      }
      const auto start = std::chrono::steady_clock::now();
      // A name given twice is loaded twice, and the later model replaces the earlier one in the
      // map.
      result[name] = loader.load(url, configuration);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      char elapsed[32];
      std::snprintf(elapsed, sizeof elapsed, "%.2f", ms);
      logger().info("Compiled model " + name + " in " + elapsed + " ms :: " + SystemInfo::summary());
    }
    if (progressHandler) progressHandler(DownloadProgress{1.0, DownloadPhase::compiling("")});
  };

  for (int pass = 0;; ++pass) {
    std::exception_ptr error;
    try {
      attemptOnce();
      rememberIntact(repoFolder, false);
      return result;
    } catch (...) {
      error = std::current_exception();
    }
    if (pass == 1) {
      if (!RetryPolicy::isCancellation(error)) {
        rememberIntact(repoFolder, diagnoseLoadFailure(repo, directory, names, stop));
      }
      std::rethrow_exception(error);
    }
    // With false, an error that asks for the cache to be preserved gets no special treatment on
    // this path.
    const Verdict verdict = judgeFailure(error, false, repo, repoFolder);
    if (verdict == Verdict::preserve) std::rethrow_exception(error);
    if (verdict == Verdict::refetchChanged) continue;
    std::string joined;
    for (size_t i = 0; i < modelNames.size(); ++i) joined += (i ? ", " : "") + modelNames[i];
    logger().info("Deleting " + joined + " and re-downloading…");
    // Required models that were not requested stay on disk; the next pass finds the deleted ones
    // missing and downloads.
    deleteCachedModels(modelNames, repoFolder);
  }
}

bool diagnoseLoadFailure(Repo repo, const fs::path& directory, const std::set<std::string>& requiredFiles,
                         std::stop_token stop) {
  // Without the hub there are no published sizes to compare, and false keeps the folder from being
  // marked intact.
  if (offlineMode()) return false;
  try {
    const auto repoFolder = pathInside(directory, folderName(repo));
    const auto sub = subPath(repo);
    std::vector<std::string> wanted;
    // The listing uses repository paths, so the sub-path is put in front: "m.mlmodelc" under "a/b"
    // is looked for as "a/b/m.mlmodelc".
    for (const auto& name : requiredFiles) wanted.push_back(sub ? *sub + "/" + name : name);
    const auto listing = HFTreeLister::listTree(
        remotePath(repo), expectedRevision(repo), sub.value_or(""),
        [&](std::string_view path, bool isFolder) { return isWantedPath(path, isFolder, wanted); },
        HFTreeLister::sharedFetch(stop));
    // Only sizes are compared here; changed bytes of recorded files are the business of
    // removeChangedFiles.
    const auto shortList = undersizedFiles(listing, repoFolder, sub);
    if (!shortList.empty()) {
      std::string joined;
      for (size_t i = 0; i < shortList.size(); ++i) joined += (i ? ", " : "") + shortList[i];
      logger().error("Load still failing and " + std::to_string(shortList.size()) + " " + folderName(repo) +
                     " file(s) are smaller than their published HuggingFace size — the cache is truncated; clear it "
                     "(ModelHub.clearCache) and re-download: " +
                     joined);
      return false;
    }
    logger().error("Load still failing but all " + std::to_string(listing.size()) + " required " + folderName(repo) +
                   " files match their published HuggingFace sizes — the download is intact and re-downloading "
                   "cannot fix this. The model likely cannot run on this hardware/OS (see issue #828); try a "
                   "different precision or variant.");
    // The callers store this answer through rememberIntact, which is what isKnownIntact finds
    // after a later failure.
    return true;
  } catch (...) {
    // Even a stop request during the listing ends as false here, so the caller rethrows the load
    // error and not the one from the diagnosis.
    logger().warning("Load-failure size diagnosis unavailable: " + describe(std::current_exception()));
    return false;
  }
}

void forgetIntactFolders() {
  std::lock_guard lock(intactMutex);
  intactButUnloadable.clear();
}

}  // namespace sonwick::ModelHub
