/*
 * Serves audio as float samples, either from an array in memory or from a read-only file mapping.
 * makeDiskBackedSource first tries to use a matching wav file directly, as judged by
 * inPlaceWavLayout; other input is converted piece by piece into a temporary float file, which is
 * then mapped. On a disk-backed source, copySamples decodes the requested range and then gives its
 * pages back through MappedFile::release. Both kinds of source trim requests with clampRange, so a
 * range running past the end copies less, or nothing.
 */
#include "speech/audio/AudioSampleSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/files/PrivateTempDir.h"
#include "platform/json/Uuid.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {
namespace fs = std::filesystem;
namespace {

// The range [offset, offset + n) to copy, or n <= 0 for nothing.
std::int64_t clampRange(std::int64_t& offset, std::int64_t count, std::int64_t total) {
  // The offset is adjusted in place, so callers must read it after this call. Comparing count with
  // total - offset avoids the sum offset + count, which could overflow: total 100, offset 90,
  // count 20 gives 10.
  if (count < 1 || total <= 0) return 0;
  offset = std::max<std::int64_t>(0, offset);
  if (offset >= total) return 0;
  return std::min(count, total - offset);
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  // The top byte becomes unsigned before the shift, because 0x80 or more shifted by 24 does not
  // fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative char values, which
  // non-ASCII bytes can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Writes all bytes or throws.
void writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      // A signal that arrives before any byte is written is not a failure, so the same write is
      // tried again. A short write advances p and loops for the rest.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "write failed");
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void ArrayAudioSampleSource::copySamples(float* destination, std::int64_t offset, std::int64_t count) const {
  const std::int64_t n = clampRange(offset, count, sampleCount());
  if (n <= 0) return;
  const float* from = samples_.data() + offset;
  // memmove lets the destination overlap the array, and a copy onto itself is skipped.
  if (from != destination) std::memmove(destination, from, static_cast<std::size_t>(n) * sizeof(float));
}

MappedFile::MappedFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may change errno, so the cause is saved first. The destructor does not run when the
    // constructor throws, so the descriptor has to be closed here.
    const int error = errno;
    ::close(fd);
    throw std::system_error(error, std::generic_category(), "cannot read " + path.string());
  }
  size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file is left unmapped with size 0.
  if (size_ > 0) {
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot map " + path.string());
    }
    data_ = static_cast<const std::uint8_t*>(p);
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

void MappedFile::release(std::size_t offset, std::size_t length) const {
  // A read fault maps the cached pages of the whole aligned 64 KiB block around the page read (the
  // kernel's fault-around), so the blocks the range touches go back whole, edges included. A
  // private mapping that is never written holds no data of its own, so dropping a page another
  // read still uses only makes that read fetch it again.
  constexpr std::size_t block = 64 * 1024;
  // The start rounds down and the end rounds up to a block, capped at the file size: offset 100000
  // with length 50000 releases bytes 65536 to 196608. The rounded start also meets madvise's need
  // for a page-aligned address.
  const std::size_t first = offset / block * block;
  const std::size_t end = std::min((offset + length + block - 1) / block * block, size_);
  if (data_ && end > first) ::madvise(const_cast<std::uint8_t*>(data_) + first, end - first, MADV_DONTNEED);
}

void DiskBackedAudioSampleSource::copySamples(float* destination, std::int64_t offset, std::int64_t count) const {
  const std::int64_t n = clampRange(offset, count, count_);
  if (n <= 0) return;
  if (encoding_.kind == Encoding::Kind::float32) {
    // This branch does not add dataOffset, so float samples must begin at byte 0, as they do in
    // the temporary file.
    std::memcpy(destination, mapping_->data() + 4 * offset, static_cast<std::size_t>(n) * sizeof(float));
    mapping_->release(static_cast<std::size_t>(4 * offset), static_cast<std::size_t>(4 * n));
    return;
  }
  // With the data at byte 44, sample 1000 starts at 44 + 2000 = 2044.
  const std::size_t first = encoding_.dataOffset + static_cast<std::size_t>(2 * offset);
  const std::uint8_t* base = mapping_->data() + first;
  for (std::int64_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::int16_t>(le16(base + 2 * i));
    destination[i] = static_cast<float>(v) * (1.0f / 32768.0f);
  }
  mapping_->release(first, static_cast<std::size_t>(2 * n));
}

void DiskBackedAudioSampleSource::cleanup() const {
  // A wav mapped in place carries no temporary path, so the input file itself is not deleted here.
  if (!temporaryFile_) return;
  std::error_code ignored;
  fs::remove(*temporaryFile_, ignored);
}

std::optional<WavLayout> inPlaceWavLayout(const std::uint8_t* b, std::size_t length, std::uint32_t expectedRate) {
  if (length < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return std::nullopt;
  if (length < 20) return std::nullopt;
  bool qualifies = false;
  // p is the start of a chunk's payload, with the chunk id at p - 8 and its size at p - 4. The
  // first chunk header follows the 12-byte RIFF header, which puts its payload at 20.
  std::size_t p = 20;
  for (;;) {
    const std::uint8_t* id = b + p - 8;
    const std::uint32_t size = le32(b + p - 4);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (p + 16 > length) return std::nullopt;
      std::uint16_t tag = le16(b + p);
      const std::uint16_t channels = le16(b + p + 2);
      const std::uint32_t rate = le32(b + p + 4);
      const std::uint16_t bits = le16(b + p + 14);
      // The extensible wav header keeps the real format code in the first two bytes of its
      // subformat field, 24 bytes into the chunk.
      if (tag == 0xFFFE && size >= 40 && p + 26 <= length) tag = le16(b + p + 24);
      qualifies = bits == 16 && rate == expectedRate && tag == 1 && channels == 1;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The format must be known before the samples, so a data chunk that comes before a matching
      // fmt chunk is turned down.
      if (!qualifies) return std::nullopt;
      // A declared size that runs past the end of the file is cut to the bytes present, and
      // halving drops an odd last byte: 1001 bytes give 500 samples.
      const std::uint64_t available = std::min<std::uint64_t>(length - p, size);
      return WavLayout{p, static_cast<std::int64_t>(available / 2)};
    }
    // Odd-sized chunks carry a pad byte, and the 8 covers the next header, so its id and size lie
    // inside the file once the check passes. From p = 20, a 16-byte chunk leads to 44. The sum is
    // 64-bit so that a huge size cannot wrap.
    const std::uint64_t next = static_cast<std::uint64_t>(p) + size + (size % 2) + 8;
    if (next > length) return std::nullopt;
    p = static_cast<std::size_t>(next);
  }
}

AudioSourceFactory::Made AudioSourceFactory::makeDiskBackedSource(const fs::path& file, int targetSampleRate,
                                                                  AudioConverter::ResamplerQuality quality) const {
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  try {
    if (lower(file.extension().string()) == ".wav") {
      std::shared_ptr<const MappedFile> mapping = std::make_shared<MappedFile>(file);
      if (auto layout = inPlaceWavLayout(mapping->data(), mapping->size(), static_cast<std::uint32_t>(targetSampleRate))) {
        logger_.debug("Mapped PCM wav in place: " + std::to_string(layout->sampleCount) + " samples");
        DiskBackedAudioSampleSource source(std::move(mapping), {DiskBackedAudioSampleSource::Encoding::Kind::pcm16,
                                                                layout->dataOffset},
                                           std::nullopt, layout->sampleCount);
        return Made{std::move(source), elapsed()};
      }
    }

    // Reached for other extensions and for wav files that do not qualify. The input is opened
    // before the temporary file is created, so a failure here leaves nothing to remove.
    AudioFile audio(file);
    const AudioFormat output = AudioFormat::monoFloat(targetSampleRate);

    // The private temporary file: created exclusively with mode 0600 in the process's 0700
    // folder, and removed on every path (right after it is mapped on success).
    const fs::path temporary = quillory::files::PrivateTempDir::shared().path() /
                               ("sonwick-streaming-" + quillory::Uuid::random().string() + ".raw");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw AudioSourceError("Failed to create temporary audio buffer at " + temporary.string());
    struct Cleanup {
      int fd;
      fs::path path;
      bool keepFile = false;
      ~Cleanup() {
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        if (!keepFile) fs::remove(path, ignored);
      }
    } guard{fd, temporary};

    const AudioFormat& reading = audio.processingFormat();
    logger_.debug("Streaming conversion " + StringUtils::shortestDecimal(reading.sampleRate) + "Hz×" +
                  std::to_string(reading.channelCount) + "ch → " + StringUtils::shortestDecimal(output.sampleRate) + "Hz×" +
                  std::to_string(output.channelCount) + "ch");
    AudioConverter converter(output, quality, false);
    std::int64_t total = 0;
    try {
      converter.streamAudioFile(audio, [&](const float* samples, std::size_t count) {
        writeAll(fd, samples, count * sizeof(float));
        total += static_cast<std::int64_t>(count);
      });
    } catch (const std::exception& e) {
      logger_.error(std::string("Streaming conversion failed before file mapping: ") + e.what());
      throw;
    }
    if (::fsync(fd) != 0) throw std::system_error(errno, std::generic_category(), "cannot flush " + temporary.string());
    ::close(guard.fd);
    // Keeps the guard from closing the same number again, which may by then belong to another open
    // file.
    guard.fd = -1;
    std::error_code sizeError;
    const auto size = fs::file_size(temporary, sizeError);
    if (!sizeError) logger_.debug("Streaming audio temp file size=" + std::to_string(size) + " bytes");
    logger_.debug("Streaming audio total samples=" + std::to_string(total));

    std::shared_ptr<const MappedFile> mapping = std::make_shared<MappedFile>(temporary);
    // The count comes from the mapped bytes rather than from total, so copySamples stays within
    // the mapping even if the two differ. 64000 bytes hold 16000 samples.
    const auto count = static_cast<std::int64_t>(mapping->size() / 4);
    if (count != total) {
      logger_.warning("Mapped sample count mismatch (reported=" + std::to_string(count) +
                      ", tracked=" + std::to_string(total) + "); continuing");
    }
    // The mapping keeps the samples; the file itself can go now.
    DiskBackedAudioSampleSource source(std::move(mapping), {DiskBackedAudioSampleSource::Encoding::Kind::float32, 0},
                                       temporary, count);
    return Made{std::move(source), elapsed()};
  } catch (const AudioSourceError&) {
    // Already the type callers are meant to catch, so it goes on unchanged; other standard
    // exceptions are logged and wrapped below.
    throw;
  } catch (const std::exception& e) {
    const std::string text = std::string("Streaming audio source creation failed: ") + e.what();
    logger_.error(text);
    throw AudioSourceError(text);
  }
}

}  // namespace sonwick
