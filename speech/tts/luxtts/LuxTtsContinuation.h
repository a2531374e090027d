#pragma once
// The pure helpers of LuxTTS long-text synthesis: speech runs and pauses in generated audio, the
// pauses a text marks, the span length a prompt allows, balanced spans cut at pause or word
// boundaries, and the two audio operations between spans. No state, no model, no logging.
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sonwick::LuxTtsContinuation {

using TokenSet = std::unordered_set<int>;

struct SpeechRuns {
  std::vector<std::pair<int, int>> runs;  // [first window, window after the last), ascending
  int windowSize;                         // samples per analysis window
};

SpeechRuns speechRuns(std::span<const float> samples, int sampleRate);
int pauseCount(const SpeechRuns& speech, int sampleRate);
// Relative positions in [0, 1) of the "..." runs, ellipses, quotes, brackets and guillemets.
std::vector<double> pauseFractions(std::string_view text);
std::vector<int> allowedPausesPerSpan(const std::vector<int>& spanLengths, const std::vector<double>& fractions);
int spanTokenLimit(int promptFrames, int promptTokenCount, double speed);
std::vector<std::vector<int>> balancedSpans(const std::vector<int>& tokenIds, int maxTokens,
                                            const TokenSet& breakTokenIds);
int interiorPauseCount(const std::vector<int>& span, const TokenSet& pauseTokenIds, const TokenSet& boundaryTokenIds);
bool endsAtPause(const std::vector<int>& span, const TokenSet& pauseTokenIds, const TokenSet& boundaryTokenIds);
// Pads with zeros or cuts to exactly `frames` mel frames of samples.
void fitPrompt(std::vector<float>& samples, int frames);
// Appends `slice` to `accumulated`, blending the seam over up to `crossfadeSamples` samples.
void appendCrossfaded(std::span<const float> slice, std::vector<float>& accumulated, int crossfadeSamples);

}  // namespace sonwick::LuxTtsContinuation
