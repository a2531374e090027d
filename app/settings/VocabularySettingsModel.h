#pragma once
// The vocabulary page as a view model: the vocabulary text, edited as it stands (no format check;
// the requests that carry it check it), and clearing it after a confirmation. Main thread only.
#include <QObject>
#include <QString>

#include "app/ui-kit/DeleteConfirmation.h"

namespace quillory {

class SettingsModel;

class VocabularySettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
  Q_PROPERTY(quillory::DeleteConfirmation* confirmation READ confirmation CONSTANT)

 public:
  explicit VocabularySettingsModel(SettingsModel& settings, QObject* parent = nullptr);

  QString text() const;
  // Every edit is stored at once.
  void setText(const QString& text);
  // Shown while there is any text, blanks included.
  bool canClear() const;
  DeleteConfirmation* confirmation() { return &confirmation_; }

  // Asks "Clear the vocabulary?"; confirming empties it, learned words included.
  Q_INVOKABLE void requestClear();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  DeleteConfirmation confirmation_;
};

}  // namespace quillory
