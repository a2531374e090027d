#include "speech/audio/AudioWAV.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace sonwick {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::int16_t quantise(float x) {
  if (!(x < 1.0f)) return 32767;  // also NaN
  const float v = std::max(x, -1.0f) * 32767.0f;
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::vector<std::uint8_t> AudioWAV::data(std::span<const float> samples, double sampleRate, bool normalize) {
  const std::uint64_t dataBytes = 2ull * samples.size();
  if (dataBytes + 36 > 0xffffffffull) throw std::length_error("too many samples for a WAV file");
  if (!(sampleRate >= 0) || sampleRate * 2 >= 4294967296.0) throw std::length_error("sample rate out of range for a WAV file");

  float peak = 0.0f;
  if (normalize) {
    for (float s : samples) peak = std::max(peak, std::fabs(s));
  }
  std::vector<std::uint8_t> body;
  body.reserve(static_cast<std::size_t>(dataBytes));
  for (float s : samples) {
    const float x = (normalize && peak > 0.0f) ? s / peak : s;
    put16(body, static_cast<std::uint16_t>(quantise(x)));
  }

  std::vector<std::uint8_t> out;
  out.reserve(44 + body.size());
  putTag(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(dataBytes + 36));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate * 2.0));
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, static_cast<std::uint32_t>(dataBytes));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace sonwick
