#pragma once
// Choosing the next token from filtered logits. The greedy sampler takes the most likely token
// at temperature 0 and draws among the `topK` most likely at any other temperature; the token
// list and log-probabilities travel in the arguments, so one sampler serves a whole decoding.
// The beam-search sampler is a stub that only checks its construction.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "whisper/core/DecodingOptions.h"

namespace murmel {

struct SamplingResult {
  std::vector<std::int64_t> tokens;
  std::vector<float> logProbs;
  bool completed = false;
};

class TokenSampling {
 public:
  virtual ~TokenSampling() = default;
  virtual SamplingResult update(const std::vector<std::int64_t>& tokens, const quillory::ml::MultiArray& logits,
                                const std::vector<float>& logProbs) = 0;
  virtual SamplingResult finalize(const std::vector<std::int64_t>& tokens, const std::vector<float>& logProbs) = 0;
};

class GreedyTokenSampler : public TokenSampling {
 public:
  // Draws come from the system's random source unless a seed is given (tests fix one).
  GreedyTokenSampler(float temperature, std::int64_t eotToken, DecodingOptions decodingOptions,
                     std::optional<std::uint32_t> seed = std::nullopt);

  // Throws WhisperError.decodingFailed ("Sampling error: ...") when no candidate can be drawn
  // (every candidate forbidden).
  SamplingResult update(const std::vector<std::int64_t>& tokens, const quillory::ml::MultiArray& logits,
                        const std::vector<float>& logProbs) override;
  SamplingResult finalize(const std::vector<std::int64_t>& tokens, const std::vector<float>& logProbs) override;

  float temperature() const { return temperature_; }
  std::int64_t eotToken() const { return eotToken_; }
  const DecodingOptions& decodingOptions() const { return decodingOptions_; }

  // The chosen token and its log-probability in the temperature-scaled distribution.
  std::pair<std::int64_t, float> chooseToken(const quillory::ml::MultiArray& logits);

 private:
  float temperature_;
  std::int64_t eotToken_;
  DecodingOptions decodingOptions_;
  std::mt19937 random_;
};

class BeamSearchTokenSampler : public TokenSampling {
 public:
  // Throws std::invalid_argument ("Invalid beam size ... or patience ...") when beamSize ×
  // patience truncates to 0 or less.
  BeamSearchTokenSampler(std::int64_t beamSize, std::int64_t eotToken, float patience = 1);
  void reset() { finishedSequences_.clear(); }
  // Not implemented: both throw std::logic_error.
  SamplingResult update(const std::vector<std::int64_t>& tokens, const quillory::ml::MultiArray& logits,
                        const std::vector<float>& logProbs) override;
  SamplingResult finalize(const std::vector<std::int64_t>& tokens, const std::vector<float>& logProbs) override;
  std::int64_t maxCandidates() const { return maxCandidates_; }

 private:
  std::int64_t beamSize_;
  std::int64_t eotToken_;
  float patience_;
  std::int64_t maxCandidates_;
  std::vector<float> finishedSequences_;
};

}  // namespace murmel
