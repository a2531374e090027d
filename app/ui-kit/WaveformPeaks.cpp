#include "app/ui-kit/WaveformPeaks.h"

#include <algorithm>
#include <cmath>

namespace quillory {

std::vector<float> barPeaks(const std::vector<float>& raw, int count) {
  if (raw.empty() || count <= 0) return {};
  const std::size_t n = raw.size();
  std::vector<float> bars(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const std::size_t start = i * n / std::size_t(count);
    const std::size_t end = std::min(std::max((i + 1) * n / std::size_t(count), start + 1), n);
    bars[i] = *std::max_element(raw.begin() + std::ptrdiff_t(start), raw.begin() + std::ptrdiff_t(end));
  }
  float m = *std::max_element(bars.begin(), bars.end());
  if (m < 0.0001f) m = 0.0001f;
  for (float& v : bars) {
    v = std::sqrt(v / m);
    if (v <= 0.08f) v = 0.08f;
  }
  return bars;
}

double waveformBarHeight(const std::vector<float>& peaks, int index) {
  const float peak = index >= 0 && std::size_t(index) < peaks.size() ? peaks[std::size_t(index)] : 0.12f;
  return double(peak) * 28 + 3;
}

}  // namespace quillory
