/*
 * Runs a take through one serial queue. start() opens the device, converter and file there, the
 * device's callback posts a copy of each buffer, and process() converts it, writes it and hands it
 * to the handler. The first failure in process() is stored instead of thrown: later buffers are
 * then dropped and stop() returns it. pause() and resume() flip a flag on the same queue, so they
 * take effect in order with the buffers around them.
 */
#include "app/audio/LiveAudioCapture.h"

#include <cstring>

#include "app/i18n/Localized.h"
#include "platform/audio/Metering.h"
#include "platform/log/Logger.h"

namespace quillory {

namespace {
const Logger& log() {
  static const Logger logger("com.brindle", "live-capture");
  return logger;
}
AudioError deviceError(const std::string& detail) {
  log().error("microphone: " + detail);
  return AudioError::server(localized("The microphone could not be started."));
}
// A missing microphone keeps its own error kind. Other device failures share one general message,
// and their detail goes only to the log.
AudioError deviceError(const audio::AudioDeviceError& error) {
  if (dynamic_cast<const audio::NoMicrophoneError*>(&error) != nullptr) {
    log().error(std::string("microphone: ") + error.what());
    return AudioError::noMicrophone();
  }
  return deviceError(std::string(error.what()));
}
AudioError converterError(const std::string& detail) {
  log().error("converter: " + detail);
  return AudioError::server(localized("The microphone's sound could not be converted."));
}
AudioError fileError(const std::string& detail) {
  log().error("recording file: " + detail);
  return AudioError::server(localized("The recording could not be written."));
}
}  // namespace

LivePCMConverter::LivePCMConverter(audio::CaptureFormat input)
    : resampler_(input.sampleRate, input.channels, kRate, 1) {}

std::variant<std::unique_ptr<LivePCMConverter>, AudioError> LivePCMConverter::make(
    audio::CaptureFormat input) {
  // Checked before the resampler is built, so a rate or channel count of 0 never reaches its
  // constructor.
  if (input.sampleRate <= 0 || input.channels <= 0) {
    return converterError("input format without rate or channels");
  }
  try {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LivePCMConverter>(new LivePCMConverter(input));
  } catch (const audio::AudioFileError& error) {
    return converterError(error.what());
  }
}

std::vector<std::int16_t> LivePCMConverter::convert(const float* samples, std::size_t frames) {
  return audio::toInt16(resampler_.process(samples, frames));
}

LiveAudioCapture::LiveAudioCapture(audio::AudioInput& input, std::filesystem::path url,
                                   ChunkHandler onAudio)
    : input_(input), url_(std::move(url)), onAudio_(std::move(onAudio)),
      queue_(std::make_unique<SerialQueue>("Brindle.live")) {}

// Buffers still queued behind this block find stopped_ set and do nothing. The queue is released
// by hand because it is declared before the engine, file and converter, and would otherwise
// outlive the members its tasks use.
LiveAudioCapture::~LiveAudioCapture() {
  queue_->sync([this] {
    stopped_ = true;
    if (engine_) engine_->stop();
  });
  queue_.reset();
}

std::optional<AudioError> LiveAudioCapture::start() {
  std::optional<AudioError> failure;
  queue_->sync([&] {
    // Undoes whatever part of the start was reached, the file before its lock, and removes the
    // take so that a failed start leaves none behind.
    auto fail = [&](AudioError error) {
      if (engine_) engine_->stop();
      engine_.reset();
      file_.reset();
      fileLock_.reset();
      std::error_code ignored;
      std::filesystem::remove(url_, ignored);
      failure = std::move(error);
    };
    try {
      engine_ = input_.openDefault(
          [this](const float* samples, std::size_t frames) {
            // The backend reuses its buffer: only a copy leaves this call.
            std::size_t count = frames * std::size_t(channels_);
            // Samples are interleaved: 4096 frames of 2 channels are 8192 floats.
            std::vector<float> copy(samples, samples + count);
            queue_->async([this, copy = std::move(copy), frames]() mutable {
              process(std::move(copy), frames);
            });
          },
          [this](const std::string& message) {
            queue_->async([this, message] {
              // The first error wins. It is not reported at once: process() drops what follows and
              // stop() returns it.
              if (!storedError_) storedError_ = deviceError(message);
            });
          });
    } catch (const audio::AudioDeviceError& error) {
      return fail(deviceError(error));
    }
    // Must be known before the device starts, since the callback sizes its copy by it.
    channels_ = std::max(1, engine_->format().channels);
    auto converter = LivePCMConverter::make(engine_->format());
    if (auto* error = std::get_if<AudioError>(&converter)) return fail(*error);
    converter_ = std::move(std::get<0>(converter));
    try {
      fileLock_ = std::make_unique<files::FileLock>(url_);
      file_ = std::make_unique<audio::AudioFileWriter>(url_, audio::EncoderSettings::liveTake());
    } catch (const audio::AudioFileError& error) {
      return fail(fileError(error.what()));
    }
    try {
      // Started last, when converter and file exist. A buffer that arrives already now waits on
      // the queue until this block ends.
      engine_->start();
    } catch (const audio::AudioDeviceError& error) {
      return fail(deviceError(error));
    }
  });
  return failure;
}

void LiveAudioCapture::process(std::vector<float> samples, std::size_t frames) {
  if (paused_ || stopped_ || storedError_ || !converter_) return;
  std::vector<std::int16_t> chunk;
  try {
    chunk = converter_->convert(samples.data(), frames);
  } catch (const audio::AudioFileError& error) {
    storedError_ = converterError(error.what());
    return;
  }
  // Nothing to write or announce when the converter gave no samples for this buffer.
  if (chunk.empty()) return;
  try {
    std::vector<float> exact(chunk.size());
    // The file gets the very samples the handler gets: 16384 becomes 0.5 and -32768 becomes -1.0,
    // both exact in a float.
    for (std::size_t i = 0; i < chunk.size(); ++i) exact[i] = chunk[i] / 32768.0f;
    file_->write(exact.data(), exact.size());
    file_->flush();  // a killed program leaves the take readable up to here
  } catch (const audio::AudioFileError& error) {
    storedError_ = fileError(error.what());
    return;
  }
  // Counted only after the write succeeded, and in converted samples, not device frames.
  frames_ += static_cast<std::int64_t>(chunk.size());
  level_ = audio::chunkLevel(chunk.data(), chunk.size());
  std::vector<std::uint8_t> bytes(chunk.size() * 2);
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    // Low byte first on every machine: -2 is 0xfffe and goes out as fe, ff.
    auto v = static_cast<std::uint16_t>(chunk[i]);
    bytes[2 * i] = static_cast<std::uint8_t>(v & 0xff);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  onAudio_(std::move(bytes));
}

void LiveAudioCapture::pause() {
  // Buffers queued before this call are still processed.
  queue_->async([this] { paused_ = true; });
}

bool LiveAudioCapture::resume() {
  bool running = false;
  queue_->sync([&] {
    if (engine_ && !engine_->isRunning()) {
      try {
        engine_->start();
      } catch (const audio::AudioDeviceError& error) {
        // paused_ stays set, and stop() will return this error.
        storedError_ = deviceError(error.what());
        return;
      }
    }
    paused_ = false;
    running = true;
  });
  return running;
}

LiveAudioCapture::Snapshot LiveAudioCapture::snapshot() {
  Snapshot snap;
  // 12000 converted samples give 0.5 seconds. The level is that of the last processed chunk.
  queue_->sync([&] { snap = {level_, double(frames_) / LivePCMConverter::kRate}; });
  return snap;
}

std::variant<double, AudioError> LiveAudioCapture::stop() {
  // Stop the device first so that every buffer it delivered is already queued behind this.
  audio::CaptureStream* engine = nullptr;
  queue_->sync([&] { engine = engine_.get(); });
  // Called outside the queue: the buffers delivered last run between the two sync blocks, before
  // stopped_ would drop them.
  if (engine != nullptr) engine->stop();
  std::variant<double, AudioError> result = 0.0;
  queue_->sync([&] {
    stopped_ = true;
    if (file_) {
      try {
        file_->close();
      } catch (const audio::AudioFileError& error) {
        // An earlier failure is kept, as it is the cause the caller should see.
        if (!storedError_) storedError_ = fileError(error.what());
      }
      file_.reset();
      // Released after the file is closed, so the lock covers the take until it is complete.
      fileLock_.reset();
    }
    if (storedError_) {
      result = *storedError_;
    } else {
      result = double(frames_) / LivePCMConverter::kRate;
    }
  });
  return result;
}

}  // namespace quillory
