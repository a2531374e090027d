// One dictation through the controller: presses, recording, transcription, clean-up, delivery,
// the note, and the held presses around it.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

class Dictation : public ControllerTest {};

TEST_F(Dictation, OneTakeIsTranscribedPastedCheckedAndStoredAsANote) {
  cloud.answers["stream"] = {std::string("Hello world.")};
  model().toggleDictation();
  EXPECT_TRUE(model().isCapturing());
  scheduler.runDue();
  EXPECT_EQ(model().phase().kind, Kind::recording);
  EXPECT_EQ(model().menuBarIconName(), "MenuBarIconRecording");
  scheduler.advance(Seconds(3));
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  EXPECT_EQ(model().phase().kind, Kind::transcribing);
  EXPECT_TRUE(model().isHandlingToggle());
  scheduler.advance(Seconds(1));
  EXPECT_EQ(model().phase().kind, Kind::success);
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(desktop.field, "Hello world.");
  ASSERT_EQ(history->items().size(), 1u);
  const Transcript& note = history->items().front();
  EXPECT_EQ(note.text, "Hello world.");
  EXPECT_EQ(note.model, "gpt-4o-mini-transcribe");
  ASSERT_TRUE(note.delivery && note.latency);
  EXPECT_EQ(note.delivery->appName, "Text Editor");
  EXPECT_EQ(note.delivery->result, Transcript::Delivery::Result::pasted);
  EXPECT_NEAR(note.latency->transcription, 1.1, 0.05);
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_TRUE(audio->loadAllPending().empty());
  EXPECT_FALSE(model().isHandlingToggle());
  scheduler.advance(Seconds(0.6));  // the read-back
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::checked);
  EXPECT_EQ(model().statusText(), "Inserted into Text Editor");
  scheduler.runAll();
  EXPECT_EQ(model().phase().kind, Kind::idle);
  EXPECT_EQ(usage->snapshot().recordings, 1);
}

TEST_F(Dictation, HeldPressesAreDroppedWhileRecordingAndReplayedAfterDelivery) {
  model().toggleDictation();
  model().toggleDictation();  // before the start ran: held, not a stop
  model().toggleDictation();
  scheduler.runDue();
  EXPECT_EQ(model().phase().kind, Kind::recording);
  EXPECT_TRUE(model().isCapturing());  // the held press was dropped: a recording runs
  scheduler.advance(Seconds(2));
  model().toggleDictation();  // stop
  scheduler.advance(Seconds(0.5));
  model().toggleDictation();  // held during the transcription
  scheduler.advance(Seconds(1));
  // Delivered, then the held press started the next take at once.
  EXPECT_EQ(history->items().size(), 1u);
  scheduler.runDue();
  EXPECT_EQ(model().phase().kind, Kind::recording);
}

TEST_F(Dictation, AStartThatFailsShowsItsMessageAndAHeldPressTriesAgain) {
  recorder.startFailure = Failure{"Microphone access is required."};
  model().toggleDictation();
  model().toggleDictation();
  recorder.startFailure.reset();
  scheduler.runDue();
  scheduler.runDue();
  EXPECT_EQ(model().phase().kind, Kind::recording);
}

TEST_F(Dictation, AShortTapEndsWithNoSpeechAndLeavesNothingPending) {
  recorder.duration = 0.4;
  dictate(0.4);
  EXPECT_EQ(model().phase(), Phase::failure("No speech was recorded."));
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_EQ(usage->snapshot().recordings, 0);
}

TEST_F(Dictation, DiscardDeletesTheTakeAndAPressDuringItStartsANewOne) {
  model().toggleDictation();
  scheduler.runDue();
  model().discardTake();
  EXPECT_EQ(model().phase().kind, Kind::idle);
  model().toggleDictation();  // held during the discard
  scheduler.runAll();
  EXPECT_EQ(recorder.cancels, 1);
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_EQ(model().phase().kind, Kind::recording);
}

TEST_F(Dictation, CancelWhileTranscribingKeepsTheTakePendingAndFreesTheShortcut) {
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  model().cancelDictation();
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  EXPECT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_TRUE(history->items().empty());
  EXPECT_FALSE(model().isHandlingToggle());
}

TEST_F(Dictation, AFailedTranscriptionStaysPendingAndARetrySucceeds) {
  cloud.answers["stream"] = {ServiceError::server("Upstream is down"), std::string("Second try.")};
  cloud.streamDeltas = {"Sec"};  // text arrived, so no plain upload follows the failure
  dictate();
  EXPECT_EQ(model().phase(), Phase::failure("Upstream is down"));
  ASSERT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_TRUE(model().canRetryPending());
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase().kind, Kind::idle);
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "Second try.");
  EXPECT_TRUE(model().pendingQueue().empty());
}

TEST_F(Dictation, AFailedCleanUpKeepsTheTranscriptSoTheRetryOnlyCleansUp) {
  defaults.set("autoCleanup", true);
  defaults.set("activeModeID", std::string("tidy"));
  cloud.answers["stream"] = {std::string("um hello there")};
  cloud.answers["chat"] = {ServiceError::server("Rate limited"), std::string("Hello there.")};
  dictate();
  EXPECT_EQ(model().phase(), Phase::failure("Rate limited"));
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(cloud.count("stream"), 1u);
  EXPECT_EQ(cloud.count("chat"), 2u);
  const Transcript& note = history->items().front();
  EXPECT_EQ(note.text, "Hello there.");
  ASSERT_EQ(note.versions.size(), 1u);
  EXPECT_EQ(note.versions[0].text, "um hello there");
  EXPECT_FALSE(note.latency);  // its transcript was stored before this run
}

TEST_F(Dictation, AContinuedNoteIsExtendedAndCopiedNotPasted) {
  model();
  Transcript earlier = Transcript::make("First part.", scheduler.wallNow(), 2, "whisper-1");
  history->add(earlier);
  cloud.answers["stream"] = {std::string("Second part.")};
  model().toggleDictation(earlier, std::nullopt);
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.runAll();
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "First part.\n\nSecond part.");
  EXPECT_EQ(desktop.board.string(), "First part.\n\nSecond part.");
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_TRUE(palette.shown.empty());
}

// The target application could not be brought back: the text is not pasted into whatever else
// has the focus; it stays on the clipboard and the note says copied.
TEST_F(Dictation, ATargetThatCannotBeActivatedGetsTheTextOnTheClipboard) {
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  desktop.running.clear();  // the editor has quit
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "hello world");
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::copied);
  EXPECT_FALSE(model().lastInsertion());
}

TEST_F(Dictation, AnApplicationThatNeverComesToTheFrontIsNotPastedInto) {
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  desktop.comesToFront = false;
  scheduler.runAll();
  EXPECT_EQ(desktop.activations.size(), 1u);
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::copied);
  EXPECT_EQ(model().statusDetail(), "Copied — press ⌘V");
}

// A stored note sent to the application the user worked in last.
TEST_F(Dictation, ANoteSentToTheLastApplicationIsPastedAndChecked) {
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

TEST_F(Dictation, TheLastApplicationIsOneTheUserWorksIn) {
  model().noteFrontmostApp(RunningApplication{4, "org.gnome.TextEditor", "", 7});
  ASSERT_TRUE(model().lastExternalApp());
  EXPECT_EQ(model().lastExternalApp()->appName, "Another app");
  RunningApplication panel{5, "xfce4-panel", "Panel", 8};
  panel.regular = false;
  model().noteFrontmostApp(panel);
  model().noteFrontmostApp(RunningApplication{6, "quillory", "Quillory", 9});
  EXPECT_EQ(model().lastExternalApp()->bundleIdentifier, std::optional<std::string>("org.gnome.TextEditor"));
}

TEST_F(Dictation, ANoteWithNoWayIntoTheLastApplicationIsOnlyCopied) {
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

// Levelling a quiet recording runs on the worker; the take waits for it, and a model gone
// meanwhile is left alone.
TEST_F(Dictation, AQuietRecordingIsLevelledAwayFromTheMainThreadBeforeItIsKept) {
  std::vector<std::function<void()>> worker, mainThread;
  background = [&](std::function<void()> work) { worker.push_back(std::move(work)); };
  toMain = [&](std::function<void()> work) { mainThread.push_back(std::move(work)); };
  model().setQuietSpeech(true);
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(0.2));
  ASSERT_EQ(worker.size(), 1u);
  EXPECT_TRUE(model().pendingQueue().empty());
  worker.front()();
  ASSERT_EQ(mainThread.size(), 1u);
  EXPECT_TRUE(model().pendingQueue().empty());
  mainThread.front()();
  EXPECT_EQ(model().pendingQueue().size(), 1u);
  scheduler.runAll();
  EXPECT_EQ(history->items().size(), 1u);

  // The model goes away while the worker levels the next take.
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(0.2));
  ASSERT_EQ(worker.size(), 2u);
  model_.reset();
  worker.back()();
  mainThread.back()();
  EXPECT_EQ(history->items().size(), 1u);
}

// The paste key may wait for held modifier keys: the field is read back only once it is out.
TEST_F(Dictation, ThePasteIsCheckedOnlyOnceTheKeyIsOut) {
  desktop.pasteDelay = 0.4;
  dictate();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::checked);
  EXPECT_FALSE(model().pasteDropped());
}

TEST_F(Dictation, DeliveryByTheSettings) {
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

TEST_F(Dictation, APasteTheFieldDidNotTakeIsPutBackOnTheClipboard) {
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
  EXPECT_EQ(history->items().front().delivery->result, Transcript::Delivery::Result::dropped);
  EXPECT_EQ(model().statusText(), "Text Editor didn't take the paste — copied, press ⌘V");
}

TEST_F(Dictation, TheEarlierClipboardComesBackUnlessSomethingNewerWasCopied) {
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

TEST_F(Dictation, HandsFreeStopEndsATakeAfterSilenceFollowingSpeech) {
  defaults.set("stopAfterSilence", 2.0);
  model().toggleDictation();
  scheduler.runDue();
  auto feed = [&](double t, float level) {
    recorder.currentLevel = level;
    recorder.onElapsed(t);
    scheduler.runDue();
  };
  for (double t = 0; t < 4; t += 0.1) feed(t, 0.01f);  // no speech yet: never stops
  EXPECT_TRUE(model().isCapturing());
  feed(4.0, 0.5f);
  for (double t = 4.1; t < 5.95; t += 0.1) feed(t, 0.01f);
  EXPECT_TRUE(model().isCapturing());
  feed(6.05, 0.01f);
  EXPECT_FALSE(model().isCapturing());
  scheduler.runAll();
  EXPECT_EQ(history->items().size(), 1u);
}

}  // namespace
}  // namespace quillory::testing

namespace quillory::testing {
namespace {

class Teardown : public ControllerTest {};

TEST_F(Teardown, AModelGoneWhileATakeIsTranscribedIgnoresTheLateAnswer) {
  defaults.set("transcriptionRoute", std::string("local"));
  onDevice.ignoresCancellation = true;
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  model_.reset();
  scheduler.runAll();  // the engine still answers: nothing may touch the model
  EXPECT_TRUE(history->items().empty());
}

}  // namespace
}  // namespace quillory::testing
