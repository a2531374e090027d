/*
 * Presents the kept recordings to the settings page and sends both ways of deleting them through
 * one shared confirmation. The size, the delete button's state and the switch are read from the
 * audio store and the settings at each access, and a change in the settings or the note history is
 * passed on as changed. Asking deletes nothing; the action handed to the confirmation does, and
 * then signals changed so that the page reads the new size.
 */
#include "app/settings/AudioSettingsModel.h"

#include <QLocale>
#include <cmath>

#include "app/audio/AudioStore.h"
#include "app/cloud/TranscriptionSettings.h"
#include "app/dictation/NotesModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

QString keptAudioSizeText(std::int64_t bytes) {
  if (bytes <= 0) return localizedQ("0 KB");
  const QLocale locale;
  // The limit is where rounding would reach 1000 KB: 999,499 bytes give 999 KB, while 999,500 go
  // on to the megabyte line and give 1.0 MB. The lower bound of 1 keeps a tiny file from reading
  // as nothing: 1 byte rounds to 0 and is shown as 1 KB.
  if (bytes < 999'500) {
    return QStringLiteral("%1 KB").arg(locale.toString(std::max<qint64>(1, std::llround(double(bytes) / 1e3))));
  }
  return QStringLiteral("%1 MB").arg(locale.toString(double(bytes) / 1e6, 'f', 1));
}

AudioSettingsModel::AudioSettingsModel(SettingsModel& settings, AudioStore& audio, NotesModel& notes,
                                       HistoryStore& history, QObject* parent)
    : QObject(parent), settings_(settings), audio_(audio), notes_(notes) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &AudioSettingsModel::changed);
  // A note with a kept recording came or went.
  connect(&history, &HistoryStore::revisionChanged, this, &AudioSettingsModel::changed);
}

bool AudioSettingsModel::keepAudio() const { return settings_.keepAudio(); }

void AudioSettingsModel::setKeepAudio(bool on) {
  if (on || keptBytes() == 0) {
    settings_.setKeepAudio(on);
    return;
  }
  confirmation_.ask({.title = localizedQ("Stop keeping audio?"),
                     .message = localizedQ("The %1 already on this device goes too. The notes stay.").arg(sizeText()),
                     .confirmLabel = localizedQ("Stop and delete"),
                     .perform = [this] {
                       // Turning keeping off deletes what is kept (the controller's follow-up).
                       settings_.setKeepAudio(false);
                       emit changed();
                     }});
  // The switch flipped itself on the page; it shows the setting again, still on.
  emit changed();
}

QString AudioSettingsModel::sizeText() const { return keptAudioSizeText(keptBytes()); }

bool AudioSettingsModel::canDeleteAll() const { return keptBytes() > 0; }

QString AudioSettingsModel::deliveryTitle() const {
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  return QString::fromStdString(quillory::deliveryTitle(settings_.values().transcriptionSettings.delivery));
}

void AudioSettingsModel::requestDeleteAll() {
  confirmation_.ask({.title = localizedQ("Delete all recordings?"),
                     .message = localizedQ("The notes stay. Only the audio kept alongside them is removed."),
                     .confirmLabel = localizedQ("Delete all"),
                     .perform = [this] {
                       notes_.discardStoredAudio();
                       emit changed();
                     }});
}

std::int64_t AudioSettingsModel::keptBytes() const { return audio_.keptAudioBytes(); }

}  // namespace quillory
