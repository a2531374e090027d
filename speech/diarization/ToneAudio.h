#pragma once
// Test audio for the tone diarization models (tools/make_diarization_tone_models.py): every
// speaker is a tone, and a script of turns says who speaks when.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "speech/diarization/DiarizationDER.h"

namespace sonwick::tonetest {

inline constexpr double toneFrequencies[] = {500.0, 1200.0, 2300.0};

struct Turn {
  int speaker;  // index into toneFrequencies
  double start, end;
};

// Speaker s of the turns is a tone of frequencies[s].
inline std::vector<float> renderTones(const std::vector<Turn>& turns, double seconds, std::span<const double> frequencies,
                                      float amplitude = 0.3f) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 16000), 0.0f);
  for (const auto& turn : turns) {
    const auto from = static_cast<std::size_t>(turn.start * 16000);
    const auto to = std::min(samples.size(), static_cast<std::size_t>(turn.end * 16000));
    for (std::size_t i = from; i < to; ++i) {
      samples[i] += amplitude * static_cast<float>(std::sin(2 * M_PI * frequencies[turn.speaker] * i / 16000.0));
    }
  }
  return samples;
}

inline std::vector<float> render(const std::vector<Turn>& turns, double seconds, float amplitude = 0.3f) {
  return renderTones(turns, seconds, toneFrequencies, amplitude);
}

// The Sortformer tone model's speakers: tones at the centres of mel bands 12, 37, 71 and 104.
inline constexpr double sortformerTones[] = {303.9759, 888.5449, 2023.7215, 4484.8420};

inline std::vector<float> sortformerToneAudio(const std::vector<Turn>& turns, double seconds) {
  return renderTones(turns, seconds, sortformerTones);
}

inline std::vector<DERSpeakerSegment> reference(const std::vector<Turn>& turns) {
  std::vector<DERSpeakerSegment> out;
  for (const auto& t : turns) out.push_back({"tone" + std::to_string(t.speaker), t.start, t.end});
  return out;
}

}  // namespace sonwick::tonetest
