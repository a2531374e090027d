/*
 * Keeps a capped history of requests in memory and writes the whole list back to the settings as
 * JSON after each change. Construction loads the stored list; record and clear change it, announce
 * it and then save. A stored value that could not be read is remembered by a flag, so that the
 * first save moves it aside before overwriting it.
 */
#include "app/notes-model/RequestLog.h"

#include "platform/defaults/SettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {

using json::Json;

std::string RequestLog::encode(const std::vector<Entry>& entries) {
  Json array = Json::array();
  for (const Entry& entry : entries) {
    Json object{{"id", entry.id.string()},
                {"date", toReferenceSeconds(entry.date)},
                {"provider", entry.provider},
                {"model", entry.model},
                {"succeeded", entry.succeeded}};
    // Left out rather than written as null when there is no audio length.
    if (entry.audioSeconds) object["audioSeconds"] = *entry.audioSeconds;
    array.push_back(std::move(object));
  }
  return array.dump();
}

std::optional<std::vector<RequestLog::Entry>> RequestLog::decode(std::string_view data) {
  const auto parsed = json::parse(data);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  try {
    std::vector<Entry> entries;
    for (const Json& object : *parsed) {
      // One bad entry rejects the whole list; nothing is salvaged from the others.
      if (!object.is_object()) return std::nullopt;
      Entry entry;
      entry.id = json::requireUuid(object, "id");
      entry.date = json::requireReferenceDate(object, "date");
      entry.provider = json::requireString(object, "provider");
      entry.model = json::requireString(object, "model");
      entry.audioSeconds = json::optionalNumber(object, "audioSeconds");
      entry.succeeded = json::requireBool(object, "succeeded");
      entries.push_back(std::move(entry));
    }
    return entries;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

RequestLog::RequestLog(SettingsStore& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults) {
  std::optional<std::vector<Entry>> stored;
  if (auto data = defaults_.dataValue(kKey)) stored = decode(*data);
  if (stored) {
    entries_ = std::move(*stored);
  } else {
    // A list that cannot be read stays where it is until the next save keeps it aside.
    unreadable_ = defaults_.contains(kKey);
  }
}

void RequestLog::record(const APIRequestReport& report, Date date) {
  Entry entry;
  entry.id = Uuid::random();
  entry.date = date;
  entry.provider = report.provider;
  entry.model = report.model;
  if (report.transcription) entry.audioSeconds = report.seconds;
  entry.succeeded = report.succeeded;
  entries_.insert(entries_.begin(), std::move(entry));
  // With 50 entries the insertion makes 51 and the oldest, at the end, goes. A longer stored list
  // is cut only here, not on loading.
  if (entries_.size() > kLimit) entries_.resize(kLimit);
  // Emitted before saving, so directly connected slots run while the settings still hold the
  // previous list.
  emit entriesChanged();
  save();
}

void RequestLog::clear() {
  entries_.clear();
  emit entriesChanged();
  save();
}

void RequestLog::save() {
  if (unreadable_) {
    // Has to come before set, which replaces the value under the same key; the flag is then
    // cleared so that later saves skip this.
    keptAside_ = defaults_.keepAside(kKey);
    unreadable_ = false;
  }
  defaults_.set(kKey, SettingsData{encode(entries_)});
}

}  // namespace quillory
