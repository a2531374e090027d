/*
 * Picks a token index from a row of logits by reshaping the distribution and then walking it in
 * index order with one uniform draw. The two samplers run their stages in different orders: the
 * first penalises repeats before anything else and works on normalised probabilities, while the
 * second penalises after its cuts and marks removed tokens with minus infinity in the logits. Both
 * work on a copy of the logits, and the order of the float sums affects which token a seed gives.
 */
#include "speech/tts/chatterbox/ChatterboxSampler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <set>

namespace sonwick {

int sampleToken(std::span<const float> logits, std::span<const int> generated, ChatterboxRandom& random,
                const ChatterboxSampling& settings) {
  std::vector<float> x(logits.begin(), logits.end());
  const auto n = static_cast<int>(x.size());
  if (settings.repetitionPenalty != 1.0F) {
    // The set penalises each token once, however often it was generated.
    for (const int t : std::set<int>(generated.begin(), generated.end())) {
      if (t < 0 || t >= n) continue;
      float& v = x[static_cast<std::size_t>(t)];
      // Dividing a negative logit would raise it, so negative ones are multiplied; a penalty above
      // 1 then lowers both kinds.
      v = v < 0 ? v * settings.repetitionPenalty : v / settings.repetitionPenalty;
    }
  }
  if (settings.temperature != 1.0F) {
    const float r = 1.0F / std::max(settings.temperature, 1e-6F);
    for (float& v : x) v *= r;
  }
  float m = -std::numeric_limits<float>::infinity();
  for (const float v : x) m = std::max(m, v);
  std::vector<float> p(x.size());
  float sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // With the maximum subtracted the largest exponential is 1, so large logits cannot overflow.
    p[i] = std::exp(x[i] - m);
    sum += p[i];
  }
  for (float& v : p) v /= sum;
  if (settings.minP > 0) {
    float largest = 0;
    for (const float v : p) largest = std::max(largest, v);
    // The floor is relative to the largest probability, so for minP up to 1 that token stays and
    // kept is above zero.
    const float floor = settings.minP * largest;
    float kept = 0;
    for (float& v : p) {
      if (v < floor) v = 0;
      kept += v;
    }
    for (float& v : p) v /= kept;
  }
  if (settings.topP < 1.0F) {
    std::vector<int> order(p.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return p[static_cast<std::size_t>(a)] > p[static_cast<std::size_t>(b)]; });
    float c = 0;
    std::size_t cut = order.size();
    for (std::size_t k = 0; k < order.size(); ++k) {
      c += p[static_cast<std::size_t>(order[k])];
      // The token that reaches topP is kept: 0.5, 0.3, 0.2 with topP 0.7 keeps the first two, and
      // dividing by c = 0.8 gives 0.625 and 0.375. If rounding keeps c below topP, nothing is cut.
      if (c >= settings.topP) {
        cut = k + 1;
        break;
      }
    }
    for (std::size_t k = cut; k < order.size(); ++k) p[static_cast<std::size_t>(order[k])] = 0;
    for (float& v : p) v /= c;
  }
  float u = static_cast<float>(random.nextUniform());
  int last = -1;
  for (int i = 0; i < n; ++i) {
    const float v = p[static_cast<std::size_t>(i)];
    // Removed tokens are passed over, so a draw of exactly 0 cannot select one.
    if (!(v > 0)) continue;
    last = i;
    u -= v;
    if (u <= 0) return i;
  }
  // Rounding can leave u just above zero after the last token, which is then taken; 0 is returned
  // when no token had a positive probability.
  return last < 0 ? 0 : last;
}

namespace {

constexpr float minusInfinity = -std::numeric_limits<float>::infinity();

// exp(x - max), 0 for minus infinity, and their sum in index order.
float exponentials(const std::vector<float>& x, std::vector<float>& e) {
  float m = minusInfinity;
  for (const float v : x) m = std::max(m, v);
  float sum = 0;
  e.resize(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    // If every entry is minus infinity, x - m would be NaN; the test gives 0 instead.
    e[i] = x[i] == minusInfinity ? 0.0F : std::exp(x[i] - m);
    sum += e[i];
  }
  return sum;
}

}  // namespace

int sampleNanoToken(std::span<const float> logits, std::span<const int> history, ChatterboxRandom& random,
                    const ChatterboxNanoSampling& settings) {
  std::vector<float> x(logits.begin(), logits.end());
  const auto n = static_cast<int>(x.size());
  // A temperature of zero or below leaves the logits unscaled, unlike the clamp in sampleToken.
  if (settings.temperature > 0 && settings.temperature != 1.0F) {
    const float s = 1.0F / settings.temperature;
    for (float& v : x) v *= s;
  }
  if (settings.topK > 0 && settings.topK < n) {
    std::vector<float> sorted = x;
    std::nth_element(sorted.begin(), sorted.begin() + (settings.topK - 1), sorted.end(), std::greater<>());
    // Logits 3, 1, 2, 2 with topK 2 give the threshold 2, so three tokens remain.
    const float threshold = sorted[static_cast<std::size_t>(settings.topK - 1)];
    for (float& v : x) {
      if (v < threshold) v = minusInfinity;
    }
  }
  std::vector<float> e;
  if (settings.topP < 1.0F) {
    const float sum = exponentials(x, e);
    std::vector<int> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return e[static_cast<std::size_t>(a)] > e[static_cast<std::size_t>(b)]; });
    float c = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
      c += e[static_cast<std::size_t>(order[k])] / sum;
      if (c >= settings.topP) {
        for (std::size_t rest = k + 1; rest < order.size(); ++rest) x[static_cast<std::size_t>(order[rest])] = minusInfinity;
        break;
      }
    }
  }
  // Coming after the cuts, the penalty changes the weights of the survivors but not which tokens
  // survive.
  if (settings.repetitionPenalty != 1.0F) {
    for (const int t : std::set<int>(history.begin(), history.end())) {
      if (t < 0 || t >= n) continue;
      float& v = x[static_cast<std::size_t>(t)];
      if (std::isfinite(v)) v = v < 0 ? v * settings.repetitionPenalty : v / settings.repetitionPenalty;
    }
  }
  const float sum = exponentials(x, e);
  // The draw is scaled by the sum instead of normalising e: weights 1 and 0.5 with a draw of 0.8
  // give r = 1.2, then 0.2, then -0.3, so index 1 is returned.
  float r = sum * static_cast<float>(random.nextUniform());
  int last = 0;
  for (int i = 0; i < n; ++i) {
    const float v = e[static_cast<std::size_t>(i)];
    if (v <= 0) continue;
    r -= v;
    last = i;
    if (r <= 0) return i;
  }
  return last;
}

}  // namespace sonwick
