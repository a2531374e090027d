#pragma once
// Random access to mono float samples at an engine's rate, copied on demand, so that long
// recordings are never held as one array: in memory over an array, or over a memory-mapped file
// (a mono 16-bit WAV file at the wanted rate in place, anything else converted once into a
// private temporary file of raw floats).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class AudioSampleSource {
 public:
  virtual ~AudioSampleSource() = default;
  virtual std::int64_t sampleCount() const = 0;
  // Copies samples offset ... offset + count - 1 (bounded by sampleCount) to destination[0...];
  // a negative offset counts as 0; the rest of the destination is left as it was.
  virtual void copySamples(float* destination, std::int64_t offset, std::int64_t count) const = 0;
};

class ArrayAudioSampleSource final : public AudioSampleSource {
 public:
  explicit ArrayAudioSampleSource(std::vector<float> samples) : samples_(std::move(samples)) {}
  std::int64_t sampleCount() const override { return static_cast<std::int64_t>(samples_.size()); }
  void copySamples(float* destination, std::int64_t offset, std::int64_t count) const override;
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::vector<float> samples_;
};

// Read-only memory mapping of a whole file. Pages read stay in the process's memory until they
// are released; `release` gives back every page a read of the range can have mapped (they are read
// again from the file, or its page cache, when next touched), so reading a long file piece by
// piece keeps the process's footprint at the size of a piece.
class MappedFile {
 public:
  // Throws std::system_error.
  explicit MappedFile(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  void release(std::size_t offset, std::size_t length) const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

class DiskBackedAudioSampleSource final : public AudioSampleSource {
 public:
  struct Encoding {
    enum class Kind { pcm16, float32 } kind = Kind::float32;
    std::size_t dataOffset = 0;  // byte offset of the first pcm16 sample
  };

  DiskBackedAudioSampleSource(std::shared_ptr<const MappedFile> mapping, Encoding encoding,
                              std::optional<std::filesystem::path> temporaryFile, std::int64_t sampleCount)
      : mapping_(std::move(mapping)), encoding_(encoding), temporaryFile_(std::move(temporaryFile)), count_(sampleCount) {}

  std::int64_t sampleCount() const override { return count_; }
  void copySamples(float* destination, std::int64_t offset, std::int64_t count) const override;
  const Encoding& encoding() const { return encoding_; }
  const std::optional<std::filesystem::path>& temporaryFileURL() const { return temporaryFile_; }
  // Deletes the temporary file this source owns, if any (it is unlinked as soon as it is
  // mapped, so this only matters for a file that is still there); never touches a caller's file.
  void cleanup() const;

 private:
  std::shared_ptr<const MappedFile> mapping_;
  Encoding encoding_;
  std::optional<std::filesystem::path> temporaryFile_;
  std::int64_t count_;
};

class AudioSourceError : public std::runtime_error {
 public:
  // "Processing failed: " + message
  explicit AudioSourceError(std::string message)
      : std::runtime_error("Processing failed: " + message), message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The origin of a live audio stream.
enum class AudioSource { microphone, system };
// "microphone" or "system".
inline std::string audioSourceName(AudioSource source) {
  return source == AudioSource::microphone ? "microphone" : "system";
}

// The in-place check of a mono 16-bit PCM WAV file at `expectedRate`: the data offset and the
// sample count, or nothing.
struct WavLayout {
  std::size_t dataOffset;
  std::int64_t sampleCount;
};
std::optional<WavLayout> inPlaceWavLayout(const std::uint8_t* bytes, std::size_t length, std::uint32_t expectedRate);

class AudioSourceFactory {
 public:
  struct Made {
    DiskBackedAudioSampleSource source;
    double loadDuration;  // seconds from the call to the source being ready
  };

  // Throws AudioSourceError.
  Made makeDiskBackedSource(const std::filesystem::path& file, int targetSampleRate,
                            AudioConverter::ResamplerQuality resamplerQuality) const;

 private:
  AppLogger logger_{"AudioSourceFactory"};
};

}  // namespace sonwick
