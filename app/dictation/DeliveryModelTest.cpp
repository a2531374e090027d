// Where a dictation's text goes: pasted into the target and read back, or left on the clipboard
// when the target cannot be reached or the settings say so; the user's clipboard given back; a
// stored note sent to the last application; and undo of the last insertion.
#include <unistd.h>

#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

class Delivery : public ControllerTest {
 protected:
  DeliveryModel& delivery() { return model().deliveryModel(); }
};

// The target application could not be brought back: the text is not pasted into whatever else
// has the focus; it stays on the clipboard and the note says copied.
TEST_F(Delivery, ATargetThatCannotBeActivatedGetsTheTextOnTheClipboard) {
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  desktop.running.clear();  // the editor has quit
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "hello world");
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::copied);
  EXPECT_FALSE(model().lastInsertion());
}

TEST_F(Delivery, AnApplicationThatNeverComesToTheFrontIsNotPastedInto) {
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  desktop.comesToFront = false;
  scheduler.runAll();
  EXPECT_EQ(desktop.activations.size(), 1u);
  EXPECT_EQ(desktop.pastes, 0);
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::copied);
  // The status names the application the note names.
  EXPECT_EQ(model().statusDetail(), history->items().front().delivery->appName + " was not in front — copied, press Ctrl+V");
}

// An activated application is waited for a little over half a second before it counts as not
// reached.
TEST_F(Delivery, AnApplicationSlowToComeToTheFrontIsWaitedForUpToItsLimit) {
  for (const auto& [delay, pasted] : {std::pair{0.55, true}, std::pair{0.65, false}}) {
    SCOPED_TRACE(delay);
    desktop.front = RunningApplication{1, "org.gnome.TextEditor", "Text Editor", 7};
    desktop.pastes = 0;
    model().toggleDictation();
    scheduler.advance(Seconds(2));
    model().toggleDictation();
    desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
    desktop.frontDelay = delay;
    scheduler.runAll();
    EXPECT_EQ(desktop.pastes, pasted ? 1 : 0);
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().delivery->result,
              pasted ? Transcript::Delivery::Result::checked : Transcript::Delivery::Result::copied);
  }
}

// Where the keys would land is judged right before the paste, whatever the window manager said
// when the take began: no key goes out, the text stays on the clipboard, and the pill says why.
TEST_F(Delivery, ARefusedTargetGetsNoPasteAndThePillSaysWhy) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string status;
  };
  const Case cases[] = {
      {"a password field", [&] { desktop.accessibility().field.password = true; },
       "Not pasted into a password field — copied"},
      {"the keyring's prompt holds the keys",
       [&] { desktop.accessibility().focusElsewhere = DesktopFocus{"gcr-prompter", true}; },
       "Not pasted: a password prompt is open — copied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model_.reset();
    desktop.accessibility() = FakeAccessibility{};
    desktop.board.setString("mine");
    c.arrange();
    dictate();
    EXPECT_EQ(desktop.pastes, 0);
    EXPECT_EQ(desktop.board.string(), "hello world");
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::copied);
    EXPECT_FALSE(model().lastInsertion());
    EXPECT_EQ(model().statusDetail(), c.status);
  }

  // A stored note sent to the last application meets the same check, and its note says so.
  model_.reset();
  desktop.accessibility().field.password = true;
  const Transcript note = storedNote("Saved note.");
  model().noteFrontmostApp(RunningApplication{4, "org.gnome.TextEditor", "Text Editor", 7});
  model().sendNoteToLastApp(note);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "Saved note.");
  EXPECT_EQ(history->find(note.id)->delivery->result, Transcript::Delivery::Result::copied);
}

// A stored note sent to the application the user worked in last.
TEST_F(Delivery, ANoteSentToTheLastApplicationIsPastedAndChecked) {
  const Transcript note = storedNote("Saved note.");
  model().noteFrontmostApp(RunningApplication{4, "org.gnome.TextEditor", "Text Editor", 7});
  int closes = 0;
  QObject::connect(&model(), &ShellModel::menuBarWindowCloseRequested, [&] { ++closes; });
  model().sendNoteToLastApp(note);
  EXPECT_EQ(closes, 1);  // before the application is activated
  EXPECT_TRUE(desktop.activations.empty());
  scheduler.advance(Seconds(0.2));
  EXPECT_EQ(desktop.field, "Saved note.");
  EXPECT_EQ(model().destination().appName, "Text Editor");
  ASSERT_TRUE(model().lastInsertion());
  EXPECT_EQ(model().lastInsertion()->text, "Saved note.");
  auto delivery = history->find(note.id)->delivery;
  ASSERT_TRUE(delivery);
  EXPECT_EQ(delivery->appName, "Text Editor");
  EXPECT_EQ(delivery->bundleID, std::optional<std::string>("org.gnome.TextEditor"));
  EXPECT_EQ(delivery->result, Transcript::Delivery::Result::pasted);
  scheduler.advance(Seconds(0.6));
  EXPECT_EQ(history->find(note.id)->delivery->result, Transcript::Delivery::Result::checked);
}

TEST_F(Delivery, TheLastApplicationIsOneTheUserWorksIn) {
  model().noteFrontmostApp(RunningApplication{4, "org.gnome.TextEditor", "", 7});
  ASSERT_TRUE(model().lastExternalApp());
  EXPECT_EQ(model().lastExternalApp()->appName, "Another app");
  RunningApplication panel{5, "xfce4-panel", "Panel", 8};
  panel.regular = false;
  model().noteFrontmostApp(panel);
  model().noteFrontmostApp(RunningApplication{6, DeliveryTarget::kOwnIdentifier, "Quillory", 9});
  // On X11 this program's windows carry only their WM_CLASS besides the process id.
  model().noteFrontmostApp(RunningApplication{static_cast<int>(::getpid()), "Quillory", "Quillory", 10});
  EXPECT_EQ(model().lastExternalApp()->bundleIdentifier, std::optional<std::string>("org.gnome.TextEditor"));
}

TEST_F(Delivery, ANoteWithNoWayIntoTheLastApplicationIsOnlyCopied) {
  const Transcript note = storedNote("Saved note.");
  // No application was used yet.
  model().sendNoteToLastApp(note);
  EXPECT_EQ(desktop.board.string(), "Saved note.");
  EXPECT_EQ(model().phase().kind, Kind::success);
  EXPECT_TRUE(model().paletteCopyFallback());
  scheduler.advance(Seconds(1.3));
  EXPECT_EQ(model().phase().kind, Kind::idle);
  EXPECT_EQ(history->find(note.id), note);

  // The last application has quit: its text is not pasted into whatever has the focus now.
  desktop.board.clear();
  model().noteFrontmostApp(RunningApplication{5, "org.gone.App", "Gone", 8});
  model().sendNoteToLastApp(note);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "Saved note.");
  EXPECT_FALSE(model().lastInsertion());
  EXPECT_FALSE(history->find(note.id)->delivery);
}

// The paste key may wait for held modifier keys: the field is read back only once it is out.
TEST_F(Delivery, ThePasteIsCheckedOnlyOnceTheKeyIsOut) {
  desktop.pasteDelay = 0.4;
  dictate();
  EXPECT_EQ(desktop.pastes, 1);
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::checked);
  EXPECT_FALSE(model().pasteDropped());
}

TEST_F(Delivery, DeliveryByTheSettings) {
  struct Case {
    bool autoPaste;
    bool trusted;
    PaletteTiming timing;
    int pastes;
    Transcript::Delivery::Result result;
    std::size_t palettes;
  };
  const Case cases[] = {
      {true, true, PaletteTiming::insertThenRefine, 1, Transcript::Delivery::Result::pasted, 1},
      {true, true, PaletteTiming::askFirst, 0, Transcript::Delivery::Result::copied, 1},
      {true, false, PaletteTiming::insertThenRefine, 0, Transcript::Delivery::Result::copied, 0},
      {false, true, PaletteTiming::off, 0, Transcript::Delivery::Result::copied, 0},
  };
  for (const auto& c : cases) {
    model_.reset();
    history.reset();
    palette.shown.clear();
    desktop.pastes = 0;
    desktop.trusted = c.trusted;
    desktop.readBackResult = FieldChange::Changed;
    defaults.set("autoPaste", c.autoPaste);
    defaults.set("paletteTiming", std::string(rawValue(c.timing)));
    std::filesystem::remove(dir.path() / "notes.json");
    dictate();
    SCOPED_TRACE(rawValue(c.timing));
    EXPECT_EQ(desktop.pastes, c.pastes);
    EXPECT_EQ(desktop.board.string(), "hello world");
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().delivery->result, c.result);
    EXPECT_EQ(palette.shown.size(), c.palettes);
  }
}

// The palette after a dictation comes once the paste has been read back (it reads the target's
// caret, which the target cannot tell while it fetches the pasted text from us); not at all when
// the paste did not arrive, or when the next take has begun meanwhile.
TEST_F(Delivery, ThePaletteWaitsForThePasteToBeReadBack) {
  struct Case {
    const char* name;
    FieldChange readBack;
    bool nextTake;
    std::size_t palettes;
  };
  const Case cases[] = {
      {"landed", FieldChange::Landed, false, 1},
      {"not taken", FieldChange::Unchanged, false, 0},
      {"next take", FieldChange::Landed, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model_.reset();
    history.reset();
    palette.shown.clear();
    desktop.pastes = 0;
    desktop.readBackResult = c.readBack;
    std::filesystem::remove(dir.path() / "notes.json");
    model().toggleDictation();
    scheduler.advance(Seconds(2));
    model().toggleDictation();
    for (int step = 0; step < 100 && desktop.pastes == 0; ++step) scheduler.advance(Seconds(0.05));
    ASSERT_EQ(desktop.pastes, 1);
    EXPECT_TRUE(palette.shown.empty());
    if (c.nextTake) model().toggleDictation();
    scheduler.advance(Seconds(1));
    EXPECT_EQ(palette.shown.size(), c.palettes);
    if (c.nextTake) model().cancelRecording();
    scheduler.runAll();
  }
}

TEST_F(Delivery, APasteTheFieldDidNotTakeIsPutBackOnTheClipboard) {
  desktop.readBackResult = FieldChange::Unchanged;
  defaults.set("restoreClipboard", true);
  desktop.board.setString("earlier clipboard");
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(1.2));  // stopped and transcribed: pasted
  EXPECT_EQ(desktop.board.string(), "hello world");
  scheduler.advance(Seconds(0.65));  // restore after 0.6 s, then the read-back finds nothing
  EXPECT_EQ(desktop.board.string(), "hello world");
  EXPECT_TRUE(model().pasteDropped());
  EXPECT_FALSE(model().lastInsertion());
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::dropped);
  EXPECT_EQ(model().statusText(), "Text Editor didn't take the paste — copied, press Ctrl+V");
}

// Three verdicts, where the user looks and in the note: arrived, sent but not verifiable, not
// delivered (with the paste key of that application).
TEST_F(Delivery, TheVerdictOfThePasteIsToldAndRecorded) {
  using Result = Transcript::Delivery::Result;
  struct Case {
    FieldChange check;
    bool fieldReadable;
    std::string application;  // identifier and name
    std::string status;
    Result result;
  };
  const std::vector<Case> cases = {
      {FieldChange::Landed, true, "org.gnome.TextEditor", "Inserted into Text Editor", Result::checked},
      {FieldChange::Changed, true, "org.gnome.TextEditor", "Pasted into Text Editor — couldn't check it arrived",
       Result::pasted},
      {FieldChange::Landed, false, "org.gnome.TextEditor", "Pasted into Text Editor — couldn't check it arrived",
       Result::pasted},
      {FieldChange::Unchanged, true, "org.gnome.TextEditor",
       "Text Editor didn't take the paste — copied, press Ctrl+V", Result::dropped},
      {FieldChange::Unchanged, true, "org.gnome.Terminal",
       "org.gnome.Terminal didn't take the paste — copied, press Ctrl+Shift+V", Result::dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    model_.reset();
    desktop.readBackResult = c.check;
    desktop.field = c.fieldReadable ? std::optional<std::string>("") : std::nullopt;
    desktop.front->identifier = c.application;
    if (c.application != "org.gnome.TextEditor") desktop.front->name = c.application;
    desktop.running = {c.application};
    model().toggleDictation();
    scheduler.advance(Seconds(2));
    model().toggleDictation();
    scheduler.advance(Seconds(1.85));  // transcribed, pasted and read back
    EXPECT_EQ(model().statusDetail(), c.status);
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().delivery->result, c.result);
    scheduler.runAll();
  }
}

// Where the clipboard takes no write (a portal that did not grant it), no paste key is sent and
// nothing is copied: the status does not send the user to the clipboard, however the text was to go.
TEST_F(Delivery, WhereTheClipboardTakesNothingTheStatusDoesNotSendTheUserToIt) {
  struct Case {
    const char* name;
    bool autoPaste;
    bool trusted;
  };
  const Case cases[] = {{"pasted", true, true}, {"copied by the settings", false, true}, {"copied, untrusted", true, false}};
  desktop.board.writable = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_.reset();
    desktop.trusted = c.trusted;
    defaults.set("autoPaste", c.autoPaste);
    dictate();
    EXPECT_EQ(desktop.pastes, 0);
    EXPECT_FALSE(desktop.board.string());
    EXPECT_EQ(model().statusDetail(), "Couldn't use the clipboard — it's in your notes");
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().text, "hello world");
    // Neither delivered nor copied: the note records no delivery, and the pill shows no check.
    EXPECT_FALSE(history->items().front().delivery);
    EXPECT_FALSE(delivery().clipboardWritten());
  }
  // A desktop that grants the clipboard later does not change what became of that take.
  desktop.board.writable = true;
  EXPECT_EQ(model().statusDetail(), "Couldn't use the clipboard — it's in your notes");
}

// Where nothing says which application is in front (a window the desktop reports nothing of),
// the text is not typed into whatever has the keyboard, nor into the target of an earlier take.
TEST_F(Delivery, WithNoApplicationKnownInFrontTheTextStaysOnTheClipboard) {
  dictate();
  ASSERT_EQ(desktop.pastes, 1);
  desktop.front.reset();
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_TRUE(desktop.activations.empty());
  EXPECT_EQ(desktop.board.string(), "hello world");
  EXPECT_EQ(model().destination().bundleIdentifier, std::nullopt);
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().delivery, std::nullopt);
  EXPECT_EQ(model().statusDetail(), "No app was in front — copied, press Ctrl+V");
}

TEST_F(Delivery, TheEarlierClipboardComesBackUnlessSomethingNewerWasCopied) {
  defaults.set("restoreClipboard", true);
  desktop.readBackResult = FieldChange::Changed;
  desktop.board.setString("earlier clipboard");
  dictate();
  EXPECT_EQ(desktop.board.string(), "earlier clipboard");

  desktop.board.setString("earlier clipboard");
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(1.2));
  desktop.board.setString("copied meanwhile");
  scheduler.runAll();
  EXPECT_EQ(desktop.board.string(), "copied meanwhile");
}

// Undo is offered for 30 s after an insertion; the view is told when the offer ends.
TEST_F(Delivery, TheLastInsertionCanBeUndoneForThirtySeconds) {
  int changes = 0;
  QObject::connect(&delivery(), &DeliveryModel::deliveryChanged, [&] { ++changes; });
  delivery().setLastInsertion(Insertion{"earlier", std::string("org.gnome.TextEditor"), scheduler.wallNow()});
  scheduler.advance(Seconds(29.9));
  EXPECT_TRUE(model().canUndoLastInsertion());
  const int before = changes;
  scheduler.advance(Seconds(0.2));
  EXPECT_FALSE(delivery().canUndoLastInsertion());
  EXPECT_EQ(changes, before + 1);

  // Within the window the desktop takes the paste back and the dictation is idle again.
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(1.2));
  ASSERT_EQ(model().phase().kind, Kind::success);
  ASSERT_TRUE(delivery().canUndoLastInsertion());
  model().undoLastInsertion();
  EXPECT_EQ(model().phase().kind, Kind::idle);
  EXPECT_FALSE(delivery().lastInsertion());
  EXPECT_FALSE(model().canUndoLastInsertion());
}

}  // namespace
}  // namespace quillory::testing
