#pragma once
// The excitation of the v3 pipeline's fast vocoder, computed on the CPU from the F0 curve (300
// samples per F0 value at 24 kHz): nine sine harmonics with a constant noise term, merged by
// learned weights and a tanh; and its short-time spectrum (20-point frames, hop 5, 11 bins as
// magnitudes then phases) over two learned 11 x 20 bases, which the source-generator model takes
// as "har". The constants come from "native-source.json" of the fast model folder.
//
// Threading: immutable; calls may run at the same time.
#include <filesystem>
#include <span>
#include <vector>

namespace sonwick {

class KokoroAneV3NativeSource {
 public:
  struct Parameters {
    std::vector<float> linearWeights;  // 9: harmonic 1 ... 9
    float linearBias;
    std::vector<float> realBasis;  // 11 x 20, row-major
    std::vector<float> imagBasis;  // 11 x 20, row-major
  };

  static constexpr int samplesPerFrame = 300;
  static constexpr int maxFrames = 4000;
  static constexpr int bins = 11;
  static constexpr int taps = 20;
  static constexpr int hop = 5;

  // invalidInput("Invalid native source parameters") for wrong counts or a non-finite value.
  explicit KokoroAneV3NativeSource(Parameters parameters);
  // File and JSON errors as they come; then the checks above.
  static KokoroAneV3NativeSource load(const std::filesystem::path& file);

  const Parameters& parameters() const { return parameters_; }

  // 300 x n samples; invalidInput("Expected 1...4000 finite F0 frames").
  std::vector<float> harmonicSource(std::span<const float> f0) const;
  // 22 rows of N / 5 + 1 frames; invalidInput("Expected finite nonempty waveform").
  std::vector<float> harmonicSpectrum(std::span<const float> waveform) const;

 private:
  Parameters parameters_;
};

}  // namespace sonwick
