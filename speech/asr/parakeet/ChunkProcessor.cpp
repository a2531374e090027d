#include "speech/asr/parakeet/ChunkProcessor.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/AsrManager.h"

namespace sonwick {

std::vector<std::int64_t> ChunkProcessor::windowStarts() const {
  const std::int64_t window = ASRConstants::maxModelSamples;
  const std::int64_t frame = ASRConstants::samplesPerEncoderFrame;
  const auto overlap = static_cast<std::int64_t>(overlapSeconds * ASRConstants::sampleRate);
  const std::int64_t stride = std::max<std::int64_t>(frame, (window - overlap) / frame * frame);
  std::vector<std::int64_t> starts{0};
  while (starts.back() + window < totalSamples) starts.push_back(starts.back() + stride);
  return starts;
}

ASRResult ChunkProcessor::process(AsrManager& manager, std::chrono::steady_clock::time_point start,
                                  const std::function<void(double)>& progress, std::optional<Language> language,
                                  std::stop_token stop) const {
  const std::int64_t window = ASRConstants::maxModelSamples;
  const std::int64_t frame = ASRConstants::samplesPerEncoderFrame;
  const std::vector<std::int64_t> starts = windowStarts();
  AsrManager::TokenArrays all;
  std::vector<float> samples(static_cast<std::size_t>(window));
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::int64_t begin = starts[k];
    const std::int64_t count = std::min(window, totalSamples - begin);
    std::fill(samples.begin(), samples.end(), 0.0f);
    sampleSource.copySamples(samples.data(), begin, count);
    const bool last = k + 1 == starts.size();
    AsrManager::WindowRequest request;
    request.samples = samples;
    request.unpaddedLength = static_cast<int>(count);
    request.isLastChunk = last;
    request.globalFrameOffset = static_cast<int>(begin / frame);
    request.language = language;
    request.stop = stop;
    TdtDecoderState state = TdtDecoderState::make(manager.decoderLayerCount());
    const TdtHypothesis h = manager.runWindowInferenceWithRecovery(request, state).first;

    // This window owns the frames from the middle of its leading overlap to the middle of its
    // trailing one.
    const std::int64_t lowFrame = k == 0 ? 0 : (begin + (starts[k - 1] + window)) / 2 / frame;
    const std::int64_t highFrame =
        last ? std::numeric_limits<std::int64_t>::max() : (starts[k + 1] + begin + window) / 2 / frame;
    AsrManager::TokenArrays own;
    for (std::size_t i = 0; i < h.ySequence.size(); ++i) {
      if (h.timestamps[i] < lowFrame || h.timestamps[i] >= highFrame) continue;
      all.ids.push_back(h.ySequence[i]);
      all.timestamps.push_back(h.timestamps[i]);
      all.confidences.push_back(h.tokenConfidences[i]);
      all.durations.push_back(h.tokenDurations[i]);
      own.ids.push_back(h.ySequence[i]);
    }
    if (const auto handler = manager.windowHandler()) {
      handler({static_cast<int>(k), static_cast<int>(starts.size()), static_cast<double>(begin / frame) * 0.08,
               static_cast<double>((begin + count) / frame) * 0.08, manager.convertTokensToText(own.ids)});
    }
    if (progress) progress(static_cast<double>(k + 1) / static_cast<double>(starts.size()));
  }

  const AsrManager::TokenArrays kept = manager.removeUnknownTokens(std::move(all));
  ASRResult result;
  result.text = manager.convertTokensToText(kept.ids);
  result.tokenTimings = manager.createTokenTimings(kept);
  result.confidence =
      manager.calculateConfidence(kept.ids.size(), quillory::text::trimmed(result.text).empty(), kept.confidences);
  result.duration = static_cast<double>(totalSamples) / manager.config().sampleRate;
  result.processingTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  logger.debug("Decoded " + std::to_string(starts.size()) + " windows");
  return result;
}

}  // namespace sonwick
