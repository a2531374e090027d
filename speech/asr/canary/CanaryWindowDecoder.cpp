/*
 * Turns one window of audio into token ids and token ids into text. Samples pass through the
 * preprocessor and encoder, whose result is rearranged into the layout the decoder reads; then
 * decoder and projection run once per new token until the end token or a full sequence. The stages
 * hand data on through member arrays that are reused from window to window, so they must run in
 * that order and one decoder can handle only one window at a time.
 */
#include "speech/asr/canary/CanaryWindowDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
using namespace CanaryConfig;

namespace {

const AppLogger& decoderLogger() {
  static const AppLogger instance("CanaryManager");
  return instance;
}

// Turns an absent or invalid output into an ASRError naming the model and the output, so callers
// can use the array without checking again.
ml::MultiArray requireOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name,
                             const std::string& model) {
  const auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw ASRError::processingFailed("Canary " + model + " produced no `" + name + "`");
  return *value;
}

// The element `offset` elements into the storage, widened or converted to float.
float elementAt(const ml::MultiArray& array, std::int64_t offset) {
  switch (array.elementType()) {
    case ml::ElementType::float16: return ml::halfToFloat(array.dataAs<const std::uint16_t>()[offset]);
    case ml::ElementType::float64: return static_cast<float>(array.dataAs<const double>()[offset]);
    case ml::ElementType::int32: return static_cast<float>(array.dataAs<const std::int32_t>()[offset]);
    case ml::ElementType::float32: break;
  }
  return array.dataAs<const float>()[offset];
}

// Counts what the storage can hold, not what the shape claims; selectToken uses it as an upper
// bound for its reads.
std::int64_t storedElements(const ml::MultiArray& array) {
  return static_cast<std::int64_t>(array.storageBytes() / ml::elementSize(array.elementType()));
}

std::int64_t firstAsInteger(const ml::MultiArray& array) { return static_cast<std::int64_t>(array.value(0)); }

// The array is const only as a handle; its element is still written.
void setInt32(const ml::MultiArray& array, std::int64_t value) {
  array.dataAs<std::int32_t>()[0] = static_cast<std::int32_t>(value);
}

// An array the model writes its output `name` into, when the model states that output's shape.
ml::PredictionOptions backedOutput(const ml::Model& model, const std::string& name) {
  // If the output is undescribed, has no shape or has a dimension of zero or less, the options
  // stay empty and no array is supplied. A supplied array is reused by later predictions, so a
  // result must be read before the same model runs again.
  ml::PredictionOptions options;
  const auto* output = model.description().output(name);
  if (output && !output->shape.empty() &&
      std::all_of(output->shape.begin(), output->shape.end(), [](std::int64_t d) { return d > 0; })) {
    options.outputBackings.emplace(name, ml::MultiArray(output->shape, output->elementType));
  }
  return options;
}

bool isTrimmedBlank(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

// Every "<|...|>" (no "|" inside) removed.
std::string withoutTags(std::string_view text) {
  // An opening without a proper close is kept, and the search resumes one character later so that
  // a real tag behind it is still found: "a<|b|<|en|>c" becomes "a<|b|c".
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    const auto open = text.find("<|", from);
    if (open == std::string_view::npos) break;
    const auto bar = text.find('|', open + 2);
    if (bar != std::string_view::npos && bar + 1 < text.size() && text[bar + 1] == '>') {
      out.append(text.substr(from, open - from));
      from = bar + 2;
    } else {
      out.append(text.substr(from, open + 1 - from));
      from = open + 1;
    }
  }
  out.append(text.substr(std::min(from, text.size())));
  return out;
}

}  // namespace

// The sequence length is read from the decoder and then sizes the id and mask arrays, so the class
// must declare models_ before sequenceLength_, and that before the arrays. The preprocessor,
// encoder and decoder are dereferenced here and must not be null.
CanaryWindowDecoder::CanaryWindowDecoder(CanaryModels models, std::vector<std::int32_t> prompt)
    : models_(std::move(models)),
      prompt_(std::move(prompt)),
      sequenceLength_(decoderSequenceLength(*models_.decoder)),
      audioSignal_({1, maxSamples}, ml::ElementType::float32),
      audioLength_({1}, ml::ElementType::int32),
      featuresLength_({1}, ml::ElementType::int32),
      embeddings_({1, encoderFrames, encoderHidden}, ml::ElementType::float32),
      encoderMask_({1, encoderFrames}, ml::ElementType::float32),
      inputIds_({1, sequenceLength_}, ml::ElementType::int32),
      decoderMask_({1, sequenceLength_}, ml::ElementType::float32),
      hidden_({1, encoderHidden}, ml::ElementType::float32),
      processedOutput_(backedOutput(*models_.preprocessor, "processed")),
      encoderOutput_(backedOutput(*models_.encoder, "encoder")),
      decoderOutput_(backedOutput(*models_.decoder, "decoder")) {
  // Each step reads the hidden state of the last filled position, so there must be one.
  if (prompt_.empty()) throw std::invalid_argument("a Canary prompt needs at least one token");
}

// Takes the last dimension of "input_ids", so a shape of {1, 256} gives 256. A decoder that states
// no usable size gets maxDecoderSteps.
std::int64_t CanaryWindowDecoder::decoderSequenceLength(const ml::Model& decoder) {
  const auto* ids = decoder.description().input("input_ids");
  if (!ids || ids->shape.empty() || ids->shape.back() <= 0) return maxDecoderSteps;
  return ids->shape.back();
}

std::vector<int> CanaryWindowDecoder::decodeWindow(std::span<const float> samples) {
  runPreprocessor(samples);
  runEncoder();
  return greedyDecode();
}

void CanaryWindowDecoder::runPreprocessor(std::span<const float> samples) {
  if (samples.size() > static_cast<std::size_t>(maxSamples)) {
    decoderLogger().warning("Audio " + std::to_string(samples.size()) + " samples > 15 s window; truncating to " +
                     std::to_string(maxSamples));
    samples = samples.first(maxSamples);
  }
  // For a full window this array points into the caller's samples, which must therefore stay alive
  // until predict returns. The padded buffer is then left untouched, and paddedSamples_ still
  // describes it.
  ml::MultiArray signal;
  if (samples.size() == static_cast<std::size_t>(maxSamples)) {
    // A full window is handed over as it is; models only read their inputs.
    signal = ml::MultiArray::wrap(const_cast<float*>(samples.data()), samples.size_bytes(), {1, maxSamples},
                                  ml::ElementType::float32, {maxSamples, 1}, nullptr);
  } else {
    // Shorter ones are zero-padded; only what the last window left behind needs clearing.
    auto* padded = audioSignal_.dataAs<float>();
    std::copy(samples.begin(), samples.end(), padded);
    // After a window of 5000 samples, one of 3000 clears positions 3000 to 4999. This counts on
    // the buffer being zero from paddedSamples_ onwards, so both must change together.
    if (samples.size() < paddedSamples_) std::fill(padded + samples.size(), padded + paddedSamples_, 0.0f);
    paddedSamples_ = samples.size();
    signal = audioSignal_;
  }
  // The model is told the real length after any truncation, not the padded one.
  setInt32(audioLength_, static_cast<std::int64_t>(samples.size()));
  const auto outputs = models_.preprocessor->predict(
      ml::DictionaryFeatureProvider({{"audio_signal", signal}, {"audio_length", audioLength_}}), processedOutput_);
  const auto processed = outputs.featureValue("processed");
  const auto length = outputs.featureValue("processed_length");
  // Both outputs are required, and the one message also covers a missing length.
  if (!processed || !processed->valid() || !length || !length->valid()) {
    throw ASRError::processingFailed("Canary preprocessor produced no `processed`");
  }
  processed_ = *processed;
  processedLength_ = *length;
}

void CanaryWindowDecoder::runEncoder() {
  // Copied into an int32 array of its own, whatever element type the preprocessor used for its
  // length.
  setInt32(featuresLength_, firstAsInteger(processedLength_));
  const auto outputs = models_.encoder->predict(
      ml::DictionaryFeatureProvider({{"features", processed_}, {"features_length", featuresLength_}}), encoderOutput_);
  const auto encoded = requireOutput(outputs, "encoder", "encoder");
  const auto length = outputs.featureValue("encoder_length");
  // An encoder that reports no length has all its frames treated as valid.
  prepareEncoderInputs(encoded, length && length->valid() ? firstAsInteger(*length) : encoderFrames);
}

void CanaryWindowDecoder::prepareEncoderInputs(const ml::MultiArray& encoded, std::int64_t encoderLength) {
  // The encoder writes channels first ([1, 1024, frames]); the decoder reads frames first.
  if (encoded.rank() != 3 || encoded.shape()[1] < encoderHidden || encoded.shape()[2] < encoderFrames) {
    throw ASRError::processingFailed("Canary encoder produced fewer than 188 frames of 1024 channels");
  }
  // Strides come from the array because its rows may be padded in memory, so the shape alone
  // cannot give the offsets.
  const std::int64_t s1 = encoded.strides()[1], s2 = encoded.strides()[2];
  auto* rows = embeddings_.dataAs<float>();
  const auto transpose = [&](auto read) {
    // In tiles of 32 frames by 32 channels, so that reads and writes both stay in the cache.
    for (std::int64_t h0 = 0; h0 < encoderHidden; h0 += 32) {
      // The 188 frames leave a last tile of 28, hence the bound t1. The channel loop has no such
      // bound and needs encoderHidden to be a multiple of 32, as 1024 is.
      for (std::int64_t t0 = 0; t0 < encoderFrames; t0 += 32) {
        const std::int64_t t1 = std::min<std::int64_t>(t0 + 32, encoderFrames);
        for (std::int64_t t = t0; t < t1; ++t) {
          for (std::int64_t h = h0; h < h0 + 32; ++h) rows[t * encoderHidden + h] = read(h * s1 + t * s2);
        }
      }
    }
  };
  // Floats are read directly; other types go through elementAt, which picks the conversion anew
  // for each element.
  if (encoded.elementType() == ml::ElementType::float32) {
    const float* values = encoded.dataAs<const float>();
    transpose([values](std::int64_t offset) { return values[offset]; });
  } else {
    transpose([&encoded](std::int64_t offset) { return elementAt(encoded, offset); });
  }
  // The clamp keeps at least one frame unmasked and stays inside the array: a length of 0 becomes
  // 1, and 200 becomes 188.
  const std::int64_t valid = std::clamp<std::int64_t>(encoderLength, 1, encoderFrames);
  auto* mask = encoderMask_.dataAs<float>();
  for (std::int64_t t = 0; t < encoderFrames; ++t) mask[t] = t < valid ? 1.0f : 0.0f;
}

// Runs the decoder over the whole sequence at each step, with no state carried between steps but
// the ids and mask. Both are cleared first, since the last window's tokens are still in them.
std::vector<int> CanaryWindowDecoder::greedyDecode() {
  const std::int64_t length = sequenceLength_;
  // A prompt as long as the sequence or longer is cut to fit and leaves no room for tokens, so the
  // result is empty.
  const std::int64_t promptLength = std::min<std::int64_t>(length, static_cast<std::int64_t>(prompt_.size()));
  auto* ids = inputIds_.dataAs<std::int32_t>();
  auto* filled = decoderMask_.dataAs<float>();
  std::fill(ids, ids + length, 0);
  std::fill(filled, filled + length, 0.0f);
  std::copy_n(prompt_.begin(), promptLength, ids);
  std::fill(filled, filled + promptLength, 1.0f);

  std::vector<int> tokens;
  // Built once for all steps. The loop writes new ids and mask values straight into the member
  // arrays and relies on these entries sharing that storage.
  const ml::DictionaryFeatureProvider inputs({{"input_ids", inputIds_},
                                              {"decoder_mask", decoderMask_},
                                              {"encoder_embeddings", embeddings_},
                                              {"encoder_mask", encoderMask_}});
  const ml::DictionaryFeatureProvider projectionInputs({{"hidden", hidden_}});
  // Here v is both the number of filled positions and the slot for the next token. With a prompt
  // of 10 tokens the first step reads row 9 of the decoder output and writes its token to ids[10].
  for (std::int64_t v = promptLength; v < length; ++v) {
    const auto decoded = requireOutput(models_.decoder->predict(inputs, decoderOutput_), "decoder", "decoder");
    if (decoded.rank() != 3 || decoded.shape()[1] < v || decoded.shape()[2] < encoderHidden) {
      throw ASRError::processingFailed("Canary decoder produced fewer positions or channels than the sequence holds");
    }
    const std::int64_t s1 = decoded.strides()[1], s2 = decoded.strides()[2];
    auto* hidden = hidden_.dataAs<float>();
    for (std::int64_t j = 0; j < encoderHidden; ++j) hidden[j] = elementAt(decoded, (v - 1) * s1 + j * s2);
    const auto logits = requireOutput(models_.projection->predict(projectionInputs), "logits", "projection");
    const auto token = selectToken(logits).first;
    // The end token stops the loop before it is stored, so it does not appear in the result.
    if (token == eosId) break;
    tokens.push_back(static_cast<int>(token));
    ids[v] = static_cast<std::int32_t>(token);
    filled[v] = 1.0f;
  }
  return tokens;
}

// Picks the highest score. The strict comparison lets the lowest id win a tie, so scores 0.5, 2, 2
// give id 1, and a NaN is never chosen. Empty logits give id 0.
std::pair<std::int64_t, float> CanaryWindowDecoder::selectToken(const ml::MultiArray& logits) {
  std::int64_t best = 0;
  float bestValue = std::numeric_limits<float>::lowest();
  const std::int64_t count = std::min(logits.count(), storedElements(logits));
  for (std::int64_t i = 0; i < count; ++i) {
    const float value = elementAt(logits, i);
    if (value > bestValue) best = i, bestValue = value;
  }
  return {best, bestValue};
}

std::string CanaryWindowDecoder::tokensToText(const std::vector<int>& tokens) const {
  return tokensToText(tokens, models_.vocabulary);
}

// Ids missing from the vocabulary add nothing. Pieces are joined before markers and tags are
// handled, so a tag spread over several pieces is still recognised.
std::string CanaryWindowDecoder::tokensToText(const std::vector<int>& tokens, const PieceVocabulary& vocabulary) {
  std::string joined;
  for (const int token : tokens) {
    if (const auto piece = vocabulary.find(token); piece != vocabulary.end()) joined += piece->second;
  }
  std::string spaced;
  for (std::size_t i = 0; i < joined.size();) {
    // The word marker U+2581 takes three bytes in UTF-8, so all three are skipped for one space.
    if (joined.compare(i, 3, "\u2581") == 0) {
      spaced += ' ';
      i += 3;
    } else {
      spaced += joined[i++];
    }
  }
  const auto trimmed = quillory::text::trimmedWhere(spaced, isTrimmedBlank);
  // Trimmed again because removing a tag can expose a blank: "<|en|> good" first becomes " good",
  // then "good".
  return quillory::text::trimmedWhere(withoutTags(trimmed), isTrimmedBlank);
}

}  // namespace sonwick
