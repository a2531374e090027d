#pragma once
// Filters that forbid tokens before the sampler chooses one, by setting their logits to
// negative infinity: a fixed list of tokens, a blank start, the rules of timestamp tokens, and
// language tokens only (language detection). The logits are a dense float32 array of shape
// [1, 1, V], changed in place. Filters keep no state between calls.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "whisper/tokenizer/WhisperTokenizer.h"

namespace murmel {

class LogitsFiltering {
 public:
  virtual ~LogitsFiltering() = default;
  virtual void filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const = 0;
};

// Sets the listed ids (those inside the vocabulary) to negative infinity.
void fillNegativeInfinity(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& ids);
// Sets ids a ..< b (clamped to the vocabulary) to negative infinity.
void fillNegativeInfinity(quillory::ml::MultiArray& logits, std::int64_t a, std::int64_t b);

class SuppressTokensFilter final : public LogitsFiltering {
 public:
  explicit SuppressTokensFilter(std::vector<std::int64_t> suppressTokens) : suppressTokens_(std::move(suppressTokens)) {}
  void filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const override;
  const std::vector<std::int64_t>& suppressTokens() const { return suppressTokens_; }

 private:
  std::vector<std::int64_t> suppressTokens_;
};

class SuppressBlankFilter final : public LogitsFiltering {
 public:
  SuppressBlankFilter(SpecialTokens specialTokens, std::int64_t sampleBegin)
      : specialTokens_(specialTokens), sampleBegin_(sampleBegin) {}
  void filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const override;

 private:
  SpecialTokens specialTokens_;
  std::int64_t sampleBegin_;
};

class TimestampRulesFilter final : public LogitsFiltering {
 public:
  TimestampRulesFilter(SpecialTokens specialTokens, std::int64_t sampleBegin, std::optional<std::int64_t> maxInitialTimestampIndex,
                       bool isModelMultilingual)
      : specialTokens_(specialTokens), sampleBegin_(sampleBegin), maxInitialTimestampIndex_(maxInitialTimestampIndex),
        isModelMultilingual_(isModelMultilingual) {}
  void filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const override;
  // Where sampled tokens begin: after the task token for a multilingual model; none when the
  // first three tokens hold no task token.
  std::optional<std::int64_t> sampleBegin(const std::vector<std::int64_t>& tokens) const;

 private:
  SpecialTokens specialTokens_;
  std::int64_t sampleBegin_;
  std::optional<std::int64_t> maxInitialTimestampIndex_;  // carried; the rules do not consult it
  bool isModelMultilingual_;
};

class LanguageLogitsFilter final : public LogitsFiltering {
 public:
  LanguageLogitsFilter(std::set<std::int64_t> allLanguageTokens, std::int64_t logitsDim, std::int64_t sampleBegin);
  void filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const override;

 private:
  std::set<std::int64_t> allLanguageTokens_;
  std::int64_t logitsDim_;
  std::int64_t sampleBegin_;
  std::vector<std::pair<std::int64_t, std::int64_t>> nonLanguageRuns_;  // [from, to) of the other ids
};

}  // namespace murmel
