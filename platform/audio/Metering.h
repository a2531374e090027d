#pragma once
// Input levels for display and silence detection.
#include <cstddef>
#include <cstdint>

namespace quillory::audio {

// Average power of float samples in dB relative to full scale: 20 log10(RMS), from -160 (also for
// no samples) up to 0.
float averagePowerDb(const float* samples, std::size_t count);

// The level shown for a compressed take: 10^(power / 35), kept within 0.03 and 1, so -35 dB
// gives 0.1, 0 dB or more gives 1 and silence still shows 0.03.
float meterLevel(float powerDb);

// The level of one live chunk of 16-bit samples: 4 times the RMS (samples divided by 32768), at
// most 1; 0 for an empty chunk.
float chunkLevel(const std::int16_t* samples, std::size_t count);

// Running sum of squares between two meter readings.
class PowerMeter {
 public:
  void add(const float* samples, std::size_t count);
  // Average power since the last call, in dB; -160 when nothing arrived.
  float takeAveragePowerDb();

 private:
  double sumSquares_ = 0;
  std::size_t count_ = 0;
};

}  // namespace quillory::audio
