/*
 * Buffer steps that work on state passed in by the caller, so what survives an exception decides
 * whether the caller can try again.
 */
#include "speech/streaming/StreamingAsrUtils.h"

#include <stdexcept>

namespace sonwick::StreamingAsrUtils {

void appendAudio(const AudioPcmBuffer& buffer, const AudioConverter& converter, std::vector<float>& samples) {
  // Conversion finishes before the insert, so a throw here leaves the samples untouched.
  const std::vector<float> converted = converter.resampleBuffer(buffer);
  samples.insert(samples.end(), converted.begin(), converted.end());
}

void resetSharedState(std::vector<float>& audioBuffer, std::vector<int>& accumulatedTokenIds, int& processedChunks) {
  audioBuffer.clear();
  accumulatedTokenIds.clear();
  processedChunks = 0;
}

bool processRemainingAudio(std::vector<float>& audioBuffer, std::size_t chunkSamples,
                           const std::function<void(std::span<const float>)>& processChunk) {
  if (chunkSamples == 0) throw std::invalid_argument("processRemainingAudio needs a chunk of at least one sample");
  if (audioBuffer.empty()) return false;
  std::size_t done = 0;
  try {
    while (done < audioBuffer.size()) {
      // Padding grows the buffer itself, so the span must be taken afterwards. With 7000 samples
      // and chunks of 2560, the third starts at 5120 and the buffer grows to 7680.
      if (audioBuffer.size() - done < chunkSamples) audioBuffer.resize(done + chunkSamples, 0.0f);
      processChunk(std::span<const float>(audioBuffer).subspan(done, chunkSamples));
      done += chunkSamples;
    }
  } catch (...) {
    // Only completed chunks are counted, so the failed one stays.
    audioBuffer.erase(audioBuffer.begin(), audioBuffer.begin() + static_cast<std::ptrdiff_t>(done));
    throw;
  }
  audioBuffer.clear();
  return true;
}

}  // namespace sonwick::StreamingAsrUtils
