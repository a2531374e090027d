#pragma once
// The Cohere encoder's front end: pre-emphasis, zero-padded centred frames, a windowed real FFT
// (FFTW), magnitudes raised to a power, a Slaney mel filter bank, ln(x + guard) and per-band
// mean and variance normalisation over the frames that hold audio. `padOrTruncate` fits the
// features to the encoder's fixed width.
//
// Immutable after construction; `compute` allocates its buffers per call, so any number of
// threads may compute on one instance at once.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace sonwick {

class CohereMelSpectrogram {
 public:
  // Every field is given by the caller; `forModel()` holds the values the Cohere encoder takes.
  struct Config {
    std::int64_t sampleRate;
    std::int64_t winLength;
    std::int64_t hopLength;  // positive
    std::int64_t nMels;
    float fMin;
    float fMax;
    float preemph;  // 0: no pre-emphasis
    float magPower;  // 2: power spectrum
    float logZeroGuard;
    float cmvnEpsilon;
  };
  // 16 kHz, a 400-sample window in a 512-point FFT, hop 160, 128 bands over 0 ... 8000 Hz,
  // pre-emphasis 0.97, power spectrum, guard 2^-24, epsilon 1e-5.
  static Config forModel();

  // `nMels` rows of frame values; the frames from `validFrames` on are 0.
  struct Output {
    std::vector<std::vector<float>> mel;
    std::int64_t validFrames = 0;
  };

  // Throws std::invalid_argument for a hop below 1, a negative window or band count, and
  // std::runtime_error "FFT setup failed for n=<size>" when no plan can be made.
  explicit CohereMelSpectrogram(Config config);
  ~CohereMelSpectrogram();
  CohereMelSpectrogram(const CohereMelSpectrogram&) = delete;
  CohereMelSpectrogram& operator=(const CohereMelSpectrogram&) = delete;

  const Config& config() const { return config_; }
  std::int64_t nFFT() const { return nFFT_; }
  const std::vector<float>& paddedWindow() const { return paddedWindow_; }
  const std::vector<std::vector<float>>& melFilter() const { return melFilter_; }

  Output compute(std::span<const float> audio) const;
  // max(count, 0) / hop: the valid frames `compute` reports for that many samples.
  std::int64_t validFrameCount(std::int64_t samples) const;

  // The rows cut or zero-padded to `fixedFrames` columns (the first row's length decides), and
  // min(fixedFrames, validFrames) valid frames (0 without rows).
  static std::pair<std::vector<std::vector<float>>, std::int64_t> padOrTruncate(std::vector<std::vector<float>> mel,
                                                                                std::int64_t validFrames,
                                                                                std::int64_t fixedFrames);

 private:
  struct Plan;
  Config config_;
  std::int64_t nFFT_ = 1;
  std::vector<float> paddedWindow_;
  std::vector<std::vector<float>> melFilter_;
  std::vector<std::int64_t> bandFirst_, bandEnd_;  // the non-zero bins of each band
  std::unique_ptr<Plan> plan_;
};

}  // namespace sonwick
