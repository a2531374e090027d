#pragma once
// What a command-bar session needs of the rest of the program: the command models, the chat
// stream, the writers that put a result into another application, the paste-only list, the
// notes, the transcription of a spoken instruction and the clock. The program fills it from the
// dictation controller (app/windows); tests hand in their own.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/cloud/OpenAIClient.h"
#include "app/notes-model/Transcript.h"
#include "app/shell/RewriteEngine.h"
#include "app/shell/SelectionWriter.h"
#include "platform/clock/Clock.h"

namespace quillory {

class CommandBarHost {
 public:
  virtual ~CommandBarHost() = default;

  // --- requests
  // Where a request goes: the command model, or the stronger one for a retry.
  virtual APITarget commandTarget(bool stronger) const = 0;
  // Transcription and rewriting are set to stay on this computer: no request may start.
  virtual bool processesOnDeviceOnly() const = 0;
  // One streamed chat completion; each text is the whole reply so far. Not started yet.
  virtual std::shared_ptr<TextStream> streamChat(const APITarget& target, const std::string& systemPrompt,
                                                 const std::string& userText) = 0;
  virtual void recordActionUse(const std::string& actionId, const std::optional<std::string>& bundleIdentifier) = 0;
  virtual void recordCommandRequest(const std::string& request) = 0;

  // --- delivery
  // Brings the application forward; `done` tells whether it is now in front (false at once
  // without an identifier).
  virtual void activateTargetApp(const std::optional<std::string>& bundleIdentifier,
                                 std::function<void(bool)> done) = 0;
  virtual bool canPasteIntoOtherApps() const = 0;
  virtual bool restoreClipboard() const = 0;
  // The frontmost application's identifier, none when it has none.
  virtual std::optional<std::string> frontmostIdentifier() = 0;
  virtual void copyToClipboard(const std::string& text) = 0;
  virtual std::optional<std::string> clipboardText() = 0;
  virtual std::set<std::string> pasteOnlyApps() const = 0;
  virtual void setPasteOnlyApps(const std::set<std::string>& identifiers) = 0;
  // The shell's writers: over the selection (the flag tells that an accessibility write did
  // not take and the text was pasted instead), below it, at the caret, over an insertion.
  virtual void replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                                std::function<void(DeliveryOutcome, bool learned)> done) = 0;
  virtual void writeBelowSelection(const std::string& text, bool restoreClipboard,
                                   std::function<void(DeliveryOutcome)> done) = 0;
  virtual void pasteAtCaret(const std::string& text, bool restoreClipboard,
                            std::function<void(DeliveryOutcome)> done) = 0;
  virtual void replaceInsertion(const Insertion& insertion, const std::string& text,
                                std::function<void(DeliveryOutcome)> done) = 0;
  // Keeps a delivered result among the notes.
  virtual void addNote(const Transcript& note) = 0;

  // --- spoken instruction
  // The words of a recorded instruction, or the message of the failure. The returned function
  // cancels it (nothing is answered after).
  struct Transcribed {
    std::optional<std::string> text;
    std::string failure;  // the message when there is no text
  };
  virtual std::function<void()> transcribeInstruction(const std::filesystem::path& file, double duration,
                                                      std::function<void(Transcribed)> done) = 0;

  virtual Scheduler& scheduler() = 0;
};

}  // namespace quillory
