/*
 * Watches which text column the speech attends to and edits the logits so that it ends neither too
 * early nor too late. Attention rows come from prefillRows or decodeRow, which average three
 * heads, and go to step once per generated token. Each step updates the text position, the sums
 * kept after the end is reached and the recent tokens, so steps must run in order on one analyzer
 * per utterance.
 */
#include "speech/tts/chatterbox/ChatterboxAlignmentAnalyzer.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace sonwick {
namespace {

// Mean of the three heads over the first `length` keys of one query row; the heads lie
// `headStride` apart, added left to right.
std::vector<float> headMean(std::span<const float> a, std::size_t offset, std::size_t headStride, std::size_t length) {
  std::vector<float> row(length);
  for (std::size_t j = 0; j < length; ++j) {
    row[j] = (a[offset + j] + a[offset + headStride + j] + a[offset + 2 * headStride + j]) / 3.0F;
  }
  return row;
}

}  // namespace

std::vector<std::vector<float>> ChatterboxAlignmentAnalyzer::prefillRows(std::span<const float> attention,
                                                                         std::size_t context, std::size_t length) {
  // Each head holds two query rows of `context` values. With a context of 4, the first row is read
  // from offsets 0, 8 and 16 and the second from 4, 12 and 20.
  return {headMean(attention, 0, 2 * context, length), headMean(attention, context, 2 * context, length)};
}

std::vector<float> ChatterboxAlignmentAnalyzer::decodeRow(std::span<const float> attention, std::size_t context,
                                                          std::size_t length) {
  return headMean(attention, 0, context, length);
}

ChatterboxAlignmentAnalyzer::ChatterboxAlignmentAnalyzer(int textStart, int textEnd, int eosIndex)
    : textStart_(textStart), textEnd_(textEnd), eosIndex_(eosIndex), columns_(textEnd - textStart) {
  assert(textStart <= textEnd);
}

void ChatterboxAlignmentAnalyzer::step(std::span<float> logits, const std::vector<std::vector<float>>& attention,
                                       std::optional<int> lastToken) {
  assert(!attention.empty());
  const int s = columns_;
  std::vector<std::vector<float>> cut;
  for (const auto& row : attention) {
    assert(static_cast<int>(row.size()) >= textStart_);
    std::vector<float> values(static_cast<std::size_t>(s), 0.0F);
    const int end = std::min(static_cast<int>(row.size()), textEnd_);
    for (int k = textStart_; k < end; ++k) values[static_cast<std::size_t>(k - textStart_)] = row[static_cast<std::size_t>(k)];
    // Columns beyond the current frame are cleared, so attention cannot run ahead of the speech:
    // at frame 0 only column 0 can be non-zero.
    for (int c = currFramePos_ + 1; c < s; ++c) values[static_cast<std::size_t>(c)] = 0;
    cut.push_back(std::move(values));
  }
  const std::vector<float>& lastRow = cut.back();

  int peak = 0;
  // With the strict comparison, the first of several equal columns wins.
  float best = -std::numeric_limits<float>::infinity();
  for (int c = 0; c < s; ++c) {
    if (lastRow[static_cast<std::size_t>(c)] > best) {
      best = lastRow[static_cast<std::size_t>(c)];
      peak = c;
    }
  }
  // Larger jumps are taken as noise and leave the position alone: from 10, a peak between 7 and 16
  // is accepted.
  if (const int move = peak - textPosition_; move >= -3 && move <= 6) textPosition_ = peak;
  // The bad-ending tests add up the rows after the step that reached the end; the sums are
  // kept as they grow, so a step costs the same however long the speech runs.
  if (complete_) {
    for (const auto& row : cut) {
      const int from = std::max(0, s - 3);
      for (int c = from; c < s; ++c) tail_[static_cast<std::size_t>(c - from)] += row[static_cast<std::size_t>(c)];
      if (s > 5) {
        float largest = 0;
        // Leaves out the last five columns, so the sum grows only when finished speech attends to
        // earlier text again.
        for (int c = 0; c < s - 5; ++c) largest = std::max(largest, row[static_cast<std::size_t>(c)]);
        repetition_ += largest;
      }
    }
  } else {
    // Tested after the sums, so the rows of the step that reaches the end are not counted.
    complete_ = textPosition_ >= s - 3;
  }
  const bool longTail = complete_ && std::max({tail_[0], tail_[1], tail_[2]}) >= 5.0F;
  const bool alignmentRepetition = complete_ && repetition_ > 5.0F;
  if (lastToken) {
    generatedTokens_.push_back(*lastToken);
    if (generatedTokens_.size() > 8) generatedTokens_.erase(generatedTokens_.begin());
  }
  const std::size_t count = generatedTokens_.size();
  // Two equal tokens in a row are enough once three are stored: 7, 4, 4 triggers it, while 4, 4
  // alone does not.
  const bool tokenRepetition = count >= 3 && generatedTokens_[count - 1] == generatedTokens_[count - 2];

  // Blocks the end token while the peak lies before the last three columns: with 20 columns, a
  // peak at 16 blocks it and 17 does not. Texts of five columns or fewer are exempt.
  if (s > 5 && peak < s - 3) logits[static_cast<std::size_t>(eosIndex_)] = -32768.0F;
  // Must follow the block above, so that a forced ending overrides it.
  if (longTail || alignmentRepetition || tokenRepetition) {
    std::fill(logits.begin(), logits.end(), -32768.0F);
    logits[static_cast<std::size_t>(eosIndex_)] = 32768.0F;
  }
  // Moves by one per step, even when the step brought several rows.
  ++currFramePos_;
}

}  // namespace sonwick
