/*
 * Turns FFmpeg's decoded frames, whose sizes the decoder chooses, into blocks of the size a caller
 * asks for. Opening sets up a reader and a sample converter; each read then decodes until the
 * per-channel queues hold enough, copies from their front and moves a shared head forward. The
 * queues grow and shrink together, so channel 0's length stands for them all. Reads change this
 * state without a lock, so one file object must not be read from two threads at once.
 */
#include "speech/audio/AudioFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/media/AudioReader.h"

namespace sonwick {

struct AudioFile::Decoder {
  std::optional<quillory::media::AudioReader> reader;
  std::optional<quillory::media::SampleConverter> converter;
  bool drained = false;                    // the reader gave its last frame
  std::vector<float> interleaved;           // one frame's converted samples
  std::vector<std::vector<float>> pending;  // decoded samples per channel, from `head` on
  std::size_t head = 0;                     // samples of `pending` already handed out

  std::size_t available() const { return pending[0].size() - head; }
  // Drops what was handed out, so that the queues hold no more than a read's worth.
  void compact() {
    for (auto& queue : pending) queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
};

AudioFile::AudioFile(const std::filesystem::path& path) : decoder_(std::make_unique<Decoder>()), path_(path) {
  auto fail = [&](const std::string& why) { return AudioFileError("Cannot read audio file " + path.string() + ": " + why); };
  Decoder& d = *decoder_;
  try {
    d.reader.emplace(path);
  } catch (const quillory::media::MediaError& error) {
    throw fail(error.detail());
  }
  const int channels = d.reader->channels();
  const int rate = d.reader->sampleRate();
  // At least one channel is required because the queue bookkeeping looks at channel 0 without
  // checking that it exists.
  if (channels < 1 || rate < 1) throw fail("no channels or sample rate");
  format_ = AudioFormat{static_cast<double>(rate), channels, SampleFormat::float32, false};
  d.pending.resize(static_cast<std::size_t>(channels));
  length_ = d.reader->frameCount();
  // Sample-format conversion only, same rate and layout.
  try {
    d.converter.emplace(*d.reader, rate, channels);
  } catch (const quillory::media::MediaError& error) {
    throw fail(error.detail());
  }
}

// Defined here rather than in the header because the owning pointer can delete a Decoder only
// where that type is complete.
AudioFile::~AudioFile() = default;

// Appends the samples of the next frame that yields any to the queues. A frame that converts to
// nothing is passed over, since returning false for it would look like the end of the stream.
bool AudioFile::decodeMore() {
  Decoder& d = *decoder_;
  const auto channels = static_cast<std::size_t>(format_.channelCount);
  try {
    while (!d.drained) {
      const AVFrame* frame = d.reader->nextFrame();
      if (!frame) {
        d.drained = true;
        return false;
      }
      d.interleaved.clear();
      const std::size_t converted = d.converter->convert(frame, d.interleaved);
      // Must come before the append position is taken: with 1500 queued and 1000 handed out, the
      // remaining 500 move to the front and new samples start at index 500.
      if (d.head > 0) d.compact();
      for (std::size_t c = 0; c < channels; ++c) {
        auto& queue = d.pending[c];
        const std::size_t at = queue.size();
        queue.resize(at + converted);
        const float* from = d.interleaved.data() + c;
        // Picks one channel out of the interleaved samples: for stereo, channel 1 starts at index
        // 1 and takes 1, 3, 5 and so on.
        for (std::size_t i = 0; i < converted; ++i) queue[at + i] = from[i * channels];
      }
      if (converted > 0) return true;
    }
  } catch (const quillory::media::MediaError& error) {
    throw AudioFileError("Cannot decode audio file " + path_.string() + ": " + error.detail());
  }
  return false;
}

std::int64_t AudioFile::read(AudioPcmBuffer& buffer, std::int64_t frames) {
  Decoder& d = *decoder_;
  frames = std::min(frames, buffer.frameCapacity());
  // A kept failure surfaces only once the queues are empty, and the exchange clears it so that it
  // is thrown once.
  if (d.available() == 0 && deferredError_) std::rethrow_exception(std::exchange(deferredError_, nullptr));
  try {
    while (!deferredError_ && static_cast<std::int64_t>(d.available()) < frames && decodeMore()) {
    }
  } catch (const AudioFileError&) {
    // With nothing queued there is nothing to deliver first, so the failure goes straight to the
    // caller.
    if (d.available() == 0) throw;
    deferredError_ = std::current_exception();  // hand out what was decoded first
  }
  // Fewer frames than asked for come back at the end of the stream or before a kept failure.
  const std::int64_t n = std::min<std::int64_t>(frames, static_cast<std::int64_t>(d.available()));
  for (int c = 0; c < format_.channelCount; ++c) {
    const float* from = d.pending[static_cast<std::size_t>(c)].data() + d.head;
    if (buffer.hasFloatChannelData()) {
      std::copy(from, from + n, buffer.floatChannel(c));
    } else {
      for (std::int64_t i = 0; i < n; ++i) buffer.setSample(i, c, from[i]);
    }
  }
  d.head += static_cast<std::size_t>(n);
  if (d.head == d.pending[0].size()) {
    for (auto& queue : d.pending) queue.clear();
    d.head = 0;
  }
  buffer.setFrameLength(n);
  // Counts frames handed out, not decoded, so it can trail the decoder by what is still queued.
  position_ += n;
  // The length is an estimate until the end is reached.
  length_ = n == 0 ? position_ : std::max(length_, position_);
  return n;
}

}  // namespace sonwick
