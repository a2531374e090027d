#pragma once
// The numeric rules of the LuxTTS flow-matching sampler: the duration estimate, the shifted time
// schedule, the uniform spreading of tokens over frames and the anchor Euler update.
#include <span>
#include <vector>

namespace sonwick::LuxTtsSolver {

// Prompt frames plus ceil(text tokens x prompt frames per prompt token / speed).
int featuresLength(int promptFrames, int promptTokenCount, int textTokenCount, double speed);
// numSteps + 1 times from 0 to 1: t = s u / (u (s - 1) + 1).
std::vector<double> timeSteps(int numSteps, double tShift);
// One token index per frame; the frames past the last whole share point at the pad slot
// (tokensCount). degenerateDuration when there are fewer frames than tokens.
std::vector<int> tokensIndex(int tokensCount, int featuresLength);
// One anchor Euler step at tCur with the velocity v: x1 = x + (1 - tCur) v, the predicted end,
// and, unless it is the last step, x moved to tNext between the predicted start x - tCur v and x1.
// The three spans have one size.
void anchorEulerStep(std::span<float> x, std::span<float> x1, std::span<const float> v, float tCur, float tNext,
                     bool isLast);

}  // namespace sonwick::LuxTtsSolver
