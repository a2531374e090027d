#include "speech/audio/AudioFile.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/media/AudioReader.h"

namespace sonwick {

struct AudioFile::Decoder {
  std::optional<quillory::media::AudioReader> reader;
  std::optional<quillory::media::SampleConverter> converter;
  bool drained = false;                    // the reader gave its last frame
  std::vector<float> interleaved;          // one frame's converted samples
  std::vector<std::deque<float>> pending;  // decoded samples per channel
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

AudioFile::~AudioFile() = default;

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
      for (std::size_t i = 0; i < converted; ++i) {
        for (std::size_t c = 0; c < channels; ++c) d.pending[c].push_back(d.interleaved[i * channels + c]);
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
  if (d.pending[0].empty() && deferredError_) std::rethrow_exception(std::exchange(deferredError_, nullptr));
  try {
    while (!deferredError_ && static_cast<std::int64_t>(d.pending[0].size()) < frames && decodeMore()) {
    }
  } catch (const AudioFileError&) {
    if (d.pending[0].empty()) throw;
    deferredError_ = std::current_exception();  // hand out what was decoded first
  }
  const std::int64_t n = std::min<std::int64_t>(frames, static_cast<std::int64_t>(d.pending[0].size()));
  for (int c = 0; c < format_.channelCount; ++c) {
    auto& queue = d.pending[c];
    if (buffer.hasFloatChannelData()) {
      std::copy(queue.begin(), queue.begin() + n, buffer.floatChannel(c));
    } else {
      for (std::int64_t i = 0; i < n; ++i) buffer.setSample(i, c, queue[static_cast<std::size_t>(i)]);
    }
    queue.erase(queue.begin(), queue.begin() + n);
  }
  buffer.setFrameLength(n);
  position_ += n;
  // The length is an estimate until the end is reached.
  length_ = n == 0 ? position_ : std::max(length_, position_);
  return n;
}

}  // namespace sonwick
