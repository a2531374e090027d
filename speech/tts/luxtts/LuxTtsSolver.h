#pragma once
// The numeric rules of the LuxTTS flow-matching sampler: the duration estimate, the shifted time
// schedule, the uniform spreading of tokens over frames and the anchor Euler update.
#include <vector>

namespace sonwick::LuxTtsSolver {

// Prompt frames plus ceil(text tokens x prompt frames per prompt token / speed).
int featuresLength(int promptFrames, int promptTokenCount, int textTokenCount, double speed);
// numSteps + 1 times from 0 to 1: t = s u / (u (s - 1) + 1).
std::vector<double> timeSteps(int numSteps, double tShift);
// One token index per frame; the frames past the last whole share point at the pad slot
// (tokensCount). degenerateDuration when there are fewer frames than tokens.
std::vector<int> tokensIndex(int tokensCount, int featuresLength);
std::vector<double> anchorEulerUpdate(const std::vector<double>& x, const std::vector<double>& v, double tCur,
                                      double tNext, bool isLast);

}  // namespace sonwick::LuxTtsSolver
