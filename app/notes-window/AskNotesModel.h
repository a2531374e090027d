#pragma once
// "Ask your notes" in the notes window: a question is answered by the command chat model from at
// most ten of the user's notes, chosen and numbered by `asknotes`; the answer streams in, and the
// notes it cites become rows that open them. One question at a time: a question asked while one
// is being answered is dropped. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/NotesWindowHost.h"
#include "app/notes-window/NotesWorkspace.h"
#include "platform/clock/Clock.h"

namespace quillory {

class AskNotesModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString question READ question NOTIFY changed)
  Q_PROPERTY(QString answer READ answer NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool isAsking READ isAsking NOTIFY changed)
  Q_PROPERTY(QString readingText READ readingText NOTIFY changed)
  // The cited notes in the order first cited; each: number, id, title, date, appName, bundleId.
  Q_PROPERTY(QVariantList citedSources READ citedSources NOTIFY changed)

 public:
  AskNotesModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, const Clock& clock,
                std::function<Calendar()> english = nullptr, QObject* parent = nullptr);
  ~AskNotesModel() override;

  QString question() const { return question_; }
  QString answer() const { return answer_; }
  QString error() const { return error_; }
  bool isAsking() const { return isAsking_; }
  QString readingText() const;
  QVariantList citedSources() const;
  const std::vector<Transcript>& sources() const { return sources_; }

  Q_INVOKABLE void ask(const QString& question);
  // The question is set aside (the search text changed); a running answer goes on unseen.
  Q_INVOKABLE void clearQuestion();
  // The menu closed: the running answer is cancelled.
  Q_INVOKABLE void cancel();
  // Opens a cited note in the window.
  Q_INVOKABLE void openSource(const QString& id);

 signals:
  void changed();

 private:
  NotesWorkspace& workspace_;
  HistoryStore& notes_;
  QPointer<NotesWindowHost> host_;
  const Clock& clock_;
  std::function<Calendar()> english_;
  QString question_;
  QString answer_;
  QString error_;
  bool isAsking_ = false;
  std::vector<Transcript> sources_;
  std::unique_ptr<CloudOperation> request_;
  LifetimeGuard guard_;
};

}  // namespace quillory
