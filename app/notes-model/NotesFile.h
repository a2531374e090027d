#pragma once
// The notes file "history.json": one compact JSON object with ISO-8601 dates. The older form, a
// bare array of notes with dates as seconds since 2001, is still read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/notes-model/SyncedHistory.h"

namespace quillory::notesfile {

// <application data folder>/history.json
std::filesystem::path defaultPath();

std::string encode(const SyncedHistory& history);
std::string encode(const HistorySnapshot& history);

// Encodes snapshot after snapshot, keeping each note's compact text from one to the next: notes
// are immutable and shared, so a note encoded once reads the same until a change replaces it, and
// a change of one note re-encodes only that one. Holds the notes it keeps texts of; one thread.
class NoteEncodings {
 public:
  std::string encode(const HistorySnapshot& history);

 private:
  using Cache = std::unordered_map<const Transcript*, std::pair<std::shared_ptr<const Transcript>, std::string>>;
  Cache cache_;
};

// The current form, else the older form (notes only: no tombstones, updatedAt the distant past);
// nullopt when the bytes are neither. Notes and tombstones that cannot be read are left out and
// counted.
std::optional<DecodedHistory> decode(std::string_view bytes);
// The same into a sink; false when the bytes are neither form (the sink may then hold part of the
// notes, to be dropped).
bool decode(std::string_view bytes, HistorySink& sink);

}  // namespace quillory::notesfile
