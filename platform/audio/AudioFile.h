#pragma once
// Reading audio and video files: probing what a file holds and decoding its sound into
// interleaved 32-bit float samples, on the shared media reader.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/media/AudioReader.h"

namespace quillory::audio {

// A failure to read, decode or write audio; `what()` is a short English description.
class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when a long operation sees its stop token requested.
class AudioCancelled : public std::runtime_error {
 public:
  AudioCancelled() : std::runtime_error("cancelled") {}
};

using AudioFileInfo = media::MediaInfo;

// Decoded sound: interleaved float samples, full scale +-1.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

// What the file holds; nullopt when it cannot be opened or has no audio stream.
std::optional<AudioFileInfo> probeAudioFile(const std::filesystem::path& path);

// True when the file opens as a container whose audio stream can be decoded from its start.
bool isReadableAudioFile(const std::filesystem::path& path);

// Decodes the first audio stream, converted to `sampleRate` and `channels` when given (else the
// stream's own). Throws AudioFileError, or AudioCancelled when `stop` is requested.
DecodedAudio readAudioFile(const std::filesystem::path& path, std::optional<int> sampleRate = {},
                           std::optional<int> channels = {}, std::stop_token stop = {});

using media::ffmpegErrorText;

}  // namespace quillory::audio
