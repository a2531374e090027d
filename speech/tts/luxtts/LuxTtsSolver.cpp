#include "speech/tts/luxtts/LuxTtsSolver.h"

#include <cmath>
#include <stdexcept>

#include "speech/tts/luxtts/LuxTtsError.h"

namespace sonwick::LuxTtsSolver {

int featuresLength(int promptFrames, int promptTokenCount, int textTokenCount, double speed) {
  if (promptTokenCount < 1 || !(speed > 0)) throw std::invalid_argument("featuresLength needs prompt tokens and a speed above 0");
  const double rate = static_cast<double>(promptFrames) / promptTokenCount;
  return promptFrames + static_cast<int>(std::ceil(textTokenCount * rate / speed));
}

std::vector<double> timeSteps(int numSteps, double tShift) {
  std::vector<double> times;
  for (int j = 0; j <= numSteps; ++j) {
    const double u = static_cast<double>(j) / numSteps;
    times.push_back(tShift * u / (u * (tShift - 1) + 1));
  }
  return times;
}

std::vector<int> tokensIndex(int tokensCount, int featuresLength) {
  if (tokensCount < 1) throw std::invalid_argument("tokensIndex needs at least one token");
  const int per = featuresLength / tokensCount;
  if (per < 1) throw LuxTtsError::degenerateDuration(featuresLength, tokensCount);
  std::vector<int> index(static_cast<std::size_t>(featuresLength));
  for (int i = 0; i < featuresLength; ++i) index[static_cast<std::size_t>(i)] = i < tokensCount * per ? i / per : tokensCount;
  return index;
}

std::vector<double> anchorEulerUpdate(const std::vector<double>& x, const std::vector<double>& v, double tCur,
                                      double tNext, bool isLast) {
  std::vector<double> next(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double x1 = x[i] + (1 - tCur) * v[i];
    next[i] = isLast ? x1 : x1 * tNext + (x[i] - v[i] * tCur) * (1 - tNext);
  }
  return next;
}

}  // namespace sonwick::LuxTtsSolver
