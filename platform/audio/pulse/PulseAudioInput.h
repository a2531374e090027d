#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioInput.h"

namespace quillory::audio {

// A source as the server lists it, as far as choosing the microphone needs it.
struct SourceSummary {
  std::string name;
  std::uint32_t rate = 0;
  bool monitor = false;  // the monitor of an output device
};

// The rate to capture the default source at, or none when there is no microphone. A server
// without any input falls back to the monitor of an output device as its default source; that
// is no microphone (a recording would be the computer's own sound, or silence). A monitor chosen
// as the default while real inputs exist was chosen on purpose and is kept.
std::optional<int> microphoneRate(const std::string& defaultName, const std::vector<SourceSummary>& sources);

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
  std::unique_ptr<DeviceWatch> watchDevices(std::function<void()> onChange) override;

 private:
  std::string applicationName_;
};

}  // namespace quillory::audio
