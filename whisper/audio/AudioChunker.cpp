/*
 * Splits a recording into chunks that can be transcribed separately, and puts their results back
 * on the recording's timeline. chunkAll walks each clip range and asks findSplitPoint for a cut
 * wherever more than one window remains. Each chunk keeps its start in samples, which
 * updateSeekOffsetsForResults later turns into seconds.
 */
#include "whisper/audio/AudioChunker.h"

#include <span>

#include "whisper/core/Logging.h"
#include "whisper/core/WhisperError.h"

namespace murmel {

ResultList AudioChunking::updateSeekOffsetsForResults(const std::vector<TranscriptionOutcome>& chunkedResults,
                                                      const std::vector<AudioChunk>& audioChunks) const {
  ResultList updated;
  for (std::size_t i = 0; i < chunkedResults.size() && i < audioChunks.size(); ++i) {
    if (const auto* error = std::get_if<std::exception_ptr>(&chunkedResults[i])) {
      std::string text;
      try {
        std::rethrow_exception(*error);
      } catch (const std::exception& e) {
        text = describe(e);
      } catch (...) {
        text = "unknown error";
      }
      Logging::debug("Error transcribing chunk " + std::to_string(i) + ": " + text);
      continue;
    }
    // Samples become seconds at 16,000 a second: an offset of 480000 gives 30 seconds.
    const float seekTime = static_cast<float>(audioChunks[i].seekOffsetIndex) / 16000.0f;
    for (const auto& result : std::get<ResultList>(chunkedResults[i])) {
      auto segments = result->segments();
      for (auto& s : segments) s = TranscriptionUtilities::updateSegmentTimings(s, seekTime);
      // The result objects are changed in place, so a second call with the same outcomes would
      // shift their segments again.
      result->setSeekTime(seekTime);
      result->setSegments(segments);
      updated.push_back(result);
    }
  }
  return updated;
}

VADAudioChunker::VADAudioChunker(std::int64_t windowPadding, std::shared_ptr<const VoiceActivityDetector> vad)
    : windowPadding_(windowPadding), vad_(vad ? std::move(vad) : std::make_shared<EnergyVAD>(16000, 1600, 0, 0.02f)) {}

std::int64_t VADAudioChunker::findSplitPoint(const std::vector<float>& audioArray, std::int64_t start, std::int64_t end) const {
  const std::int64_t middle = start + (end - start) / 2;
  const auto activity = vad_->voiceActivity(std::span<const float>(audioArray).subspan(middle, end - middle));
  const auto silence = vad_->findLongestSilence(activity);
  if (!silence) return end;
  const auto [a, b] = *silence;
  // The silence is counted in frames from the middle. With a window of 0 to 480000, frames of
  // 1,600 samples and a silence from 20 to 31, the cut is 240000 + 25 * 1600 = 280000.
  return middle + (a + (b - a) / 2) * vad_->frameLengthSamples();
}

std::vector<AudioChunk> VADAudioChunker::chunkAll(const std::vector<float>& audioArray, std::int64_t maxChunkLength,
                                                  const std::optional<DecodingOptions>& decodeOptions) const {
  const auto length = static_cast<std::int64_t>(audioArray.size());
  if (maxChunkLength >= length) return {AudioChunk{0, audioArray}};
  const DecodingOptions options = decodeOptions.value_or(DecodingOptions{});
  std::vector<AudioChunk> chunks;
  for (auto [start, end] : options.seekClipRanges(length)) {
    // A remainder no longer than the padding gets no chunk of its own, since the loop ends once
    // start reaches stop.
    const std::int64_t stop = end - windowPadding_;
    while (start < stop) {
      if (start >= length) throw WhisperError::audioProcessingFailed("startIndex is outside the buffer size");
      // A range that ends past the audio ends with the audio.
      const std::int64_t readEnd = std::min(end, length);
      const std::int64_t split = start + maxChunkLength < end
                                     ? findSplitPoint(audioArray, start, std::min(start + maxChunkLength, length))
                                     : readEnd;
      // A split that does not move past start would repeat the same step without end.
      if (split <= start) break;
      Logging::debug("Found chunk from " + format("%.2f", static_cast<float>(start) / 16000.0f) + " to " +
                     format("%.2f", static_cast<float>(split) / 16000.0f));
      chunks.push_back({start, std::vector<float>(audioArray.begin() + start, audioArray.begin() + split)});
      start = split;
      // A range may reach past the audio; without this break the next round would throw, though
      // the range began inside it.
      if (start >= length) break;
    }
  }
  return chunks;
}

}  // namespace murmel
