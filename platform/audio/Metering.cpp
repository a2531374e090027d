/*
 * Turns samples into levels by way of their mean square. averagePowerDb() and chunkLevel() measure
 * one block, while PowerMeter gathers blocks until a reading, and both decibel paths share one
 * conversion.
 */
#include "platform/audio/Metering.h"

#include <algorithm>
#include <cmath>

namespace quillory::audio {

namespace {
float powerFromMeanSquare(double meanSquare) {
  // The logarithm of 0 is minus infinity, so silence gets the floor directly. A mean square of
  // 0.01 gives -20 dB.
  if (meanSquare <= 0) return -160.0f;
  double db = 10.0 * std::log10(meanSquare);
  return static_cast<float>(std::clamp(db, -160.0, 0.0));
}
}  // namespace

float averagePowerDb(const float* samples, std::size_t count) {
  if (count == 0) return -160.0f;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  return powerFromMeanSquare(sum / double(count));
}

float meterLevel(float powerDb) {
  float level = std::pow(10.0f, powerDb / 35.0f);
  return std::clamp(level, 0.03f, 1.0f);
}

float chunkLevel(const std::int16_t* samples, std::size_t count) {
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double v = samples[i] / 32768.0;
    sum += v * v;
  }
  // A steady 4096 is 0.125 of full scale and shows as 0.5; from 8192 on the level is 1.
  return std::min(1.0f, static_cast<float>(std::sqrt(sum / double(count)) * 4.0));
}

void PowerMeter::add(const float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) sumSquares_ += double(samples[i]) * samples[i];
  count_ += count;
}

// Reading starts a new interval. Nothing here locks, so callers must keep add() and this from
// overlapping.
float PowerMeter::takeAveragePowerDb() {
  float db = count_ == 0 ? -160.0f : powerFromMeanSquare(sumSquares_ / double(count_));
  sumSquares_ = 0;
  count_ = 0;
  return db;
}

}  // namespace quillory::audio
