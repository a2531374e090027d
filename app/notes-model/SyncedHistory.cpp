#include "app/notes-model/SyncedHistory.h"

#include "platform/json/Json.h"

namespace quillory {

json::Json SyncedHistory::toJson(DateForm form) const {
  json::Json notes = json::Json::array();
  for (const auto& note : items) notes.push_back(note.toJson(form));
  json::Json tombstones = json::Json::array();
  for (const auto& id : deleted) tombstones.push_back(id.string());
  return json::Json{{"items", std::move(notes)}, {"deleted", std::move(tombstones)}, {"updatedAt", encodeDate(updatedAt, form)}};
}

SyncedHistory SyncedHistory::fromJson(const json::Json& value, DateForm form) {
  if (!value.is_object()) throw json::DecodeError("a notes value must be an object");
  SyncedHistory history;
  const auto& notes = json::requireArray(value, "items");
  history.items.reserve(notes.size());
  for (const auto& note : notes) history.items.push_back(Transcript::fromJson(note, form));
  for (const auto& id : json::requireArray(value, "deleted")) {
    if (!id.is_string()) throw json::DecodeError("a tombstone must be a UUID text");
    auto parsed = Uuid::parse(id.get_ref<const std::string&>());
    if (!parsed) throw json::DecodeError("a tombstone is not a UUID");
    history.deleted.push_back(*parsed);
  }
  history.updatedAt = requireDate(value, "updatedAt", form);
  return history;
}

}  // namespace quillory
