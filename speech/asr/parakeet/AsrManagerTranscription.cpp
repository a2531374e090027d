// The sample pipeline behind every in-memory recognition: one zero-padded window, or the
// long-audio path for more than one window.
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/TokenText.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/audio/AudioSampleSource.h"

namespace sonwick {

// Input shorter than the configured minimum throws rather than being padded up. The caller's
// decoderState is used only by the single-window path; the long path is not handed it.
ASRResult AsrManager::runSamplePipeline(std::span<const float> samples, TdtDecoderState& decoderState,
                                        std::optional<Language> language, std::stop_token stop) {
  if (!isAvailable()) throw ASRError::notInitialized();
  if (samples.size() < static_cast<std::size_t>(ASRConstants::minimumRequiredSamples(config_.sampleRate))) {
    throw ASRError::invalidAudioData();
  }
  const auto start = std::chrono::steady_clock::now();
  // The comparison is strict, so input of exactly maxModelSamples still runs as one window. The
  // long path copies the span into a vector that the sample source is built from.
  if (samples.size() > static_cast<std::size_t>(ASRConstants::maxModelSamples)) {
    const ArrayAudioSampleSource source(std::vector<float>(samples.begin(), samples.end()));
    const ChunkProcessor processor{source, source.sampleCount()};
    return processor.process(*this, start, progressCallback(), language, stop);
  }
  auto [window, validLength] = padToWholeEncoderFrames(samples, true);
  // The model input has a fixed length, so zeros fill the rest of the window, while unpaddedLength
  // below carries the length from before this resize.
  window.resize(static_cast<std::size_t>(ASRConstants::maxModelSamples), 0.0f);
  WindowRequest request;
  request.samples = window;
  request.unpaddedLength = validLength;
  request.isLastChunk = true;
  request.language = language;
  request.stop = stop;
  const TdtHypothesis hypothesis = runWindowInferenceWithRecovery(request, decoderState).first;
  return assembleResult(hypothesis, samples.size(), start);
}

ASRResult AsrManager::assembleResult(const TdtHypothesis& h, std::size_t sampleCount,
                                     std::chrono::steady_clock::time_point start) const {
  // Unknown tokens go first, so text, timings and confidence are all built from the same kept
  // tokens.
  const TokenArrays kept = removeUnknownTokens({h.ySequence, h.timestamps, h.tokenConfidences, h.tokenDurations});
  ASRResult result;
  result.processingTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.text = TokenText::convertTokensToText(kept.ids, vocabulary_);
  result.tokenTimings = createTokenTimings(kept);
  result.confidence = calculateConfidence(kept.ids.size(), quillory::text::trimmed(result.text).empty(), kept.confidences);
  // Duration counts the caller's samples, not the padded window: 32000 samples at a rate of 16000
  // give 2.0 seconds.
  result.duration = static_cast<double>(sampleCount) / static_cast<double>(config_.sampleRate);
  return result;
}

}  // namespace sonwick
