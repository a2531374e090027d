#pragma once
// The services the dictation controller works through, each an interface so that the program can
// hand in the real recorder, recognisers, cloud client and desktop, and tests their doubles.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/audio/AudioStore.h"
#include "app/audio/LiveAudioStream.h"
#include "app/cloud/OpenAIClient.h"
#include "app/command-bar/CommandMenu.h"
#include "app/notes-model/AppError.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/TextAction.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/ShellModel.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/desktop/Frontmost.h"
#include "platform/pasteboard/Pasteboard.h"

namespace quillory {

// A failure as the dictation shows it: the message for the user, or a cancellation (shown as
// nothing by the pipeline; the operation that cancelled sets the phase itself). `nothingHeard`:
// the take holds no speech, so a retry would find none either and it is not kept for one.
struct Failure {
  std::string message;
  bool cancelled = false;
  bool nothingHeard = false;
  static Failure cancellation() { return {{}, true}; }
  static Failure silence();
  bool operator==(const Failure&) const = default;
};

// A take in which nothing was heard.
inline Failure Failure::silence() {
  return {.message = AppError::emptyRecording().errorDescription(), .nothingHeard = true};
}

template <typename T>
using Result = std::variant<T, Failure>;

inline Failure failureOf(const ServiceError& error) {
  if (error.isCancellation()) return Failure::cancellation();
  return Failure{.message = error.description(), .nothingHeard = error.kind() == ServiceError::Kind::emptyRecording};
}

// The microphone recorder.
class DictationRecorder {
 public:
  using ChunkHandler = std::function<void(std::vector<std::uint8_t>)>;
  virtual ~DictationRecorder() = default;
  // Starts a take (with a handler, a live take whose chunks are handed on; `practice`: the
  // first-run window's, which its recording's name keeps); the failure to show when it cannot
  // start.
  virtual std::optional<Failure> start(ChunkHandler onAudio, bool practice) = 0;
  // Ends the take and hands it over as its pending record with the recording's path in `file`
  // and its `duration`; "No speech was recorded." when nothing or too little was recorded.
  virtual void stop(std::function<void(Result<AudioStore::Pending>)> done) = 0;
  // Ends the take and deletes its file.
  virtual void cancel(std::function<void()> done) = 0;
  virtual bool isRecording() const = 0;
  virtual bool isPaused() const = 0;
  virtual float level() const = 0;
  // Told each new elapsed time of the take, on the main thread.
  std::function<void(double elapsed)> onElapsed;
  // Told when the running take fails.
  std::function<void(const Failure&)> onFailure;
  // Told when any published value of the recorder changed.
  std::function<void()> onChange;
};

// The recognisers on this computer: the system speech recogniser and the downloaded models.
// Every operation answers on the main thread and returns a function that cancels it; an engine
// may still answer after its cancellation, and the controller ignores such late answers.
class OnDeviceEngines {
 public:
  using Done = std::function<void(Result<std::string>)>;
  using Cancel = std::function<void()>;
  virtual ~OnDeviceEngines() = default;
  virtual Cancel transcribeWithSystem(const std::filesystem::path& file, const std::string& language,
                                      Done done) = 0;
  virtual bool isInstalled(const std::string& modelId) const = 0;
  // The catalogue title of a model, none for an id the catalogue does not know.
  virtual std::optional<std::string> modelTitle(const std::string& modelId) const = 0;
  virtual Cancel transcribeWithModel(const std::filesystem::path& file, const std::string& modelId,
                                     const std::string& language, const std::optional<std::string>& prompt,
                                     double duration, Done done) = 0;
  // Loads an installed model in the background so that the take's transcription finds it ready.
  virtual void prepareModel(const std::string& modelId) = 0;
};

// The OpenAI-compatible cloud client (OpenAIClient in the program).
class CloudService {
 public:
  using TextDone = OpenAIClient::TextDone;
  virtual ~CloudService() = default;
  virtual std::unique_ptr<CloudOperation> transcribe(const std::filesystem::path& file, const APITarget& target,
                                                     const std::string& language,
                                                     const std::optional<std::string>& prompt, TextDone done) = 0;
  virtual std::unique_ptr<CloudOperation> transcribeWithChat(const std::filesystem::path& file,
                                                             const APITarget& target, const std::string& language,
                                                             const std::optional<std::string>& prompt,
                                                             TextDone done) = 0;
  virtual std::unique_ptr<CloudOperation> streamTranscription(const std::filesystem::path& file,
                                                              const APITarget& target, const std::string& language,
                                                              const std::optional<std::string>& prompt,
                                                              OpenAIClient::TranscriptionHandlers handlers) = 0;
  virtual std::unique_ptr<CloudOperation> chat(const std::string& userText, const std::string& systemPrompt,
                                               const APITarget& target, TextDone done) = 0;
  // A streamed chat completion; each snapshot is the whole reply so far.
  virtual std::unique_ptr<CloudOperation> streamChat(const APITarget& target, const std::string& systemPrompt,
                                                     const std::string& userText,
                                                     OpenAIClient::ChatStreamHandlers handlers) = 0;
  virtual void recordUsage(const APITarget& target, bool succeeded, bool transcription) = 0;
  virtual bool isOpenAIEndpoint(const APITarget& target) const = 0;
  // Host of OpenAI's API and the base address of OpenRouter's.
  virtual std::string openAIHost() const = 0;
  virtual std::string openRouterBaseURL() const = 0;

  // --- to-do plans
  // A chat completion over the whole conversation; in JSON mode the reply is asked for as one
  // JSON object (once more without that when the service refuses it).
  virtual std::unique_ptr<CloudOperation> chatMessages(const OpenAIClient::Messages& messages, const APITarget& target,
                                                       bool jsonMode, TextDone done) = 0;

  // Installed by the controller.
  std::function<void(std::optional<double>)> reportConfidence;
  std::function<void(const APIRequestReport&)> reportUsage;
  // Told the seconds a call waits because the service asked for it.
  std::function<void(double)> reportWait;
};

// The desktop as delivery needs it: the frontmost application, the focused field, the
// clipboard and synthesized keys.
class DeliveryDesktop {
 public:
  virtual ~DeliveryDesktop() = default;
  virtual std::optional<RunningApplication> frontmost() = 0;
  // Activates a running application with this identifier; false when none is running.
  virtual bool activate(const std::string& identifier) = 0;
  // The process may read and write other applications' fields (accessibility is on).
  virtual bool isTrusted() = 0;
  virtual std::optional<std::string> selectedText() = 0;
  // The selection of the frontmost application: the focused field's selected text, else (with
  // accessibility on) what the copy key puts on the clipboard, which is given back afterwards.
  virtual std::optional<std::string> currentSelection() = 0;
  virtual std::optional<Rect> caretRect() = 0;
  virtual Pasteboard& pasteboard() = 0;
  // Pastes `text` through the clipboard with the frontmost application's paste key, giving the
  // user's clipboard back shortly after when `restoreClipboard` and nothing newer was copied
  // meanwhile, and tells `checked` (when given) what became of the text: landed, unchanged (it
  // never arrived), or changed/unreadable (sent, but whether it arrived cannot be told).
  // Refused when the target must not get text (a password field, a prompt, this program's own
  // window): nothing is sent and the text is left on the clipboard; `lastRefusal` tells why.
  virtual void paste(const std::string& text, bool restoreClipboard, std::function<void(FieldChange)> checked) = 0;
  virtual std::optional<DeliveryTarget::Refusal> lastRefusal() = 0;
  virtual void undo(const Insertion& insertion, std::function<void(bool)> done) = 0;
  // Puts `text` in place of the earlier insertion and sets the model's last insertion to what
  // it then is (none when the text could only be copied).
  virtual void deliverRewrite(ShellModel& model, const Insertion& earlier, const std::string& text,
                              std::function<void(DeliveryOutcome)> done) = 0;
};

// A point on the screen, y upwards.
struct ScreenPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// One showing of the action palette.
struct PaletteSession {
  std::string text;
  std::vector<TextAction> actions;
  bool allowsEditing = false;
  PalettePlacement placement = PalettePlacement::caret;
  std::optional<ScreenPoint> savedOrigin;
  std::optional<Rect> caretHint;
  std::optional<std::string> moreShortcut;
  std::function<void(const TextAction&)> onPick;
  std::function<void(const std::optional<std::string>& instruction)> onMore;
  std::function<void()> onDismiss;
  std::function<void(ScreenPoint)> onMoved;
};

// The floating action palette.
class ActionPalette {
 public:
  virtual ~ActionPalette() = default;
  virtual void show(PaletteSession session) = 0;
  // Closes it; with `runHook` its dismiss callback runs once.
  virtual void dismiss(bool runHook) = 0;
  // The palette gives up the keyboard focus when it has it; it stays on screen.
  virtual void resignKey() = 0;
};

// The login item: starting the program when the user logs in.
class LoginItem {
 public:
  virtual ~LoginItem() = default;
  virtual bool isEnabled() const = 0;
  virtual bool requiresApproval() const { return false; }
  // Throws std::runtime_error with the system's message when the change fails.
  virtual void setEnabled(bool enabled) = 0;
};

// The first-run window.
class OnboardingWindow {
 public:
  virtual ~OnboardingWindow() = default;
  // Shows the window, or brings the open one to the front.
  virtual void show() = 0;
  virtual void close() = 0;
};

// Sounds and haptics of a take: "Tink" when it starts, "Purr" when it stops or is discarded.
class DictationFeedback {
 public:
  virtual ~DictationFeedback() = default;
  virtual void started() = 0;
  virtual void stopped() = 0;
};

// --- command bar
// What the command bar works on: the last dictation pasted into the application (with that
// paste), the text selected there, or text typed into the bar.
struct CommandBarTarget {
  enum class Kind { lastDictation, selection, typed };
  Kind kind = Kind::typed;
  std::optional<Insertion> insertion;  // of the last dictation

  static CommandBarTarget lastDictation(Insertion insertion) { return {Kind::lastDictation, std::move(insertion)}; }
  static CommandBarTarget selection() { return {Kind::selection, std::nullopt}; }
  static CommandBarTarget typed() { return {Kind::typed, std::nullopt}; }
  bool operator==(const CommandBarTarget&) const = default;
};

// One opening of the command bar.
struct CommandBarOpening {
  CommandBarTarget target;
  std::string text;
  // The application that holds the text; none when it has none or is this program.
  std::optional<std::string> bundleIdentifier;
  std::string appName;
  CommandMenu menu;
  // Run by the bar when it closes without delivering a result.
  std::function<void()> onAbandon;
};

// The one command-bar window of the program.
class CommandBar {
 public:
  virtual ~CommandBar() = default;
  // A session is open and its window is visible.
  virtual bool isShown() const = 0;
  // The shortcut that opens the bar, pressed again while it is shown: starts listening for a
  // spoken instruction or closes the bar.
  virtual void toggleFromShortcut() = 0;
  // Opens the bar for a new session, placed against the anchor (a caret rectangle). With the key
  // code of the shortcut that opened it, holding that key speaks an instruction.
  virtual void show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode,
                    std::optional<Rect> anchor) = 0;
  // Runs an instruction at once on the session just shown.
  virtual void runInstruction(const std::string& instruction) = 0;
};

// --- live transcription
// One realtime transcription session of a live take (LiveTranscriber in the program). Lives on
// the main thread, except failFallingBehind, which the capture thread may call.
class LiveSession {
 public:
  virtual ~LiveSession() = default;
  // Opens the session for the target's key and options and starts sending what arrives in
  // `audio`. `onText` is told the text so far, `onFailure` that live text failed (the take goes
  // on); both on the main thread. The failure to show when the session cannot open.
  virtual std::optional<Failure> start(const APITarget& target, const std::string& language,
                                       const std::optional<std::string>& prompt,
                                       std::shared_ptr<LiveAudioStream> audio,
                                       std::function<void(const std::string&)> onText,
                                       std::function<void()> onFailure) = 0;
  // Commits the audio and waits (at most 45 s) for the final text; answers the session's
  // failure, or a cancellation once it is closed.
  virtual void finish(std::function<void(Result<std::string>)> done) = 0;
  // The audio backlog overflowed: the session ends with its own failure. Any thread.
  virtual void failFallingBehind() = 0;
  // Ends the session for good (a waiting finish answers a cancellation) and answers the bytes
  // of audio sent; closing again answers the same count.
  virtual std::int64_t close() = 0;
  virtual const std::string& model() const = 0;
};

class LiveSessions {
 public:
  virtual ~LiveSessions() = default;
  // A new, unopened session for the live model id.
  virtual std::shared_ptr<LiveSession> make(const std::string& model) = 0;
};

}  // namespace quillory
