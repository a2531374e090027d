/*
 * Runs one window through feature extraction and the encoder, and returns outputs whose presence
 * and shape have been checked, so callers can read them directly.
 */
#include "speech/streaming/unified/UnifiedEncoding.h"

#include <algorithm>
#include <stdexcept>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {

namespace ml = quillory::ml;

ml::DictionaryFeatureProvider unifiedEncoderInputs(const ml::MultiArray& mel, const ml::MultiArray& melLength,
                                                   const ml::MultiArray* promptId) {
  ml::DictionaryFeatureProvider inputs({{"mel", mel}, {"mel_length", melLength}});
  if (promptId) inputs.set("prompt_id", *promptId);
  return inputs;
}

UnifiedEncoding encodeWindow(std::span<const float> audio, std::vector<float>& buffer, UnifiedMelExtractor& mel,
                             ml::Model& encoder, const ml::MultiArray* promptId,
                             std::optional<std::int64_t> streamFrame) {
  if (static_cast<std::int64_t>(audio.size()) > mel.windowSamples()) {
    throw std::invalid_argument("the window's audio is longer than the encoder's window");
  }
  // The extractor expects the full window length, so the shared scratch is sized to it and its
  // tail cleared; otherwise samples from an earlier, longer window would remain.
  buffer.resize(static_cast<std::size_t>(mel.windowSamples()));
  std::fill(std::copy(audio.begin(), audio.end(), buffer.begin()), buffer.end(), 0.0f);
  // The true sample count goes along, since the padded buffer no longer shows where the audio
  // ends.
  const auto features = mel.extract(buffer, static_cast<std::int64_t>(audio.size()), streamFrame);
  UnifiedEncoding out{encoder.predict(unifiedEncoderInputs(features.mel, features.melLength, promptId)), {}, 0};
  const auto encoded = out.outputs.featureValue("encoder");
  const auto length = out.outputs.featureValue("encoder_length");
  // Rank 3 is what makes frames() able to read the third dimension, and a non-empty length makes
  // value(0) readable.
  if (!encoded || !length || encoded->rank() != 3 || length->count() < 1) {
    throw ASRError::processingFailed("Unified encoder failed to produce output");
  }
  out.encoder = *encoded;
  out.length = static_cast<std::int64_t>(length->value(0));
  return out;
}

}  // namespace sonwick
