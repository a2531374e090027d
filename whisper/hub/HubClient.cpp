/*
 * Fetches chosen files of a hub repository into a local folder tree and reports progress on the
 * way. The private listing step walks the whole remote tree, keeps the paths that match a pattern,
 * and feeds both the path query and the download. A download then takes the files in listing
 * order, skips those already on disk, and gives each fetched file its final name last. The
 * client's fields are set in the constructor and not changed by these methods, so a call keeps its
 * running totals in a local record.
 */
#include "whisper/hub/HubClient.h"

#include <fnmatch.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/errors/DomainError.h"
#include "speech/models/HFTreeLister.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"

namespace murmel {

namespace fs = std::filesystem;

std::string DownloadProgress::debugDescription() const {
  return "Progress: " + std::to_string(completedBytes) + " of " + std::to_string(totalBytes) + " bytes, " +
         std::to_string(completedFiles) + " of " + std::to_string(totalFiles) + " files";
}

// A listed file with its published size and hash, which the download verifies.
struct HubClient::Listed {
  std::string path;
  // Negative means the size is unknown: such a file adds 0 to the byte totals, and its mere
  // presence on disk counts as complete.
  std::int64_t size = -1;
  sonwick::RemoteFile remote;
};

std::string defaultRemoteEndpoint() { return sonwick::ModelRegistry::baseURL(); }

// Compares whole names, so "a..b" passes while ".." does not. The backslash is refused as well
// because it separates folders on Windows.
bool HubClient::isSafeFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// With no flags set, "*.json" matches "onnx/config.json", and "*" also matches names with a
// leading dot. An fnmatch error is nonzero too and so counts as no match.
bool globMatches(const std::string& pattern, const std::string& path) {
  return fnmatch(pattern.c_str(), path.c_str(), 0) == 0;
}

// Trailing slashes are dropped because addresses are built as endpoint plus "/" plus path;
// "host//" is kept as "host".
HubClient::HubClient(std::optional<fs::path> downloadBase, std::optional<std::string> token, std::string endpoint,
                     bool useBackgroundSession)
    : downloadBase_(std::move(downloadBase)), token_(std::move(token)), endpoint_(std::move(endpoint)),
      background_(useBackgroundSession) {
  while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
}

fs::path HubClient::defaultDownloadBase() {
  // An empty XDG_CACHE_HOME is treated like an unset one; otherwise the base would become the
  // relative path "murmel".
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return fs::path(cache) / "murmel";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/tmp") / ".cache" / "murmel";
}

fs::path HubClient::localRepoFolder(const std::string& repo) const {
  return sonwick::ModelHub::pathInside(downloadBase_.value_or(defaultDownloadBase()) / "models", repo);
}

// The hub layer builds addresses on its configured base; this client talks to its own endpoint.
std::string HubClient::rebase(const std::string& url) const {
  const std::string base = sonwick::ModelRegistry::baseURL();
  // The rest of the address keeps its own leading slash, which is why the endpoint is stored
  // without one at its end.
  if (url.compare(0, base.size(), base) == 0) return endpoint_ + url.substr(base.size());
  return url;
}

std::vector<HubClient::Listed> HubClient::list(const std::string& repo, const std::string& revision,
                                               const std::vector<std::string>& patterns, std::stop_token stop) const {
  sonwick::HFTreeLister::Fetch fetch = [&](const std::string& url) {
    sonwick::HttpRequest request;
    request.url = rebase(url);
    request.timeout = 60;
    // The token goes out only over https and only to addresses that begin with this client's
    // endpoint. A plain http endpoint is therefore queried without it.
    if (token_ && request.url.rfind("https://", 0) == 0 && request.url.rfind(endpoint_, 0) == 0) {
      request.setHeader("Authorization", "Bearer " + *token_);
    }
    return sonwick::ModelHub::session().data(request, stop);
  };
  sonwick::HFTreeLister::Options options;
  options.stop = stop;
  // The filter accepts every entry, since the patterns apply to full paths and are tested below.
  const auto files = sonwick::HFTreeLister::listTree(repo, revision, "", [](std::string_view, bool) { return true; },
                                                     fetch, options);
  std::vector<Listed> matched;
  std::set<std::string> seen;
  for (const auto& file : files) {
    const bool wanted = std::any_of(patterns.begin(), patterns.end(),
                                    [&](const std::string& p) { return globMatches(p, file.path); });
    // A file that matches two patterns is still tested once; the set guards against a path that
    // the listing itself repeats. An empty pattern list matches nothing.
    if (wanted && seen.insert(file.path).second) matched.push_back({file.path, file.size, file});
  }
  return matched;
}

std::vector<std::string> HubClient::listFiles(const std::string& repo, const std::string& revision,
                                              const std::vector<std::string>& patterns, std::stop_token stop) const {
  std::vector<std::string> paths;
  for (const auto& f : list(repo, revision, patterns, stop)) paths.push_back(f.path);
  return paths;
}

fs::path HubClient::snapshot(const std::string& repo, const std::string& revision, const std::vector<std::string>& patterns,
                             const std::function<void(const DownloadProgress&)>& progress, std::stop_token stop) const {
  const auto files = list(repo, revision, patterns, stop);
  const fs::path folder = localRepoFolder(repo);
  DownloadProgress state;
  state.totalFiles = static_cast<int>(files.size());
  // Unknown sizes are raised to 0 so that a -1 does not lower the total.
  for (const auto& f : files) state.totalBytes += std::max<std::int64_t>(f.size, 0);
  if (progress) progress(state);
  for (const auto& f : files) {
    if (stop.stop_requested()) throw quillory::CancelledError();
    const fs::path target = sonwick::ModelHub::pathInside(folder, f.path);
    std::error_code ec;
    // The error-code overloads turn a missing file into "not present" instead of an exception. A
    // file of another size is fetched again.
    const bool present = fs::is_regular_file(target, ec) && (f.size < 0 || std::int64_t(fs::file_size(target, ec)) == f.size);
    if (!present) {
      fs::create_directories(target.parent_path());
      sonwick::HttpRequest request;
      request.url = endpoint_ + "/" + repo + "/resolve/" + sonwick::percentEncodeSegment(revision) + "/" +
                    sonwick::ModelRegistry::encodedPath(f.path);
      request.timeout = 1800;
      if (token_ && request.url.rfind("https://", 0) == 0) request.setHeader("Authorization", "Bearer " + *token_);
      // The bytes collect under a neighbouring name, and the real name appears only after
      // downloadVerified has returned. An interrupted transfer thus cannot pass the presence test
      // of a later call.
      const fs::path partial = fs::path(target.string() + ".partial");
      const std::int64_t before = state.completedBytes;
      const fs::path done = sonwick::ModelHub::downloadVerified(
          request, f.remote, partial, sonwick::DownloadConfig::defaults(), &sonwick::ModelHub::session(),
          [&](std::int64_t written, std::int64_t) {
            state.completedBytes = before + written;
            if (progress) progress(state);
          },
          {}, stop);
      fs::rename(done, target);
    }
    state.completedBytes = 0;
    state.completedFiles++;
    // Rebuilds the count from listed sizes, so skipped files count too and the last report equals
    // the total. With sizes 100, -1 and 50, the count after the second file is 100, even if its
    // transfer had just reported 130.
    for (int i = 0; i < state.completedFiles; ++i) state.completedBytes += std::max<std::int64_t>(files[i].size, 0);
    if (progress) progress(state);
  }
  return folder;
}

}  // namespace murmel
