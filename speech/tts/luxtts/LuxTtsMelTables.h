#pragma once
// The two fixed tables of the LuxTTS prompt analysis: the periodic Hann window and the HTK-scale
// triangular mel filterbank (no area normalisation), and the process's one shared pair of them.
#include <vector>

namespace sonwick {

std::vector<float> luxTtsHannWindow(int length);
// nMels x (nFFT / 2 + 1) weights, band-major.
std::vector<float> luxTtsMelFilterbank(int nFFT, int nMels, int sampleRate);

struct LuxTtsMelTables {
  std::vector<float> window;      // 1024 values
  std::vector<float> filterbank;  // 100 x 513 values
  // Per band, the first and one past the last bin with a weight above 0.
  std::vector<std::pair<int, int>> bandBins;
  // Built once, on first use, from any thread.
  static const LuxTtsMelTables& shared();
};

}  // namespace sonwick
