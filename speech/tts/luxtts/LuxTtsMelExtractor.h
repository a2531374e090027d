#pragma once
// The log-mel spectrogram of a LuxTTS prompt: 24 kHz mono, 1024-point frames every 256 samples
// centred on multiples of the hop with reflected padding, magnitude spectra through 100 mel
// bands, natural logarithm over a floor of 1e-7. One instance per caller; the tables are shared.
#include <memory>
#include <span>
#include <vector>

namespace sonwick {

class LuxTtsMelExtractor {
 public:
  LuxTtsMelExtractor();
  ~LuxTtsMelExtractor();
  LuxTtsMelExtractor(const LuxTtsMelExtractor&) = delete;
  LuxTtsMelExtractor& operator=(const LuxTtsMelExtractor&) = delete;

  // (sampleCount + 128) / 256: the frames `extract` gives for that many samples.
  static int frameCount(long long sampleCount);
  // frameCount(audio.size()) frames of 100 values; none below 128 samples.
  std::vector<std::vector<float>> extract(std::span<const float> audio) const;

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

}  // namespace sonwick
