// The menu-bar panel's view models: the status row in each phase and its controls, the note
// search with its keyboard highlight, the notices and the delete confirmation.
#include <gtest/gtest.h>

#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/FakePanelHost.h"
#include "app/ui-kit/MenuBarPanelModel.h"
#include "app/ui-kit/MenuBarStatusModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using testing::FakeDictationStatus;

// Presses every control in each look and expects only the calls that look allows, so a control
// that does not belong to the look must do nothing. The expected names stand in alphabetical
// order, not in the order of pressing.
TEST(MenuBarStatusModelTest, EachLookOffersItsOwnControls) {
  FakeDictationStatus status;
  MenuBarStatusModel row(status);
  struct Step {
    QString phase;
    bool canRetry;
    QString mode;
    std::vector<std::string> calls;  // of pressing every control in turn
  };
  auto pressAll = [&] {
    status.calls.clear();
    row.startDictation();
    row.pauseOrResume();
    row.stop();
    row.cancel();
    row.undo();
    row.retry();
    row.discard();
    row.dismiss();
    std::vector<std::string> called;
    // Each name is repeated as often as it was called, so a control that acts twice fails the
    // comparison.
    for (const auto& [name, count] : status.calls) called.insert(called.end(), count, name);
    return called;
  };
  // Undo stays possible through all the steps, yet only the success look may call it.
  status.canUndo = true;
  // The last two steps show that waiting takes decide the look: with canRetry set, idle looks
  // failed as well, and retry and discard replace starting and dismissing.
  const Step steps[] = {
      {"idle", false, "ready", {"toggleDictation"}},
      {"recording", false, "listening", {"cancelRecording", "pauseOrResume", "toggleDictation"}},
      {"transcribing", false, "transcribing", {"cancelTranscription"}},
      {"success", false, "done", {"undoLastInsertion"}},
      {"failure", false, "failed", {"dismissFailure"}},
      {"failure", true, "failed", {"discardOldestPending", "retryPending"}},
      {"idle", true, "failed", {"discardOldestPending", "retryPending"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.phase.toStdString() + (step.canRetry ? " with takes waiting" : ""));
    // The fields are set directly, before the row is asked, so mode and the controls must follow
    // the status as it is at that moment.
    status.canRetry = step.canRetry;
    status.phaseValue = step.phase;
    status.message = step.phase == "failure" ? "The service did not answer." : "";
    EXPECT_EQ(row.mode(), step.mode);
    EXPECT_EQ(pressAll(), step.calls);
  }
}

// While the status has a notice, pressing start opens the setup instead of dictating. Once the
// notice is cleared, the same press starts a take.
TEST(MenuBarStatusModelTest, AMissingKeyIsToldBeforeTheTakeAndTheRowLeadsToIt) {
  FakeDictationStatus status;
  MenuBarStatusModel row(status);
  status.notice = "No OpenAI API key: add one in Settings";
  EXPECT_TRUE(row.needsSetup());
  EXPECT_EQ(row.readyCaption(), status.notice);
  row.startDictation();
  EXPECT_EQ(status.calls["openSetup"], 1);
  // The count of 0 matters as much as the 1 above: the press must not also start a recording that
  // would fail for want of a key.
  EXPECT_EQ(status.calls["toggleDictation"], 0);
  status.notice.clear();
  row.startDictation();
  EXPECT_EQ(status.calls["toggleDictation"], 1);
}

TEST(MenuBarStatusModelTest, TextsOfTheRow) {
  FakeDictationStatus status;
  MenuBarStatusModel row(status);
  EXPECT_EQ(row.readyCaption(), "Ready · Cloud");
  status.setPhase("recording");
  // 75.9 seconds are cut, not rounded, to 1:15. The last argument means paused, so the button
  // offers to resume.
  status.setRecorder(0.3, 75.9, true);
  EXPECT_EQ(row.elapsedText(), "1:15");
  EXPECT_EQ(row.pauseSymbol(), "play.fill");
  EXPECT_EQ(row.pauseHelp(), "Resume recording");
  // An hour is still told in minutes, 60:00, with no hours field.
  status.setRecorder(0.3, 3600, false);
  EXPECT_EQ(row.elapsedText(), "60:00");
  EXPECT_EQ(row.pauseSymbol(), "pause.fill");

  status.setPhase("transcribing");
  EXPECT_EQ(row.liveTail(), "Transcribing…");
  // The tail is the last 40 characters, and the space it happens to begin with is kept.
  status.live = "The newest words of the live transcript stay visible at the end";
  EXPECT_EQ(row.liveTail(), " live transcript stay visible at the end");
  // The text has 52 UTF-16 units but 51 characters. The last 40 characters are 39 letters a and
  // the accented e, which takes two units, hence a size of 41.
  status.live = QString(50, QChar('a')) + "e\u0301";  // the accent and its letter are one character
  EXPECT_EQ(row.liveTail().size(), 41);

  // With no failure at hand, the message comes from the number of waiting takes, in the singular
  // or the plural. A failure's own message goes before it.
  status.canRetry = true;
  status.pending = 1;
  status.setPhase("idle");
  EXPECT_EQ(row.failedMessage(), "A recording is waiting to be transcribed");
  status.pending = 2;
  EXPECT_EQ(row.failedMessage(), "2 recordings are waiting to be transcribed");
  status.setPhase("failure", "No speech was recorded.");
  EXPECT_EQ(row.failedMessage(), "No speech was recorded.");

  // Dismissing a failure returns the row to ready.
  status.canRetry = false;
  // canRetry had to be cleared first: with takes waiting, the row would look failed even in the
  // idle phase.
  row.dismiss();
  EXPECT_EQ(row.mode(), "ready");
}

// The panel keeps references to the store, the status, the host and the clock, so it is declared
// last and destroyed first. The store in turn stands after the directory and the clock it is
// given.
class MenuBarPanelModelTest : public ::testing::Test {
 protected:
  // A note created `minutesAgo` before now.
  Transcript note(const std::string& text, double minutesAgo) {
    // The age is cut to whole seconds: 150.5 minutes become 9030 seconds. It counts back from the
    // virtual clock, so ages stay exact however long a test runs.
    Transcript n = Transcript::make(text, clock.wallNow() - std::chrono::seconds(long(minutesAgo * 60)), 1, "m");
    return n;
  }
  // The row must exist in the list. The call also counts as a read by the view, which startAfresh
  // later compares against.
  QString id(int row) { return panel.resultsForView().at(row).toMap().value("id").toString(); }
  // Reads results directly and so leaves the list remembered for the view untouched.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Transcript* n : panel.results()) out.push_back(n->text);
    return out;
  }

  files::PrivateTempDir dir;
  VirtualScheduler clock;
  // The function handed to the store ignores its path and text.
  HistoryStore store{HistoryStore::Options{dir.path() / "notes.json", &clock,
                                           [](const std::filesystem::path&, std::string_view) {}}};
  FakeDictationStatus status;
  testing::FakePanelHost host;
  MenuBarPanelModel panel{store, status, host, clock};
};

// One note takes the singular and two the plural. The 0 of an empty store, checked in the next
// test, takes the plural too.
TEST_F(MenuBarPanelModelTest, ThePlaceholderCountsInTheRightNumber) {
  store.add(note("only", 1));
  EXPECT_EQ(panel.placeholder(), "Search 1 note");
  store.add(note("second", 2));
  EXPECT_EQ(panel.placeholder(), "Search 2 notes");
}

TEST_F(MenuBarPanelModelTest, SearchFoldsAndListsTheEightNewest) {
  EXPECT_EQ(panel.placeholder(), "Search 0 notes");
  EXPECT_EQ(panel.emptyText(), "Your notes show up here. Press ⌥ Space anywhere to dictate the first one.");
  // Ages run from 100 minutes down to 81, so note 19 is the newest. With the two café notes and
  // the twins below, the store holds 24.
  for (int i = 0; i < 20; ++i) store.add(note("Meeting note " + std::to_string(i), 100 - i));
  store.add(note("Le café est prêt", 200));
  store.add(note("Call the CAFE owner tomorrow", 300));
  // Two notes of the same moment keep their store order.
  const Transcript same1 = note("twin one", 150.5);
  Transcript same2 = note("twin two", 150.5);
  same2.createdAt = same1.createdAt;
  // The second twin is added first, yet the search below lists the first twin before it: equal
  // times leave the order to the store, and the sort must not disturb it.
  store.add(same2);
  store.add(same1);

  EXPECT_EQ(panel.placeholder(), "Search 24 notes");
  EXPECT_EQ(panel.sectionTitle(), "Recent");
  ASSERT_EQ(panel.results().size(), 8u);
  EXPECT_EQ(texts().front(), "Meeting note 19");

  panel.setQuery("meeting");
  EXPECT_EQ(panel.sectionTitle(), "Results");
  ASSERT_EQ(panel.results().size(), 8u);
  // Eight rows from note 19 downwards end at note 12.
  EXPECT_EQ(texts()[7], "Meeting note 12");

  // Case and accents are folded on both sides: the query finds a note with the accent in small
  // letters and one without it in capitals. The note 200 minutes old comes before the one of 300.
  panel.setQuery("CAFÉ");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Le café est prêt", "Call the CAFE owner tomorrow"}));
  panel.setQuery("owner call");  // both words, in any order
  EXPECT_EQ(texts(), std::vector<std::string>{"Call the CAFE owner tomorrow"});
  panel.setQuery("twin");
  EXPECT_EQ(texts(), (std::vector<std::string>{"twin one", "twin two"}));
  panel.setQuery("   ");  // only spaces: no terms, the newest eight under "Results"
  EXPECT_EQ(panel.results().size(), 8u);
  EXPECT_EQ(panel.sectionTitle(), "Results");
  panel.setQuery("zebra");
  EXPECT_TRUE(panel.results().empty());
  EXPECT_EQ(panel.emptyText(), "No notes match “zebra”");
}

// The rows are newest first: one, two, three. From no highlight, four steps down go 0, 1, 2 and
// back to 0, and one step up from there wraps to row 2, the note "three".
TEST_F(MenuBarPanelModelTest, KeyboardHighlightWrapsAndHoverTakesOver) {
  EXPECT_FALSE(panel.moveHighlight(1));  // empty list: not handled
  store.add(note("three", 3));
  store.add(note("two", 2));
  store.add(note("one", 1));
  // Notes are listed but no row is highlighted yet, so there is nothing to send.
  EXPECT_FALSE(panel.sendHighlighted());
  EXPECT_TRUE(panel.moveHighlight(1));
  EXPECT_EQ(panel.highlighted(), 0);
  panel.moveHighlight(1);
  panel.moveHighlight(1);
  panel.moveHighlight(1);
  EXPECT_EQ(panel.highlighted(), 0);
  panel.moveHighlight(-1);
  EXPECT_EQ(panel.highlighted(), 2);
  EXPECT_TRUE(panel.sendHighlighted());
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "send three");

  // Hovering drops the keyboard highlight; Return then sends nothing.
  panel.hoverEntered(id(1));
  EXPECT_EQ(panel.highlighted(), -1);
  EXPECT_FALSE(panel.sendHighlighted());
  panel.hoverEntered(id(2));
  panel.hoverLeft(id(1));  // a late exit of the older row
  EXPECT_EQ(panel.hovered(), id(2));
  // An arrow removes the hover and starts from the last row.
  panel.moveHighlight(-1);
  EXPECT_EQ(panel.hovered(), "");
  EXPECT_EQ(panel.highlighted(), 2);
  // Typing drops the highlight.
  panel.setQuery("t");
  EXPECT_EQ(panel.highlighted(), -1);
  // A highlight is set again so that the check after clearing the query has something to drop.
  panel.moveHighlight(1);
  panel.setQuery("");
  EXPECT_EQ(panel.highlighted(), -1);
}

// The fake host logs each request, so the log shows both what a row action asks for and what it
// must not ask for yet.
TEST_F(MenuBarPanelModelTest, RowActionsNoticesAndDeleteAsksFirst) {
  store.add(note("hello there", 5));
  const QString first = id(0);
  panel.copyNote(first);
  panel.sendNote(first);
  panel.openNote(first);
  panel.openNotes();
  panel.openSettings();
  const std::string uuid = first.toStdString();
  // Opening one note passes its id, while opening the window without a note is logged with a dash.
  EXPECT_EQ(host.log, (std::vector<std::string>{"copy hello there", "send hello there", "notes " + uuid, "notes -",
                                                "settings"}));
  host.log.clear();

  // Asking alone must leave the log empty, and so must cancelling. Only confirming the second
  // question sends the one delete.
  panel.deleteNote(first);
  EXPECT_TRUE(panel.deleteConfirmation().presented());
  EXPECT_EQ(panel.deleteConfirmation().title(), "Delete this note?");
  EXPECT_TRUE(host.log.empty());
  panel.deleteConfirmation().cancel();
  EXPECT_TRUE(host.log.empty());
  panel.deleteNote(first);
  panel.deleteConfirmation().confirm();
  EXPECT_EQ(host.log, std::vector<std::string>{"delete " + uuid});
  host.log.clear();

  EXPECT_FALSE(panel.accessibilityNotice());
  EXPECT_EQ(panel.learnedText(), "");
  // The panel keeps no copy of the trust or the learned words, so values set on the host show at
  // the next read.
  host.trusted = false;
  host.learned = {"Quillory", "Brindle", "Sonwick"};
  EXPECT_TRUE(panel.accessibilityNotice());
  EXPECT_EQ(panel.learnedText(), "Learned: Quillory, Brindle, Sonwick");
  panel.allowAccessibility();  // still not trusted: the notice stays
  EXPECT_TRUE(panel.accessibilityNotice());
  // The host now gains trust when refreshed, so the same call that changed nothing above takes the
  // notice away.
  host.trustOnRefresh = true;
  panel.allowAccessibility();
  EXPECT_FALSE(panel.accessibilityNotice());
  panel.dismissLearned();
  EXPECT_EQ(panel.learnedText(), "");
  host.learned = {"Quillory"};
  EXPECT_EQ(panel.learnedText(), "Learned: Quillory");
  // Undoing asks the host to forget the words, where dismissing above only cleared the line.
  panel.undoLearned();
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "forget Quillory");
}

// The count goes 0 after an unchanged restart, 1 when the query is typed, 2 when the restart
// clears it, and 3 when the row's time text has changed. The list is read in between because a
// restart compares with the last read.
TEST_F(MenuBarPanelModelTest, StartingAfreshRereadsTheListOnlyWhenWhatItShowsChanged) {
  store.add(note("lunch", 1));
  int announced = 0;
  // Connected after the note was added, so the store's own announcement is not counted.
  QObject::connect(&panel, &MenuBarPanelModel::resultsChanged, [&] { ++announced; });
  (void)panel.resultsForView();  // the view reads the list
  panel.startAfresh();
  EXPECT_EQ(announced, 0);  // an unchanged list keeps the view's rows

  panel.setQuery("lun");
  (void)panel.resultsForView();
  panel.startAfresh();  // the search is cleared: the list is read again, once
  EXPECT_EQ(announced, 2);
  (void)panel.resultsForView();

  // The note and the query are unchanged here. Only the time text differs, and that alone must
  // count as a changed list.
  clock.advance(std::chrono::hours(48));  // the time of day has become a date
  panel.startAfresh();
  EXPECT_EQ(announced, 3);
}

// The label follows the default locale, which is fixed here because US English writes a short time
// with a colon and "MMM d" with a space and no colon.
TEST_F(MenuBarPanelModelTest, TimeOfDayTodayElseMonthAndDay) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const Transcript today = note("today", 30);
  const Transcript yesterday = note("yesterday", 60 * 24);
  EXPECT_EQ(panel.timeLabel(today), QLocale().toString(QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(today.createdAt.time_since_epoch()).count()).time(),
      QLocale::ShortFormat));
  EXPECT_FALSE(panel.timeLabel(yesterday).contains(':'));
  EXPECT_TRUE(panel.timeLabel(yesterday).contains(' '));
}

}  // namespace
}  // namespace quillory
