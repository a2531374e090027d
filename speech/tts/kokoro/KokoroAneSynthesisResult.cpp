/*
 * Sums per-stage timings and folds consecutive synthesis results into one running result. The
 * first append takes over the sample rate, later ones only extend the lists and sums, and take
 * moves the whole out, so nothing should be appended afterwards.
 */
#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"

#include <exception>
#include <utility>

namespace sonwick {

double KokoroAneStageTimings::totalMs() const {
  return albert + postAlbert + alignment + prosody + noise + vocoder + tail + nativeSource + decoder + generator;
}

KokoroAneResultJoin::KokoroAneResultJoin(std::size_t sampleCapacity) {
  joined_.usedFastVocoder = false;
  try {
    joined_.samples.reserve(sampleCapacity);
  } catch (const std::exception&) {
    // An address range this large is refused; the samples then grow as they come.
  }
}

void KokoroAneResultJoin::append(const KokoroAneSynthesisResult& part) {
  if (empty_) {
    joined_.sampleRate = part.sampleRate;
    // Starts the AND at the end of append; without it the constructor's false would stick for
    // good. Parts of true, false, true leave true, false, false.
    joined_.usedFastVocoder = true;
    empty_ = false;
  }
  // Adds nothing for a part that already wrote its audio through samples(); its ids, counts and
  // timings are still joined below.
  joined_.samples.insert(joined_.samples.end(), part.samples.begin(), part.samples.end());
  joined_.inputIds.insert(joined_.inputIds.end(), part.inputIds.begin(), part.inputIds.end());
  joined_.predictedDurations.insert(joined_.predictedDurations.end(), part.predictedDurations.begin(),
                                    part.predictedDurations.end());
  joined_.encoderTokens += part.encoderTokens;
  joined_.acousticFrames += part.acousticFrames;
  auto& t = joined_.timings;
  const auto& r = part.timings;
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
  joined_.usedFastVocoder = joined_.usedFastVocoder && part.usedFastVocoder;
}

KokoroAneSynthesisResult KokoroAneResultJoin::take() && { return std::move(joined_); }

}  // namespace sonwick
