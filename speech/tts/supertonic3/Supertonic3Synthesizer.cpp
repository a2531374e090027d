#include "speech/tts/supertonic3/Supertonic3Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3MultiArray.h"

namespace sonwick {
namespace {

namespace tensors = Supertonic3MultiArray;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

// 1 followed by the style's dims without their first entry.
Shape styleShape(const std::vector<int>& dims) {
  Shape shape{1};
  for (std::size_t i = 1; i < dims.size(); ++i) shape.push_back(dims[i]);
  return shape;
}

// Channel rows of `from` frames laid out as rows of `to` frames: cut or followed by zeros.
std::vector<float> reframed(const std::vector<float>& latent, std::size_t channels, std::size_t from, std::size_t to) {
  std::vector<float> out(channels * to, 0.0F);
  const std::size_t kept = std::min(from, to);
  for (std::size_t c = 0; c < channels; ++c) {
    std::copy_n(latent.begin() + static_cast<std::ptrdiff_t>(c * from), kept,
                out.begin() + static_cast<std::ptrdiff_t>(c * to));
  }
  return out;
}

}  // namespace

Supertonic3Synthesizer::Supertonic3Synthesizer(std::shared_ptr<Supertonic3ModelStore> store,
                                               Supertonic3UnicodeProcessor processor, Supertonic3RandomBits random)
    : store_(std::move(store)), processor_(std::move(processor)), random_(std::move(random)) {}

void Supertonic3Synthesizer::checkArguments(int totalSteps, float speed) {
  if (totalSteps < 0 || totalSteps > Supertonic3Constants::maxTotalSteps) {
    throw Supertonic3Error::invalidArgument("totalSteps", std::to_string(totalSteps),
                                            "0 to " + std::to_string(Supertonic3Constants::maxTotalSteps));
  }
  if (!std::isfinite(speed)) throw Supertonic3Error::invalidArgument("speed", std::to_string(speed), "finite numbers");
}

Supertonic3Audio Supertonic3Synthesizer::synthesize(const std::string& text, const std::string& language,
                                                    const Supertonic3VoiceStyle& style, int totalSteps,
                                                    float speed) const {
  checkArguments(totalSteps, speed);
  constexpr std::int64_t L = Supertonic3Constants::textTFixed;
  const auto processed = processor_.process({text}, {language});
  std::vector<std::int32_t> ids;
  ids.reserve(processed.textIds[0].size());
  for (const std::int64_t id : processed.textIds[0]) {
    ids.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        id, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  }
  const MultiArray textIds = tensors::makeTensor(std::span<const std::int32_t>(ids), {1, L});
  const MultiArray textMask = tensors::makeTensor(std::span<const float>(processed.textMasks[0][0]), {1, 1, L});
  const MultiArray styleTtl = tensors::makeTensor(std::span<const float>(style.ttlValues), styleShape(style.ttlDims));
  const MultiArray styleDp = tensors::makeTensor(std::span<const float>(style.dpValues), styleShape(style.dpDims));

  const auto durationPredictor = store_->durationPredictor();
  const auto durationOutputs = tensors::predict("duration_predictor", *durationPredictor,
                                                {{"text_ids", textIds}, {"text_mask", textMask}, {"style_dp", styleDp}});
  std::vector<float> durations =
      tensors::extractFloats(tensors::requireOutput(durationOutputs, "duration_predictor", "duration"));
  const float pace = std::max(speed, 0.05F);
  for (float& d : durations) d = std::max(d / pace, 0.05F);

  const auto textEncoder = store_->textEncoder();
  const auto encoderOutputs = tensors::predict("text_encoder", *textEncoder,
                                               {{"text_ids", textIds}, {"text_mask", textMask}, {"style_ttl", styleTtl}});
  const MultiArray textEmb = tensors::requireOutput(encoderOutputs, "text_encoder", "text_emb");

  const Supertonic3Config config = store_->config();
  const Supertonic3NoisyLatent noisy = sampleNoisyLatent(durations, config, random_);
  const std::size_t C = noisy.channels;
  const std::size_t T = noisy.length;
  const auto choice = store_->vectorEstimator(static_cast<std::int64_t>(T));
  const auto P = static_cast<std::size_t>(choice.paddedLength);
  const Shape latentShape{1, static_cast<std::int64_t>(C), static_cast<std::int64_t>(P)};

  std::vector<float> mask = noisy.mask;
  mask.resize(P, 0.0F);
  const std::vector<float> start = P == T ? noisy.noise : reframed(noisy.noise, C, T, P);
  MultiArray latent = tensors::makeTensor(std::span<const float>(start), latentShape);
  const MultiArray latentMask =
      tensors::makeTensor(std::span<const float>(mask), {1, 1, static_cast<std::int64_t>(P)});

  const float total = static_cast<float>(totalSteps);
  for (int step = 0; step < totalSteps; ++step) {
    const float current = static_cast<float>(step);
    const auto outputs = tensors::predict("vector_estimator", *choice.model,
                                          {{"noisy_latent", latent},
                                           {"text_emb", textEmb},
                                           {"style_ttl", styleTtl},
                                           {"latent_mask", latentMask},
                                           {"text_mask", textMask},
                                           {"current_step", tensors::makeTensor(std::span<const float>(&current, 1), {1})},
                                           {"total_step", tensors::makeTensor(std::span<const float>(&total, 1), {1})}});
    latent = tensors::conformLatent(tensors::requireOutput(outputs, "vector_estimator", "denoised_latent"), latentShape);
  }
  if (P != T) {
    const std::vector<float> trimmed = reframed(tensors::extractFloats(latent), C, P, T);
    latent = tensors::makeTensor(std::span<const float>(trimmed),
                                 {1, static_cast<std::int64_t>(C), static_cast<std::int64_t>(T)});
  }

  const auto vocoder = store_->vocoder();
  const auto wavOutputs = tensors::predict("vocoder", *vocoder, {{"latent", latent}});
  std::vector<float> samples = tensors::extractFloats(tensors::requireOutput(wavOutputs, "vocoder", "wav"));

  const float duration = durations.empty() ? 0.0F : durations.front();
  const auto wanted = static_cast<std::int64_t>(static_cast<float>(config.ae.sampleRate) * duration);
  const std::int64_t kept = std::min<std::int64_t>(wanted, static_cast<std::int64_t>(samples.size()));
  if (kept >= 1) samples.resize(static_cast<std::size_t>(kept));
  logger_.debug("Supertonic-3 chunk: " + std::to_string(T) + " latent frames, " + std::to_string(samples.size()) +
                " samples");
  return {std::move(samples), duration};
}

}  // namespace sonwick
