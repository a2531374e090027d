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

// The program started to dictate: the microphone starts within the call that hands the
// controller over, not after the work the start queued meanwhile; a second such start stops.
TEST_F(Dictation, AStartThatWaitedForTheControllerRecordsAtOnce) {
  cloud.answers["stream"] = {std::string("Hello world.")};
  model().startDictationAtOnce();
  EXPECT_TRUE(recorder.recording);
  EXPECT_EQ(model().phase().kind, Kind::recording);
  scheduler.advance(Seconds(3));
  model().startDictationAtOnce();
  scheduler.advance(Seconds(0.5));
  EXPECT_FALSE(recorder.recording);
  EXPECT_EQ(model().phase().kind, Kind::transcribing);
  scheduler.advance(Seconds(1));
  EXPECT_EQ(desktop.field, "Hello world.");
}

// Nothing that can take time (asking the desktop for the target, a window) comes before the
// microphone: the first words are recorded.
TEST_F(Dictation, TheMicrophoneStartsBeforeTheTargetIsAskedOrAWindowTouched) {
  std::optional<int> asksBefore;
  std::optional<int> dismissalsBefore;
  recorder.onStart = [&] {
    asksBefore = desktop.frontmostAsks;
    dismissalsBefore = palette.dismissals;
  };
  model().toggleDictation();
  scheduler.runDue();
  ASSERT_EQ(model().phase().kind, Kind::recording);
  EXPECT_EQ(asksBefore, 0);
  EXPECT_EQ(dismissalsBefore, 0);
  EXPECT_GT(desktop.frontmostAsks, 0);  // the target is still learnt, after
  EXPECT_EQ(model().destination().appName, "Text Editor");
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

// A cancel in the middle of a run, while its clean-up request waits: the request is dropped at
// once, nothing is delivered, and the stored transcript spares the retry a second upload.
TEST_F(Dictation, ACancelDuringTheCleanUpDropsItsRequestAndKeepsTheTranscript) {
  defaults.set("autoCleanup", true);
  defaults.set("activeModeID", std::string("tidy"));
  cloud.answers["stream"] = {std::string("um hello there")};
  cloud.answers["chat"] = {std::string("Hello there.")};
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(1.2));  // stopped and transcribed: the clean-up waits
  ASSERT_EQ(cloud.count("chat"), 1u);
  const int dropped = cloud.cancelled;
  model().cancelDictation();
  EXPECT_EQ(cloud.cancelled, dropped + 1);
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  EXPECT_TRUE(history->items().empty());
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_FALSE(model().isHandlingToggle());

  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(cloud.count("stream"), 1u);
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "Hello there.");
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

TEST_F(Dictation, TextNeverGoesIntoThisProgramsWindowsOrASystemPrompt) {
  const RunningApplication editor{1, "org.gnome.TextEditor", "Text Editor", 7};
  const RunningApplication panel{5, DeliveryTarget::kOwnIdentifier, "Quillory", 11};
  const RunningApplication keyring{6, "gcr-prompter", "Gcr-prompter", 12};
  // Started over the keyring's prompt: the text goes to the editor the user worked in before.
  model().noteFrontmostApp(editor);
  model().noteFrontmostApp(keyring);
  desktop.front = keyring;
  dictate();
  EXPECT_EQ(desktop.activations, std::vector<std::string>{"org.gnome.TextEditor"});
  EXPECT_EQ(desktop.pastes, 1);

  // Started from this program's panel with no application known before: left on the clipboard.
  model_.reset();
  int panelCloses = 0;
  QObject::connect(&model(), &AppModel::menuBarWindowCloseRequested, [&] { ++panelCloses; });
  desktop.activations.clear();
  desktop.front = panel;
  cloud.answers["stream"] = {std::string("Kept aside.")};
  model().toggleDictation();
  scheduler.advance(Seconds(3));
  model().toggleDictation();
  scheduler.advance(Seconds(1.5));
  EXPECT_EQ(desktop.pastes, 1);  // no new paste
  EXPECT_EQ(desktop.board.string(), "Kept aside.");
  EXPECT_EQ(model().statusText(), "Copied — press Ctrl+V");
  EXPECT_EQ(panelCloses, 1);  // the panel closes before the focus would go back
  scheduler.runAll();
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

TEST_F(Dictation, WithHandsFreeStopOffSilenceAfterSpeechNeverEndsATake) {
  defaults.set("stopAfterSilence", 0.0);
  model().toggleDictation();
  scheduler.runDue();
  for (double t = 0; t < 12; t += 0.1) {
    recorder.currentLevel = t > 1 && t < 1.5 ? 0.5f : 0.01f;
    recorder.onElapsed(t);
    scheduler.runDue();
  }
  EXPECT_TRUE(model().isCapturing());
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

// Every run stops with the model, not only the take's: an imported piece and a spoken
// instruction waiting for the device are stopped too, and their late answers reach nobody.
TEST_F(Teardown, EveryRunStillWaitingWhenTheModelGoesIsStopped) {
  defaults.set("transcriptionRoute", std::string("local"));
  onDevice.ignoresCancellation = true;
  int answers = 0;
  model().transcribeFile(dir.path() / "piece.m4a", 30, [&](auto) { ++answers; });
  model().transcribeInstruction(dir.path() / "instruction.m4a", 3, [&](auto) { ++answers; });
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  ASSERT_EQ(onDevice.systemCalls, 3);
  model_.reset();
  EXPECT_EQ(onDevice.cancels, 3);
  scheduler.runAll();
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(history->items().empty());
}

}  // namespace
}  // namespace quillory::testing
