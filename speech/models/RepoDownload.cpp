// Downloads of a whole model repository, or one folder of it, into the model cache.
#include <algorithm>

#include "speech/models/HFTreeLister.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Net.h"
#include "speech/runtime/DownloadError.h"

namespace sonwick::ModelHub {
namespace {

// Turns a hub path into a path below the local folder by cutting the sub folder off its front.
// With sub "a", "a/x.bin" becomes "x.bin", while "ab/x.bin" stays whole because the slash is part
// of the match. Files fetched from the repository root have no such prefix and pass through
// unchanged, as everything does with an empty sub.
std::string relativePath(const std::string& path, const std::optional<std::string>& sub) {
  if (sub && path.size() > sub->size() && path.starts_with(*sub + "/")) return path.substr(sub->size() + 1);
  return path;
}

// The result is a view into the argument, so the string behind it must outlive it.
std::string_view lastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Steps shared by both operations: inventory of an unmarked pinned folder, the listing of what
// lies on disk, reconciliation and the revision marker.
void reconcileAndMark(const std::string& hubId, const std::string& revision, const std::optional<std::string>& sub,
                      const fs::path& folder, const std::vector<RemoteFile>& listing, bool rootLookup,
                      const HFTreeLister::Fetch& fetch, const HFTreeLister::Options& options) {
  // A copy, because the inventory below may add files that must count as known to the
  // reconciliation without joining the caller's download list.
  std::vector<RemoteFile> reconciliation = listing;
  if (const auto inventory = localInventory(folder, revision)) {
    // This second listing is filtered by what the inventory found on disk, not by what the caller
    // asked for, so models fetched by earlier calls with other choices can be recognised too.
    auto extra = HFTreeLister::listTree(hubId, revision, sub.value_or(""),
                                        [&](std::string_view path, bool isFolder) {
                                          return isRequiredEntry(path, isFolder, sub, inventory->compiledModels,
                                                                 inventory->files);
                                        },
                                        fetch, options);
    // Names are compared relative to the sub folder, since the inventory describes the local
    // folder, where that prefix is gone.
    std::set<std::string> known;
    for (const auto& f : listing) known.insert(relativePath(f.path, sub));
    for (const auto& f : extra) known.insert(relativePath(f.path, sub));
    std::set<std::string> missingTop;
    for (const auto& name : topLevelNames(inventory->files)) {
      if (!known.count(name)) missingTop.insert(name);
    }
    // Local files that neither listing explains may have come from the repository root, as
    // download() puts such files beside those of the sub folder. downloadSubdirectory() does no
    // such lookup and passes false.
    if (rootLookup && sub && !missingTop.empty()) {
      auto root = HFTreeLister::listTree(
          hubId, revision, "", [&](std::string_view path, bool isFolder) { return !isFolder && missingTop.count(std::string(path)); },
          fetch, options);
      extra.insert(extra.end(), root.begin(), root.end());
    }
    // Both listings can hold the same file; its full hub path decides, and the caller's entry is
    // the one kept.
    std::set<std::string> seen;
    for (const auto& f : reconciliation) seen.insert(f.path);
    for (const auto& f : extra) {
      if (seen.insert(f.path).second) reconciliation.push_back(f);
    }
  }
  // The marker comes last: if reconciliation throws, the folder is not marked with a revision it
  // was not brought in line with.
  reconcileCache(folder, revision, reconciliation, sub);
  ensureCacheRevision(folder, revision);
}

}  // namespace

// Fetches the models required for a variant one file after the other. The sub folder is dropped
// from local paths, so its files and those from the repository root end up side by side in the
// repository's folder. Progress runs from 0 to 0.5 here; the upper half of the range is not used
// by this function. Files already in place count towards it.
void download(Repo repo, const fs::path& to, const std::optional<std::string>& variant,
              const std::set<std::string>& additionalModelNames, const DownloadConfig& config,
              const ProgressHandler& progressHandler, std::stop_token stop) {
  const auto folder = folderName(repo);
  if (offlineMode()) throw DownloadError::networkDisabled("Download(" + folder + ")");
  logger().info("Downloading " + folder + " from HuggingFace...");

  const auto repoFolder = pathInside(to, folder);
  const auto hubId = remotePath(repo);
  // The qualified name is needed because the new local variable already hides the function within
  // its own initialiser.
  const auto revision = ModelRegistry::effectiveRevision(hubId, sonwick::revision(repo));
  const auto sub = subPath(repo);
  auto required = ModelNames::getRequiredModelNames(repo, variant);
  required.insert(additionalModelNames.begin(), additionalModelNames.end());
  std::vector<std::string> prefixes;
  // The closing slash limits a prefix to the inside of one bundle: "Encoder.mlmodelc/" does not
  // match "Encoder.mlmodelc2/x".
  for (const auto& name : required) prefixes.push_back(sub ? *sub + "/" + name + "/" : name + "/");

  if (progressHandler) progressHandler(DownloadProgress{0, DownloadPhase::listing()});
  const auto fetch = HFTreeLister::sharedFetch(stop);
  // Declared before the wait handler, which reads both by reference. While the listing runs, total
  // is still 0 and a wait is reported at fraction 0; with 30 of 120 bytes done it is reported at
  // 0.125.
  std::int64_t total = 0, done = 0;
  // The whole download lists and fetches at the commit the hub names on its first answer, so a
  // branch that moves meanwhile cannot mix the files of two commits.
  std::string commit;
  HFTreeLister::Options options{&commit, {}, stop};
  options.onRequestedWait = [&](double seconds) {
    if (!progressHandler) return;
    const double fraction = total > 0 ? 0.5 * std::min(1.0, static_cast<double>(done) / total) : 0;
    progressHandler(DownloadProgress{fraction, DownloadPhase::waiting(seconds)});
  };
  const bool auxiliary = repo != Repo::kokoro;
  auto listing = HFTreeLister::listTree(hubId, revision, sub.value_or(""),
                                        [&](std::string_view path, bool isFolder) {
                                          return isModelFileEntry(path, isFolder, sub, prefixes, auxiliary);
                                        },
                                        fetch, options);
  // A required file outside any bundle may lie at the repository root rather than in the sub
  // folder. Names are compared by last component, so the listed file's folder does not matter.
  if (sub) {
    std::set<std::string> listedNames;
    for (const auto& f : listing) listedNames.insert(std::string(lastComponent(f.path)));
    const auto missing = filesOutsideBundles(required, listedNames);
    if (!missing.empty()) {
      auto root = HFTreeLister::listTree(
          hubId, revision, "",
          [&](std::string_view path, bool isFolder) {
            return !isFolder && missing.count(std::string(lastComponent(path)));
          },
          fetch, options);
      listing.insert(listing.end(), root.begin(), root.end());
    }
  }
  std::set<std::string> selected;
  for (const auto& f : listing) selected.insert(f.path);

  reconcileAndMark(hubId, revision, sub, repoFolder, listing, true, fetch, options);

  std::vector<RemoteFile> files;
  for (const auto& f : listing) {
    if (selected.count(f.path)) files.push_back(f);
  }
  logger().info("Found " + std::to_string(files.size()) + " files to download");

  // A negative size counts as 0, here and in done, so it cannot pull the fraction backwards.
  for (const auto& f : files) total += std::max<std::int64_t>(0, f.size);
  const int n = static_cast<int>(files.size());
  VerifiedFiles verified(repoFolder);
  for (int i = 0; i < n; ++i) {
    const auto& file = files[i];
    const auto destination = pathInside(repoFolder, relativePath(file.path, sub));
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link also counts as something
    // standing in the way.
    if (fs::exists(fs::symlink_status(destination, ec))) {
      const auto local = fileSize(destination);
      if (!local && fs::is_symlink(fs::symlink_status(destination, ec))) {
        logger().warning("Re-downloading " + file.path + ": a link stands in its place");
        // Removes the link and leaves whatever it points to alone.
        fs::remove(destination);
      } else if (file.size > 0 && local && *local != file.size) {
        logger().warning("Re-downloading " + file.path + ": " + std::to_string(*local) + " bytes on disk, " +
                         std::to_string(file.size) + " published");
        fs::remove_all(destination);
      } else if (trustCachedFile(file, destination, verified)) {
        // A trusted file adds its bytes without a progress call; the next report includes them.
        // When trust is refused, trustCachedFile() has already removed the file and control falls
        // through to the download.
        done += std::max<std::int64_t>(0, file.size);
        continue;
      }
    }
    ensureDirectory(destination.parent_path(), repoFolder);
    // An empty file needs no request, and validateArtifact() would reject an empty download
    // anyway.
    if (file.size == 0) {
      createEmptyFile(destination);
      continue;
    }
    HttpRequest request;
    request.url = ModelRegistry::resolveModel(hubId, file.path, commit.empty() ? revision : commit);
    request.timeout = config.timeout;
    authorize(request);
    ByteProgress onBytes;
    if (progressHandler) {
      // With 50 bytes done, 25 written of this file and 100 in total, this reports 0.375. The
      // written count includes the part kept from an earlier attempt.
      onBytes = [&, i](std::int64_t written, std::int64_t) {
        if (total > 0) {
          progressHandler(DownloadProgress{0.5 * std::min(1.0, static_cast<double>(done + written) / total),
                                           DownloadPhase::downloading(i, n)});
        }
      };
    }
    // The partial file sits next to its destination, so the rename below stays within one folder
    // and the final name appears with the complete content.
    const auto finished = downloadVerified(request, file, destination.string() + ".partial", config, nullptr, onBytes,
                                           options.onRequestedWait, stop);
    std::error_code ignored;
    // A folder in this place would make the rename fail, so whatever is there goes first.
    if (fs::exists(fs::symlink_status(destination, ignored))) fs::remove_all(destination, ignored);
    fs::rename(finished, destination);
    verified.add(file);
    done += std::max<std::int64_t>(0, file.size);
    if ((i + 1) % 10 == 0 || i + 1 == n) {
      logger().info("Downloaded " + std::to_string(i + 1) + "/" + std::to_string(n) + " files");
    }
    if (progressHandler) {
      // When the listing gave no sizes, finished files are counted instead: 3 of 4 gives 0.75,
      // reported as 0.375.
      const double fraction = total > 0 ? std::min(1.0, static_cast<double>(done) / total)
                                        : std::min(1.0, static_cast<double>(i + 1) / n);
      progressHandler(DownloadProgress{0.5 * fraction, DownloadPhase::downloading(i + 1, n)});
    }
  }

  // Saved before the final check, so a missing model does not cost the next run the hashes already
  // verified.
  verified.save();
  const auto missing = missingFiles(required, repoFolder);
  if (!missing.empty()) throw DownloadError::modelNotFound(missing.front());
  logger().info("Downloaded all required models for " + folder);
}

// Fetches all files below one hub folder, several at a time. Local paths keep the sub folder,
// unlike in download(): "sub/a.bin" lands at to/sub/a.bin, and the repository's own folder name is
// not added.
void downloadSubdirectory(Repo repo, std::string_view subdirectory, const fs::path& to, const DownloadConfig& config,
                          const ProgressHandler& progressHandler,
                          const std::function<bool(std::string_view)>& shouldSkip, std::stop_token stop) {
  const std::string sub(subdirectory);
  const auto folder = folderName(repo);
  if (offlineMode()) throw DownloadError::networkDisabled("download(" + folder + "/" + sub + ")");
  if (progressHandler) progressHandler(DownloadProgress{0, DownloadPhase::listing()});
  const auto hubId = remotePath(repo);
  const auto revision = ModelRegistry::effectiveRevision(hubId, sonwick::revision(repo));
  const auto fetch = HFTreeLister::sharedFetch(stop);
  std::string commit;
  HFTreeLister::Options options{&commit, {}, stop};
  // Serves the listings, which run before any byte is fetched, hence fraction 0; waits during the
  // transfers go through the progress object.
  options.onRequestedWait = [&](double seconds) {
    if (progressHandler) progressHandler(DownloadProgress{0, DownloadPhase::waiting(seconds)});
  };
  // The filter is asked about folders as well as files; without one, every entry is accepted.
  const auto listing = HFTreeLister::listTree(
      hubId, revision, sub, [&](std::string_view path, bool) { return !shouldSkip || !shouldSkip(path); }, fetch,
      options);
  const auto localFolder = sub.empty() ? to : pathInside(to, sub);  // empty: the repository root
  reconcileAndMark(hubId, revision, sub, localFolder, listing, false, fetch, options);

  logger().info("Found " + std::to_string(listing.size()) + " files in " + sub);
  std::int64_t total = 0;
  for (const auto& f : listing) total += std::max<std::int64_t>(0, f.size);
  const int n = static_cast<int>(listing.size());
  // An empty listing is reported as complete at once, since the transfer step returns without
  // reporting when there are no files.
  if (progressHandler) progressHandler(DownloadProgress{n == 0 ? 1.0 : 0.0, DownloadPhase::downloading(0, n)});
  ConcurrentProgress progress(ProgressReporter{progressHandler, 1.0}, total, n);
  downloadFilesConcurrently(listing, repo, to, sub, commit.empty() ? revision : commit, config, nullptr, progress,
                            stop);
  logger().info("Downloaded " + sub + " from " + folder);
}

}  // namespace sonwick::ModelHub
