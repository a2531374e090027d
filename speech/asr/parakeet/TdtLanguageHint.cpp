// Script-constrained token choice of the greedy decoder.
#include <cmath>
#include <limits>
#include <string>

#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/TdtDecoderV3.h"

namespace sonwick {
namespace {

// Every mark in the piece is dropped, not just a leading one, and the other bytes are copied as
// they are; a piece made of marks alone gives an empty string.
std::string tokenText(const std::string& piece) {
  const std::string_view mark = ASRConstants::sentencePieceWordBoundary;
  std::string text;
  for (std::size_t i = 0; i < piece.size();) {
    if (std::string_view(piece).substr(i).starts_with(mark)) {
      i += mark.size();
    } else {
      text += piece[i++];
    }
  }
  return text;
}

// A script without a case here counts as never left, so the hint then changes nothing.
bool leavesScript(const std::string& text, Script script) {
  switch (script) {
    case Script::latin: return hasNonLatinCharacters(text);
    case Script::cyrillic: return hasNonCyrillicCharacters(text);
    case Script::greek: return hasNonGreekCharacters(text);
  }
  return false;
}

}  // namespace

// Swaps in a candidate of the hinted language's script when the chosen token's text leaves that
// script. On every early return, token and confidence keep the decoder's own choice.
void TdtDecoderV3::applyLanguageHint(int& token, float& confidence, const std::optional<std::vector<int>>& topKIds,
                                     const std::optional<std::vector<float>>& topKLogits,
                                     std::optional<Language> language, const Vocabulary* vocabulary, int blankId) {
  if (token == blankId || !language || !vocabulary || !topKIds || !topKLogits || topKIds->empty() ||
      vocabulary->empty()) {
    return;
  }
  const auto it = vocabulary->find(token);
  if (it == vocabulary->end()) return;
  const std::string text = tokenText(it->second);
  if (text.empty() || !leavesScript(text, script(*language))) return;
  const auto candidate = filterTopKByScript(*topKIds, *topKLogits, *vocabulary, script(*language));
  if (!candidate) return;
  token = candidate->first;
  // std::clamp would hand NaN through, so non-finite scores become 0 first: 1.2 gives 1, NaN gives
  // 0.
  confidence = std::isfinite(candidate->second) ? std::clamp(candidate->second, 0.0f, 1.0f) : 0.0f;
}

// Built on the first call and shared by reference. replaceFrenchListedToken uses it twice: to
// decide whether to act, and to bar listed ids as replacements.
const std::set<int>& TdtDecoderV3::frenchReplaceableTokenIds() {
  static const std::set<int> ids{506,  547,  575,  750,  924,  1050, 1103, 1180, 1491, 1502, 1535,
                                 1647, 1714, 1842, 1868, 1960, 1974, 1976, 2336, 2530, 2681, 2783,
                                 3109, 3247, 3285, 3357, 3470, 3592, 3629, 4020, 4223, 4250, 4333,
                                 4384, 4396, 4421, 4611, 4908, 4980, 5726, 5831, 6167, 6843, 7603};
  return ids;
}

void TdtDecoderV3::replaceFrenchListedToken(int& token, float& confidence, const std::vector<int>& topKIds,
                                            const std::vector<float>& topKLogits, const Vocabulary& vocabulary,
                                            int blankId) {
  if (token == blankId || !frenchReplaceableTokenIds().contains(token)) return;
  // The shorter length bounds each index below, so lists of unequal length are read within both.
  const std::size_t n = std::min(topKIds.size(), topKLogits.size());
  if (n == 0) return;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < n; ++i) {
    const int id = topKIds[i];
    if (id == blankId || frenchReplaceableTokenIds().contains(id) || vocabulary.empty()) continue;
    const auto it = vocabulary.find(id);
    if (it == vocabulary.end()) continue;
    const std::string text = tokenText(it->second);
    if (!text.empty() && hasNonLatinCharacters(text)) continue;
    // The strict comparison keeps the earlier of two equal logits.
    if (!best || topKLogits[i] > topKLogits[*best]) best = i;
  }
  if (!best) return;
  // Softmax over the n candidates, skipped ones included. Subtracting the largest logit keeps
  // exponents at or below 0, so exp cannot overflow: for logits 2 and 1 with the second chosen,
  // the confidence is 0.368 / 1.368, about 0.27.
  float largest = -std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, topKLogits[i]);
  float sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += std::exp(topKLogits[i] - largest);
  token = topKIds[*best];
  // A NaN sum, as when all logits are minus infinity, fails the test and gives 0.
  confidence = sum > 0 ? std::exp(topKLogits[*best] - largest) / sum : 0.0f;
}

}  // namespace sonwick
