#pragma once
// The model hub as the Whisper package uses it: one client per operation, made from an optional
// download base, an optional access token, the hub's base address and the background flag. It
// lists a repository's files at a revision that match glob patterns (as fnmatch matches them,
// with no flags: "*" also matches "/"), and downloads the matching files into the
// repository's local folder, <download base>/models/<owner>/<name>. Paths from the listing are
// checked before they touch the disk. Calls block; a stop request ends them with
// quillory::CancelledError.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace murmel {

struct DownloadProgress {
  std::int64_t completedBytes = 0;
  std::int64_t totalBytes = 0;
  int completedFiles = 0;
  int totalFiles = 0;
  double fraction() const { return totalBytes > 0 ? double(completedBytes) / double(totalBytes) : 0; }
  std::string debugDescription() const;
};

class HubClient {
 public:
  HubClient(std::optional<std::filesystem::path> downloadBase, std::optional<std::string> token, std::string endpoint,
            bool useBackgroundSession = false);

  // <download base>/models/<repo>; the download base defaults to $XDG_CACHE_HOME/murmel.
  std::filesystem::path localRepoFolder(const std::string& repo) const;
  static std::filesystem::path defaultDownloadBase();

  // Paths (from the repository root) of the files that match at least one pattern, each once.
  std::vector<std::string> listFiles(const std::string& repo, const std::string& revision,
                                     const std::vector<std::string>& patterns, std::stop_token stop = {}) const;
  // Downloads the matching files (skipping those already there with the listed size) and
  // returns the repository's local folder.
  std::filesystem::path snapshot(const std::string& repo, const std::string& revision,
                                 const std::vector<std::string>& patterns,
                                 const std::function<void(const DownloadProgress&)>& progress = {},
                                 std::stop_token stop = {}) const;

  // A plain folder name: not empty, no "/", not "." or "..".
  static bool isSafeFolderName(const std::string& name);

  const std::string& endpoint() const { return endpoint_; }
  bool useBackgroundSession() const { return background_; }

 private:
  struct Listed;
  std::vector<Listed> list(const std::string& repo, const std::string& revision, const std::vector<std::string>& patterns,
                           std::stop_token stop) const;
  std::string rebase(const std::string& url) const;

  std::optional<std::filesystem::path> downloadBase_;
  std::optional<std::string> token_;
  std::string endpoint_;
  bool background_;
};

bool globMatches(const std::string& pattern, const std::string& path);

// The public model hub's address: the hub layer's configured base (REGISTRY_URL when set).
std::string defaultRemoteEndpoint();

}  // namespace murmel
