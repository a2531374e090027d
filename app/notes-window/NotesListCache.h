#pragma once
// The notes window's list, made again at every change of the notes, the scope or the search, at
// every keystroke of a search: what each note gives the list (its row, its title and text folded
// for search) is kept between rebuilds while the note stays in the store's snapshot, and a search
// whose terms only grew searches the notes the last one found instead of every note. A found
// row's excerpt is made when it is first read (NoteSnippet). The calendar the days are grouped in
// is made once. Rebuilds may come from any thread, one at a time.
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/notes-model/SyncedHistory.h"
#include "app/notes-window/NotesIndex.h"

namespace quillory {

class NotesListCache {
 public:
  explicit NotesListCache(Calendar calendar) : calendar_(std::move(calendar)) {}

  // What buildDays gives for these notes, leaving out `hidden`.
  std::vector<NoteDayGroup> days(const std::shared_ptr<const HistorySnapshot::Notes>& notes, const NotesScope& scope,
                                 std::string_view query, const std::unordered_set<Uuid>& hidden, Date now);

  // The scope counts and the top applications of these notes but `hidden`, as scopeCounts and
  // topApps give them; kept while the notes and the hidden ones stay.
  struct Totals {
    ScopeCounts counts{};
    std::vector<AppNoteCount> apps;
  };
  Totals totals(const std::shared_ptr<const HistorySnapshot::Notes>& notes, const std::unordered_set<Uuid>& hidden,
                std::size_t appLimit);

 private:
  struct Entry {
    std::shared_ptr<const Transcript> note;  // keeps the key alive
    NoteListItem row;                        // without a snippet
    std::shared_ptr<const NoteSearchText> search;  // made at the note's first search
  };
  struct Search {
    NotesScope scope;
    std::unordered_set<Uuid> hidden;
    std::vector<std::string> terms;
    std::vector<Entry*> found;  // newest first
  };

  void take(const std::shared_ptr<const HistorySnapshot::Notes>& notes);
  bool narrows(const NotesScope& scope, const std::unordered_set<Uuid>& hidden,
               const std::vector<std::string>& terms) const;

  std::mutex mutex_;
  Calendar calendar_;
  std::shared_ptr<const HistorySnapshot::Notes> notes_;  // the snapshot the entries are of
  std::unordered_map<const Transcript*, std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> newestFirst_;
  std::optional<Search> last_;  // the last search over `notes_`
  struct KeptTotals {
    std::unordered_set<Uuid> hidden;
    std::size_t appLimit = 0;
    Totals totals;
  };
  std::optional<KeptTotals> totals_;  // over `notes_`
};

}  // namespace quillory
