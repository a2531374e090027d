/*
 * Drives the practice card through a test rig whose dictation phases, recorder levels, devices and
 * clock are set by hand, then compares the rows' states and exact English texts. A take is played
 * as recording, transcribing and an end phase, with the clock moved in between so that the latency
 * is known. Notes go straight into the history, before or after the card is made, to show which
 * ones count. The last tests do the same for TryItModel, its transcript and its button.
 */
#include "app/onboarding/PracticeChecklist.h"

#include <gtest/gtest.h>

#include "app/dictation/SettingsModel.h"
#include "app/notes-model/HistoryStore.h"
#include "app/onboarding/OnboardingTestRig.h"
#include "app/onboarding/TryItModel.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

using State = PracticeChecklist::CheckState;
using Result = Transcript::Delivery::Result;

// The card is made on first use, so each test decides what exists before it: notes, settings or
// devices prepared earlier are part of the card's starting state.
class PracticeChecklistTest : public ::testing::Test {
 protected:
  PracticeChecklist& checklist() {
    if (!checklist_) {
      // Comes before the history pointer is used below. Tests that add notes ahead of the card
      // call it themselves for the same reason.
      rig.controller.model();
      checklist_ = std::make_unique<PracticeChecklist>(rig.dictation, *rig.controller.history, rig.settings(),
                                                       &rig.input, rig.controller.scheduler);
    }
    return *checklist_;
  }
  // Uses at(), so asking for the palette row while it is off throws and fails the test instead of
  // reading past the end.
  PracticeChecklist::Check check(int index) { return checklist().checkList().at(index); }
  // A take: recording at the given levels, then transcribing for `seconds`, then the end phase.
  void take(std::vector<double> levels, double seconds, const QString& end = QStringLiteral("success")) {
    // The card must exist by now: it learns of a take only through signals, so phases set before
    // checklist() is called are lost on it.
    rig.dictation.setPhase("recording");
    for (double level : levels) rig.dictation.setRecorder(level, 1, false);
    rig.dictation.setPhase("transcribing");
    // The clock moves only between the start of transcribing and the end phase, so a successful
    // take's latency is exactly `seconds`.
    rig.controller.scheduler.advance(Seconds(seconds));
    rig.dictation.setPhase(end, end == "failure" ? QStringLiteral("No key") : QString());
  }
  // A duration of 0 with a result stands for a command bar rewrite, a longer one for a dictation.
  // The note gets the rig's wall time and no bundle id.
  Transcript note(double duration, std::optional<Result> result) {
    Transcript made = Transcript::make("hello", rig.controller.scheduler.wallNow(), duration, "whisper-1");
    if (result) made.delivery = Transcript::Delivery{.appName = "Editor", .result = *result};
    rig.controller.history->add(made);
    return made;
  }

  // Declared before the card, so it is destroyed after it: the card holds references into the rig.
  testing::OnboardingTestRig rig;
  std::unique_ptr<PracticeChecklist> checklist_;
};

TEST_F(PracticeChecklistTest, MicrophoneDetailNamesTheDefaultInput) {
  struct Case {
    std::optional<audio::InputDevice> device;
    const char* detail;
  };
  // A plain device gives its bare name, a Bluetooth one adds the advice, and no default device
  // gives the generic text.
  const Case cases[] = {
      {audio::InputDevice{3, "Desk microphone", audio::Transport::Usb}, "Desk microphone"},
      {audio::InputDevice{3, "Headset", audio::Transport::Bluetooth},
       "Headset — Bluetooth adds delay; the built-in mic is usually more accurate"},
      {audio::InputDevice{3, "", audio::Transport::BuiltIn}, "Using the default microphone"},
      {std::nullopt, "Using the default microphone"},
  };
  rig.controller.model();
  for (const Case& c : cases) {
    rig.input.devices.clear();
    rig.input.defaultDevice.reset();
    if (c.device) {
      rig.input.devices = {*c.device};
      rig.input.defaultDevice = c.device->id;
    }
    // A new card for each case, because the device is read in the constructor and a changed
    // default alone does not make an existing card read it again.
    PracticeChecklist fresh(rig.dictation, *rig.controller.history, rig.settings(), &rig.input,
                            rig.controller.scheduler);
    EXPECT_EQ(fresh.checkList()[0].state, State::pending);
    EXPECT_EQ(fresh.checkList()[0].detail, c.detail);
  }
}

TEST_F(PracticeChecklistTest, QuietTakeWarnsAndALouderOneIsDone) {
  checklist();
  // A level while nothing records does not count.
  rig.dictation.setRecorder(0.9, 0, false);
  // The peak is exactly 0.15, the limit itself, which must still warn. The 1.26 s show as 1.3, so
  // rounding is covered too.
  take({0.1, 0.15}, 1.26);
  EXPECT_EQ(check(0).state, State::warning);
  EXPECT_EQ(check(0).detail, "That was very quiet — move closer, or pick another microphone in Settings.");
  EXPECT_EQ(check(1).state, State::done);
  EXPECT_EQ(check(1).detail, "Text 1.3 s after you stopped");

  // The louder take both clears the warning and brings back the device's name, which the warning
  // had replaced only in the row, not in the stored text.
  take({0.4}, 2.0);
  EXPECT_EQ(check(0).state, State::done);
  EXPECT_EQ(check(0).detail, "Desk microphone");
  EXPECT_EQ(check(1).detail, "Text 2.0 s after you stopped");
}

TEST_F(PracticeChecklistTest, FailedTakeCountsAsHeardButNotAsText) {
  checklist();
  // The peak of 0.5 is judged once transcribing starts, so the microphone is ticked. The 5 s
  // passed as well, but only a success turns them into a latency.
  take({0.5}, 5, "failure");
  EXPECT_EQ(check(0).state, State::done);
  EXPECT_EQ(check(1).state, State::pending);
  EXPECT_EQ(check(1).detail, "Record a few words above");
  // The next take is measured from its own start of transcription.
  take({0.5}, 0.5);
  // With the failed take's start still in use this would read 5.5 s.
  EXPECT_EQ(check(1).detail, "Text 0.5 s after you stopped");
}

// A take that fails before it records (the microphone was removed) turns a ticked microphone check
// into a warning with the reason, whatever an earlier take showed, and names no device that is
// gone; a failure after recording leaves it as it was, and the next take that records counts anew.
TEST_F(PracticeChecklistTest, ATakeThatCannotRecordWarnsOnTheMicrophone) {
  checklist();
  take({0.5}, 1);
  ASSERT_EQ(check(0).state, State::done);
  ASSERT_EQ(check(0).detail, "Desk microphone");

  // The card still names the desk microphone after this; it reads the device again only when a
  // take begins or fails to record.
  rig.input.devices.clear();
  rig.input.defaultDevice.reset();
  const QString gone = QStringLiteral("No microphone was found. Connect one, or choose it in your desktop's sound settings.");
  // Phases from which a take can fail without having recorded. From "failure" the phase name does
  // not change, so only the failure count tells the card that there was another.
  for (const char* before : {"idle", "success", "failure"}) {
    SCOPED_TRACE(before);
    // Each round starts from a ticked check, so the warning below cannot be left over from the
    // round before.
    take({0.5}, 1);
    ASSERT_EQ(check(0).state, State::done);
    rig.dictation.setPhase(before, QStringLiteral("earlier"));
    rig.dictation.setPhase("failure", gone);
    EXPECT_EQ(check(0).state, State::warning);
    EXPECT_EQ(check(0).detail, "Nothing was recorded: " + gone);
    EXPECT_EQ(check(1).state, State::done);  // the earlier text stays measured
  }
  // A failure once the take recorded is about something else.
  take({0.5}, 1, "failure");
  EXPECT_EQ(check(0).state, State::done);
  // The stored detail was read when this take began recording, with no device left, so the check
  // is done but names none.
  EXPECT_EQ(check(0).detail, "Using the default microphone");

  rig.input.devices = {{9, "USB headset", audio::Transport::Usb}};
  rig.input.defaultDevice = 9;
  rig.dictation.setPhase("idle");
  // From idle again, so this counts as a failure to record, even though a device is now present.
  rig.dictation.setPhase("failure", gone);
  ASSERT_EQ(check(0).state, State::warning);
  // Recording drops the stored reason and the new peak of 0.5 ticks the check, now under the new
  // device's name.
  take({0.5}, 1);
  EXPECT_EQ(check(0).state, State::done);
  EXPECT_EQ(check(0).detail, "USB headset");
}

TEST_F(PracticeChecklistTest, DeliveryAndRewriteCountOnlyNewNotes) {
  rig.controller.model();
  note(3, Result::checked);  // before the card: never counts
  // Would tick the rewrite check if old notes counted; that row is not shown yet, but its test
  // further down uses a newer note.
  note(0, Result::pasted);
  checklist();
  EXPECT_EQ(check(2).state, State::pending);
  EXPECT_EQ(check(2).detail,
            "Click into a text field in another app — a text editor, your chat, your mail — and press Ctrl+Alt+Space to "
            "dictate there.");
  // The palette row is missing because its shortcut is not enabled yet.
  EXPECT_EQ(checklist().checkList().size(), 3u);

  note(2, std::nullopt);  // no delivery record: still pending
  EXPECT_EQ(check(2).state, State::pending);
  // The delivery was checked, yet the duration of 0 keeps it out of the landing row; the palette
  // row picks it up below.
  note(0, Result::checked);  // a command-bar rewrite: not a dictation that landed
  EXPECT_EQ(check(2).state, State::pending);

  // The row appears already done: the rewrite came while the row was hidden, and the history is
  // searched when the rows are built.
  rig.settings().setPaletteShortcutEnabled(true);
  ASSERT_EQ(checklist().checkList().size(), 4u);
  EXPECT_EQ(check(3).state, State::done);
  EXPECT_EQ(check(3).detail, "Rewritten in the Command bar");

  struct Case {
    double duration;  // any take longer than none counts
    Result result;
    State state;
    const char* detail;
  };
  const Case cases[] = {
      {0.5, Result::checked, State::done, "Arrived in Editor, checked"},
      {1.5, Result::pasted, State::done, "Pasted into Editor (it can't be read back to check)"},
      {1.5, Result::dropped, State::warning, "Editor ignored the paste; the text is on the clipboard"},
  };
  // The notes pile up and each case expects its own result, so this also holds the card to the
  // newest delivery and not to the first that succeeded.
  for (const Case& c : cases) {
    note(c.duration, c.result);
    EXPECT_EQ(check(2).state, c.state);
    EXPECT_EQ(check(2).detail, c.detail);
  }
}

// A text that was only copied says why it was not sent, and with which key the user pastes it
// there: pasting turned off, held for the palette, or a paste that could not be made (no
// accessibility bus, the application not brought back, a refused field).
TEST_F(PracticeChecklistTest, ACopiedTextSaysWhyItWasNotPasted) {
  // The stored result is the same in each case; the settings and the application alone choose the
  // text.
  struct Case {
    bool autoPaste;
    PaletteTiming timing;
    std::optional<std::string> application;
    const char* detail;
  };
  // The fourth case has both reasons at once: with automatic pasting off, askFirst must not
  // promise a paste that will not come. The terminal's id in the second case changes only the key,
  // to Ctrl+Shift+V.
  const Case cases[] = {
      {true, PaletteTiming::insertThenRefine, std::nullopt,
       "Not pasted into Editor: Quillory left the text on the clipboard, so you paste it yourself with Ctrl+V"},
      {true, PaletteTiming::off, "org.gnome.Terminal",
       "Not pasted into Editor: Quillory left the text on the clipboard, so you paste it yourself with Ctrl+Shift+V"},
      {false, PaletteTiming::insertThenRefine, std::nullopt,
       "Paste automatically is off: Quillory left the text on the clipboard, so you paste it yourself with Ctrl+V"},
      {false, PaletteTiming::askFirst, std::nullopt,
       "Paste automatically is off: Quillory left the text on the clipboard, so you paste it yourself with Ctrl+V"},
      {true, PaletteTiming::askFirst, std::nullopt,
       "Held for the action palette: Quillory pastes it into Editor once you pick a rewrite or close the palette"},
  };
  checklist();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    rig.settings().setAutoPaste(c.autoPaste);
    rig.settings().setPaletteTiming(c.timing);
    // Built by hand because note() sets no bundle id, which the paste key depends on.
    Transcript made = Transcript::make("hello", rig.controller.scheduler.wallNow(), 1.5, "whisper-1");
    made.delivery = Transcript::Delivery{.appName = "Editor", .bundleID = c.application, .result = Result::copied};
    rig.controller.history->add(made);
    EXPECT_EQ(check(2).state, State::warning);
    EXPECT_EQ(check(2).detail, c.detail);
    // The text may not claim a missing accessibility bus as the reason, since "copied" does not
    // say which obstacle there was.
    EXPECT_FALSE(check(2).detail.contains("accessibility"));
  }
}

TEST_F(PracticeChecklistTest, PaletteCheckInvitesWithTheShortcut) {
  // Set before the first check() makes the card, so the palette row is there from the start.
  rig.settings().setPaletteShortcutEnabled(true);
  EXPECT_EQ(check(3).title, "Change it with Alt+S");
  EXPECT_EQ(check(3).state, State::pending);
  EXPECT_EQ(check(3).detail, "Select what you dictated, press Alt+S, and type “make it friendlier”.");
}

// Where the desktop gives no shortcuts (or another program holds one), the checks invite with the
// command that works there, each shortcut on its own, and with the keys again once it works.
TEST_F(PracticeChecklistTest, ChecksInviteWithWhatWorksOnThisDesktop) {
  rig.controller.model();
  rig.settings().setPaletteShortcutEnabled(true);
  // A card of its own, since the fixture's is made without notices and would go on inviting with
  // the keys.
  PracticeChecklist card(rig.dictation, *rig.controller.history, rig.settings(), &rig.input, rig.controller.scheduler,
                         &rig.notices);
  const QString pressRecord = QStringLiteral(
      "Click into a text field in another app — a text editor, your chat, your mail — and press Ctrl+Alt+Space to "
      "dictate there.");
  const QString runRecord = QStringLiteral(
      "Click into a text field in another app — a text editor, your chat, your mail — and run “quillory "
      "start-dictation” to dictate there.");
  const QString pressPalette = QStringLiteral("Select what you dictated, press Alt+S, and type “make it friendlier”.");
  const QString runPalette =
      QStringLiteral("Select what you dictated, run “quillory command-bar”, and type “make it friendlier”.");
  // The desktop-wide notice switches both rows to commands, while a notice for one shortcut
  // switches only that shortcut's row.
  const struct {
    const char* notice;  // null: none
    QString record;
    const char* paletteTitle;
    QString palette;
  } cases[] = {
      {nullptr, pressRecord, "Change it with Alt+S", pressPalette},
      {ProgramNotices::kDesktopShortcutsKey, runRecord, "Change it in the Command bar", runPalette},
      {ProgramNotices::kRecordShortcutKey, runRecord, "Change it with Alt+S", pressPalette},
      {ProgramNotices::kPaletteShortcutKey, pressRecord, "Change it in the Command bar", runPalette},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice ? c.notice : "none");
    // Posted while the card is alive: the same card has to follow each notice as it comes and
    // goes.
    if (c.notice) rig.notices.post(QString::fromLatin1(c.notice), QStringLiteral("It does not work here."));
    const auto checks = card.checkList();
    EXPECT_EQ(checks.at(2).detail, c.record);
    EXPECT_EQ(checks.at(3).title, c.paletteTitle);
    EXPECT_EQ(checks.at(3).detail, c.palette);
    if (c.notice) rig.notices.clear(QString::fromLatin1(c.notice));
    // Taking the notice away brings the keys back, which also leaves a clean start for the next
    // case.
    EXPECT_EQ(card.checkList().at(2).detail, pressRecord);
  }
}

TEST(TryItModelTest, TranscriptComesFromTheNewestNoteOnSuccessOnly) {
  testing::OnboardingTestRig rig;
  rig.controller.model();
  TryItModel tryIt(rig.dictation, *rig.controller.history, rig.settings(), &rig.input, rig.controller.scheduler);

  // A success can come with an empty history, and then there must be no transcript at all.
  rig.dictation.setPhase("success");  // no notes at all
  EXPECT_FALSE(tryIt.transcript().has_value());
  EXPECT_FALSE(tryIt.showsTranscript());

  rig.dictation.setPhase("idle");
  rig.controller.storedNote("");
  rig.dictation.setPhase("success");
  EXPECT_EQ(tryIt.transcript(), QString());
  EXPECT_FALSE(tryIt.showsTranscript());

  // Back to idle first, so that the success below is a change of phase and not a repeat of the
  // last one.
  rig.dictation.setPhase("idle");
  rig.controller.storedNote("hello world");
  rig.dictation.setPhase("success");
  EXPECT_EQ(tryIt.lastTranscript(), "hello world");

  // A later failure keeps what was heard and offers the way back.
  rig.dictation.setPhase("recording");
  rig.dictation.setPhase("failure", "No key");
  EXPECT_EQ(tryIt.lastTranscript(), "hello world");
  EXPECT_TRUE(tryIt.showsFixSetup());
}

// The button is pressed in every phase, also where it is disabled, to show that toggle() itself
// refuses and does not leave that to the view.
TEST(TryItModelTest, ButtonFollowsThePhaseAndIsDeadWhileTranscribing) {
  testing::OnboardingTestRig rig;
  rig.controller.model();
  TryItModel tryIt(rig.dictation, *rig.controller.history, rig.settings(), &rig.input, rig.controller.scheduler);
  struct Case {
    const char* phase;
    const char* title;
    const char* symbol;
    bool enabled;
  };
  const Case cases[] = {
      {"idle", "Try dictating", "mic.fill", true},
      {"recording", "Stop & transcribe", "stop.fill", true},
      {"transcribing", "Working…", "waveform", false},
      {"success", "Try dictating", "mic.fill", true},
      {"failure", "Try dictating", "mic.fill", true},
  };
  // Counts the presses that should get through: 1, 2, still 2 while transcribing, then 3 and 4.
  int presses = 0;
  for (const Case& c : cases) {
    rig.dictation.setPhase(c.phase);
    EXPECT_EQ(tryIt.buttonTitle(), c.title);
    EXPECT_EQ(tryIt.buttonSymbol(), c.symbol);
    EXPECT_EQ(tryIt.buttonEnabled(), c.enabled);
    tryIt.toggle();
    if (c.enabled) ++presses;
    EXPECT_EQ(rig.dictation.calls["toggleDictation"], presses);
  }
  rig.dictation.setPhase("transcribing");
  EXPECT_EQ(tryIt.transcribingText(), "Turning your words into text…");
  // Set with no phase change after it, so the text has to be looked up on each call; partial words
  // then take the place of the waiting text.
  rig.dictation.live = "hello wor";
  EXPECT_EQ(tryIt.transcribingText(), "hello wor");
}

}  // namespace
}  // namespace quillory
