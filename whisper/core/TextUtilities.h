#pragma once
// Small pure functions several stages share: the compression ratio behind the temperature
// fallback, merging results, shifting segments, segment lines, word prefix and suffix of two
// hypotheses, and text normalising and trimming.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "whisper/core/Transcription.h"

namespace murmel {

namespace TextUtilities {
// Raw bytes over DEFLATE-compressed bytes; the tokens are packed as little-endian int32.
float compressionRatio(const std::vector<std::int64_t>& tokens);
// Positive infinity for an empty text.
float compressionRatio(const std::string& text);
}  // namespace TextUtilities

using ResultList = std::vector<std::shared_ptr<TranscriptionResult>>;
// One input's outcome: its results, or the error that ended it.
using TranscriptionOutcome = std::variant<ResultList, std::exception_ptr>;

namespace TranscriptionUtilities {
std::shared_ptr<TranscriptionResult> mergeTranscriptionResults(
    const std::vector<std::shared_ptr<TranscriptionResult>>& results,
    const std::optional<std::vector<WordTiming>>& confirmedWords = std::nullopt);
TranscriptionSegment updateSegmentTimings(const TranscriptionSegment& segment, float seekTime);
std::vector<std::string> formatSegments(const std::vector<TranscriptionSegment>& segments, bool withTimestamps = true);
std::vector<WordTiming> findLongestCommonPrefix(const std::vector<WordTiming>& a, const std::vector<WordTiming>& b);
std::vector<WordTiming> findLongestDifferentSuffix(const std::vector<WordTiming>& a, const std::vector<WordTiming>& b);
}  // namespace TranscriptionUtilities

// Lower case, "-" to blank, punctuation removed, blank runs squeezed, trimmed.
std::string normalized(const std::string& text);
// Removes '<', '|' and '>' from both ends.
std::string trimmingSpecialTokenCharacters(const std::string& text);
// Removes spaces and tabs (not line breaks) from both ends.
std::string trimmingSpacesAndTabs(const std::string& text);
// True when some segment starts exactly where `segment` starts.
bool contains(const std::vector<TranscriptionSegment>& segments, const TranscriptionSegment& segment);
std::vector<std::optional<ResultList>> resultsAsOptionals(const std::vector<TranscriptionOutcome>& outcomes);

}  // namespace murmel
