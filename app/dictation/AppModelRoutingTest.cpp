// Routes of a take, the targets and prompt of cloud requests, the on-device limit and clean-up.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

// Time in these tests moves on the rig's own scheduler, so a limit of minutes is checked close to
// its edge without any waiting.
class Routing : public ControllerTest {};

TEST_F(Routing, OnTheDeviceTheSystemRecogniserStandsInForAModelThatIsNotDownloaded) {
  defaults.set("transcriptionRoute", std::string("local"));
  defaults.set("localModelID", std::string("whisper-small"));
  defaults.set("language", std::string("en, de"));
  EXPECT_EQ(model().providerDisplayName(), "Whisper Small (not downloaded)");
  dictate();
  EXPECT_EQ(onDevice.systemCalls, 1);
  // Of the list "en, de" the system recogniser is handed the first entry alone, because it works
  // in one language at a time here.
  EXPECT_EQ(onDevice.languages, std::vector<std::string>{"en"});
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().text, "system words");
  EXPECT_EQ(history->items().front().model, "apple");
  EXPECT_EQ(usage->snapshot().localTranscriptions, 1);
  EXPECT_TRUE(cloud.calls.empty());

  EXPECT_TRUE(onDevice.prepared.empty());  // nothing to load ahead

  // The model arrives between two takes of the same controller, so the engine has to be chosen
  // anew for each take, not once at the start.
  onDevice.installed.insert("whisper-small");
  dictate();
  EXPECT_EQ(onDevice.prepared, std::vector<std::string>{"whisper-small"});  // loaded while recording
  EXPECT_EQ(onDevice.modelCalls, 1);
  EXPECT_EQ(onDevice.languages.back(), "auto");  // two languages: the model detects
  EXPECT_EQ(history->items().front().model, "whisper-small");
}

TEST_F(Routing, TheOnDeviceLimitFreesTheControllerEvenWhenTheEngineIgnoresCancellation) {
  defaults.set("transcriptionRoute", std::string("local"));
  defaults.set("localModelID", std::string("whisper-small"));
  onDevice.installed.insert("whisper-small");
  // The engine keeps working after it is told to stop, so the controller has to let go by its own
  // timer; waiting for the engine's answer would block it.
  onDevice.ignoresCancellation = true;
  onDevice.delay = 100000;  // never answers in time
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  // 150.0 s after the stop the take is still within the limit; the next step, to 150.2 s, is past
  // it.
  scheduler.advance(Seconds(0.1 + 149.9));
  EXPECT_EQ(model().phase().kind, Kind::transcribing);
  scheduler.advance(Seconds(0.2));
  EXPECT_EQ(model().phase(),
            Phase::failure("On-device transcription is taking too long and was stopped. Try a shorter recording or "
                           "a smaller model."));
  EXPECT_EQ(onDevice.cancels, 1);
  EXPECT_FALSE(model().isHandlingToggle());
  model().toggleDictation();  // the shortcut works again
  scheduler.runDue();
  EXPECT_EQ(model().phase().kind, Kind::recording);
  // The one entry is the take that timed out, kept so that it can be tried again; the recording
  // just started adds none.
  EXPECT_EQ(model().pendingQueue().size(), 1u);
}

TEST_F(Routing, HybridFallsBackToTheCloudButNotAfterTheUserCancelled) {
  defaults.set("transcriptionRoute", std::string("hybrid"));
  onDevice.systemAnswer = Failure{"On-device transcription is unavailable for this language."};
  cloud.answers["stream"] = {std::string("from the cloud")};
  dictate();
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().text, "from the cloud");
  EXPECT_EQ(history->items().front().model, "gpt-4o-mini-transcribe");
  EXPECT_TRUE(onDevice.prepared.empty());  // the built-in recogniser needs no loading

  // Cancelled while the device works (an engine that reports its cancellation as a failure):
  // the take's audio must not go on to the cloud.
  onDevice.ignoresCancellation = true;
  onDevice.systemAnswer = Failure{"recognition was interrupted"};
  // The first half of the test has already made cloud calls, so the check below compares with this
  // count and not with zero.
  const auto uploads = cloud.calls.size();
  model().toggleDictation();
  scheduler.advance(Seconds(2));
  model().toggleDictation();
  scheduler.advance(Seconds(0.5));
  model().cancelDictation();
  // The engine's late failure comes in here. Without this run the check for uploads would pass
  // before the fallback had its chance.
  scheduler.runAll();
  EXPECT_EQ(cloud.calls.size(), uploads);
  EXPECT_EQ(model().phase(), Phase::failure("Cancelled."));
  EXPECT_EQ(model().pendingQueue().size(), 1u);
}

TEST_F(Routing, AStreamThatFailsBeforeItsFirstWordsIsUploadedAgainAndStreamingStops) {
  cloud.answers["stream"] = {ServiceError::invalidResponse()};
  cloud.answers["transcribe"] = {std::string("plain upload")};
  // One take makes two requests: the stream fails with no words shown, then the same audio goes up
  // as a plain upload.
  dictate();
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().text, "plain upload");
  EXPECT_FALSE(model().streamingWorks());
  dictate();
  // The failure is remembered: the second take skips the stream, which leaves one stream and two
  // uploads in all. Choosing another model below clears that memory.
  EXPECT_EQ(cloud.count("stream"), 1u);
  EXPECT_EQ(cloud.count("transcribe"), 2u);
  model().setModel(TranscriptionModel::accurate);
  EXPECT_TRUE(model().streamingWorks());
}

TEST_F(Routing, AWaitTheServiceAskedForIsShownAndALongerOneIsNotUploadedAgain) {
  // The request must outlast every step up to runAll, about 8.5 s after the stop, or the progress
  // text would be gone before it is read.
  cloud.delay = 20;
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  ASSERT_TRUE(cloud.reportWait);
  cloud.reportWait(7);
  EXPECT_EQ(model().liveText(), "OpenAI asked to wait. Trying again in 7s\u2026");
  // 4.5 s into a wait of 7 s leaves 2.5 s, which is shown as 3s.
  scheduler.advance(Seconds(4.5));  // the progress ticks keep the wait in view
  EXPECT_EQ(model().liveText(), "OpenAI asked to wait. Trying again in 3s\u2026");
  // Now 7.5 s have passed since the wait was reported, so the usual progress text is back. Only
  // its beginning is compared, as a count of seconds follows it.
  scheduler.advance(Seconds(3));
  EXPECT_EQ(model().liveText().rfind("Processing audio with OpenAI", 0), 0u) << model().liveText();
  scheduler.runAll();

  cloud.calls.clear();
  // A failed stream is otherwise followed by a plain upload. A requested wait of 120 s rules that
  // out: the take fails with the service's own words and stays in the queue.
  cloud.answers["stream"] = {ServiceError::server("Slow down").withRetryAfter(120)};
  dictate();
  EXPECT_EQ(cloud.count("stream"), 1u);
  EXPECT_EQ(cloud.count("transcribe"), 0u);
  EXPECT_EQ(model().phase(), Phase::failure("Slow down"));
  EXPECT_EQ(model().pendingQueue().size(), 1u);
}

TEST_F(Routing, WhisperIsNeverStreamedAndOpenRouterUsesItsOwnTarget) {
  defaults.set("model", std::string("whisper-1"));
  dictate();
  EXPECT_EQ(cloud.count("stream"), 0u);
  ASSERT_EQ(cloud.count("transcribe"), 1u);
  ASSERT_FALSE(cloud.usage.empty());
  EXPECT_EQ(cloud.usage.back(), std::pair(std::string("whisper-1"), true));

  model().setTranscriptionProvider(AIProvider::openRouter);
  model().setOpenRouterKey("or-key");
  model().setOpenRouterTranscriptionModel("google/gemini-audio");
  TranscriptionSettings settings;
  settings.context = "Quarterly report";
  model().setTranscriptionSettings(settings);
  model().setVocabulary(" Brindle ");
  const APITarget target = model().transcriptionTarget();
  EXPECT_EQ(target.provider, AIProvider::openRouter);
  EXPECT_EQ(target.apiKey, "or-key");
  EXPECT_EQ(target.baseURL, "https://openrouter.ai/api/v1");
  // For this provider the context and the vocabulary travel in the prompt, so the target carries
  // neither; sending them in both places would repeat them.
  EXPECT_EQ(target.options, TranscriptionSettings());
  EXPECT_EQ(target.vocabulary, "");
  EXPECT_EQ(model().transcriptionPrompt(std::nullopt), "Quarterly report\nBrindle");
}

TEST_F(Routing, ThePromptLeavesTheVocabularyToTheModelThatTakesItAsKeywords) {
  defaults.set("model", std::string("gpt-transcribe"));
  defaults.set("vocabulary", std::string("Brindle"));
  // With no note to continue and the vocabulary sent apart, nothing is left to say, and the result
  // is no prompt at all, not an empty one.
  EXPECT_EQ(model().transcriptionPrompt(std::nullopt), std::nullopt);
  EXPECT_EQ(model().transcriptionTarget().vocabulary, "Brindle");

  // The text has 309 characters. Its last 240 are 231 times "a" and the 9 of " the end "; trimming
  // drops the final space, which gives 239.
  Transcript note = Transcript::make(std::string(300, 'a') + " the end ", scheduler.wallNow(), 1, "m");
  history->add(note);
  const auto prompt = model().transcriptionPrompt(note.id);
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->size(), 239u);  // the last 240 characters, trimmed
  EXPECT_EQ(prompt->substr(prompt->size() - 7), "the end");
}

TEST_F(Routing, TheProgressTextNamesTheProviderFromTheFourthSecond) {
  cloud.delay = 6;
  model().toggleDictation();
  scheduler.advance(Seconds(1));
  model().toggleDictation();
  // 3.6 s after the stop nothing is shown yet; the next step reaches 4.1 s, and the text appears
  // with whole seconds.
  scheduler.advance(Seconds(0.1 + 3.5));
  EXPECT_EQ(model().liveText(), "");
  scheduler.advance(Seconds(0.5));
  EXPECT_EQ(model().liveText(), "Processing audio with OpenAI… 4s");
  scheduler.advance(Seconds(1));
  EXPECT_EQ(model().liveText(), "Processing audio with OpenAI… 5s");
  scheduler.runAll();
  EXPECT_EQ(model().liveText(), "");
}

TEST_F(Routing, CleanUpChoosesTheModeAndItsPrompt) {
  struct Case {
    std::string said;
    bool autoCleanup;
    std::string activeMode;
    std::string app;
    std::string route;
    std::optional<std::string> system;  // prefix of the chat's system prompt; none: no chat
    std::string delivered;
  };
  const std::string light = "You are editing a voice transcript.";
  // The rows in order: clean-up switched off, the raw mode, and the smart mode in a plain editor
  // all leave the words alone. The smart mode in a chat program edits lightly. A spoken request
  // such as "make this a list" is carried out even with clean-up off. On the local route no chat
  // is sent, although clean-up is on. A snippet's trigger is replaced by its text without a chat.
  const Case cases[] = {
      {"hello there", false, "tidy", "org.gnome.TextEditor", "cloud", std::nullopt, "hello there"},
      {"hello there", true, "raw", "org.gnome.TextEditor", "cloud", std::nullopt, "hello there"},
      {"hello there", true, "smart", "org.gnome.TextEditor", "cloud", std::nullopt, "hello there"},
      {"hello there", true, "smart", "com.slack.Slack", "cloud", light, "rewritten"},
      {"dear team make this a list", false, "smart", "org.gnome.TextEditor", "cloud", "You", "rewritten"},
      {"hello there", true, "tidy", "org.gnome.TextEditor", "local", std::nullopt, "hello there"},
      {"sig", false, "smart", "org.gnome.TextEditor", "cloud", std::nullopt, "Best regards, Ana"},
  };
  // The trigger is stored as "SIG" and spoken as "sig", so the match must ignore case.
  defaults.set(kVoiceSnippetsKey, SettingsData{encodeVoiceSnippets({VoiceSnippet{Uuid::random(), "SIG", "Best regards, Ana"}})});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said + " / " + c.activeMode + " / " + c.app);
    // The old controller goes before the stored settings change, so that the next one is built
    // from this row's values.
    model_.reset();
    cloud.calls.clear();
    defaults.set("autoCleanup", c.autoCleanup);
    defaults.set("activeModeID", c.activeMode);
    defaults.set("transcriptionRoute", c.route);
    desktop.front = RunningApplication{1, c.app, "App", 7};
    desktop.running = {c.app};
    cloud.answers["stream"] = {c.said};
    // The chat has an answer ready in every row, so a chat sent by mistake would also show in the
    // delivered text.
    cloud.answers["chat"] = {std::string("rewritten")};
    // Both recognisers give the same words, so the rows differ by their route and settings and not
    // by what was heard.
    onDevice.systemAnswer = c.said;
    dictate();
    if (c.system) {
      ASSERT_EQ(cloud.count("chat"), 1u);
      ASSERT_FALSE(cloud.calls.empty());
      EXPECT_EQ(cloud.calls.back().system.rfind(*c.system, 0), 0u);
      EXPECT_EQ(cloud.calls.back().target.model, "gpt-4o-mini");
    } else {
      EXPECT_EQ(cloud.count("chat"), 0u);
    }
    ASSERT_FALSE(history->items().empty());
    EXPECT_EQ(history->items().front().text, c.delivered);
  }
}

TEST_F(Routing, ASpokenSelectionRewriteRewritesTheSelectedText) {
  desktop.selection = "the old sentence";
  // The opening words "rewrite selection" are the command. What follows becomes the request in the
  // system prompt, while the selected text goes as the user's message.
  cloud.answers["stream"] = {std::string("rewrite selection make it formal")};
  cloud.answers["chat"] = {std::string("The former sentence.")};
  dictate();
  ASSERT_EQ(cloud.count("chat"), 1u);
  ASSERT_FALSE(cloud.calls.empty());
  EXPECT_EQ(cloud.calls.back().user, "the old sentence");
  // The line break ends the compared prefix, so it also proves that nothing else was added to the
  // spoken request.
  EXPECT_EQ(cloud.calls.back().system.rfind("Rewrite the selected text according to this request: make it formal\n", 0),
            0u);
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().text, "The former sentence.");
}

}  // namespace
}  // namespace quillory::testing
