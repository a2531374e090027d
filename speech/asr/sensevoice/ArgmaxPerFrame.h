#pragma once
// Greedy token choice over per-frame logits, shared by the CTC and CIF recognisers.
#include <cstdint>
#include <vector>

#include "platform/ml/MultiArray.h"

namespace sonwick {

// For each of the first `frames` frames of a [1, F, V] array of float32 or float16 logits, the
// index of the largest value (the lowest index on ties). Throws std::invalid_argument when the
// array is not of that form or holds fewer frames.
std::vector<int> argmaxPerFrame(const quillory::ml::MultiArray& logits, std::int64_t frames);

// The first `frames` rows of a [1, F, V] array as V floats each (at most F rows).
std::vector<std::vector<float>> frameRows(const quillory::ml::MultiArray& logits, std::int64_t frames);

}  // namespace sonwick
