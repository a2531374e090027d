/*
 * Adapts the recorder, the on-device recognisers, the API client, the desktop and the login item
 * to the interfaces the rest of the program calls. Most methods only forward, and the work here
 * lies in translating results: audio code answers with an AudioError, which failureOf turns into a
 * Failure whether it was returned or came through a callback. Recorder and client events travel
 * the other way, through hooks that are looked up when the event arrives, so an unset hook is
 * skipped. Live sessions need more care, since a session owns a transcriber tied to the main
 * thread but may itself be released on another.
 */
#include "app/main/ProgramServices.h"

#include <QMetaObject>

#include "app/audio/AudioRecorder.h"
#include "app/audio/LiveSessionSetup.h"
#include "app/audio/LiveTranscriber.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/audio/LocalTranscriber.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/shell/RewriteEngine.h"
#include "app/shell/LaunchAtLogin.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/TextInserter.h"
#include "platform/desktop/Autostart.h"

namespace quillory {

// Cancellation and an empty recording get Failure values of their own, so callers can tell them
// from real errors without comparing texts. Any other kind keeps only its description, and the
// kind itself is lost from here on.
Failure failureOf(const AudioError& error) {
  if (error.kind == AudioError::Kind::Cancelled) return Failure::cancellation();
  if (error.kind == AudioError::Kind::EmptyRecording) return Failure::silence();
  return Failure{error.description()};
}

// Takes over the recorder's single onRecordingFailure slot, so one recorder can serve one
// RecorderService at a time: a second would replace the first one's handler, and destroying either
// would clear it.
RecorderService::RecorderService(AudioRecorder& recorder) : recorder_(recorder), context_(std::make_unique<QObject>()) {
  // context_ ties the connection to this service's lifetime. When it is destroyed Qt drops the
  // connection, and the lambda can no longer run with a dangling this.
  QObject::connect(&recorder_, &AudioRecorder::changed, context_.get(), [this] {
    if (onChange) onChange();
    // isRecording() is read after onChange has run, so if that handler ends the recording, no
    // elapsed time is reported for it.
    if (onElapsed && recorder_.isRecording()) onElapsed(recorder_.elapsed());
  });
  recorder_.onRecordingFailure = [this](const AudioError& error) {
    if (onFailure) onFailure(failureOf(error));
  };
}

// The recorder can outlive this service, and its handler captures this, so the handler is cleared
// here. The changed signal needs no such step because context_ goes with the members.
RecorderService::~RecorderService() { recorder_.onRecordingFailure = nullptr; }

// An empty result means the recorder accepted the start; a refusal comes back as the return value,
// already converted.
std::optional<Failure> RecorderService::start(ChunkHandler onAudio, bool practice) {
  if (auto error = recorder_.start(std::move(onAudio), practice)) return failureOf(*error);
  return std::nullopt;
}

void RecorderService::stop(std::function<void(Result<AudioStore::Pending>)> done) {
  recorder_.stop([done = std::move(done)](AudioRecorder::StopResult result) {
    // The return matters: falling through would call std::get for the alternative the variant does
    // not hold, which throws std::bad_variant_access.
    if (auto* error = std::get_if<AudioError>(&result)) return done(failureOf(*error));
    // The pending recording is moved out of result, which this callback received by value, so it
    // passes to the caller of stop.
    done(std::move(std::get<AudioStore::Pending>(result)));
  });
}

void RecorderService::cancel(std::function<void()> done) { recorder_.cancel(std::move(done)); }
bool RecorderService::isRecording() const { return recorder_.isRecording(); }
bool RecorderService::isPaused() const { return recorder_.isPaused(); }
float RecorderService::level() const { return recorder_.level(); }

// The returned Cancel is the recogniser's own, handed on as it is. Only the result is converted,
// to a Failure or the transcribed text.
OnDeviceEngines::Cancel DeviceRecognizers::transcribeWithSystem(const std::filesystem::path& file,
                                                                const std::string& language, Done done) {
  return system_.transcribe(file, language, [done = std::move(done)](LocalTranscriber::Result result) {
    if (auto* error = std::get_if<AudioError>(&result)) return done(failureOf(*error));
    done(std::get<std::string>(result));
  });
}

// models_ may be null, which stands for having no model store: no model then counts as installed,
// prepareModel does nothing and transcribeWithModel fails at once.
bool DeviceRecognizers::isInstalled(const std::string& modelId) const {
  return models_ != nullptr && models_->isInstalled(modelId);
}

// Looks the title up in LocalSpeechModel rather than the store, so a known model has a title even
// when it is not installed or models_ is null. An unknown id gives an empty optional.
std::optional<std::string> DeviceRecognizers::modelTitle(const std::string& modelId) const {
  if (auto model = LocalSpeechModel::find(modelId)) return model->title;
  return std::nullopt;
}

void DeviceRecognizers::prepareModel(const std::string& modelId) {
  if (models_ != nullptr) models_->prepare(modelId);
}

OnDeviceEngines::Cancel DeviceRecognizers::transcribeWithModel(const std::filesystem::path& file,
                                                               const std::string& modelId, const std::string& language,
                                                               const std::optional<std::string>& prompt,
                                                               double duration, Done done) {
  // Without a store, done runs before this method returns, so a caller must be ready for the
  // failure before it holds the Cancel. The empty function returned keeps that Cancel callable,
  // where a default-constructed std::function would throw.
  if (models_ == nullptr) {
    done(Failure{"That model is not downloaded. Choose one in Settings › On-device models."});
    return [] {};
  }
  return models_->transcribe(file, modelId, language, prompt, duration,
                             [done = std::move(done)](LocalModelStore::Transcribed result) {
                               if (auto* error = std::get_if<AudioError>(&result)) return done(failureOf(*error));
                               done(std::get<std::string>(result));
                             });
}

// Connects the client's reports to this service's hooks. Each lambda tests the hook at the time of
// the report, so a hook may be set or replaced after construction, and a report with no hook set
// is dropped.
OpenAIClientService::OpenAIClientService(OpenAIClient& client) : client_(client) {
  client_.reportConfidence = [this](std::optional<double> confidence) {
    if (reportConfidence) reportConfidence(confidence);
  };
  client_.reportUsage = [this](const APIRequestReport& report) {
    if (reportUsage) reportUsage(report);
  };
  client_.reportWait = [this](double seconds) {
    if (reportWait) reportWait(seconds);
  };
}

// Unlike the on-device calls, the cloud calls convert nothing: the handler goes to the client
// unchanged, and the operation it returns belongs to the caller.
std::unique_ptr<CloudOperation> OpenAIClientService::transcribe(const std::filesystem::path& file,
                                                                const APITarget& target, const std::string& language,
                                                                const std::optional<std::string>& prompt,
                                                                TextDone done) {
  return client_.transcribe(file, target, language, prompt, std::move(done));
}

std::unique_ptr<CloudOperation> OpenAIClientService::transcribeWithChat(const std::filesystem::path& file,
                                                                        const APITarget& target,
                                                                        const std::string& language,
                                                                        const std::optional<std::string>& prompt,
                                                                        TextDone done) {
  return client_.transcribeWithChat(file, target, language, prompt, std::move(done));
}

std::unique_ptr<CloudOperation> OpenAIClientService::streamTranscription(const std::filesystem::path& file,
                                                                         const APITarget& target,
                                                                         const std::string& language,
                                                                         const std::optional<std::string>& prompt,
                                                                         OpenAIClient::TranscriptionHandlers handlers) {
  return client_.streamTranscription(file, target, language, prompt, std::move(handlers));
}

std::unique_ptr<CloudOperation> OpenAIClientService::chat(const std::string& userText, const std::string& systemPrompt,
                                                          const APITarget& target, TextDone done) {
  return client_.chat(userText, systemPrompt, target, std::move(done));
}

std::unique_ptr<CloudOperation> OpenAIClientService::streamChat(const APITarget& target,
                                                                const std::string& systemPrompt,
                                                                const std::string& userText,
                                                                OpenAIClient::ChatStreamHandlers handlers) {
  return client_.streamChat(target, systemPrompt, userText, std::move(handlers));
}

void OpenAIClientService::recordUsage(const APITarget& target, bool succeeded, bool transcription) {
  client_.recordUsage(target, succeeded, transcription);
}

bool OpenAIClientService::isOpenAIEndpoint(const APITarget& target) const { return client_.isOpenAIEndpoint(target); }
std::string OpenAIClientService::openAIHost() const { return client_.hosts().openAIHostName(); }
// The scheme and path are added here, so openRouterHost has to be a bare host name, with a port if
// need be. A scheme in it would be doubled, and a trailing slash would give two slashes before
// api.
std::string OpenAIClientService::openRouterBaseURL() const {
  return "https://" + client_.hosts().openRouterHost + "/api/v1";
}

std::unique_ptr<CloudOperation> OpenAIClientService::chatMessages(const OpenAIClient::Messages& messages,
                                                                  const APITarget& target, bool jsonMode,
                                                                  TextDone done) {
  return client_.chatMessages(messages, target, jsonMode, std::move(done));
}

// The rewrite engine is built on the same three helpers this object uses, so rewrites and direct
// pastes act through the same inserter and writer. All three must outlive this object.
ShellDesktop::ShellDesktop(AccessibilityAccess& access, TextInserter& inserter, SelectionWriter& writer)
    : access_(access), inserter_(inserter), writer_(writer),
      engine_(std::make_unique<RewriteEngine>(access, inserter, writer)) {}

// Defined here because destroying the unique_ptr needs the complete RewriteEngine type, which this
// file includes.
ShellDesktop::~ShellDesktop() = default;

// The frontmost application is asked for on each call and not kept, since the user can switch
// windows between two calls.
std::optional<RunningApplication> ShellDesktop::frontmost() { return access_.services().frontmost.frontmost(); }

bool ShellDesktop::activate(const std::string& identifier) {
  return access_.services().frontmost.bringToFront(identifier);
}

bool ShellDesktop::isTrusted() { return access_.services().accessibility.isTrusted(); }

std::optional<std::string> ShellDesktop::selectedText() { return access_.selectedText(); }
std::optional<std::string> ShellDesktop::currentSelection() { return access_.currentSelection(); }
std::optional<Rect> ShellDesktop::caretRect() { return access_.caretRect(); }
Pasteboard& ShellDesktop::pasteboard() { return access_.services().pasteboard; }
void ShellDesktop::paste(const std::string& text, bool restoreClipboard, std::function<void(FieldChange)> checked) {
  writer_.pasteInFocus(text, restoreClipboard, std::move(checked));
}

void ShellDesktop::undo(const Insertion& insertion, std::function<void(bool)> done) {
  inserter_.undoInsertion(insertion, std::move(done));
}

void ShellDesktop::deliverRewrite(ShellModel& model, const Insertion& earlier, const std::string& text,
                                  std::function<void(DeliveryOutcome)> done) {
  engine_->deliver(model, earlier, text, std::move(done));
}

// Only the Enabled status counts as on; whatever else autostart_ reports reads as off.
bool AutostartLoginItem::isEnabled() const { return autostart_.status() == Autostart::Status::Enabled; }

// Returns no outcome. A caller that needs one can ask isEnabled(), which reads the status afresh.
void AutostartLoginItem::setEnabled(bool enabled) { setLaunchAtLogin(autostart_, enabled); }

namespace {

// A LiveTranscriber behind the controller's port. The transcriber lives on the main thread; the
// capture thread only posts the overflow to it.
class TranscriberSession final : public LiveSession {
 public:
  // The transcriber is a plain pointer without a QObject parent, because the destructor must hand
  // it to deleteLater instead of deleting it on the spot. The model is fixed here for the whole
  // session; start supplies the target, language and prompt.
  TranscriberSession(OpenAIClient& client, Scheduler& scheduler, const std::string& model)
      : client_(client), model_(model),
        transcriber_(new LiveTranscriber(model, scheduler, realtimeEndpoint(client.hosts()))) {}
  // Later, on the main thread: the last owner may be the recorder's chunk handler on the capture
  // thread, or the controller inside a callback of the transcriber's own socket.
  ~TranscriberSession() override { transcriber_->deleteLater(); }

  std::optional<Failure> start(const APITarget& target, const std::string& language,
                               const std::optional<std::string>& prompt, std::shared_ptr<LiveAudioStream> audio,
                               std::function<void(const std::string&)> onText,
                               std::function<void()> onFailure) override {
    // A missing prompt and an empty one are treated alike from here on.
    const auto options = liveSessionOptions(client_, target, language, prompt.value_or(""));
    // Only a failure to start is returned. Trouble after that reaches the caller through
    // onFailure, which is why both handlers are moved into the transcriber.
    if (auto error = transcriber_->start(options, std::move(audio), std::move(onText), std::move(onFailure))) {
      return failureOf(*error);
    }
    return std::nullopt;
  }
  void finish(std::function<void(Result<std::string>)> done) override {
    transcriber_->finish([done = std::move(done)](LiveTranscriber::Finished finished) {
      if (auto* error = std::get_if<AudioError>(&finished)) return done(failureOf(*error));
      done(std::get<std::string>(finished));
    });
  }
  // May be called from the capture thread, unlike start, finish and close, which call the
  // transcriber directly and so belong on the main thread.
  void failFallingBehind() override {
    // The queued call runs in the event loop of the transcriber's thread, and the caller does not
    // wait for it. If the transcriber is destroyed first, Qt discards the pending call.
    QMetaObject::invokeMethod(transcriber_, &LiveTranscriber::failFallingBehind, Qt::QueuedConnection);
  }
  std::int64_t close() override { return transcriber_->close(); }
  const std::string& model() const override { return model_; }

 private:
  OpenAIClient& client_;
  std::string model_;
  LiveTranscriber* transcriber_;
};

}  // namespace

// Call this on the main thread: a QObject belongs to the thread that creates it, and both the
// queued overflow call and the deferred deletion run in that thread's event loop. Ownership is
// shared, so the session lasts until its last holder lets go.
std::shared_ptr<LiveSession> RealtimeSessions::make(const std::string& model) {
  return std::make_shared<TranscriberSession>(client_, scheduler_, model);
}

}  // namespace quillory
