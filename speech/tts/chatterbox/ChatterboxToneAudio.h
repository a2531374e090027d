#pragma once
// What the Chatterbox tone vocoders render (tools/make_chatterbox_tone_models.py): 960 samples per
// speech token of 0.5 sin(2 pi 10 token t / 24000 + phase), in the phase the request's generator
// gives, after the engines' silent first frame and half-cosine fade-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxRandom.h"

namespace sonwick::chatterboxtest {

inline constexpr int promptTokens = 3;  // the tone voices'
inline constexpr float piF = 3.1415925F;

// What the tone vocoder renders for `tokens`, in the phase the request's generator gives: its
// draws go one per selected token (`steps`), two per flow noise value, then the phases.
inline std::vector<float> expectedSpeech(const std::vector<int>& tokens, int steps, std::uint64_t seed) {
  ChatterboxRandom random(seed);
  for (int i = 0; i < steps; ++i) random.nextUniform();
  const int n = promptTokens + static_cast<int>(tokens.size());
  for (int i = 0; i < 80 * 2 * n; ++i) random.nextGaussian();
  const auto u = static_cast<float>(random.nextUniform());
  const float phase = (u + u) * piF - piF;
  std::vector<float> samples(tokens.size() * 960);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5F * std::sin(static_cast<float>(2 * M_PI * 10 / 24000) * static_cast<float>(tokens[i / 960]) *
                                     static_cast<float>(i) + phase);
  }
  return samples;
}

inline void expectSpeech(const std::vector<float>& samples, const std::vector<int>& tokens, int steps, std::uint64_t seed) {
  const auto expected = expectedSpeech(tokens, steps, seed);
  ASSERT_EQ(samples.size(), expected.size());
  for (std::size_t i = 0; i < 480; ++i) ASSERT_EQ(samples[i], 0.0F) << i;
  for (std::size_t i = 480; i < samples.size(); ++i) {
    const float w = i < 960 ? (std::cos(static_cast<float>(i - 480) * piF / -479.0F + piF) + 1.0F) * 0.5F : 1.0F;
    ASSERT_NEAR(samples[i], expected[i] * w, 0.006F) << "sample " << i;
  }
}

}  // namespace sonwick::chatterboxtest
