#include "platform/audio/CompressedRecorder.h"

#include <vector>

namespace quillory::audio {

CompressedRecorder::CompressedRecorder(AudioInput& input, std::filesystem::path file,
                                       EncoderSettings settings, FinishHandler onFinished)
    : file_(std::move(file)), settings_(settings), onFinished_(std::move(onFinished)),
      queue_(std::make_unique<SerialQueue>("brindle-record")) {
  stream_ = input.openDefault(
      [this](const float* samples, std::size_t frames) { receive(samples, frames); },
      [this](const std::string& message) {
        queue_->async([this, message] { finish(false, message); });
      });
  if (settings.codec == AudioCodec::Aac && file_.extension() == ".m4a") {
    journal_ = journalOf(file_);
    samples_ = std::make_unique<PcmJournal>(samplesJournalOf(file_), stream_->format());
  }
}

void CompressedRecorder::queueFileOpening() {
  // The file and its encoder are made on the queue, ahead of the first samples, but only once the
  // stream has started: loading the encoder's library can take a good part of a second at the
  // first take, and while it loads the loader's lock keeps every other thread from starting a
  // thread, which the stream's start does. What the microphone captures meanwhile waits on the
  // queue behind them.
  std::call_once(fileQueued_, [this] {
    queue_->async([this, format = stream_->format(), settings = settings_] { openFile(format, settings); });
  });
}

void CompressedRecorder::openFile(CaptureFormat format, const EncoderSettings& settings) {
  try {
    resampler_ = std::make_unique<Resampler>(format.sampleRate, format.channels, settings.sampleRate,
                                             settings.channels);
    if (!journal_.empty()) journalLock_ = std::make_unique<files::FileLock>(journal_);
    writer_ = std::make_unique<AudioFileWriter>(journal_.empty() ? file_ : journal_, settings);
  } catch (const std::exception& error) {
    writer_.reset();
    finish(false, std::string("the recording could not be created: ") + error.what());
  }
}

std::filesystem::path CompressedRecorder::journalOf(const std::filesystem::path& file) {
  return std::filesystem::path(file).replace_extension(".aac");
}

std::filesystem::path CompressedRecorder::samplesJournalOf(const std::filesystem::path& file) {
  return std::filesystem::path(file).replace_extension(".pcm");
}

void CompressedRecorder::completeFile() {
  if (!writer_) return;
  if (journal_.empty()) return writer_->close();
  // The journal goes whatever the outcome: a take that fails here is reported and dropped, as
  // one whose file cannot be completed.
  struct DropJournal {
    CompressedRecorder& recorder;
    ~DropJournal() {
      std::error_code ignored;
      std::filesystem::remove(recorder.journal_, ignored);
      recorder.journalLock_.reset();
      if (recorder.samples_) recorder.samples_->remove();
    }
  } drop{*this};
  writer_->close();
  remuxAudioFile(journal_, file_);
}

CompressedRecorder::~CompressedRecorder() {
  if (stream_) stream_->stop();
  queue_.reset();  // runs what is queued
}

bool CompressedRecorder::record() {
  try {
    if (!stream_->isRunning()) stream_->start();
  } catch (const AudioDeviceError&) {
    return false;
  }
  queueFileOpening();  // before the first buffer is taken
  paused_ = false;
  return true;
}

void CompressedRecorder::pause() { paused_ = true; }

void CompressedRecorder::receive(const float* samples, std::size_t frames) {
  if (paused_) return;
  if (samples_) samples_->append(samples, frames);
  std::size_t count = frames * static_cast<std::size_t>(stream_->format().channels);
  {
    std::lock_guard lock(meterMutex_);
    meter_.add(samples, count);
  }
  std::vector<float> copy(samples, samples + count);
  queue_->async([this, copy = std::move(copy), frames] {
    if (finished_ || !writer_) return;
    try {
      std::vector<float> converted = resampler_->process(copy.data(), frames);
      writer_->write(converted.data(), converted.size() / writer_->settings().channels);
      writer_->flush();
    } catch (const AudioFileError& error) {
      finish(false, std::string("the recording could not be encoded: ") + error.what());
    }
  });
}

void CompressedRecorder::stop() {
  paused_ = true;
  stream_->stop();
  queueFileOpening();  // a recorder stopped before it recorded still completes its (empty) file
  queue_->async([this] {
    if (finished_ || !writer_) return;
    try {
      std::vector<float> tail = resampler_->flush();
      writer_->write(tail.data(), tail.size() / writer_->settings().channels);
      completeFile();
      finish(true, {});
    } catch (const AudioFileError& error) {
      finish(false, std::string("the recording could not be completed: ") + error.what());
    }
  });
}

void CompressedRecorder::finish(bool success, const std::string& failure) {
  if (finished_) return;
  finished_ = true;
  paused_ = true;
  if (!success && writer_) {
    try {
      completeFile();  // keep what was recorded readable where possible
    } catch (const AudioFileError&) {
    }
  }
  if (onFinished_) onFinished_(success, failure);
}

float CompressedRecorder::averagePowerDb() {
  std::lock_guard lock(meterMutex_);
  return meter_.takeAveragePowerDb();
}

void CompressedRecorder::deleteRecording() {
  // After a stop queued before it has written the file.
  queue_->async([this] {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    if (!journal_.empty()) std::filesystem::remove(journal_, ignored);
    if (samples_) samples_->remove();
  });
}

}  // namespace quillory::audio
