/*
 * Turns one step's logits into the next token and its log-probability. The greedy update() has
 * chooseToken() pick, appends the result to copies of the caller's lists and reports completion on
 * the end token; the caller feeds the returned lists into the next step and closes them with
 * finalize(). The random engine is the only state that changes between steps, and only draws at a
 * non-zero temperature advance it. The beam-search class validates its sizes and refuses to
 * sample.
 */
#include "whisper/pipeline/TokenSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>

#include "whisper/core/Logging.h"
#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/LogitMath.h"

namespace murmel {

GreedyTokenSampler::GreedyTokenSampler(float temperature, std::int64_t eotToken, DecodingOptions decodingOptions)
    : temperature_(temperature), eotToken_(eotToken), decodingOptions_(std::move(decodingOptions)),
      random_(std::random_device{}()) {}

std::pair<std::int64_t, float> GreedyTokenSampler::chooseToken(const quillory::ml::MultiArray& logits) {
  std::vector<float> copy;
  const float* z = nullptr;
  // Dense 32-bit logits are read in place; others go through a copy declared outside the branch so
  // that the pointer outlives it.
  if (logits.elementType() == quillory::ml::ElementType::float32 && logits.isContiguous() && logits.isDense()) {
    z = logits.dataAs<const float>();
  } else {
    copy = logits.toFloats();
    z = copy.data();
  }
  const auto n = logits.count();
  if (n == 0) throw WhisperError::decodingFailed("Sampling error: the logits are empty");
  const bool greedy = temperature_ == 0.0f;
  // Temperature 0 keeps the logits unscaled, which also avoids dividing by zero.
  const float scale = greedy ? 1.0f : 1.0f / temperature_;
  const std::span<const float> row(z, static_cast<std::size_t>(n));
  const float maxLogit = logitmath::maxOf(row);
  if (!std::isfinite(maxLogit)) throw WhisperError::decodingFailed("Sampling error: every token is forbidden");
  // Taking the maximum out of the sum keeps the exponentials from overflowing. Logits {2, 1, 0} at
  // temperature 0.5 give scale 2 and logZ = 4 + log(1.154) = 4.143, so token 0 gets -0.143 and
  // token 1 gets -2.143.
  const double logZ = double(maxLogit) * scale + std::log(logitmath::sumOfExp(row, maxLogit, scale));
  auto logProb = [&](std::int64_t t) { return static_cast<float>(double(z[t]) * scale - logZ); };
  if (greedy) {
    std::int64_t t = logitmath::firstIndexOf(row, maxLogit);
    if (t < 0) t = static_cast<std::int64_t>(std::max_element(z, z + n) - z);
    return {t, logProb(t)};
  }
  // A topK below 1 becomes 1, and one above the row length is cut to it, keeping the partial sort
  // in range.
  const auto k = std::clamp<std::int64_t>(decodingOptions_.topK, 1, n);
  std::vector<std::int64_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::partial_sort(order.begin(), order.begin() + k, order.end(),
                    [&](std::int64_t a, std::int64_t b) { return z[a] > z[b] || (z[a] == z[b] && a < b); });
  std::vector<double> probabilities;
  double sum = 0;
  for (std::int64_t i = 0; i < k; ++i) {
    const double p = std::exp(double(logProb(order[i])));
    probabilities.push_back(std::isfinite(p) ? p : 0);
    sum += probabilities.back();
  }
  if (!(sum > 0)) throw WhisperError::decodingFailed("Sampling error: no candidate has a probability");
  // The candidates' probabilities are relative to the whole row and may sum to less than 1, so the
  // draw spans their sum. With 0.867 and 0.117, a draw of 0.9 passes the first and picks the
  // second.
  const double r = std::uniform_real_distribution<double>(0, sum)(random_);
  // Stays on the most likely candidate if rounding leaves the draw at or above the final running
  // sum.
  std::int64_t pick = 0;
  double running = 0;
  for (std::int64_t i = 0; i < k; ++i) {
    running += probabilities[i];
    if (r < running) {
      pick = i;
      break;
    }
  }
  return {order[pick], logProb(order[pick])};
}

SamplingResult GreedyTokenSampler::update(const std::vector<std::int64_t>& tokens, const quillory::ml::MultiArray& logits,
                                          const std::vector<float>& logProbs) {
  const auto [token, logProb] = chooseToken(logits);
  SamplingResult result{tokens, logProbs, token == eotToken_};
  result.tokens.push_back(token);
  result.logProbs.push_back(logProb);
  return result;
}

SamplingResult GreedyTokenSampler::finalize(const std::vector<std::int64_t>& tokens, const std::vector<float>& logProbs) {
  SamplingResult result{tokens, logProbs, true};
  // An end token already in place is not doubled; an added one gets log-probability 0, leaving the
  // total unchanged and both lists growing together.
  if (tokens.empty() || tokens.back() != eotToken_) {
    result.tokens.push_back(eotToken_);
    result.logProbs.push_back(0.0f);
  }
  return result;
}

BeamSearchTokenSampler::BeamSearchTokenSampler(std::int64_t beamSize, std::int64_t eotToken, float patience)
    : beamSize_(beamSize), eotToken_(eotToken), patience_(patience),
      maxCandidates_(static_cast<std::int64_t>(static_cast<float>(beamSize) * patience)) {
  if (maxCandidates_ <= 0) {
    throw std::invalid_argument("Invalid beam size " + std::to_string(beamSize) + " or patience " + shortest(patience));
  }
}

SamplingResult BeamSearchTokenSampler::update(const std::vector<std::int64_t>&, const quillory::ml::MultiArray&,
                                              const std::vector<float>&) {
  throw std::logic_error("Not implemented: update(tokens:logits:logProbs:)");
}

SamplingResult BeamSearchTokenSampler::finalize(const std::vector<std::int64_t>&, const std::vector<float>&) {
  throw std::logic_error("Not implemented: finalize(tokens:logProbs:)");
}

}  // namespace murmel
