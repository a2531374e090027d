/*
 * Builds the list of notes by day and the totals from a snapshot, doing again only what a change
 * of input made stale. Both public calls lock the mutex and then let take bring the entries in
 * line with the snapshot, so the code after it reads current entries. A search leaves its finds in
 * last_, where the next call may start from them; totals keeps one result with the inputs it was
 * made from.
 */
#include "app/notes-window/NotesListCache.h"

#include <algorithm>

#include "app/notes-model/NoteSearch.h"

namespace quillory {

void NotesListCache::take(const std::shared_ptr<const HistorySnapshot::Notes>& notes) {
  // Compares pointers, not contents: an equal list in another object is taken as a new snapshot.
  if (notes == notes_) return;
  // A snapshot shares the notes that did not change with the one before: those keep their entry.
  std::unordered_map<const Transcript*, std::unique_ptr<Entry>> entries;
  entries.reserve(notes->size());
  for (const auto& note : *notes) {
    auto kept = entries_.find(note.get());
    if (kept != entries_.end()) {
      // Moving the unique_ptr leaves the Entry at its address and keeps its folded search text.
      entries.emplace(note.get(), std::move(kept->second));
    } else {
      entries.emplace(note.get(), std::make_unique<Entry>(Entry{note, NoteListItem(*note, std::nullopt), nullptr}));
    }
  }
  // Entries of notes that left the snapshot die here. newestFirst_ and last_ hold plain pointers
  // to entries, so both are renewed below before they are read.
  entries_ = std::move(entries);
  newestFirst_.clear();
  newestFirst_.reserve(notes->size());
  for (const auto& note : *notes) newestFirst_.push_back(entries_.at(note.get()).get());
  // Stable, so notes with the same creation time stay in snapshot order.
  std::stable_sort(newestFirst_.begin(), newestFirst_.end(),
                   [](const Entry* a, const Entry* b) { return a->note->createdAt > b->note->createdAt; });
  notes_ = notes;
  last_.reset();
  totals_.reset();
}

NotesListCache::Totals NotesListCache::totals(const std::shared_ptr<const HistorySnapshot::Notes>& notes,
                                              const std::unordered_set<Uuid>& hidden, std::size_t appLimit) {
  const std::lock_guard lock(mutex_);
  take(notes);
  if (!totals_ || totals_->hidden != hidden || totals_->appLimit != appLimit) {
    std::vector<const Transcript*> listed;
    listed.reserve(notes->size());
    for (const auto& note : *notes) {
      if (!hidden.contains(note->id)) listed.push_back(note.get());
    }
    totals_ = KeptTotals{hidden, appLimit, Totals{scopeCounts(listed), topApps(listed, appLimit)}};
  }
  return totals_->totals;
}

// A note holding every new term holds every old one when each old term is part of a new one.
bool NotesListCache::narrows(const NotesScope& scope, const std::unordered_set<Uuid>& hidden,
                             const std::vector<std::string>& terms) const {
  if (!last_ || !(last_->scope == scope) || last_->hidden != hidden) return false;
  // After "bu", "bu anna" narrows; after "bu anna", "bu ann" does not, since no new term contains
  // "anna".
  return std::all_of(last_->terms.begin(), last_->terms.end(), [&](const std::string& old) {
    return std::any_of(terms.begin(), terms.end(), [&](const std::string& term) { return term.find(old) != std::string::npos; });
  });
}

std::vector<NoteDayGroup> NotesListCache::days(const std::shared_ptr<const HistorySnapshot::Notes>& notes,
                                               const NotesScope& scope, std::string_view query,
                                               const std::unordered_set<Uuid>& hidden, Date now) {
  const std::lock_guard lock(mutex_);
  take(notes);
  const auto shared = std::make_shared<const std::vector<std::string>>(searchTerms(query));
  const std::vector<std::string>& terms = *shared;
  const bool narrowing = !terms.empty() && narrows(scope, hidden, terms);
  // The move empties last_->found; last_ is replaced before this call returns.
  std::vector<Entry*> candidates = narrowing ? std::move(last_->found) : newestFirst_;
  std::vector<Entry*> found;
  std::vector<NoteListItem> rows;
  for (Entry* entry : candidates) {
    const Transcript& note = *entry->note;
    if (!hidden.empty() && hidden.contains(note.id)) continue;
    if (!scope.includes(note)) continue;
    // A copy, so that this query's snippet stays out of the kept entry.
    NoteListItem row = entry->row;
    if (!terms.empty()) {
      if (!entry->search) entry->search = std::make_shared<const NoteSearchText>(note);
      if (!entry->search->matches(terms)) continue;
      row.snippet = NoteSnippet(entry->note, entry->search, shared);
      found.push_back(entry);
    }
    rows.push_back(std::move(row));
  }
  if (terms.empty()) {
    // With no terms there are no finds to narrow, so the next search starts from every note.
    last_.reset();
  } else {
    last_ = Search{scope, hidden, terms, std::move(found)};
  }
  return groupByDay(std::move(rows), calendar_, now);
}

}  // namespace quillory
