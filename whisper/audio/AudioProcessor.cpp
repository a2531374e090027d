/*
 * Turns audio files and microphone input into 16 kHz mono float samples and measures their energy.
 * A file passes through reader, sample converter, channel mix and resampler in blocks. For the
 * microphone, setupEngine opens a Take whose capture callback runs onCaptured and then
 * processBuffer, which stores samples and an energy record under mutex_ and hands the buffer on. A
 * streaming recording uses the same path with a callback that feeds a SampleStream. The Take in
 * engine_ is handled outside mutex_, so calls that start, pause, resume or stop must not overlap.
 */
#include "whisper/audio/AudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/audio/Resampler.h"
#include "platform/media/AudioReader.h"
#include "whisper/audio/VoiceActivityDetector.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Logging.h"
#include "whisper/core/WhisperError.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace murmel {

namespace fs = std::filesystem;

// ---- SampleStream ----

void SampleStream::yield(std::vector<float> buffer) {
  {
    std::lock_guard lock(mutex_);
    // Buffers that arrive after the end are dropped, so a consumer that has seen the end gets no
    // more data.
    if (finished_) return;
    buffers_.push_back(std::move(buffer));
  }
  ready_.notify_all();
}

// Ends the stream with an optional error. The first call decides the outcome and later ones return
// early, so the termination handler runs at most once, whether the consumer or the recorder ended
// the stream.
void SampleStream::finish(std::exception_ptr error) {
  std::function<void()> termination;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    error_ = error;
    // The handler is moved out under the lock but called after its release, because it runs
    // outside code that may use this stream again and would otherwise wait for a lock its own
    // thread holds.
    termination = std::move(termination_);
  }
  ready_.notify_all();
  if (termination) termination();
}

// Blocks until a buffer or the end arrives. Buffers queued before the end are delivered first;
// after that an error is rethrown on each further call, and a normal end gives nullopt.
std::optional<std::vector<float>> SampleStream::next() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [&] { return !buffers_.empty() || finished_; });
  if (!buffers_.empty()) {
    auto buffer = std::move(buffers_.front());
    buffers_.pop_front();
    return buffer;
  }
  if (error_) std::rethrow_exception(error_);
  return std::nullopt;
}

void SampleStream::close() { finish(); }

// An empty handler detaches the previous one. A handler set after the stream has finished is not
// run.
void SampleStream::setTermination(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  termination_ = std::move(handler);
}

bool SampleStream::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

// ---- files ----

namespace {

void requireFile(const fs::path& path) {
  std::error_code ec;
  // With the error code overload a failed lookup does not throw but counts as a missing path, so
  // it ends in the same WhisperError.
  if (!fs::exists(path, ec)) throw WhisperError::loadAudioFailed("Resource path does not exist " + path.string());
}

}  // namespace

// Reduces interleaved samples to one channel. Input with fewer than two channels is copied
// unchanged; otherwise the division by the channel count drops an incomplete last frame.
std::vector<float> AudioProcessor::convertToMono(std::span<const float> interleaved, int channels, const ChannelMode& mode) {
  if (channels < 2) return std::vector<float>(interleaved.begin(), interleaved.end());
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  std::vector<float> mono(frames, 0.0f);
  auto copyChannel = [&](int c) {
    for (std::size_t f = 0; f < frames; ++f) mono[f] = interleaved[f * channels + c];
  };
  if (const auto* specific = std::get_if<SpecificChannel>(&mode)) {
    copyChannel(specific->index >= 0 && specific->index < channels ? specific->index : 0);
    return mono;
  }
  const auto& sum = std::get<SumChannels>(mode);
  std::vector<int> used;
  if (!sum.channels || sum.channels->empty()) {
    for (int c = 0; c < channels; ++c) used.push_back(c);
  } else {
    for (int c : *sum.channels) {
      // Invalid indices are skipped and the valid ones kept. An index listed twice is added twice,
      // which gives that channel double weight in the mix.
      if (c >= 0 && c < channels) used.push_back(c);
    }
    if (used.empty()) {
      Logging::debug("No valid channel indices provided, defaulting to first channel");
      copyChannel(0);
      return mono;
    }
  }
  float inputPeak = 0;
  for (int c : used) {
    for (std::size_t f = 0; f < frames; ++f) inputPeak = std::max(inputPeak, std::fabs(interleaved[f * channels + c]));
    for (std::size_t f = 0; f < frames; ++f) mono[f] += interleaved[f * channels + c];
  }
  float sumPeak = 0;
  for (float v : mono) sumPeak = std::max(sumPeak, std::fabs(v));
  // Brings the sum back to the peak of the loudest channel used. Two equal channels at 0.5 add up
  // to 1.0 and are scaled by 0.5. Channels that cancel out give a sum peak of 0, where the lower
  // bound of 1e-4 prevents a division by zero. Both peaks cover just the samples of this call.
  const float scale = inputPeak / std::max(sumPeak, 1e-4f);
  for (float& v : mono) v *= scale;
  return mono;
}

std::vector<float> AudioProcessor::loadAudio(const fs::path& path, const ChannelMode& mode, double startTime,
                                             std::optional<double> endTime, std::optional<std::uint32_t> maxReadFrameSize) {
  requireFile(path);
  quillory::media::AudioReader reader(path);
  const int rate = reader.sampleRate();
  const int channels = std::max(1, reader.channels());
  quillory::media::SampleConverter converter(reader, rate, channels);
  const std::int64_t startFrame = static_cast<std::int64_t>(startTime * rate);
  // Without an end time the limit is the largest integer, so the checks against endFrame need no
  // separate case for reading to the end.
  const std::int64_t endFrame = endTime ? static_cast<std::int64_t>(*endTime * rate) : std::numeric_limits<std::int64_t>::max();
  const std::size_t block = maxReadFrameSize.value_or(Constants::defaultAudioReadFrameSize);
  const bool direct = rate == 16000 && channels == 1;
  std::unique_ptr<quillory::audio::Resampler> resampler;
  // The resampler takes one channel because convertBlock mixes down before it resamples.
  if (!direct) resampler = std::make_unique<quillory::audio::Resampler>(rate, 1, 16000, 1);

  std::vector<float> result;
  std::vector<float> pending;  // interleaved frames not yet converted
  std::int64_t position = 0;   // frames decoded so far
  if (startFrame > 0) reader.seek(startTime);
  // After a seek the count of frames can't start at zero. The first decoded frame's own start time
  // sets it, and counting goes on from there.
  bool positioned = startFrame == 0;
  auto convertBlock = [&](bool flush) {
    const std::size_t frames = pending.size() / static_cast<std::size_t>(channels);
    // An empty block is skipped except on the final call, which must still drain the resampler.
    if (frames == 0 && !flush) return;
    std::vector<float> mono = convertToMono(pending, channels, mode);
    pending.clear();
    if (direct) {
      result.insert(result.end(), mono.begin(), mono.end());
      return;
    }
    auto out = resampler->process(mono.data(), mono.size());
    result.insert(result.end(), out.begin(), out.end());
    // Flushing belongs at the very end: one resampler serves all blocks, and its tail goes after
    // the last converted samples.
    if (flush) {
      auto tail = resampler->flush();
      result.insert(result.end(), tail.begin(), tail.end());
    }
  };
  std::vector<float> decoded;
  while (const AVFrame* frame = reader.nextFrame()) {
    if (!positioned) {
      // A seek may land before the requested time. If 1.0 s is asked for at 16 kHz and the frame
      // starts at 0.96 s, position becomes 15,360 and the loop below skips 640 frames to reach
      // 16,000.
      if (auto start = reader.frameStart(*frame)) position = static_cast<std::int64_t>(std::llround(*start * rate));
      positioned = true;
    }
    decoded.clear();
    const std::size_t frames = converter.convert(frame, decoded);
    for (std::size_t f = 0; f < frames; ++f, ++position) {
      if (position < startFrame) continue;
      if (position >= endFrame) break;
      pending.insert(pending.end(), decoded.begin() + static_cast<long>(f * channels),
                     decoded.begin() + static_cast<long>((f + 1) * channels));
    }
    // The size is checked after a whole decoded frame has been added, so a block can be larger
    // than the requested size but is not split.
    if (pending.size() / static_cast<std::size_t>(channels) >= block) convertBlock(false);
    // The break inside the loop above leaves only that loop; this one stops decoding the rest of
    // the file.
    if (position >= endFrame) break;
  }
  if (position < endFrame) {
    decoded.clear();
    // A null frame asks the converter for the samples it still holds. This is needed only if the
    // end was not reached, since anything left would otherwise lie past the range.
    const std::size_t frames = converter.convert(nullptr, decoded);
    for (std::size_t f = 0; f < frames && position < endFrame; ++f, ++position) {
      if (position < startFrame) continue;
      pending.insert(pending.end(), decoded.begin() + static_cast<long>(f * channels),
                     decoded.begin() + static_cast<long>((f + 1) * channels));
    }
  }
  convertBlock(true);
  Logging::debug("Audio source details - Sample Rate: " + shortest(double(rate)) + " Hz, Channel Count: " +
                 std::to_string(channels) + ", Frame Length: " + std::to_string(position) + ", Duration: " +
                 shortest(double(position) / rate) + "s");
  Logging::debug("Audio buffer details - Sample Rate: 16000.0 Hz, Channel Count: 1, Frame Length: " +
                 std::to_string(result.size()) + ", Duration: " + shortest(double(result.size()) / 16000) + "s");
  Logging::logMemoryUsage("After loadAudio function");
  return result;
}

std::vector<float> AudioProcessor::loadAudioAsFloatArray(const fs::path& path, const ChannelMode& mode, double startTime,
                                                         std::optional<double> endTime) {
  // The file is decoded once, block by block, so memory stays bounded by one block plus the
  // growing result.
  return loadAudio(path, mode, startTime, endTime);
}

std::vector<std::variant<std::vector<float>, std::exception_ptr>> AudioProcessor::loadAudio(
    const std::vector<fs::path>& paths, const ChannelMode& mode) {
  // The vector gets its full size before any thread starts, so each worker writes to its own
  // element and nothing is reallocated under it. Results keep the order of the paths.
  std::vector<std::variant<std::vector<float>, std::exception_ptr>> outcomes(paths.size());
  {
    // Leaving this scope joins the threads, so the outcomes are complete before they are returned.
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      workers.emplace_back([&, i] {
        try {
          outcomes[i] = loadAudioAsFloatArray(paths[i], mode);
        } catch (...) {
          // The exception has to be caught within the thread, since one that escaped would
          // terminate the program.
          outcomes[i] = std::current_exception();
        }
      });
    }
  }
  return outcomes;
}

std::optional<quillory::ml::MultiArray> AudioProcessor::padOrTrimAudio(std::span<const float> samples,
                                                                       std::int64_t startAt, std::int64_t length) {
  if (length <= 0) {
    Logging::error("startIndex is outside the buffer size");
    return std::nullopt;
  }
  quillory::ml::MultiArray array({length}, quillory::ml::ElementType::float32);
  if (!padOrTrimAudio(samples, startAt, array)) return std::nullopt;
  return array;
}

// Fills the whole array: samples from startAt on, then zeros. Refuses a start outside the samples,
// an empty array, another element type or a layout with gaps, and then leaves the array untouched.
// With 10 samples, start 8 and length 8, two samples are copied and six zeros follow.
bool AudioProcessor::padOrTrimAudio(std::span<const float> samples, std::int64_t startAt, const quillory::ml::MultiArray& into) {
  const auto count = static_cast<std::int64_t>(samples.size());
  const std::int64_t length = into.count();
  if (startAt < 0 || startAt >= count || length <= 0 || into.elementType() != quillory::ml::ElementType::float32 ||
      !into.isContiguous()) {
    Logging::error("startIndex is outside the buffer size");
    return false;
  }
  const std::int64_t end = std::min(startAt + length, count);
  float* out = into.dataAs<float>();
  std::copy(samples.begin() + startAt, samples.begin() + end, out);
  // The zeros also overwrite what an earlier, longer window left in a reused array.
  std::fill(out + (end - startAt), out + length, 0.0f);
  return true;
}

bool AudioProcessor::padOrTrim(std::span<const float> samples, std::int64_t startAt, const quillory::ml::MultiArray& into) const {
  return padOrTrimAudio(samples, startAt, into);
}

// This is the root mean square, not the plain mean: 0.5 and -0.5 give 0.5 instead of 0. The sum is
// kept in double to limit rounding over long inputs.
float AudioProcessor::calculateAverageEnergy(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float v : samples) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

AudioEnergy AudioProcessor::calculateEnergy(std::span<const float> samples) {
  AudioEnergy e;
  e.avg = calculateAverageEnergy(samples);
  // Returning here keeps the starting value of min, the largest float, from being reported for an
  // empty buffer.
  if (samples.empty()) return e;
  e.min = std::numeric_limits<float>::max();
  for (float v : samples) {
    e.max = std::max(e.max, std::fabs(v));
    e.min = std::min(e.min, std::fabs(v));
  }
  return e;
}

// Places the level in decibels between the reference, as 0, and full scale, as 1, and limits it to
// that range. With a reference of 0.001 (-60 dB), a level of 0.1 (-20 dB) gives 40 / 60, about
// 0.67.
float AudioProcessor::calculateRelativeEnergy(std::span<const float> samples, std::optional<float> reference) {
  const double level = 20 * std::log10(double(calculateAverageEnergy(samples)));
  // A reference of zero is raised to 1e-8, or -160 dB, so the logarithm stays finite.
  const double ref = reference ? 20 * std::log10(std::max(double(*reference), 1e-8)) : -60.0;
  const double value = std::min(1.0, (level - ref) / (0 - ref));
  return value >= 0 ? static_cast<float>(value) : 0.0f;
}

// Counts one energy entry per 0.1 s and looks at the newest entries that cover the given time, but
// holds back up to ten of the most recent. With 15 entries the first 10 are examined, with 30 the
// first 20, and with ten or fewer all of them.
bool AudioProcessor::isVoiceDetected(const std::vector<float>& energies, float nextBufferInSeconds, float silenceThreshold) {
  const auto k = std::max<std::int64_t>(0, static_cast<std::int64_t>(nextBufferInSeconds / 0.1f));
  const auto m = std::min<std::int64_t>(k, static_cast<std::int64_t>(energies.size()));
  const auto first = static_cast<std::int64_t>(energies.size()) - m;
  const auto examined = std::min(m, std::max<std::int64_t>(10, m - 10));
  for (std::int64_t i = 0; i < examined; ++i) {
    if (energies[first + i] > silenceThreshold) return true;
  }
  return false;
}

std::vector<std::pair<std::int64_t, std::int64_t>> AudioProcessor::calculateNonSilentChunks(std::span<const float> samples) {
  return EnergyVAD(16000, 1600, 0, 0.02f).calculateActiveChunks(samples);
}

// Each chunk also reads the overlap that follows it, with both bounds limited to the audio. For
// 2000 samples, a frame of 1600 and an overlap of 400, chunk 0 reads 0 to 2000, chunk 1 reads 1600
// to 2000 and chunk 2 is empty, which has energy 0.
std::vector<bool> AudioProcessor::calculateVoiceActivityInChunks(std::span<const float> samples, std::int64_t chunkCount,
                                                                 std::int64_t frameLengthSamples,
                                                                 std::int64_t frameOverlapSamples, float energyThreshold) {
  std::vector<bool> flags;
  const auto n = static_cast<std::int64_t>(samples.size());
  for (std::int64_t i = 0; i < chunkCount; ++i) {
    const std::int64_t start = std::min(n, i * frameLengthSamples);
    const std::int64_t end = std::min(n, i * frameLengthSamples + frameLengthSamples + frameOverlapSamples);
    flags.push_back(calculateAverageEnergy(samples.subspan(start, end - start)) > energyThreshold);
  }
  return flags;
}

// ---- microphone ----

struct AudioProcessor::Take {
  // The capture callback holds a plain pointer to this struct, so the stream is stopped before a
  // running Take is destroyed.
  std::unique_ptr<quillory::audio::CaptureStream> stream;
  std::unique_ptr<quillory::audio::Resampler> resampler;
  int channels = 1;
  bool running = false;
};

AudioProcessor::AudioProcessor(std::shared_ptr<quillory::audio::AudioInput> input) : input_(std::move(input)) {}

AudioProcessor::~AudioProcessor() {
  // A stream that outlives the processor no longer reaches it when the consumer closes it.
  if (auto stream = stream_.lock()) stream->setTermination({});
  stopRecording();
}

std::vector<float> AudioProcessor::audioSamples() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can work on it while the capture thread goes on appending.
  return samples_;
}

std::vector<AudioEnergy> AudioProcessor::audioEnergy() const {
  std::lock_guard lock(mutex_);
  return energy_;
}

void AudioProcessor::purgeAudioSamples(std::int64_t keepingLast) {
  std::lock_guard lock(mutex_);
  // A negative count is treated as zero and clears all samples. Energy records stay, so their
  // number no longer matches the samples left.
  keepingLast = std::max<std::int64_t>(0, keepingLast);
  if (static_cast<std::int64_t>(samples_.size()) > keepingLast) {
    samples_.erase(samples_.begin(), samples_.end() - keepingLast);
  }
}

std::vector<float> AudioProcessor::relativeEnergy() const {
  std::lock_guard lock(mutex_);
  std::vector<float> out;
  for (const auto& e : energy_) out.push_back(e.rel);
  return out;
}

int AudioProcessor::relativeEnergyWindow() const {
  std::lock_guard lock(mutex_);
  return relativeEnergyWindow_;
}

void AudioProcessor::setRelativeEnergyWindow(int window) {
  std::lock_guard lock(mutex_);
  // Kept at one or more, since the window is a factor of the reporting period in processBuffer.
  relativeEnergyWindow_ = std::max(1, window);
}

void AudioProcessor::setMinBufferLength(int frames) { minBufferLength_ = std::max(1, frames); }

bool AudioProcessor::isInputSuppressed() const {
  std::lock_guard lock(mutex_);
  return suppressed_;
}

void AudioProcessor::setInputSuppressed(bool suppressed) {
  std::lock_guard lock(mutex_);
  suppressed_ = suppressed;
}

void AudioProcessor::processBuffer(std::vector<float> buffer) {
  AudioBufferCallback callback;
  std::optional<std::string> report;
  {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), buffer.begin(), buffer.end());
    std::optional<float> reference;
    const std::size_t from = energy_.size() > 20 ? energy_.size() - 20 : 0;
    // The reference is the lowest average among the last 20 earlier records. It is found before
    // the new record is added, so a buffer is not measured against itself; the first one has no
    // reference and gets 0.
    for (std::size_t i = from; i < energy_.size(); ++i) reference = std::min(reference.value_or(energy_[i].avg), energy_[i].avg);
    AudioEnergy e = calculateEnergy(buffer);
    e.rel = reference ? calculateRelativeEnergy(buffer, reference) : 0.0f;
    energy_.push_back(e);
    // Copied here and called after the lock is released, so the callback can use audioSamples() or
    // purgeAudioSamples(), which take the same lock.
    callback = callback_;
    const auto period = static_cast<std::int64_t>(minBufferLength_) * relativeEnergyWindow_;
    // Reports only when the total is an exact multiple of the period, to keep the log short. A
    // minimum length of 1600 and a window of 20 would give a line at 32,000 samples, 64,000 and so
    // on.
    if (period > 0 && !samples_.empty() && static_cast<std::int64_t>(samples_.size()) % period == 0) {
      report = "Current audio size: " + std::to_string(samples_.size()) + " samples, most recent buffer: " +
               std::to_string(buffer.size()) + " samples, most recent energy: (" + shortest(e.rel) + ", " +
               shortest(e.avg) + ", " + shortest(e.max) + ", " + shortest(e.min) + ")";
    }
  }
  if (callback) callback(buffer);
  if (report) Logging::debug(*report);
}

void AudioProcessor::onCaptured(Take& take, const float* samples, std::size_t frames) {
  std::vector<float> buffer;
  if (take.resampler) {
    buffer = take.resampler->process(samples, frames);
  } else {
    buffer.resize(frames);
    // Without a resampler no mixing takes place: the first channel of each frame is taken, so
    // stereo input uses samples 0, 2, 4 and so on.
    for (std::size_t f = 0; f < frames; ++f) buffer[f] = samples[f * take.channels];
  }
  // Silencing comes after resampling, so the buffer keeps its length and the recording's timeline
  // goes on.
  if (isInputSuppressed()) std::fill(buffer.begin(), buffer.end(), 0.0f);
  // The resampler may return nothing for a short input; such a call adds no energy record and does
  // not reach the callback.
  if (!buffer.empty()) processBuffer(std::move(buffer));
}

std::unique_ptr<AudioProcessor::Take> AudioProcessor::setupEngine(std::optional<std::uint32_t> inputDeviceID) {
  if (!input_) throw WhisperError::microphoneUnavailable("No audio input is available");
  if (inputDeviceID && input_->defaultInputDevice() != inputDeviceID) {
    // The capture records from the sound server's default input; another device is used once
    // the user makes it the default.
    Logging::error("Error setting Audio Unit property: the device " + std::to_string(*inputDeviceID) +
                   " is not the default input");
  }
  auto take = std::make_unique<Take>();
  // The callback needs the Take before engine_ owns it. The struct lives on the heap, so this
  // pointer stays valid when the unique_ptr is moved.
  Take* raw = take.get();
  try {
    take->stream = input_->openDefault([this, raw](const float* s, std::size_t frames) { onCaptured(*raw, s, frames); },
                                       [](const std::string& message) { Logging::error("Capture ended: " + message); });
  } catch (const quillory::audio::AudioDeviceError& error) {
    throw WhisperError::microphoneUnavailable(error.what());
  }
  const auto format = take->stream->format();
  take->channels = std::max(1, format.channels);
  if (format.sampleRate != 16000) {
    try {
      take->resampler = std::make_unique<quillory::audio::Resampler>(format.sampleRate, take->channels, 16000, 1);
    } catch (const std::exception&) {
      throw WhisperError::audioProcessingFailed("Failed to create audio converter");
    }
  }
  // Started last, because onCaptured reads the channel count and the resampler, which have to be
  // set before the first samples arrive.
  take->stream->start();
  take->running = true;
  return take;
}

void AudioProcessor::startRecordingLive(std::optional<std::uint32_t> inputDeviceID, AudioBufferCallback callback) {
  {
    std::lock_guard lock(mutex_);
    samples_.clear();
    energy_.clear();
  }
  // If this throws, engine_ and the callback are unchanged and an earlier recording goes on,
  // though its stored samples are already cleared.
  auto take = setupEngine(inputDeviceID);
  {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
  }
  std::unique_ptr<Take> previous = std::move(engine_);
  engine_ = std::move(take);
  lastInputDevice_ = inputDeviceID;
  if (previous && previous->stream) previous->stream->stop();
}

std::shared_ptr<SampleStream> AudioProcessor::startStreamingRecordingLive(std::optional<std::uint32_t> inputDeviceID) {
  auto stream = std::make_shared<SampleStream>();
  // The recorder's callback holds the stream weakly, so it does not keep it alive; once the
  // consumer lets go, further buffers are discarded.
  std::weak_ptr<SampleStream> weak = stream;
  stream_ = stream;
  // Runs when the consumer closes the stream. The callback is cleared under the lock, and the
  // recording is stopped after its release.
  stream->setTermination([this] {
    {
      std::lock_guard lock(mutex_);
      callback_ = nullptr;
    }
    stopRecording();
  });
  try {
    startRecordingLive(inputDeviceID, [weak](const std::vector<float>& buffer) {
      if (auto s = weak.lock()) s->yield(buffer);
    });
  } catch (...) {
    // The handler is removed before finishing, as it would otherwise stop an earlier recording
    // that the failed start left in place. The error itself reaches the consumer through next().
    stream->setTermination({});
    stream->finish(std::current_exception());
  }
  return stream;
}

// Keeps the Take and all recorded samples, so resumeRecordingLive can restart the same stream.
void AudioProcessor::pauseRecording() {
  if (engine_ && engine_->stream && engine_->running) {
    engine_->stream->stop();
    engine_->running = false;
  }
}

void AudioProcessor::stopRecording() {
  if (!engine_) return;
  if (engine_->stream) engine_->stream->stop();
  // Only the Take goes; samples and energy records remain readable until the next
  // startRecordingLive.
  engine_.reset();
}

void AudioProcessor::resumeRecordingLive(std::optional<std::uint32_t> inputDeviceID, AudioBufferCallback callback) {
  // For the same device the existing stream is restarted. Another device gets a new Take, and the
  // old one is stopped only after the new one has opened. Neither way clears the recorded samples.
  if (inputDeviceID == lastInputDevice_) {
    if (engine_ && engine_->stream) {
      engine_->stream->start();
      engine_->running = true;
    }
  } else {
    auto take = setupEngine(inputDeviceID);
    std::unique_ptr<Take> previous = std::move(engine_);
    engine_ = std::move(take);
    if (previous && previous->stream) previous->stream->stop();
  }
  // An empty callback means that the present one stays in use.
  if (callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
  }
}

std::vector<AudioDevice> AudioProcessor::getAudioDevices() const {
  std::vector<AudioDevice> devices;
  // A missing input or a failed query gives an empty list rather than an exception.
  if (!input_) return devices;
  try {
    for (const auto& d : input_->listInputDevices()) devices.push_back({d.id, d.name});
  } catch (const std::exception& error) {
    Logging::error("Error: Unable to get the audio device IDs.");
  }
  return devices;
}

bool AudioProcessor::requestRecordPermission() { return true; }

}  // namespace murmel
