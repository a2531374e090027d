/*
 * Builds the decoder's two inputs, runs one prediction and copies the chosen output into a
 * fixed-size float vector. Nothing is kept between calls except the generator's position, so the
 * order of calls on one generator decides which noise each frame gets.
 */
#include "speech/tts/pockettts/PocketTtsFlowDecode.h"

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"

namespace sonwick::PocketTtsSynthesizer {

namespace ml = quillory::ml;

std::vector<float> flowDecode(const ml::MultiArray& transformerOut, ml::Model& model, PocketTtsSeededRng& rng,
                              float temperature) {
  checkTemperature(temperature);
  constexpr std::int64_t width = PocketTtsConstants::transformerDim;
  constexpr std::int64_t latent = PocketTtsConstants::latentDim;
  const auto noise = rng.latentNoise(latent, temperature);
  ml::DictionaryFeatureProvider inputs;
  // Flattens the output to one row and throws if it holds too few values; the noise is already
  // drawn by then.
  inputs.set("transformer_out", makeRowArray(transformerOut, width));
  inputs.set("latent_init", ml::MultiArray::fromFloats({1, latent}, noise));
  const auto result = model.predict(inputs);
  const auto names = result.featureNames();
  std::optional<ml::MultiArray> output;
  if (names.contains("latent_final")) {
    output = result.featureValue("latent_final");
  } else if (!names.empty()) {
    output = result.featureValue(*names.begin());
  }
  if (!output) throw PocketTTSError::processingFailed("Missing fused flow decoder latent_final output");
  std::vector<float> values(static_cast<std::size_t>(latent), 0.0f);
  // A shorter output leaves zeros at the end, a longer one is cut.
  const auto n = std::min(output->count(), latent);
  for (std::int64_t i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(output->value(i));
  return values;
}

}  // namespace sonwick::PocketTtsSynthesizer
