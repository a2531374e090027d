/*
 * Forbids tokens in a row of logits by overwriting their entries with negative infinity in place.
 * Every filter writes through one of the two fill helpers, which ignore ids outside the row. Apart
 * from the fixed suppress list, the filters first consult the tokens so far: their length, and for
 * the timestamp rule their contents, decide whether and what to fill. The timestamp rule ends by
 * reading the row again after its own fills, so it compares only what is still allowed.
 */
#include "whisper/pipeline/LogitsFilters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "whisper/pipeline/LogitMath.h"

namespace murmel {

namespace {
constexpr float kNegInf = -std::numeric_limits<float>::infinity();
}

void fillNegativeInfinity(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& ids) {
  float* data = logits.dataAs<float>();
  const std::int64_t n = logits.count();
  for (std::int64_t id : ids) {
    // A negative or too large id would write outside the buffer; with 20 logits, id 99 is passed
    // over.
    if (id >= 0 && id < n) data[id] = kNegInf;
  }
}

void fillNegativeInfinity(quillory::ml::MultiArray& logits, std::int64_t a, std::int64_t b) {
  const std::int64_t n = logits.count();
  // Clamping comes before the comparison, so a range wholly outside the row collapses to nothing:
  // [-1, 0) becomes [0, 0), and [18, 25) in a row of 20 becomes [18, 20). A reversed range is
  // skipped too, as std::fill needs its ends in order.
  a = std::clamp<std::int64_t>(a, 0, n);
  b = std::clamp<std::int64_t>(b, 0, n);
  if (a < b) std::fill(logits.dataAs<float>() + a, logits.dataAs<float>() + b, kNegInf);
}

void SuppressTokensFilter::filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>&) const {
  fillNegativeInfinity(logits, suppressTokens_);
}

void SuppressBlankFilter::filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const {
  // Equality limits this to the first sampled token; once one has been appended, blank and end are
  // allowed again.
  if (static_cast<std::int64_t>(tokens.size()) == sampleBegin_) {
    fillNegativeInfinity(logits, specialTokens_.whitespaceToken, specialTokens_.whitespaceToken + 1);
    fillNegativeInfinity(logits, specialTokens_.endToken, specialTokens_.endToken + 1);
  }
}

std::optional<std::int64_t> TimestampRulesFilter::sampleBegin(const std::vector<std::int64_t>& tokens) const {
  if (!isModelMultilingual_) return sampleBegin_;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, tokens.size()); ++i) {
    if (tokens[i] == specialTokens_.transcribeToken || tokens[i] == specialTokens_.translateToken) {
      // For tokens {11, 13} with 13 the transcribe token, i is 1 and the result 2; a larger
      // configured start wins, so longer prompts keep theirs.
      return std::max<std::int64_t>(static_cast<std::int64_t>(i) + 1, sampleBegin_);
    }
  }
  return std::nullopt;
}

void TimestampRulesFilter::filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const {
  const auto begin = sampleBegin(tokens);
  if (!begin) return;
  const auto count = static_cast<std::int64_t>(tokens.size());
  // Still inside the prompt, where no rule applies yet.
  if (count < *begin) return;
  const std::int64_t T = specialTokens_.timeTokenBegin;
  const std::int64_t E = specialTokens_.endToken;
  const std::int64_t N = logits.count();
  fillNegativeInfinity(logits, specialTokens_.noTimestampsToken, specialTokens_.noTimestampsToken + 1);
  if (count > *begin) {
    const std::int64_t last = tokens.back();
    const bool lastWasTimestamp = last >= T;
    // A lone sampled timestamp counts as following another, so text comes next rather than a
    // second timestamp.
    const bool penultimateWasTimestamp = count - *begin < 2 || tokens[count - 2] >= T;
    if (lastWasTimestamp) {
      if (penultimateWasTimestamp) {
        fillNegativeInfinity(logits, T, N);
      } else {
        // Text followed by a timestamp: text ids below the end token are forbidden, leaving the
        // end token or another timestamp possible.
        fillNegativeInfinity(logits, 0, E);
      }
    }
    std::optional<std::int64_t> lastTimestamp;
    for (std::int64_t i = *begin; i < count; ++i) {
      if (tokens[i] >= T) lastTimestamp = tokens[i];
    }
    if (lastTimestamp) {
      // Timestamps may not go backwards. Right after text and timestamp 17, 17 itself may repeat
      // (u = 17); otherwise the next must be later (u = 18).
      const std::int64_t u = lastWasTimestamp && !penultimateWasTimestamp ? *lastTimestamp : *lastTimestamp + 1;
      fillNegativeInfinity(logits, T, u);
    }
  }
  // When the timestamps together are more likely than any single other token, a timestamp
  // must come next. Both sides are log-probabilities over the same normaliser, which cancels:
  // the log-sum-exp of the timestamp logits is compared with the largest other logit.
  if (T >= N) return;
  const std::span<const float> z(logits.dataAs<float>(), static_cast<std::size_t>(N));
  const float timestampMax = logitmath::maxOf(z.subspan(static_cast<std::size_t>(T)));
  // With every timestamp forbidden the maximum is -infinity, and using it as the shift below would
  // give NaN.
  if (!std::isfinite(timestampMax)) return;
  // Shifting by the maximum keeps each exponent at or below 0, as sumOfExp requires. Five
  // timestamps at 0 give 0 + ln 5, about 1.61, which beats a best text logit of 0.
  const double s = timestampMax + std::log(logitmath::sumOfExp(z.subspan(static_cast<std::size_t>(T)), timestampMax));
  const float textMax = logitmath::maxOf(z.first(static_cast<std::size_t>(T)));
  if (s > double(textMax)) fillNegativeInfinity(logits, 0, T);
}

LanguageLogitsFilter::LanguageLogitsFilter(std::set<std::int64_t> allLanguageTokens, std::int64_t logitsDim,
                                           std::int64_t sampleBegin)
    : allLanguageTokens_(std::move(allLanguageTokens)), logitsDim_(logitsDim), sampleBegin_(sampleBegin) {
  // The ids between language tokens, as runs: the language tokens lie side by side, so a filter
  // fills a couple of ranges instead of setting every other id on its own.
  std::int64_t from = 0;
  // The loop reads the member because the parameter has been moved from. The set iterates in
  // ascending order, which makes the early break valid: {12, 13} with 20 logits yields [0, 12) and
  // [14, 20).
  for (const std::int64_t language : allLanguageTokens_) {
    if (language >= logitsDim_) break;
    if (language < 0) continue;
    if (from < language) nonLanguageRuns_.emplace_back(from, language);
    from = language + 1;
  }
  if (from < logitsDim_) nonLanguageRuns_.emplace_back(from, logitsDim_);
}

void LanguageLogitsFilter::filterLogits(quillory::ml::MultiArray& logits, const std::vector<std::int64_t>& tokens) const {
  // Unlike the blank rule, this holds at every step from the configured length onwards.
  if (static_cast<std::int64_t>(tokens.size()) >= sampleBegin_) {
    for (const auto& [from, to] : nonLanguageRuns_) fillNegativeInfinity(logits, from, to);
  }
}

}  // namespace murmel
