/*
 * Runs a text decoder model token by token over one encoded stretch of audio and turns the sampled
 * tokens into a DecodingResult with text, language, averages and timings. The state of a run lives
 * in DecodingInputs: prepareDecoderInputs allocates its caches and masks, prefillDecoderInputs
 * stores the prompt, and decodeText then advances them in place, so the calls must come in that
 * order. Each step of decodeText goes from predictLogits through the filters and the sampler, then
 * writes the model's cache updates back for the next step. detectLanguage makes a single model
 * call on the same inputs. Settings shared between threads sit behind mutex_, and the early-stop
 * flags behind earlyStopMutex_.
 */
#include "whisper/pipeline/TextDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/errors/DomainError.h"
#include "platform/json/Uuid.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Logging.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/ModelRecords.h"

namespace murmel {

namespace ml = quillory::ml;
using Clock = std::chrono::steady_clock;

namespace {

// Seconds on the steady clock, so a change of the system time cannot bend the timings.
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A zero skips the element loop, so the function relies on a new MultiArray starting out zeroed.
// That matters for the caches, which would otherwise need E * L single writes each.
ml::MultiArray filled(ml::Shape shape, ml::ElementType type, double value) {
  ml::MultiArray array(std::move(shape), type);
  if (value != 0) {
    for (std::int64_t i = 0; i < array.count(); ++i) array.setValue(i, value);
  }
  return array;
}

// Copies one element between arrays, converting when the element types differ.
void copyElement(const ml::MultiArray& from, std::int64_t fromOffset, const ml::MultiArray& to, std::int64_t toOffset) {
  // Offsets count elements, not bytes, and each side is scaled by its own element size because the
  // two types may differ.
  const auto size = ml::elementSize(to.elementType());
  auto* dst = static_cast<char*>(to.data()) + toOffset * static_cast<std::int64_t>(size);
  const auto* src = static_cast<const char*>(from.data()) + fromOffset * static_cast<std::int64_t>(ml::elementSize(from.elementType()));
  // Equal types are copied as raw bytes, so no value is rounded on the way.
  if (from.elementType() == to.elementType()) {
    std::memcpy(dst, src, size);
    return;
  }
  // The value passes through double, which holds every float16, float32 and int32 exactly; only
  // the store into the target type can lose precision. A store into int32 drops the fraction.
  double value = 0;
  switch (from.elementType()) {
    case ml::ElementType::float16: value = ml::halfToFloat(*reinterpret_cast<const std::uint16_t*>(src)); break;
    case ml::ElementType::float32: value = *reinterpret_cast<const float*>(src); break;
    case ml::ElementType::float64: value = *reinterpret_cast<const double*>(src); break;
    case ml::ElementType::int32: value = *reinterpret_cast<const std::int32_t*>(src); break;
  }
  switch (to.elementType()) {
    case ml::ElementType::float16: *reinterpret_cast<std::uint16_t*>(dst) = ml::floatToHalf(float(value)); break;
    case ml::ElementType::float32: *reinterpret_cast<float*>(dst) = float(value); break;
    case ml::ElementType::float64: *reinterpret_cast<double*>(dst) = value; break;
    case ml::ElementType::int32: *reinterpret_cast<std::int32_t*>(dst) = std::int32_t(value); break;
  }
}

// Writes the slice's columns into the tensor's from `insertAtIndex` on, for every row of
// dimension 1, where both hold the same element type: one strided store per element.
template <class Bits>
void copyColumns(const ml::MultiArray& slice, const ml::MultiArray& tensor, std::int64_t insertAtIndex) {
  // Bits needs to match the elements in width only, as nothing is computed with them. The pointer
  // to the tensor is moved to column insertAtIndex first, so slice column k lands in tensor column
  // insertAtIndex + k.
  const auto* from = static_cast<const Bits*>(slice.data());
  auto* to = static_cast<Bits*>(tensor.data()) + insertAtIndex * tensor.strides()[3];
  // Dimensions 0 and 2 are left out of the offsets, so both arrays are read as [1, rows, 1,
  // columns]. Strides are taken from each array because a model's output may be laid out
  // differently from the cache.
  const std::int64_t fromRow = slice.strides()[1], fromColumn = slice.strides()[3];
  const std::int64_t toRow = tensor.strides()[1], toColumn = tensor.strides()[3];
  const std::int64_t rows = tensor.shape()[1], columns = slice.shape()[3];
  for (std::int64_t j = 0; j < rows; ++j) {
    for (std::int64_t k = 0; k < columns; ++k) to[j * toRow + k * toColumn] = from[j * fromRow + k * fromColumn];
  }
}

// Chooses an unsigned integer as wide as the element, so half, float and double values move bit
// for bit. The caller must have checked that the types match and the columns fit; updateKVCache
// does both.
void copyColumns(const ml::MultiArray& slice, const ml::MultiArray& tensor, std::int64_t insertAtIndex) {
  switch (ml::elementSize(tensor.elementType())) {
    case 2: copyColumns<std::uint16_t>(slice, tensor, insertAtIndex); break;
    case 4: copyColumns<std::uint32_t>(slice, tensor, insertAtIndex); break;
    default: copyColumns<std::uint64_t>(slice, tensor, insertAtIndex); break;
  }
}

// Asks for the cache lines of column `column` of a [1, rows, 1, length] cache to be fetched for
// writing: after a model call has streamed its weights, each of them is a miss, and the misses
// overlap with the work before the update.
void fetchColumnForWriting(const ml::MultiArray& cache, std::int64_t column) {
  // A prefetch is a hint without effect on the results, so a cache of another shape or a column
  // outside it is skipped rather than reported.
  if (cache.rank() != 4 || column < 0 || column >= cache.shape()[3] || !cache.data()) return;
  const auto size = static_cast<std::int64_t>(ml::elementSize(cache.elementType()));
  // Strides count elements while the prefetch takes a byte address, hence the factor `size` here
  // and in the loop.
  const char* at = static_cast<const char*>(cache.data()) + column * cache.strides()[3] * size;
  for (std::int64_t j = 0; j < cache.shape()[1]; ++j) __builtin_prefetch(at + j * cache.strides()[1] * size, 1);
}

std::string decoded(const WhisperTokenizer& tokenizer, std::int64_t token) { return tokenizer.decode({token}); }

// gmtime gives UTC, which is what makes the fixed "+0000" in the pattern correct.
std::string currentDate() {
  const std::time_t now = std::time(nullptr);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", std::gmtime(&now));
  return text;
}

}  // namespace

// ---- shared parts of the interface ----

DecodingInputs TextDecoding::prepareDecoderInputs(const std::vector<std::int64_t>& prompt) const {
  // The three sizes set the shape of every buffer below: E is the cache's row count, L the longest
  // token sequence and W the number of encoder positions. Each is checked before anything is
  // allocated, since a missing one means the model could not be read.
  const auto E = kvCacheEmbedDim();
  if (!E) throw WhisperError::prepareDecoderInputsFailed("Unable to determine kvCacheEmbedDim");
  const auto L = kvCacheMaxSequenceLength();
  if (!L) throw WhisperError::prepareDecoderInputsFailed("Unable to determine kvCacheMaxSequenceLength");
  const auto W = windowSize();
  if (!W) throw WhisperError::prepareDecoderInputsFailed("Unable to determine encoderOutputDim");
  if (*E <= 0 || *L <= 0 || *W <= 0) throw WhisperError::prepareDecoderInputsFailed("Unable to determine kvCacheEmbedDim");
  DecodingInputs inputs;
  inputs.initialPrompt = prompt;
  inputs.inputIds = filled({1}, ml::ElementType::int32, 0);
  inputs.cacheLength = filled({1}, ml::ElementType::int32, 0);
  // Rows lie in dimension 1 and token positions in dimension 3. updateKVCache and
  // fetchColumnForWriting depend on this layout, where one decoding step fills one column.
  inputs.keyCache = filled({1, *E, 1, *L}, ml::ElementType::float16, 0);
  inputs.valueCache = filled({1, *E, 1, *L}, ml::ElementType::float16, 0);
  // One row for each token position, one column for each encoder position; updateAlignmentWeights
  // fills it row by row.
  inputs.alignmentWeights = filled({*L, *W}, ml::ElementType::float16, 0);
  inputs.kvCacheUpdateMask = filled({1, *L}, ml::ElementType::int32, 0);
  // A large negative entry closes a position and 0 opens it. Every position starts closed, and
  // decodeText opens one more after each step.
  inputs.decoderKeyPaddingMask = filled({1, *L}, ml::ElementType::float16, -10000);
  // The state for step 0: the update mask has its single 1 at position 0, and that position is
  // open.
  inputs.kvCacheUpdateMask.setValue(0, 1);
  inputs.decoderKeyPaddingMask.setValue(0, 0);
  return inputs;
}

void TextDecoding::prefillDecoderInputs(DecodingInputs& inputs, const std::optional<DecodingOptions>& options) const {
  // Builds the prompt only; no cache column is computed here. decodeText later feeds the prompt
  // through the model one token at a time, starting at cacheLength. Without options the prompt is
  // just the start-of-transcript token.
  const auto tok = tokenizer();
  if (!tok) throw WhisperError::tokenizerUnavailable();
  const SpecialTokens& special = tok->specialTokens();
  std::vector<std::int64_t> prompt = {special.startOfTranscriptToken};
  if (options) {
    // A multilingual model is told language and task, in that order, right after the start token.
    // With no language set, this gives start, "<|en|>", "<|transcribe|>". A language the tokenizer
    // has no token for falls back to English.
    if (isModelMultilingual()) {
      const std::string code = options->language.value_or("en");
      prompt.push_back(tok->convertTokenToId("<|" + code + "|>").value_or(special.englishToken));
      const std::string task = options->task == DecodingTask::translate ? "translate" : "transcribe";
      prompt.push_back(tok->convertTokenToId("<|" + task + "|>").value_or(special.transcribeToken));
    }
    // When timestamps are wanted, this first one is a placeholder: decodeText replaces it if the
    // model predicts another timestamp at its place.
    prompt.push_back(options->withoutTimestamps ? special.noTimestampsToken : special.timeTokenBegin);
    if (options->promptTokens) {
      const auto& all = *options->promptTokens;
      std::vector<std::int64_t> previous = {special.startOfPreviousToken};
      // Keeps the most recent 111 tokens, so with the leading start-of-previous token the context
      // takes at most 112 places. For 200 tokens the copy begins at index 89. Special tokens are
      // dropped after this cut, so fewer than 111 may remain.
      for (std::size_t i = all.size() > 111 ? all.size() - 111 : 0; i < all.size(); ++i) {
        if (all[i] < special.specialTokenBegin) previous.push_back(all[i]);
      }
      // Earlier text goes in front of the start-of-transcript token. decodeText relies on that
      // order when it cuts its result at the start token and so leaves the context out.
      prompt.insert(prompt.begin(), previous.begin(), previous.end());
    }
    if (options->prefixTokens) {
      const auto& all = *options->prefixTokens;
      // The prefix goes last, so decoding continues from it as if the model had produced it. It is
      // cut to its final 112 tokens, again before special ones are dropped.
      for (std::size_t i = all.size() > 112 ? all.size() - 112 : 0; i < all.size(); ++i) {
        if (all[i] < special.specialTokenBegin) prompt.push_back(all[i]);
      }
    }
  }
  inputs.initialPrompt = prompt;
  inputs.kvCacheUpdateMask.setValue(0, 1);
  inputs.decoderKeyPaddingMask.setValue(0, 0);
}

void TextDecoding::updateKVCache(const ml::MultiArray& keyTensor, const ml::MultiArray& keySlice,
                                 const ml::MultiArray& valueTensor, const ml::MultiArray& valueSlice,
                                 std::int64_t insertAtIndex) {
  // Stores the step's new key and value columns at position insertAtIndex. The tensors are
  // modified through const references, as the constness covers the array object and not its
  // elements.
  const auto& tensorShape = keyTensor.shape();
  const auto& sliceShape = keySlice.shape();
  // Everything is checked before the first write, so a misfit leaves both caches untouched. With a
  // cache length of 224 and a slice of one column, index 223 still fits and 224 throws.
  if (tensorShape.size() != 4 || sliceShape.size() != 4 || valueSlice.shape() != sliceShape ||
      valueTensor.shape() != tensorShape || sliceShape[1] != tensorShape[1] || insertAtIndex < 0 ||
      insertAtIndex + sliceShape[3] > tensorShape[3]) {
    throw WhisperError::decodingLogitsFailed("The model's key/value cache update does not fit the cache");
  }
  if (!keyTensor.data() || !valueTensor.data() || !keySlice.data() || !valueSlice.data()) return;
  // The raw copy needs matching types in both pairs. If either pair differs, both take the
  // converting loop below.
  if (keySlice.elementType() == keyTensor.elementType() && valueSlice.elementType() == valueTensor.elementType()) {
    copyColumns(keySlice, keyTensor, insertAtIndex);
    copyColumns(valueSlice, valueTensor, insertAtIndex);
    return;
  }
  // The four arrays may each have their own strides, so each offset is built from the strides of
  // the array it points into.
  const auto& ss = keySlice.strides();
  const auto& vs = valueSlice.strides();
  const auto& ks = keyTensor.strides();
  const auto& ts = valueTensor.strides();
  for (std::int64_t j = 0; j < tensorShape[1]; ++j) {
    for (std::int64_t k = 0; k < sliceShape[3]; ++k) {
      copyElement(keySlice, j * ss[1] + k * ss[3], keyTensor, j * ks[1] + (insertAtIndex + k) * ks[3]);
      copyElement(valueSlice, j * vs[1] + k * vs[3], valueTensor, j * ts[1] + (insertAtIndex + k) * ts[3]);
    }
  }
}

void TextDecoding::updateAlignmentWeights(const ml::MultiArray& alignmentTensor, const ml::MultiArray& alignmentSlice,
                                          std::int64_t insertAtIndex) {
  // Weights go to row insertAtIndex + 1: feeding the token at position t predicts the token at t +
  // 1, and the weights are filed under the predicted one. Row 0 is therefore not written here.
  const auto& shape = alignmentTensor.shape();
  // The last position has no row after it, so its weights are dropped without an error. With 224
  // rows, index 222 fills row 223 and index 223 returns here.
  if (shape.size() != 2 || insertAtIndex + 1 >= shape[0] || insertAtIndex < 0) return;
  // A slice longer than the row is cut, which keeps it out of the next token's row; a shorter one
  // leaves the row's tail as it was.
  const std::int64_t columns = std::min(shape[1], alignmentSlice.count());
  if (alignmentTensor.elementType() == alignmentSlice.elementType() && alignmentTensor.isContiguous() &&
      alignmentSlice.isContiguous()) {
    // With equal types and no gaps in either array, the row is a single block of bytes.
    const auto size = static_cast<std::int64_t>(ml::elementSize(alignmentTensor.elementType()));
    std::memcpy(static_cast<char*>(alignmentTensor.data()) + (insertAtIndex + 1) * shape[1] * size, alignmentSlice.data(),
                static_cast<std::size_t>(columns * size));
    return;
  }
  // Weights in 32-bit floats into the 16-bit cache (the usual pair), one row at a time.
  if (alignmentTensor.elementType() == ml::ElementType::float16 && alignmentSlice.elementType() == ml::ElementType::float32 &&
      alignmentTensor.isContiguous() && alignmentSlice.isContiguous()) {
    auto* row = alignmentTensor.dataAs<std::uint16_t>() + (insertAtIndex + 1) * shape[1];
    const auto* weights = alignmentSlice.dataAs<const float>();
    for (std::int64_t c = 0; c < columns; ++c) row[c] = ml::floatToHalf(weights[c]);
    return;
  }
  // The remaining combinations of type and layout go element by element through flat indices,
  // leaving strides and conversion to the array.
  for (std::int64_t c = 0; c < columns; ++c) {
    alignmentTensor.setValue((insertAtIndex + 1) * shape[1] + c, alignmentSlice.value(c));
  }
}

// ---- TextDecoder ----

std::shared_ptr<const WhisperTokenizer> TextDecoder::tokenizer() const { std::lock_guard l(mutex_); return tokenizer_; }
// A decode fetches the tokenizer, the filters and the multilingual flag once before its loop, so a
// change made through these setters takes effect with the next decode and not in the middle of
// one.
void TextDecoder::setTokenizer(std::shared_ptr<const WhisperTokenizer> t) { std::lock_guard l(mutex_); tokenizer_ = std::move(t); }
bool TextDecoder::isModelMultilingual() const { std::lock_guard l(mutex_); return multilingual_; }
void TextDecoder::setModelMultilingual(bool m) { std::lock_guard l(mutex_); multilingual_ = m; }
std::vector<std::shared_ptr<const LogitsFiltering>> TextDecoder::logitsFilters() const { std::lock_guard l(mutex_); return filters_; }
void TextDecoder::setLogitsFilters(std::vector<std::shared_ptr<const LogitsFiltering>> f) { std::lock_guard l(mutex_); filters_ = std::move(f); }

// Word timing depends on the model offering alignment weights as an output; no separate setting is
// consulted.
bool TextDecoder::supportsWordTimestamps() const {
  return featureDimension(model().get(), "alignment_heads_weights", false, 0).has_value();
}
std::optional<std::int64_t> TextDecoder::logitsSize() const { return featureDimension(model().get(), "logits", false, 2); }
// Dimensions 1 and 3 of the cache input are the E and L of the [1, E, 1, L] arrays that
// prepareDecoderInputs allocates.
std::optional<std::int64_t> TextDecoder::kvCacheEmbedDim() const { return featureDimension(model().get(), "key_cache", true, 1); }
std::optional<std::int64_t> TextDecoder::kvCacheMaxSequenceLength() const {
  return featureDimension(model().get(), "key_cache", true, 3);
}
// Dimension 3 of the encoder's output is its length in time, which becomes the width of the
// alignment weights.
std::optional<std::int64_t> TextDecoder::windowSize() const {
  return featureDimension(model().get(), "encoder_output_embeds", true, 3);
}
std::optional<std::int64_t> TextDecoder::embedSize() const {
  return featureDimension(model().get(), "encoder_output_embeds", true, 1);
}

// The cached language filter was built for the old model's logits size, so it must go along with
// the model; the next detectLanguage builds a new one. The base class unloads before mutex_ is
// taken.
void TextDecoder::unloadModel() {
  WhisperMLModel::unloadModel();
  std::lock_guard l(mutex_);
  languageLogitsFilter_.reset();
}

std::optional<TextDecoderStep> TextDecoder::predictLogits(const DecodingInputs& inputs, const ml::MultiArray& encoderOutput,
                                                          std::stop_token stop) {
  // An empty result means that there is no model or that a required output is absent. Both callers
  // turn it into decodingLogitsFailed.
  auto m = model();
  if (!m) return std::nullopt;
  const TextDecoderInput features(inputs.inputIds, inputs.cacheLength, inputs.keyCache, inputs.valueCache,
                                  inputs.kvCacheUpdateMask, encoderOutput, inputs.decoderKeyPaddingMask);
  // Cancellation is checked just before the model call, so a stop requested during a prediction
  // takes effect at the next step.
  if (stop.stop_requested()) throw quillory::CancelledError();
  const TextDecoderOutput outputs(m->predict(features));
  auto logits = outputs.featureValue("logits");
  auto keys = outputs.featureValue("key_cache_updates");
  auto values = outputs.featureValue("value_cache_updates");
  // Logits and both cache updates are required. The alignment weights are passed on as they come,
  // possibly empty, since not every model has them.
  if (!logits || !keys || !values) return std::nullopt;
  TextDecoderStep step{*logits, {keys, values, outputs.alignment_heads_weights()}};
  // Filters and sampler receive dense 32-bit floats whatever the model returns; the copy is made
  // only when the output has another form.
  if (step.logits.elementType() != ml::ElementType::float32 || !step.logits.isContiguous() || !step.logits.isDense()) {
    step.logits = step.logits.converted(ml::ElementType::float32);
  }
  return step;
}

std::vector<std::shared_ptr<const LogitsFiltering>> TextDecoder::prepareLogitsFilters(const DecodingOptions& options,
                                                                                      std::int64_t prefilledCacheSize,
                                                                                      std::int64_t initialPromptIndex,
                                                                                      const WhisperTokenizer& tokenizer) const {
  // Starts from a copy of the configured filters and appends those the options ask for, so the
  // stored list stays unchanged. decodeText applies them in this order.
  auto filters = logitsFilters();
  const SpecialTokens& special = tokenizer.specialTokens();
  if (options.suppressBlank) filters.push_back(std::make_shared<SuppressBlankFilter>(special, prefilledCacheSize));
  if (!options.suppressTokens.empty()) {
    // Special tokens are taken out of the list, so suppressing them by option has no effect here
    // and the model can still end its text or emit a timestamp.
    std::vector<std::int64_t> ids;
    for (auto id : options.suppressTokens) {
      if (id < special.specialTokenBegin) ids.push_back(id);
    }
    filters.push_back(std::make_shared<SuppressTokensFilter>(ids));
  }
  if (!options.withoutTimestamps) {
    std::optional<std::int64_t> maxInitial;
    // Timestamp tokens are 0.02 s apart, so the limit in seconds becomes a number of steps, with
    // the fraction dropped: 1.0 s gives 50.
    if (options.maxInitialTimestamp) maxInitial = static_cast<std::int64_t>(*options.maxInitialTimestamp / 0.02f);
    filters.push_back(std::make_shared<TimestampRulesFilter>(special, initialPromptIndex, maxInitial, isModelMultilingual()));
  }
  return filters;
}

DecodingResult TextDecoder::decodeText(const ml::MultiArray& encoderOutput, DecodingInputs& inputs, TokenSampling& sampler,
                                       const DecodingOptions& options, const ProgressCallback& callback,
                                       std::stop_token stop) {
  const auto tok = tokenizer();
  if (!tok) throw WhisperError::tokenizerUnavailable();
  const SpecialTokens& special = tok->specialTokens();
  // P is the position of the first step, normally 0, and N the prompt's length. Steps before N - 1
  // only feed the prompt; step N - 1 yields the first new token.
  const auto P = static_cast<std::int64_t>(inputs.cacheLength.value(0));
  const auto N = static_cast<std::int64_t>(inputs.initialPrompt.size());
  if (N == 0) throw WhisperError::prepareDecoderInputsFailed("The decoder prompt is empty");
  std::vector<std::int64_t> current = inputs.initialPrompt;
  // Prompt tokens get a log probability of 0, which keeps logProbs parallel to `current`, index
  // for index.
  std::vector<float> logProbs(static_cast<std::size_t>(N), 0.0f);
  std::int64_t next = current.back();
  // The bound counts positions, not new tokens, so prompt steps use it up too. With P = 0, a
  // prompt of 4 tokens and a sampleLength of 100, steps 3 to 99 can add at most 97 tokens.
  const std::int64_t loopBound = std::min<std::int64_t>(options.sampleLength, 223);
  const auto filters = prepareLogitsFilters(options, P, N, *tok);
  Logging::debug("Running main loop for a maximum of " + std::to_string(loopBound) + " iterations, starting at index " +
                 std::to_string(P));
  // A random id per call gives each decode its own flag in the shared map, so stopping one does
  // not stop another on the same decoder.
  const std::string decodingId = quillory::Uuid::random().string();
  {
    std::lock_guard l(earlyStopMutex_);
    earlyStop_[decodingId] = false;
  }
  TranscriptionTimings timings;
  double loopTime = 0, predictions = 0, filtering = 0, sampling = 0, kvCaching = 0, nonPrediction = 0;
  double loops = 0, kvUpdates = 0;
  bool alignmentSeen = false;
  bool firstTokenTooLow = false;
  // Read once, so that without debug logging no step pays for decoding tokens and building
  // strings.
  const bool traceEnabled = Logging::level() == LogLevel::debug;

  for (std::int64_t t = P; t < loopBound; ++t) {
    const auto stepStart = Clock::now();
    if (t < N) {
      // If the prompt ends in a timestamp and the previous step also predicted one, the prediction
      // wins: a prompt ending at 0.00 s becomes 0.40 s if the model said so. Any other prompt
      // token is forced, whatever was predicted. When decoding starts at N - 1, `next` still holds
      // the prompt's last token and nothing changes.
      if (t == N - 1 && current[t] >= special.timeTokenBegin && next >= special.timeTokenBegin) {
        current[t] = next;
        if (traceEnabled) {
          Logging::debug("Skipping prompt tokenIndex: " + std::to_string(t) + ", token: " + std::to_string(next) +
                         ", text: " + decoded(*tok, next));
        }
      } else {
        next = current[t];
        if (traceEnabled) {
          Logging::debug("Forcing prompt tokenIndex: " + std::to_string(t) + ", token: " + std::to_string(next) +
                         ", text: " + decoded(*tok, next));
        }
      }
    }
    // The model is given the token for position t together with t, the number of positions already
    // cached.
    inputs.inputIds.setValue(0, double(next));
    inputs.cacheLength.setValue(0, double(t));
    if (traceEnabled && t <= P + 3) {
      std::string trace = "--------------- DECODER INPUTS DEBUG ---------------\n";
      trace += format("Cache Length: %2.0f Input Token: %4.0f", inputs.cacheLength.value(0), inputs.inputIds.value(0));
      trace += "\nKey Cache | Val Cache | Align Cache | Update Mask | Decoder Mask | Position";
      // The row limit keeps the flat index r inside the first row of both caches and inside the
      // masks.
      const std::int64_t rows = std::min<std::int64_t>({P + 4, 224, inputs.kvCacheUpdateMask.count()});
      const std::int64_t columns = inputs.alignmentWeights.rank() == 2 ? inputs.alignmentWeights.shape()[1] : 0;
      for (std::int64_t r = 0; r < rows; ++r) {
        trace += "\n" + format("%9.6f | %9.6f | %9.6f | %11.0f | %12.0f | %d", inputs.keyCache.value(r),
                               inputs.valueCache.value(r),
                               r * columns < inputs.alignmentWeights.count() ? inputs.alignmentWeights.value(r * columns) : 0.0,
                               inputs.kvCacheUpdateMask.value(r), inputs.decoderKeyPaddingMask.value(r), int(r));
      }
      Logging::debug(trace);
    }
    const auto predictionStart = Clock::now();
    auto step = predictLogits(inputs, encoderOutput, stop);
    if (!step) throw WhisperError::decodingLogitsFailed("Unable to decode logits");
    predictions += since(predictionStart);
    // The step's cache column is fetched while the filters and the sampler work on the logits.
    fetchColumnForWriting(inputs.keyCache, t);
    fetchColumnForWriting(inputs.valueCache, t);

    const auto filterStart = Clock::now();
    // Filters change the logits in place and before sampling, and each sees what the earlier ones
    // left. During prompt steps `current` already holds the whole prompt, not just the part fed so
    // far.
    for (const auto& filter : filters) filter->filterLogits(step->logits, current);
    filtering += since(filterStart);

    const auto samplingStart = Clock::now();
    const SamplingResult sampled = sampler.update(current, step->logits, logProbs);
    if (sampled.tokens.empty() || sampled.logProbs.empty()) throw WhisperError::decodingFailed("Sampling error: no token");
    const std::int64_t newToken = sampled.tokens.back();
    const float newLogProb = sampled.logProbs.back();
    if (traceEnabled) {
      Logging::debug("Predicted next tokenIndex: " + std::to_string(t + 1) + ", token: " + std::to_string(newToken) +
                     ", text: " + decoded(*tok, newToken));
    }
    sampling += since(samplingStart);
    next = newToken;

    // This can become true only on the first step, and the loop then ends at once. The value seen
    // after the loop is therefore still valid for the fallback decision.
    firstTokenTooLow = options.firstTokenLogProbThreshold && t == P && *options.firstTokenLogProbThreshold > newLogProb;
    // Leaves before the token is appended and before the caches are written, so this step's token
    // reaches the result only if sampler.finalize adds it. The timings are added here because the
    // break skips the end of the loop body.
    if (sampled.completed || firstTokenTooLow || current.size() >= 223) {
      nonPrediction += since(filterStart);
      loopTime += since(stepStart);
      loops += 1;
      break;
    }
    // While the prompt is being fed, the next token is already known and the prediction is not
    // stored. With N = 4, steps 0 to 2 add nothing and step 3 appends index 4.
    if (t >= N - 1) {
      current.push_back(newToken);
      logProbs.push_back(newLogProb);
    }
    const auto cacheStart = Clock::now();
    if (!step->cache.keyCache || !step->cache.valueCache) throw WhisperError::decodingLogitsFailed("Unable to decode logits");
    // The update belongs to the token just fed, so it goes to column t, not t + 1.
    updateKVCache(inputs.keyCache, *step->cache.keyCache, inputs.valueCache, *step->cache.valueCache, t);
    // Prepares the masks for the next step: position t + 1 is opened, and the single 1 of the
    // update mask moves from t to t + 1. At the last position there is no successor, which the
    // bounds checks allow for.
    if (t + 1 < inputs.decoderKeyPaddingMask.count()) inputs.decoderKeyPaddingMask.setValue(t + 1, 0);
    inputs.kvCacheUpdateMask.setValue(t, 0);
    if (t + 1 < inputs.kvCacheUpdateMask.count()) inputs.kvCacheUpdateMask.setValue(t + 1, 1);
    if (step->cache.alignmentWeights) {
      updateAlignmentWeights(inputs.alignmentWeights, *step->cache.alignmentWeights, t);
      // Without this flag the result would carry an all-zero matrix for a model that gives no
      // weights.
      alignmentSeen = true;
    }
    kvCaching += since(cacheStart);
    kvUpdates += 1;

    if (callback) {
      std::vector<std::int64_t> shown;
      for (auto id : current) {
        if (!options.skipSpecialTokens || id < special.specialTokenBegin) shown.push_back(id);
      }
      TranscriptionProgress progress;
      // The loop totals shown here cover the steps before this one, since the current step is
      // added only after the callback returns.
      progress.timings = timings;
      progress.timings.decodingPredictions = predictions;
      progress.timings.decodingFiltering = filtering;
      progress.timings.decodingSampling = sampling;
      progress.timings.decodingKvCaching = kvCaching;
      progress.timings.totalKVUpdateRuns = kvUpdates;
      progress.timings.decodingLoop = loopTime;
      progress.timings.decodingNonPrediction = nonPrediction;
      progress.timings.totalDecodingLoops = loops;
      progress.text = tok->decode(shown);
      progress.tokens = current;
      float sum = 0;
      for (float p : logProbs) sum += p;
      // The prompt's zeros are part of this average, and the divisor cannot be 0 because the
      // prompt is not empty.
      progress.avgLogprob = sum / float(logProbs.size());
      progress.compressionRatio = TextUtilities::compressionRatio(current);
      progress.windowId = 0;
      const std::optional<bool> answer = callback(progress);
      // Only an explicit false stops the decode; an empty answer means go on. A false given while
      // the prompt is still being fed is ignored.
      if (answer && !*answer && t >= N - 1) {
        Logging::debug("Early stopping");
        std::lock_guard l(earlyStopMutex_);
        earlyStop_[decodingId] = true;
      }
    }
    nonPrediction += since(filterStart);
    loopTime += since(stepStart);
    if (t == P) {
      Logging::debug("Found first token at: " + currentDate());
      timings.firstTokenTime = absoluteTime();
    }
    loops += 1;
    bool stopNow = false;
    {
      std::lock_guard l(earlyStopMutex_);
      stopNow = earlyStop_[decodingId];
    }
    // The step is complete by now, so the token that led the callback to stop stays in the result.
    if (stopNow) break;
  }
  {
    std::lock_guard l(earlyStopMutex_);
    if (earlyStop_.erase(decodingId) == 0) Logging::error("Early stop flag not found for window: " + decodingId);
  }

  DecodingCache cache{inputs.keyCache, inputs.valueCache,
                      alignmentSeen ? std::optional<ml::MultiArray>(inputs.alignmentWeights) : std::nullopt};
  const SamplingResult finalized = sampler.finalize(current, logProbs);
  const auto& all = finalized.tokens;
  // The result runs from the start-of-transcript token to the first end token, both included. For
  // [previous, x, start, language, task, time, a, end] it keeps indices 2 to 7, so the earlier
  // context is gone.
  std::size_t start = 0;
  if (auto it = std::find(all.begin(), all.end(), special.startOfTranscriptToken); it != all.end()) {
    start = static_cast<std::size_t>(it - all.begin());
  }
  std::size_t end = all.empty() ? 0 : all.size() - 1;
  if (auto it = std::find(all.begin(), all.end(), special.endToken); it != all.end()) end = static_cast<std::size_t>(it - all.begin());
  // An end token found ahead of the start token would give an empty range, so the last token is
  // used as the end instead.
  if (end < start) end = all.empty() ? 0 : all.size() - 1;

  DecodingResult result;
  float sum = 0;
  // The second condition covers an empty token list, where start and end are both 0.
  for (std::size_t i = start; i <= end && i < all.size(); ++i) {
    const float lp = i < finalized.logProbs.size() ? finalized.logProbs[i] : 0.0f;
    result.tokens.push_back(all[i]);
    result.tokenLogProbs.push_back({{all[i], lp}});
    sum += lp;
  }
  // Prompt tokens after the start token count with their 0 and pull the average up: four zeros and
  // two tokens at -0.3 give -0.1. Thresholds compared with it have to allow for that.
  result.avgLogProb = result.tokens.empty() ? 0 : sum / float(result.tokens.size());
  std::vector<std::int64_t> textTokens;
  for (auto id : result.tokens) {
    // Timestamps and other special tokens are left out, so the compression ratio measures
    // repetition in the text alone.
    if (id < special.specialTokenBegin) textTokens.push_back(id);
  }
  result.compressionRatio = TextUtilities::compressionRatio(textTokens);
  if (const auto* greedy = dynamic_cast<const GreedyTokenSampler*>(&sampler)) {
    // Rounding to three decimals removes float residue, so 0.6000001 is reported as 0.6.
    result.temperature = std::round(greedy->temperature() * 1000.0f) / 1000.0f;
  } else {
    result.temperature = options.temperature;
  }
  // The values are log probabilities, so 0 stands for certainty: a language that was given is not
  // in question.
  if (options.language) {
    result.language = *options.language;
    result.languageProbs[*options.language] = 0;
  } else {
    result.language = "en";
    result.languageProbs["en"] = 0;
    const auto& languages = tok->allLanguageTokens();
    // With no language given, the first language token in the result decides, with its own log
    // probability; "en" stands if there is none.
    for (std::size_t i = 0; i < result.tokens.size(); ++i) {
      if (!languages.count(result.tokens[i])) continue;
      result.languageProbs.clear();
      result.language = trimmingSpecialTokenCharacters(tok->decode({result.tokens[i]}));
      result.languageProbs[result.language] = result.tokenLogProbs[i].begin()->second;
      break;
    }
  }
  result.text = tok->decode(result.tokens);
  Logging::debug("Completed window: " + result.text);
  result.noSpeechProb = 0;
  result.cache = cache;
  timings.decodingLoop = loopTime;
  timings.decodingPredictions = predictions;
  timings.decodingFiltering = filtering;
  timings.decodingSampling = sampling;
  timings.decodingKvCaching = kvCaching;
  timings.decodingNonPrediction = nonPrediction;
  timings.totalDecodingLoops = loops;
  timings.totalKVUpdateRuns = kvUpdates;
  result.timings = timings;
  result.fallback = DecodingFallback::decide(options, firstTokenTooLow, 0.0f, result.compressionRatio, result.avgLogProb);
  return result;
}

DecodingResult TextDecoder::detectLanguage(const ml::MultiArray& encoderOutput, DecodingInputs& inputs,
                                           TokenSampling& sampler, const DecodingOptions&, float, std::stop_token stop) {
  // Feeds only the start-of-transcript token and samples what follows it, which is where a
  // multilingual prompt has its language token.
  const auto tok = tokenizer();
  if (!tok) throw WhisperError::tokenizerUnavailable();
  const auto size = logitsSize();
  if (!size) throw WhisperError::modelsUnavailable("Failed to read logits size from model");
  const SpecialTokens& special = tok->specialTokens();
  std::vector<std::int64_t> tokens = {special.startOfTranscriptToken};
  std::vector<float> logProbs = {0.0f};
  std::shared_ptr<const LanguageLogitsFilter> filter;
  {
    std::lock_guard l(mutex_);
    // Built on the first call from that call's tokenizer and logits size, then reused until
    // unloadModel clears it. The local copy keeps the filter alive after the lock is released.
    if (!languageLogitsFilter_) {
      languageLogitsFilter_ = std::make_shared<LanguageLogitsFilter>(tok->allLanguageTokens(), *size, 0);
    }
    filter = languageLogitsFilter_;
  }
  // No cache column is written and no mask is moved, and the length stays 0, so a later decodeText
  // on the same inputs starts from position 0.
  inputs.inputIds.setValue(0, double(special.startOfTranscriptToken));
  inputs.cacheLength.setValue(0, 0);
  const auto start = Clock::now();
  Logging::debug("Detecting language...");
  auto step = predictLogits(inputs, encoderOutput, stop);
  if (!step) {
    Logging::error("Unable to decode logits");
    throw WhisperError::decodingLogitsFailed("Unable to decode logits from the model output");
  }
  const double predictionTime = since(start);
  filter->filterLogits(step->logits, tokens);
  const auto samplingStart = Clock::now();
  const SamplingResult sampled = sampler.update(tokens, step->logits, logProbs);
  const double samplingTime = since(samplingStart);
  DecodingResult result;
  // The sampled list may also hold the start token, which is no language and is passed over.
  for (std::size_t i = 0; i < sampled.tokens.size(); ++i) {
    if (tok->allLanguageTokens().count(sampled.tokens[i]) && i < sampled.logProbs.size()) {
      result.languageProbs[trimmingSpecialTokenCharacters(tok->decode({sampled.tokens[i]}))] = sampled.logProbs[i];
    }
  }
  // The newest token is the last one; trimmed of its markers, "<|en|>" becomes "en". An empty
  // sample gives an empty code, which ends in the same check as any other.
  const std::string code = sampled.tokens.empty() ? "" : trimmingSpecialTokenCharacters(tok->decode({sampled.tokens.back()}));
  if (Constants::languageCodes().count(code)) {
    Logging::debug("Detected language: " + code);
    result.language = code;
  } else {
    // An unknown code is logged and replaced, not thrown, so the caller gets a usable language in
    // either case.
    Logging::error("Detected language " + code + " is not supported, defaulting to en");
    result.language = "en";
  }
  TranscriptionTimings timings;
  timings.decodingPredictions = predictionTime;
  timings.decodingSampling = samplingTime;
  result.timings = timings;
  return result;
}

}  // namespace murmel
