/*
 * Writes captured float samples to a locked WAV file as 16-bit PCM. The constructor takes the
 * lock, empties the file and writes the header; append() then converts each buffer and writes it
 * behind the last. The descriptor doubles as the state: a failed step closes it and sets it to -1,
 * which turns later appends into no-ops. The mutex guards the descriptor.
 */
#include "platform/audio/PcmJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillory::audio {

namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xff));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// A WAV header of 16-bit PCM whose RIFF and data lengths are left at their largest value, the
// mark of a length not yet known: readers take the samples up to the end of the file.
std::vector<unsigned char> openEndedHeader(CaptureFormat format) {
  // Raised to at least 1 just as channels_ is, so the header agrees with the sample count append()
  // works out.
  const auto channels = static_cast<std::uint32_t>(std::max(1, format.channels));
  const auto rate = static_cast<std::uint32_t>(format.sampleRate);
  std::vector<unsigned char> header;
  for (char c : std::string_view("RIFF")) header.push_back(static_cast<unsigned char>(c));
  put32(header, 0xffffffffu);
  for (char c : std::string_view("WAVEfmt ")) header.push_back(static_cast<unsigned char>(c));
  put32(header, 16);
  put16(header, 1);  // linear PCM
  put16(header, channels);
  put32(header, rate);
  // Bytes per second: 48000 Hz mono gives 48000 * 1 * 2 = 96000.
  put32(header, rate * channels * 2);
  put16(header, channels * 2);
  put16(header, 16);
  for (char c : std::string_view("data")) header.push_back(static_cast<unsigned char>(c));
  put32(header, 0xffffffffu);
  return header;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    // A short write goes round again with the rest; a write of zero bytes counts as failure, or
    // the loop might not end.
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

PcmJournal::PcmJournal(std::filesystem::path file, CaptureFormat format)
    : file_(std::move(file)), channels_(std::max(1, format.channels)) {
  lock_ = std::make_unique<files::FileLock>(file_);
  if (!lock_->held()) return;
  // Truncates after the lock is held, so a journal another holder is still writing is not emptied.
  // Without O_CREAT the file must exist by now, and O_NOFOLLOW refuses a symbolic link.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  const auto header = openEndedHeader(format);
  if (fd_ >= 0 && !writeAll(fd_, header.data(), header.size())) closeLocked();
}

PcmJournal::~PcmJournal() {
  std::lock_guard lock(mutex_);
  closeLocked();
}

bool PcmJournal::held() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

void PcmJournal::append(const float* samples, std::size_t frames) {
  const std::size_t count = frames * static_cast<std::size_t>(channels_);
  std::vector<unsigned char> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const float clamped = std::clamp(samples[i], -1.0f, 1.0f);
    // Goes through the signed type to get two's complement: -1.0 becomes -32767, then 0x8001,
    // stored as the bytes 01 80.
    const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(clamped * 32767.0f)));
    bytes[2 * i] = static_cast<unsigned char>(value & 0xff);
    bytes[2 * i + 1] = static_cast<unsigned char>(value >> 8);
  }
  // Converting before taking the mutex keeps the locked part down to the write.
  std::lock_guard lock(mutex_);
  if (fd_ >= 0 && !writeAll(fd_, bytes.data(), bytes.size())) closeLocked();
}

void PcmJournal::remove() {
  std::lock_guard lock(mutex_);
  closeLocked();
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  // The lock goes last, after the file's name is gone.
  lock_.reset();
}

// Callers hold mutex_, except the constructor, whose object no other thread can see yet. Resetting
// fd_ makes a second call harmless.
void PcmJournal::closeLocked() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace quillory::audio
