#pragma once
// Reading audio and video files through FFmpeg: probing what a file holds and decoding its sound
// into interleaved 32-bit float samples.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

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

struct AudioFileInfo {
  double duration = 0;     // seconds; 0 when the container does not say
  int sampleRate = 0;      // of the first audio stream
  int channels = 0;
  std::string codec;       // FFmpeg codec name, for example "aac" or "pcm_s16le"
  std::int64_t bitRate = 0;
  bool hasVideo = false;
};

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

// The text of an FFmpeg error code.
std::string ffmpegErrorText(int code);

}  // namespace quillory::audio
