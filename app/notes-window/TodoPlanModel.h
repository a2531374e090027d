#pragma once
// The to-do section of the note detail: which face it shows (the offer to organise the note, the
// set-up card, or the plan), the plan's groups and items with their prompts, the progress count,
// the options menu (update, options, copy, undo, remove), the correction conversation and the
// composer that corrects the plan by typing or speaking. Requests, errors and drafts live in the
// program (one request per note); the section keeps only view state: the set-up card, the typed
// correction, the open prompts, the "Copied" of a prompt and whether the whole conversation
// shows. Main thread only.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include "app/notes-window/NoteDetailModel.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class TodoPlanModel final : public QObject {
  Q_OBJECT
  // "offer", "setup" or "plan".
  Q_PROPERTY(QString face READ face NOTIFY changed)
  Q_PROPERTY(bool isPlanning READ isPlanning NOTIFY changed)
  Q_PROPERTY(QString planError READ planError NOTIFY changed)
  Q_PROPERTY(bool canOrganize READ canOrganize NOTIFY changed)
  // The defaults of new plans, shown by the set-up card.
  Q_PROPERTY(bool defaultTimes READ defaultTimes WRITE setDefaultTimes NOTIFY changed)
  Q_PROPERTY(bool defaultPrompts READ defaultPrompts WRITE setDefaultPrompts NOTIFY changed)
  // The plan's own options, shown by the menu.
  Q_PROPERTY(bool planTimes READ planTimes NOTIFY changed)
  Q_PROPERTY(bool planPrompts READ planPrompts NOTIFY changed)
  // "3/7".
  Q_PROPERTY(QString progress READ progress NOTIFY changed)
  Q_PROPERTY(bool hasPrompts READ hasPrompts NOTIFY changed)
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
  // Each group: id, title (upper-cased), items (each: id, title, detail, time, prompt, done,
  // expanded, copied).
  Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
  // The conversation: every turn (role, text) while it shows, else none; the latest reply.
  Q_PROPERTY(QVariantList turns READ turns NOTIFY changed)
  Q_PROPERTY(QString latestReply READ latestReply NOTIFY changed)
  Q_PROPERTY(bool hasConversation READ hasConversation NOTIFY changed)
  Q_PROPERTY(bool showsConversation READ showsConversation NOTIFY changed)
  // The composer.
  Q_PROPERTY(QString correction READ correction WRITE setCorrection NOTIFY changed)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
  Q_PROPERTY(bool isRecordingCorrection READ isRecordingCorrection NOTIFY changed)
  Q_PROPERTY(bool micDisabled READ micDisabled NOTIFY changed)
  Q_PROPERTY(bool isRecordingPaused READ isRecordingPaused NOTIFY changed)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed)

 public:
  static constexpr double kCopiedSeconds = 1.6;

  TodoPlanModel(NoteDetailModel& detail, NotesWindowHost* host, Scheduler& scheduler, QObject* parent = nullptr);

  // The note's plan when it has items.
  std::optional<TodoPlan> plan() const;
  QString face() const;
  bool isPlanning() const;
  QString planError() const;
  bool canOrganize() const;
  bool defaultTimes() const;
  bool defaultPrompts() const;
  void setDefaultTimes(bool on);
  void setDefaultPrompts(bool on);
  bool planTimes() const;
  bool planPrompts() const;
  QString progress() const;
  bool hasPrompts() const;
  bool canUndo() const;
  QVariantList groups() const;
  QVariantList turns() const;
  QString latestReply() const;
  bool hasConversation() const;
  bool showsConversation() const { return showsConversation_; }
  QString correction() const { return correction_; }
  void setCorrection(const QString& text);
  bool canSend() const;
  bool isCorrectingThisNote() const;
  bool isRecordingCorrection() const;
  bool micDisabled() const;
  bool isRecordingPaused() const;
  QString liveText() const;

  Q_INVOKABLE void startSetup();
  Q_INVOKABLE void cancelSetup();
  Q_INVOKABLE void organize();
  Q_INVOKABLE void update();
  Q_INVOKABLE void setPlanTimes(bool on);
  Q_INVOKABLE void setPlanPrompts(bool on);
  Q_INVOKABLE void copyChecklist();
  Q_INVOKABLE void copyAllPrompts();
  Q_INVOKABLE void undo();
  Q_INVOKABLE void remove();
  Q_INVOKABLE void toggleItem(const QString& itemId);
  Q_INVOKABLE void togglePrompt(const QString& itemId);
  Q_INVOKABLE void copyPrompt(const QString& itemId);
  Q_INVOKABLE void toggleConversation();
  Q_INVOKABLE void send();
  Q_INVOKABLE void speak();

 signals:
  void changed();

 private:
  void noteChanged();
  void takeDraft();
  std::optional<Uuid> noteId() const;

  NoteDetailModel& detail_;
  QPointer<NotesWindowHost> host_;
  Scheduler& scheduler_;
  QString shownNote_;
  bool isSettingUp_ = false;
  QString correction_;
  QSet<QString> expandedPrompts_;
  QString copiedId_;
  bool showsConversation_ = false;
  std::optional<std::string> lastDraft_;
  LifetimeGuard guard_;
};

}  // namespace quillory
