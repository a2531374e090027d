/*
 * Computes frame counts, time schedule, token spread and state update for the sampler as stateless
 * functions.
 */
#include "speech/tts/luxtts/LuxTtsSolver.h"

#include <cmath>
#include <stdexcept>

#include "speech/tts/luxtts/LuxTtsError.h"

namespace sonwick::LuxTtsSolver {

int featuresLength(int promptFrames, int promptTokenCount, int textTokenCount, double speed) {
  // The negated comparison also refuses a NaN speed.
  if (promptTokenCount < 1 || !(speed > 0)) throw std::invalid_argument("featuresLength needs prompt tokens and a speed above 0");
  const double rate = static_cast<double>(promptFrames) / promptTokenCount;
  return promptFrames + static_cast<int>(std::ceil(textTokenCount * rate / speed));
}

std::vector<double> timeSteps(int numSteps, double tShift) {
  std::vector<double> times;
  for (int j = 0; j <= numSteps; ++j) {
    const double u = static_cast<double>(j) / numSteps;
    // With tShift 0.5 and 4 steps, u = 0.25 gives 0.125 / 0.875 = 1/7: a shift below 1 makes the
    // early steps shorter.
    times.push_back(tShift * u / (u * (tShift - 1) + 1));
  }
  return times;
}

std::vector<int> tokensIndex(int tokensCount, int featuresLength) {
  if (tokensCount < 1) throw std::invalid_argument("tokensIndex needs at least one token");
  const int per = featuresLength / tokensCount;
  if (per < 1) throw LuxTtsError::degenerateDuration(featuresLength, tokensCount);
  std::vector<int> index(static_cast<std::size_t>(featuresLength));
  // For 3 tokens and 10 frames per is 3: frames 0 to 8 get i / 3, frame 9 gets 3.
  for (int i = 0; i < featuresLength; ++i) index[static_cast<std::size_t>(i)] = i < tokensCount * per ? i / per : tokensCount;
  return index;
}

void anchorEulerStep(std::span<float> x, std::span<float> x1, std::span<const float> v, float tCur, float tNext,
                     bool isLast) {
  // x1 must be filled before x changes, since the second loop reads both. After the last step x1
  // is the result.
  for (std::size_t i = 0; i < x.size(); ++i) x1[i] = x[i] + (1 - tCur) * v[i];
  if (isLast) return;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = (x[i] - tCur * v[i]) * (1 - tNext) + x1[i] * tNext;
}

}  // namespace sonwick::LuxTtsSolver
