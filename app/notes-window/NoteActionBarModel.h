#pragma once
// The floating bar at the foot of the note detail: which of its rows shows for the note (the
// everyday actions, a take that continues the note, its transcription or rewrite, the review of
// a rewrite, a failed take) and every action it offers, handed to the program and the
// workspace. Its one state of its own is the short "Copied" of its copy button. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/notes-window/NoteDetailModel.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class NoteActionBarModel final : public QObject {
  Q_OBJECT
  // "idle", "recording", "transcribing", "rewriting", "review" or "failed".
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(bool canContinue READ canContinue NOTIFY changed)
  Q_PROPERTY(bool isEditing READ isEditing WRITE setEditing NOTIFY changed)
  Q_PROPERTY(bool copied READ copied NOTIFY changed)
  // The more menu: "Make to-dos" is enabled; "Revert to dictation" is offered.
  Q_PROPERTY(bool canMakeTodos READ canMakeTodos NOTIFY changed)
  Q_PROPERTY(bool canRevert READ canRevert NOTIFY changed)
  // The recording row: "1:01", the level, paused.
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
  Q_PROPERTY(double level READ level NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  // The progress row's text: the end of the live text, "Transcribing…" or "Rewriting…".
  Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
  // The failure row.
  Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
  Q_PROPERTY(QString retryTitle READ retryTitle NOTIFY changed)

 public:
  enum class Mode { idle, recording, transcribing, rewriting, review, failed };
  static constexpr double kCopiedSeconds = 1.4;
  static constexpr int kLiveTail = 48;

  NoteActionBarModel(NoteDetailModel& detail, NotesWorkspace& workspace, NotesWindowHost* host, Scheduler& scheduler,
                     QObject* parent = nullptr);

  Mode modeValue() const;
  QString mode() const;
  bool canContinue() const;
  bool isEditing() const { return isEditing_; }
  void setEditing(bool editing);
  bool copied() const { return copied_; }
  bool canMakeTodos() const;
  bool canRevert() const;
  QString elapsedText() const;
  double level() const;
  bool isPaused() const;
  QString progressText() const;
  QString failureText() const;
  QString retryTitle() const;

  // Whole seconds as "m:ss", minutes never folded into hours ("60:00").
  static QString elapsed(double seconds);
  // "# <title>\n\n<text>".
  static QString markdown(const Transcript& note);

  Q_INVOKABLE void continueDictation();  // also Stop
  Q_INVOKABLE void cancelRecording();
  Q_INVOKABLE void pauseOrResume();
  Q_INVOKABLE void insert();
  Q_INVOKABLE void copy();
  Q_INVOKABLE void copyAsMarkdown();
  Q_INVOKABLE void makeTodos();
  Q_INVOKABLE void revert();
  Q_INVOKABLE void deleteNote();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void discard();

 signals:
  void changed();

 private:
  NoteDetailModel& detail_;
  NotesWorkspace& workspace_;
  QPointer<NotesWindowHost> host_;
  Scheduler& scheduler_;
  bool isEditing_ = false;
  bool copied_ = false;
  QString shownNote_;
  LifetimeGuard guard_;
};

}  // namespace quillory
