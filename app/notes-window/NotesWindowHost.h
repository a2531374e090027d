#pragma once
// What the notes window needs of the rest of the program: the application text goes to, whether
// the program may paste there, sending and copying a note's text, storing an edit or a title,
// rewriting and reverting a note, the take that continues a note, its to-do requests, playing its
// recordings, asking the command chat model, and the settings window. The program binds it to
// its controller; tests use a double.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/audio/AudioPlayback.h"
#include "app/cloud/OpenAIClient.h"
#include "app/notes-model/DictationDestination.h"
#include "app/notes-model/TextAction.h"
#include "app/notes-model/TodoPlan.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

class NotesWindowHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void rewritingChanged();
  // A rewrite of `note` ended without changing it: why, for the user. Comes before the note
  // leaves the rewriting ones.
  void rewriteFailed(const Uuid& note, const QString& message);
  // The phase, the running take, the recorder or the waiting takes changed.
  void dictationChanged();
  // A to-do request started or ended, an error or a draft came or went, or the default options.
  void plansChanged();

 public:
  // The take as the note pane sees it.
  struct Dictation {
    enum class Phase { idle, recording, transcribing, success, failure };
    Phase phase = Phase::idle;
    std::string failureMessage{};
    // The note the running (or failed) take continues, and whether it corrects that note's to-dos.
    std::optional<Uuid> continuing{};
    bool correctsPlan = false;
    std::string liveText{};
    bool isRecording = false;
    bool isPaused = false;
    float level = 0;
    double elapsed = 0;
    bool canRetryPending = false;
    std::string retryPendingTitle{};
  };

  // The last application other than this program that was in front.
  virtual std::optional<DictationDestination> lastExternalApp() const = 0;
  virtual bool canPasteIntoOtherApps() const = 0;
  // Pastes the note's text into the last application when it can, else leaves it on the clipboard.
  virtual void sendNoteToLastApp(const Transcript& note) = 0;
  virtual void copyText(const QString& text) = 0;
  // Stores the user's own edit of a note's text (trimmed; nothing when unchanged) and learns the
  // words it introduced.
  virtual void applyCorrection(const Transcript& note, const std::string& text) = 0;
  // Ticks or unticks a to-do of the note's plan.
  virtual void togglePlanItem(const Uuid& note, const Uuid& item) = 0;
  Q_INVOKABLE virtual void openSettings() = 0;
  // The rewrite actions the picker offers, in order.
  virtual std::vector<TextAction> rewriteActions() const = 0;
  // Whether a clean-up or rewrite of the note runs; `rewritingChanged` tells of every change.
  virtual bool isRewriting(const Uuid& note) const = 0;
  // Rewrites the note's text with the action through the chat model, keeping the old text as a
  // version; failures are reported by the program.
  virtual void rewrite(const Transcript& note, const TextAction& action) = 0;
  // The words the latest edit taught the vocabulary, and taking them out again.
  virtual std::vector<std::string> recentlyLearned() const = 0;
  virtual void forgetRecentlyLearned() = 0;
  // Stores the title (trimmed; blank: back to the automatic title).
  virtual void setNoteTitle(const Transcript& note, const std::string& title) = 0;
  // Puts the note's oldest kept version back as its text and forgets the versions.
  virtual void revertToDictation(const Transcript& note) = 0;

  // --- the take that continues a note (or a new one, as the record shortcut starts it)
  virtual void toggleNewDictation() = 0;
  // The record shortcut as glyphs and key name ("⌥ Space").
  virtual std::string recordShortcutText() const = 0;
  virtual Dictation dictation() const = 0;
  // Starts a take that adds to the note (or corrects its to-dos), or stops the running take.
  virtual void toggleDictation(const Transcript& note, bool correctsPlan) = 0;
  virtual void cancelRecording() = 0;
  virtual void pauseOrResumeRecording() = 0;
  virtual void retryPending() = 0;
  virtual void discardFirstPending() = 0;

  // --- to-do plans; requests run in the program, one per note
  virtual bool isPlanning(const Uuid& note) const = 0;
  virtual std::optional<std::string> planError(const Uuid& note) const = 0;
  // The text of a spoken correction that could not be applied.
  virtual std::optional<std::string> planDraft(const Uuid& note) const = 0;
  virtual void removePlanDraft(const Uuid& note) = 0;
  // The options of new plans; `replan` makes the options it is given the new ones.
  virtual PlanOptions planOptions() const = 0;
  virtual void setPlanOptions(PlanOptions options) = 0;
  virtual void replan(const Transcript& note, PlanOptions options) = 0;
  // A typed correction; `done` is told whether the plan was updated.
  virtual void planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done) = 0;
  virtual void undoPlan(const Uuid& note) = 0;
  virtual void clearPlan(const Uuid& note) = 0;

  // --- kept recordings
  virtual std::filesystem::path audioFolder() const = 0;
  // A player of its own for one note view.
  virtual std::unique_ptr<AudioPlayback> makePlayback() = 0;

  // Whether questions may go to the command chat model: not while processing is on the device.
  virtual bool canAsk() const = 0;
  // One streamed request to the command chat model.
  virtual std::unique_ptr<CloudOperation> streamAnswer(const std::string& systemPrompt, const std::string& userText,
                                                       OpenAIClient::ChatStreamHandlers handlers) = 0;
};

}  // namespace quillory
