#pragma once
// Tells the user of the notes and the settings that are not being saved (a full disk, a folder
// that cannot be written), naming the file and why: as a program notice (the tray tooltip, and
// once a desktop notification) while it lasts, cleared once they are saved. The settings are
// written again every minute until the write succeeds; the notes store tries its own writes again.
// At quit, after the notes' last flush, it says what the quit leaves unsaved.
#include <QObject>
#include <QString>

#include "platform/clock/Clock.h"
#include "platform/defaults/ObserverList.h"

namespace quillory {

class FileSettingsStore;
class HistoryStore;
class ProgramNotices;

class StorageNotices final : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kNotesKey = "notes-not-saved";
  static constexpr const char* kSettingsKey = "settings-not-saved";
  static constexpr Seconds kSettingsRetry{60};

  StorageNotices(HistoryStore& notes, FileSettingsStore& settings, ProgramNotices& notices, Scheduler& scheduler,
                 QObject* parent = nullptr);

  // After the notes store's flush at quit: writes the settings once more and returns what could
  // still not be saved (the notes no file took, the settings), for the user; empty when all is on
  // disk.
  QString atQuit();

 private:
  void notesChanged();
  void settingsWritten();
  void retrySettings();

  HistoryStore& notes_;
  FileSettingsStore& settings_;
  ProgramNotices& notices_;
  Scheduler& scheduler_;
  Subscription settingsChanges_;
  ScheduledTask settingsRetry_;
};

}  // namespace quillory
