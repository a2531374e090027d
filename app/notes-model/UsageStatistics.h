#pragma once
// Counters of recordings, on-device transcriptions and cloud requests, kept on this device only
// (settings key "usageStatistics", never synced). Main thread only.
#include <QObject>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/APIRequestReport.h"
#include "platform/json/Dates.h"

namespace quillory {

class Clock;
class SettingsStore;

struct UsageTotals {
  std::int64_t attempts = 0;
  std::int64_t successes = 0;
  double submittedSeconds = 0;
  double estimatedUSD = 0;
  std::int64_t unpricedRequests = 0;
  bool operator==(const UsageTotals&) const = default;
};

struct UsageSnapshot {
  Date since;
  std::int64_t recordings = 0;
  double recordedSeconds = 0;
  std::int64_t localTranscriptions = 0;
  std::map<std::string, UsageTotals> byModel;  // by group key

  // The sum of every group.
  UsageTotals totals() const;
  bool operator==(const UsageSnapshot&) const = default;

  // The stored JSON: dates as seconds since 2001-01-01. Decoding gives nullopt when a member is
  // missing or of the wrong type.
  std::string encoded() const;
  static std::optional<UsageSnapshot> decode(std::string_view data);
};

// "<provider> · <model> · transcription" or "... · cleanup".
std::string usageGroupKey(const APIRequestReport& report);

class UsageStatistics final : public QObject {
  Q_OBJECT
 public:
  static constexpr std::string_view kKey = "usageStatistics";

  // Reads the stored counters. When they cannot be decoded, counting starts afresh from now; the
  // stored value stays until the next save, which first keeps it aside (SettingsStore::keepAside).
  UsageStatistics(SettingsStore& defaults, const Clock& clock, QObject* parent = nullptr);

  const UsageSnapshot& snapshot() const { return snapshot_; }
  // Replaces the counters (the owner raises localTranscriptions this way), then call save().
  void setSnapshot(UsageSnapshot snapshot);
  // The settings key under which unreadable stored counters were kept, if that happened.
  const std::optional<std::string>& keptAsideKey() const { return keptAside_; }

  void record(const APIRequestReport& report);
  void recordRecording(double seconds);
  void save();

 signals:
  void snapshotChanged();

 private:
  SettingsStore& defaults_;
  UsageSnapshot snapshot_;
  bool unreadable_ = false;
  std::optional<std::string> keptAside_;
};

}  // namespace quillory
