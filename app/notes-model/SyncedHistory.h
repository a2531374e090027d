#pragma once
// All notes with their tombstones: the content of the notes file and of the synced notes value.
#include <functional>
#include <limits>
#include <memory>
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

// The notes of a store at one moment, immutable and shared between the store, its writer and sync
// without copying: a change makes a new list of pointers, never a copy of the notes.
struct HistorySnapshot {
  using Notes = std::vector<std::shared_ptr<const Transcript>>;
  std::shared_ptr<const Notes> items = std::make_shared<const Notes>();
  std::shared_ptr<const std::vector<Uuid>> deleted = std::make_shared<const std::vector<Uuid>>();
  Date updatedAt = distantPast();

  static HistorySnapshot from(SyncedHistory history);
  // The first `limit` notes as values, with every tombstone.
  SyncedHistory copy(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
};

// A notes value as read: the records (notes and tombstones) that could not be read are left out
// and counted, so that one damaged note does not cost the others.
struct DecodedHistory {
  SyncedHistory history;
  std::size_t unreadableRecords = 0;
};

// Where a decoder puts what it read: each note as it is read, then the tombstones and the time.
struct HistorySink {
  std::function<void(Transcript&&)> note;
  std::vector<Uuid> deleted;
  Date updatedAt = distantPast();
  std::size_t unreadableRecords = 0;
};

// Streams the object form {"items", "deleted", "updatedAt"} (all three required) straight into the
// records. false when the text is no JSON (or nests too deep), is not that object, or an array or
// "updatedAt" itself cannot be read; the sink may then hold part of the notes.
bool decodeHistory(std::string_view text, DateForm form, HistorySink& sink);
// The older form, a bare array of notes; false as above.
bool decodeNoteArray(std::string_view text, DateForm form, HistorySink& sink);
// decodeHistory into values.
std::optional<DecodedHistory> decodeHistory(std::string_view text, DateForm form);

}  // namespace quillory
