#include "platform/audio/pulse/PulseAudioInput.h"

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/pulse/PulseConnection.h"
#include "platform/audio/pulse/PulseDeviceWatch.h"
#include "platform/audio/pulse/PulseLibrary.h"

namespace quillory::audio {

Transport transportFromBus(const std::string& bus) {
  if (bus == "bluetooth") return Transport::Bluetooth;
  if (bus == "usb") return Transport::Usb;
  if (bus == "pci" || bus == "isa" || bus == "platform") return Transport::BuiltIn;
  return Transport::Unknown;
}

std::optional<int> microphoneRate(const std::string& defaultName, const std::vector<SourceSummary>& sources) {
  bool anyInput = false;
  for (const SourceSummary& source : sources) anyInput = anyInput || !source.monitor;
  for (const SourceSummary& source : sources) {
    if (source.name != defaultName || source.rate == 0) continue;
    if (source.monitor && !anyInput) return std::nullopt;
    return static_cast<int>(source.rate);
  }
  return std::nullopt;
}

namespace {

struct SourceEntry {
  InputDevice device;
  std::string name;
  std::uint32_t rate = 0;
  bool monitor = false;
};

std::vector<SourceEntry> readSources(PulseConnection& connection) {
  std::vector<SourceEntry> sources;
  auto callback = [](pa_context*, const pa_source_info* info, int eol, void* user) {
    if (eol != 0 || info == nullptr) return;
    auto* list = static_cast<std::vector<SourceEntry>*>(user);
    SourceEntry entry;
    entry.device.id = info->index;
    entry.device.name = info->description ? info->description : (info->name ? info->name : "");
    const char* bus = lib::pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS);
    entry.device.transport = bus ? transportFromBus(bus) : Transport::Unknown;
    entry.name = info->name ? info->name : "";
    entry.rate = info->sample_spec.rate;
    entry.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    list->push_back(std::move(entry));
  };
  connection.wait(lib::pa_context_get_source_info_list(connection.context(), callback, &sources));
  return sources;
}

std::string readDefaultSourceName(PulseConnection& connection) {
  std::string name;
  auto callback = [](pa_context*, const pa_server_info* info, void* user) {
    if (info != nullptr && info->default_source_name != nullptr) {
      *static_cast<std::string*>(user) = info->default_source_name;
    }
  };
  connection.wait(lib::pa_context_get_server_info(connection.context(), callback, &name));
  return name;
}

class PulseCaptureStream final : public CaptureStream {
 public:
  PulseCaptureStream(std::string app, CaptureFormat format, SampleHandler onSamples,
                     CaptureErrorHandler onError)
      : app_(std::move(app)), format_(format), onSamples_(std::move(onSamples)),
        onError_(std::move(onError)) {}
  ~PulseCaptureStream() override { stop(); }

  CaptureFormat format() const override { return format_; }
  bool isRunning() const override { return running_; }

  void start() override {
    if (running_) return;
    stop();  // a stream that ended by itself is released before a new one opens
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(format_.sampleRate),
                        static_cast<std::uint8_t>(format_.channels)};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(kBlockFrames * sizeof(float) * format_.channels);
    int error = 0;
    pa_simple* simple = nullptr;
    try {
      simple = lib::pa_simple_new(nullptr, app_.c_str(), PA_STREAM_RECORD, nullptr, "Dictation", &spec, nullptr,
                                  &attr, &error);
    } catch (const LibraryUnavailable& unavailable) {
      throw AudioDeviceError(std::string("cannot open the microphone: ") + unavailable.what());
    }
    if (simple == nullptr) {
      throw AudioDeviceError(std::string("cannot open the microphone: ") + lib::pa_strerror(error));
    }
    simple_ = simple;
    stopping_ = false;
    running_ = true;
    reader_ = std::thread([this] { readLoop(); });
  }

  void stop() override {
    if (!reader_.joinable()) return;
    stopping_ = true;
    reader_.join();
    lib::pa_simple_free(simple_);
    simple_ = nullptr;
    running_ = false;
  }

 private:
  static constexpr std::size_t kBlockFrames = 4096;

  void readLoop() {
    std::vector<float> block(kBlockFrames * format_.channels);
    while (!stopping_) {
      int error = 0;
      if (lib::pa_simple_read(simple_, block.data(), block.size() * sizeof(float), &error) < 0) {
        running_ = false;
        if (onError_) onError_(std::string("the microphone stopped: ") + lib::pa_strerror(error));
        return;
      }
      if (stopping_) return;
      onSamples_(block.data(), kBlockFrames);
    }
  }

  std::string app_;
  CaptureFormat format_;
  SampleHandler onSamples_;
  CaptureErrorHandler onError_;
  pa_simple* simple_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
};

}  // namespace

PulseAudioInput::PulseAudioInput(std::string applicationName)
    : applicationName_(std::move(applicationName)) {}

std::unique_ptr<CaptureStream> PulseAudioInput::openDefault(SampleHandler onSamples,
                                                            CaptureErrorHandler onError) {
  PulseConnection connection(applicationName_);
  std::vector<SourceSummary> sources;
  for (const SourceEntry& source : readSources(connection)) sources.push_back({source.name, source.rate, source.monitor});
  const std::optional<int> rate = microphoneRate(readDefaultSourceName(connection), sources);
  if (!rate) throw NoMicrophoneError();
  return std::make_unique<PulseCaptureStream>(applicationName_, CaptureFormat{*rate, 1},
                                              std::move(onSamples), std::move(onError));
}

std::vector<InputDevice> PulseAudioInput::listInputDevices() {
  std::vector<InputDevice> devices;
  try {
    PulseConnection connection(applicationName_);
    for (SourceEntry& source : readSources(connection)) {
      if (!source.monitor && !source.device.name.empty()) devices.push_back(std::move(source.device));
    }
  } catch (const AudioDeviceError&) {
    devices.clear();
  }
  return devices;
}

std::optional<InputDevice> PulseAudioInput::device(std::uint32_t id) {
  for (InputDevice& device : listInputDevices()) {
    if (device.id == id) return std::move(device);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> PulseAudioInput::defaultInputDevice() {
  try {
    PulseConnection connection(applicationName_);
    std::string name = readDefaultSourceName(connection);
    for (const SourceEntry& source : readSources(connection)) {
      if (source.name == name) return source.device.id;
    }
  } catch (const AudioDeviceError&) {
  }
  return std::nullopt;
}

void PulseAudioInput::setDefaultInputDevice(std::uint32_t id) {
  PulseConnection connection(applicationName_);
  for (const SourceEntry& source : readSources(connection)) {
    if (source.device.id == id && !source.monitor) {
      connection.wait(lib::pa_context_set_default_source(connection.context(), source.name.c_str(),
                                                    nullptr, nullptr));
      return;
    }
  }
  throw AudioDeviceError("no such input device");
}

std::unique_ptr<DeviceWatch> PulseAudioInput::watchDevices(std::function<void()> onChange) {
  return std::make_unique<PulseDeviceWatch>(applicationName_, std::move(onChange));
}

}  // namespace quillory::audio
