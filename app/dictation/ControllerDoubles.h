/*
 * Stands in for the cloud, the on-device engines, the recorder, the desktop, the palette, the
 * command bar and the live sessions. A test scripts the answers in public fields, drives the
 * controller, moves the virtual clock and then reads the recorded calls back from the same
 * objects. Slow services put their answers on the shared Scheduler, so nothing arrives until the
 * clock moves; the palette and the bar only store what they are shown, and the test calls the
 * stored hooks itself. The desktop runs the real TextInserter over fake keys, clipboard and
 * accessibility. The scheduler is held by reference and must outlive them.
 */
#pragma once
// Doubles for every service of the dictation controller; each answers after a delay on the
// scheduler, so tests and benchmarks run in virtual time.
#include <deque>
#include <fstream>
#include <map>

#include "app/cloud/SecretStore.h"
#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "platform/accessibility/FakeAccessibility.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/desktop/Frontmost.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/input/KeyCodes.h"

namespace quillory::testing {

// A request that answers after its delay unless it was destroyed first.
class FakeOperation final : public CloudOperation {
 public:
  // The scheduled answer goes through the guard, so a controller that drops the operation before
  // the delay is over does not hear from it again. The counter is only borrowed and has to outlive
  // the operation.
  FakeOperation(Scheduler& scheduler, double delay, std::function<void()> answer, int* destroyed)
      : destroyed_(destroyed) {
    scheduler.schedule(Seconds(delay), guard_.guard(std::move(answer)));
  }
  // Revoking comes first, so the pending answer is dead before anything else happens. The counter
  // rises with every destruction, also of an operation that has already answered.
  ~FakeOperation() override {
    guard_.revoke();
    if (destroyed_ != nullptr) ++*destroyed_;
  }

 private:
  int* destroyed_;
  LifetimeGuard guard_;
};

// One recorded request. Transcriptions fill in the prompt and leave user and system empty; the
// chat kinds do the reverse.
struct CloudCall {
  std::string kind;  // "transcribe", "transcribeWithChat", "stream", "chat"
  APITarget target;
  std::optional<std::string> prompt;
  std::string user;
  std::string system;
};

class FakeCloud final : public CloudService {
 public:
  explicit FakeCloud(Scheduler& scheduler) : scheduler_(scheduler) {}

  // Answers, by kind, in order; the last answer repeats.
  std::map<std::string, std::deque<Outcome<std::string>>> answers;
  std::vector<std::string> streamDeltas;  // sent before a stream's answer
  std::string host = "api.openai.com";    // OpenAI's API host
  // Read when a request is made; changing it later does not move answers already on the scheduler.
  double delay = 1.0;
  std::vector<CloudCall> calls;
  std::vector<std::pair<std::string, bool>> usage;  // (model, succeeded)
  int cancelled = 0;

  // A kind without a script answers "hello world". Otherwise the front is handed out and removed
  // only while another one follows it: a queue of A and B gives A, B, B and so on.
  Outcome<std::string> next(const std::string& kind) {
    auto& queue = answers[kind];
    if (queue.empty()) return std::string("hello world");
    auto answer = queue.front();
    if (queue.size() > 1) queue.pop_front();
    return answer;
  }
  // The answer is taken when the request is made, not when it is delivered, so overlapping
  // requests get their answers in the order they were sent, and a script changed meanwhile applies
  // to the next request only.
  std::unique_ptr<CloudOperation> reply(const std::string& kind, TextDone done) {
    auto answer = next(kind);
    return std::make_unique<FakeOperation>(scheduler_, delay, [answer, done] { done(answer); }, &cancelled);
  }
  std::unique_ptr<CloudOperation> transcribe(const std::filesystem::path&, const APITarget& target, const std::string&,
                                             const std::optional<std::string>& prompt, TextDone done) override {
    calls.push_back({"transcribe", target, prompt, {}, {}});
    return reply("transcribe", std::move(done));
  }
  std::unique_ptr<CloudOperation> transcribeWithChat(const std::filesystem::path&, const APITarget& target,
                                                     const std::string&, const std::optional<std::string>& prompt,
                                                     TextDone done) override {
    calls.push_back({"transcribeWithChat", target, prompt, {}, {}});
    return reply("transcribeWithChat", std::move(done));
  }
  std::unique_ptr<CloudOperation> streamTranscription(const std::filesystem::path&, const APITarget& target,
                                                      const std::string&, const std::optional<std::string>& prompt,
                                                      OpenAIClient::TranscriptionHandlers handlers) override {
    calls.push_back({"stream", target, prompt, {}, {}});
    auto answer = next("stream");
    auto deltas = streamDeltas;
    return std::make_unique<FakeOperation>(
        scheduler_, delay,
        [answer, deltas, handlers] {
          // The deltas arrive in one burst, at the same virtual time as the final answer and
          // directly before it.
          for (const auto& delta : deltas) handlers.delta(delta);
          handlers.finished(answer);
        },
        &cancelled);
  }
  std::unique_ptr<CloudOperation> chat(const std::string& user, const std::string& system, const APITarget& target,
                                       TextDone done) override {
    calls.push_back({"chat", target, std::nullopt, user, system});
    return reply("chat", std::move(done));
  }
  std::unique_ptr<CloudOperation> streamChat(const APITarget& target, const std::string& system,
                                             const std::string& user,
                                             OpenAIClient::ChatStreamHandlers handlers) override {
    // The parameters come as system, then user, but CloudCall stores user first; swapping them
    // here would mix up the two texts in every check of the prompts.
    calls.push_back({"streamChat", target, std::nullopt, user, system});
    auto answer = next("streamChat");
    return std::make_unique<FakeOperation>(
        scheduler_, delay,
        [answer, handlers] {
          // A failure is reported without a snapshot. A success sends the whole text as a single
          // snapshot first, because finished carries no text of its own.
          if (!answer) return handlers.finished(answer.error());
          handlers.snapshot(answer.value());
          handlers.finished(Done{});
        },
        &cancelled);
  }
  void recordUsage(const APITarget& target, bool succeeded, bool) override { usage.emplace_back(target.model, succeeded); }
  // The host has to stand between "://" and a slash or a port's colon. A longer name that merely
  // begins with it does not match, and neither does a base URL that ends right after the host.
  bool isOpenAIEndpoint(const APITarget& target) const override {
    return target.baseURL.find("://" + host + "/") != std::string::npos ||
           target.baseURL.find("://" + host + ":") != std::string::npos;
  }
  std::string openAIHost() const override { return host; }
  std::string openRouterBaseURL() const override { return "https://openrouter.ai/api/v1"; }

  // --- to-do plans
  std::vector<OpenAIClient::Messages> conversations;  // of every chatMessages call
  std::vector<bool> jsonModes;
  std::unique_ptr<CloudOperation> chatMessages(const OpenAIClient::Messages& messages, const APITarget& target,
                                               bool jsonMode, TextDone done) override {
    // The first message is recorded as system and the last as user. With a single message both
    // fields hold the same text, and an empty list leaves both empty; the whole exchange is kept
    // in conversations.
    calls.push_back({"chatMessages", target, std::nullopt, messages.empty() ? "" : messages.back().second,
                     messages.empty() ? "" : messages.front().second});
    conversations.push_back(messages);
    jsonModes.push_back(jsonMode);
    return reply("chatMessages", std::move(done));
  }

  std::size_t count(const std::string& kind) const {
    return std::count_if(calls.begin(), calls.end(), [&](const CloudCall& c) { return c.kind == kind; });
  }

 private:
  Scheduler& scheduler_;
};

class FakeOnDevice final : public OnDeviceEngines {
 public:
  explicit FakeOnDevice(Scheduler& scheduler) : scheduler_(scheduler) {}
  Result<std::string> systemAnswer = std::string("system words");
  Result<std::string> modelAnswer = std::string("model words");
  double delay = 2.0;
  // When set, a cancelled transcription is counted but still answers, like an engine that cannot
  // be stopped halfway. This lets a test check that a late result is ignored.
  bool ignoresCancellation = false;
  std::set<std::string> installed;
  std::vector<std::string> languages;  // every language asked for
  std::vector<std::string> prepared;   // every model loaded ahead
  int systemCalls = 0;
  int modelCalls = 0;
  int cancels = 0;

  // The guard is shared with the returned Cancel and so survives this call. Cancelling revokes it,
  // which silences the scheduled answer. The Cancel also refers to this object for its count, so
  // it must not be called after the object is gone.
  Cancel answer(Result<std::string> result, Done done) {
    auto work = std::make_shared<LifetimeGuard>();
    scheduler_.schedule(Seconds(delay), work->guard([result, done] { done(result); }));
    return [this, work] {
      ++cancels;
      if (!ignoresCancellation) work->revoke();
    };
  }
  Cancel transcribeWithSystem(const std::filesystem::path&, const std::string& language, Done done) override {
    ++systemCalls;
    languages.push_back(language);
    return answer(systemAnswer, std::move(done));
  }
  bool isInstalled(const std::string& id) const override { return installed.count(id) > 0; }
  void prepareModel(const std::string& id) override { prepared.push_back(id); }
  // Knows one model by name; another id has no title, whether or not it is in the installed set.
  std::optional<std::string> modelTitle(const std::string& id) const override {
    if (id == "whisper-small") return "Whisper Small";
    return std::nullopt;
  }
  // The model id, the prompt and the duration are not recorded. Only the number of calls and the
  // language can be checked afterwards.
  Cancel transcribeWithModel(const std::filesystem::path&, const std::string&, const std::string& language,
                             const std::optional<std::string>&, double, Done done) override {
    ++modelCalls;
    languages.push_back(language);
    return answer(modelAnswer, std::move(done));
  }

 private:
  Scheduler& scheduler_;
};

class FakeRecorder final : public DictationRecorder {
 public:
  FakeRecorder(Scheduler& scheduler, std::filesystem::path folder) : scheduler_(scheduler), folder_(std::move(folder)) {}
  std::optional<Failure> startFailure;
  double duration = 3.0;
  bool recording = false;
  bool paused = false;
  float currentLevel = 0;
  bool practice = false;  // the last take started is the first-run window's practice
  int takes = 0;
  int cancels = 0;
  ChunkHandler chunks;  // of the running live take

  std::function<void()> onStart;  // the moment the microphone starts
  std::optional<Failure> start(ChunkHandler onAudio, bool isPractice) override {
    // Runs before the failure is looked at, so the hook sees a failing start too and can even set
    // the failure itself. A failed start leaves recording, practice and chunks as they were.
    if (onStart) onStart();
    if (startFailure) return startFailure;
    recording = true;
    practice = isPractice;
    chunks = std::move(onAudio);
    return std::nullopt;
  }
  void stop(std::function<void(Result<AudioStore::Pending>)> done) override {
    // Whether a take was running is noted now, because the flag is cleared at once while the
    // answer comes 0.1 s later. Stopping without a take therefore fails like a silent one.
    const bool was = recording;
    recording = false;
    chunks = nullptr;
    scheduler_.schedule(Seconds(0.1), [this, was, done] {
      // Exactly 0.5 s still counts as no speech. The duration is read when the answer is due, not
      // when stop is called.
      if (!was || duration <= 0.5) return done(Failure{"No speech was recorded."});
      // The number grows with successful takes only, so the first file is take-1.m4a whatever was
      // cancelled before. The file exists on disk, but its content is no real audio.
      const auto file = folder_ / ("take-" + std::to_string(++takes) + ".m4a");
      std::ofstream(file) << "audio";
      AudioStore::Pending take;
      take.file = file.string();
      take.duration = duration;
      done(take);
    });
  }
  void cancel(std::function<void()> done) override {
    recording = false;
    chunks = nullptr;
    ++cancels;
    scheduler_.schedule(Seconds(0.05), done);
  }
  bool isRecording() const override { return recording; }
  bool isPaused() const override { return paused; }
  float level() const override { return currentLevel; }

 private:
  Scheduler& scheduler_;
  std::filesystem::path folder_;
};

// The desktop with the shell's own paste and clipboard restore over the platform's doubles.
class FakeDesktop final : public DeliveryDesktop {
 public:
  explicit FakeDesktop(Scheduler& scheduler) : scheduler_(scheduler) {
    // The text is read from the clipboard at the moment the paste key arrives, as an application
    // would do it, so it has to be there before the key is sent, and a later restore does not
    // change the field. With no field the paste is counted but lands nowhere.
    keys_.onPost = [this](const FakeGlobalKeys::Posted& posted) {
      if (posted.keyCode != keys::kV) return;
      ++pastes;
      if (field && board.string()) *field += *board.string();
    };
  }
  std::optional<RunningApplication> front = RunningApplication{1, "org.gnome.TextEditor", "Text Editor", 7};
  // A window with the keys that is not the active one (none: the active one has them).
  std::optional<RunningApplication> keyboardFocus;
  std::set<std::string> running{"org.gnome.TextEditor"};
  bool comesToFront = true;  // an activated application becomes frontmost
  double frontDelay = 0;      // ... this long after it is activated
  bool trusted = true;
  std::optional<std::string> field = std::string("");
  std::optional<std::string> selection;
  // What the copy key would give where the field reports no selection.
  std::optional<std::string> copiedSelection;
  FieldChange readBackResult = FieldChange::Landed;
  MemoryPasteboard board;
  int pastes = 0;
  double pasteDelay = 0;  // a modifier held this long holds the paste key back
  std::vector<std::string> activations;
  // The accessibility the inserter's target check reads (a password field, a prompt's focus).
  FakeAccessibility& accessibility() { return accessibility_; }

  // Counts the model's questions only; reading or setting front directly leaves it alone.
  int frontmostAsks = 0;
  std::optional<RunningApplication> frontmost() override {
    ++frontmostAsks;
    return front;
  }
  // The attempt is recorded even when the application is not running. True only means that the
  // request was accepted: with frontDelay set, front changes later, and with comesToFront off it
  // does not change at all.
  bool activate(const std::string& identifier) override {
    activations.push_back(identifier);
    if (!running.count(identifier)) return false;
    auto toFront = [this, identifier] { front = RunningApplication{2, identifier, identifier, 9}; };
    if (comesToFront && frontDelay == 0) toFront();
    if (comesToFront && frontDelay > 0) scheduler_.schedule(Seconds(frontDelay), toFront);
    return true;
  }
  bool isTrusted() override { return trusted; }
  std::optional<std::string> selectedText() override { return selection; }
  // Falls back to the copy key's text only when the field reports no selection; selectedText
  // leaves that fallback out.
  std::optional<std::string> currentSelection() override { return selection ? selection : copiedSelection; }
  std::optional<Rect> caretRect() override { return Rect{10, 20, 1, 14}; }
  Pasteboard& pasteboard() override { return board; }
  // The read-back answers `readBackResult` after 0.6 s; without a readable field, unreadable at once;
  // a paste key that was not sent, unchanged at once.
  void paste(const std::string& text, bool restoreClipboard, std::function<void(FieldChange)> checked) override {
    // The inserter reads the same fake keys, so a Shift held here is what it has to wait for. The
    // release must be scheduled before the paste begins, or the key would stay down.
    if (pasteDelay > 0) {
      keys_.held.insert(keys::kLeftShift);
      scheduler_.schedule(Seconds(pasteDelay), [this] { keys_.held.erase(keys::kLeftShift); });
    }
    // Noted before the paste, so a field that changes while the keys are held back does not alter
    // which answer is given.
    const bool readable = field.has_value();
    // The inserter asks frontmost_, while tests set front and keyboardFocus. They are copied once
    // per paste, so a change of front during a delayed paste is not seen by the target check.
    frontmost_.current = front;  // what the inserter's target check sees
    frontmost_.focused = keyboardFocus;
    inserter_.paste(text, std::nullopt, restoreClipboard, [this, readable, checked](Insertion insertion) {
      if (!checked) return;
      // A refusal is reported as such whatever the other flags say, then a key that was not sent,
      // then an unreadable field. Only a paste that passed all three waits for the scripted
      // read-back.
      if (insertion.refused) return checked(FieldChange::Refused);  // as the shell's writer
      if (!insertion.keySent) return checked(FieldChange::Unchanged);
      if (!readable) return checked(FieldChange::Unreadable);
      scheduler_.schedule(Seconds(0.6), [checked, result = readBackResult] { checked(result); });
    });
  }
  std::optional<DeliveryTarget::Refusal> lastRefusal() override { return inserter_.target().lastRefusal(); }
  // Reports success without touching the field or the clipboard.
  void undo(const Insertion&, std::function<void(bool)> done) override { done(true); }
  // Replaces the earlier insertion at the end of the field when it is still there.
  std::vector<std::string> rewrites;  // "earlier -> new"
  void deliverRewrite(ShellModel& model, const Insertion& earlier, const std::string& text,
                      std::function<void(DeliveryOutcome)> done) override {
    rewrites.push_back(earlier.text + " -> " + text);
    // The size is compared first, as the subtraction on unsigned sizes would wrap round for a
    // field shorter than the earlier text. In "say hello world" the earlier "hello world" starts
    // at 15 - 11 = 4, so a rewrite to "Hi" leaves "say Hi".
    if (field && field->size() >= earlier.text.size() &&
        field->compare(field->size() - earlier.text.size(), earlier.text.size(), earlier.text) == 0) {
      field->replace(field->size() - earlier.text.size(), earlier.text.size(), text);
      // The new text becomes the last insertion, so a second rewrite finds it at the end of the
      // field. Destination and time are kept, so its age still counts from the first paste.
      model.setLastInsertion(Insertion{text, earlier.destination, earlier.insertedAt});
      return done(DeliveryOutcome::replaced());
    }
    board.clear();
    board.setString(text);
    // The text is on the clipboard and not in the field, so there must be no insertion left that
    // an undo or a further rewrite could start from.
    model.setLastInsertion(std::nullopt);
    done(DeliveryOutcome::copied());
  }

 private:
  Scheduler& scheduler_;
  FakeGlobalKeys keys_;
  FakeAccessibility accessibility_;
  FakeFrontmost frontmost_;
  // Members are built in the order they are declared. These services refer to the clipboard, the
  // keys and the other fakes above, and the access and the inserter are built on them, so the
  // three have to stay last and in this order.
  DeliveryServices services_{accessibility_, board, keys_, frontmost_, scheduler_, {}};
  AccessibilityAccess access_{services_};
  TextInserter inserter_{access_};
};

class FakePalette final : public ActionPalette {
 public:
  std::vector<PaletteSession> shown;
  int dismissals = 0;
  void show(PaletteSession session) override { shown.push_back(std::move(session)); }
  // The session stays in the list, so a second dismissal with the hook runs it again. That lets a
  // test check that the controller acts only once.
  void dismiss(bool runHook) override {
    ++dismissals;
    if (runHook && !shown.empty() && shown.back().onDismiss) shown.back().onDismiss();
  }
  void resignKey() override {}
};

// --- command bar
class FakeCommandBar final : public CommandBar {
 public:
  struct Showing {
    CommandBarOpening opening;
    std::optional<std::uint16_t> holdKeyCode;
    std::optional<Rect> anchor;
  };
  std::vector<Showing> shown;
  std::vector<std::string> instructions;  // run on the session shown last
  bool visible = false;
  int toggles = 0;

  bool isShown() const override { return visible; }
  // Only counted: visible stays as it is, so a test that wants the bar closed has to clear the
  // flag itself.
  void toggleFromShortcut() override { ++toggles; }
  void show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode,
            std::optional<Rect> anchor) override {
    shown.push_back({std::move(opening), holdKeyCode, anchor});
    visible = true;
  }
  void runInstruction(const std::string& instruction) override { instructions.push_back(instruction); }
  // Closes the bar without delivering a result.
  void abandon() {
    // The bar counts as hidden before the hook runs, so a controller that asks during the hook
    // gets the final state. The hook is kept and runs again on a second call.
    visible = false;
    if (!shown.empty() && shown.back().opening.onAbandon) shown.back().opening.onAbandon();
  }
};

// --- live transcription
// A realtime session that sends what waits in its stream when the take ends or is closed, and
// answers after a delay.
class FakeLiveSession final : public LiveSession {
 public:
  FakeLiveSession(Scheduler& scheduler, std::string model) : scheduler_(scheduler), model_(std::move(model)) {}
  std::optional<Failure> startFailure;
  Result<std::string> answer = std::string("live words");
  double delay = 0.5;
  // What start was given.
  APITarget target;
  std::string language;
  std::optional<std::string> prompt;
  std::shared_ptr<LiveAudioStream> audio;
  std::function<void(const std::string&)> onText;
  std::function<void()> onFailure;
  std::optional<Failure> failure;  // stored, as the session keeps its failure
  std::int64_t sent = 0;
  int fellBehind = 0;
  bool closed = false;

  // The arguments are stored even when the start is going to fail, so a test can check what a
  // failed session was asked for.
  std::optional<Failure> start(const APITarget& t, const std::string& lang, const std::optional<std::string>& p,
                               std::shared_ptr<LiveAudioStream> stream, std::function<void(const std::string&)> text,
                               std::function<void()> failed) override {
    target = t;
    language = lang;
    prompt = p;
    audio = std::move(stream);
    onText = std::move(text);
    onFailure = std::move(failed);
    return startFailure;
  }
  // The socket or the service failed during the take.
  void fail(const std::string& message) {
    // Stored before the handler is told, because the handler may finish or close the session at
    // once and must then meet the failure and not the scripted answer.
    failure = Failure{message};
    if (onFailure) onFailure();
  }
  // The waiting audio is sent before the timer starts. Failure and answer are read when the timer
  // fires, so a connection that breaks within the delay, 0.5 s by default, still turns the result
  // into a failure.
  void finish(std::function<void(Result<std::string>)> done) override {
    send();
    waiter_ = std::move(done);
    answering_ = ScheduledTask(scheduler_, Seconds(delay), [this] {
      Result<std::string> result = failure ? Result<std::string>(*failure) : answer;
      if (auto* text = std::get_if<std::string>(&result); text && onText) onText(*text);
      // The waiter is taken out before it is called, so a close from inside the callback finds
      // none and cannot answer a second time.
      if (auto waiter = std::exchange(waiter_, nullptr)) waiter(result);
    });
  }
  // Unlike fail, this does not call onFailure: the caller has noticed the lag itself. The stored
  // failure stops further sending and becomes the result of finish.
  void failFallingBehind() override {
    ++fellBehind;
    failure = Failure{"Live connection could not keep up. The full recording can be retried."};
  }
  // Sending comes before the closed flag, which would block it. A finish still waiting is answered
  // with a cancellation and its timer is dropped. A second close adds nothing and returns the same
  // total.
  std::int64_t close() override {
    send();
    closed = true;
    answering_.reset();
    if (auto waiter = std::exchange(waiter_, nullptr)) waiter(Failure::cancellation());
    return sent;
  }
  const std::string& model() const override { return model_; }

 private:
  // What waits in the stream goes out, unless the session failed or ended.
  void send() {
    // After a failure or a close the chunks stay in the stream, so sent holds only what went out
    // while the session was working.
    if (failure || closed || !audio) return;
    while (auto chunk = audio->next()) sent += static_cast<std::int64_t>(chunk->size());
  }
  Scheduler& scheduler_;
  std::string model_;
  std::function<void(Result<std::string>)> waiter_;
  ScheduledTask answering_;
};

class FakeLiveSessions final : public LiveSessions {
 public:
  explicit FakeLiveSessions(Scheduler& scheduler) : scheduler_(scheduler) {}
  // Applied to each new session.
  std::optional<Failure> startFailure;
  Result<std::string> answer = std::string("live words");
  std::vector<std::shared_ptr<FakeLiveSession>> made;

  // The script is copied into the session now, so later changes reach only sessions made
  // afterwards. The list shares ownership, which keeps a session readable for the test after the
  // controller has let go of it.
  std::shared_ptr<LiveSession> make(const std::string& model) override {
    auto session = std::make_shared<FakeLiveSession>(scheduler_, model);
    session->startFailure = startFailure;
    session->answer = answer;
    made.push_back(session);
    return session;
  }
  // Needs at least one session to have been made.
  FakeLiveSession& last() { return *made.back(); }

 private:
  Scheduler& scheduler_;
};

}  // namespace quillory::testing
