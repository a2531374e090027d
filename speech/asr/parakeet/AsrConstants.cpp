/*
 * Holds the constants that need building and the small calculations based on them. The tables and
 * the default decoder settings are function-local statics, built on first use and returned by
 * reference, so callers may keep the reference.
 */
#include "speech/asr/parakeet/AsrConstants.h"

#include <cmath>

namespace sonwick {

const std::vector<int>& ASRConstants::punctuationTokens() {
  static const std::vector<int> ids{7883, 7956, 8020};
  return ids;
}

const std::set<std::string>& ASRConstants::sentenceFinalPunctuation() {
  static const std::set<std::string> marks{".", "?", "!", "\xE3\x80\x82", "\xEF\xBC\x9F", "\xEF\xBC\x81"};
  return marks;
}

int ASRConstants::calculateEncoderFrames(std::int64_t samples) {
  // Integer division would drop a partial frame: 1279 / 1280 would give 0 instead of 1.
  return static_cast<int>(std::ceil(static_cast<double>(samples) / static_cast<double>(samplesPerEncoderFrame)));
}

int ASRConstants::minimumRequiredSamples(int rate) { return static_cast<int>(static_cast<double>(rate) * 0.3); }

std::set<int> ASRConstants::punctuationTokenIds(const Vocabulary& vocabulary) {
  std::set<int> ids;
  for (const auto& [id, piece] : vocabulary) {
    std::string_view text(piece);
    // At most one prefix is removed, so a piece with two marks keeps the second and does not
    // match.
    if (text.starts_with(sentencePieceWordBoundary)) {
      text.remove_prefix(sentencePieceWordBoundary.size());
    } else if (text.starts_with(' ')) {
      text.remove_prefix(1);
    }
    if (sentenceFinalPunctuation().contains(std::string(text))) ids.insert(id);
  }
  return ids;
}

const TdtConfig& TdtConfig::defaults() {
  static const TdtConfig value{};
  return value;
}

}  // namespace sonwick
