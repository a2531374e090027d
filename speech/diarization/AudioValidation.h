#pragma once
// Checks shared by the diarizers: unit-length normalisation of embeddings, an embedding's
// validity and magnitude, and whether a clip is long and loud enough to diarize.
#include <span>
#include <utility>
#include <vector>

#include "speech/diarization/DiarizationResult.h"

namespace sonwick {

// The vector times 1 / max(norm, 1e-12): unit length, an all-zero vector stays zero, an empty
// one empty.
std::vector<float> l2Normalize(std::span<const float> vector);

// Sum of squares in single precision (the energy the speaker records compare with 0.01).
float sumOfSquares(std::span<const float> vector);

struct AudioValidation {
  // (isValid, magnitude): invalid when empty or holding a non-finite value; otherwise valid
  // when the Euclidean norm exceeds 0.1.
  static std::pair<bool, float> validateEmbedding(std::span<const float> embedding);
  // Duration = samples / 16000; issues "Audio too short (minimum 1 second)", "No audio data",
  // "Audio too quiet or silent" (RMS below 0.01), in that order.
  static AudioValidationResult validateAudio(std::span<const float> samples);
};

}  // namespace sonwick
