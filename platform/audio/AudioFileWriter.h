#pragma once
// Writing sound files through FFmpeg. The container follows the file's extension (".m4a" gives an
// MPEG-4 audio file, ".wav" a WAV file, ".mp3" an MP3 file, ".aac" an ADTS stream of AAC frames);
// the codec and format follow EncoderSettings.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioFile.h"

namespace quillory::audio {

enum class AudioCodec { Aac, Pcm16, Mp3 };

struct EncoderSettings {
  AudioCodec codec = AudioCodec::Aac;
  int sampleRate = 44100;
  int channels = 1;
  std::int64_t bitRate = 64000;  // used by compressed codecs

  // A compressed take: AAC, 44100 Hz, one channel, 64000 bit/s.
  static EncoderSettings compressedTake() { return {AudioCodec::Aac, 44100, 1, 64000}; }
  // A live take: 16-bit linear PCM, 24000 Hz, one channel.
  static EncoderSettings liveTake() { return {AudioCodec::Pcm16, 24000, 1, 0}; }
  // Speech for services that take only WAV or MP3: MP3, 24000 Hz, one channel, 64000 bit/s.
  static EncoderSettings speechMp3() { return {AudioCodec::Mp3, 24000, 1, 64000}; }
  // The format of an existing file, so that a rewrite keeps codec, rate, channels and bit rate.
  static EncoderSettings like(const AudioFileInfo& info);
};

class AudioFileWriter {
 public:
  // Creates the file. Throws AudioFileError.
  AudioFileWriter(const std::filesystem::path& path, const EncoderSettings& settings);
  // Closes the file like close(), ignoring errors, when close() was not called.
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Appends interleaved float samples at the writer's own rate and channel count.
  void write(const float* samples, std::size_t frames);
  // Hands what was encoded so far to the file, so that it survives the process being killed.
  // An ADTS stream is then readable up to the last frame written; an MPEG-4 file is not readable
  // before close(). Throws AudioFileError.
  void flush();
  // Flushes the encoder and completes the container. Throws AudioFileError.
  void close();

  const EncoderSettings& settings() const { return settings_; }
  std::int64_t framesWritten() const { return framesWritten_; }

 private:
  struct State;
  void encodeAvailable(bool flush);
  std::unique_ptr<State> state_;
  EncoderSettings settings_;
  std::int64_t framesWritten_ = 0;
  bool closed_ = false;
};

// Copies the encoded sound of `from` into a new file `to` in the container its extension names,
// without decoding it (an ADTS stream into ".m4a"). A last frame cut short, as a killed writer
// leaves it, is left out. Returns the number of frames copied; throws AudioFileError.
std::int64_t remuxAudioFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes a whole decoded sound into a new file.
void writeAudioFile(const std::filesystem::path& path, const EncoderSettings& settings,
                    const DecodedAudio& audio);

// Decodes a sound file and writes it anew in another format, converted to the settings' rate and
// channels. Throws AudioFileError.
void convertAudioFile(const std::filesystem::path& from, const std::filesystem::path& to,
                      const EncoderSettings& settings);

}  // namespace quillory::audio
