#pragma once
// What the notes window needs of the rest of the program: the application text goes to, whether
// the program may paste there, sending and copying a note's text, storing an edit, ticking a
// to-do, rewriting a note, asking the command chat model, and the settings window. The
// program binds it to its controller; tests use a double.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/cloud/OpenAIClient.h"
#include "app/notes-model/DictationDestination.h"
#include "app/notes-model/TextAction.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

class NotesWindowHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void rewritingChanged();

 public:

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
  virtual void openSettings() = 0;
  // The rewrite actions the picker offers, in order.
  virtual std::vector<TextAction> rewriteActions() const = 0;
  // Whether a clean-up or rewrite of the note runs; `rewritingChanged` tells of every change.
  virtual bool isRewriting(const Uuid& note) const = 0;
  // Rewrites the note's text with the action through the chat model, keeping the old text as a
  // version; failures are reported by the program.
  virtual void rewrite(const Transcript& note, const TextAction& action) = 0;
  // Whether questions may go to the command chat model: not while processing is on the device.
  virtual bool canAsk() const = 0;
  // One streamed request to the command chat model.
  virtual std::unique_ptr<CloudOperation> streamAnswer(const std::string& systemPrompt, const std::string& userText,
                                                       OpenAIClient::ChatStreamHandlers handlers) = 0;
};

}  // namespace quillory
