#include "app/notes-window/NotesIndex.h"

#include <algorithm>
#include <map>

#include "app/i18n/Localized.h"
#include "app/notes-model/NoteSearch.h"
#include "app/notes-model/TranscriptSection.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using Result = Transcript::Delivery::Result;

int todoCount(const Transcript& note, bool doneOnly) {
  if (!note.plan) return 0;
  int count = 0;
  for (const TodoGroup& group : note.plan->groups) {
    for (const TodoItem& item : group.items) count += (!doneOnly || item.done) ? 1 : 0;
  }
  return count;
}

constexpr std::size_t kSnippetBefore = 28;
constexpr std::size_t kSnippetAfter = 80;

}  // namespace

bool NotesScope::includes(const Transcript& note) const {
  switch (kind) {
    case Kind::all: return true;
    case Kind::starred: return note.isStarred;
    case Kind::todos: return note.plan && !note.plan->isEmpty();
    case Kind::recordings: return !note.audioFiles.empty();
    case Kind::attention:
      return note.delivery && (note.delivery->result == Result::copied || note.delivery->result == Result::dropped);
    case Kind::app: return note.delivery && note.delivery->appName == appName;
  }
  return false;
}

std::string NotesScope::title() const {
  switch (kind) {
    case Kind::all: return localized("All notes");
    case Kind::starred: return localized("Starred");
    case Kind::todos: return localized("To-dos");
    case Kind::recordings: return localized("Recordings");
    case Kind::attention: return localized("Needs attention");
    case Kind::app: return appName;
  }
  return {};
}

NoteListItem::NoteListItem(const Transcript& note, std::optional<std::string> snippet)
    : id(note.id),
      title(note.title()),
      appName(note.delivery ? std::optional(note.delivery->appName) : std::nullopt),
      bundleID(note.delivery ? note.delivery->bundleID : std::nullopt),
      duration(note.durationText()),
      createdAt(note.createdAt),
      isStarred(note.isStarred),
      delivery(note.delivery ? std::optional(note.delivery->result) : std::nullopt),
      style(note.actionLabel()),
      todosDone(todoCount(note, true)),
      todosTotal(todoCount(note, false)),
      snippet(std::move(snippet)) {}

namespace {

// The excerpt around the first match of `term` in `folded`, the search folding of `text` whose
// bytes came from `from` (as foldedForSearch gives them).
std::optional<std::string> excerptAround(std::string_view text, const std::string& folded,
                                         const std::vector<std::size_t>& from, std::string_view term) {
  const std::size_t at = term.empty() ? std::string::npos : folded.find(term);
  if (at == std::string::npos) return std::nullopt;
  std::string flat(text);
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  const std::size_t matchStart = from[at];
  const std::size_t matchEnd = from[at + term.size()];

  const std::vector<std::size_t> bounds = text::graphemeBoundaries(flat);
  // The character holding the match's start, and the first boundary at or after its end.
  const auto startIndex =
      static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), matchStart) - bounds.begin()) - 1;
  const auto endIndex = static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), matchEnd) - bounds.begin());
  const std::size_t first = startIndex > kSnippetBefore ? startIndex - kSnippetBefore : 0;
  const std::size_t last = std::min(endIndex + kSnippetAfter, bounds.size() - 1);
  std::string excerpt = text::trimmed(std::string_view(flat).substr(bounds[first], bounds[last] - bounds[first]));
  if (first > 0) excerpt.insert(0, "\u2026");
  return excerpt;
}

}  // namespace

std::optional<std::string> searchSnippet(std::string_view text, std::string_view term) {
  // A line feed folds to itself, so the folding of the text serves its flattened form too.
  std::vector<std::size_t> from;
  const std::string folded = text::foldedForSearch(text, from);
  return excerptAround(text, folded, from, term);
}

std::vector<NoteDayGroup> buildDays(const std::vector<const Transcript*>& notes, const NotesScope& scope,
                                    std::string_view query, const std::unordered_set<Uuid>& hidden,
                                    const Calendar& calendar, Date now) {
  const std::vector<std::string> terms = searchTerms(query);
  std::vector<const Transcript*> sorted = notes;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Transcript* a, const Transcript* b) { return a->createdAt > b->createdAt; });

  std::vector<NoteDayGroup> days;
  std::optional<Date> currentDay;
  Date currentDayEnd;
  std::vector<NoteListItem> rows;
  std::vector<std::size_t> from;
  auto closeDay = [&] {
    if (currentDay && !rows.empty()) {
      days.push_back(NoteDayGroup{*currentDay, TranscriptSection::dayTitle(*currentDay, calendar, now), std::move(rows)});
    }
    rows.clear();
  };
  for (const Transcript* note : sorted) {
    if (!hidden.empty() && hidden.contains(note->id)) continue;
    if (!scope.includes(*note)) continue;
    std::optional<std::string> snippet;
    if (!terms.empty()) {
      const std::string title = text::foldedForSearch(note->title());
      const std::string body = text::foldedForSearch(note->text, from);
      const bool matches = std::all_of(terms.begin(), terms.end(), [&](const std::string& term) {
        return title.find(term) != std::string::npos || body.find(term) != std::string::npos;
      });
      if (!matches) continue;
      const auto missing = std::find_if(terms.begin(), terms.end(),
                                        [&](const std::string& term) { return title.find(term) == std::string::npos; });
      if (missing != terms.end()) snippet = excerptAround(note->text, body, from, *missing);
    }
    // Notes come newest first: most fall into the day already open, known without the calendar.
    if (!currentDay || note->createdAt < *currentDay || note->createdAt >= currentDayEnd) {
      const Date day = calendar.startOfDay(note->createdAt);
      if (day != currentDay) {
        closeDay();
        currentDay = day;
        currentDayEnd = calendar.addingDays(day, 1).value_or(day);
      }
    }
    rows.emplace_back(*note, std::move(snippet));
  }
  closeDay();
  return days;
}

ScopeCounts scopeCounts(const std::vector<const Transcript*>& notes) {
  ScopeCounts counts{};
  for (std::size_t i = 0; i < NotesScope::kFixed.size(); ++i) {
    const NotesScope scope{NotesScope::kFixed[i], {}};
    counts[i] = static_cast<int>(std::count_if(notes.begin(), notes.end(), [&](const Transcript* n) { return scope.includes(*n); }));
  }
  return counts;
}

std::vector<AppNoteCount> topApps(const std::vector<const Transcript*>& notes, std::size_t limit) {
  std::map<std::string, AppNoteCount> byName;
  for (const Transcript* note : notes) {
    if (!note->delivery) continue;
    auto [entry, inserted] = byName.try_emplace(note->delivery->appName,
                                                AppNoteCount{note->delivery->appName, note->delivery->bundleID, 0});
    ++entry->second.count;
  }
  std::vector<AppNoteCount> apps;
  apps.reserve(byName.size());
  for (auto& [name, app] : byName) apps.push_back(std::move(app));
  // Names compare as canonically normalised text, byte by byte in UTF-8 (code point order).
  std::stable_sort(apps.begin(), apps.end(), [](const AppNoteCount& a, const AppNoteCount& b) {
    if (a.count != b.count) return a.count > b.count;
    return text::nfc(a.name) < text::nfc(b.name);
  });
  if (apps.size() > limit) apps.resize(limit);
  return apps;
}

}  // namespace quillory
