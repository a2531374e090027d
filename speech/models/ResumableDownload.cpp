// One hub file to disk: partial file with resume validator, range requests, artifact checks,
// the stall watchdog, and the bounded window of a folder download.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/models/ContentDigest.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Net.h"
#include "speech/models/VerifiedFiles.h"
#include "speech/models/WriteHashRing.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/RetryPolicy.h"

namespace sonwick::ModelHub {
namespace {

// The default for the code is read from errno at the point of the call, so call this straight
// after the failed operation. Errors kept by the ring are passed in explicitly, as errno may have
// changed by then.
std::system_error fileError(const char* what, const fs::path& path, int code = errno) {
  return fs::filesystem_error(what, path, std::error_code(code, std::generic_category()));
}

// Cuts the fraction off, so 59.9 is shown as 59.
std::string wholeSeconds(double seconds) { return std::to_string(static_cast<long long>(seconds)); }

// Streams one transfer into the partial file, hashing what it writes, and watches its progress.
// Without a digest, small chunks are gathered into large writes and a large one goes to the file
// as it is, without a copy; with one, every byte passes through the ring that writes and hashes.
class PartialFileWriter final : public StreamHandler {
 public:
  static constexpr std::size_t kWriteSize = 1 << 20;
  // From this size on, a chunk skips the gathering buffer, since copying it would cost more than
  // the system call it saves.
  static constexpr std::size_t kDirectWrite = 64 << 10;

  // The progress callback and the digest are held by reference and must outlive the writer. The
  // caller's digest may be filled in by onResponse(), which is how streamDownload()'s caller
  // learns of a hash that arrived with the response.
  PartialFileWriter(fs::path destination, std::int64_t resumeOffset, std::string path, const DownloadConfig& config,
                    const ByteProgress& onProgress, std::function<void(const HttpResponse&)> onResponse,
                    std::optional<ContentDigest>& digest)
      : destination_(std::move(destination)),
        resumeOffset_(resumeOffset),
        path_(std::move(path)),
        minStallBytes_(config.minStallBytes),
        stallWindow_(config.stallWindow),
        onProgress_(onProgress),
        onResponse_(std::move(onResponse)),
        digest_(digest) {
    watchdog_ = minStallBytes_ >= 1 && stallWindow_ > 0;
    // The first window starts at construction, so time spent waiting for the response counts as
    // well.
    if (watchdog_) nextCheck_ = sleeper().now() + toDuration(stallWindow_);
  }

  // Covers a writer dropped without close(); after close() there is nothing left to do here.
  ~PartialFileWriter() override {
    ring_.reset();  // its writes go to the file first
    if (fd_ >= 0) ::close(fd_);
  }

  // Prepares the file for the body: a 206 continues behind the kept bytes, another 2xx status
  // starts from zero. The caller's hook runs first, so the resume validator is stored before any
  // of the body arrives.
  bool onResponse(const HttpResponse& response) override {
    if (onResponse_) onResponse_(response);
    if (response.status < 200 || response.status > 299) return true;  // body dropped, file untouched
    // No O_TRUNC, because a 206 still needs the bytes in the file. O_NOFOLLOW makes the open fail
    // if a link has taken the partial file's place.
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail(fileError("open", destination_));
    // If the listing gave no usable hash, the one in the response headers is tried. The size is
    // passed as -1, unknown at this point.
    if (!digest_) digest_ = ContentDigest::forFile(linkedContentID(response.headerAlongTheWay("X-Linked-Etag")), -1);
    ring_.reset();  // an earlier response's bytes are not hashed further
    std::int64_t base = 0;
    if (response.status == 206) {
      if (::lseek(fd_, 0, SEEK_END) < 0) return fail(fileError("seek", destination_));
      base = resumeOffset_;
      // The part kept from before is hashed once; what follows is hashed as it arrives.
      if (digest_) {
        digest_->restart();
        // If the kept part cannot be read back, hashed_ stays false, the ring is not used, and
        // downloadWithResume() hashes the finished file instead.
        hashed_ = digest_->updateFromFile(destination_, base);
      }
    } else {
      // Only a file with bytes in it is cut: ext4 starts writing out on close any file that was
      // truncated, so truncating an empty one would cost the download a flush of all it wrote.
      struct stat status {};
      if (::fstat(fd_, &status) != 0) return fail(fileError("stat", destination_));
      if (status.st_size > 0 && ::ftruncate(fd_, 0) != 0) return fail(fileError("truncate", destination_));
      if (digest_) digest_->restart();
      hashed_ = digest_.has_value();
    }
    expectedTotal_ = -1;
    // The part after the slash is the size of the whole file: "bytes 100-299/300" gives 300. A "*"
    // does not parse and leaves the total unknown.
    if (const auto range = response.header("Content-Range")) {
      const auto slash = range->rfind('/');
      if (slash != std::string::npos) {
        try {
          size_t used = 0;
          const auto text = range->substr(slash + 1);
          const long long total = std::stoll(text, &used);
          // Accepted when the number uses up the whole text, so "300x" is not taken for 300.
          if (used == text.size()) expectedTotal_ = total;
        } catch (...) {
        }
      }
    }
    if (expectedTotal_ < 0) {
      const auto length = response.expectedContentLength();
      // The length covers just this body, so the kept part is added: 200 bytes to come after 100
      // kept make 300.
      if (length >= 0) expectedTotal_ = length + base;
    }
    bytesWritten_ = base;
    if (!hashed_) buffer_.reserve(kWriteSize);
    if (hashed_) ring_.emplace(fd_, *digest_);
    return true;
  }

  bool onData(std::string_view chunk) override {
    if (fd_ < 0) return true;  // a body of a refused status
    if (ring_) {
      if (!gatherHashed(chunk)) return false;
    } else {
      // Gathered bytes must reach the file before a directly written chunk, or the two would swap
      // places. A flush also comes first when the chunk would overfill the buffer: 1,000,000 bytes
      // gathered plus 60,000 new ones exceed 1,048,576.
      if ((chunk.size() >= kDirectWrite || buffer_.size() + chunk.size() > kWriteSize) && !flush()) return false;
      if (chunk.size() >= kDirectWrite) {
        if (!writeAll(chunk)) return false;
      } else {
        buffer_.append(chunk);
      }
    }
    // Counts bytes accepted, including those still in memory, on top of the part kept from before.
    bytesWritten_ += static_cast<std::int64_t>(chunk.size());
    if (onProgress_) onProgress_(bytesWritten_, expectedTotal_);
    return true;
  }

  // Ends a transfer that delivers fewer than minStallBytes_ within a window. The stalled_ flag
  // lets streamDownload() tell this stop from a cancellation by the caller.
  bool onTick() override {
    if (!watchdog_) return true;
    const auto now = sleeper().now();
    while (now >= nextCheck_) {
      const auto progress = bytesWritten_ - bytesAtWindowStart_;
      bytesAtWindowStart_ = bytesWritten_;
      // Adds to the last deadline, not to the current time, so late ticks do not stretch the
      // windows.
      nextCheck_ += toDuration(stallWindow_);
      if (progress < minStallBytes_) {
        stalled_ = true;
        logger().warning("Download of " + path_ + " stalled (<" + std::to_string(minStallBytes_) + " bytes in " +
                         wholeSeconds(stallWindow_) + "s); cancelling for retry.");
        return false;
      }
    }
    return true;
  }

  // Writes what is gathered and closes the file, also after a failed transfer, so that a resume
  // finds every byte received. False (with writeError()) when a write failed.
  // The digest has then seen every byte handed to it.
  bool close() {
    bool written = fd_ < 0 || flush();
    // The ring is drained even if the flush failed, and must be gone before the descriptor it
    // writes to is closed.
    if (ring_ && !ring_->drain()) written = fail(fileError("write", destination_, ring_->writeError()));
    ring_.reset();
    if (fd_ >= 0) ::close(fd_);
    // Makes a second call harmless: streamDownload() closes again when the error of the first
    // close is rethrown.
    fd_ = -1;
    return written;
  }

  bool stalled() const { return stalled_; }
  const std::exception_ptr& writeError() const { return writeError_; }
  // Whether the digest saw every byte of the file.
  bool hashedWhole() const { return hashed_; }

 private:
  static std::chrono::steady_clock::duration toDuration(double seconds) {
    // The cap keeps a huge setting from overflowing the clock's counter: 1e9 seconds are 1e18
    // nanoseconds, which still fits in 64 bits.
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(quillory::Seconds(std::min(seconds, 1e9)));
  }

  // Cuts a chunk to fit the ring's blocks. If the block has room for 10 bytes and the chunk has
  // 25, the first 10 complete the block, it is handed on, and the other 15 start the next one. The
  // block is asked for anew on each pass, as handing on may change which one is being filled.
  bool gatherHashed(std::string_view chunk) {
    while (!chunk.empty()) {
      auto& block = ring_->filling();
      const auto take = std::min(chunk.size(), WriteHashRing::kBlockSize - block.size());
      block.append(chunk.substr(0, take));
      chunk.remove_prefix(take);
      if (block.size() == WriteHashRing::kBlockSize && !flush()) return false;
    }
    return true;
  }

  // Hands on a block that may be only part full, or writes the gathering buffer. Empty input
  // succeeds without a write.
  bool flush() {
    if (ring_) {
      if (ring_->filling().empty()) return true;
      return ring_->handOn() || fail(fileError("write", destination_, ring_->writeError()));
    }
    if (buffer_.empty()) return true;
    const bool written = writeAll(buffer_);
    buffer_.clear();
    return written;
  }

  // write() may take fewer bytes than offered, so the loop goes on with the rest. An interruption
  // by a signal is retried, not reported.
  bool writeAll(std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const auto n = ::write(fd_, data, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(fileError("write", destination_));
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    return true;
  }

  // Keeps the first error, which is the cause; later ones tend to follow from it. It returns false
  // so that a callback can report and stop in one statement.
  bool fail(const std::system_error& error) {
    if (!writeError_) writeError_ = std::make_exception_ptr(error);
    return false;
  }

  fs::path destination_;
  std::int64_t resumeOffset_;
  std::string path_;
  std::int64_t minStallBytes_;
  double stallWindow_;
  const ByteProgress& onProgress_;
  std::function<void(const HttpResponse&)> onResponse_;
  std::optional<ContentDigest>& digest_;
  // True while the digest covers the file from byte 0; it also selects the ring over the buffer in
  // onResponse().
  bool hashed_ = false;
  std::optional<WriteHashRing> ring_;
  std::string buffer_;
  int fd_ = -1;
  std::int64_t bytesWritten_ = 0;
  // -1 means unknown and is passed to the progress callback as such.
  std::int64_t expectedTotal_ = -1;
  std::int64_t bytesAtWindowStart_ = 0;
  bool watchdog_ = false;
  bool stalled_ = false;
  quillory::SteadyTime nextCheck_{};
  std::exception_ptr writeError_;
};

struct StreamedDownload {
  HttpResponse response;
  bool hashedWhole = false;  // the digest covers the whole partial file
};

// Runs one transfer and closes the file before judging the result. When it fails, a stall is
// reported first, then a write error, then whatever the session threw, because the first two are
// the reason the session ended.
StreamedDownload streamDownload(const HttpRequest& request, const fs::path& to, std::int64_t resumeOffset,
                                std::string_view path, const DownloadConfig& config, HttpSession& session,
                                const ByteProgress& onProgress, std::function<void(const HttpResponse&)> onResponse,
                                std::optional<ContentDigest>& digest, std::stop_token stop) {
  PartialFileWriter writer(to, resumeOffset, std::string(path), config, onProgress, std::move(onResponse), digest);
  try {
    auto response = session.stream(request, writer, stop);
    if (!writer.close()) std::rethrow_exception(writer.writeError());
    return {std::move(response), writer.hashedWhole()};
  } catch (...) {
    writer.close();
    if (writer.stalled()) throw DownloadError::stalled(std::string(path), config.stallWindow);
    if (writer.writeError()) std::rethrow_exception(writer.writeError());
    throw;
  }
}

// For clean-up, where a missing file is fine and a failure must not hide the error being handled.
void removeQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

// Rejects files that cannot be the artifact, cheapest checks first. The response is null when a
// file already on disk is examined, which skips the header check. An expectedSize of 0 or less
// means unknown and skips the size comparison.
void validateArtifact(const fs::path& file, const HttpResponse* response, std::string_view path,
                      std::int64_t expectedSize) {
  const std::string p(path);
  if (response) {
    if (const auto type = response->header("Content-Type")) {
      const auto lower = quillory::text::toLower(*type);
      if (lower.find("text/html") != std::string::npos) {
        throw DownloadError::invalidArtifact(p, "server returned Content-Type: " + lower);
      }
    }
  }
  const auto known = fileSize(file);
  // A file whose size cannot be read counts as 0 and is reported as empty.
  const auto size = static_cast<std::uintmax_t>(known.value_or(0));
  if (size == 0) throw DownloadError::invalidArtifact(p, "empty file");
  {
    // An error or login page can arrive with status 200 and another content type, so the first 512
    // bytes are examined as well.
    std::string head(512, '\0');
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::read(fd, head.data(), head.size());
    if (fd >= 0) ::close(fd);
    if (got < 0) throw DownloadError::invalidArtifact(p, "unreadable file");
    head.resize(static_cast<size_t>(got));
    if (looksLikeHTML(head)) throw DownloadError::invalidArtifact(p, "response body begins with HTML markup");
  }
  if (expectedSize > 0 && static_cast<std::uintmax_t>(expectedSize) != size) {
    throw DownloadError::invalidArtifact(p, "size mismatch (expected " + std::to_string(expectedSize) + " bytes, got " +
                                                std::to_string(size) + ")");
  }
}

std::int64_t partialFileSize(const fs::path& file) { return fileSize(file).value_or(0); }

// The two files belong together, as neither can be resumed from without the other. The data goes
// first: a validator left alone is harmless, since downloadWithResume() then finds nothing to
// resume.
void discardPartial(const fs::path& partial) {
  removeQuietly(partial);
  removeQuietly(partial.string() + ".etag");
}

std::optional<std::string> resumeValidator(const HttpResponse& response) {
  // A weak ETag does not promise identical bytes, and If-Range must not carry one, so
  // Last-Modified is used in its place.
  if (const auto etag = response.header("ETag"); etag && !etag->starts_with("W/")) return etag;
  return response.header("Last-Modified");
}

// Makes one attempt and returns the checked partial file, which the caller renames. What lies on
// disk decides the start: nothing usable starts from zero, a shorter file with a validator is
// continued, and one of full size is checked without a request. Failures that make the kept bytes
// worthless discard them; others leave them for the next attempt.
fs::path downloadWithResume(const HttpRequest& original, const fs::path& partial, const fs::path& validatorFile,
                            const RemoteFile& file, int attempt, const DownloadConfig& config, HttpSession* session,
                            const ByteProgress& onProgress, std::stop_token stop) {
  const std::string& p = file.path;
  const std::int64_t expectedSize = file.size;
  if (offlineMode()) throw DownloadError::networkDisabled("download(" + p + ")");
  HttpRequest request = original;
  // Range headers are set from what is on disk at this attempt, so any in the caller's request
  // must go.
  request.removeHeader("Range");
  request.removeHeader("If-Range");
  removeUnlessRegular(partial);
  removeUnlessRegular(validatorFile);
  const auto size = partialFileSize(partial);
  std::error_code readError;
  const auto validator = quillory::files::readRegularFile(validatorFile, readError);
  std::int64_t offset = 0;
  if (!validator) {
    // Without a validator nothing says which version these bytes came from, so they cannot be
    // continued.
    if (size >= 1) discardPartial(partial);
  } else if (size < 1) {
    // nothing to resume
  } else if (const auto trimmed = quillory::text::trimmed(*validator); trimmed.empty()) {
    discardPartial(partial);
  } else if (expectedSize < 1 || size < expectedSize) {
    // With 100 bytes on disk this asks for "bytes=100-". If-Range makes the server send that rest
    // when the file is unchanged, and otherwise the whole file with status 200, for which the
    // writer empties the partial file.
    request.setHeader("Range", "bytes=" + std::to_string(size) + "-");
    request.setHeader("If-Range", trimmed);
    logger().info("Resuming " + p + " from byte " + std::to_string(size) + " (attempt " + std::to_string(attempt) + ")");
    offset = size;
  } else {
    try {
      // Reached when an earlier run stopped between the last byte and the rename. A file larger
      // than expected fails the size check here.
      validateArtifact(partial, nullptr, p, expectedSize);
      // Complete before a restart: hashed now, since nothing saw its bytes go by.
      if (ContentDigest::forFile(file.contentID, expectedSize) && !verifyFile(expectedSize, file.contentID, partial)) {
        throw DownloadError::invalidArtifact(p, "content hash mismatch");
      }
      removeQuietly(validatorFile);
      return partial;
    } catch (const DownloadError&) {
      // Control goes on below with offset 0 and no Range header, so the file is fetched whole.
      discardPartial(partial);
    }
  }

  const auto storeValidator = [&](const HttpResponse& response) {
    // A 206 continues the version whose validator is already stored, and an error response says
    // nothing about the file.
    if (response.status < 200 || response.status > 299 || response.status == 206) return;
    try {
      if (const auto value = resumeValidator(response)) {
        quillory::files::writeAtomically(validatorFile, *value);
      } else {
        // A validator of an earlier version must not be paired with the new bytes.
        removeQuietly(validatorFile);
      }
    } catch (...) {
    }
  };
  std::optional<ContentDigest> digest = ContentDigest::forFile(file.contentID, expectedSize);
  // The digest is passed by reference and may be set on return even if the listing had no hash.
  const auto streamed = streamDownload(request, partial, offset, p, config, session ? *session : ModelHub::session(),
                                       onProgress, storeValidator, digest, stop);
  const auto& response = streamed.response;
  const int status = response.status;
  // The body of an error status is not written, so the partial file survives this and can be
  // resumed after the wait.
  if (status == 429 || status == 503) throwRateLimited(response, "downloading " + p);
  if (status == 416) {
    // The server cannot continue from this offset, and the same request would fail again; the next
    // attempt starts from zero.
    discardPartial(partial);
    throw DownloadError::invalidArtifact(p, "server rejected resume range (416)");
  }
  if (status < 200 || status > 299) {
    throw DownloadError::downloadFailed(p, std::make_exception_ptr(DomainError::httpStatus(status)));
  }
  try {
    validateArtifact(partial, &response, p, expectedSize);
  } catch (...) {
    // Continuing from a rejected file would only append to wrong content.
    discardPartial(partial);
    throw;
  }
  if (digest) {
    // A resumed part that could not be read back is hashed from the file instead.
    const std::string actual = streamed.hashedWhole ? digest->finish() : std::string();
    // The size is given as -1 because validateArtifact() has just compared it.
    if (streamed.hashedWhole ? actual != digest->expected() : !verifyFile(-1, digest->contentID(), partial)) {
      discardPartial(partial);
      throw DownloadError::contentMismatch(p, digest->expected(), streamed.hashedWhole ? actual : "another content");
    }
  }
  removeQuietly(validatorFile);
  return partial;
}

// Wraps the single attempts in two layers: the inner one retries failed transfers, resuming where
// it can, and the outer one repeats the whole after a content mismatch. A mismatch in round 1
// leads to round 2; one in round 2 reaches the caller.
fs::path downloadVerified(const HttpRequest& request, const RemoteFile& file, const fs::path& partial,
                          const DownloadConfig& config, HttpSession* session, const ByteProgress& onProgress,
                          const WaitReporter& onRequestedWait, std::stop_token stop) {
  const fs::path validatorFile = partial.string() + ".etag";
  for (int round = 1;; ++round) {
    try {
      return withDownloadRetry<fs::path>(
          file.path, 4, 1.0, logger(),
          [&](int n) { return downloadWithResume(request, partial, validatorFile, file, n, config, session, onProgress, stop); },
          stop, onRequestedWait);
    } catch (const DownloadError& e) {
      // A corrupted transfer is fetched once more from the start; a second mismatch is no accident.
      if (e.kind() != DownloadError::Kind::contentMismatch || round >= 2) throw;
      // downloadWithResume() discarded the partial file before throwing, so the new round has
      // nothing to resume.
      logger().warning(e.errorDescription() + " Fetching it once more.");
    }
  }
}

// Decides whether a file on disk can stay. Without a usable published hash there is nothing to
// compare, and a file already recorded is not hashed again; both count as trusted. On false the
// target has been removed, so callers can go straight to the download.
bool trustCachedFile(const RemoteFile& file, const fs::path& target, VerifiedFiles& verified) {
  if (!ContentDigest::forFile(file.contentID, file.size) || verified.contains(file)) return true;
  if (verifyFile(file.size, file.contentID, target)) {
    verified.add(file);
    return true;
  }
  logger().warning("Re-downloading " + file.path + ": its content does not match the hash the hub published");
  std::error_code ec;
  fs::remove_all(target, ec);
  return false;
}

// Brings one file into place for a worker. The progress and verified objects are shared by all
// workers of downloadFilesConcurrently(), so calls on them come from several threads. The local
// path keeps the full hub path below the destination.
void downloadRemoteFile(const RemoteFile& file, int index, Repo repo, const fs::path& destination,
                        std::string_view label, int totalFiles, std::string_view revision, const DownloadConfig& config,
                        HttpSession* session, ConcurrentProgress& progress, VerifiedFiles& verified,
                        std::stop_token stop) {
  const auto target = pathInside(destination, file.path);
  ByteProgress onBytes;
  // Without a known size, bytes are not reported; the file then counts on completion.
  if (file.size > 0) {
    onBytes = [&progress, index](std::int64_t written, std::int64_t) { progress.updateInFlight(index, written); };
  }
  std::error_code ec;
  int completed = 0;
  if (fs::exists(fs::symlink_status(target, ec)) && trustCachedFile(file, target, verified)) {
    progress.completeFile(index, file.size);  // already in place: counted, not logged
    return;
  } else {
    createFolders(target.parent_path());
    if (file.size == 0) {
      createEmptyFile(target);
      completed = progress.completeFile(index, 0);
    } else {
      HttpRequest request;
      request.url = ModelRegistry::resolveModel(remotePath(repo), file.path, revision);
      request.timeout = config.timeout;
      authorize(request);
      const auto finished = downloadVerified(request, file, target.string() + ".partial", config, session, onBytes,
                                             [&progress](double seconds) { progress.reportWait(seconds); }, stop);
      // The old file goes only once its checked replacement is complete.
      removeQuietly(target);
      fs::rename(finished, target);
      verified.add(file);
      completed = progress.completeFile(index, file.size);
    }
  }
  // Logs at 5, 10, 15 and so on, and at the last file; with 12 files that is 5, 10 and 12.
  if (completed % 5 == 0 || completed == totalFiles) {
    logger().info("Downloaded " + std::to_string(completed) + "/" + std::to_string(totalFiles) + " " +
                  std::string(label) + " files");
  }
}

// Workers draw files from a shared counter until none is left or one of them fails. The first
// failure stops the group and is rethrown after all workers have ended.
void downloadFilesConcurrently(const std::vector<RemoteFile>& files, Repo repo, const fs::path& destination,
                               std::string_view label, std::string_view revision, const DownloadConfig& config,
                               HttpSession* session, ConcurrentProgress& progress, std::stop_token stop) {
  if (files.empty()) return;
  // At least one worker and no more than there are files: 3 files with a limit of 8 give 3, and a
  // limit of 0 gives 1.
  const size_t window = std::min(files.size(), static_cast<size_t>(std::max(1, config.maxConcurrentFiles)));
  // A stop source of its own lets a failing worker stop the others without touching the caller's
  // token; the callback passes the caller's stop on to the group.
  std::stop_source group;
  std::stop_callback forward(stop, [&] { group.request_stop(); });
  std::atomic<size_t> next{0};
  std::mutex errorMutex;
  std::exception_ptr firstError;
  VerifiedFiles verified(destination);
  {
    // The threads are joined when this scope ends, so firstError can be read below without the
    // lock, and the variables they refer to outlive them.
    std::vector<std::jthread> workers;
    for (size_t w = 0; w < window; ++w) {
      workers.emplace_back([&] {
        while (!group.stop_requested()) {
          // Hands each index to one worker. The counter may run past the end, where the check on
          // the next line ends the worker.
          const size_t i = next.fetch_add(1);
          if (i >= files.size()) return;
          try {
            downloadRemoteFile(files[i], static_cast<int>(i), repo, destination, label, static_cast<int>(files.size()),
                               revision, config, session, progress, verified, group.get_token());
          } catch (...) {
            std::lock_guard lock(errorMutex);
            // Later errors are mostly the stopped transfers of the other workers and must not
            // replace the cause.
            if (!firstError) firstError = std::current_exception();
            group.request_stop();
            return;
          }
        }
      });
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  // Workers that see the stop between two files leave without an error, so an incomplete download
  // has to be reported here.
  if (stop.stop_requested()) throw CancelledError();
  verified.save();
}

}  // namespace sonwick::ModelHub
