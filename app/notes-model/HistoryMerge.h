#pragma once
// The merge of two notes values: the notes of both sides, one per id, without the notes that
// either side deleted, with the tombstones of both sides, cut to an item limit.
#include <cstddef>
#include <optional>

#include "app/notes-model/SyncedHistory.h"

namespace quillory {

// The synced notes value keeps only the most recent tombstones.
inline constexpr std::size_t kSyncedTombstoneLimit = 600;

// `local` is this device's side. A note on both sides comes whole from the copy changed last
// (local on equal times), its star from the copy starred or unstarred last and its plan from
// TodoPlan::merge. `tombstoneLimit` cuts the oldest tombstones; the local notes store passes
// nullopt so that a note deleted long ago cannot come back from another device.
SyncedHistory mergeHistories(const SyncedHistory& local, const SyncedHistory& remote, std::size_t itemLimit,
                             std::optional<std::size_t> tombstoneLimit = kSyncedTombstoneLimit);

}  // namespace quillory
