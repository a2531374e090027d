#pragma once
// Tone speech for the Parakeet benchmarks as a 16-bit mono 16 kHz WAV file, written sample by
// sample so that making it raises no memory peak: a tone word (the tone model set's) in frames 2
// to 6 of every 10; with `pauses`, 2 s without words every 14 s.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "speech/asr/parakeet/ToneModels.h"

namespace quillory::bench {

inline void writeToneSpeechWav(const std::filesystem::path& path, std::size_t seconds, bool pauses) {
  const std::size_t count = 16000 * seconds;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(static_cast<std::uint32_t>(36 + count * 2));
  out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(16000), u32(32000), u16(2), u16(16);
  out.write("data", 4);
  u32(static_cast<std::uint32_t>(count * 2));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t frame = i / 1280;
    double value = 0;
    if (frame % 10 >= 2 && frame % 10 < 7 && (!pauses || (i / 16000) % 14 < 12)) {
      const double f = sonwick::testing::tones()[(frame / 10) % 5].frequency;
      value = 0.3 * std::sin(2.0 * M_PI * f * static_cast<double>(i) / 16000.0);
    }
    const auto v = static_cast<std::int16_t>(value * 32767);
    out.write(reinterpret_cast<const char*>(&v), 2);
  }
}

}  // namespace quillory::bench
