#pragma once
// The model download and cache layer of the speech package.
//
// Everything is a free function of this namespace: the offline switch and shared session, the
// hub requests, listings filters, resumable file downloads with retries, the model cache with
// its verification and repair, repository downloads, and model loading with recovery. Long
// operations take a std::stop_token; a stop request ends them with CancelledError.
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "speech/models/Net.h"
#include "speech/models/Repo.h"
#include "speech/models/RemoteFile.h"
#include "speech/models/VerifiedFiles.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/runtime/ProgressReporter.h"
#include "speech/runtime/Sleeper.h"

namespace sonwick::ModelHub {

namespace fs = std::filesystem;

// ---- Namespace state and shared request functions ----

// Off at start; only the host program changes it. While on, every network request of the layer
// fails with DownloadError::networkDisabled.
bool offlineMode();
void setOfflineMode(bool on);

// The one session of the layer, created on first use with the proxies of the environment.
HttpSession& session();
// Replaces that session (tests); nullptr restores it.
void setSession(HttpSession* session);

// The layer's logger (category "DownloadUtils").
const AppLogger& logger();

// HF_TOKEN, else HUGGING_FACE_HUB_TOKEN, else HUGGINGFACEHUB_API_TOKEN: the first that holds a
// token wins. Line breaks are removed and the value trimmed; what is then empty counts as unset.
std::optional<std::string> hubAccessToken();

// Sets "Authorization: Bearer <token>" when a token exists and the request goes over https to
// the hub's own origin. A plain-http hub, or any other host, never receives the token.
void authorize(HttpRequest& request);
bool mayCarryHubToken(std::string_view url);

// True when the first 512 bytes begin with an HTML document (an XML file is no error page).
bool looksLikeHTML(std::string_view bytes);

// The server's "Retry-After" in seconds (a number, or an HTTP date relative to `now`).
std::optional<double> retryAfterInterval(const HttpResponse& response,
                                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The wait the hub asks for: on 429 the reset of an exhausted "RateLimit" bucket
// ("api";r=0;t=55 asks for t + 1 s), else "Retry-After".
std::optional<double> hubRequestedWait(const HttpResponse& response,
                                       std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The rate-limit failure of a 429 or 503 answer (`what` says what was being done), carrying the
// wait the hub asked for as a RetryPolicy::RetryAfterHint when it gave one.
[[noreturn]] void throwRateLimited(const HttpResponse& response, std::string_view what);

// The longest wait the hub may ask for that is waited out; a longer one fails at once.
inline constexpr double maxRequestedWaitSeconds = 300;

// Told the seconds of a wait the hub asked for, before it begins.
using WaitReporter = std::function<void(double seconds)>;

// Every wait of the layer (retry back-off, stall windows) goes through this sleeper.
Sleeper& sleeper();
// Replaces the sleeper (tests); nullptr restores the real one.
void setSleeper(Sleeper* sleeper);

// ---- Retry wrapper and validated small fetch ----

void withDownloadRetryCore(std::string_view description, int maxAttempts, double minBackoff, const AppLogger& logger,
                           const std::function<void(int)>& attempt, std::stop_token stop,
                           const WaitReporter& onRequestedWait = {});

// Runs `attempt` (with the 1-based attempt number) until it succeeds, a failure is not
// transient, or `maxAttempts` attempts failed; waits with exponential back-off between
// attempts, or as long as the hub asked for (told to `onRequestedWait`). A failure whose
// requested wait exceeds maxRequestedWaitSeconds is thrown at once.
template <class T>
T withDownloadRetry(std::string_view description, int maxAttempts, double minBackoff, const AppLogger& logger,
                    const std::function<T(int)>& attempt, std::stop_token stop = {},
                    const WaitReporter& onRequestedWait = {}) {
  std::optional<T> result;
  withDownloadRetryCore(description, maxAttempts, minBackoff, logger, [&](int n) { result = attempt(n); }, stop,
                        onRequestedWait);
  return std::move(*result);
}

// One GET of a small file into memory with the status and content checks of file downloads.
std::string fetchValidatedData(const HttpRequest& request, HttpSession& session, std::string_view description,
                               std::stop_token stop = {});

// ---- Listing filters ----

bool isWantedPath(std::string_view path, bool isFolder, const std::vector<std::string>& wanted);
bool isRequiredEntry(std::string_view path, bool isFolder, const std::optional<std::string>& subFolder,
                     const std::set<std::string>& required, const std::set<std::string>& extra);
bool isModelFileEntry(std::string_view path, bool isFolder, const std::optional<std::string>& subFolder,
                      const std::vector<std::string>& required, bool includeAuxiliary);
std::set<std::string> filesOutsideBundles(const std::set<std::string>& names, const std::set<std::string>& excluded);
std::set<std::string> topLevelNames(const std::set<std::string>& names);

// ---- Cache layout, revision marker, verification ----

inline constexpr std::string_view revisionMarkerName = ".sonwick-revision";

// `relative` below `folder`, refusing absolute paths, "..", "." and empty components and any
// result outside the folder. Throws DomainError(System, fileReadCorruptFile) when refused.
fs::path pathInside(const fs::path& folder, std::string_view relative);
bool isSafeRelativePath(std::string_view relative);

struct LocalInventory {
  std::set<std::string> compiledModels;  // ".mlmodelc" folders, relative paths
  std::set<std::string> files;           // regular files outside them
  bool operator==(const LocalInventory&) const = default;
};

std::string hexString(const unsigned char* digest, size_t length);
bool verifyFile(std::int64_t expectedSize, const std::optional<RemoteFile::ContentID>& contentID, const fs::path& file);
std::optional<LocalInventory> localInventory(const fs::path& folder, std::string_view revision);
void reconcileCache(const fs::path& folder, std::string_view revision, const std::vector<RemoteFile>& listing,
                    const std::optional<std::string>& subDirectory);
void ensureCacheRevision(const fs::path& folder, std::string_view revision);
// The size of a regular file; nullopt for a link (the cache follows none) or anything else.
std::optional<std::int64_t> fileSize(const fs::path& file);
// Removes what stands at `path` when it is a link, a folder or anything but a regular file, so
// that nothing written there lands outside the cache.
void removeUnlessRegular(const fs::path& path);
// Creates (or empties) a regular file, refusing a link at `path`.
void createEmptyFile(const fs::path& path);
// Creates a folder of the cache and the missing ones above it, for the owner alone (0700).
void createFolders(const fs::path& folder);
bool isFileNotFound(const std::exception_ptr& error);

// ---- Completeness checks and repair ----
//
// A compiled model is a folder named "<name>.mlmodelc" that holds "model.onnx", or one
// "<function>.onnx" per function, with any external-data files they name beside them; or
// sub-folders that are compiled models themselves.

std::vector<std::string> missingOrIncompleteModels(const std::set<std::string>& names, const fs::path& folder);
std::vector<std::string> missingFiles(const std::set<std::string>& names, const fs::path& folder);
void validateCompiledModel(const fs::path& model, std::string_view displayName);
std::optional<std::string> missingModelComponent(const fs::path& model);
// Creates `folder` (inside `root`), replacing plain files that stand in the way. Nothing
// outside `root` is ever removed.
void ensureDirectory(const fs::path& folder, const std::optional<fs::path>& root = std::nullopt);
void deleteCachedModels(const std::vector<std::string>& names, const fs::path& folder);
void deleteCorruptedCache(const fs::path& folder);
std::vector<std::string> undersizedFiles(const std::vector<RemoteFile>& listing, const fs::path& folder,
                                         const std::optional<std::string>& subDirectory);

// ---- Resumable file download ----

using ByteProgress = std::function<void(std::int64_t written, std::int64_t expectedTotal)>;

void validateArtifact(const fs::path& file, const HttpResponse* response, std::string_view path,
                      std::int64_t expectedSize);
std::int64_t partialFileSize(const fs::path& file);
void discardPartial(const fs::path& partial);
std::optional<std::string> resumeValidator(const HttpResponse& response);

// One attempt: resumes `partial` when its validator allows, streams the rest, validates the
// whole file and returns `partial` once it is complete. A file with a published hash (the
// listing's, else the reply's X-Linked-Etag) is hashed as it is written; on a mismatch the
// partial is removed and DownloadError::contentMismatch thrown.
fs::path downloadWithResume(const HttpRequest& request, const fs::path& partial, const fs::path& validatorFile,
                            const RemoteFile& file, int attempt, const DownloadConfig& config, HttpSession* session,
                            const ByteProgress& onProgress, std::stop_token stop = {});

// Attempts with retries of transient failures; a content mismatch is fetched once more, then
// thrown. Returns the complete partial file.
fs::path downloadVerified(const HttpRequest& request, const RemoteFile& file, const fs::path& partial,
                          const DownloadConfig& config, HttpSession* session, const ByteProgress& onProgress,
                          const WaitReporter& onRequestedWait, std::stop_token stop = {});

// Whether a file found in the cache may be kept: it has no published hash, was checked before,
// or matches now (and is recorded). A file that does not match is removed.
bool trustCachedFile(const RemoteFile& file, const fs::path& target, VerifiedFiles& verified);

void downloadRemoteFile(const RemoteFile& file, int index, Repo repo, const fs::path& destination,
                        std::string_view label, int totalFiles, std::string_view revision, const DownloadConfig& config,
                        HttpSession* session, ConcurrentProgress& progress, VerifiedFiles& verified,
                        std::stop_token stop = {});

void downloadFilesConcurrently(const std::vector<RemoteFile>& files, Repo repo, const fs::path& destination,
                               std::string_view label, std::string_view revision, const DownloadConfig& config,
                               HttpSession* session, ConcurrentProgress& progress, std::stop_token stop = {});

// ---- Repository download ----

void download(Repo repo, const fs::path& to, const std::optional<std::string>& variant = std::nullopt,
              const std::set<std::string>& additionalModelNames = {},
              const DownloadConfig& config = DownloadConfig::defaults(), const ProgressHandler& progressHandler = {},
              std::stop_token stop = {});

// Files of `repo` below `subdirectory` (the empty string: the whole repository) that `shouldSkip`
// does not refuse, stored in `to` under their repository paths.
void downloadSubdirectory(Repo repo, std::string_view subdirectory, const fs::path& to,
                          const DownloadConfig& config = DownloadConfig::defaults(),
                          const ProgressHandler& progressHandler = {},
                          const std::function<bool(std::string_view)>& shouldSkip = {}, std::stop_token stop = {});

// ---- Loading and recovery ----

// An error type whose failure lies outside the model cache can say so; the cache is then kept.
class ModelCachePreservingError {
 public:
  virtual ~ModelCachePreservingError() = default;
  virtual bool preservesModelCache() const = 0;
};

using LoadedModels = std::map<std::string, std::shared_ptr<quillory::ml::Model>>;

std::string expectedRevision(Repo repo);

void loadWithRecoveryCore(Repo repo, const fs::path& directory, const std::set<std::string>& requiredFiles,
                          const std::optional<std::string>& variant, const DownloadConfig& config,
                          const ProgressHandler& progressHandler, const std::function<void()>& load,
                          std::stop_token stop = {});

template <class T>
T loadWithRecovery(Repo repo, const fs::path& directory, const std::set<std::string>& requiredFiles,
                   const std::optional<std::string>& variant, const DownloadConfig& config,
                   const ProgressHandler& progressHandler, const std::function<T()>& load, std::stop_token stop = {}) {
  std::optional<T> result;
  loadWithRecoveryCore(repo, directory, requiredFiles, variant, config, progressHandler, [&] { result = load(); }, stop);
  return std::move(*result);
}

// Makes sure the repository folder is complete, then loads each named compiled model through
// `loader` (the ONNX Runtime loader unless another is given), one after another.
LoadedModels loadModels(Repo repo, const std::vector<std::string>& modelNames, const fs::path& directory,
                        ComputeUnits computeUnits, const std::optional<std::string>& variant = std::nullopt,
                        const DownloadConfig& config = DownloadConfig::defaults(),
                        const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
                        const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

// Explains in the log why a load keeps failing, by comparing local and published sizes.
// Returns true when the download is intact (re-downloading cannot help).
bool diagnoseLoadFailure(Repo repo, const fs::path& directory, const std::set<std::string>& requiredFiles,
                         std::stop_token stop = {});

// Forgets which repository folders were found intact after failing loads (clearing a cache does
// this, so that the next failure downloads again).
void forgetIntactFolders();

// ---- Single-file fetches and cache removal ----

std::string fetchFile(std::string_view url, std::string_view description, int maxAttempts, double minBackoff,
                      std::stop_token stop = {});
std::pair<std::string, HttpResponse> fetchWithAuth(std::string_view url, std::stop_token stop = {});
void clearCache(Repo repo, const fs::path& directory);
void clearAllCaches();

// The default parent folder of every repository folder: <data home>/Sonwick/Models.
fs::path defaultModelsDirectory(std::optional<Repo> repo = std::nullopt);

}  // namespace sonwick::ModelHub
