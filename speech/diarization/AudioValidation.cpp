/*
 * Computes norms and levels in single precision, with one sum of squares behind the normalisation,
 * the embedding check and the loudness check.
 */
#include "speech/diarization/AudioValidation.h"

#include <algorithm>
#include <cmath>

namespace sonwick {

float sumOfSquares(std::span<const float> vector) {
  float sum = 0;
  for (float v : vector) sum += v * v;
  return sum;
}

std::vector<float> l2Normalize(std::span<const float> vector) {
  std::vector<float> out(vector.begin(), vector.end());
  if (out.empty()) return out;
  const float norm = std::sqrt(sumOfSquares(vector));
  // The floor avoids a division by zero for an all-zero vector.
  const float scale = 1.0f / std::max(norm, 1e-12f);
  for (float& v : out) v *= scale;
  return out;
}

std::pair<bool, float> AudioValidation::validateEmbedding(std::span<const float> embedding) {
  if (embedding.empty()) return {false, 0};
  for (float v : embedding) {
    if (!std::isfinite(v)) return {false, 0};
  }
  const float magnitude = std::sqrt(sumOfSquares(embedding));
  // A norm of 0.05 gives {false, 0.05}: the magnitude is reported even when it is too small.
  return {magnitude > 0.1f, magnitude};
}

AudioValidationResult AudioValidation::validateAudio(std::span<const float> samples) {
  AudioValidationResult result;
  result.durationSeconds = static_cast<float>(samples.size()) / 16000.0f;
  // An empty clip collects all three issues, since its duration and RMS both count as 0.
  if (result.durationSeconds < 1.0f) result.issues.emplace_back("Audio too short (minimum 1 second)");
  if (samples.empty()) result.issues.emplace_back("No audio data");
  // For an empty clip 0 / 0 would be NaN, which never compares below 0.01.
  const float rms = samples.empty() ? 0.0f : std::sqrt(sumOfSquares(samples) / static_cast<float>(samples.size()));
  if (rms < 0.01f) result.issues.emplace_back("Audio too quiet or silent");
  result.isValid = result.issues.empty();
  return result;
}

}  // namespace sonwick
