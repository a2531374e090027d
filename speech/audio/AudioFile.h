#pragma once
// An audio file of any format FFmpeg can decode, read block by block as planar 32-bit float at
// the file's own rate and channel count.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "speech/audio/AudioPcmBuffer.h"

namespace sonwick {

// Opening or decoding failed; the text names the file and FFmpeg's reason.
class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AudioFile {
 public:
  // Throws AudioFileError when the file cannot be opened or holds no decodable audio.
  explicit AudioFile(const std::filesystem::path& path);
  ~AudioFile();
  AudioFile(const AudioFile&) = delete;
  AudioFile& operator=(const AudioFile&) = delete;

  // 32-bit float, not interleaved, at the file's rate with its channels.
  const AudioFormat& processingFormat() const { return format_; }
  // The length in frames; an estimate for compressed formats.
  std::int64_t length() const { return length_; }
  // Frames read so far.
  std::int64_t framePosition() const { return position_; }

  // Reads up to `frames` frames into `buffer` (processing format) from its start and sets its
  // frame length. Returns the frames read; 0 at the end of the file. Throws AudioFileError; a
  // decoding failure after some frames were decoded returns those first and fails the next read.
  std::int64_t read(AudioPcmBuffer& buffer, std::int64_t frames);

 private:
  struct Decoder;
  bool decodeMore();  // false at the end of the stream

  std::unique_ptr<Decoder> decoder_;
  std::filesystem::path path_;
  AudioFormat format_;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  std::exception_ptr deferredError_;
};

}  // namespace sonwick
