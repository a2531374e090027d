// Live text during a take: the session opened with the recorder, its text and failures, the end
// of the take with and without a final text, cancelling, and what is counted.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

using Live = LiveTakeTest;

// The session's partial text is \"live\" and its final text \"live words\", so the stored note
// shows which of the two was used.
TEST_F(Live, ATakeThatEndsNormallyUsesTheLiveTextInsteadOfAnUpload) {
  start();
  ASSERT_EQ(live.made.size(), 1u);
  FakeLiveSession& session = live.last();
  EXPECT_EQ(model().phase().kind, Kind::recording);
  EXPECT_EQ(session.model(), "gpt-live-transcribe");
  EXPECT_EQ(session.target.apiKey, "sk-live");
  EXPECT_EQ(session.language, "de");

  speak(2);
  session.onText("live");
  EXPECT_EQ(model().liveText(), "live");
  speak(1);
  stop();
  EXPECT_EQ(model().phase().kind, Kind::transcribing);
  EXPECT_TRUE(session.audio->ended());  // the stream was finished for the commit
  scheduler.advance(Seconds(0.5));

  EXPECT_EQ(model().phase().kind, Kind::success);
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "live words");
  EXPECT_EQ(history->items().front().model, "gpt-live-transcribe");
  EXPECT_EQ(model().usedModel(), "gpt-live-transcribe");
  // No cloud call at all: the final live text took the place of the upload.
  EXPECT_TRUE(cloud.calls.empty());
  EXPECT_TRUE(session.closed);
  EXPECT_FALSE(model().liveResult());  // dropped with the delivered take
  EXPECT_TRUE(model().pendingQueue().empty());

  const UsageTotals counted = liveUsage();
  EXPECT_EQ(counted.attempts, 1);
  EXPECT_EQ(counted.successes, 1);
  // The 2 and 1 seconds spoken add up to 3, which at 0.017 a minute gives 3 / 60 * 0.017 = 0.00085
  // dollars.
  EXPECT_DOUBLE_EQ(counted.submittedSeconds, 3);
  EXPECT_DOUBLE_EQ(counted.estimatedUSD, 3.0 / 60 * 0.017);
  EXPECT_TRUE(log->entries().empty());  // a live session is not a logged request
  scheduler.runAll();
  EXPECT_FALSE(model().isHandlingToggle());
}

// Each case breaks one condition of a start, checks that neither recorder nor controller is left
// busy, and then restores the settings so that the next case fails for its own reason only.
TEST_F(Live, StartsThatFailRecordNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    // Whether the start got as far as making a session, which must then be closed again.
    bool sessionMade;
  } cases[] = {
      {"local route", [&] { model().setTranscriptionRoute(TranscriptionRoute::local); },
       "Live transcription requires OpenAI cloud processing at api.openai.com.", false},
      {"hybrid route", [&] { model().setTranscriptionRoute(TranscriptionRoute::hybrid); },
       "Live transcription requires OpenAI cloud processing at api.openai.com.", false},
      {"another service", [&] { model().setBaseURL("https://llm.example.com/v1"); },
       "Live transcription requires OpenAI cloud processing at api.openai.com.", false},
      {"no key", [&] { model().setApiKey(""); }, "Add your OpenAI API key in Settings.", true},
      {"session refused", [&] { live.startFailure = Failure{"Vocabulary entries cannot contain < or >."}; },
       "Vocabulary entries cannot contain < or >.", true},
      {"microphone", [&] { recorder.startFailure = Failure{"Microphone access is required."}; },
       "Microphone access is required.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The list of sessions grows over the whole loop, so each case compares with the count before
    // it: \"no key\" takes it from 0 to 1, \"session refused\" from 1 to 2.
    const std::size_t before = live.made.size();
    start();
    EXPECT_EQ(model().phase(), Phase::failure(c.message));
    EXPECT_FALSE(recorder.recording);
    EXPECT_FALSE(model().isCapturing());
    EXPECT_FALSE(model().isHandlingToggle());
    ASSERT_EQ(live.made.size(), before + (c.sessionMade ? 1 : 0));
    if (c.sessionMade) {
      EXPECT_TRUE(live.last().closed);
      // The totals also add up over the cases, so zero here means that no start so far was counted
      // as a success.
      EXPECT_EQ(liveUsage().successes, 0);
    }
    // Back to a working start.
    model().setTranscriptionRoute(TranscriptionRoute::cloud);
    model().setBaseURL("https://api.openai.com/v1");
    model().setApiKey("sk-live");
    live.startFailure.reset();
    recorder.startFailure.reset();
  }
  // After six failed starts a normal one still works, so none of them left a session or a busy
  // flag that blocks the next.
  start();
  EXPECT_EQ(model().phase().kind, Kind::recording);
}

// The failure shows in two steps: during the take only the live status changes, and once the take
// stops the session's message becomes the phase. The recording then waits in the pending queue.
TEST_F(Live, ASessionThatFailsDuringTheTakeLeavesTheTakePendingForAnUpload) {
  start();
  FakeLiveSession& session = live.last();
  speak(1);
  session.fail("The live transcription connection closed.");
  EXPECT_EQ(model().liveStatus(), "Live text unavailable; recording continues for retry.");
  EXPECT_EQ(model().phase().kind, Kind::recording);
  EXPECT_TRUE(recorder.recording);
  speak(1);
  stop();
  scheduler.runAll();

  EXPECT_EQ(model().phase(), Phase::failure("The live transcription connection closed."));
  EXPECT_EQ(model().liveText(), "");
  ASSERT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_TRUE(history->items().empty());
  // The failed session does not start an upload by itself; that takes the explicit retry below.
  EXPECT_TRUE(cloud.calls.empty());
  EXPECT_EQ(liveUsage().attempts, 1);
  EXPECT_EQ(liveUsage().successes, 0);
  EXPECT_FALSE(model().isHandlingToggle());

  // "Transcribe again" uploads the recording.
  model().retryPending();
  scheduler.runAll();
  EXPECT_EQ(model().phase().kind, Kind::idle);
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "hello world");
  // The retry takes the ordinary upload, so the note carries that model's name and not the live
  // one.
  EXPECT_EQ(history->items().front().model, "gpt-4o-mini-transcribe");
  EXPECT_EQ(cloud.calls.size(), 1u);
  EXPECT_TRUE(model().pendingQueue().empty());
}

// Checks both sides of the limit: a stream filled to the last place is still fine, and one chunk
// more ends the live text.
TEST_F(Live, AFullAudioBacklogEndsLiveTextButNotTheRecording) {
  start();
  FakeLiveSession& session = live.last();
  // Nothing drains the stream in this test, so exactly kCapacity chunks fit.
  for (std::size_t i = 0; i < LiveAudioStream::kCapacity; ++i) recorder.chunks({1, 2});
  EXPECT_EQ(session.fellBehind, 0);
  recorder.chunks({3});
  recorder.chunks({4});  // the stream is finished: ignored
  // Still one after two surplus chunks: the first finishes the stream, and a push to a finished
  // stream does not count as dropped.
  EXPECT_EQ(session.fellBehind, 1);
  EXPECT_TRUE(recorder.recording);
  stop();
  scheduler.runAll();
  EXPECT_EQ(model().phase(),
            Phase::failure("Live connection could not keep up. The full recording can be retried."));
  EXPECT_EQ(model().pendingQueue().size(), 1u);
}

// Cancelling while the final text is awaited differs from discarding: the take stays pending, and
// no note is made.
TEST_F(Live, CancellingTheFinalWaitKeepsTheTakeAndCountsTheAudioSent) {
  start();
  FakeLiveSession& session = live.last();
  speak(1.5);
  stop();
  ASSERT_EQ(model().phase().kind, Kind::transcribing);
  model().cancelDictation();
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  scheduler.runAll();
  // Checked again after the scheduled work has run, since a late answer from the closed session
  // must not replace the cancelled phase.
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  EXPECT_TRUE(session.closed);
  EXPECT_EQ(model().pendingQueue().size(), 1u);
  EXPECT_TRUE(history->items().empty());
  EXPECT_FALSE(model().isHandlingToggle());
  EXPECT_EQ(liveUsage().attempts, 1);
  EXPECT_EQ(liveUsage().successes, 0);
  // The audio had already been sent, so its 1.5 seconds count although no text came of it.
  EXPECT_DOUBLE_EQ(liveUsage().submittedSeconds, 1.5);
}

// Discarding leaves no pending take, but the session's attempt and its second of audio still
// count.
TEST_F(Live, ADiscardedTakeCountsAFailedSessionAndIgnoresLateText) {
  start();
  FakeLiveSession& session = live.last();
  speak(1);
  session.onText("before");
  model().discardTake();
  scheduler.runAll();
  EXPECT_TRUE(session.closed);
  EXPECT_EQ(model().liveText(), "");
  // The fake session can still call its handlers after it was closed. The model has no capture id
  // now, so both calls must change nothing.
  session.onText("late words");
  session.fail("late failure");
  EXPECT_EQ(model().liveText(), "");
  EXPECT_EQ(model().liveStatus(), "");
  EXPECT_TRUE(model().pendingQueue().empty());
  // A discarded take is not a recording in the statistics, even though its session is counted as a
  // request.
  EXPECT_EQ(usage->snapshot().recordings, 0);
  EXPECT_EQ(liveUsage().attempts, 1);
  EXPECT_EQ(liveUsage().successes, 0);
  EXPECT_DOUBLE_EQ(liveUsage().submittedSeconds, 1);

  // The next take has its own session; the old one's text still changes nothing.
  start();
  ASSERT_EQ(live.made.size(), 2u);
  // Here the model does hold an id, that of the second take, so the older session is turned away
  // by the mismatch and not by an empty id.
  session.onText("older take");
  EXPECT_EQ(model().liveText(), "");
  live.last().onText("new take");
  EXPECT_EQ(model().liveText(), "new take");
}

// After the microphone fails, a take with another delivery setting must get its text from the
// cloud and not from the earlier session.
TEST_F(Live, ARecorderFailureEndsTheSessionSoTheNextTakeIsNotGivenItsText) {
  start();
  FakeLiveSession& session = live.last();
  speak(1);
  // An assertion and not an expectation, because calling an empty handler below would throw.
  ASSERT_TRUE(recorder.onFailure);
  // The fake's flag is cleared by hand to act as a recorder that stopped on its own before
  // reporting the failure.
  recorder.recording = false;
  recorder.onFailure(Failure{"The microphone was disconnected."});
  EXPECT_EQ(model().phase(), Phase::failure("The microphone was disconnected."));
  EXPECT_TRUE(session.closed);
  EXPECT_EQ(liveUsage().attempts, 1);

  TranscriptionSettings options;
  // With delivery after the recording, the next take needs no live session; one still held from
  // the failed take would show up as a wrong text.
  options.delivery = TranscriptDelivery::afterRecording;
  model().setTranscriptionSettings(options);
  dictate();
  ASSERT_EQ(history->items().size(), 1u);
  EXPECT_EQ(history->items().front().text, "hello world");
  EXPECT_EQ(cloud.count("stream"), 1u);
}

}  // namespace
}  // namespace quillory::testing
