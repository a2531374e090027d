#pragma once
// Test support: the Kokoro tone repository (tools/make_kokoro_tone_models.py), files and voices
// written for a test, reading its tones back, and the error a call must throw.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick::kokorotest {

inline constexpr const char* kRepo = "Tarnvale/kokoro-82m-coreml";
inline const std::filesystem::path kFixtures = KOKORO_FIXTURES;
// Samples per predicted duration frame at 24 kHz.
inline constexpr int kFrame = 600;

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A voice pack's bytes: every value 0.25 but the first.
inline std::string voiceBytes(float first = 0.5F) {
  std::vector<float> values(KokoroAneVoicePack::valueCount, 0.25F);
  values[0] = first;
  return KokoroAneVoicePack(values).binaryData();
}

// The power of `hz` in 24 kHz samples.
inline double goertzel(std::span<const float> samples, double hz) {
  const double w = 2 * std::numbers::pi * hz / 24000;
  double s1 = 0, s2 = 0;
  for (const float x : samples) {
    const double s0 = x + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

// Whether `hz` is the strongest of it and its neighbours 40 Hz off.
inline bool toneAt(std::span<const float> samples, double hz) {
  const double at = goertzel(samples, hz);
  return at > 4 * goertzel(samples, hz - 40) && at > 4 * goertzel(samples, hz + 40);
}

template <class Action>
void expectKokoroError(KokoroAneError::Kind kind, const std::string& message, Action action) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.kind(), kind) << error.what();
    EXPECT_EQ(error.message(), message);
  }
}

}  // namespace sonwick::kokorotest
