// One recognition window through the preprocessor, the encoder and the TDT decoder, with the
// length policies and the recovery of an empty decode.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/EncoderFrameView.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;

namespace {

// Element 0 of an integer output ("mel_length", "encoder_length"); a value outside the int range
// (NaN included) is reported rather than cast.
std::optional<int> lengthOutput(const ml::FeatureProvider& output, const std::string& name) {
  // A missing, invalid or empty output gives nullopt, which leaves the decision to the caller:
  // runWindowInference carries on without "mel_length" but throws when "encoder_length" is absent.
  const auto value = output.featureValue(name);
  if (!value || !value->valid() || value->count() < 1) return std::nullopt;
  const double v = value->value(0);
  // The range test is negated because NaN fails both comparisons and so ends up in the throw. A
  // fraction is cut off by the cast below: 187.6 becomes 187.
  if (!(v >= 0 && v <= std::numeric_limits<int>::max())) {
    throw ASRError::processingFailed("Invalid " + name + " value: " + std::to_string(v));
  }
  return static_cast<int>(v);
}

// Hands the leased "audio_signal" array back to the cache when the run ends, however it ends.
struct CacheLease {
  // Stays invalid until the run has its array, so an earlier exit returns nothing to the cache.
  // Keep one instance per array: a copy of this struct would hand the same array back twice.
  ml::MultiArray array;
  ~CacheLease() {
    if (array.valid()) MLArrayCache::shared().returnArray(array);
  }
};

}  // namespace

// Joins the names of the set options in the fixed order of the table, so trimmedTail | encoderFull
// reads "encoderFull+trimmedTail" and a policy with no option reads "actual".
std::string AsrManager::InferenceLengthPolicy::description() const {
  std::string text;
  const std::pair<int, const char*> names[] = {
      {encoderFull, "encoderFull"}, {preprocessorFull, "preprocessorFull"}, {trimmedTail, "trimmedTail"}};
  for (const auto& [option, name] : names) {
    if (!contains(option)) continue;
    if (!text.empty()) text += "+";
    text += name;
  }
  return text.empty() ? "actual" : text;
}

// The order in which runWindowInferenceWithRecovery tries the policies: single options first, then
// trimmedTail joined with one of the two full lengths. The first policy that gives a usable decode
// wins, so reordering the list can change the recovered text.
const std::vector<AsrManager::InferenceLengthPolicy>& AsrManager::InferenceLengthPolicy::fallbackOrder() {
  static const std::vector<InferenceLengthPolicy> order{{encoderFull},
                                                        {preprocessorFull},
                                                        {trimmedTail},
                                                        {encoderFull | trimmedTail},
                                                        {preprocessorFull | trimmedTail}};
  return order;
}

std::pair<std::vector<float>, int> AsrManager::padToWholeEncoderFrames(std::span<const float> samples, bool enabled) {
  const auto m = static_cast<int>(samples.size());
  const int frame = ASRConstants::samplesPerEncoderFrame;
  // Integer round-up to a multiple of the frame. With a frame of 1,280 samples, 2,000 becomes
  // 2,560, while 0 and 2,560 stay as they are.
  const int p = (m + frame - 1) / frame * frame;
  std::vector<float> out(samples.begin(), samples.end());
  // The padded size is also returned as the valid length, so the added zeros count as audio from
  // here on. If rounding up would exceed maxModelSamples, the samples and their own length come
  // back unchanged.
  if (enabled && p > m && p <= ASRConstants::maxModelSamples) {
    out.resize(static_cast<std::size_t>(p), 0.0f);
    return {std::move(out), p};
  }
  return {std::move(out), m};
}

// Looks up each input the model declares in primary first and in fallback second, and throws with
// both name lists if neither has a valid array. For the encoder, primary is the preprocessor's
// output and fallback is what the preprocessor itself was fed.
ml::DictionaryFeatureProvider AsrManager::makeEncoderInput(const ml::Model& model, const ml::FeatureProvider& primary,
                                                           const ml::FeatureProvider& fallback) {
  std::map<std::string, ml::MultiArray> features;
  bool complete = true;
  for (const auto& input : model.description().inputs) {
    if (auto v = primary.featureValue(input.name); v && v->valid()) {
      features[input.name] = *v;
      continue;
    }
    complete = false;
    if (auto v = fallback.featureValue(input.name); v && v->valid()) {
      features[input.name] = *v;
      continue;
    }
    auto joined = [](const ml::FeatureProvider& p) {
      std::string text;
      for (const auto& name : p.featureNames()) text += (text.empty() ? "" : ", ") + name;
      return text;
    };
    throw ASRError::processingFailed("Missing required encoder input: " + input.name + ". Available inputs: " +
                                     joined(primary) + ", fallback inputs: " + joined(fallback));
  }
  // When primary covered every declared input, its whole feature set is passed on, undeclared
  // names included. As soon as one input came from fallback, the result holds just the declared
  // inputs.
  if (complete) {
    std::map<std::string, ml::MultiArray> all;
    for (const auto& name : primary.featureNames()) all[name] = *primary.featureValue(name);
    return ml::DictionaryFeatureProvider(std::move(all));
  }
  return ml::DictionaryFeatureProvider(std::move(features));
}

// Cuts "mel" to its first frames along the last axis, to fit an encoder of that fixed size. A
// provider whose mel is absent, not of rank 3 or already the right size comes back as it is; a mel
// that is too short throws, as nothing is padded here. "mel_length" is left alone.
ml::DictionaryFeatureProvider AsrManager::sliceMel(const ml::DictionaryFeatureProvider& provider, int frames) {
  const auto mel = provider.featureValue("mel");
  if (!mel || !mel->valid() || mel->rank() != 3 || mel->shape()[2] == frames) return provider;
  const ml::Shape& shape = mel->shape();
  if (shape[0] != 1 || shape[2] <= frames || mel->elementType() != ml::ElementType::float32) {
    throw ASRError::processingFailed("Cannot slice mel " + shapeList(shape) + " of type " +
                                     std::to_string(static_cast<int>(mel->elementType())) + " to " +
                                     std::to_string(frames) + " frames");
  }
  const std::int64_t channels = shape[1];
  ml::MultiArray cut({1, channels, frames}, ml::ElementType::float32);
  const float* source = mel->dataAs<const float>();
  float* target = cut.dataAs<float>();
  // The source is read through its strides because its rows may lie further apart than their frame
  // count; the new array is written densely, row c starting at c * frames.
  const std::int64_t channelStride = mel->strides()[1], frameStride = mel->strides()[2];
  for (std::int64_t c = 0; c < channels; ++c) {
    for (std::int64_t f = 0; f < frames; ++f) target[c * frames + f] = source[c * channelStride + f * frameStride];
  }
  ml::DictionaryFeatureProvider result = provider;
  result.set("mel", cut);
  return result;
}

ml::DictionaryFeatureProvider AsrManager::withFullMelLength(const ml::DictionaryFeatureProvider& provider) {
  const auto mel = provider.featureValue("mel");
  const auto length = provider.featureValue("mel_length");
  if (!mel || !mel->valid() || mel->rank() != 3 || !length || !length->valid()) return provider;
  // The length goes into a new array of the same shape and element type, so the array held by the
  // given provider keeps the measured value.
  ml::MultiArray full(length->shape(), length->elementType());
  if (full.count() > 0) full.setValue(0, static_cast<double>(mel->shape()[2]));
  ml::DictionaryFeatureProvider result = provider;
  result.set("mel_length", full);
  return result;
}

// Runs one window under a given length policy and returns the hypothesis with the encoder's
// reported length. The policy can change three things: the length told to the preprocessor, the
// length told to the encoder, and the audio and frame count that are taken as valid.
std::pair<TdtHypothesis, int> AsrManager::runWindowInference(const WindowRequest& request,
                                                             InferenceLengthPolicy policy,
                                                             TdtDecoderState& decoderState) {
  // The recovery method already holds mutex_ when it calls this one, so the mutex has to be
  // recursive.
  std::lock_guard lock(mutex_);
  const auto sampleCount = static_cast<int>(request.samples.size());
  const int n = request.unpaddedLength.value_or(sampleCount);
  std::span<const float> samples = request.samples;
  std::vector<float> trimmed;
  int valid = n;
  int cut = 0;
  if (policy.contains(InferenceLengthPolicy::trimmedTail)) {
    // Takes 3,200 samples off the end, but goes no lower than 32,000, then rounds down to whole
    // frames of 1,280. For n = 100,000: 96,800 / 1280 gives 75, so the cut is 96,000 and samples
    // 96,000 to 99,999 are silenced.
    cut = std::max(n - 3200, 32000) / 1280 * 1280;
    // Under 32,000 valid samples the cut lies past the valid audio: nothing to silence.
    if (cut < std::min(n, sampleCount)) {
      trimmed.assign(samples.begin(), samples.end());
      std::fill(trimmed.begin() + cut, trimmed.begin() + std::min(n, sampleCount), 0.0f);
      samples = trimmed;
    }
    // A window shorter than the cut has no more than its own samples to offer.
    cut = std::min(cut, sampleCount);
    valid = cut;
  }

  // Declared before the providers that use the array, so it is destroyed after them and the array
  // goes back to the cache last.
  CacheLease lease;
  // Under preprocessorFull no length is passed at all; otherwise the preprocessor gets the valid
  // length, which is the cut one under trimmedTail.
  const ml::DictionaryFeatureProvider preprocessorInput = preparePreprocessorInput(
      samples, policy.contains(InferenceLengthPolicy::preprocessorFull) ? std::nullopt : std::optional<int>(valid));
  lease.array = *preprocessorInput.featureValue("audio_signal");
  if (!preprocessorModel_) throw ASRError::notInitialized();
  // A stop request is checked before each of the two predict calls here and is then handed to the
  // decoder, so cancelling takes effect between steps and not inside a running prediction.
  if (request.stop.stop_requested()) throw CancelledError();
  const ml::DictionaryFeatureProvider preprocessed = preprocessorModel_->predict(preprocessorInput, predictionOptions_);

  ml::DictionaryFeatureProvider encoded;
  // Without a separate encoder model the preprocessor's output must itself carry "encoder" and
  // "encoder_length". The encoded provider is declared outside the branch so that this pointer
  // stays valid after it.
  const ml::DictionaryFeatureProvider* encoderOutput = &preprocessed;
  if (encoderModel_) {
    std::shared_ptr<ml::Model> encoder = encoderModel_;
    std::optional<int> ladderFrames;
    if (const auto melLength = lengthOutput(preprocessed, "mel_length")) {
      // Takes the first ladder entry that can hold the mel length, so the entries need ascending
      // sizes for this to be the smallest fit. With sizes 500 and 1,000, a length of 600 selects
      // 1,000. If none fits, or the length is unknown, the default encoder runs on the unsliced
      // mel.
      for (const auto& f : encoderLadder_) {
        if (f.melFrames >= *melLength) {
          encoder = f.model;
          ladderFrames = f.melFrames;
          break;
        }
      }
    }
    ml::DictionaryFeatureProvider input = makeEncoderInput(*encoder, preprocessed, preprocessorInput);
    if (ladderFrames) input = sliceMel(input, *ladderFrames);
    // Must follow the slice: the full length is read from the mel's shape, which would otherwise
    // still be the uncut size.
    if (policy.contains(InferenceLengthPolicy::encoderFull)) input = withFullMelLength(input);
    if (request.stop.stop_requested()) throw CancelledError();
    encoded = encoder->predict(input, predictionOptions_);
    encoderOutput = &encoded;
  }
  const auto encoderArray = encoderOutput->featureValue("encoder");
  if (!encoderArray || !encoderArray->valid()) throw ASRError::processingFailed("Invalid encoder output");
  const auto encoderLength = lengthOutput(*encoderOutput, "encoder_length");
  if (!encoderLength) throw ASRError::processingFailed("Invalid encoder output length");

  int frames = 0;
  if (policy.contains(InferenceLengthPolicy::trimmedTail)) {
    // trimmedTail takes precedence over the caller's frame count, because the audio past the cut
    // is now silence. Rounding up matters when the cut was limited to a short window: 30,000
    // samples give 24 frames.
    frames = (cut + 1279) / 1280;
  } else if (request.actualAudioFrames) {
    frames = *request.actualAudioFrames;
  } else {
    frames = static_cast<int>(std::ceil(static_cast<double>(n) / 1280.0));
  }
  if (!asrModels_ || !decoderModel_ || !jointModel_) throw ASRError::notInitialized();

  const AsrModelVersion version = asrModels_->version;
  ASRConfig decoderConfig = config_.withBlankId(asrModelVersion::blankId(version))
                                .withEncoderHiddenSize(asrModelVersion::encoderHiddenSize(version));
  std::optional<Language> language = request.language;
  const Vocabulary* vocabulary = nullptr;
  // Only the v3 family gets the vocabulary and keeps the language hint. The other versions drop
  // the hint, with a debug message, and decode with a null vocabulary.
  if (asrModelVersion::isV3Family(version)) {
    vocabulary = &vocabulary_;
  } else if (version == AsrModelVersion::tdtJa) {
    if (language) {
      logger_.debug(
          "Ignoring `language` hint for tdtJa: TokenLanguageFilter currently supports Latin/Cyrillic only; Japanese "
          "output is always kept.");
    }
    language.reset();
  } else {
    if (language) {
      logger_.debug("Ignoring `language` hint: script filtering requires the v3 joint decoder; loaded model is " +
                    std::string(asrModelVersion::name(version)) + ".");
    }
    // Replaces the blank id that was set from the version above.
    decoderConfig = decoderConfig.withBlankId(1024);
    language.reset();
  }

  TdtDecodeRequest decode;
  decode.encoderOutput = *encoderArray;
  decode.encoderSequenceLength = *encoderLength;
  decode.actualAudioFrames = frames;
  decode.contextFrameAdjustment = request.contextFrameAdjustment;
  decode.isLastChunk = request.isLastChunk;
  decode.finalizeTail = request.finishWindow;
  decode.globalFrameOffset = request.globalFrameOffset;
  decode.language = language;
  // This and the punctuation set are pointers, the latter into the manager's own members, so the
  // lock has to be held until the decode has finished.
  decode.vocabulary = vocabulary;
  decode.punctuationTokenIds = &punctuationTokenIds_;
  decode.suppressBeforeFrame = request.minimumGlobalFrame;
  decode.decodeFromFrame = request.startFrameOverride;
  TdtDecoderV3 decoder(decoderConfig, AppLogger(AppLogger::defaultSubsystem(), "TDT"));
  TdtHypothesis hypothesis = decoder.decodeWithTimings(decode, *decoderModel_, *jointModel_, decoderState, request.stop);
  return {std::move(hypothesis), *encoderLength};
}

// Decodes with the actual lengths first and, if speech came out empty, retries under the fallback
// policies. If no retry succeeds, the first result is returned and decoderState stays as the first
// decode left it.
std::pair<TdtHypothesis, int> AsrManager::runWindowInferenceWithRecovery(const WindowRequest& request,
                                                                         TdtDecoderState& decoderState) {
  std::lock_guard lock(mutex_);
  const int n = request.unpaddedLength.value_or(static_cast<int>(request.samples.size()));
  std::optional<TdtDecoderState> snapshot;
  // Retries are limited to the v3 family and to audio with enough energy, since an empty result is
  // the right answer for silence. The snapshot must be taken before the first decode, which works
  // on the caller's state directly.
  if (asrModels_ && asrModelVersion::isV3Family(asrModels_->version) && hasMinimumSpeechEnergy(request.samples, n)) {
    snapshot = TdtDecoderState::copy(decoderState);
  }
  auto first = runWindowInference(request, {}, decoderState);
  // Suppressed tokens also count as a successful decode: the model did hear something, but before
  // the requested minimum frame.
  if (!first.first.ySequence.empty() || !first.first.suppressedTokens.empty() || !snapshot) return first;
  for (const auto& policy : InferenceLengthPolicy::fallbackOrder()) {
    // Each retry starts from the state as it was before the first decode, so a failed attempt
    // leaves no trace in the next one or in the caller's state.
    TdtDecoderState state = TdtDecoderState::copy(*snapshot);
    auto retry = runWindowInference(request, policy, state);
    if (!hypothesisConfidence(retry.first)) continue;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", n / 16000.0);
    logger_.info(std::string("Empty decode of ") + seconds + " s of speech recovered with the " +
                 policy.description() + " length policy (#909): " + std::to_string(retry.first.ySequence.size()) +
                 " tokens");
    // The caller's state must match the tokens it receives, so the state of the winning retry
    // replaces the one left by the empty decode.
    decoderState = state;
    return retry;
  }
  return first;
}

}  // namespace sonwick
