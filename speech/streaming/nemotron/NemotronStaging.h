#pragma once
// The copies between the multilingual recogniser's step models: the step models take dense
// arrays of exactly their declared shapes, while earlier steps hand over larger, strided or
// transposed ones. Every helper reads its rank-3 source [1, a, b] through the source's strides
// and copies 32-bit floats bit for bit; the projection helper also reads 16-bit float sources,
// converting each element to single precision.
//
// The callers keep to the preconditions: float32 sources (float16 allowed for a projection), at
// least `melFeatures` bands, a frame inside the source, a destination large enough for the frame.
// Free functions without state; any thread.
#include <cstdint>
#include <optional>

#include "platform/ml/MultiArray.h"

namespace sonwick::nemotron {

// The encoder's mel window [1, melFeatures, totalFrames]: the carried frames at the front
// (frames past the cache stay zero up to `preEncodeCache`), then the chunk's first
// min(totalFrames - preEncodeCache, F) frames from `preEncodeCache` on, zeros after them.
quillory::ml::MultiArray stageMel(const std::optional<quillory::ml::MultiArray>& cache,
                                  const quillory::ml::MultiArray& chunkMel, std::int64_t totalFrames,
                                  std::int64_t melFeatures, std::int64_t preEncodeCache);

// The last min(F, keep) frames of bands [0, channels), as a new dense [1, channels, k].
quillory::ml::MultiArray cutMelCache(const quillory::ml::MultiArray& mel, std::int64_t channels, std::int64_t keep);

// Column `frame` of a [1, D, T] source: D floats written at `into`.
void stageEncoderFrame(float* into, const quillory::ml::MultiArray& from, std::int64_t frame);
// Row `frame` of a [1, T, H] projection (float16 or float32): H floats written at `into`.
void stageProjFrame(float* into, const quillory::ml::MultiArray& from, std::int64_t frame);

}  // namespace sonwick::nemotron
