#pragma once
// The audio consumed while an end-of-utterance candidate was pending, kept so that a re-arm can
// replay it into fresh model state: one piece per processed chunk, capped in samples by dropping
// whole pieces, oldest first (the tail may end below the cap).
#include <cstddef>
#include <span>
#include <vector>

namespace sonwick {

struct EouReplayTail {
  static constexpr std::size_t defaultMaxSamples = 480000;  // 30 s

  std::vector<float> samples;
  std::vector<std::size_t> shiftLengths;  // size of each piece, in order
  std::size_t maxSamples = defaultMaxSamples;

  void append(std::span<const float> slice);
  void clear() {
    samples.clear();
    shiftLengths.clear();
  }
  bool operator==(const EouReplayTail&) const = default;
};

}  // namespace sonwick
