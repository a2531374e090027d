#pragma once
// The view model of the microphone page: the sound server's input sources (monitors of outputs
// are no microphones and are not listed) and the one that is its default source. The program
// keeps no microphone setting: choosing a source makes it the server's default, so the recorder
// and other programs follow it. The list follows sources that come and go and a default changed
// elsewhere, through the server's own notices.
#include <QObject>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioInput.h"

namespace quillory {

class MicrophoneSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY changed)
  Q_PROPERTY(bool showBluetoothWarning READ showBluetoothWarning NOTIFY changed)

 public:
  // Reads the devices and starts watching them.
  explicit MicrophoneSettingsModel(audio::AudioInput& input, QObject* parent = nullptr);
  ~MicrophoneSettingsModel() override;

  const std::vector<audio::InputDevice>& devices() const { return devices_; }
  const std::optional<audio::InputDevice>& current() const { return current_; }
  // Per device, in the server's order: id, title, subtitle, icon, tint ("amber", "blue"), selected.
  QVariantList deviceRows() const;
  bool showBluetoothWarning() const;

  // Reads the devices and the default one again.
  Q_INVOKABLE void reload();
  // Makes the device the server's default input; a refusal changes nothing and says nothing.
  Q_INVOKABLE void select(quint32 id);

 signals:
  void changed();

 private:
  audio::AudioInput& input_;
  std::vector<audio::InputDevice> devices_;
  std::optional<audio::InputDevice> current_;
  // Set while a reload asked for by the watch waits on the main thread: bursts of notices make
  // one reload.
  std::atomic<bool> reloadQueued_{false};
  std::unique_ptr<audio::DeviceWatch> watch_;
};

}  // namespace quillory
