/*
 * Turns the storage state of the notes and of the settings into two keyed program notices, posted
 * while an error stands and cleared once it is gone. Both handlers reread the store's current
 * error rather than carry it along, so a late or repeated call does no harm. A failed settings
 * write also arms a timed retry, which ends in the same handler.
 */
#include "app/main/StorageNotices.h"

#include <QMetaObject>

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/shell/ProgramNotices.h"
#include "platform/defaults/FileSettingsStore.h"

namespace quillory {

StorageNotices::StorageNotices(HistoryStore& notes, FileSettingsStore& settings, ProgramNotices& notices,
                               Scheduler& scheduler, QObject* parent)
    : QObject(parent), notes_(notes), settings_(settings), notices_(notices), scheduler_(scheduler) {
  connect(&notes_, &HistoryStore::storageStateChanged, this, &StorageNotices::notesChanged);
  // A change may be made on any thread; what its write left is looked at on this one.
  settingsChanges_ = settings_.observe([this](const std::string&) {
    QMetaObject::invokeMethod(this, &StorageNotices::settingsWritten, Qt::QueuedConnection);
  });
  // The signal and the observer report only later changes, so an error already there at start is
  // picked up here.
  notesChanged();
  settingsWritten();
}

void StorageNotices::notesChanged() {
  const QString key = QString::fromLatin1(kNotesKey);
  const QString& error = notes_.storageError();
  // A notes file that cannot be read is told by its load notice, which says where notes go.
  if (error.isEmpty() || notes_.loadNotice().contains(error)) return notices_.clear(key);
  notices_.post(key, error);
}

void StorageNotices::settingsWritten() {
  const QString key = QString::fromLatin1(kSettingsKey);
  const auto error = settings_.lastWriteError();
  if (!error) {
    settingsRetry_.reset();
    return notices_.clear(key);
  }
  // A retry that fails the same way posts the same text under the same key, which sends no second
  // notification.
  notices_.post(key, localizedQ("%1. Quillory keeps the changes while it runs and saves them again in a minute.")
                         .arg(QString::fromStdString(*error)));
  // Armed again after each failed look, so retries go on until one finds no error.
  settingsRetry_ = ScheduledTask(scheduler_, kSettingsRetry, [this] { retrySettings(); });
}

void StorageNotices::retrySettings() {
  settings_.saveAgain();
  settingsWritten();
}

QString StorageNotices::atQuit() {
  settingsRetry_.reset();
  QStringList unsaved;
  if (const QString notes = notes_.unsavedNotice(); !notes.isEmpty()) unsaved << notes;
  // The result is taken directly, since a queued settingsWritten may not run before the program
  // ends.
  if (!settings_.saveAgain()) {
    // Without an error text the path stands in, so the sentence still names the file.
    unsaved << localizedQ("%1. The changes made to the settings since are lost.")
                   .arg(QString::fromStdString(settings_.lastWriteError().value_or(settings_.path().string())));
  }
  return unsaved.join(QLatin1Char(' '));
}

}  // namespace quillory
