/*
 * Writes a 44-byte header followed by the samples as they lie in memory, so a test can make an
 * input file in one call.
 */
#pragma once
// Test helper: writes 16-bit PCM WAV files with any rate and channel count.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sonwick::testaudio {

inline void writeWav(const std::filesystem::path& path, std::uint32_t rate, std::uint16_t channels,
                     const std::vector<std::int16_t>& interleaved) {
  std::ofstream out(path, std::ios::binary);
  // Bytes go out in the host's order, which is the format's order on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 36 more header bytes and the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  // Bytes of one frame across its channels, so 4 for stereo.
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(interleaved.data()), bytes);
}

}  // namespace sonwick::testaudio
