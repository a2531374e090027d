#pragma once
// The passes over a whole row of logits that every decoder step makes (the sampler's normaliser
// and choice, the timestamp rule's comparison), written so that the compiler turns them into
// vector instructions: at the vocabulary sizes of Whisper they cost more than the step of a small
// decoder model when done one element at a time.
#include <cstdint>
#include <span>

namespace murmel::logitmath {

// The largest value; -infinity for an empty row. NaNs are not looked at.
float maxOf(std::span<const float> z);

// The index of the first element equal to `value`, or -1.
std::int64_t firstIndexOf(std::span<const float> z, float value);

// The sum of exp((z[i] - shift) * scale) over the row, for a shift at or above every element, so
// that no term exceeds 1; elements at -infinity add nothing. Relative error about 1e-7.
double sumOfExp(std::span<const float> z, float shift, float scale = 1.0f);

}  // namespace murmel::logitmath
