#pragma once
// The Privacy & Data section's page: the sync state, the number of stored notes and the space
// the kept recordings take.
#include <QObject>
#include <QString>
#include <cstdint>

namespace quillory {

class AudioStore;
class CloudSync;
class HistoryStore;
class SettingsModel;

// A size in kilobytes or megabytes only ("0 KB", "12 KB", "3.4 MB", "2048.0 MB").
QString recordingsSizeText(std::int64_t bytes);

class PrivacyDataRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasSync READ hasSync CONSTANT)
  Q_PROPERTY(QString syncTitle READ syncTitle NOTIFY changed)
  Q_PROPERTY(QString syncDetail READ syncDetail NOTIFY changed)
  Q_PROPERTY(QString syncSymbol READ syncSymbol NOTIFY changed)
  Q_PROPERTY(QString storedNotesCount READ storedNotesCount NOTIFY changed)
  Q_PROPERTY(QString storedNotesDetail READ storedNotesDetail NOTIFY changed)
  Q_PROPERTY(QString recordingsSummary READ recordingsSummary NOTIFY changed)

 public:
  // Without a sync service the sync row is left out.
  PrivacyDataRootModel(SettingsModel& settings, HistoryStore& history, AudioStore& audio, CloudSync* sync,
                       QObject* parent = nullptr);

  bool hasSync() const { return sync_ != nullptr; }
  QString syncTitle() const;
  QString syncDetail() const;
  QString syncSymbol() const;
  QString storedNotesCount() const;
  // Where the notes are kept: in the sync folder too only while sync works.
  QString storedNotesDetail() const;
  QString recordingsSummary() const;

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  HistoryStore& history_;
  AudioStore& audio_;
  CloudSync* sync_;
};

}  // namespace quillory
