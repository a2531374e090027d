#pragma once
// Progress of downloads: one reporter per operation, and an aggregator that turns the byte
// counts of several files downloading at once into one fraction that never decreases.
#include <cstdint>
#include <map>
#include <mutex>

#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct ProgressReporter {
  ProgressHandler handler;        // may be empty: nobody listens
  double downloadPhaseWeight = 1;  // share of the overall bar that the download phase fills

  // For downloads that fetch one file at a time: bytes of the current file plus those of the
  // files finished before it. Reports nothing when the total is unknown.
  void reportFileProgress(std::int64_t bytesReceived, std::int64_t bytesBefore, std::int64_t totalBytes,
                          std::int64_t completedFiles, std::int64_t totalFiles) const;
};

class ConcurrentProgress {
 public:
  ConcurrentProgress(ProgressReporter reporter, std::int64_t totalBytes, int totalFiles);

  // Bytes received so far by one file still downloading. Ignored without known sizes.
  void updateInFlight(int fileIndex, std::int64_t bytes);
  // Marks a file finished with its size; returns the number of finished files.
  int completeFile(int fileIndex, std::int64_t bytes);
  // Says that the download waits `seconds` because the hub asked for it; the fraction stays.
  void reportWait(double seconds);

  std::int64_t totalBytes() const { return totalBytes_; }
  int totalFiles() const { return totalFiles_; }

 private:
  void reportLocked();

  std::mutex mutex_;
  std::map<int, std::int64_t> inFlightBytes_;
  std::int64_t completedBytes_ = 0;
  int completedFiles_ = 0;
  double maxFraction_ = 0;
  const ProgressReporter reporter_;
  const std::int64_t totalBytes_;
  const int totalFiles_;
};

}  // namespace sonwick
