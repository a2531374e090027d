/*
 * Computes the Hann window and the triangular mel filterbank, and keeps one immutable set of both
 * for the process. The shared set also records which bins of each band carry weight, so that users
 * can skip the zeros.
 */
#include "speech/tts/luxtts/LuxTtsMelTables.h"

#include <cmath>

#include "speech/tts/luxtts/LuxTtsConstants.h"

namespace sonwick {

std::vector<float> luxTtsHannWindow(int length) {
  std::vector<float> window(static_cast<std::size_t>(std::max(length, 0)));
  for (int i = 0; i < length; ++i) {
    // Dividing by length rather than length - 1 makes the window periodic, with its peak of 1 at
    // length / 2.
    window[static_cast<std::size_t>(i)] =
        (1.0F - std::cos(static_cast<float>(i) * 6.2831855F / static_cast<float>(length))) * 0.5F;
  }
  return window;
}

std::vector<float> luxTtsMelFilterbank(int nFFT, int nMels, int sampleRate) {
  const double nyquist = sampleRate * 0.5;
  const double melMax = 2595.0 * std::log10(nyquist / 700.0 + 1.0);
  std::vector<double> edges(static_cast<std::size_t>(nMels + 2));
  // The edges are evenly spaced in mel, not in Hz. Band b rises from edge b to its peak at b + 1
  // and falls to b + 2, so neighbours overlap.
  for (int k = 0; k < nMels + 2; ++k) {
    const double mel = k * melMax / (nMels + 1);
    edges[static_cast<std::size_t>(k)] = 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
  }
  const int half = nFFT / 2;
  std::vector<float> weights(static_cast<std::size_t>(nMels) * static_cast<std::size_t>(half + 1), 0.0F);
  for (int b = 0; b < nMels; ++b) {
    const double low = edges[static_cast<std::size_t>(b)], centre = edges[static_cast<std::size_t>(b) + 1],
                 high = edges[static_cast<std::size_t>(b) + 2];
    for (int j = 0; j <= half; ++j) {
      const double f = j * nyquist / half;
      // The lower of the rising and falling slopes forms the triangle, peaking at 1; it is
      // negative outside the band, where the stored zero stays.
      const double weight = std::min((f - low) / (centre - low), (high - f) / (high - centre));
      if (weight >= 0) weights[static_cast<std::size_t>(b * (half + 1) + j)] = static_cast<float>(weight);
    }
  }
  return weights;
}

const LuxTtsMelTables& LuxTtsMelTables::shared() {
  // A local static is initialised once even when threads race to the first call.
  static const LuxTtsMelTables tables = [] {
    namespace c = LuxTtsConstants;
    LuxTtsMelTables built{luxTtsHannWindow(c::nFFT), luxTtsMelFilterbank(c::nFFT, c::nMels, c::melSampleRate), {}};
    const int bins = c::nFFT / 2 + 1;
    for (int b = 0; b < c::nMels; ++b) {
      int first = bins, last = 0;
      for (int j = 0; j < bins; ++j) {
        if (built.filterbank[static_cast<std::size_t>(b * bins + j)] > 0) {
          first = std::min(first, j);
          last = j + 1;
        }
      }
      // The range is half-open: band 0 with only bin 1 gives {1, 2}. A band without weight would
      // give the empty {0, 0}.
      built.bandBins.emplace_back(std::min(first, last), last);
    }
    return built;
  }();
  return tables;
}

}  // namespace sonwick
