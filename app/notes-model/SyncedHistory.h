#pragma once
// All notes with their tombstones: the content of the notes file and of the synced notes value.
#include <vector>

#include "app/notes-model/Transcript.h"

namespace quillory {

struct SyncedHistory {
  std::vector<Transcript> items;  // newest first
  std::vector<Uuid> deleted;      // ids of deleted notes, in the order recorded
  Date updatedAt = distantPast();

  bool operator==(const SyncedHistory&) const = default;

  nlohmann::json toJson(DateForm form) const;
  // All three members are required; one note that fails to decode fails the whole value.
  static SyncedHistory fromJson(const nlohmann::json& value, DateForm form);
};

}  // namespace quillory
