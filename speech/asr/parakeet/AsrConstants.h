#pragma once
// Fixed geometry of the Parakeet recogniser (16 kHz audio, 1,280-sample encoder frames, 15 s
// windows, 1,024-wide encoder frames, 640-wide decoder state), the SentencePiece text constants,
// and the settings of the greedy token-and-duration decoder.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

// Token id to vocabulary piece.
using Vocabulary = std::map<int, std::string>;

namespace ASRConstants {
inline constexpr int sampleRate = 16000;
inline constexpr int encoderHiddenSize = 1024;
inline constexpr int decoderHiddenSize = 640;
inline constexpr int maxModelSamples = 240000;
inline constexpr int samplesPerEncoderFrame = 1280;
inline constexpr double secondsPerEncoderFrame = 0.08;
inline constexpr int melHopSize = 160;
inline constexpr int encoderSubsampling = 8;
inline constexpr int standardOverlapFrames = 25;
inline constexpr int duplicateFrameTolerance = 25;
inline constexpr double maxDurationSeconds = 15.0;
inline constexpr double minimumAudioDurationSeconds = 0.3;
inline constexpr double highWERThreshold = 0.15;
inline constexpr float minConfidence = 0.1f;
inline constexpr float maxConfidence = 1.0f;
inline constexpr std::string_view sentencePieceWordBoundary = "\xE2\x96\x81";  // U+2581
inline constexpr std::string_view sentencePieceUnknownToken = "<unk>";

// Sentence-final punctuation ids of the standard vocabulary, used until a vocabulary is installed.
const std::vector<int>& punctuationTokens();
// ".", "?", "!" and their full-width forms.
const std::set<std::string>& sentenceFinalPunctuation();

// ceil(samples / 1280) in double precision.
int calculateEncoderFrames(std::int64_t samples);
// rate × 0.3, truncated.
int minimumRequiredSamples(int sampleRate);
// Ids whose piece, after one leading U+2581 or else one leading space is removed, is
// sentence-final punctuation.
std::set<int> punctuationTokenIds(const Vocabulary& vocabulary);
}  // namespace ASRConstants

struct TdtConfig {
  bool includeTokenDuration = true;
  int maxSymbolsPerStep = 10;
  std::vector<int> durationBins{0, 1, 2, 3, 4};
  int blankId = 8192;
  int boundarySearchFrames = 20;
  int maxTokensPerChunk = 150;
  int consecutiveBlankLimit = 5;

  static const TdtConfig& defaults();
  bool operator==(const TdtConfig&) const = default;
};

}  // namespace sonwick
