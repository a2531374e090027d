#pragma once
// PocketTTS's de-essing written out from its float32 coefficients at 24 kHz: the 80 Hz one-pole
// high-pass, then the -3 dB high shelf at 6 kHz in transposed direct form II, so a test can hold
// an engine's de-essed samples to them.
#include <vector>

namespace sonwick::pockettts_test {

inline std::vector<float> deEssed(std::vector<float> x) {
  if (x.size() >= 2) {
    constexpr float a = 0.9794857f;
    float previousIn = x[0], previousOut = 0;  // the first sample is kept; y starts from 0
    for (std::size_t n = 1; n < x.size(); ++n) {
      const float in = x[n];
      x[n] = a * (previousOut + in - previousIn);
      previousIn = in;
      previousOut = x[n];
    }
  }
  if (x.size() >= 3) {
    constexpr float b0 = 0.84139514f, b1 = 0.085031606f, b2 = 0.14581876f, a1 = -0.10106043f, a2 = 0.17330593f;
    float z1 = 0, z2 = 0;
    for (float& sample : x) {
      const float in = sample;
      sample = b0 * in + z1;
      z1 = b1 * in - a1 * sample + z2;
      z2 = b2 * in - a2 * sample;
    }
  }
  return x;
}

}  // namespace sonwick::pockettts_test
