/*
 * Drives a token sequence through a fixed chain of seven models, turning each stage's outputs into
 * the element type the next one takes. Durations are the pivot: they come out of the second stage
 * as floats, are rounded, fitted to the pauses and checked against the frame cap, and from then on
 * set the length of everything downstream. All state lives in locals of synthesize, and `out` is
 * reused for every stage, so whatever a later stage needs has to be pulled out before the next run
 * replaces it.
 */
#include "speech/tts/kokoro/KokoroAneSynthesizer.h"

#include <chrono>
#include <cmath>

#include "platform/errors/DomainError.h"
#include "speech/tts/kokoro/KokoroAneArrays.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick::KokoroAneSynthesizer {

namespace ml = quillory::ml;
namespace A = KokoroAneArrays;
using ml::MultiArray;

namespace {

void checkCancelled(const std::stop_token& stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
}

using Converter = MultiArray (*)(const ml::Shape&, const MultiArray&);

// An array as the next stage takes it: itself when it already has the element type and is dense
// (a model never writes its inputs), else converted into an array of its own.
MultiArray as(const MultiArray& array, ml::ElementType type, Converter convert) {
  // Both conditions have to hold: an array of the right type whose elements are not contiguous is
  // still converted.
  if (array.elementType() == type && A::isContiguous(array)) return array;
  return convert(array.shape(), array);
}

MultiArray half(const MultiArray& array) { return as(array, ml::ElementType::float16, A::convertToFloat16); }
MultiArray single(const MultiArray& array) { return as(array, ml::ElementType::float32, A::convertToFloat32); }

std::shared_ptr<ml::Model> lookUp(const KokoroAneModelStore& store, KokoroAneStage stage) {
  return store.model(stage);  // modelNotLoaded names the stage's bundle
}

}  // namespace

ml::DictionaryFeatureProvider runStage(KokoroAneStage stage, ml::Model& model,
                                       const std::map<std::string, MultiArray>& inputs, double& elapsedMs) {
  const ml::DictionaryFeatureProvider provider(inputs);
  const auto started = std::chrono::steady_clock::now();
  try {
    auto outputs = model.predict(provider);
    // Written only when the prediction succeeds; after a throw the caller's value is as it was.
    // The clock covers predict alone, not the building of the provider.
    elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return outputs;
  } catch (const quillory::CancelledError&) {
    // This handler stands before the general one so that a cancellation raised inside predict
    // keeps its type and is not reported as a failed prediction.
    throw;
  } catch (const std::exception& error) {
    throw KokoroAneError::predictionFailed(std::string(kokoroAneStage::rawValue(stage)), error.what());
  }
}

MultiArray requireOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name, KokoroAneStage stage) {
  auto value = outputs.featureValue(name);
  // A value that is present but not valid is reported exactly like a missing one, so callers can
  // use the returned array without a check of their own.
  if (!value || !value->valid()) {
    throw KokoroAneError::unexpectedOutputShape(std::string(kokoroAneStage::rawValue(stage)),
                                                "MLMultiArray for '" + name + "'", "nil");
  }
  return *value;
}

std::vector<std::int32_t> roundDurations(std::span<const float> values) {
  // The whole span is checked before any value is converted, because casting a NaN to an integer
  // is undefined and an infinity would quietly be clamped to 2000.
  for (const float value : values) {
    if (!std::isfinite(value)) throw KokoroAneError::nonFiniteModelOutput("postAlbert", "duration");
  }
  std::vector<std::int32_t> durations;
  durations.reserve(values.size());
  for (const float value : values) {
    const double rounded = std::round(static_cast<double>(value));
    // Clamping happens on the double, before the cast, so a huge prediction cannot overflow the
    // integer. 0.3 rounds to 0 and becomes 1, 2.5 becomes 3, and 3000 becomes 2000. The lower
    // limit gives each token at least one frame.
    durations.push_back(rounded <= 1 ? 1 : static_cast<std::int32_t>(std::min(rounded, 2000.0)));
  }
  return durations;
}

KokoroAneSynthesisResult synthesize(const std::vector<std::int32_t>& inputIds, std::span<const float> styleS,
                                    std::span<const float> styleTimbre, float speed,
                                    const std::vector<KokoroAnePauses::Span>& pauseSpans, const KokoroAneModelStore& store,
                                    std::stop_token stop, std::vector<float>* samplesInto) {
  // Both halves are checked before any array is built or model looked up, since the arrays below
  // are declared with the fixed shape {1, 128}.
  if (styleS.size() != 128) {
    throw KokoroAneError::invalidVoicePack("style_s must be length 128, got " + std::to_string(styleS.size()));
  }
  if (styleTimbre.size() != 128) {
    throw KokoroAneError::invalidVoicePack("style_timbre must be length 128, got " + std::to_string(styleTimbre.size()));
  }
  checkCancelled(stop);

  KokoroAneStageTimings timings;
  const auto t = static_cast<std::int64_t>(inputIds.size());
  const MultiArray ids = A::makeInt32Array({1, t}, inputIds);
  // The sequence is passed at its exact length without padding, so the mask is 1 for every id.
  const std::vector<std::int32_t> ones(inputIds.size(), 1);
  const MultiArray mask = A::makeInt32Array({1, t}, ones);
  const MultiArray style = A::makeFloat16Array({1, 128}, styleS);
  // The timbre half is needed in two types: the Noise stage is given float32, the Vocoder stage
  // float16.
  const MultiArray timbre32 = A::makeFloat32Array({1, 128}, styleTimbre);
  const MultiArray timbre16 = A::makeFloat16Array({1, 128}, styleTimbre);
  const float speedValue[] = {speed};
  const MultiArray speedArray = A::makeFloat16Array({1}, speedValue);

  // Albert
  auto albert = lookUp(store, KokoroAneStage::albert);
  auto out = runStage(KokoroAneStage::albert, *albert, {{"input_ids", ids}, {"attention_mask", mask}}, timings.albert);
  const MultiArray bertDur = half(requireOutput(out, "bert_dur", KokoroAneStage::albert));
  checkCancelled(stop);

  // PostAlbert
  auto postAlbert = lookUp(store, KokoroAneStage::postAlbert);
  out = runStage(KokoroAneStage::postAlbert, *postAlbert,
                 {{"bert_dur", bertDur}, {"input_ids", ids}, {"style_s", style}, {"speed", speedArray},
                  {"attention_mask", mask}},
                 timings.postAlbert);
  std::vector<std::int32_t> durations =
      roundDurations(A::floatValues(requireOutput(out, "duration", KokoroAneStage::postAlbert)));
  // Pauses are fitted before the sum is taken and before pred_dur is built, so the cap, the
  // Alignment model and the reported durations all refer to the same frame counts.
  const std::vector<KokoroAnePauses::Range> silent = KokoroAnePauses::applyToDurations(pauseSpans, durations);
  // The limit per token does not bound the sum: two tokens of 1500 frames each pass
  // roundDurations, yet their 3000 frames exceed the cap. Testing here spares an overlong sequence
  // the five remaining stages.
  long long total = 0;
  for (const auto d : durations) total += d;
  if (total > KokoroAneConstants::maxAcousticFrames) {
    throw KokoroAneError::acousticFramesExceedCap(total, KokoroAneConstants::maxAcousticFrames);
  }
  const MultiArray predDur = A::makeInt32Array({1, static_cast<std::int64_t>(durations.size())}, durations);
  // These belong to the PostAlbert outputs and must be read before the Alignment run assigns `out`
  // again.
  const MultiArray d = half(requireOutput(out, "d", KokoroAneStage::postAlbert));
  const MultiArray tEn = half(requireOutput(out, "t_en", KokoroAneStage::postAlbert));
  checkCancelled(stop);

  // Alignment
  auto alignment = lookUp(store, KokoroAneStage::alignment);
  out = runStage(KokoroAneStage::alignment, *alignment, {{"pred_dur", predDur}, {"d", d}, {"t_en", tEn}},
                 timings.alignment);
  const MultiArray en = half(requireOutput(out, "en", KokoroAneStage::alignment));
  const MultiArray asr = half(requireOutput(out, "asr", KokoroAneStage::alignment));
  checkCancelled(stop);

  // Prosody
  auto prosody = lookUp(store, KokoroAneStage::prosody);
  out = runStage(KokoroAneStage::prosody, *prosody, {{"en", en}, {"style_s", style}}, timings.prosody);
  MultiArray f0 = requireOutput(out, "F0", KokoroAneStage::prosody);
  MultiArray n = requireOutput(out, "N", KokoroAneStage::prosody);
  // Has to come before every conversion of f0 and n: the Noise stage gets f0 as float32 and the
  // Vocoder as float16, and both copies must show the same silenced stretches.
  KokoroAnePauses::silenceProsody(f0, n, silent, durations);
  checkCancelled(stop);
  const MultiArray f0Curve32 = single(f0);

  // Noise
  auto noise = lookUp(store, KokoroAneStage::noise);
  out = runStage(KokoroAneStage::noise, *noise, {{"F0_curve", f0Curve32}, {"style_timbre", timbre32}}, timings.noise);
  checkCancelled(stop);
  const MultiArray f0Curve16 = half(f0);
  const MultiArray n16 = half(n);
  const MultiArray source0 = half(requireOutput(out, "x_source_0", KokoroAneStage::noise));
  const MultiArray source1 = half(requireOutput(out, "x_source_1", KokoroAneStage::noise));

  // Vocoder
  auto vocoder = lookUp(store, KokoroAneStage::vocoder);
  out = runStage(KokoroAneStage::vocoder, *vocoder,
                 {{"asr", asr}, {"F0_curve", f0Curve16}, {"N_pred", n16}, {"x_source_0", source0},
                  {"x_source_1", source1}, {"style_timbre", timbre16}},
                 timings.vocoder);
  checkCancelled(stop);
  const MultiArray xPre = single(requireOutput(out, "x_pre", KokoroAneStage::vocoder));

  // Tail
  auto tail = lookUp(store, KokoroAneStage::tail);
  out = runStage(KokoroAneStage::tail, *tail, {{"x_pre", xPre}}, timings.tail);
  const MultiArray audio = requireOutput(out, "audio", KokoroAneStage::tail);

  KokoroAneSynthesisResult result;
  // Appends, so audio of earlier parts in the caller's list stays in front. The list is first
  // touched here, after all seven stages, so a run that fails or is cancelled in a stage leaves it
  // unchanged.
  A::appendFloatValues(audio, samplesInto ? *samplesInto : result.samples);
  result.sampleRate = KokoroAneConstants::sampleRate;
  result.encoderTokens = static_cast<int>(t);
  result.acousticFrames = static_cast<int>(total);
  result.timings = timings;
  result.inputIds = inputIds;
  result.predictedDurations = std::move(durations);
  return result;
}

}  // namespace sonwick::KokoroAneSynthesizer
