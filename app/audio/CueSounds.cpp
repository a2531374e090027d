/*
 * Computes the start and stop cues as mono 48 kHz samples, so no sound files are needed, and hands
 * them to the output.
 */
#include "app/audio/CueSounds.h"

#include <cmath>

namespace quillory {

namespace {

// A sine sweep with a quick attack and a smooth release, so that it does not click.
audio::DecodedAudio tone(double fromHz, double toHz, double seconds, float amplitude) {
  const int rate = 48000;
  audio::DecodedAudio sound{rate, 1, {}};
  std::size_t count = static_cast<std::size_t>(rate * seconds);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = double(i) / double(count);
    double hz = fromHz + (toHz - fromHz) * t;
    // Summing the phase step by step keeps the wave continuous while its frequency changes.
    phase += 2 * M_PI * hz / rate;
    // The attack is complete at t = 0.05, 4 ms into the 80 ms start cue; the squared term ends
    // near zero.
    double envelope = std::min(1.0, t * 20) * std::pow(1 - t, 2);
    sound.samples.push_back(static_cast<float>(amplitude * envelope * std::sin(phase)));
  }
  return sound;
}

}  // namespace

audio::DecodedAudio CueSounds::makeStartCue() { return tone(880, 1320, 0.08, 0.35f); }
audio::DecodedAudio CueSounds::makeStopCue() { return tone(660, 440, 0.14, 0.35f); }

void CueSounds::playStart() {
  if (!startCue_) startCue_ = makeStartCue();
  output_.playSound(*startCue_);
}

void CueSounds::playStop() {
  if (!stopCue_) stopCue_ = makeStopCue();
  output_.playSound(*stopCue_);
}

}  // namespace quillory
