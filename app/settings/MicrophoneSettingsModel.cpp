/*
 * Keeps a copy of the sound server's input devices and of its default one, and turns that copy
 * into rows for the page. The constructor, a device notice and a successful `select` all lead to
 * `reload`, which replaces the copy and then emits `changed`. The rows and the Bluetooth warning
 * are read from the copy alone, so both describe the same moment.
 */
#include "app/settings/MicrophoneSettingsModel.h"

#include <QMetaObject>
#include <QVariantMap>

#include "app/i18n/Localized.h"

namespace quillory {

MicrophoneSettingsModel::MicrophoneSettingsModel(audio::AudioInput& input, QObject* parent)
    : QObject(parent), input_(input) {
  reload();
  // The watch calls from the sound server's thread; the reload runs on this object's thread.
  watch_ = input_.watchDevices([this] {
    if (reloadQueued_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared before the devices are read, so that a notice arriving during the read queues
          // another reload. Cleared afterwards, such a notice would be dropped and the list could
          // stay out of date.
          reloadQueued_.store(false);
          reload();
        },
        Qt::QueuedConnection);
  });
}

// The watch ends first, so that no notice arrives while the rest goes.
MicrophoneSettingsModel::~MicrophoneSettingsModel() { watch_.reset(); }

void MicrophoneSettingsModel::reload() {
  devices_ = input_.listInputDevices();
  const auto id = input_.defaultInputDevice();
  // Without a default device this is empty, which marks no row and hides the warning.
  current_ = id ? input_.device(*id) : std::nullopt;
  emit changed();
}

void MicrophoneSettingsModel::select(quint32 id) {
  try {
    input_.setDefaultInputDevice(id);
  } catch (const audio::AudioDeviceError&) {
    return;
  }
  reload();
}

bool MicrophoneSettingsModel::showBluetoothWarning() const {
  return current_ && current_->transport == audio::Transport::Bluetooth;
}

QVariantList MicrophoneSettingsModel::deviceRows() const {
  QVariantList rows;
  for (const audio::InputDevice& device : devices_) {
    QVariantMap row{{"id", device.id},
                    {"title", QString::fromStdString(device.name)},
                    {"subtitle", QString()},
                    {"icon", QStringLiteral("mic.fill")},
                    {"tint", QStringLiteral("blue")},
                    {"selected", current_ && current_->id == device.id}};
    if (device.transport == audio::Transport::Bluetooth) {
      row["subtitle"] = localizedQ("Bluetooth · adds delay, lower quality");
      row["icon"] = QStringLiteral("headphones");
      row["tint"] = QStringLiteral("amber");
    } else if (device.transport == audio::Transport::BuiltIn) {
      row["subtitle"] = localizedQ("Built in");
      row["icon"] = QStringLiteral("laptopcomputer");
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace quillory
