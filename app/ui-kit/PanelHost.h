#pragma once
// What the menu-bar panel needs of the program besides the dictation's status: the notices'
// state and actions, sending or copying a note, deleting one, and opening the notes and
// settings windows. The program binds it to its model; tests use a double.
#include <QObject>
#include <QStringList>
#include <optional>

#include "app/notes-model/Transcript.h"

namespace quillory {

class PanelHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual bool canPasteIntoOtherApps() const = 0;
  virtual QStringList recentlyLearned() const = 0;
  // Asks the desktop again whether the program may paste (and prompts when it may not).
  virtual void refreshAccessibilityTrust() = 0;
  // Takes the recently learned words out of the vocabulary again.
  virtual void forgetRecentlyLearned() = 0;
  // Keeps the words and drops the notice.
  virtual void clearRecentlyLearned() = 0;
  virtual void sendNoteToLastApp(const Transcript& note) = 0;
  virtual void copyText(const QString& text) = 0;
  virtual void deleteNote(const Uuid& id) = 0;
  // Opens (or brings forward) the notes window, with a note selected when one is given.
  virtual void openNotes(const std::optional<Uuid>& note) = 0;
  virtual void openSettings() = 0;

 signals:
  void changed();
};

}  // namespace quillory
