// Takes left over from an earlier run, the notice, discarding, and the status texts.
#include <unistd.h>

#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

class Pending : public ControllerTest {
 protected:
  AudioStore::Pending leftover(const std::string& name, Date recordedAt) {
    AudioStore store(dir.path() / "store");
    std::ofstream(store.pendingFolder() / name) << "audio";
    AudioStore::Pending record;
    record.id = Uuid::random();
    record.file = name;
    record.duration = 2;
    record.recordedAt = recordedAt;
    store.savePending(record);
    return record;
  }

  // A new controller, in the first-run window (a practice take) or after it, whose uploads answer
  // `answer`; a take is recorded and stopped.
  void recordTake(bool practice, const Outcome<std::string>& answer) {
    model_.reset();
    onboarding = &noWindow_;
    if (!practice) defaults.set("hasCompletedOnboarding", true);
    cloud.answers["stream"] = {answer};
    cloud.answers["transcribe"] = {answer};
    model().toggleDictation();
    scheduler.advance(Seconds(2));
    EXPECT_EQ(recorder.practice, practice);
    model().toggleDictation();
  }

 private:
  struct NoWindow final : OnboardingWindow {
    void show() override {}
    void close() override {}
  } noWindow_;
};

TEST_F(Pending, LeftoverTakesAreRestoredOldestFirstWithANotice) {
  const Date t = scheduler.wallNow();
  leftover("b.m4a", t + std::chrono::minutes(5));
  const auto oldest = leftover("a.m4a", t);
  leftover("c.m4a", t + std::chrono::minutes(9));
  ASSERT_EQ(model().pendingQueue().size(), 3u);
  EXPECT_EQ(model().pendingQueue().front().id, oldest.id);
  EXPECT_EQ(model().phase().kind, Phase::Kind::failure);
  EXPECT_EQ(model().statusText().rfind("3 recordings were never transcribed, starting with one from ", 0), 0u);
  EXPECT_EQ(model().menuBarIconName(), "MenuBarIconAlert");
  EXPECT_EQ(model().retryPendingTitle(), "Transcribe again (3)");

  model().discardOldestPending();
  model().discardOldestPending();
  EXPECT_EQ(model().statusText().rfind("A recording from ", 0), 0u);
  EXPECT_EQ(model().retryPendingTitle(), "Transcribe again");
  model().discardOldestPending();
  EXPECT_EQ(model().phase(), Phase::idle());
  EXPECT_TRUE(audio->loadAllPending().empty());
}

TEST_F(Pending, RetryIsOfferedOnlyWhileNothingRecordsOrTranscribes) {
  leftover("a.m4a", scheduler.wallNow());
  EXPECT_TRUE(model().canRetryPending());
  model().toggleDictation();
  scheduler.runDue();
  EXPECT_FALSE(model().canRetryPending());
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  EXPECT_EQ(model().phase().kind, Phase::Kind::transcribing);
  EXPECT_FALSE(model().canRetryPending());
  scheduler.runAll();
  // The new take was delivered; the leftover still waits.
  EXPECT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_TRUE(model().canRetryPending());
  model().discardPending();
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_EQ(model().phase().kind, Phase::Kind::idle);
}

TEST_F(Pending, APressDuringARetryIsReplayedWhenFreshAndDroppedWhenStale) {
  leftover("a.m4a", scheduler.wallNow());
  cloud.delay = 3;
  model().retryPending();
  scheduler.advance(Seconds(1));
  model().toggleDictation();  // held: a transcription runs
  scheduler.runAll();
  EXPECT_EQ(model().phase().kind, Phase::Kind::recording);

  model().discardTake();
  scheduler.runAll();
  leftover("b.m4a", scheduler.wallNow());
  model_.reset();
  cloud.delay = 8;
  model().retryPending();
  scheduler.advance(Seconds(1));
  model().toggleDictation();
  scheduler.runAll();  // 7 s after the press: stale
  EXPECT_NE(model().phase().kind, Phase::Kind::recording);
  EXPECT_FALSE(model().isCapturing());
}

TEST_F(Pending, TranscribeAgainTakesTheWaitingTakeToTheApplicationBeforeThePanel) {
  leftover("a.m4a", scheduler.wallNow());
  model().noteFrontmostApp(RunningApplication{1, "org.gnome.TextEditor", "Text Editor", 7});
  desktop.front = RunningApplication{5, DeliveryTarget::kOwnIdentifier, "Quillory", 11};  // the panel, where the click was
  cloud.answers["stream"] = {std::string("First.")};
  model().retryPending();
  scheduler.runAll();
  EXPECT_TRUE(model().pendingQueue().empty());
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(desktop.pastes, 1);
  ASSERT_FALSE(desktop.activations.empty());
  EXPECT_EQ(desktop.activations.front(), "org.gnome.TextEditor");
}

// Several waiting takes were meant for places the user has since left: each becomes a note,
// pasted nowhere and not put on the clipboard, whatever is in front.
TEST_F(Pending, TranscribeAgainOfSeveralTakesKeepsThemAsNotesOnly) {
  leftover("a.m4a", scheduler.wallNow());
  leftover("b.m4a", scheduler.wallNow() + std::chrono::minutes(1));
  leftover("c.m4a", scheduler.wallNow() + std::chrono::minutes(2));
  model().noteFrontmostApp(RunningApplication{1, "org.xfce.mousepad", "Mousepad", 7});
  desktop.front = RunningApplication{1, "org.xfce.mousepad", "Mousepad", 7};
  desktop.board.setString("mine");
  cloud.answers["stream"] = {std::string("First."), std::string("Second."), std::string("Third.")};
  EXPECT_EQ(model().retryPendingTitle(), "Transcribe again (3)");
  model().retryPending();
  scheduler.runAll();
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_TRUE(audio->loadAllPending().empty());
  ASSERT_EQ(history->items().size(), 3u);
  for (const auto& note : history->items()) EXPECT_FALSE(note.delivery.has_value()) << note.text;
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_TRUE(desktop.activations.empty());
  EXPECT_EQ(desktop.field, "");
  EXPECT_EQ(desktop.board.string(), "mine");
  EXPECT_EQ(model().statusDetail(), "Kept in your notes");

  // A take of its own afterwards is delivered again.
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_NE(model().statusDetail(), "Kept in your notes");
}

// After a restart nothing says where the user worked; the panel holds the keys while the window
// system names no window of ours (a popup it never activated): the take is not pasted into it.
TEST_F(Pending, TranscribeAgainNeverPastesIntoThisProgramsOwnPanel) {
  leftover("a.m4a", scheduler.wallNow());
  // The window manager names the editor active; the panel, a popup, has the keys.
  desktop.keyboardFocus = RunningApplication{static_cast<int>(::getpid()), "Quillory", "Quillory", 11};
  cloud.answers["stream"] = {std::string("First.")};
  model().retryPending();
  scheduler.runAll();
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.field, "");
  EXPECT_EQ(desktop.board.string(), "First.");
  EXPECT_EQ(model().statusDetail(), "Not pasted into Quillory itself — copied");
}

// A practice take of the first-run window that fails is tried again there: it never waits to be
// delivered later, to whatever is in front then. Outside it a failed take waits.
TEST_F(Pending, AFailedPracticeTakeDoesNotWait) {
  for (const bool practice : {true, false}) {
    SCOPED_TRACE(practice ? "practice" : "a take after the first run");
    recordTake(practice, ServiceError::server("Upstream is down"));
    scheduler.advance(Seconds(0.1));
    // While it is transcribed, its side record says what a kill would leave behind.
    audio->flush();
    const auto onDisk = AudioStore(dir.path() / "store").loadAllPending();
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk.front().practice, practice);
    scheduler.runAll();
    EXPECT_EQ(model().phase(), Phase::failure("Upstream is down"));
    EXPECT_EQ(model().pendingQueue().size(), practice ? 0u : 1u);
    audio->flush();
    EXPECT_EQ(audio->loadAllPending().size(), practice ? 0u : 1u);
    EXPECT_EQ(model().canRetryPending(), !practice);
    model().discardPending();
  }
}

// Offline, a failed take says what becomes of its recording: an ordinary one is kept for a retry,
// a practice take is not kept and is simply recorded again.
TEST_F(Pending, AnOfflineFailureSaysWhetherTheRecordingIsKept) {
  for (const bool practice : {true, false}) {
    SCOPED_TRACE(practice ? "practice" : "a take after the first run");
    recordTake(practice, ServiceError::unreachable("api.openai.com"));
    scheduler.runAll();
    EXPECT_EQ(model().phase(),
              Phase::failure(practice ? "api.openai.com could not be reached. Check the internet connection. "
                                        "Practice takes are not kept: record one again once you are online."
                                      : "api.openai.com could not be reached. Check the internet connection. "
                                        "The recording is kept: transcribe it again once you are online."));
    EXPECT_EQ(model().canRetryPending(), !practice);
    model().discardPending();
  }
}

// A practice take is an ordinary dictation: the palette is offered after it as after any other
// (it keeps clear of the first-run window where it opens).
TEST_F(Pending, APracticeTakeOffersThePaletteAsAnyTake) {
  for (const bool practice : {true, false}) {
    SCOPED_TRACE(practice ? "practice" : "a take after the first run");
    palette.shown.clear();
    recordTake(practice, std::string("Practice words."));
    scheduler.runAll();
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().text, "Practice words.");
    EXPECT_EQ(palette.shown.size(), 1u);
  }
}

// A practice take cut off by a kill comes back at the next start: never to be delivered into
// whatever is in front then. With its transcript it is kept as a note only; without, it goes with
// its audio. An ordinary take, and a record of a build that knew no practice takes, wait as before.
TEST_F(Pending, APracticeTakeLeftByAKillIsNeverQueuedForDelivery) {
  const Date t = scheduler.wallNow();
  const auto ordinary = leftover("a.m4a", t + std::chrono::minutes(1));
  auto untranscribed = leftover("b.m4a", t + std::chrono::minutes(2));
  auto transcribed = leftover("c.m4a", t + std::chrono::minutes(3));
  const Uuid older = Uuid::random();
  {
    AudioStore store(dir.path() / "store");
    untranscribed.practice = true;
    store.savePending(untranscribed);
    transcribed.practice = true;
    transcribed.transcript = "Practice words.";
    transcribed.transcriptionModel = "gpt-4o-transcribe";
    store.savePending(transcribed);
    std::ofstream(store.pendingFolder() / "d.m4a") << "audio";
    std::ofstream(store.pendingFolder() / (older.string() + ".json"))
        << R"({"id":")" + older.string() + R"(","file":"d.m4a","duration":2,"recordedAt":5})";
  }
  defaults.set("keepAudio", false);
  desktop.front = RunningApplication{1, "org.xfce.mousepad", "Mousepad", 7};
  desktop.board.setString("mine");

  ASSERT_EQ(model().pendingQueue().size(), 2u);
  EXPECT_EQ(model().pendingQueue()[0].id, older);
  EXPECT_EQ(model().pendingQueue()[1].id, ordinary.id);
  EXPECT_EQ(model().statusText().rfind("2 recordings were never transcribed", 0), 0u);
  ASSERT_EQ(history->items().size(), 1u);
  const Transcript& note = history->items().front();
  EXPECT_EQ(note.text, "Practice words.");
  EXPECT_EQ(note.createdAt, transcribed.recordedAt);
  EXPECT_FALSE(note.delivery.has_value());
  EXPECT_TRUE(note.audioFiles.empty());
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_TRUE(desktop.activations.empty());
  EXPECT_EQ(desktop.board.string(), "mine");
  audio->flush();
  const std::filesystem::path folder = dir.path() / "store" / "Pending";
  EXPECT_FALSE(std::filesystem::exists(folder / "b.m4a"));
  EXPECT_FALSE(std::filesystem::exists(folder / "c.m4a"));
  EXPECT_EQ(audio->loadAllPending().size(), 2u);

  // The next start finds them settled.
  model_.reset();
  history.reset();
  audio.reset();
  EXPECT_EQ(model().pendingQueue().size(), 2u);
  EXPECT_EQ(history->items().size(), 1u);
}

TEST_F(Pending, ARetryThatFailsSaysHowManyTakesStillWait) {
  leftover("a.m4a", scheduler.wallNow());
  leftover("b.m4a", scheduler.wallNow() + std::chrono::minutes(1));
  cloud.answers["stream"] = {ServiceError::server("Upstream is down")};
  cloud.answers["transcribe"] = {ServiceError::server("Upstream is down")};
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Upstream is down 2 recordings are still waiting to be transcribed."));
  EXPECT_EQ(model().pendingQueue().size(), 2u);
}

// A take in which nothing was heard says so and is not kept: a retry would hear nothing either.
// Whether the service says so or answers with no text, and the other failures keep theirs.
TEST_F(Pending, ATakeWithNothingHeardSaysSoAndIsNotKeptForARetry) {
  struct Case {
    const char* what;
    Result<std::string> answer;
    std::size_t kept;
  };
  const Case cases[] = {
      {"no speech", Failure::silence(), 0},
      {"an empty text", std::string("  "), 0},
      {"a service's failure", Failure{"Upstream is down"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model().discardPending();
    leftover("a.m4a", scheduler.wallNow());
    model_.reset();
    if (const auto* text = std::get_if<std::string>(&c.answer)) {
      cloud.answers["stream"] = {*text};
      cloud.answers["transcribe"] = {*text};
    } else {
      const Failure failure = std::get<Failure>(c.answer);
      const ServiceError error =
          failure.nothingHeard ? ServiceError::emptyRecording() : ServiceError::server(failure.message);
      cloud.answers["stream"] = {error};
      cloud.answers["transcribe"] = {error};
    }
    model().retryPending();
    scheduler.runAll();
    const std::string said = c.kept == 0 ? "No speech was recorded." : "Upstream is down";
    EXPECT_EQ(model().phase(), Phase::failure(said));
    EXPECT_EQ(model().pendingQueue().size(), c.kept);
  }
}

// A keyring that has not answered for the key (locked, its unlock prompt open) is no missing key.
TEST_F(Pending, AnUploadWithoutAKeyWhileTheKeyringIsLockedSaysSoAndKeepsTheTake) {
  keychain.holding = true;
  leftover("a.m4a", scheduler.wallNow());
  cloud.answers["stream"] = {ServiceError::noAPIKey(AIProvider::openAI)};
  cloud.answers["transcribe"] = {ServiceError::noAPIKey(AIProvider::openAI)};
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase().message.rfind("The keyring is locked, so your API key can't be read.", 0), 0u)
      << model().phase().message;
  EXPECT_EQ(model().pendingQueue().size(), 1u);

  keychain.answer();  // unlocked, and still no key: that is said as it is
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase().message.rfind("Add your OpenAI API key in Settings.", 0), 0u) << model().phase().message;

  // Locked again, its prompt dismissed: the keyring's own reason.
  keychain.unreadable = "The keyring is locked, so the secret could not be read.";
  model().settingsModel().rereadKeys();
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase().message.rfind("The keyring is locked, so the secret could not be read. The recording is "
                                          "kept: transcribe it again once the key can be read.",
                                          0),
            0u)
      << model().phase().message;
  EXPECT_EQ(model().pendingQueue().size(), 1u);
}

// A locked keyring is asked to unlock neither at the start nor while a take records (its prompt
// grabs the keyboard, and the shortcut must stop the take), but once the take has been recorded.
// A dismissed prompt fails the take with the unlock offered; the offer asks again and sends it.
TEST_F(Pending, ALockedKeyringIsAskedOnlyOnceTheTakeIsRecordedAndOfferedAgainAfter) {
  keychain.items[kOpenAIKeyAccount] = "sk-locked";
  keychain.locked = true;
  keychain.unlockAccepted = false;
  model();
  scheduler.runAll();
  EXPECT_EQ(keychain.prompts, 0);
  model().toggleDictation();
  scheduler.advance(Seconds(3));
  ASSERT_EQ(model().phase().kind, Phase::Kind::recording);
  EXPECT_EQ(keychain.prompts, 0);
  model().toggleDictation();
  scheduler.runAll();
  EXPECT_EQ(keychain.prompts, 1);
  EXPECT_EQ(model().phase(), Phase::failure("The keyring is locked, so your API key can't be read. Unlock it to "
                                            "transcribe the recording: it is kept."));
  EXPECT_TRUE(cloud.calls.empty());
  ASSERT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_EQ(model().retryPendingTitle(), "Unlock");

  keychain.unlockAccepted = true;
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(keychain.prompts, 2);
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(cloud.calls[0].target.apiKey, "sk-locked");
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_EQ(history->items().size(), 1u);
}

// An unlock asked while a take records (the API keys page opened meanwhile) waits for its end.
TEST_F(Pending, AnUnlockAskedWhileATakeRecordsWaitsForItsEnd) {
  keychain.items[kOpenAIKeyAccount] = "sk-locked";
  keychain.locked = true;
  model().setTranscriptionRoute(TranscriptionRoute::local);
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  ASSERT_EQ(model().phase().kind, Phase::Kind::recording);
  model().settingsModel().unlockKeys();
  EXPECT_EQ(keychain.prompts, 0);
  model().toggleDictation();
  scheduler.runAll();
  EXPECT_EQ(keychain.prompts, 1);
  EXPECT_EQ(model().settingsModel().apiKey(), "sk-locked");
}

TEST_F(Pending, StatusLineAfterASuccess) {
  struct Case {
    bool autoPaste;
    bool trusted;
    PaletteTiming timing;
    bool restore;
    std::string text;
  };
  const Case cases[] = {
      {true, true, PaletteTiming::insertThenRefine, false, "Pasted into the active app"},
      {true, true, PaletteTiming::insertThenRefine, true, "Pasted — clipboard kept"},
      {false, true, PaletteTiming::insertThenRefine, false, "Copied to the clipboard"},
      {true, false, PaletteTiming::insertThenRefine, false, "Copied — turn on accessibility to paste"},
      {true, true, PaletteTiming::askFirst, false, "Choose a rewrite"},
  };
  desktop.readBackResult = FieldChange::Changed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    model_.reset();
    desktop.trusted = c.trusted;
    defaults.set("autoPaste", c.autoPaste);
    defaults.set("restoreClipboard", c.restore);
    defaults.set("paletteTiming", std::string(rawValue(c.timing)));
    model().toggleDictation();
    scheduler.advance(Seconds(2));
    model().toggleDictation();
    scheduler.advance(Seconds(1.2));
    EXPECT_EQ(model().phase().kind, Phase::Kind::success);
    EXPECT_EQ(model().statusText(), c.text);
    scheduler.runAll();
  }
  EXPECT_EQ(AppModel::durationText(0), "0s");
  EXPECT_EQ(AppModel::durationText(59), "59s");
  EXPECT_EQ(AppModel::durationText(60), "1:00");
  EXPECT_EQ(AppModel::durationText(3661), "61:01");
}

TEST_F(Pending, PhasesCompareByCaseAndFailureMessage) {
  EXPECT_EQ(Phase::failure("a"), Phase::failure("a"));
  EXPECT_NE(Phase::failure("a"), Phase::failure("b"));
  EXPECT_NE(Phase::failure(""), Phase::idle());
  EXPECT_EQ(Phase::success(), Phase::success());
}

}  // namespace
}  // namespace quillory::testing
