/*
 * Turns byte and file counts into a fraction scaled by the phase weight and hands it to the
 * handler. ConcurrentProgress keeps the bytes of running files apart from those of finished ones,
 * and its updates end in reportLocked, which sums both under the mutex. The handler runs while
 * that mutex is held, so reports arrive in order and the handler must not call back into the same
 * object.
 */
#include "speech/runtime/ProgressReporter.h"

#include <algorithm>

namespace sonwick {

void ProgressReporter::reportFileProgress(std::int64_t bytesReceived, std::int64_t bytesBefore,
                                          std::int64_t totalBytes, std::int64_t completedFiles,
                                          std::int64_t totalFiles) const {
  if (totalBytes <= 0) return;
  const double fraction =
      totalFiles <= 0 ? 1.0
                      : std::min(1.0, static_cast<double>(bytesBefore + bytesReceived) / static_cast<double>(totalBytes));
  if (handler) {
    handler(DownloadProgress{downloadPhaseWeight * fraction,
                             DownloadPhase::downloading(static_cast<int>(completedFiles), static_cast<int>(totalFiles))});
  }
}

ConcurrentProgress::ConcurrentProgress(ProgressReporter reporter, std::int64_t totalBytes, int totalFiles)
    : reporter_(std::move(reporter)), totalBytes_(totalBytes), totalFiles_(totalFiles) {}

void ConcurrentProgress::updateInFlight(int fileIndex, std::int64_t bytes) {
  if (totalBytes_ <= 0) return;
  std::lock_guard lock(mutex_);
  inFlightBytes_[fileIndex] = bytes;
  reportLocked();
}

int ConcurrentProgress::completeFile(int fileIndex, std::int64_t bytes) {
  std::lock_guard lock(mutex_);
  // Moves the file from running to finished, so its bytes are not counted twice; a negative size
  // counts as 0.
  inFlightBytes_.erase(fileIndex);
  completedBytes_ += std::max<std::int64_t>(0, bytes);
  completedFiles_ += 1;
  reportLocked();
  return completedFiles_;
}

void ConcurrentProgress::reportLocked() {
  std::int64_t inFlight = 0;
  for (const auto& [index, bytes] : inFlightBytes_) inFlight += bytes;
  double fraction = 1.0;
  if (totalFiles_ > 0) {
    fraction = totalBytes_ > 0
                   ? std::min(1.0, static_cast<double>(completedBytes_ + inFlight) / static_cast<double>(totalBytes_))
                   : std::min(1.0, static_cast<double>(completedFiles_) / static_cast<double>(totalFiles_));
  }
  // Keeps the highest value so far: a file that reported 600 of 1000 bytes but finishes with 500
  // stays at 0.6.
  maxFraction_ = std::max(maxFraction_, reporter_.downloadPhaseWeight * fraction);
  if (reporter_.handler) {
    reporter_.handler(DownloadProgress{maxFraction_, DownloadPhase::downloading(completedFiles_, totalFiles_)});
  }
}

void ConcurrentProgress::reportWait(double seconds) {
  std::lock_guard lock(mutex_);
  if (reporter_.handler) reporter_.handler(DownloadProgress{maxFraction_, DownloadPhase::waiting(seconds)});
}

}  // namespace sonwick
