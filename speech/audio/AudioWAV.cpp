/*
 * Encodes mono float samples as a complete 16-bit PCM WAV file in memory: a 44-byte header, then
 * the samples, all little-endian whatever the host's byte order.
 */
#include "speech/audio/AudioWAV.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace sonwick {
namespace {

void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xff);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}

// Scales by 32767 and truncates toward zero: 0.5 gives 16383, and -1 or less gives -32767. Testing
// for "not below 1" also catches NaN, whose conversion to an integer would be undefined.
std::int16_t quantise(float x) {
  if (!(x < 1.0f)) return 32767;  // also NaN
  const float v = std::max(x, -1.0f) * 32767.0f;
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::vector<std::uint8_t> AudioWAV::data(std::span<const float> samples, double sampleRate, bool normalize) {
  const std::uint64_t dataBytes = 2ull * samples.size();
  // The RIFF size field counts all but the first 8 bytes, so data plus 36 must fit in 32 bits.
  if (dataBytes + 36 > 0xffffffffull) throw std::length_error("too many samples for a WAV file");
  // The negated comparison also rejects NaN; the upper bound keeps the byte rate within 32 bits.
  if (!(sampleRate >= 0) || sampleRate * 2 >= 4294967296.0) throw std::length_error("sample rate out of range for a WAV file");

  float peak = 0.0f;
  if (normalize) {
    for (float s : samples) peak = std::max(peak, std::fabs(s));
  }
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  std::uint8_t* h = out.data();
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, static_cast<std::uint32_t>(dataBytes + 36));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);
  put16(h + 22, 1);
  put32(h + 24, static_cast<std::uint32_t>(sampleRate));
  put32(h + 28, static_cast<std::uint32_t>(sampleRate * 2.0));
  put16(h + 32, 2);
  put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, static_cast<std::uint32_t>(dataBytes));
  std::uint8_t* sample = h + 44;
  for (float s : samples) {
    // Silent input has peak 0 and is left unscaled, avoiding a division by zero.
    const float x = (normalize && peak > 0.0f) ? s / peak : s;
    put16(sample, static_cast<std::uint16_t>(quantise(x)));
    sample += 2;
  }
  return out;
}

}  // namespace sonwick
