/*
 * Turns stored notes into what the window lists. `buildDays` sorts pointers to the notes, drops
 * those that are hidden, out of scope or lacking a search term, makes a row of each one left and
 * hands the rows to `groupByDay`, which relies on that order. Search runs on folded text, and the
 * folding's offsets lead a match back to the original bytes its excerpt is cut from. A row is
 * given its excerpt, or makes it on first read from shared folded text. The counts per scope and
 * per application take no query.
 */
#include "app/notes-window/NotesIndex.h"

#include <algorithm>
#include <map>

#include "app/i18n/Localized.h"
#include "app/notes-model/NoteSearch.h"
#include "app/notes-model/TranscriptSection.h"
#include "app/notes-model/ShownApplication.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using Result = Transcript::Delivery::Result;

// A row asks twice, for the done items and for all: a plan with one of two items done gives 1 and
// 2. Groups without items add nothing.
int todoCount(const Transcript& note, bool doneOnly) {
  if (!note.plan) return 0;
  int count = 0;
  for (const TodoGroup& group : note.plan->groups) {
    for (const TodoItem& item : group.items) count += (!doneOnly || item.done) ? 1 : 0;
  }
  return count;
}

// Counted in bytes for ASCII text and in graphemes otherwise, outwards from the two ends of the
// match, so the match's own length comes on top.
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
    // Compares the shown name, not the one stored in the delivery, so it agrees with the names in
    // `NoteListItem::appName` and `topApps`.
    case Kind::app: return note.delivery && shownApplication(*note.delivery).name == appName;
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
      appName(note.delivery ? std::optional(shownApplication(*note.delivery).name) : std::nullopt),
      bundleID(note.delivery ? shownApplication(*note.delivery).identifier : std::nullopt),
      duration(note.durationText()),
      createdAt(note.createdAt),
      isStarred(note.isStarred),
      delivery(note.delivery ? std::optional(note.delivery->result) : std::nullopt),
      style(note.actionLabel()),
      todosDone(todoCount(note, true)),
      todosTotal(todoCount(note, false)),
      snippet(std::move(snippet)) {}

// Differs from == in the excerpt alone, where == would call `text()` on both sides. A field added
// to the row must be added here by hand; the defaulted == picks it up by itself.
bool NoteListItem::sameAs(const NoteListItem& other) const {
  return id == other.id && title == other.title && appName == other.appName && bundleID == other.bundleID &&
         duration == other.duration && createdAt == other.createdAt && isStarred == other.isStarred &&
         delivery == other.delivery && style == other.style && todosDone == other.todosDone &&
         todosTotal == other.todosTotal && snippet.sameAs(other.snippet);
}

// Setting `made_` to false, against its default of true, is what sends the first `text()` to the
// folded text. That call follows all three pointers unchecked, so none may be null.
NoteSnippet::NoteSnippet(std::shared_ptr<const Transcript> note, std::shared_ptr<const NoteSearchText> search,
                         std::shared_ptr<const std::vector<std::string>> terms)
    : note_(std::move(note)), search_(std::move(search)), terms_(std::move(terms)), made_(false) {}

const std::optional<std::string>& NoteSnippet::text() const {
  if (!made_) {
    text_ = search_->snippet(note_->text, *terms_);
    // Set even when the result is none, so a search without an excerpt is not repeated at the next
    // read.
    made_ = true;
  }
  return text_;
}

bool NoteSnippet::sameAs(const NoteSnippet& other) const {
  // A given excerpt and one still tied to folded text count as different, even if their words are
  // equal. Folded texts are compared by pointer, so two foldings of one note differ as well.
  if (search_ || other.search_) {
    return search_ == other.search_ && (terms_ == other.terms_ || (terms_ && other.terms_ && *terms_ == *other.terms_));
  }
  return text_ == other.text_;
}

namespace {

// The excerpt of `text` from byte `first` to `last`, line feeds as spaces.
std::string excerptOf(std::string_view text, std::size_t first, std::size_t last) {
  std::string flat(text.substr(first, last - first));
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  std::string excerpt = text::trimmed(flat);
  // Added after trimming, so the mark stands right against the first word. Text left out at the
  // end gets no mark.
  if (first > 0) excerpt.insert(0, "\u2026");
  return excerpt;
}

// The excerpt around the first match of `term` in `folded`, the search folding of `text` whose
// bytes came from `from` (as foldedForSearch gives them; empty: byte k from byte k). In ASCII
// text every byte is a character once line feeds read as spaces, and the excerpt is cut by bytes.
template <typename Offset>
std::optional<std::string> excerptAround(std::string_view text, const std::string& folded,
                                         const std::vector<Offset>& from, std::string_view term, bool ascii) {
  const std::size_t at = term.empty() ? std::string::npos : folded.find(term);
  if (at == std::string::npos) return std::nullopt;
  const auto source = [&](std::size_t k) { return from.empty() ? k : static_cast<std::size_t>(from[k]); };
  const std::size_t matchStart = source(at);
  // For a match at the very end this reads the entry one past the last folded byte, so a `from`
  // that is not empty must have one.
  const std::size_t matchEnd = source(at + term.size());
  if (ascii) {
    return excerptOf(text, matchStart > kSnippetBefore ? matchStart - kSnippetBefore : 0,
                     std::min(matchEnd + kSnippetAfter, text.size()));
  }
  // With line feeds replaced first, a carriage return and line feed count as two characters, as in
  // the ASCII branch. One byte replaces one byte, so offsets into `flat` hold for `text` too.
  std::string flat(text);
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  // Only the characters up to the excerpt's end are needed.
  const std::vector<std::size_t> bounds = text::graphemeBoundaries(flat, matchEnd, kSnippetAfter);
  // The character holding the match's start, and the first boundary at or after its end.
  const auto startIndex =
      static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), matchStart) - bounds.begin()) - 1;
  // A match that ends inside a character is widened to that character's end, so the excerpt is cut
  // at boundaries only.
  const auto endIndex = static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), matchEnd) - bounds.begin());
  const std::size_t first = startIndex > kSnippetBefore ? startIndex - kSnippetBefore : 0;
  const std::size_t last = std::min(endIndex + kSnippetAfter, bounds.size() - 1);
  return excerptOf(text, bounds[first], bounds[last]);
}

}  // namespace

std::optional<std::string> searchSnippet(std::string_view text, std::string_view term) {
  // A line feed folds to itself, so the folding of the text serves its flattened form too.
  std::vector<std::size_t> from;
  const std::string folded = text::foldedForSearch(text, from);
  return excerptAround(text, folded, from, term, false);
}

NoteSearchText::NoteSearchText(const Transcript& note) : title(text::foldedForSearch(note.title())) {
  std::vector<std::size_t> offsets;
  body = text::foldedForSearch(note.text, offsets);
  bool identity = true;
  // One letter that changes length shifts the rest: in "Café x" the é shrinks from two bytes to
  // one, so the space, folded byte 4, came from byte 5 and the table must be kept.
  for (std::size_t k = 0; k < offsets.size() && identity; ++k) identity = offsets[k] == k;
  if (!identity) from.assign(offsets.begin(), offsets.end());
  ascii = std::all_of(note.text.begin(), note.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool NoteSearchText::matches(const std::vector<std::string>& terms) const {
  return std::all_of(terms.begin(), terms.end(), [&](const std::string& term) {
    return title.find(term) != std::string::npos || body.find(term) != std::string::npos;
  });
}

std::optional<std::string> NoteSearchText::snippet(std::string_view text, const std::vector<std::string>& terms) const {
  // Terms are tried in query order. With the title "Café plans" and the terms "cafe" and "bar",
  // the excerpt of "Barn door and more" is cut around "bar".
  const auto missing =
      std::find_if(terms.begin(), terms.end(), [&](const std::string& term) { return title.find(term) == std::string::npos; });
  if (missing == terms.end()) return std::nullopt;
  return excerptAround(text, body, from, *missing, ascii);
}

// The rows of a day must lie next to each other: a day met again after another would get a second
// group.
std::vector<NoteDayGroup> groupByDay(std::vector<NoteListItem> rows, const Calendar& calendar, Date now) {
  // Where each day starts among the rows, then each day's rows moved once into a list of its size.
  struct Start {
    Date day;
    std::size_t row;
  };
  std::vector<Start> starts;
  // Rows come newest first: most fall into the day already open, known without the calendar.
  Date dayEnd;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Date created = rows[i].createdAt;
    if (starts.empty() || created < starts.back().day || created >= dayEnd) {
      const Date day = calendar.startOfDay(created);
      if (starts.empty() || day != starts.back().day) {
        starts.push_back({day, i});
        // Adds a calendar day, not 24 hours, since a day can last 25 when summer time ends. If
        // there is no next day, `dayEnd` equals the day's start: the calendar is then asked for
        // each row, and the comparison of days above still keeps them in one group.
        dayEnd = calendar.addingDays(day, 1).value_or(day);
      }
    }
  }
  std::vector<NoteDayGroup> days;
  days.reserve(starts.size());
  for (std::size_t d = 0; d < starts.size(); ++d) {
    const std::size_t end = d + 1 < starts.size() ? starts[d + 1].row : rows.size();
    NoteDayGroup& group = days.emplace_back(NoteDayGroup{starts[d].day, TranscriptSection::dayTitle(starts[d].day, calendar, now), {}});
    group.items.reserve(end - starts[d].row);
    for (std::size_t i = starts[d].row; i < end; ++i) group.items.push_back(std::move(rows[i]));
  }
  return days;
}

std::vector<NoteDayGroup> buildDays(const std::vector<const Transcript*>& notes, const NotesScope& scope,
                                    std::string_view query, const std::unordered_set<Uuid>& hidden,
                                    const Calendar& calendar, Date now) {
  const std::vector<std::string> terms = searchTerms(query);
  std::vector<const Transcript*> sorted = notes;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Transcript* a, const Transcript* b) { return a->createdAt > b->createdAt; });
  std::vector<NoteListItem> rows;
  for (const Transcript* note : sorted) {
    // The cheap tests come first, because the search below folds the whole text of a note.
    if (!hidden.empty() && hidden.contains(note->id)) continue;
    if (!scope.includes(*note)) continue;
    std::optional<std::string> snippet;
    if (!terms.empty()) {
      const NoteSearchText search(*note);
      if (!search.matches(terms)) continue;
      snippet = search.snippet(note->text, terms);
    }
    rows.emplace_back(*note, std::move(snippet));
  }
  return groupByDay(std::move(rows), calendar, now);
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
    ShownApplication shown = shownApplication(*note->delivery);
    // An entry already there stays as it is, so the identifier is that of the first note in the
    // order of `notes`, whatever the dates.
    auto [entry, inserted] = byName.try_emplace(shown.name, AppNoteCount{shown.name, std::move(shown.identifier), 0});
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
  // The check keeps `resize` from filling a short list up with empty entries.
  if (apps.size() > limit) apps.resize(limit);
  return apps;
}

}  // namespace quillory
