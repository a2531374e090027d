#pragma once
// Microphone input: the list of input devices, the default one, and capture streams from it.
// The Linux backend is PulseAudioInput (also serves PipeWire); FakeAudioInput is the test double.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillory::audio {

// The sound system or the device failed; `what()` says how, in English.
class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sound system offers no microphone at all (only monitors of its outputs, or nothing).
class NoMicrophoneError : public AudioDeviceError {
 public:
  NoMicrophoneError() : AudioDeviceError("no microphone is available") {}
};

// How a device is attached, read from the sound server's "device.bus" property.
enum class Transport : std::uint32_t { Unknown = 0, BuiltIn = 1, Usb = 2, Bluetooth = 3 };

Transport transportFromBus(const std::string& bus);

struct InputDevice {
  std::uint32_t id = 0;
  std::string name;
  Transport transport = Transport::Unknown;
  bool operator==(const InputDevice&) const = default;
};

struct CaptureFormat {
  int sampleRate = 0;
  int channels = 0;
};

// Interleaved float samples, full scale +-1, delivered on the backend's own thread. The memory is
// the backend's and is valid only during the call.
using SampleHandler = std::function<void(const float* samples, std::size_t frames)>;
// The stream ended by itself (device removed, server gone), on the backend's thread.
using CaptureErrorHandler = std::function<void(const std::string& message)>;

class CaptureStream {
 public:
  virtual ~CaptureStream() = default;  // stops the stream
  virtual CaptureFormat format() const = 0;
  // Starts or restarts delivery. Throws AudioDeviceError.
  virtual void start() = 0;
  // Stops delivery; no handler call is made after it returns.
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;
};

// Watches the input devices; destroying it ends the watch, and no call is made after that.
class DeviceWatch {
 public:
  virtual ~DeviceWatch() = default;
};

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // Opens a stream on the default input device at the device's own rate; it does not run until
  // start(). Throws AudioDeviceError.
  virtual std::unique_ptr<CaptureStream> openDefault(SampleHandler onSamples,
                                                     CaptureErrorHandler onError) = 0;
  // Input devices in the server's order, without the monitors of output devices.
  virtual std::vector<InputDevice> listInputDevices() = 0;
  virtual std::optional<InputDevice> device(std::uint32_t id) = 0;
  virtual std::optional<std::uint32_t> defaultInputDevice() = 0;
  // Makes the device the system's default input. Throws AudioDeviceError.
  virtual void setDefaultInputDevice(std::uint32_t id) = 0;
  // Calls `onChange` whenever an input device comes or goes or another one becomes the default,
  // on the backend's own thread. Never throws: a watch that cannot reach the sound system tells
  // nothing.
  virtual std::unique_ptr<DeviceWatch> watchDevices(std::function<void()> onChange) = 0;
};

}  // namespace quillory::audio
