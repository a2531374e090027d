#pragma once
// The recordings page as a view model: keeping the audio behind each note, the space the kept
// recordings take, and deleting them all. Turning keeping off while recordings are kept asks
// first, since it deletes them too; deleting them all asks too and leaves the switch alone. The
// size is read again whenever the notes change. Main thread only.
#include <QObject>
#include <QString>
#include <cstdint>

#include "app/ui-kit/DeleteConfirmation.h"

namespace quillory {

class AudioStore;
class HistoryStore;
class NotesModel;
class SettingsModel;

// The size of the kept recordings in kilobytes or megabytes only ("0 KB", "840 KB", "12.4 MB",
// "1,536.0 MB"), in decimal units as files are counted.
QString keptAudioSizeText(std::int64_t bytes);

class AudioSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool keepAudio READ keepAudio WRITE setKeepAudio NOTIFY changed)
  Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
  Q_PROPERTY(bool canDeleteAll READ canDeleteAll NOTIFY changed)
  Q_PROPERTY(QString deliveryTitle READ deliveryTitle NOTIFY changed)
  Q_PROPERTY(quillory::DeleteConfirmation* confirmation READ confirmation CONSTANT)

 public:
  AudioSettingsModel(SettingsModel& settings, AudioStore& audio, NotesModel& notes, HistoryStore& history,
                     QObject* parent = nullptr);

  bool keepAudio() const;
  // On at once. Off at once while nothing is kept; otherwise asks "Stop keeping audio?" and the
  // switch stays on until the user confirms.
  void setKeepAudio(bool on);
  QString sizeText() const;
  bool canDeleteAll() const;
  // How transcripts are delivered, the subtitle of the "Transcription options" row.
  QString deliveryTitle() const;
  DeleteConfirmation* confirmation() { return &confirmation_; }

  Q_INVOKABLE void requestDeleteAll();

 signals:
  void changed();

 private:
  std::int64_t keptBytes() const;

  SettingsModel& settings_;
  AudioStore& audio_;
  NotesModel& notes_;
  DeleteConfirmation confirmation_;
};

}  // namespace quillory
