#pragma once
// Turning a CTC model's per-frame token log-probabilities into text: greedy decoding, a prefix
// beam search that can add word scores from an ARPA language model, and the routine that joins
// token pieces into words ("▁" starts a word).
//
// Every function is pure and may run on any thread.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/vocabulary/ARPALanguageModel.h"

namespace sonwick {

using CtcVocabulary = std::unordered_map<int, std::string>;
using CtcLogProbs = std::vector<std::vector<float>>;

// The matrix of a multi-array form is not of the form [1, T, V] (or more dimensions with those
// second and third sizes) with 32-bit floats.
class CtcDecodingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct CtcBeam {
  std::vector<int> prefix;
  float pBlank = 0;
  float pNonBlank = 0;
  float lmScore = 0;
  std::vector<std::string> wordPieces;
  std::optional<std::string> prevWord;

  float totalAcoustic() const;
  float total() const { return totalAcoustic() + lmScore; }
  std::optional<int> lastToken() const {
    return prefix.empty() ? std::nullopt : std::optional<int>(prefix.back());
  }
};

// log(exp(a) + exp(b)), in 32-bit floats.
float logAddExp(float a, float b);

// The pieces of the ids joined, "▁" made a space, spaces and tabs trimmed at both ends. Ids
// missing from the vocabulary are skipped.
std::string decodeCtcTokenIds(const std::vector<int>& ids, const CtcVocabulary& vocabulary);

std::string ctcGreedyDecode(const CtcLogProbs& logProbs, const CtcVocabulary& vocabulary, int blankId);
// The matrix as a [1, T, V] array of 32-bit floats, read through its strides. Throws
// CtcDecodingError when the array is not of that form.
std::string ctcGreedyDecode(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary, int blankId);

// Keeps `beamWidth` prefixes per frame and tries the `tokenCandidates` likeliest non-blank tokens
// of each frame. With a language model, each finished word adds lmWeight × its score after the
// previous word, plus wordBonus. Rows shorter than the first row count their missing values as
// impossible.
std::string ctcBeamSearch(const CtcLogProbs& logProbs, const CtcVocabulary& vocabulary, const ARPALanguageModel* lm,
                          int beamWidth, float lmWeight, float wordBonus, int blankId, int tokenCandidates);
std::string ctcBeamSearch(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary,
                          const ARPALanguageModel* lm, int beamWidth, float lmWeight, float wordBonus, int blankId,
                          int tokenCandidates);

// The rows of a [1, T, V] float array, read through its strides; CtcDecodingError otherwise.
CtcLogProbs ctcRows(const quillory::ml::MultiArray& logProbs);

}  // namespace sonwick
