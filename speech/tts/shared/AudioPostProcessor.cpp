/*
 * Recursive filters that overwrite the samples as they go, each keeping its state in local
 * variables. A signal filtered in separate pieces thus restarts the state at every piece. The
 * chain runs high-pass, optional shelf, then optional low-pass on the same buffer.
 */
#include "speech/tts/shared/AudioPostProcessor.h"

#include <cmath>

namespace sonwick::AudioPostProcessor {

namespace {
constexpr float twoPi = 6.283185f;
}

void removeRumble(std::vector<float>& x, float sampleRate, float cutoffHz) {
  if (x.size() < 2) return;
  const float rc = 1.0f / (cutoffHz * twoPi);
  const float dt = 1.0f / sampleRate;
  const float a = rc / (rc + dt);
  float previousInput = x[0];
  // The first sample only seeds the state and is left as it is: a constant 0.5 becomes 0.5, 0, 0,
  // 0.
  float previousOutput = 0.0f;
  for (std::size_t i = 1; i < x.size(); ++i) {
    const float y = a * (previousOutput + x[i] - previousInput);
    // Saved before the overwrite, because the next step needs the unfiltered input.
    previousInput = x[i];
    x[i] = y;
    previousOutput = y;
  }
}

void smoothHighFrequencies(std::vector<float>& x, float sampleRate, float cutoffHz) {
  if (x.size() < 2) return;
  const float rc = 1.0f / (cutoffHz * twoPi);
  const float dt = 1.0f / sampleRate;
  // At 24000 Hz and a 10000 Hz cutoff this is about 0.72, the share of the new sample in each
  // output.
  const float a = dt / (rc + dt);
  float previous = x[0];
  for (std::size_t i = 1; i < x.size(); ++i) {
    x[i] = previous * (1.0f - a) + x[i] * a;
    previous = x[i];
  }
}

void deEss(std::vector<float>& x, float sampleRate, float cutoffHz, float reductionDb) {
  if (x.size() < 3) return;
  // Divided by 40, not 20, because the shelf applies A twice at the top of the band: -12 dB gives
  // A of about 0.501 and a top gain of about 0.251.
  const float A = std::pow(10.0f, reductionDb / 40.0f);
  const float w = cutoffHz * twoPi / sampleRate;
  const float c = std::cos(w);
  const float s = std::sin(w);
  const float alpha = s / 1.414f;
  const float k = 2.0f * std::sqrt(A) * alpha;
  float b0 = A * ((A + 1) + (A - 1) * c + k);
  float b1 = -2 * A * ((A - 1) + (A + 1) * c);
  float b2 = A * ((A + 1) + (A - 1) * c - k);
  const float a0 = (A + 1) - (A - 1) * c + k;
  float a1 = 2 * ((A - 1) - (A + 1) * c);
  float a2 = (A + 1) - (A - 1) * c - k;
  // Scaling by a0 makes the leading feedback coefficient 1, so the loop needs no division.
  b0 /= a0;
  b1 /= a0;
  b2 /= a0;
  a1 /= a0;
  a2 /= a0;
  float z1 = 0.0f;
  float z2 = 0.0f;
  for (float& sample : x) {
    const float in = sample;
    const float y = b0 * in + z1;
    // z1 takes the old z2, so it must be updated first.
    z1 = b1 * in - a1 * y + z2;
    z2 = b2 * in - a2 * y;
    sample = y;
  }
}

void applyTtsPostProcessing(std::vector<float>& samples, float sampleRate, float deEssAmount, bool smoothing) {
  removeRumble(samples, sampleRate, 80.0f);
  if (deEssAmount < 0) deEss(samples, sampleRate, 6000.0f, deEssAmount);
  if (smoothing) smoothHighFrequencies(samples, sampleRate, 10000.0f);
}

}  // namespace sonwick::AudioPostProcessor
