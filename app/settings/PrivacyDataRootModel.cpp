/*
 * Gathers the page's figures from the settings, the note history, the audio store and an optional
 * sync service. Nothing is cached: each getter asks its source when read, and signals from the
 * settings, the history and the sync service are merged into changed(), which makes the page read
 * again. The sync pointer may be null, and each use of it checks for that.
 */
#include "app/settings/PrivacyDataRootModel.h"

#include <cmath>

#include "app/audio/AudioStore.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

QString recordingsSizeText(std::int64_t bytes) {
  if (bytes <= 0) return localizedQ("0 KB");
  // The limit is where rounding would reach 1000 KB: 999,499 bytes gives "999 KB", and 999,500
  // goes on to the next line as "1.0 MB". At least 1 KB is shown, so 200 bytes does not read as
  // nothing.
  if (bytes < 999'500) return QStringLiteral("%1 KB").arg(std::max<std::int64_t>(1, std::llround(bytes / 1e3)));
  return QStringLiteral("%1 MB").arg(bytes / 1e6, 0, 'f', 1);
}

PrivacyDataRootModel::PrivacyDataRootModel(SettingsModel& settings, HistoryStore& history, AudioStore& audio,
                                           CloudSync* sync, QObject* parent)
    : QObject(parent), settings_(settings), history_(history), audio_(audio), sync_(sync) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &PrivacyDataRootModel::changed);
  connect(&history_, &HistoryStore::itemsChanged, this, &PrivacyDataRootModel::changed);
  if (sync_ != nullptr) connect(sync_, &CloudSync::statusChanged, this, &PrivacyDataRootModel::changed);
}

QString PrivacyDataRootModel::syncTitle() const { return sync_ != nullptr ? sync_->status().title() : QString(); }

QString PrivacyDataRootModel::syncDetail() const { return sync_ != nullptr ? sync_->status().detail() : QString(); }

QString PrivacyDataRootModel::syncSymbol() const { return sync_ != nullptr ? sync_->status().symbol() : QString(); }

QString PrivacyDataRootModel::storedNotesCount() const { return QString::number(history_.items().size()); }

QString PrivacyDataRootModel::storedNotesDetail() const {
  // The sync folder is mentioned in the synced state alone; in another state, or without sync, the
  // text promises just this device.
  if (sync_ != nullptr && sync_->status().kind == CloudSync::Status::Kind::synced) {
    return localizedQ("Kept on this device and in your sync folder");
  }
  return localizedQ("Kept on this device");
}

QString PrivacyDataRootModel::recordingsSummary() const {
  // With keeping switched off the summary is "Off" whatever the store holds, and the size is not
  // asked for.
  if (!settings_.keepAudio()) return localizedQ("Off");
  return recordingsSizeText(audio_.keptAudioBytes());
}

}  // namespace quillory
