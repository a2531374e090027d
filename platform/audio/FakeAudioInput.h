#pragma once
// Test double of AudioInput: the test feeds samples with push(), which reaches the handler of the
// running stream at once, on the calling thread.
#include <mutex>

#include "platform/audio/AudioInput.h"

namespace quillory::audio {

class FakeAudioInput final : public AudioInput {
 public:
  CaptureFormat format{48000, 1};
  std::vector<InputDevice> devices;
  std::optional<std::uint32_t> defaultDevice;
  // When set, openDefault() or start() throws AudioDeviceError with this text.
  std::string openFailure;
  // When set, openDefault() throws NoMicrophoneError.
  bool noMicrophone = false;
  std::string startFailure;

  std::unique_ptr<CaptureStream> openDefault(SampleHandler onSamples,
                                             CaptureErrorHandler onError) override;
  std::vector<InputDevice> listInputDevices() override { return devices; }
  std::optional<InputDevice> device(std::uint32_t id) override;
  std::optional<std::uint32_t> defaultInputDevice() override { return defaultDevice; }
  void setDefaultInputDevice(std::uint32_t id) override;
  std::unique_ptr<DeviceWatch> watchDevices(std::function<void()> onChange) override;
  // When set, setDefaultInputDevice() throws AudioDeviceError with this text.
  std::string selectFailure;
  // Tells every watch that the devices changed (after the test changed `devices` or
  // `defaultDevice`), on the calling thread.
  void devicesChanged();
  std::size_t watchCount() const;

  // Delivers interleaved samples to the running stream; returns false when none runs.
  bool push(const std::vector<float>& samples);
  // Ends the running stream as a failing device would.
  void fail(const std::string& message);
  bool streamRunning() const;
  int streamsOpened() const { return opened_; }

 private:
  friend class FakeCaptureStream;
  friend class FakeDeviceWatch;
  std::vector<class FakeDeviceWatch*> watches_;
  mutable std::recursive_mutex mutex_;
  class FakeCaptureStream* current_ = nullptr;
  int opened_ = 0;
};

}  // namespace quillory::audio
