#pragma once
// What the notes window lists, computed from the notes of the store: the sidebar's scopes, one
// row per note, the rows grouped by calendar day with search excerpts, the scope counts and the
// applications notes went to. Pure functions over values: any thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

struct NotesScope {
  enum class Kind { all, starred, todos, recordings, attention, app };
  static constexpr std::array<Kind, 5> kFixed = {Kind::all, Kind::starred, Kind::todos, Kind::recordings,
                                                 Kind::attention};

  Kind kind = Kind::all;
  std::string appName;  // only for `app`: the application's name as shown (`shownApplication`), case-sensitive

  static NotesScope app(std::string name) { return NotesScope{Kind::app, std::move(name)}; }
  bool operator==(const NotesScope&) const = default;

  bool includes(const Transcript& note) const;
  // "All notes", "Starred"...; an application scope is titled with the application's name.
  std::string title() const;
};

// A note's title and text folded like search terms, made once and searched for many queries.
struct NoteSearchText {
  explicit NoteSearchText(const Transcript& note);

  // Every term is in the title or the text.
  bool matches(const std::vector<std::string>& terms) const;
  // The excerpt of `text` (the note's) around the first term not in the title; none when the
  // title holds them all. For a note that matches.
  std::optional<std::string> snippet(std::string_view text, const std::vector<std::string>& terms) const;

  std::string title;
  std::string body;
  // Where each byte of `body` came from in the text, as foldedForSearch gives it; empty when
  // byte k came from byte k throughout (most text). Kept for every note while the window is
  // open, so in four bytes an entry: no note is 4 GB long.
  std::vector<std::uint32_t> from;
  bool ascii = false;  // the text is
};

// A row's search excerpt: none, a given one, or one made from the note's folded text for the
// search's terms when first read (a search lists thousands of rows; the view reads a few). Each
// copy makes its own; one thread at a time.
class NoteSnippet {
 public:
  NoteSnippet() = default;
  explicit NoteSnippet(std::optional<std::string> text) : text_(std::move(text)) {}
  // The excerpt NoteSearchText::snippet gives for the note, which `search` is of, and `terms`.
  NoteSnippet(std::shared_ptr<const Transcript> note, std::shared_ptr<const NoteSearchText> search,
              std::shared_ptr<const std::vector<std::string>> terms);

  const std::optional<std::string>& text() const;
  // The same excerpt, known without making either: both given and equal, or both made from the
  // same folded text for equal terms.
  bool sameAs(const NoteSnippet& other) const;
  bool operator==(const NoteSnippet& other) const { return text() == other.text(); }

 private:
  std::shared_ptr<const Transcript> note_;  // with search_ and terms_ while the excerpt is to make
  std::shared_ptr<const NoteSearchText> search_;
  std::shared_ptr<const std::vector<std::string>> terms_;
  mutable bool made_ = true;
  mutable std::optional<std::string> text_;
};

struct NoteListItem {
  Uuid id;
  std::string title;
  std::optional<std::string> appName;   // as shown (`shownApplication`)
  std::optional<std::string> bundleID;  // what the application's icon is looked up by
  std::string duration;
  Date createdAt;
  bool isStarred = false;
  std::optional<Transcript::Delivery::Result> delivery;
  std::optional<std::string> style;
  int todosDone = 0;
  int todosTotal = 0;
  NoteSnippet snippet;
  bool operator==(const NoteListItem&) const = default;
  // Shows the same as `other`, known without making either's excerpt.
  bool sameAs(const NoteListItem& other) const;

  NoteListItem(const Transcript& note, std::optional<std::string> snippet);
};

struct NoteDayGroup {
  Date id;  // the start of the day
  std::string title;
  std::vector<NoteListItem> items;  // newest first, never empty
  bool operator==(const NoteDayGroup&) const = default;
};

struct AppNoteCount {
  std::string name;                     // as shown (`shownApplication`)
  std::optional<std::string> bundleID;  // the icon's identifier, of the first note delivered to it
  int count = 0;
  bool operator==(const AppNoteCount&) const = default;
};

// Notes per fixed scope, in the order of NotesScope::kFixed; no search applied.
using ScopeCounts = std::array<int, NotesScope::kFixed.size()>;

// An excerpt around the first match of `term` (folded like search terms) in `text`: up to 28
// characters before it and 80 after, line feeds as spaces, trimmed, with "…" in front when it
// does not reach the start. None when the term is not in the text.
std::optional<std::string> searchSnippet(std::string_view text, std::string_view term);

// Rows, newest first, grouped into their days in `calendar`.
std::vector<NoteDayGroup> groupByDay(std::vector<NoteListItem> rows, const Calendar& calendar, Date now);

// The listed notes: those of `scope` that match every term of `query` and are not hidden,
// grouped by day in `calendar`, newest day and note first (equal times keep their order).
std::vector<NoteDayGroup> buildDays(const std::vector<const Transcript*>& notes, const NotesScope& scope,
                                    std::string_view query, const std::unordered_set<Uuid>& hidden,
                                    const Calendar& calendar, Date now);
ScopeCounts scopeCounts(const std::vector<const Transcript*>& notes);
// The applications notes were delivered to, most notes first, then by name; at most `limit`.
std::vector<AppNoteCount> topApps(const std::vector<const Transcript*>& notes, std::size_t limit);

}  // namespace quillory
