/*
 * Checks the listing functions on notes built in memory, with a fixed "now" so that day titles do
 * not change with the date of the run. Notes go in through `buildDays`, `scopeCounts` or
 * `topApps`, and listed rows are matched back to their notes by id. Notes made without a date
 * share one creation time, so a listing keeps them in the order they were given. The last test
 * also needs a file on disk, written under a home directory of its own.
 */
#include "app/notes-window/NotesIndex.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/notes-model/NoteFixtures.h"
#include "app/notes-model/NoteSearch.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

using namespace std::chrono;
using Result = Transcript::Delivery::Result;

using testing::pointers;
using testing::utc;

Transcript note(std::string text, Date created = utc(2026, 12, 16, 8)) {
  return Transcript::make(std::move(text), created, 61.5, "m");
}

// The identifier is built from `n.text` because `text` has been moved from by then. It varies with
// the text, so a test can tell which note an identifier was taken from.
Transcript delivered(std::string text, std::string app, Result result, Date created = utc(2026, 12, 16, 8)) {
  Transcript n = note(std::move(text), created);
  n.delivery = Transcript::Delivery{std::move(app), "org." + n.text, result, created};
  return n;
}

using testing::berlin;
// 10:00 in Berlin on a Wednesday, one hour after the default creation time of a note.
const Date kIndexNow = utc(2026, 12, 16, 9);

// Rows do not carry the full text, so it is looked up by id. The result follows the order of the
// listing, not that of `notes`.
std::vector<std::string> listedTexts(const std::vector<NoteDayGroup>& days, const std::vector<Transcript>& notes) {
  std::vector<std::string> texts;
  for (const auto& day : days) {
    for (const auto& item : day.items) {
      for (const auto& n : notes) {
        if (n.id == item.id) texts.push_back(n.text);
      }
    }
  }
  return texts;
}

TEST(NotesIndex, SearchTermsFoldAndSplitAtSpacesOnly) {
  EXPECT_TRUE(searchTerms("").empty());
  EXPECT_TRUE(searchTerms("   ").empty());
  EXPECT_EQ(searchTerms("  Café   BAR "), (std::vector<std::string>{"cafe", "bar"}));
  // A tab or line feed stays inside its term, and runs of spaces leave no empty terms.
  EXPECT_EQ(searchTerms("a\tb c\nd a"), (std::vector<std::string>{"a\tb", "c\nd", "a"}));
}

TEST(NotesIndex, Snippets) {
  // The match starts at character 101, so the excerpt starts at 73 and holds 27 x and the space
  // before it. The 80 characters after the match are a space and 79 y.
  const std::string longText = std::string(100, 'x') + " needle " + std::string(100, 'y');
  const struct {
    std::string text, term;
    std::optional<std::string> expected;
  } cases[] = {
      {"short text with needle in it", "needle", "short text with needle in it"},
      {"no match here", "needle", std::nullopt},
      {"first line\nsecond Line", "line", "first line second Line"},
      {longText, "needle", "\u2026" + std::string(27, 'x') + " needle " + std::string(79, 'y')},
      {"Caf\u00E9 cr\u00E8me", "creme", "Caf\u00E9 cr\u00E8me"},
      // Exactly 28 characters before the match: no mark.
      {std::string(28, 'a') + "Z", "z", std::string(28, 'a') + "Z"},
      {std::string(29, 'a') + "Z", "z", "\u2026" + std::string(28, 'a') + "Z"},
      {" \r\nNeedle first\r\n", "needle", "Needle first"},
      {std::string(90, 'q') + "\n\u00E9\u0301 needle", "needle", "\u2026" + std::string(25, 'q') + " \u00E9\u0301 needle"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(searchSnippet(c.text, c.term), c.expected) << c.text;
    // A note's own search text cuts ASCII text by bytes, and must cut it alike.
    Transcript titled = note(c.text);
    // A title with none of the terms in it: a term found in the title would give no excerpt, and
    // the comparison would test nothing.
    titled.customTitle = "-";
    EXPECT_EQ(NoteSearchText(titled).snippet(titled.text, {c.term}), c.expected) << c.text;
  }
}

TEST(NotesIndex, ScopesIncludeTheirNotes) {
  Transcript plain = note("plain");
  Transcript starred = note("starred");
  starred.isStarred = true;
  Transcript emptyPlan = note("empty plan");
  emptyPlan.plan = TodoPlan{};
  // A group without items still leaves the plan empty, so this note must stay out of the to-dos
  // although it has a plan.
  emptyPlan.plan->groups.push_back(TodoGroup{});
  Transcript todo = note("todo");
  todo.plan = TodoPlan{};
  todo.plan->groups = {TodoGroup{Uuid::random(), "g", {TodoItem{.title = "a", .done = true}, TodoItem{.title = "b"}}}};
  Transcript recorded = note("recorded");
  recorded.audioFiles = {"a.m4a"};
  const Transcript copied = delivered("copied", "Mail", Result::copied);
  const Transcript dropped = delivered("dropped", "Notes", Result::dropped);
  const Transcript checked = delivered("checked", "Mail", Result::checked);
  // Differs from "Mail" in case alone and must not be listed under it. Being pasted, it does not
  // need attention either.
  const Transcript lower = delivered("lower", "mail", Result::pasted);

  const std::vector<std::pair<NotesScope, std::vector<const Transcript*>>> cases = {
      {{NotesScope::Kind::starred, {}}, {&starred}},
      {{NotesScope::Kind::todos, {}}, {&todo}},
      {{NotesScope::Kind::recordings, {}}, {&recorded}},
      {{NotesScope::Kind::attention, {}}, {&copied, &dropped}},
      {NotesScope::app("Mail"), {&copied, &checked}},
  };
  const std::vector<const Transcript*> all = {&plain, &starred, &emptyPlan, &todo, &recorded, &copied, &dropped, &checked, &lower};
  for (const auto& [scope, expected] : cases) {
    std::vector<const Transcript*> included;
    for (const Transcript* n : all) {
      if (scope.includes(*n)) included.push_back(n);
    }
    // Pointers are compared, so these must be the very notes expected, in the order of `all`.
    EXPECT_EQ(included, expected) << scope.title();
  }
  // In the order of `kFixed`: all nine notes, then one starred, one with to-dos, one recording and
  // the two copied or dropped. The application scope has no count here.
  EXPECT_EQ(scopeCounts(all), (ScopeCounts{9, 1, 1, 1, 2}));
  EXPECT_EQ(NoteListItem(emptyPlan, std::nullopt).todosTotal, 0);
  const NoteListItem row(todo, std::nullopt);
  EXPECT_EQ(row.todosDone, 1);
  EXPECT_EQ(row.todosTotal, 2);
  // The 61.5 seconds that `note` gives are shown rounded up, as 62.
  EXPECT_EQ(row.duration, "1:02");
  EXPECT_FALSE(row.appName.has_value());
  EXPECT_EQ(NoteListItem(checked, "s").bundleID, "org.checked");
  EXPECT_EQ(NotesScope{}.title(), "All notes");
  EXPECT_EQ(NotesScope::app("Mail").title(), "Mail");
}

TEST(NotesIndex, DayGroupsAcrossMidnightAndSummerTime) {
  // Berlin leaves summer time on 25 October 2026: that day has 25 hours.
  const std::vector<Transcript> notes = {
      note("23:59", utc(2026, 12, 14, 22, 59)), note("00:01", utc(2026, 12, 14, 23, 1)),
      note("00:01 again", utc(2026, 12, 14, 23, 1)), note("today", utc(2026, 12, 16, 8)),
      note("25 Oct 00:30", utc(2026, 10, 24, 22, 30)), note("25 Oct 23:30", utc(2026, 10, 25, 22, 30)),
      note("26 Oct 00:30", utc(2026, 10, 25, 23, 30)),
  };
  const auto days = buildDays(pointers(notes), {}, "", {}, berlin(), kIndexNow);
  ASSERT_EQ(days.size(), 5u);
  EXPECT_EQ(days[0].title, "Earlier today");
  EXPECT_EQ(days[1].title, "Yesterday");
  EXPECT_EQ(days[2].title, "Monday");
  EXPECT_EQ(days[3].title, "October 26");
  EXPECT_EQ(days[4].title, "October 25");
  // Berlin is still two hours ahead of UTC when 25 October begins, so the day starts at 22:00 UTC
  // on the 24th. Its note from 23:30 lies 24.5 hours after that start and must still fall into the
  // same group.
  EXPECT_EQ(days[4].id, utc(2026, 10, 24, 22));
  // The two notes from 00:01 have equal times and keep the order they were given in.
  EXPECT_EQ(listedTexts(days, notes), (std::vector<std::string>{"today", "00:01", "00:01 again", "23:59",
                                                                 "26 Oct 00:30", "25 Oct 23:30", "25 Oct 00:30"}));
  EXPECT_FALSE(days[0].items[0].snippet.text().has_value());

  // The same notes seen from New York fall on other days.
  const auto newYork = buildDays(pointers(notes), {}, "", {}, Calendar("America/New_York", "en_US"), kIndexNow);
  // In New York these are 17:59 and 18:01, so the midnight that parts them in Berlin does not part
  // them here. Nothing falls on Tuesday, which puts Monday right after today.
  EXPECT_EQ(newYork[1].title, "Monday");  // 23:59 and 00:01 Berlin are both on Monday evening
  EXPECT_EQ(newYork[1].items.size(), 3u);
}

TEST(NotesIndex, SearchFiltersAndTakesSnippetsFromTheFirstTermNotInTheTitle) {
  Transcript titled = note("Barn door and more");
  titled.customTitle = "Café plans";
  Transcript both = note("cafe bar notes");
  both.customTitle = "Cafe bar";
  const Transcript textOnly = note("nothing about it");
  const Transcript tab = note("a\tb");
  const std::vector<Transcript> notes = {titled, both, textOnly, tab};

  const auto days = buildDays(pointers(notes), {}, "  Café   BAR ", {}, berlin(), kIndexNow);
  ASSERT_EQ(days.size(), 1u);
  ASSERT_EQ(days[0].items.size(), 2u);
  EXPECT_EQ(days[0].items[0].id, titled.id);
  // "cafe" is found in the title, so the excerpt is made for "bar", which matches inside "Barn":
  // terms need not be whole words.
  EXPECT_EQ(days[0].items[0].snippet.text(), "Barn door and more");
  EXPECT_EQ(days[0].items[1].id, both.id);
  EXPECT_FALSE(days[0].items[1].snippet.text().has_value());  // every term is in the title

  // Were the query split at the tab, the terms "a" and "b" would match the other three notes as
  // well.
  EXPECT_EQ(listedTexts(buildDays(pointers(notes), {}, "a\tb", {}, berlin(), kIndexNow), notes), std::vector<std::string>{"a\tb"});
  EXPECT_TRUE(buildDays(pointers(notes), {}, "zebra", {}, berlin(), kIndexNow).empty());
  // An empty query lists everything in scope, so only the hidden ids take notes out here.
  EXPECT_EQ(listedTexts(buildDays(pointers(notes), {}, "", {titled.id, tab.id}, berlin(), kIndexNow), notes),
            (std::vector<std::string>{"cafe bar notes", "nothing about it"}));
}

TEST(NotesIndex, TopAppsByCountThenName) {
  std::vector<Transcript> notes;
  const std::vector<std::pair<std::string, int>> apps = {{"Zed", 3}, {"Mail", 3}, {"Notes", 5}, {"B", 1},
                                                         {"A", 1},   {"C", 2},    {"D", 2},     {"E", 2}, {"F", 2}};
  for (const auto& [name, count] : apps) {
    for (int i = 0; i < count; ++i) notes.push_back(delivered(name + std::to_string(i), name, Result::pasted));
  }
  notes.push_back(note("undelivered"));
  // Nine applications for eight places: "A" and "B" have one note each, the name decides between
  // them, and "B" is cut off.
  const auto top = topApps(pointers(notes), 8);
  std::vector<std::string> names;
  for (const auto& app : top) names.push_back(app.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Notes", "Mail", "Zed", "C", "D", "E", "F", "A"}));
  // The identifier comes from "Notes0", the first of the five notes, and the undelivered note adds
  // no entry.
  EXPECT_EQ(top[0], (AppNoteCount{"Notes", "org.Notes0", 5}));
}

TEST(NotesIndex, NotesKeptUnderAnApplicationsIdentifierJoinTheNotesUnderItsName) {
  testing::ScopedHome home;
  const auto folder = home.path() / ".local/share/applications";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of this statement, so the entry is on disk
  // before any application is looked up.
  std::ofstream(folder / "index-writer.desktop") << "[Desktop Entry]\nType=Application\nName=Index Writer\n";
  std::vector<Transcript> notes = {delivered("older", "index-writer", Result::pasted),
                                   delivered("newer", "Index Writer", Result::pasted)};
  // Replaces the identifier `delivered` made from the text. Both notes now point to the desktop
  // entry, whose name stands in for the "index-writer" stored as the first one's application.
  notes[0].delivery->bundleID = "index-writer";
  notes[1].delivery->bundleID = "index-writer";
  EXPECT_EQ(topApps(pointers(notes), 8), (std::vector<AppNoteCount>{{"Index Writer", "index-writer", 2}}));
  const auto days = buildDays(pointers(notes), NotesScope::app("Index Writer"), "", {}, berlin(), kIndexNow);
  // Both notes have the same creation time, so "older" comes first because it was given first.
  EXPECT_EQ(listedTexts(days, notes), (std::vector<std::string>{"older", "newer"}));
  EXPECT_EQ(days.at(0).items.at(0).appName, "Index Writer");
}

}  // namespace
}  // namespace quillory
