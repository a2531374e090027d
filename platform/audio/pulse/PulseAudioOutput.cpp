/*
 * Plays lists of recordings or decoded sounds through libpulse-simple. Each queue starts a thread
 * on construction that takes its items in order, decodes a path just before playing it and writes
 * the samples in short blocks. The thread shares its progress with callers under a mutex, while an
 * atomic flag asks it to stop between blocks. Stopping or destroying a queue joins the thread, so
 * its members outlive the playback.
 */
#include "platform/audio/pulse/PulseAudioOutput.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <variant>

#include "platform/audio/AudioInput.h"
#include "platform/audio/pulse/PulseLibrary.h"
#include "platform/log/Logger.h"

namespace quillory::audio {

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "playback");
  return logger;
}

class PulseQueue final : public PlaybackQueue {
 public:
  using Item = std::variant<std::filesystem::path, DecodedAudio>;

  PulseQueue(std::string app, std::vector<Item> items, std::function<void()> onFinished)
      : app_(std::move(app)), items_(std::move(items)), onFinished_(std::move(onFinished)) {
    // Set before the thread starts, since run() counts it down.
    remaining_ = items_.size();
    thread_ = std::thread([this] { run(); });
  }
  ~PulseQueue() override { stop(); }

  Position position() const override {
    std::lock_guard lock(mutex_);
    return {remaining_, secondsInItem_};
  }

  void stop() override {
    stopping_ = true;
    // A second call, such as the destructor's after an explicit stop, finds nothing to join.
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    for (Item& item : items_) {
      if (stopping_) return;
      DecodedAudio audio;
      if (auto* path = std::get_if<std::filesystem::path>(&item)) {
        try {
          audio = readAudioFile(*path);
        } catch (const AudioFileError& error) {
          log().warning(std::string("cannot play a recording: ") + error.what());
        }
      } else {
        audio = std::move(std::get<DecodedAudio>(item));
      }
      // An item without frames is passed over yet still counted down; a stop or a stream failure
      // ends the whole queue without onFinished_.
      if (audio.frames() > 0 && !playOne(audio)) return;
      std::lock_guard lock(mutex_);
      if (remaining_ > 0) --remaining_;
      secondsInItem_ = 0;
    }
    // Runs on the playback thread, after the last item.
    if (!stopping_ && onFinished_) onFinished_();
  }

  // Returns false when playback was stopped or the stream failed.
  bool playOne(const DecodedAudio& audio) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(audio.sampleRate),
                        static_cast<std::uint8_t>(audio.channels)};
    int error = 0;
    pa_simple* simple = nullptr;
    try {
      simple = lib::pa_simple_new(nullptr, app_.c_str(), PA_STREAM_PLAYBACK, nullptr, "Playback", &spec, nullptr,
                                  nullptr, &error);
    } catch (const LibraryUnavailable& unavailable) {
      log().warning(std::string("cannot open the sound output: ") + unavailable.what());
      return false;
    }
    if (simple == nullptr) {
      log().warning(std::string("cannot open the sound output: ") + lib::pa_strerror(error));
      return false;
    }
    // At 48000 Hz a block is 2400 frames, so 5000 frames go out as 2400, 2400 and 200, with a look
    // at stopping_ before each.
    const std::size_t block = std::max<std::size_t>(1, audio.sampleRate / 20);  // 50 ms
    std::size_t frame = 0;
    bool ok = true;
    while (frame < audio.frames()) {
      if (stopping_) {
        // Drops what is still buffered, so the sound ends now rather than after it has played out.
        lib::pa_simple_flush(simple, &error);
        ok = false;
        break;
      }
      std::size_t count = std::min(block, audio.frames() - frame);
      if (lib::pa_simple_write(simple, audio.samples.data() + frame * audio.channels,
                          count * audio.channels * sizeof(float), &error) < 0) {
        ok = false;
        break;
      }
      frame += count;
      pa_usec_t latency = lib::pa_simple_get_latency(simple, &error);
      std::lock_guard lock(mutex_);
      // Time written minus time not yet heard: 4800 frames at 48000 Hz with 30000 microseconds of
      // latency give 0.07 s.
      secondsInItem_ = std::max(0.0, double(frame) / audio.sampleRate - double(latency) / 1e6);
    }
    // Waits for buffered sound to be heard; freeing the stream straight away would cut off the
    // end.
    if (ok) lib::pa_simple_drain(simple, &error);
    lib::pa_simple_free(simple);
    return ok && !stopping_;
  }

  std::string app_;
  std::vector<Item> items_;
  std::function<void()> onFinished_;
  mutable std::mutex mutex_;
  std::size_t remaining_ = 0;
  double secondsInItem_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace

PulseAudioOutput::PulseAudioOutput(std::string applicationName)
    : applicationName_(std::move(applicationName)) {}

PulseAudioOutput::~PulseAudioOutput() = default;

std::unique_ptr<PlaybackQueue> PulseAudioOutput::play(std::vector<std::filesystem::path> files,
                                                      std::function<void()> onFinished) {
  std::vector<PulseQueue::Item> items(files.begin(), files.end());
  return std::make_unique<PulseQueue>(applicationName_, std::move(items), std::move(onFinished));
}

void PulseAudioOutput::playSound(const DecodedAudio& sound) {
  // Joins the previous sound's thread first; assigning alone would start the new one while the old
  // still played.
  sound_.reset();
  std::vector<PulseQueue::Item> items{sound};
  sound_ = std::make_unique<PulseQueue>(applicationName_, std::move(items), nullptr);
}

}  // namespace quillory::audio
