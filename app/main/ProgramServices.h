/*
 * Adapts the real components to the interfaces the dictation controller works with, so the
 * controller can run on fakes in tests and on these in the program. Each adapter borrows its
 * component by reference or pointer and owns none of them, so the components must outlive the
 * adapters. Outcomes come back either as a return value, where a call can answer at once, or
 * through a callback the caller hands in. Failures of the recorder are first turned into the
 * controller's own Failure.
 */
#pragma once
// The controller's services on the real components: the microphone recorder, the on-device
// recognisers, the OpenAI-compatible client and the desktop of the shell.
#include <memory>

#include "app/dictation/DictationPorts.h"

namespace quillory {

class AccessibilityAccess;
class Autostart;
class AudioRecorder;
class LocalModelStore;
class LocalTranscriber;
class RewriteEngine;
class SelectionWriter;
class TextInserter;
struct AudioError;
class Scheduler;

// Keeps apart three outcomes the take treats differently. A cancellation gives an empty message
// with `cancelled` set, an empty recording gives "No speech was recorded." with `nothingHeard`
// set, and any other error, a timeout for example, carries its message with both flags false.
Failure failureOf(const AudioError& error);

class RecorderService final : public DictationRecorder {
 public:
  explicit RecorderService(AudioRecorder& recorder);
  ~RecorderService() override;
  // An empty result means the recording started; a Failure is returned directly and not through
  // `onAudio`.
  std::optional<Failure> start(ChunkHandler onAudio, bool practice) override;
  // The recording arrives through `done`, as a pending file of the store or a Failure, so the
  // caller can't use it right after this returns.
  void stop(std::function<void(Result<AudioStore::Pending>)> done) override;
  void cancel(std::function<void()> done) override;
  bool isRecording() const override;
  bool isPaused() const override;
  float level() const override;

 private:
  AudioRecorder& recorder_;
  std::unique_ptr<QObject> context_;
};

class DeviceRecognizers final : public OnDeviceEngines {
 public:
  // Without a model store only the system recogniser is offered.
  DeviceRecognizers(LocalTranscriber& system, LocalModelStore* models) : system_(system), models_(models) {}
  Cancel transcribeWithSystem(const std::filesystem::path& file, const std::string& language, Done done) override;
  // False for every id when there is no model store, so callers need no check of their own for
  // that case.
  bool isInstalled(const std::string& modelId) const override;
  std::optional<std::string> modelTitle(const std::string& modelId) const override;
  // `done` can run before this returns: without a model store it gets the "not downloaded" Failure
  // straight away. A caller must not rely on already holding the returned Cancel inside `done`.
  Cancel transcribeWithModel(const std::filesystem::path& file, const std::string& modelId,
                             const std::string& language, const std::optional<std::string>& prompt, double duration,
                             Done done) override;
  // May be called without a model store too.
  void prepareModel(const std::string& modelId) override;

 private:
  LocalTranscriber& system_;
  // May be null, unlike `system_`, so each use has to check it first.
  LocalModelStore* models_;
};

class OpenAIClientService final : public CloudService {
 public:
  explicit OpenAIClientService(OpenAIClient& client);
  // The caller owns the returned operation; the text or the Failure comes through `done`.
  std::unique_ptr<CloudOperation> transcribe(const std::filesystem::path& file, const APITarget& target,
                                             const std::string& language, const std::optional<std::string>& prompt,
                                             TextDone done) override;
  std::unique_ptr<CloudOperation> transcribeWithChat(const std::filesystem::path& file, const APITarget& target,
                                                     const std::string& language,
                                                     const std::optional<std::string>& prompt, TextDone done) override;
  // Reports through several handlers instead of a single `done`, as `streamChat` does.
  std::unique_ptr<CloudOperation> streamTranscription(const std::filesystem::path& file, const APITarget& target,
                                                      const std::string& language,
                                                      const std::optional<std::string>& prompt,
                                                      OpenAIClient::TranscriptionHandlers handlers) override;
  std::unique_ptr<CloudOperation> chat(const std::string& userText, const std::string& systemPrompt,
                                       const APITarget& target, TextDone done) override;
  std::unique_ptr<CloudOperation> streamChat(const APITarget& target, const std::string& systemPrompt,
                                             const std::string& userText,
                                             OpenAIClient::ChatStreamHandlers handlers) override;
  // The caller passes the outcome in, since no operation is handed over to read it from.
  void recordUsage(const APITarget& target, bool succeeded, bool transcription) override;
  bool isOpenAIEndpoint(const APITarget& target) const override;
  std::string openAIHost() const override;
  std::string openRouterBaseURL() const override;
  // --- to-do plans
  std::unique_ptr<CloudOperation> chatMessages(const OpenAIClient::Messages& messages, const APITarget& target,
                                               bool jsonMode, TextDone done) override;

 private:
  OpenAIClient& client_;
};

// The desktop through the shell's delivery code. `activate` asks the window manager to bring the
// application's window to the front and fails when no window of it shows up; the controller then
// copies instead of pasting into whatever else has the focus.
class ShellDesktop final : public DeliveryDesktop {
 public:
  ShellDesktop(AccessibilityAccess& access, TextInserter& inserter, SelectionWriter& writer);
  // Defined out of line because RewriteEngine is only declared here, and destroying `engine_`
  // needs its full definition.
  ~ShellDesktop() override;
  std::optional<RunningApplication> frontmost() override;
  bool activate(const std::string& identifier) override;
  bool isTrusted() override;
  std::optional<std::string> selectedText() override;
  std::optional<std::string> currentSelection() override;
  std::optional<Rect> caretRect() override;
  Pasteboard& pasteboard() override;
  void paste(const std::string& text, bool restoreClipboard, std::function<void(FieldChange)> checked) override;
  // Read from the inserter's target at each call, with no copy kept here. The inline body needs
  // the full TextInserter, which has to come in through DictationPorts.h.
  std::optional<DeliveryTarget::Refusal> lastRefusal() override { return inserter_.target().lastRefusal(); }
  void undo(const Insertion& insertion, std::function<void(bool)> done) override;
  void deliverRewrite(ShellModel& model, const Insertion& earlier, const std::string& text,
                      std::function<void(DeliveryOutcome)> done) override;

 private:
  AccessibilityAccess& access_;
  TextInserter& inserter_;
  SelectionWriter& writer_;
  // The one part this class owns; the three references above are borrowed.
  std::unique_ptr<RewriteEngine> engine_;
};

// Start at login through the desktop's autostart entry.
class AutostartLoginItem final : public LoginItem {
 public:
  explicit AutostartLoginItem(Autostart& autostart) : autostart_(autostart) {}
  // Asks the autostart entry, as no copy of the setting is held here that could go stale.
  bool isEnabled() const override;
  void setEnabled(bool enabled) override;

 private:
  Autostart& autostart_;
};

// Live sessions on the realtime websocket of OpenAI's host as the client names it.
class RealtimeSessions final : public LiveSessions {
 public:
  RealtimeSessions(OpenAIClient& client, Scheduler& scheduler) : client_(client), scheduler_(scheduler) {}
  // The session belongs to whoever holds the pointer; no list of sessions is kept here. In the
  // test, five chunks of 0.1 s reach the server as 24000 bytes and count as 0.5 s of usage.
  std::shared_ptr<LiveSession> make(const std::string& model) override;

 private:
  OpenAIClient& client_;
  Scheduler& scheduler_;
};

}  // namespace quillory
