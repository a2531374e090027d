/*
 * Turns prompt and text tokens plus a voice sample into 48 kHz audio in one pass through three
 * models. synthesize checks the input and fixes all sizes before it asks the store for a model, so
 * unusable input fails early. The text encoder's rows and the prompt's mel frames become per-frame
 * conditions, the decoder's velocities move the noise towards mel frames, and the vocoder renders
 * the generated part. The helpers turn model and allocation exceptions into inferenceFailed with
 * the stage's name. The store must have been loaded, or its getters throw.
 */
#include "speech/tts/luxtts/LuxTtsSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <numbers>

#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/luxtts/LuxTtsConstants.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsMelExtractor.h"
#include "speech/tts/luxtts/LuxTtsSolver.h"
#include "speech/tts/luxtts/LuxTtsText.h"

namespace sonwick {
namespace {

namespace c = LuxTtsConstants;
namespace ml = quillory::ml;
using ml::MultiArray;

constexpr float kLogFloor = -16.118095F;  // ln(1e-7) in single precision

std::string shapeList(const ml::Shape& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

MultiArray makeArray(const ml::Shape& shape, ml::ElementType type) {
  try {
    return MultiArray(shape, type);
  } catch (const std::exception& error) {
    throw LuxTtsError::inferenceFailed("allocation", error.what());
  }
}

ml::DictionaryFeatureProvider predict(const std::string& stage, ml::Model& model,
                                      std::map<std::string, MultiArray> inputs) {
  try {
    return model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
  } catch (const std::exception& error) {
    throw LuxTtsError::inferenceFailed(stage, error.what());
  }
}

MultiArray output(const ml::DictionaryFeatureProvider& outputs, const std::string& name, const std::string& stage,
                  const std::string& missing) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw LuxTtsError::inferenceFailed(stage, missing);
  return *value;
}

// `rows` rows of `columns` values from the start of a float output's last two dimensions.
std::vector<float> readFloats(const MultiArray& array, std::int64_t rows, std::int64_t columns,
                              const std::string& stage) {
  const auto& shape = array.shape();
  const auto& strides = array.strides();
  const std::size_t rank = shape.size();
  // Values within a row must be contiguous, but rows may lie further apart than `columns`, and
  // both dimensions may be larger than the part read. Leading dimensions are read at index 0.
  const bool fits = array.elementType() == ml::ElementType::float32 && rank >= 2 && shape[rank - 1] >= columns &&
                    strides[rank - 1] == 1 && shape[rank - 2] >= rows;
  if (!fits) {
    throw LuxTtsError::inferenceFailed(
        stage, "unexpected output layout: shape " + shapeList(shape) + " strides " + shapeList(strides) + " dtype " +
                   std::to_string(static_cast<int>(array.elementType())) + " for " + std::to_string(rows) +
                   "\u00D7" + std::to_string(columns) + " read");
  }
  std::vector<float> dense(static_cast<std::size_t>(rows * columns));
  const float* base = array.dataAs<float>();
  for (std::int64_t r = 0; r < rows; ++r) {
    // Stepping by the source's own row stride skips any padding between its rows.
    std::memcpy(dense.data() + r * columns, base + r * strides[rank - 2], sizeof(float) * static_cast<std::size_t>(columns));
  }
  return dense;
}

// The same rows where they lie when they are dense (the usual case), else a dense copy in
// `storage`.
const float* floatRows(const MultiArray& array, std::int64_t rows, std::int64_t columns, const std::string& stage,
                       std::vector<float>& storage) {
  // A row stride equal to `columns` means the rows follow each other without gaps, so no copy is
  // needed. The pointer returned then belongs to the array, otherwise to `storage`; the one it
  // points into must outlive its use.
  const auto& strides = array.strides();
  if (array.elementType() == ml::ElementType::float32 && array.rank() >= 2 && strides[array.rank() - 1] == 1 &&
      strides[array.rank() - 2] == columns && array.shape()[array.rank() - 1] >= columns &&
      array.shape()[array.rank() - 2] >= rows) {
    return array.dataAs<float>();
  }
  storage = readFloats(array, rows, columns, stage);
  return storage.data();
}

}  // namespace

std::vector<float> LuxTtsSynthesizer::noise(std::uint64_t seed, std::size_t count) {
  std::uint64_t state = seed == 0 ? 0xdeadbeefcafebabeULL : seed;
  const auto uniform = [&state] {
    const double u = static_cast<double>(splitMix64Next(state) >> 11) * 0x1.0p-53;
    // The smallest normal double replaces 0, whose logarithm would be infinite.
    return u == 0 ? 2.2250738585072014e-308 : u;
  };
  std::vector<float> values(count);
  for (auto& value : values) {
    // Two statements fix the order of the draws, on which reproducible output for a seed depends.
    const double u1 = uniform();
    const double u2 = uniform();
    value = static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2));
  }
  return values;
}

void LuxTtsSynthesizer::checkSpeed(float speed) {
  // An infinite speed would estimate no frames at all.
  if (const auto refusal = ArgumentRange::above(0).outside("speed", speed)) {
    throw LuxTtsError::invalidPromptAudio(*refusal);
  }
}

LuxTtsSynthesisResult LuxTtsSynthesizer::synthesize(const std::vector<int>& promptTokenIds,
                                                    const std::vector<int>& textTokenIds,
                                                    std::span<const float> promptSamples, float speed,
                                                    std::uint64_t seed) const {
  if (promptTokenIds.empty()) throw LuxTtsError::tokenizerFailed("prompt produced no tokens");
  if (textTokenIds.empty()) throw LuxTtsError::tokenizerFailed("text produced no tokens");
  if (promptSamples.empty()) throw LuxTtsError::invalidPromptAudio("no samples");
  checkSpeed(speed);

  // The prompt is cut before its level is measured, so the loudness comes from the samples really
  // used.
  std::vector<float> prompt(promptSamples.begin(),
                            promptSamples.begin() + std::min<std::ptrdiff_t>(promptSamples.size(), c::maxPromptSamples));
  double squares = 0;
  for (const float s : prompt) squares += static_cast<double>(s) * s;
  const float ms = static_cast<float>(squares / static_cast<double>(prompt.size()));
  const float rms = std::sqrt(ms);
  // The negated test also refuses NaN, and it must come before the division by rms.
  if (!(ms > 0)) throw LuxTtsError::invalidPromptAudio("prompt audio is silent");
  // Just quiet prompts are scaled, up to the target level; the inverse factor is applied to the
  // output at the end. With a target of 0.1, say, a prompt at 0.05 would be doubled and the speech
  // halved.
  const bool raised = rms < c::targetRms;
  if (raised) {
    const float gain = c::targetRms / rms;
    for (float& s : prompt) s *= gain;
  }
  const auto mel = LuxTtsMelExtractor().extract(prompt);
  const int P = static_cast<int>(mel.size());
  if (P == 0) throw LuxTtsError::invalidPromptAudio("prompt too short for one mel frame");

  std::vector<int> tokens(promptTokenIds);
  tokens.insert(tokens.end(), textTokenIds.begin(), textTokenIds.end());
  const int n = static_cast<int>(tokens.size());
  // One slot stays free for the pad position, whose embedding is read as row n below.
  if (n > c::maxTokens - 1) {
    throw LuxTtsError::inputTooLong("prompt + text tokens " + std::to_string(n) + " + pad slot > " +
                                    std::to_string(c::maxTokens));
  }
  // Same formula as LuxTtsSolver::featuresLength, but kept as a double until it is known to fit an
  // int. With 200 prompt frames, 20 prompt tokens, 30 text tokens and speed 1 it is 300.
  const double estimate = std::ceil(static_cast<double>(textTokenIds.size()) *
                                    (static_cast<double>(P) / static_cast<double>(promptTokenIds.size())) /
                                    static_cast<double>(speed));
  if (!(estimate <= c::maxFrames)) {  // also an estimate beyond any integer, from a tiny speed
    const double total = P + estimate;
    // The bound keeps the conversion to long long in range; a larger total is printed as inf.
    const std::string length = total < 1e18 ? std::to_string(static_cast<long long>(total)) : "inf";
    throw LuxTtsError::inputTooLong("features length " + length +
                                    " > 1024 frames (shorter text or shorter prompt required)");
  }
  const int G = static_cast<int>(estimate);
  const int F = P + G;
  // The check above bounds the generated part alone; prompt and generated frames together can
  // still be too many, as with 300 + 800.
  if (F > c::maxFrames) {
    throw LuxTtsError::inputTooLong("features length " + std::to_string(F) +
                                    " > 1024 frames (shorter text or shorter prompt required)");
  }
  // The output holds G - 1 hops, so a single frame would give no samples.
  if (G < 2) {
    throw LuxTtsError::tokenizerFailed("estimated only " + std::to_string(G) + " generated frames \u2014 text too short");
  }
  // Takes the first bucket that is large enough, which is the smallest one as long as the list is
  // ascending; back() in the message relies on that order too.
  const auto bucket = std::find_if(c::vocoderBuckets.begin(), c::vocoderBuckets.end(), [G](int b) { return b >= G; });
  if (bucket == c::vocoderBuckets.end()) {
    throw LuxTtsError::inputTooLong("generated frames " + std::to_string(G) +
                                    " exceed the largest vocoder bucket (" + std::to_string(c::vocoderBuckets.back()) + ")");
  }
  const int B = *bucket;
  // The noise does not depend on any model: it is drawn while the text encoder runs.
  const std::size_t D = static_cast<std::size_t>(F) * c::featDim;
  // If a later step throws, the future's destructor waits for this task, so it does not outlive
  // the call.
  auto initialState = std::async(std::launch::async, &LuxTtsSynthesizer::noise, seed, D);

  MultiArray tokenArray = makeArray({1, c::maxTokens}, ml::ElementType::int32);
  MultiArray tokenMask = makeArray({1, c::maxTokens}, ml::ElementType::float32);
  for (int i = 0; i < c::maxTokens; ++i) {
    if (i < n) tokenArray.dataAs<std::int32_t>()[i] = static_cast<std::int32_t>(tokens[static_cast<std::size_t>(i)]);
    // In both masks 0 marks a used position and 1 padding.
    tokenMask.dataAs<float>()[i] = i < n ? 0.0F : 1.0F;
  }
  const auto textEncoder = store_->textEncoder();
  const auto encoded = predict("TextEncoder", *textEncoder, {{"tokens", tokenArray}, {"padding_mask", tokenMask}});
  const auto embeddings =
      readFloats(output(encoded, "token_embeds", "TextEncoder", "no token_embeds"), n + 1, c::featDim, "TextEncoder");

  MultiArray textCondition = makeArray({1, c::maxFrames, c::featDim}, ml::ElementType::float32);
  MultiArray speechCondition = makeArray({1, c::maxFrames, c::featDim}, ml::ElementType::float32);
  MultiArray frameMask = makeArray({1, c::maxFrames}, ml::ElementType::float32);
  // Throws degenerateDuration when there are fewer frames than tokens. 50 tokens over 500 frames
  // get 10 frames each.
  const auto index = LuxTtsSolver::tokensIndex(n, F);
  for (int f = 0; f < F; ++f) {
    std::memcpy(textCondition.dataAs<float>() + static_cast<std::ptrdiff_t>(f) * c::featDim,
                embeddings.data() + static_cast<std::ptrdiff_t>(index[static_cast<std::size_t>(f)]) * c::featDim,
                sizeof(float) * c::featDim);
  }
  // Just the first P frames carry prompt mel; the generated frames are conditioned by text alone.
  for (int f = 0; f < P; ++f) {
    float* row = speechCondition.dataAs<float>() + static_cast<std::ptrdiff_t>(f) * c::featDim;
    for (int k = 0; k < c::featDim; ++k) row[k] = mel[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] * c::featScale;
  }
  for (int f = F; f < c::maxFrames; ++f) frameMask.dataAs<float>()[f] = 1.0F;

  // The state lives in the decoder's input tensor and is stepped there.
  MultiArray xArray = makeArray({1, c::maxFrames, c::featDim}, ml::ElementType::float32);
  float* x = xArray.dataAs<float>();
  {
    // Waits for the noise task and rethrows its exception, if any. The block frees this buffer
    // before the decoder runs.
    const std::vector<float> start = initialState.get();
    std::memcpy(x, start.data(), sizeof(float) * D);
  }
  std::vector<float> x1(D);
  MultiArray tArray = makeArray({1}, ml::ElementType::float32);
  MultiArray guidance = makeArray({1}, ml::ElementType::float32);
  guidance.dataAs<float>()[0] = c::guidanceScale;
  // Holds numSteps + 1 times, so index k + 1 below exists for the last step too.
  const auto times = LuxTtsSolver::timeSteps(c::numSteps, c::tShift);
  const auto decoder = store_->fmDecoder();
  std::vector<float> copied;
  for (int k = 0; k < c::numSteps; ++k) {
    const float tCur = static_cast<float>(times[static_cast<std::size_t>(k)]);
    const float tNext = static_cast<float>(times[static_cast<std::size_t>(k) + 1]);
    tArray.dataAs<float>()[0] = tCur;
    const std::string stage = "FmDecoder step " + std::to_string(k);
    const auto stepped = predict(stage, *decoder,
                                 {{"t", tArray}, {"x", xArray}, {"text_condition", textCondition},
                                  {"speech_condition", speechCondition}, {"guidance_scale", guidance},
                                  {"padding_mask", frameMask}});
    // Kept in a variable because v may point straight into its storage during the update.
    const MultiArray velocity = output(stepped, "v", stage, "no v output");
    const float* v = floatRows(velocity, F, c::featDim, stage, copied);
    // The last step leaves x alone and writes the predicted end to x1, which the vocoder input is
    // built from.
    LuxTtsSolver::anchorEulerStep({x, D}, x1, {v, D}, tCur, tNext, k == c::numSteps - 1);
  }

  MultiArray melInput = makeArray({1, c::featDim, B}, ml::ElementType::float32);
  float* melData = melInput.dataAs<float>();
  for (int feature = 0; feature < c::featDim; ++feature) {
    for (int j = 0; j < B; ++j) {
      // Transposes from frame-major to feature-major and drops the prompt: generated frame j is
      // row P + j of x1 and column j here. Columns from G to B get the log floor, since the
      // bucket's width is fixed.
      melData[static_cast<std::ptrdiff_t>(feature) * B + j] =
          j < G ? x1[static_cast<std::size_t>(P + j) * c::featDim + static_cast<std::size_t>(feature)] * 10.0F : kLogFloor;
    }
  }
  // The first pass that needs this bucket also loads its model, with the store locked meanwhile.
  const auto vocoder = store_->vocoder(B);
  const std::string vocoderStage = "Vocoder" + std::to_string(B);
  const auto rendered = predict(vocoderStage, *vocoder, {{"mel", melInput}});
  const MultiArray audio = output(rendered, "audio", vocoderStage, "no audio output");
  const std::int64_t L = audio.shape().empty() ? audio.count() : audio.shape().back();
  // Cuts off the audio rendered from the padded columns: 300 generated frames keep at most 299
  // hops.
  const std::int64_t S = std::min<std::int64_t>(L, static_cast<std::int64_t>(G - 1) * c::hop48k);
  std::vector<float> samples = readFloats(audio, 1, S, vocoderStage);
  for (float& s : samples) {
    // Clamped before the level is restored, so the limit applies at the raised level; the factor
    // is below 1, so the result stays within range.
    s = std::clamp(s, -1.0F, 1.0F);
    if (raised) s *= rms / c::targetRms;
  }
  logger_.info("LuxTTS synth: prompt " + std::to_string(P) + " frames, generated " + std::to_string(G) +
               " frames (bucket " + std::to_string(B) + "), " + std::to_string(S) + " samples @48kHz");
  // Filled by position, so the order must follow the struct's fields; the last two counts are 0
  // for a single pass.
  return {std::move(samples), c::outputSampleRate, P, G, F, 0, 0};
}

}  // namespace sonwick
