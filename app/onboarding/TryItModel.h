#pragma once
// The try-it step: a first dictation made with a button inside the window. The button runs the
// same toggle as the record shortcut; the status, the level and the live text come from the
// dictation's published status, and the text shown under "You said" is the newest note's once a
// take succeeds. Owns the step's practice checklist; made afresh each time the step is shown.
// Main thread.
#include <QObject>
#include <QString>
#include <optional>

#include "app/onboarding/PracticeChecklist.h"

namespace quillory {

class TryItModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* dictation READ dictationObject CONSTANT)
  Q_PROPERTY(QObject* checklist READ checklistObject CONSTANT)
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString lastTranscript READ lastTranscript NOTIFY changed)
  Q_PROPERTY(bool showsTranscript READ showsTranscript NOTIFY changed)
  Q_PROPERTY(bool showsFixSetup READ showsFixSetup NOTIFY changed)
  Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
  Q_PROPERTY(QString buttonSymbol READ buttonSymbol NOTIFY changed)
  Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
  Q_PROPERTY(QString transcribingText READ transcribingText NOTIFY changed)

 public:
  // `notices` tell the checklist where the shortcuts do not work (null: they do).
  TryItModel(DictationStatus& dictation, HistoryStore& history, SettingsModel& settings, audio::AudioInput* input,
             Clock& clock, const ProgramNotices* notices = nullptr, QObject* parent = nullptr);

  QObject* dictationObject() const;
  QObject* checklistObject() { return &checklist_; }
  PracticeChecklist& checklist() { return checklist_; }

  QString phase() const;
  const std::optional<QString>& transcript() const { return lastTranscript_; }
  QString lastTranscript() const { return lastTranscript_.value_or(QString()); }
  bool showsTranscript() const { return lastTranscript_ && !lastTranscript_->isEmpty(); }
  bool showsFixSetup() const { return phase() == QLatin1String("failure"); }
  QString buttonTitle() const;
  QString buttonSymbol() const;
  bool buttonEnabled() const { return phase() != QLatin1String("transcribing"); }
  // The live text while transcribing, or the general words when there is none.
  QString transcribingText() const;

  // The record button: the record shortcut's toggle; nothing while transcribing.
  Q_INVOKABLE void toggle();

 signals:
  void changed();

 private:
  void phaseChanged();

  DictationStatus& dictation_;
  HistoryStore& history_;
  QString lastPhase_;
  std::optional<QString> lastTranscript_;
  PracticeChecklist checklist_;
};

}  // namespace quillory
