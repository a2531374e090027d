#pragma once
// The notes file "history.json": one compact JSON object with ISO-8601 dates. The older form, a
// bare array of notes with dates as seconds since 2001, is still read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/SyncedHistory.h"

namespace quillory::notesfile {

// <application data folder>/history.json
std::filesystem::path defaultPath();

std::string encode(const SyncedHistory& history);
std::string encode(const HistorySnapshot& history);

// The current form, else the older form (notes only: no tombstones, updatedAt the distant past);
// nullopt when the bytes are neither. Notes and tombstones that cannot be read are left out and
// counted.
std::optional<DecodedHistory> decode(std::string_view bytes);
// The same into a sink; false when the bytes are neither form (the sink may then hold part of the
// notes, to be dropped).
bool decode(std::string_view bytes, HistorySink& sink);

}  // namespace quillory::notesfile
