#pragma once
// Settings and progress values of the model download layer.
#include <cstdint>
#include <functional>
#include <string>

namespace sonwick {

struct DownloadConfig {
  double timeout = 1800;                     // seconds per file request
  std::int64_t minStallBytes = 1'048'576;    // bytes a transfer must gain per stall window; <= 0: no watchdog
  double stallWindow = 120;                  // seconds; <= 0: no watchdog
  int maxConcurrentFiles = 4;                // folder downloads; below 1 counts as 1

  static const DownloadConfig& defaults() {
    static const DownloadConfig value{};
    return value;
  }
};

struct DownloadPhase {
  enum class Kind { downloading, compiling, listing, waiting };
  Kind kind = Kind::listing;
  int completedFiles = 0;  // downloading
  int totalFiles = 0;      // downloading
  std::string modelName;   // compiling
  double waitSeconds = 0;  // waiting: the wait the hub asked for (rate limit) before going on

  static DownloadPhase downloading(int completed, int total) { return {Kind::downloading, completed, total, {}, 0}; }
  static DownloadPhase compiling(std::string name) { return {Kind::compiling, 0, 0, std::move(name), 0}; }
  static DownloadPhase listing() { return {Kind::listing, 0, 0, {}, 0}; }
  static DownloadPhase waiting(double seconds) { return {Kind::waiting, 0, 0, {}, seconds}; }
  bool operator==(const DownloadPhase&) const = default;
};

struct DownloadProgress {
  double fractionCompleted = 0;
  DownloadPhase phase;
  bool operator==(const DownloadProgress&) const = default;
};

// Called from any thread.
using ProgressHandler = std::function<void(const DownloadProgress&)>;

}  // namespace sonwick
