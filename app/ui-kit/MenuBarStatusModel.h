#pragma once
// The first row of the menu-bar panel: what the dictation is doing and the controls that make
// sense now. Five looks: ready (the whole row starts a dictation), listening (time, level, pause
// or resume, Stop, cancel), transcribing (the tail of the live text, cancel), done (the result,
// Undo while it can be undone) and failed (the message; retry and discard when takes wait, else
// dismiss). A control acts only in the look that shows it.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/ui-kit/DictationStatus.h"

namespace quillory {

class MenuBarStatusModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* status READ statusObject CONSTANT)
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(QString readyCaption READ readyCaption NOTIFY changed)
  Q_PROPERTY(bool needsSetup READ needsSetup NOTIFY changed)
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
  Q_PROPERTY(QString pauseSymbol READ pauseSymbol NOTIFY changed)
  Q_PROPERTY(QString pauseHelp READ pauseHelp NOTIFY changed)
  Q_PROPERTY(QString liveTail READ liveTail NOTIFY changed)
  Q_PROPERTY(QString failedMessage READ failedMessage NOTIFY changed)
  Q_PROPERTY(bool offersRetry READ offersRetry NOTIFY changed)
  Q_PROPERTY(bool offersUndo READ offersUndo NOTIFY changed)

 public:
  explicit MenuBarStatusModel(DictationStatus& status, QObject* parent = nullptr);

  QObject* statusObject() const { return status_.data(); }
  QString mode() const;
  // "Ready · Cloud", or the setup notice when a take could not be transcribed.
  QString readyCaption() const;
  bool needsSetup() const;
  QString elapsedText() const;
  QString pauseSymbol() const;
  QString pauseHelp() const;
  // The last 40 characters of the live text, or "Transcribing…" while there is none.
  QString liveTail() const;
  QString failedMessage() const;
  bool offersRetry() const;
  bool offersUndo() const;

  Q_INVOKABLE void startDictation();  // ready: the whole row (the setup page while setup is needed)
  Q_INVOKABLE void pauseOrResume();   // listening
  Q_INVOKABLE void stop();            // listening
  Q_INVOKABLE void cancel();          // listening: discards the take; transcribing: cancels it
  Q_INVOKABLE void undo();            // done
  Q_INVOKABLE void retry();           // failed, with takes waiting
  Q_INVOKABLE void discard();         // failed, with takes waiting
  Q_INVOKABLE void dismiss();         // failed, without takes waiting

 signals:
  void changed();

 private:
  bool in(const char* m) const { return mode() == QLatin1String(m); }
  QPointer<DictationStatus> status_;
};

}  // namespace quillory
