/*
 * Turns one window of audio into text and hands longer audio to the windowed path. A window's
 * samples become mel features fitted to 3500 frames, the encoder turns them into hidden states
 * with a valid count, and the decoder loop feeds one token per step until the end token or the
 * budget. The key/value caches travel through the loop's input set: each step's cache outputs
 * become the next step's inputs. All of this state is local to a call; the models are passed in by
 * the caller.
 */
#include "speech/asr/cohere/CoherePipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "speech/asr/cohere/CoherePipelineWindow.h"

namespace sonwick {
namespace ml = quillory::ml;

namespace {

// 3500 frames * 160 samples per hop = 560000 samples, 35 s at 16 kHz.
constexpr std::int64_t fixedMelFrames = 3500;
constexpr std::int64_t encoderFrames = 438;  // states the encoder makes of 3500 feature frames
// Mask value for positions attention must ignore. It stays within float16's finite range (±65504),
// so it can be stored in masks of either float type.
constexpr float blocked = -10000.0f;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The span covers a single value, so the shape must hold exactly one element, as {1} and {1, 1}
// do.
ml::MultiArray int32Array(std::initializer_list<std::int64_t> shape, std::int32_t value) {
  return ml::MultiArray::fromInts(shape, std::span(&value, 1));
}

// Writes `value` into elements [begin, end) of a dense array of any element type.
void fill(const ml::MultiArray& array, std::int64_t begin, std::int64_t end, float value) {
  // float16 elements are written as their raw 16-bit patterns, so the value is converted once and
  // then copied.
  switch (array.elementType()) {
    case ml::ElementType::float16: std::fill(array.dataAs<std::uint16_t>() + begin, array.dataAs<std::uint16_t>() + end,
                                             ml::floatToHalf(value)); break;
    case ml::ElementType::float32: std::fill(array.dataAs<float>() + begin, array.dataAs<float>() + end, value); break;
    default:
      for (std::int64_t i = begin; i < end; ++i) array.setValue(i, value);
  }
}

}  // namespace

CoherePipeline::CoherePipeline(std::shared_ptr<const CohereMelSpectrogram> mel) : mel_(std::move(mel)) {}

// Scales the feature length to encoder states and rounds up, so a partly filled last state counts:
// 20 of 3500 frames give 20 * 438 / 3500 = 2.5, hence 3. The lower bound of 1 keeps at least one
// state open in the cross-attention mask. The parameter encoderFrames hides the constant of the
// same name.
std::int64_t CoherePipeline::encoderValidFrames(std::int64_t featureLength, std::int64_t encoderSeqLen,
                                                std::int64_t melFrames, std::int64_t encoderFrames) {
  const double scaled = std::ceil(static_cast<double>(featureLength) * static_cast<double>(encoderFrames) /
                                  static_cast<double>(melFrames));
  return std::max<std::int64_t>(1, std::min(encoderSeqLen, static_cast<std::int64_t>(scaled)));
}

CoherePipeline::TranscriptionResult CoherePipeline::transcribe(std::span<const float> audio, const LoadedModels& models,
                                                               Language language,
                                                               std::optional<std::int64_t> maxNewTokens,
                                                               float repetitionPenalty,
                                                               std::int64_t noRepeatNgram) const {
  // The encoder sees 35 s at most; longer audio is never cut off but decoded in windows.
  if (static_cast<std::int64_t>(audio.size()) > CohereAsrConfig::maxSamples) {
    return transcribeLong(audio, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
  }
  // Audio of exactly maxSamples still fits one window.
  return transcribeWindow(audio, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
}

CoherePipeline::TranscriptionResult CoherePipeline::transcribeWindow(std::span<const float> audio,
                                                                     const LoadedModels& models, Language language,
                                                                     std::optional<std::int64_t> maxNewTokens,
                                                                     float repetitionPenalty,
                                                                     std::int64_t noRepeatNgram) const {
  const auto start = std::chrono::steady_clock::now();
  WindowRun run = decodeWindow(audio, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
  TranscriptionResult result;
  // The text has to be built before the next line moves the tokens away.
  result.text = decodeTokens(run.tokens, models.vocabulary);
  result.tokenIds = std::move(run.tokens);
  result.encoderSeconds = run.encoderSeconds;
  result.decoderSeconds = run.decoderSeconds;
  // Taken last, so it also covers feature extraction and building the text, which the encoder and
  // decoder times leave out.
  result.totalSeconds = secondsSince(start);
  result.cappedWindows = run.hitBudget ? 1 : 0;
  return result;
}

CoherePipeline::WindowRun CoherePipeline::decodeWindow(std::span<const float> audio, const LoadedModels& models,
                                                       Language language, std::optional<std::int64_t> maxNewTokens,
                                                       float repetitionPenalty, std::int64_t noRepeatNgram) const {
  auto features = mel_->compute(audio);
  auto [mel, featureLength] =
      CohereMelSpectrogram::padOrTruncate(std::move(features.mel), features.validFrames, fixedMelFrames);
  // Audio shorter than one hop (160 samples with the model's settings) has no valid frame;
  // stopping here spares the encoder a window of pure padding.
  if (featureLength < 1) throw CohereAsrError::invalidInput("Audio too short to extract mel features");

  WindowRun run;
  auto mark = std::chrono::steady_clock::now();
  const auto [hidden, valid] = runEncoder(mel, featureLength, *models.encoder);
  run.encoderSeconds = secondsSince(mark);

  // Without a caller's limit, a cache of 100 slots gives 100 - 9 = 91 tokens.
  const std::int64_t budget = tokenBudget(models.cacheLength, maxNewTokens);
  mark = std::chrono::steady_clock::now();
  auto decoded = runDecoder(hidden, valid, language, budget, noRepeatNgram, *models.decoder, repetitionPenalty,
                            models.cacheLength, models.cacheDataType, usesStaticSelfMask(models.decoderVariant));
  run.decoderSeconds = secondsSince(mark);
  run.tokens = std::move(decoded.tokens);
  run.hitBudget = decoded.hitBudget;
  // Reaching the budget is no error: the tokens decoded so far are kept, and the caller learns of
  // it through cappedWindows.
  if (run.hitBudget) {
    coherePipelineLogger().warning("Window hit the " + std::to_string(budget) + "-token decode cap without EOS (" +
                                   std::to_string(models.cacheLength) +
                                   "-slot cache); trailing speech in this window was dropped.");
  }
  return run;
}

std::pair<ml::MultiArray, std::int64_t> CoherePipeline::runEncoder(const std::vector<std::vector<float>>& mel,
                                                                   std::int64_t featureLength,
                                                                   ml::Model& encoder) const {
  const auto bands = CohereAsrConfig::numMelBins;
  // Surplus rows are ignored; only the first numMelBins are copied.
  if (static_cast<std::int64_t>(mel.size()) < bands) {
    throw std::invalid_argument("The encoder takes " + std::to_string(bands) + " mel rows");
  }
  ml::MultiArray features({1, bands, fixedMelFrames}, ml::ElementType::float32);
  for (std::int64_t b = 0; b < bands; ++b) {
    if (static_cast<std::int64_t>(mel[b].size()) < fixedMelFrames) {
      throw std::invalid_argument("The encoder takes " + std::to_string(fixedMelFrames) + " frames per mel row");
    }
    // Rows are packed back to back, so band 2 starts at element 7000. The length check above keeps
    // the copy from reading past a short row.
    std::memcpy(features.dataAs<float>() + b * fixedMelFrames, mel[b].data(), fixedMelFrames * sizeof(float));
  }
  const auto out = encoder.predict(ml::DictionaryFeatureProvider(
      {{"input_features", features}, {"feature_length", int32Array({1}, static_cast<std::int32_t>(featureLength))}}));
  const auto hidden = out.featureValue("hidden_states");
  // The rank matters because shape()[1] is read below as the number of encoder states.
  if (!hidden || !hidden->valid() || hidden->rank() < 2) {
    throw CohereAsrError::encodingFailed("Encoder output missing 'hidden_states'");
  }
  return {*hidden, encoderValidFrames(featureLength, hidden->shape()[1], fixedMelFrames, encoderFrames)};
}

// Feeds the prompt and then the generated tokens through one loop, with step s as both position
// and cache slot. Predictions made before the last prompt token are discarded. The end token is
// not stored, and hitBudget stays false when it ends the run.
CoherePipeline::DecoderRun CoherePipeline::runDecoder(const ml::MultiArray& encoderHidden, std::int64_t encoderValid,
                                                      Language language, std::int64_t budget,
                                                      std::int64_t noRepeatNgram, ml::Model& decoder,
                                                      float repetitionPenalty, std::int64_t cacheLength,
                                                      ml::ElementType cacheDataType, bool staticSelfMask) const {
  const auto layers = CohereAsrConfig::numDecoderLayers;
  const ml::Shape cacheShape{1, CohereAsrConfig::numDecoderHeads, cacheLength, CohereAsrConfig::headDim};
  ml::DictionaryFeatureProvider inputs;
  std::vector<std::string> keyNames, valueNames, keyOutputs, valueOutputs;
  for (std::int64_t i = 0; i < layers; ++i) {
    const auto n = std::to_string(i);
    keyNames.push_back("k_cache_" + n);
    valueNames.push_back("v_cache_" + n);
    // The four name lists share the layer index: k_cache_0 goes in and k_cache_0_out comes back
    // for layer 0.
    keyOutputs.push_back(keyNames.back() + "_out");
    valueOutputs.push_back(valueNames.back() + "_out");
    inputs.set(keyNames.back(), ml::MultiArray(cacheShape, cacheDataType));
    inputs.set(valueNames.back(), ml::MultiArray(cacheShape, cacheDataType));
  }
  const std::int64_t frames = encoderHidden.shape()[1];
  ml::MultiArray crossMask({1, 1, 1, frames}, cacheDataType);
  // Blocks the states that stem from padding; with 3 valid states of 438, elements 3 to 437. The
  // min keeps the range from starting past the array's end.
  fill(crossMask, std::min(encoderValid, frames), frames, blocked);
  inputs.set("encoder_hidden_states", encoderHidden);
  inputs.set("cross_attention_mask", crossMask);
  // The static mask opens one more position per step; the growing one is all zeros.
  ml::MultiArray selfMask;
  if (staticSelfMask) {
    selfMask = ml::MultiArray({1, 1, 1, cacheLength}, cacheDataType);
    fill(selfMask, 1, cacheLength, blocked);
  }

  const auto prompt = CohereAsrConfig::promptSequence(language);
  const auto promptLength = static_cast<std::int64_t>(prompt.size());
  // The step that feeds the last prompt token already yields the first new one, hence the - 1: 10
  // prompt tokens and a budget of 5 take 14 steps. The cache length is the upper limit because
  // each step fills one slot.
  const std::int64_t steps = std::min(cacheLength, promptLength + budget - 1);
  DecoderRun run;
  // The loop tests for its end only after a decoder run, by equality, so a step count below 1
  // would never match there.
  if (steps < 1) {
    run.hitBudget = true;
    return run;
  }
  std::vector<std::int64_t> history;
  std::vector<float> scores;
  std::int64_t fed = prompt[0];
  for (std::int64_t s = 0;; ++s) {
    inputs.set("input_id", int32Array({1, 1}, static_cast<std::int32_t>(fed)));
    inputs.set("position_id", int32Array({1, 1}, static_cast<std::int32_t>(s)));
    if (staticSelfMask) {
      // After this, positions 0 to s are open, the same s + 1 positions the growing mask covers.
      fill(selfMask, s, s + 1, 0.0f);
      inputs.set("attention_mask", selfMask);
    } else {
      inputs.set("attention_mask", ml::MultiArray({1, 1, 1, s + 1}, cacheDataType));
    }
    const auto out = decoder.predict(inputs);
    const auto logits = out.featureValue("logits");
    if (!logits || !logits->valid()) throw CohereAsrError::decodingFailed("Decoder output missing 'logits'");
    scores = logits->toFloats();
    // The token just fed belongs to the history the penalty and the block look at: without it
    // the block would test the n-gram ending one token early and let an immediate repeat through.
    history.push_back(fed);
    // The history includes the prompt, so its tokens are penalised too. Both adjustments must come
    // before the maximum is taken.
    applyRepetitionPenalty(scores, history, repetitionPenalty);
    applyNgramBlock(scores, history, noRepeatNgram);
    // The index in the flattened logits is used as the token id, so they must hold one position's
    // scores. On a tie the lowest id wins.
    const auto next = static_cast<std::int64_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    if (s >= promptLength - 1) {
      if (next == CohereAsrConfig::SpecialTokens::eosToken) return run;
      run.tokens.push_back(next);
    }
    // Without handing these back, the next step would not see the tokens fed so far.
    for (std::int64_t i = 0; i < layers; ++i) {
      auto key = out.featureValue(keyOutputs[i]);
      auto value = out.featureValue(valueOutputs[i]);
      if (!key || !key->valid() || !value || !value->valid()) {
        throw CohereAsrError::decodingFailed("Missing updated cache for layer " + std::to_string(i));
      }
      inputs.set(keyNames[i], std::move(*key));
      inputs.set(valueNames[i], std::move(*value));
    }
    // The token chosen in this step is already stored, though never fed back. A budget of 0 with a
    // longer prompt also ends here, with no tokens.
    if (s + 1 == steps) {
      run.hitBudget = true;
      return run;
    }
    // The prompt overrides the model's own choice until it is used up; from then on each chosen
    // token is the next input.
    fed = s + 1 < promptLength ? prompt[static_cast<std::size_t>(s + 1)] : next;
  }
}

}  // namespace sonwick
