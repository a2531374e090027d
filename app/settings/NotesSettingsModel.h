#pragma once
// The stored-notes page as a view model: how many notes this computer keeps, the export of every
// note into one Markdown file the user chose (then shown in the file manager), and deleting all
// notes after a confirmation. A write that fails is told in the card's footer until the next
// export starts. Main thread only.
#include <QObject>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "app/ui-kit/DeleteConfirmation.h"

namespace quillory {

class Clock;
class HistoryStore;

class NotesSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QString suggestedFileName READ suggestedFileName NOTIFY changed)
  Q_PROPERTY(quillory::DeleteConfirmation* confirmation READ confirmation CONSTANT)

 public:
  static constexpr int kKeptLocally = 5000;
  static constexpr int kSyncedNewest = 300;

  // `reveal` shows a written file in the file manager.
  NotesSettingsModel(HistoryStore& history, const Clock& clock,
                     std::function<void(const std::filesystem::path&)> reveal, QObject* parent = nullptr);

  int count() const;
  bool hasNotes() const { return count() > 0; }
  // The failed export's message, else what is kept where.
  QString footer() const;
  // "Quillory Notes <today>.md".
  QString suggestedFileName() const;
  DeleteConfirmation* confirmation() { return &confirmation_; }

  // An export starts: the last failure is forgotten (also when the user then cancels the dialog).
  Q_INVOKABLE void beginExport();
  // Writes every note, newest first, to the file chosen in the save dialog.
  Q_INVOKABLE void exportTo(const QUrl& file);
  Q_INVOKABLE void requestDeleteAll();

 signals:
  void changed();

 private:
  HistoryStore& history_;
  const Clock& clock_;
  std::function<void(const std::filesystem::path&)> reveal_;
  QString exportError_;
  DeleteConfirmation confirmation_;
};

}  // namespace quillory
