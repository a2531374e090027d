#pragma once
// Test support: the tone model set of tools/make_parakeet_tone_models.py. Each tone is one token
// with a known duration class and probability; a "word" is a tone filling whole encoder frames.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace sonwick::testing {

// Pieces: "▁hello", "▁wor", "ld", "." and "▁again".
struct Tone {
  double frequency;
  int token;
  int durationFrames;
  float probability;
};

inline const std::vector<Tone>& tones() {
  static const std::vector<Tone> table{{440.0, 1001, 2, 0.96f},
                                       {700.0, 1002, 3, 0.90f},
                                       {1100.0, 1003, 2, 0.85f},
                                       {1800.0, 7883, 1, 0.99f},
                                       {2900.0, 1005, 4, 0.80f}};
  return table;
}
enum ToneWord { hello = 0, wor = 1, ld = 2, period = 3, again = 4 };

inline std::filesystem::path toneModelFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "parakeet-tone" / "parakeet-tdt-0.6b-v3";
}

struct SpokenTone {
  ToneWord word;
  int startFrame;  // encoder frames of 1,280 samples
  int frames;
};

// 16 kHz samples of the tones at amplitude 0.3, silence elsewhere.
inline std::vector<float> speak(const std::vector<SpokenTone>& words, std::size_t totalSamples) {
  std::vector<float> samples(totalSamples, 0.0f);
  for (const auto& w : words) {
    const double f = tones()[w.word].frequency;
    const std::size_t begin = static_cast<std::size_t>(w.startFrame) * 1280;
    const std::size_t end = std::min(totalSamples, begin + static_cast<std::size_t>(w.frames) * 1280);
    for (std::size_t i = begin; i < end; ++i) {
      samples[i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * f * static_cast<double>(i - begin) / 16000.0));
    }
  }
  return samples;
}

// "hello world" from 0.16 s (three tones back to back), silence, "again" at 5.12 s, silence to 7 s.
inline std::vector<float> helloWorldAgain() {
  return speak({{hello, 2, 4}, {wor, 6, 4}, {ld, 10, 3}, {again, 64, 4}}, 112000);
}

}  // namespace sonwick::testing
