/*
 * Records from the PulseAudio default source and lists, finds and sets input devices. The device
 * calls each open a short-lived connection, ask the server and wait for the answer. A capture
 * stream keeps its own connection: it is opened on the caller's thread, then start() hands the
 * loop to a reader thread, whose callbacks gather samples into fixed blocks for the handler.
 * stop() joins that thread before stream and connection are released, so the loop is not run by
 * two threads at once.
 */
#include "platform/audio/pulse/PulseAudioInput.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/pulse/PulseConnection.h"
#include "platform/audio/pulse/PulseDeviceWatch.h"
#include "platform/audio/pulse/PulseLibrary.h"

namespace quillory::audio {

// Maps the device.bus property of a source; a bus not named here gives Unknown.
Transport transportFromBus(const std::string& bus) {
  if (bus == "bluetooth") return Transport::Bluetooth;
  if (bus == "usb") return Transport::Usb;
  if (bus == "pci" || bus == "isa" || bus == "platform") return Transport::BuiltIn;
  return Transport::Unknown;
}

// Looks first for a real input anywhere in the list, because whether a monitor counts depends on
// the other sources, not on its place among them. Then it finds the default by name. A default
// that is missing from the list, or listed with rate 0, gives no rate.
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

// Asks for the sources into `sources`; the answer comes while the connection's loop runs.
pa_operation* requestSources(PulseConnection& connection, std::vector<SourceEntry>& sources) {
  auto callback = [](pa_context*, const pa_source_info* info, int eol, void* user) {
    // The list ends with a call that has eol set and no source; an error is reported the same way
    // with a negative eol.
    if (eol != 0 || info == nullptr) return;
    auto* list = static_cast<std::vector<SourceEntry>*>(user);
    SourceEntry entry;
    entry.device.id = info->index;
    // The description is the readable name shown to users; the server's internal name stands in
    // when there is none.
    entry.device.name = info->description ? info->description : (info->name ? info->name : "");
    const char* bus = lib::pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS);
    entry.device.transport = bus ? transportFromBus(bus) : Transport::Unknown;
    entry.name = info->name ? info->name : "";
    entry.rate = info->sample_spec.rate;
    // For a real input the server gives PA_INVALID_INDEX here, and for a monitor the index of its
    // sink.
    entry.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    list->push_back(std::move(entry));
  };
  // `sources` is passed by address, so it must stay alive and in place until the operation is
  // done.
  return lib::pa_context_get_source_info_list(connection.context(), callback, &sources);
}

// Asks for the default source's name into `name`.
pa_operation* requestDefaultSourceName(PulseConnection& connection, std::string& name) {
  auto callback = [](pa_context*, const pa_server_info* info, void* user) {
    if (info != nullptr && info->default_source_name != nullptr) {
      *static_cast<std::string*>(user) = info->default_source_name;
    }
  };
  return lib::pa_context_get_server_info(connection.context(), callback, &name);
}

std::vector<SourceEntry> readSources(PulseConnection& connection) {
  std::vector<SourceEntry> sources;
  connection.wait(requestSources(connection, sources));
  return sources;
}

std::string readDefaultSourceName(PulseConnection& connection) {
  std::string name;
  connection.wait(requestDefaultSourceName(connection, name));
  return name;
}

// The default source's record stream on a connection of its own, whose loop the reader thread
// runs while the stream delivers. The first one is opened corked by the constructor, the server
// choosing the rate (the source's own), with the questions whether there is a microphone asked on
// the same connection meanwhile: one connection and one round of answers before the take can
// start. start() uncorks it; one opened again after a stop keeps the first one's rate.
class PulseCaptureStream final : public CaptureStream {
 public:
  // Throws NoMicrophoneError when the default source is no microphone (microphoneRate), else
  // AudioDeviceError when the server or the stream cannot be had.
  PulseCaptureStream(std::string app, SampleHandler onSamples, CaptureErrorHandler onError)
      : app_(std::move(app)), onSamples_(std::move(onSamples)), onError_(std::move(onError)) {
    open(std::nullopt);
  }
  // stop() returns at once if no reader was started, so close() is still needed for a stream that
  // was opened and left corked.
  ~PulseCaptureStream() override {
    stop();
    close();
  }

  CaptureFormat format() const override { return format_; }
  bool isRunning() const override { return running_; }

  // Uncorks the stream from the constructor or, after a stop, opens a new one at the rate of the
  // first. The state shared with the reader is reset before the thread exists; setting running_
  // later could overwrite the false of a reader that ended at once.
  void start() override {
    if (running_) return;
    stop();  // a stream that ended by itself is released before a new one opens
    if (stream_ == nullptr) {
      open(format_.sampleRate);
    } else if (pa_operation* uncork = lib::pa_stream_cork(stream_, 0, nullptr, nullptr)) {
      lib::pa_operation_unref(uncork);  // sent as the reader's loop runs
    }
    filledBytes_ = 0;
    ended_.clear();
    stopping_ = false;
    running_ = true;
    reader_ = std::thread([this] { readLoop(); });
  }

  // Must not be called from the sample or error handler: both run on the reader, which cannot join
  // itself. A reader that has ended by itself is still joinable, so its stream is released here
  // too.
  void stop() override {
    if (!reader_.joinable()) return;
    // Set before the wakeup, so that the reader sees it when its blocking iteration returns
    // instead of waiting again.
    stopping_ = true;
    lib::pa_mainloop_wakeup(connection_->loop());
    reader_.join();
    close();
    running_ = false;
  }

 private:
  static constexpr std::size_t kBlockFrames = 4096;

  // With a rate: opened at it, running. Without: corked, at the source's rate.
  void open(std::optional<int> rate) {
    // Held in a local until all has succeeded. It is declared before `release`, so on a throw the
    // stream goes before the connection it belongs to.
    auto connection = std::make_unique<PulseConnection>(app_);
    pa_context* context = connection->context();
    // Mono float, with the server doing the conversion. Without a rate, 48000 is a mere
    // placeholder that PA_STREAM_FIX_RATE has the server replace.
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(rate.value_or(48000)), 1};
    pa_stream* stream = lib::pa_stream_new(context, "Dictation", &spec, nullptr);
    if (stream == nullptr) {
      throw AudioDeviceError(std::string("cannot open the microphone: ") +
                             lib::pa_strerror(lib::pa_context_errno(context)));
    }
    struct Release {
      pa_stream*& stream;
      ~Release() {
        if (stream == nullptr) return;
        lib::pa_stream_disconnect(stream);
        lib::pa_stream_unref(stream);
      }
    } release{stream};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    // 4096 frames of 4 bytes make 16384 bytes; the fields set to -1 leave the choice to the
    // server.
    attr.fragsize = static_cast<std::uint32_t>(kBlockFrames * sizeof(float));
    // The server sizes its buffering to the fragment (blocks come every 85 ms at 48 kHz, not at the
    // source's own latency, which can be seconds).
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | (rate ? PA_STREAM_NOFLAGS : PA_STREAM_FIX_RATE | PA_STREAM_START_CORKED));
    if (lib::pa_stream_connect_record(stream, nullptr, &attr, flags) < 0) {
      throw AudioDeviceError(std::string("cannot open the microphone: ") +
                             lib::pa_strerror(lib::pa_context_errno(context)));
    }
    std::vector<SourceEntry> sources;
    std::string defaultName;
    std::vector<pa_operation*> questions;
    if (!rate) questions = {requestSources(*connection, sources), requestDefaultSourceName(*connection, defaultName)};
    // Waits for the answers and for the stream to leave its connecting states, be it ready or
    // failed; the outcome is judged below.
    connection->wait(questions, [&] {
      const pa_stream_state_t state = lib::pa_stream_get_state(stream);
      return state != PA_STREAM_UNCONNECTED && state != PA_STREAM_CREATING;
    });
    if (!rate) {
      std::vector<SourceSummary> summaries;
      for (const SourceEntry& source : sources) summaries.push_back({source.name, source.rate, source.monitor});
      // Checked before the stream's state, so a missing microphone is reported as such even if the
      // stream failed as well. The rate itself is not used, just whether there is one.
      if (!microphoneRate(defaultName, summaries)) throw NoMicrophoneError();
    }
    if (lib::pa_stream_get_state(stream) != PA_STREAM_READY) {
      throw AudioDeviceError(std::string("cannot open the microphone: ") +
                             lib::pa_strerror(lib::pa_context_errno(context)));
    }
    // Read back from the stream, since the rate asked for may not be the one the server chose.
    format_ = CaptureFormat{static_cast<int>(lib::pa_stream_get_sample_spec(stream)->rate), 1};
    block_.assign(kBlockFrames, 0.0F);
    lib::pa_stream_set_read_callback(stream, &PulseCaptureStream::readable, this);
    lib::pa_stream_set_state_callback(stream, &PulseCaptureStream::stateChanged, this);
    // Emptying the local disarms `release`; from here on close() is what frees the stream.
    stream_ = std::exchange(stream, nullptr);
    connection_ = std::move(connection);
  }

  void close() {
    if (stream_ != nullptr) {
      // The callbacks go first, so that disconnecting does not call back into this object and pass
      // for a stream that ended by itself. The stream is released before its connection. Calling
      // close() again does nothing.
      lib::pa_stream_set_read_callback(stream_, nullptr, nullptr);
      lib::pa_stream_set_state_callback(stream_, nullptr, nullptr);
      lib::pa_stream_disconnect(stream_);
      lib::pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    connection_.reset();
  }

  // Each iteration blocks until there is something to do and runs readable() and stateChanged() on
  // this thread, which is why block_, filledBytes_ and ended_ need no lock. A stop ends the loop
  // silently; otherwise running_ is cleared before the error handler, so isRunning() is already
  // false inside it.
  void readLoop() {
    while (!stopping_ && ended_.empty()) {
      if (lib::pa_mainloop_iterate(connection_->loop(), 1, nullptr) < 0 && ended_.empty()) {
        ended_ = "the sound server connection failed";
      }
    }
    if (stopping_) return;
    running_ = false;
    if (onError_) onError_("the microphone stopped: " + ended_);
  }

  // On the reader: what the server sent, gathered into blocks of kBlockFrames.
  static void readable(pa_stream* stream, std::size_t, void* user) {
    auto* self = static_cast<PulseCaptureStream*>(user);
    auto* block = reinterpret_cast<unsigned char*>(self->block_.data());
    const std::size_t blockBytes = self->block_.size() * sizeof(float);
    for (;;) {
      const void* data = nullptr;
      std::size_t bytes = 0;
      if (lib::pa_stream_peek(stream, &data, &bytes) < 0) {
        self->ended_ = lib::pa_strerror(lib::pa_context_errno(self->connection_->context()));
        return;
      }
      // Nothing left to read. A hole differs: it has a size but no data, and must still be dropped
      // to get past it.
      if (bytes == 0) return;
      // A hole (no data) is dropped.
      for (std::size_t used = 0; data != nullptr && used < bytes;) {
        // Takes what fits in the block. With an empty block, a fragment of 20000 bytes fills
        // 16384, which are delivered, and the other 3616 start the next block.
        const std::size_t taken = std::min(bytes - used, blockBytes - self->filledBytes_);
        std::memcpy(block + self->filledBytes_, static_cast<const unsigned char*>(data) + used, taken);
        used += taken;
        self->filledBytes_ += taken;
        if (self->filledBytes_ < blockBytes) continue;
        self->filledBytes_ = 0;
        if (!self->stopping_) self->onSamples_(self->block_.data(), kBlockFrames);
      }
      // `data` points into the stream's own buffer and is valid until this call, so the copying
      // has to come first.
      lib::pa_stream_drop(stream);
    }
  }

  static void stateChanged(pa_stream* stream, void* user) {
    auto* self = static_cast<PulseCaptureStream*>(user);
    const pa_stream_state_t state = lib::pa_stream_get_state(stream);
    // Keeps the first reason, which a later state change would otherwise replace.
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && self->ended_.empty()) {
      self->ended_ = lib::pa_strerror(lib::pa_context_errno(self->connection_->context()));
    }
  }

  std::string app_;
  CaptureFormat format_;
  SampleHandler onSamples_;
  CaptureErrorHandler onError_;
  std::unique_ptr<PulseConnection> connection_;
  pa_stream* stream_ = nullptr;
  std::vector<float> block_;
  std::size_t filledBytes_ = 0;  // of block_, on the reader
  std::string ended_;            // why the stream ended by itself, on the reader
  std::thread reader_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
};

}  // namespace

PulseAudioInput::PulseAudioInput(std::string applicationName)
    : applicationName_(std::move(applicationName)) {}

// Connects and checks for a microphone here, so those failures reach the caller as exceptions
// before start().
std::unique_ptr<CaptureStream> PulseAudioInput::openDefault(SampleHandler onSamples,
                                                            CaptureErrorHandler onError) {
  return std::make_unique<PulseCaptureStream>(applicationName_, std::move(onSamples), std::move(onError));
}

std::vector<InputDevice> PulseAudioInput::listInputDevices() {
  std::vector<InputDevice> devices;
  try {
    PulseConnection connection(applicationName_);
    for (SourceEntry& source : readSources(connection)) {
      if (!source.monitor && !source.device.name.empty()) devices.push_back(std::move(source.device));
    }
  } catch (const AudioDeviceError&) {
    // A server that cannot be reached looks like one without inputs: the list is empty and nothing
    // is thrown.
    devices.clear();
  }
  return devices;
}

// Searches a fresh list, so monitors and unnamed sources are not found, and a failed connection
// gives the same empty result as an unknown id.
std::optional<InputDevice> PulseAudioInput::device(std::uint32_t id) {
  for (InputDevice& device : listInputDevices()) {
    if (device.id == id) return std::move(device);
  }
  return std::nullopt;
}

// The server reports its default by name, so the name is matched against the sources to get the
// index. Monitors are not filtered out here, so the id returned may be one that listInputDevices()
// leaves out.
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

// Unlike the queries above, lets a connection failure through to the caller. The id is turned into
// a name because the server sets its default by name.
void PulseAudioInput::setDefaultInputDevice(std::uint32_t id) {
  PulseConnection connection(applicationName_);
  for (const SourceEntry& source : readSources(connection)) {
    if (source.device.id == id && !source.monitor) {
      // Waits for the answer, because the connection ends with this function and a request still
      // unsent would be lost.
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
