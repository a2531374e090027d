#pragma once
// All notes with their tombstones: the content of the notes file and of the synced notes value.
#include <optional>
#include <string_view>
#include <vector>

#include "app/notes-model/Transcript.h"

namespace quillory {

struct SyncedHistory {
  std::vector<Transcript> items;  // newest first
  std::vector<Uuid> deleted;      // ids of deleted notes, in the order recorded
  Date updatedAt = distantPast();

  bool operator==(const SyncedHistory&) const = default;

  nlohmann::json toJson(DateForm form) const;
};

// A notes value as read: the records (notes and tombstones) that could not be read are left out
// and counted, so that one damaged note does not cost the others.
struct DecodedHistory {
  SyncedHistory history;
  std::size_t unreadableRecords = 0;
};

// Streams the object form {"items", "deleted", "updatedAt"} (all three required) straight into the
// records. nullopt when the text is no JSON (or nests too deep), is not that object, or an array or
// "updatedAt" itself cannot be read.
std::optional<DecodedHistory> decodeHistory(std::string_view text, DateForm form);
// The older form, a bare array of notes; nullopt as above.
std::optional<DecodedHistory> decodeNoteArray(std::string_view text, DateForm form);

}  // namespace quillory
