#include "platform/audio/CompressedRecorder.h"

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/files/AtomicFile.h"

namespace quillory::audio {

namespace {

// Copies the ADTS frames of `from` that are whole (a write the disk refused may have cut the
// last) to a new file `to`; returns how many.
std::int64_t copyWholeFrames(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  const auto bytes = files::readFile(from, error);
  std::size_t whole = 0;
  std::int64_t frames = 0;
  if (bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    while (whole + 7 <= bytes->size() && data[whole] == 0xff && (data[whole + 1] & 0xf6) == 0xf0) {
      const std::size_t length =
          (std::size_t(data[whole + 3] & 0x03) << 11) | (std::size_t(data[whole + 4]) << 3) | (data[whole + 5] >> 5);
      if (length < 7 || whole + length > bytes->size()) break;
      whole += length;
      ++frames;
    }
  }
  files::writeAtomically(to, bytes ? std::string_view(*bytes).substr(0, whole) : std::string_view());
  return frames;
}

// Samples per channel in an AAC frame; the encoder's first frame is its priming, no sound.
constexpr std::int64_t kAacFrameSamples = 1024;

void appendFile(const std::filesystem::path& to, const std::filesystem::path& from) {
  std::error_code error;
  const auto head = files::readFile(to, error);
  const auto tail = files::readFile(from, error);
  if (!head || !tail) throw AudioFileError("cannot join the take's parts: " + error.message());
  files::writeAtomically(to, *head + *tail);
}

}  // namespace

CompressedRecorder::CompressedRecorder(AudioInput& input, std::filesystem::path file,
                                       EncoderSettings settings, FinishHandler onFinished,
                                       std::filesystem::path spareFolder)
    : file_(std::move(file)), settings_(settings), onFinished_(std::move(onFinished)),
      queue_(std::make_unique<SerialQueue>("brindle-record")), spareParent_(std::move(spareFolder)) {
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
    if (resampler_ && moveToSpare(error.what())) return;
    finish(false, std::string("the recording could not be created: ") + error.what());
  }
}

bool CompressedRecorder::moveToSpare(const std::string& why) {
  if (spareParent_.empty() || inSpare_ || journal_.empty()) return false;
  try {
    // A folder of the take's own: made by mkdtemp (mode 0700), so that nobody else's file in a
    // shared memory folder is ever written.
    std::string pattern = (spareParent_ / "quillory-take-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    spare_ = pattern;
    writer_.reset();  // what it still held is lost with the disk's refusal
    journalLock_.reset();
    const auto journal = spare_ / journal_.filename();
    headSamples_ = 0;
    if (std::filesystem::exists(journal_)) {
      spareHead_ = spare_ / (journal_.stem().string() + ".head.aac");
      headSamples_ = std::max<std::int64_t>(0, copyWholeFrames(journal_, spareHead_) - 1) * kAacFrameSamples;
    }
    writer_ = std::make_unique<AudioFileWriter>(journal, settings_);
    // The take is safe in memory now; the disk gets its room back.
    std::error_code ignored;
    std::filesystem::remove(journal_, ignored);
    if (samples_) samples_->remove();
    journal_ = journal;
    inSpare_ = true;
  } catch (const std::exception&) {
    writer_.reset();
    return false;
  }
  std::lock_guard lock(keptMutex_);
  keptBecause_ = why;
  return true;
}

void CompressedRecorder::feed(const std::vector<float>& converted) {
  const int channels = writer_->settings().channels;
  const auto frames = static_cast<std::int64_t>(converted.size() / channels);
  // After a move into the spare folder, what its head already holds of these samples is left out.
  const std::int64_t skip = std::clamp<std::int64_t>(headSamples_ - fedFrames_, 0, frames);
  writer_->write(converted.data() + skip * channels, static_cast<std::size_t>(frames - skip));
  fedFrames_ += frames;
}

std::filesystem::path CompressedRecorder::recording() const {
  std::lock_guard lock(keptMutex_);
  return recorded_.empty() ? file_ : recorded_;
}

std::string CompressedRecorder::keptInMemoryBecause() const {
  std::lock_guard lock(keptMutex_);
  return keptBecause_;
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
    int failing = std::uncaught_exceptions();
    ~DropJournal() {
      // A disk that refused the completion leaves the journal to be moved into the spare folder.
      if (std::uncaught_exceptions() > failing && !recorder.inSpare_ && !recorder.spareParent_.empty()) return;
      std::error_code ignored;
      std::filesystem::remove(recorder.journal_, ignored);
      if (!recorder.spareHead_.empty()) std::filesystem::remove(recorder.spareHead_, ignored);
      recorder.journalLock_.reset();
      if (recorder.samples_) recorder.samples_->remove();
    }
  } drop{*this};
  writer_->close();
  if (!inSpare_) {
    try {
      remuxAudioFile(journal_, file_);
      return;
    } catch (const AudioFileError&) {
      // The disk took the journal but not the file: nothing of the file is left there, and with a
      // spare folder the journal goes there and the take is completed in memory.
      std::error_code ignored;
      std::filesystem::remove(file_, ignored);
      throw;
    }
  }
  const auto source = spareHead_.empty() ? journal_ : spareHead_;
  if (!spareHead_.empty()) appendFile(spareHead_, journal_);
  const auto completed = spare_ / file_.filename();
  remuxAudioFile(source, completed);
  std::lock_guard lock(keptMutex_);
  recorded_ = completed;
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
    std::vector<float> converted = resampler_->process(copy.data(), frames);
    const std::int64_t fedBefore = fedFrames_;
    try {
      feed(converted);
      writer_->flush();
    } catch (const AudioFileError& error) {
      if (!moveToSpare(error.what())) return finish(false, std::string("the recording could not be encoded: ") + error.what());
      fedFrames_ = fedBefore;  // what of them reached the disk is in the head
      try {
        feed(converted);
        writer_->flush();
      } catch (const AudioFileError& again) {
        finish(false, std::string("the recording could not be encoded: ") + again.what());
      }
    }
  });
}

void CompressedRecorder::stop() {
  paused_ = true;
  stream_->stop();
  queueFileOpening();  // a recorder stopped before it recorded still completes its (empty) file
  queue_->async([this] {
    if (finished_ || !writer_) return;
    std::vector<float> tail = resampler_->flush();
    const std::int64_t fedBefore = fedFrames_;
    for (;;) {
      try {
        fedFrames_ = fedBefore;
        feed(tail);
        completeFile();
        return finish(true, {});
      } catch (const AudioFileError& error) {
        if (!moveToSpare(error.what())) {
          return finish(false, std::string("the recording could not be completed: ") + error.what());
        }
      }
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
