#pragma once
#include <string>

#include "platform/audio/AudioInput.h"

namespace quillory::audio {

// Capture through libpulse. Every call connects to the server named by the environment (for
// example PULSE_SERVER) and fails with AudioDeviceError within a few seconds when it cannot.
class PulseAudioInput final : public AudioInput {
 public:
  explicit PulseAudioInput(std::string applicationName = "Quillory");

  std::unique_ptr<CaptureStream> openDefault(SampleHandler onSamples,
                                             CaptureErrorHandler onError) override;
  std::vector<InputDevice> listInputDevices() override;
  std::optional<InputDevice> device(std::uint32_t id) override;
  std::optional<std::uint32_t> defaultInputDevice() override;
  void setDefaultInputDevice(std::uint32_t id) override;

 private:
  std::string applicationName_;
};

}  // namespace quillory::audio
