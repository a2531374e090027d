/*
 * Writes a 44-byte header and then the samples, interleaved by channel, in one pass. The sizes
 * come from `frames` and `channels` beforehand, so nothing is patched afterwards.
 */
#pragma once
// For tests: a 16-bit PCM WAV file at 16 kHz whose samples (-1...1) `value` gives by frame and
// channel.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

namespace quillory::testing {

inline void writeWav(const std::filesystem::path& path, int channels, int frames,
              const std::function<double(int, int)>& value) {
  const int rate = 16000;
  const std::uint32_t bytes = std::uint32_t(frames * channels * 2);
  std::ofstream out(path, std::ios::binary);
  // The bytes go out in the machine's own order; WAV wants them little-endian, so the host must be
  // too.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples. 100 mono frames
  // give 200 and 236.
  u32(16);
  u16(1);
  u16(std::uint16_t(channels));
  u32(rate);
  u32(std::uint32_t(rate * channels * 2));
  u16(std::uint16_t(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) u16(std::uint16_t(std::int16_t(std::lround(value(f, c) * 32767))));
  }
}

}  // namespace quillory::testing
