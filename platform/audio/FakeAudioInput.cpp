/*
 * Plays the part of the microphone and the device list in tests. Opening a stream registers it as
 * the owner's current one, start() lets samples through, and push() or fail() then calls its
 * handlers on the caller's thread. Streams and watches enter and remove themselves under the
 * owner's mutex and keep a plain reference to the owner, so the owner must outlive them.
 */
#include "platform/audio/FakeAudioInput.h"

namespace quillory::audio {

class FakeCaptureStream final : public CaptureStream {
 public:
  FakeCaptureStream(FakeAudioInput& owner, SampleHandler onSamples, CaptureErrorHandler onError)
      : owner_(owner), onSamples_(std::move(onSamples)), onError_(std::move(onError)) {
    std::lock_guard lock(owner_.mutex_);
    owner_.current_ = this;
  }
  ~FakeCaptureStream() override {
    std::lock_guard lock(owner_.mutex_);
    // A newer stream may have taken this place already; clearing it regardless would cut that one
    // off from push().
    if (owner_.current_ == this) owner_.current_ = nullptr;
  }
  CaptureFormat format() const override { return owner_.format; }
  void start() override {
    if (!owner_.startFailure.empty()) throw AudioDeviceError(owner_.startFailure);
    running_ = true;
  }
  void stop() override { running_ = false; }
  bool isRunning() const override { return running_; }

  bool running_ = false;
  FakeAudioInput& owner_;
  SampleHandler onSamples_;
  CaptureErrorHandler onError_;
};

class FakeDeviceWatch final : public DeviceWatch {
 public:
  FakeDeviceWatch(FakeAudioInput& owner, std::function<void()> onChange)
      : owner_(owner), onChange_(std::move(onChange)) {
    std::lock_guard lock(owner_.mutex_);
    owner_.watches_.push_back(this);
  }
  ~FakeDeviceWatch() override {
    std::lock_guard lock(owner_.mutex_);
    std::erase(owner_.watches_, this);
  }
  FakeAudioInput& owner_;
  std::function<void()> onChange_;
};

void FakeAudioInput::setDefaultInputDevice(std::uint32_t id) {
  // Throwing first leaves the default as it was. A successful change tells no watch;
  // devicesChanged() does that.
  if (!selectFailure.empty()) throw AudioDeviceError(selectFailure);
  defaultDevice = id;
}

std::unique_ptr<DeviceWatch> FakeAudioInput::watchDevices(std::function<void()> onChange) {
  return std::make_unique<FakeDeviceWatch>(*this, std::move(onChange));
}

void FakeAudioInput::devicesChanged() {
  // The mutex is recursive, so a callback may call watchCount() or push() on this thread while it
  // is held.
  std::lock_guard lock(mutex_);
  for (FakeDeviceWatch* watch : watches_) watch->onChange_();
}

std::size_t FakeAudioInput::watchCount() const {
  std::lock_guard lock(mutex_);
  return watches_.size();
}

std::unique_ptr<CaptureStream> FakeAudioInput::openDefault(SampleHandler onSamples,
                                                           CaptureErrorHandler onError) {
  if (noMicrophone) throw NoMicrophoneError();
  if (!openFailure.empty()) throw AudioDeviceError(openFailure);
  // Counts only the opens that got past both failure checks.
  ++opened_;
  return std::make_unique<FakeCaptureStream>(*this, std::move(onSamples), std::move(onError));
}

std::optional<InputDevice> FakeAudioInput::device(std::uint32_t id) {
  for (const InputDevice& d : devices) {
    if (d.id == id) return d;
  }
  return std::nullopt;
}

bool FakeAudioInput::push(const std::vector<float>& samples) {
  std::lock_guard lock(mutex_);
  if (current_ == nullptr || !current_->running_) return false;
  // The handler is given a count of frames, not samples: 9600 samples in 2 channels are 4800
  // frames. The lower bound of 1 avoids dividing by a channel count of 0.
  current_->onSamples_(samples.data(), samples.size() / std::max(format.channels, 1));
  return true;
}

void FakeAudioInput::fail(const std::string& message) {
  std::lock_guard lock(mutex_);
  if (current_ == nullptr || !current_->running_) return;
  // Cleared before the handler runs, so streamRunning() is already false inside it.
  current_->running_ = false;
  if (current_->onError_) current_->onError_(message);
}

bool FakeAudioInput::streamRunning() const {
  std::lock_guard lock(mutex_);
  return current_ != nullptr && current_->running_;
}

}  // namespace quillory::audio
