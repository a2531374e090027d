#pragma once
// Test support: audio for the tone models of tools/make_offline_tone_models.py. Their
// preprocessor hears six tones in frames of 960 samples (60 ms); a tone filling a frame reads as
// that tone's piece.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace sonwick::testing {

inline constexpr std::size_t toneFrameSamples = 960;
inline constexpr double toneFrequencies[] = {500.0, 750.0, 1000.0, 1250.0, 1500.0, 1750.0};

inline std::filesystem::path offlineToneFolder(const char* repository) {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "offline-tone" / repository;
}

// One tone sounded in a run of whole frames.
struct FrameTone {
  int tone;
  std::size_t startFrame;
  std::size_t frames = 2;
};

// `totalFrames` frames of silence with the tones at amplitude 0.3 (Canary's tone models hear
// frames of 1280 samples).
inline std::vector<float> toneFrames(const std::vector<FrameTone>& tones, std::size_t totalFrames,
                                     std::size_t frameSamples = toneFrameSamples) {
  std::vector<float> audio(totalFrames * frameSamples, 0.0f);
  for (const auto& t : tones) {
    const std::size_t begin = t.startFrame * frameSamples;
    const std::size_t end = std::min(audio.size(), begin + t.frames * frameSamples);
    for (std::size_t i = begin; i < end; ++i) {
      audio[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * toneFrequencies[t.tone] * double(i) / 16000.0));
    }
  }
  return audio;
}

// The tones in turn, each `on` frames then `off` frames of silence, over `totalFrames` frames.
inline std::vector<FrameTone> toneSequence(const std::vector<int>& cycle, std::size_t totalFrames, std::size_t on,
                                           std::size_t off) {
  std::vector<FrameTone> tones;
  for (std::size_t frame = off, i = 0; frame + on <= totalFrames; frame += on + off, ++i) {
    tones.push_back({cycle[i % cycle.size()], frame, on});
  }
  return tones;
}

}  // namespace sonwick::testing
