/*
 * Keeps running usage counters in memory and writes them to the settings store as one JSON value.
 * The constructor loads the stored snapshot or starts at zero; record() and recordRecording() then
 * change it, emit the signal and save. Requests are grouped by provider, model and kind, and
 * overall sums are computed from those groups on demand. Stored data that cannot be decoded is
 * left alone until the first save, which moves it aside before writing.
 */
#include "app/notes-model/UsageStatistics.h"

#include <cmath>

#include "app/notes-model/JsonInteger.h"
#include "platform/clock/Clock.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

// Negative and non-finite amounts add nothing.
double nonNegative(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

Json encodeTotals(const UsageTotals& totals) {
  return Json{{"attempts", totals.attempts},
              {"successes", totals.successes},
              {"submittedSeconds", totals.submittedSeconds},
              {"estimatedUSD", totals.estimatedUSD},
              {"unpricedRequests", totals.unpricedRequests}};
}

// Throws DecodeError for a missing or mistyped member, which makes decode() reject the whole
// snapshot, not just this group.
UsageTotals decodeTotals(const Json& object) {
  if (!object.is_object()) throw json::DecodeError("a group is not an object");
  UsageTotals totals;
  totals.attempts = requireInteger(object, "attempts");
  totals.successes = requireInteger(object, "successes");
  totals.submittedSeconds = json::requireNumber(object, "submittedSeconds");
  totals.estimatedUSD = json::requireNumber(object, "estimatedUSD");
  totals.unpricedRequests = requireInteger(object, "unpricedRequests");
  return totals;
}

}  // namespace

UsageTotals UsageSnapshot::totals() const {
  UsageTotals sum;
  for (const auto& [key, group] : byModel) {
    sum.attempts += group.attempts;
    sum.successes += group.successes;
    sum.submittedSeconds += group.submittedSeconds;
    sum.estimatedUSD += group.estimatedUSD;
    sum.unpricedRequests += group.unpricedRequests;
  }
  return sum;
}

std::string UsageSnapshot::encoded() const {
  Json groups = Json::object();
  for (const auto& [key, group] : byModel) groups[key] = encodeTotals(group);
  return Json{{"since", toReferenceSeconds(since)},
              {"recordings", recordings},
              {"recordedSeconds", recordedSeconds},
              {"localTranscriptions", localTranscriptions},
              {"byModel", std::move(groups)}}
      .dump();
}

std::optional<UsageSnapshot> UsageSnapshot::decode(std::string_view data) {
  const auto parsed = json::parse(data);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  // One bad member discards everything read so far, so a caller never sees partly filled counters.
  // Members not asked for here are ignored.
  try {
    UsageSnapshot snapshot;
    snapshot.since = json::requireReferenceDate(*parsed, "since");
    snapshot.recordings = requireInteger(*parsed, "recordings");
    snapshot.recordedSeconds = json::requireNumber(*parsed, "recordedSeconds");
    snapshot.localTranscriptions = requireInteger(*parsed, "localTranscriptions");
    for (const auto& [key, group] : json::requireObject(*parsed, "byModel").items()) {
      snapshot.byModel.emplace(key, decodeTotals(group));
    }
    return snapshot;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

std::string usageGroupKey(const APIRequestReport& report) {
  // This text is part of the stored map keys: changing it would make new requests count in new
  // groups beside the old ones.
  static constexpr std::string_view kSeparator = " \u00B7 ";
  std::string key = report.provider;
  key += kSeparator;
  key += report.model;
  key += kSeparator;
  key += report.transcription ? "transcription" : "cleanup";
  return key;
}

UsageStatistics::UsageStatistics(SettingsStore& defaults, const Clock& clock, QObject* parent)
    : QObject(parent), defaults_(defaults) {
  std::optional<UsageSnapshot> stored;
  if (auto data = defaults_.dataValue(kKey)) stored = UsageSnapshot::decode(*data);
  if (stored) {
    snapshot_ = std::move(*stored);
    return;
  }
  // Counters that cannot be read stay where they are until the next save keeps them aside.
  unreadable_ = defaults_.contains(kKey);
  // On a first launch there is no stored value either, but then `unreadable_` stays false and
  // nothing will be set aside.
  snapshot_.since = clock.wallNow();
}

// Changes memory only; the new counters reach the store with the next save().
void UsageStatistics::setSnapshot(UsageSnapshot snapshot) {
  snapshot_ = std::move(snapshot);
  emit snapshotChanged();
}

void UsageStatistics::record(const APIRequestReport& report) {
  // The first report of a group creates it with all counters at zero.
  UsageTotals& group = snapshot_.byModel[usageGroupKey(report)];
  group.attempts += 1;
  group.submittedSeconds += nonNegative(report.seconds);
  if (report.succeeded) {
    group.successes += 1;
    // A success with an invalid estimate, such as NaN, still counts as priced and adds 0. A failed
    // request goes to the unpriced ones even when it carries an estimate.
    if (report.estimatedUSD) {
      group.estimatedUSD += nonNegative(*report.estimatedUSD);
    } else {
      group.unpricedRequests += 1;
    }
  } else {
    group.unpricedRequests += 1;
  }
  // Listeners run before the save, so they see the new snapshot while the store still holds the
  // previous one.
  emit snapshotChanged();
  save();
}

void UsageStatistics::recordRecording(double seconds) {
  snapshot_.recordings += 1;
  snapshot_.recordedSeconds += nonNegative(seconds);
  emit snapshotChanged();
  save();
}

void UsageStatistics::save() {
  // The old value must be set aside before set() overwrites the same key. Clearing the flag limits
  // this to one save; otherwise the next one would set aside the good counters just written.
  if (unreadable_) {
    keptAside_ = defaults_.keepAside(kKey);
    unreadable_ = false;
  }
  defaults_.set(kKey, SettingsData{snapshot_.encoded()});
}

}  // namespace quillory
