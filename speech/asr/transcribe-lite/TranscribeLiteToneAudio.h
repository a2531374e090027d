#pragma once
// Test support: audio for the tone model set of tools/make_transcribe_lite_tone_models.py. Four
// tones read as the pieces "▁good", "▁mor", "ning" and "▁day"; a tone filling whole 80 ms
// encoder frames becomes its piece from the first of them. The audio carries a little noise and
// each tone should fill at most a sixth of a recording (the recogniser normalises each mel bin
// over the whole recording; see the script).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sonwick::testing {

inline constexpr std::size_t liteFrameSamples = 1280;  // one encoder frame, 80 ms
inline constexpr double liteToneFrequencies[] = {500.0, 1000.0, 1500.0, 2000.0};
enum LiteTone { good, mor, ning, day };

inline std::filesystem::path liteToneRoot() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "transcribe-lite-tone";
}
inline std::filesystem::path liteToneFolder() { return liteToneRoot() / "nemotron-3.5-transcribe-lite"; }

struct LiteToneSpan {
  LiteTone tone;
  std::size_t firstFrame;
  std::size_t frames = 3;
};

// `totalFrames` encoder frames of noise (amplitude 0.01) with the tones at amplitude 0.3, each
// faded in and out over 5 ms.
inline std::vector<float> liteToneAudio(const std::vector<LiteToneSpan>& tones, std::size_t totalFrames) {
  std::vector<float> audio(totalFrames * liteFrameSamples);
  std::uint32_t state = 12345;
  for (auto& sample : audio) {
    state = state * 1664525u + 1013904223u;
    sample = 0.01f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
  }
  constexpr std::size_t ramp = 80;
  for (const auto& t : tones) {
    const std::size_t begin = t.firstFrame * liteFrameSamples;
    const std::size_t end = std::min(audio.size(), begin + t.frames * liteFrameSamples);
    for (std::size_t i = begin; i < end; ++i) {
      const std::size_t edge = std::min(i - begin, end - 1 - i);
      const double fade = edge < ramp ? 0.5 - 0.5 * std::cos(M_PI * (double(edge) + 0.5) / ramp) : 1.0;
      audio[i] += static_cast<float>(0.3 * fade * std::sin(2 * M_PI * liteToneFrequencies[t.tone] * double(i) / 16000.0));
    }
  }
  return audio;
}

// "good morning day" spoken again and again: one tone every `spacing` frames, 3 frames long,
// from frame 5 on.
inline std::vector<LiteToneSpan> liteToneCycle(std::size_t totalFrames, std::size_t spacing = 6) {
  std::vector<LiteToneSpan> tones;
  for (std::size_t i = 0, frame = 5; frame + 3 <= totalFrames; ++i, frame += spacing) {
    tones.push_back({static_cast<LiteTone>(i % 4), frame, 3});
  }
  return tones;
}

}  // namespace sonwick::testing
