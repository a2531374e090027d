#pragma once
// The reference clip (mono, 24 kHz) to the normalised log-mel spectrogram of the StyleTTS2 style
// encoder: a periodic Hann window centred in each DFT frame, reflection padding, power spectrum,
// triangular HTK-mel bands laid out for the filter bank's own sample rate (16 kHz for the engine,
// whatever the audio's), then (ln(e + eps) - mean) / std. Immutable after construction;
// `compute` may run on several threads at once.
#include <memory>
#include <utility>
#include <span>
#include <vector>

namespace sonwick {

class StyleTTS2MelExtractor {
 public:
  StyleTTS2MelExtractor(int nFFT, int winLength, int hopLength, int nMels, int filterSampleRate, float mean, float std,
                        float logEpsilon);
  // With the engine's constants.
  StyleTTS2MelExtractor();
  ~StyleTTS2MelExtractor();
  StyleTTS2MelExtractor(const StyleTTS2MelExtractor&) = delete;
  StyleTTS2MelExtractor& operator=(const StyleTTS2MelExtractor&) = delete;

  struct Spectrogram {
    std::vector<float> mel;  // nMels rows by frames, band-major
    int frames = 0;
  };
  // 1 + (n + 2 * (nFFT / 2) - nFFT) / hop frames.
  Spectrogram compute(std::span<const float> audio) const;

  const std::vector<float>& window() const { return window_; }
  const std::vector<float>& filterbank() const { return filterbank_; }  // nMels by nFFT / 2 + 1
  int nFreqBins() const { return nFreqBins_; }

 private:
  struct Plan;
  int nFFT_;
  int winLength_;
  int hopLength_;
  int nMels_;
  float mean_;
  float std_;
  float logEps_;
  int nFreqBins_;
  std::vector<float> window_;
  std::vector<float> filterbank_;
  std::vector<std::pair<int, int>> bandBins_;  // the bins [first, last) where a band's weights are not 0
  std::unique_ptr<Plan> plan_;
};

}  // namespace sonwick
