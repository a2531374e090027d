/*
 * Turns text and a voice style into audio samples by running four models in turn. prepare()
 * converts the text to ids and has the duration predictor set the chunk's length; noise() draws a
 * starting latent from those durations; render() encodes the text, refines the latent over
 * totalSteps passes, decodes it and appends the waveform to the caller's vector. The prepared
 * chunk carries the ids, mask and durations from one part to the next, so prepare() must come
 * first. The store supplies the models and the configuration.
 */
#include "speech/tts/supertonic3/Supertonic3Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "speech/runtime/ArgumentRange.h"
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
  // Dims {4, 8, 16} become {1, 8, 16}, for which makeTensor then wants 128 values; empty dims give
  // {1}.
  Shape shape{1};
  for (std::size_t i = 1; i < dims.size(); ++i) shape.push_back(dims[i]);
  return shape;
}

// Channel rows of `from` frames laid out as rows of `to` frames: cut or followed by zeros.
std::vector<float> reframed(const std::vector<float>& latent, std::size_t channels, std::size_t from, std::size_t to) {
  std::vector<float> out(channels * to, 0.0F);
  // Each channel's row is moved by itself. With 2 channels going from 3 frames to 4, the second
  // row moves from index 3 to index 4; just appending zeros to the list would leave its first
  // value inside the first row.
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
  // Zero steps is allowed: render() then skips its loop and the vocoder gets the noise as drawn.
  if (totalSteps < 0 || totalSteps > Supertonic3Constants::maxTotalSteps) {
    throw Supertonic3Error::invalidArgument("totalSteps " + std::to_string(totalSteps) + " is outside 0 to " +
                                            std::to_string(Supertonic3Constants::maxTotalSteps));
  }
  if (const auto refusal = ArgumentRange::finite().outside("speed", speed)) {
    throw Supertonic3Error::invalidArgument(*refusal);
  }
}

Supertonic3StyleTensors Supertonic3Synthesizer::styleTensors(const Supertonic3VoiceStyle& style) {
  return {tensors::makeTensor(std::span<const float>(style.ttlValues), styleShape(style.ttlDims)),
          tensors::makeTensor(std::span<const float>(style.dpValues), styleShape(style.dpDims))};
}

Supertonic3PreparedChunk Supertonic3Synthesizer::prepare(const std::string& text, const std::string& language,
                                                         const Supertonic3StyleTensors& style, float speed) const {
  constexpr std::int64_t L = Supertonic3Constants::textTFixed;
  const auto processed = processor_.process({text}, {language});
  std::vector<std::int32_t> ids;
  ids.reserve(processed.textIds[0].size());
  for (const std::int64_t id : processed.textIds[0]) {
    // Ids beyond 32 bits stop at the nearest limit instead of wrapping to some other id.
    ids.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        id, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  }
  Supertonic3PreparedChunk chunk;
  chunk.textIds = tensors::makeTensor(std::span<const std::int32_t>(ids), {1, L});
  chunk.textMask = tensors::makeTensor(std::span<const float>(processed.textMasks[0][0]), {1, 1, L});

  const auto durationPredictor = store_->durationPredictor();
  const auto durationOutputs =
      tensors::predict("duration_predictor", *durationPredictor,
                       {{"text_ids", chunk.textIds}, {"text_mask", chunk.textMask}, {"style_dp", style.dp}});
  chunk.durations = tensors::extractFloats(tensors::requireOutput(durationOutputs, "duration_predictor", "duration"));
  // A speed of 1.25 turns 2 s into 1.6 s; a speed of 0 or below divides by 0.05, making 40 s of
  // it. The second floor lifts durations below 0.05 s to that value, while a NaN passes through
  // it.
  const float pace = std::max(speed, 0.05F);
  for (float& d : chunk.durations) d = std::max(d / pace, 0.05F);
  // Only a hint for the result's capacity: a duration that cannot be sized is refused by
  // render(), and one past the latent's limit sizes nothing here.
  const float wanted = chunk.durations.empty()
                           ? 0.0F
                           : static_cast<float>(store_->config().ae.sampleRate) * chunk.durations.front();
  // NaN fails both comparisons and leaves expectedSamples at 0. The bounds come before the cast,
  // as converting a float that size_t cannot hold is undefined.
  if (wanted >= 1.0F && wanted <= static_cast<float>(supertonic3MaxLatentValues)) {
    chunk.expectedSamples = static_cast<std::size_t>(wanted);
  }
  return chunk;
}

Supertonic3NoisyLatent Supertonic3Synthesizer::noise(const Supertonic3PreparedChunk& chunk) const {
  return sampleNoisyLatent(chunk.durations, store_->config(), random_);
}

float Supertonic3Synthesizer::render(const Supertonic3PreparedChunk& chunk, const Supertonic3StyleTensors& style,
                                     int totalSteps, const std::function<Supertonic3NoisyLatent()>& noise,
                                     std::vector<float>& samples) const {
  const auto textEncoder = store_->textEncoder();
  const auto encoderOutputs =
      tensors::predict("text_encoder", *textEncoder,
                       {{"text_ids", chunk.textIds}, {"text_mask", chunk.textMask}, {"style_ttl", style.ttl}});
  const MultiArray textEmb = tensors::requireOutput(encoderOutputs, "text_encoder", "text_emb");

  const Supertonic3Config config = store_->config();
  const Supertonic3NoisyLatent noisy = noise();
  const std::size_t C = noisy.channels;
  const std::size_t T = noisy.length;
  // The estimator is chosen by the latent's length and may work on another length: T is the drawn
  // frame count, P the one its inputs must have.
  const auto choice = store_->vectorEstimator(static_cast<std::int64_t>(T));
  const auto P = static_cast<std::size_t>(choice.paddedLength);
  const Shape latentShape{1, static_cast<std::int64_t>(C), static_cast<std::int64_t>(P)};

  std::vector<float> mask = noisy.mask;
  mask.resize(P, 0.0F);
  const std::vector<float> start = P == T ? noisy.noise : reframed(noisy.noise, C, T, P);
  MultiArray latent = tensors::makeTensor(std::span<const float>(start), latentShape);

  // One set of inputs for every step: the latent is replaced by the step's output and the step
  // number is written into its own one-value tensor.
  const float total = static_cast<float>(totalSteps);
  const float first = 0.0F;
  // The loop writes each step number through this handle and does not set the input again, so the
  // array held in `inputs` has to share its storage.
  const MultiArray currentStep = tensors::makeTensor(std::span<const float>(&first, 1), {1});
  quillory::ml::DictionaryFeatureProvider inputs({
      {"noisy_latent", latent},
      {"text_emb", textEmb},
      {"style_ttl", style.ttl},
      {"latent_mask", tensors::makeTensor(std::span<const float>(mask), {1, 1, static_cast<std::int64_t>(P)})},
      {"text_mask", chunk.textMask},
      {"current_step", currentStep},
      {"total_step", tensors::makeTensor(std::span<const float>(&total, 1), {1})}});
  // With totalSteps 5 the model sees steps 0 to 4 and a total of 5.
  for (int step = 0; step < totalSteps; ++step) {
    *currentStep.dataAs<float>() = static_cast<float>(step);
    const auto outputs = tensors::predict("vector_estimator", *choice.model, inputs);
    latent =
        tensors::conformLatent(tensors::requireOutput(outputs, "vector_estimator", "denoised_latent"), latentShape);
    // Feeds the result back; without this each pass would start from the initial noise again.
    inputs.set("noisy_latent", latent);
  }
  // Undoes the reframing, so that the vocoder gets the T frames the noise was drawn with.
  if (P != T) {
    const std::vector<float> trimmed = reframed(tensors::extractFloats(latent), C, P, T);
    latent = tensors::makeTensor(std::span<const float>(trimmed),
                                 {1, static_cast<std::int64_t>(C), static_cast<std::int64_t>(T)});
  }

  const auto vocoder = store_->vocoder();
  const auto wavOutputs = tensors::predict("vocoder", *vocoder, {{"latent", latent}});
  const MultiArray wav = tensors::requireOutput(wavOutputs, "vocoder", "wav");

  const float duration = chunk.durations.empty() ? 0.0F : chunk.durations.front();
  const auto wanted = static_cast<std::int64_t>(static_cast<float>(config.ae.sampleRate) * duration);
  // At 1000 samples a second, 1.5 s wants 1500 samples: a waveform of 2000 is cut to 1500, one of
  // 1200 stays whole. A wanted count below 1, as with no durations, keeps the entire waveform.
  const std::int64_t kept = std::min<std::int64_t>(wanted, wav.count());
  const std::size_t count = static_cast<std::size_t>(kept >= 1 ? kept : wav.count());
  // Straight from the vocoder's output into the request's result: no copy of the waveform between.
  if (wav.elementType() == quillory::ml::ElementType::float32 && wav.isContiguous()) {
    const float* values = wav.dataAs<const float>();
    samples.insert(samples.end(), values, values + count);
  } else {
    const std::vector<float> values = tensors::extractFloats(wav);
    samples.insert(samples.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // The predicted duration, even where the vocoder gave fewer samples than it asks for.
  return duration;
}

}  // namespace sonwick
