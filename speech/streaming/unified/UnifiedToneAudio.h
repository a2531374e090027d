#pragma once
// Test support: the unified tone model set of tools/make_streaming_tone_models.py. Each tone is
// one token; the audio carries a little deterministic noise, as the models expect.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "speech/audio/AudioPcmBuffer.h"

namespace sonwick::testing {

struct UnifiedTone {
  double frequency;
  int token;
  std::string piece;
  float probability;
};

// Pieces "▁one", "▁two", "▁three", "▁fo", "ur", "." and "▁neil" (written where the CTC tone
// models hear the term "Neill").
inline const std::vector<UnifiedTone>& unifiedTones() {
  static const std::vector<UnifiedTone> table{{500.0, 101, "\u2581one", 0.95f},  {1600.0, 102, "\u2581two", 0.90f},
                                              {2700.0, 103, "\u2581three", 0.85f}, {3800.0, 104, "\u2581fo", 0.80f},
                                              {5000.0, 105, "ur", 0.75f},        {6300.0, 106, ".", 0.99f},
                                              {7400.0, 107, "\u2581neil", 0.70f}};
  return table;
}
enum UnifiedWord { one = 0, two = 1, three = 2, fo = 3, ur = 4, fullStop = 5, neil = 6 };

inline std::filesystem::path unifiedToneFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "streaming-tone" / "parakeet-unified-en-0.6b";
}

struct SpokenWord {
  UnifiedWord word;
  int startFrame;  // encoder frames of 1,280 samples
  int frames = 5;
};

// Adds a tone at amplitude 0.3 with 5 ms ramps over whole encoder frames of 1,280 samples.
inline void addTone(std::vector<float>& samples, double frequency, int startFrame, int frames) {
  constexpr std::size_t ramp = 80;
  const std::size_t begin = static_cast<std::size_t>(startFrame) * 1280;
  const std::size_t length = static_cast<std::size_t>(frames) * 1280;
  for (std::size_t i = 0; i < length && begin + i < samples.size(); ++i) {
    const std::size_t edge = std::min(i, length - 1 - i);
    const double gain = edge >= ramp ? 1.0 : 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(edge) / ramp);
    samples[begin + i] += static_cast<float>(0.3 * gain * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / 16000.0));
  }
}

// 16 kHz samples: noise at amplitude 0.01 everywhere, the words' tones over it.
inline std::vector<float> speakUnified(const std::vector<SpokenWord>& words, std::size_t totalSamples) {
  std::vector<float> samples(totalSamples);
  std::uint32_t state = 0x2545F491u;
  for (auto& s : samples) {
    state = state * 1664525u + 1013904223u;
    s = 0.01f * (static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f);
  }
  for (const auto& w : words) addTone(samples, unifiedTones()[w.word].frequency, w.startFrame, w.frames);
  return samples;
}

// A 16 kHz mono float buffer holding `samples`.
inline AudioPcmBuffer pcmBuffer(const float* samples, std::size_t count) {
  AudioPcmBuffer pcm(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(count));
  pcm.setFrameLength(static_cast<std::int64_t>(count));
  for (std::size_t i = 0; i < count; ++i) pcm.setSample(static_cast<std::int64_t>(i), 0, samples[i]);
  return pcm;
}

}  // namespace sonwick::testing
