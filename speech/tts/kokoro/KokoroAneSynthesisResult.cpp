#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"

namespace sonwick {

double KokoroAneStageTimings::totalMs() const {
  return albert + postAlbert + alignment + prosody + noise + vocoder + tail + nativeSource + decoder + generator;
}

KokoroAneSynthesisResult KokoroAneSynthesisResult::concatenated(const std::vector<KokoroAneSynthesisResult>& results) {
  KokoroAneSynthesisResult joined;
  joined.sampleRate = results.empty() ? 24000 : results.front().sampleRate;
  joined.usedFastVocoder = !results.empty();
  std::size_t samples = 0;
  for (const auto& result : results) samples += result.samples.size();
  joined.samples.reserve(samples);
  for (const auto& result : results) {
    joined.samples.insert(joined.samples.end(), result.samples.begin(), result.samples.end());
    joined.inputIds.insert(joined.inputIds.end(), result.inputIds.begin(), result.inputIds.end());
    joined.predictedDurations.insert(joined.predictedDurations.end(), result.predictedDurations.begin(),
                                     result.predictedDurations.end());
    joined.encoderTokens += result.encoderTokens;
    joined.acousticFrames += result.acousticFrames;
    auto& t = joined.timings;
    const auto& r = result.timings;
    t.albert += r.albert;
    t.postAlbert += r.postAlbert;
    t.alignment += r.alignment;
    t.prosody += r.prosody;
    t.noise += r.noise;
    t.vocoder += r.vocoder;
    t.tail += r.tail;
    t.nativeSource += r.nativeSource;
    t.decoder += r.decoder;
    t.generator += r.generator;
    joined.usedFastVocoder = joined.usedFastVocoder && result.usedFastVocoder;
  }
  return joined;
}

}  // namespace sonwick
