#pragma once
// Reading the sound of local audio and video files through FFmpeg, the one place that opens and
// decodes media for the application and the libraries.
//
// `probeMedia` reads what a file holds from its container; `AudioReader` opens the first audio
// stream and hands out its decoded frames one by one; `SampleConverter` turns those frames into
// 32-bit float samples at a chosen rate and channel count. Only local files are opened: a path is
// never taken for a network or other protocol address.
//
// A reader belongs to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
struct AVFrame;
struct AVStream;
}

namespace quillory::media {

// Opening or decoding failed. `what()` is a short English description; `detail()` the bare
// reason (FFmpeg's text, or "no audio stream").
class MediaError : public std::runtime_error {
 public:
  enum class Kind {
    cannotOpen,    // the file cannot be opened as a container
    unreadable,    // it opens, but its streams cannot be read
    noSound,       // it has no audio stream
    cannotDecode,  // the audio stream's decoder refused it or failed
  };
  MediaError(Kind kind, std::string what, std::string detail)
      : std::runtime_error(std::move(what)), kind_(kind), detail_(std::move(detail)) {}
  Kind kind() const { return kind_; }
  const std::string& detail() const { return detail_; }

 private:
  Kind kind_;
  std::string detail_;
};

// The text of an FFmpeg error code.
std::string ffmpegErrorText(int code);

struct MediaInfo {
  double duration = 0;     // seconds; 0 when the container does not say
  int sampleRate = 0;      // of the first audio stream
  int channels = 0;
  std::string codec;       // FFmpeg codec name, for example "aac" or "pcm_s16le"
  std::int64_t bitRate = 0;
  bool hasVideo = false;
};

// What the file holds, from its container (nothing is decoded). Throws MediaError (cannotOpen,
// unreadable or noSound).
MediaInfo probeMedia(const std::filesystem::path& path);

// What the reader does with input the container or the decoder calls damaged.
enum class DamagedInput {
  fail,  // a read or decode error fails the next frame
  skip,  // packets the decoder calls invalid are passed over; a read error ends the input
};

class AudioReader {
 public:
  // Opens the first audio stream and its decoder. Throws MediaError.
  explicit AudioReader(const std::filesystem::path& path, DamagedInput damaged = DamagedInput::fail);
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  int sampleRate() const;
  int channels() const;
  const AVStream& stream() const;
  // The stream's length in seconds; 0 when the container does not say.
  double duration() const;
  // The stream's length in frames at its own rate; an estimate for compressed formats, 0 when
  // unknown.
  std::int64_t frameCount() const;
  // A frame's start in seconds from the start of the stream; nothing when it has no time.
  std::optional<double> frameStart(const AVFrame& frame) const;

  // Moves the input to the key point at or before `seconds` from the start of the stream.
  void seek(double seconds);

  // The next decoded frame, valid until the next call; nullptr at the end of the stream.
  // Throws MediaError (cannotDecode).
  const AVFrame* nextFrame();

 private:
  friend class SampleConverter;
  struct State;
  std::unique_ptr<State> state_;
};

// Converts an audio reader's frames to interleaved 32-bit float, full scale +-1.
class SampleConverter {
 public:
  // At `sampleRate` with `channels` (the reader's own layout when the count is the same, else
  // the default layout of that count). Throws MediaError (cannotDecode) when FFmpeg refuses.
  SampleConverter(const AudioReader& reader, int sampleRate, int channels);
  ~SampleConverter();
  SampleConverter(const SampleConverter&) = delete;
  SampleConverter& operator=(const SampleConverter&) = delete;

  // Appends the samples of `frame` to `out`; nullptr flushes what the converter still holds.
  // Returns the frames appended.
  std::size_t convert(const AVFrame* frame, std::vector<float>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
  int channels_;
};

}  // namespace quillory::media
