#pragma once
// Test support: audio for the Cohere tone models of tools/make_cohere_tone_models.py. A quiet bed
// of all six tones runs throughout; each burst raises one tone for a while (with 10 ms ramps),
// and each burst's onset reads as that tone's piece. Every tone repeats after 160 samples, so
// the bed is the same in every frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sonwick::testing {

inline constexpr double cohereToneFrequencies[] = {500.0, 1500.0, 2500.0, 3500.0, 4500.0, 5500.0};
// The piece ids the tones read as: "▁good", "▁mor", "ning" and the three bytes of "€".
inline constexpr std::int64_t cohereToneTokens[] = {20, 21, 22, 23, 24, 25};

inline std::filesystem::path cohereToneFolder() { return std::filesystem::path(COHERE_FIXTURES) / "cohere-tone"; }

struct ToneBurst {
  int tone;
  double startSeconds;
  double seconds = 0.2;
};

inline std::vector<float> cohereToneAudio(const std::vector<ToneBurst>& bursts, double totalSeconds) {
  constexpr std::int64_t period = 160, ramp = 160;
  const auto n = static_cast<std::int64_t>(std::llround(totalSeconds * 16000));
  auto tone = [](int k, std::int64_t i) {
    return std::sin(2 * M_PI * cohereToneFrequencies[k] * static_cast<double>(i % period) / 16000.0);
  };
  std::vector<double> bed(period, 0.0);
  for (std::int64_t i = 0; i < period; ++i) {
    for (int k = 0; k < 6; ++k) bed[i] += 0.05 * tone(k, i);
  }
  std::vector<double> audio(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) audio[i] = bed[i % period];
  for (const auto& b : bursts) {
    const auto begin = static_cast<std::int64_t>(std::llround(b.startSeconds * 16000));
    const auto length = static_cast<std::int64_t>(std::llround(b.seconds * 16000));
    for (std::int64_t j = 0; j < length && begin + j < n; ++j) {
      const std::int64_t edge = std::min(j, length - 1 - j);
      const double envelope = edge >= ramp ? 1.0 : 0.5 * (1 - std::cos(M_PI * static_cast<double>(edge) / ramp));
      audio[begin + j] += 0.3 * envelope * tone(b.tone, begin + j);
    }
  }
  return {audio.begin(), audio.end()};
}

// The tokens the bursts read as, in order.
inline std::vector<std::int64_t> cohereToneTokenIds(const std::vector<ToneBurst>& bursts) {
  std::vector<std::int64_t> ids;
  for (const auto& b : bursts) ids.push_back(cohereToneTokens[b.tone]);
  return ids;
}

}  // namespace sonwick::testing
