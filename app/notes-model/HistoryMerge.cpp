/*
 * Merges two histories into one. The tombstones of both sides are collected first, because they
 * decide which notes are skipped; the remaining notes are then walked from newest to oldest, and a
 * second copy of an id is folded into the first. The limits are applied only at the end, so they
 * do not affect which copies meet.
 */
#include "app/notes-model/HistoryMerge.h"

#include "platform/json/Json.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quillory {

SyncedHistory mergeHistories(const SyncedHistory& local, const SyncedHistory& remote, std::size_t itemLimit,
                             std::optional<std::size_t> tombstoneLimit) {
  std::unordered_set<Uuid> gone(local.deleted.begin(), local.deleted.end());
  std::vector<Uuid> tombstones = local.deleted;
  for (const auto& id : remote.deleted) {
    // insert reports true only for an id not seen before, so one deleted on both sides is listed
    // once.
    if (gone.insert(id).second) tombstones.push_back(id);
  }

  std::vector<const Transcript*> candidates;
  candidates.reserve(local.items.size() + remote.items.size());
  for (const auto& note : local.items) candidates.push_back(&note);
  for (const auto& note : remote.items) candidates.push_back(&note);
  // The sort must be stable: local notes were added first, so with equal creation times the local
  // copy becomes `existing` and wins the ties below.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Transcript* a, const Transcript* b) { return a->createdAt > b->createdAt; });

  std::vector<Transcript> merged;
  merged.reserve(candidates.size());
  std::unordered_map<Uuid, std::size_t> position;
  for (const Transcript* incoming : candidates) {
    if (gone.count(incoming->id) != 0) continue;
    // The map holds each note's index in `merged`; for a known id try_emplace leaves the stored
    // index unchanged.
    auto [found, isNew] = position.try_emplace(incoming->id, merged.size());
    if (isNew) {
      merged.push_back(*incoming);
      continue;
    }
    Transcript& existing = merged[found->second];
    auto plan = TodoPlan::merge(existing.plan, incoming->plan);
    // A copy without a star time counts as the oldest possible, and on equal times the existing
    // star stays.
    const Date existingStar = existing.starredAt.value_or(distantPast());
    const Date incomingStar = incoming->starredAt.value_or(distantPast());
    const bool incomingStarWins = incomingStar > existingStar;
    const bool starred = incomingStarWins ? incoming->isStarred : existing.isStarred;
    const auto starredAt = incomingStarWins ? incoming->starredAt : existing.starredAt;
    // This replaces the whole note, so plan and star are worked out before it and put back after
    // it. If the existing copy was updated at 10 and starred at 5, and the incoming one updated at
    // 20 and starred at 3, the text comes from the incoming copy and the star from the existing
    // one.
    if (incoming->updatedAt > existing.updatedAt) existing = *incoming;
    existing.plan = std::move(plan);
    existing.isStarred = starred;
    existing.starredAt = starredAt;
  }

  if (tombstoneLimit && tombstones.size() > *tombstoneLimit) {
    // Drops from the front: with a limit of 600 and 650 tombstones, the first 50 go. They have
    // already kept their notes out of this merge.
    tombstones.erase(tombstones.begin(), tombstones.end() - static_cast<std::ptrdiff_t>(*tombstoneLimit));
  }
  // The notes are ordered newest first, so the cut removes those created earliest.
  if (merged.size() > itemLimit) merged.resize(itemLimit);

  SyncedHistory result;
  result.items = std::move(merged);
  result.deleted = std::move(tombstones);
  result.updatedAt = std::max(local.updatedAt, remote.updatedAt);
  return result;
}

}  // namespace quillory
