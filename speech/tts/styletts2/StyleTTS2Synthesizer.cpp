/*
 * Turns token ids and a reference mel into audio samples by running the models in a fixed order,
 * each stage reshaping the previous one's tensors. BERT works on a padded token axis, which is
 * cropped back to the real tokens before durations are predicted. The rounded durations give an
 * alignment matrix that stretches token features and encoded text to frames, which feed the pitch
 * and decoder stages. One half of the blended style conditions durations and pitch, the other both
 * decoder halves. The helpers turn model failures and wrong sizes into StyleTTS2Error carrying the
 * stage's name.
 */
#include "speech/tts/styletts2/StyleTTS2Synthesizer.h"

#include <algorithm>
#include <map>
#include <string>

#include "speech/runtime/ArgumentRange.h"
#include "speech/tts/styletts2/StyleTTS2Constants.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2GlueOps.h"
#include "speech/tts/styletts2/StyleTTS2MultiArray.h"
#include "speech/tts/styletts2/StyleTTS2NoiseSource.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace c = StyleTTS2Constants;
namespace glue = StyleTTS2GlueOps;
using StyleTTS2MultiArray::extractFloats;
using StyleTTS2MultiArray::makeFloat32;
using StyleTTS2MultiArray::makeInt32;
using Inputs = std::map<std::string, ml::MultiArray>;

// Any standard exception from the model, or from building its input provider, becomes
// inferenceFailed with the stage name, so callers can tell which model failed.
ml::DictionaryFeatureProvider predict(ml::Model& model, const std::string& stage, Inputs inputs) {
  try {
    return model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
  } catch (const std::exception& error) {
    throw StyleTTS2Error::inferenceFailed(stage, error.what());
  }
}

// The one output of a one-output model.
ml::MultiArray singleOutput(const ml::Model& model, const ml::DictionaryFeatureProvider& result, const std::string& stage) {
  // The output name comes from the model's own description, so an export with a different output
  // name still works. A declared output that is absent or invalid in the result gives the same
  // error as a model that declares none.
  const auto& outputs = model.description().outputs;
  if (outputs.empty()) throw StyleTTS2Error::inferenceFailed(stage, "no output value");
  auto value = result.featureValue(outputs.front().name);
  if (!value || !value->valid()) throw StyleTTS2Error::inferenceFailed(stage, "no output value");
  return *value;
}

// The outputs of a model with `count` outputs, in ascending order of their names.
std::vector<ml::MultiArray> sortedOutputs(const ml::Model& model, const ml::DictionaryFeatureProvider& result,
                                          const std::string& stage, std::size_t count) {
  std::vector<std::string> names;
  for (const auto& output : model.description().outputs) names.push_back(output.name);
  // Callers index the result by position, so sorting makes the order independent of how the model
  // lists its outputs. The comparison is by character code, which puts capitals first: "F0_pred",
  // "N_pred", "har_source". Renaming an output can therefore swap two tensors without any error
  // here.
  std::sort(names.begin(), names.end());
  // Checked before any value is looked up, so an extra declared output is refused too; it could
  // shift the positions the callers rely on.
  if (names.size() != count) {
    throw StyleTTS2Error::inferenceFailed(stage, "expected " + std::to_string(count) + " outputs, got " +
                                                     std::to_string(names.size()));
  }
  std::vector<ml::MultiArray> values;
  for (const auto& name : names) {
    auto value = result.featureValue(name);
    if (!value || !value->valid()) throw StyleTTS2Error::inferenceFailed(stage, "missing output value(s)");
    values.push_back(*value);
  }
  return values;
}

// `output` as a float32 input of `shape` (whose element count it has): the same storage when it is
// dense float32 already, else a converted copy.
ml::MultiArray asInput(const ml::MultiArray& output, ml::Shape shape) {
  // Wrapping lays fresh dense strides over the old storage, which is right only when the elements
  // already lie without gaps in that order. The owner is passed along so that the storage outlives
  // the original output. Half-precision or strided outputs take the copying path below.
  if (output.elementType() == ml::ElementType::float32 && output.isDense() && output.isContiguous()) {
    return ml::MultiArray::wrap(output.data(), output.storageBytes(), shape, ml::ElementType::float32,
                                ml::MultiArray::denseStrides(shape), output.owner());
  }
  return makeFloat32(extractFloats(output), shape);
}

// A size the next stage relies on: `name` must hold exactly `expected` values.
void requireCount(std::size_t actual, std::size_t expected, const std::string& name, const std::string& shape) {
  if (actual != expected) {
    throw StyleTTS2Error::invalidTensorShape(name, shape + " (" + std::to_string(expected) + " values)",
                                             std::to_string(actual) + " values");
  }
}

// `name` must hold a whole number of rows of `rows` values; the row count is returned.
std::size_t wholeRows(std::size_t actual, std::size_t rows, const std::string& name, const std::string& shape) {
  // Zero rows is tested first because the remainder would otherwise divide by zero. No values at
  // all is refused as well, since it would pass the remainder test and yield a size of 0. With 3
  // tokens, 9 values give 3, while 4 values are refused.
  if (rows == 0 || actual == 0 || actual % rows != 0) {
    throw StyleTTS2Error::invalidTensorShape(name, shape, std::to_string(actual) + " values");
  }
  return actual / rows;
}

}  // namespace

void StyleTTS2Synthesizer::checkArguments(float alpha, float beta) {
  for (const auto& refusal : {ArgumentRange::between(0, 1).outside("alpha", alpha),
                              ArgumentRange::between(0, 1).outside("beta", beta)}) {
    if (refusal) throw StyleTTS2Error::invalidArgument(*refusal);
  }
}

std::vector<float> StyleTTS2Synthesizer::synthesize(std::span<const std::int32_t> tokenIds,
                                                    std::span<const float> referenceMel, int referenceMelFrames,
                                                    float alpha, float beta, std::uint64_t noiseSeed) const {
  // Runs first, so a bad alpha or beta is reported even when the mel or the token list is wrong
  // too.
  checkArguments(alpha, beta);
  // The mel's values must be the frames the caller states, before any model runs.
  if (referenceMelFrames < 1 ||
      referenceMel.size() != static_cast<std::size_t>(c::melNMels) * static_cast<std::size_t>(referenceMelFrames)) {
    // The frame count is tested for being below 1 before it is cast to an unsigned size, so a
    // negative count cannot turn into a huge product.
    throw StyleTTS2Error::invalidTensorShape(
        "reference mel", "[1, 1, " + std::to_string(c::melNMels) + ", " + std::to_string(referenceMelFrames) + "]",
        std::to_string(referenceMel.size()) + " values");
  }
  const auto n = static_cast<std::int64_t>(tokenIds.size());
  if (n == 0) throw StyleTTS2Error::inferenceFailed("text_encoder", "no tokens to synthesize");
  // The length of BERT's token axis. It has to match the models that store_->bert and
  // store_->sampler pick for the same n, because the padded inputs and the embedding are shaped
  // with it. Counts up to defaultBertTokens share that one length; longer texts go to a bucket.
  const std::int64_t t = n <= c::defaultBertTokens ? c::defaultBertTokens : StyleTTS2ModelStore::resolveBucket(static_cast<int>(n));
  const auto un = static_cast<std::size_t>(n);

  // Text encoder: E by N.
  const auto textEncoder = store_->textEncoder();
  // The text encoder and the duration predictor get exactly n tokens with no padding, and their
  // text_mask is 0 at each of them. BERT's attention_mask works the other way round, with 1
  // marking a real token.
  const std::vector<float> zerosN(un, 0.0F);
  const std::int32_t length[1] = {static_cast<std::int32_t>(n)};
  const auto encoded = extractFloats(singleOutput(*textEncoder,
                                                  predict(*textEncoder, "text_encoder",
                                                          {{"tokens", makeInt32(tokenIds, {1, n})},
                                                           {"input_lengths", makeInt32(length, {1})},
                                                           {"text_mask", makeFloat32(zerosN, {1, n})}}),
                                                  "text_encoder"));
  // The channel count is derived from the output's size instead of being fixed: E values per
  // token, used later as the row count of the matrix product.
  const auto e = wholeRows(encoded.size(), un, "text_encoder", "[1, E, " + std::to_string(n) + "]");

  // BERT over the padded token axis.
  const auto bert = store_->bert(static_cast<int>(n));
  // Positions from n up to t keep id 0 and mask 0. The copy fits because t is at least n.
  std::vector<std::int32_t> padded(static_cast<std::size_t>(t), 0);
  std::vector<std::int32_t> mask(static_cast<std::size_t>(t), 0);
  std::copy(tokenIds.begin(), tokenIds.end(), padded.begin());
  std::fill_n(mask.begin(), n, 1);
  const auto bertOutputs = sortedOutputs(*bert,
                                         predict(*bert, "bert",
                                                 {{"tokens", makeInt32(padded, {1, t})},
                                                  {"attention_mask", makeInt32(mask, {1, t})}}),
                                         "bert", 2);
  // The hidden size is likewise worked out from the element count over all t positions, padding
  // included, because the sampler takes the whole padded embedding.
  const auto h = wholeRows(static_cast<std::size_t>(bertOutputs[0].count()), static_cast<std::size_t>(t), "bert.hidden",
                           "[1, " + std::to_string(t) + ", H]");
  const auto& durationShape = StyleTTS2MultiArray::shape(bertOutputs[1]);
  // The crop below steps through the data by t values per channel, so the element count alone is
  // not enough: the last axis must be the token axis and there must be exactly three axes.
  if (durationShape.size() != 3 || durationShape[2] != t) {
    throw StyleTTS2Error::invalidTensorShape("bert.d_en", "[1, C, " + std::to_string(t) + "]", glue::shapeText(durationShape));
  }
  const auto bertDurations = extractFloats(bertOutputs[1]);
  const auto channels = static_cast<std::size_t>(durationShape[1]);
  std::vector<float> dEn(channels * un);
  // Keeps the first n values of each channel and drops the padding. With t = 57 and n = 3, channel
  // 1 is read from offset 57 and written to offset 3.
  for (std::size_t ch = 0; ch < channels; ++ch) {
    std::copy_n(bertDurations.begin() + static_cast<std::ptrdiff_t>(ch * static_cast<std::size_t>(t)), un,
                dEn.begin() + static_cast<std::ptrdiff_t>(ch * un));
  }

  // Reference style.
  const auto refEncoder = store_->refEncoder();
  const Inputs mel = {{"mel", makeFloat32(referenceMel, {1, 1, c::melNMels, referenceMelFrames})}};
  const auto refStyle = extractFloats(singleOutput(*refEncoder, predict(*refEncoder, "ref_encoder", mel), "ref_encoder"));
  // The style is reused as a sampler input of fixed shape and mixed with the prediction value by
  // value, so a short vector must stop here.
  requireCount(refStyle.size(), c::styleDim, "ref_encoder", "[1, 256]");

  // Diffused style from seeded noise.
  StyleTTS2NoiseSource noise(noiseSeed);
  // Both arrays come from one generator, so the order of the two draws is part of the result:
  // swapping them would change the audio for a given seed.
  const auto noiseInit = noise.nextGaussianArray(c::styleDim);
  const auto noisesAux = noise.nextGaussianArray(c::auxNoiseBlocks * c::styleDim);
  // Chosen by the same token count as BERT, because its embedding input is t positions long.
  const auto sampler = store_->sampler(static_cast<int>(n));
  const Inputs diffusion = {{"noise_init", makeFloat32(noiseInit, {1, 1, c::styleDim})},
                            {"noises_aux", makeFloat32(noisesAux, {c::auxNoiseBlocks, 1, 1, c::styleDim})},
                            {"embedding", asInput(bertOutputs[0], {1, t, static_cast<std::int64_t>(h)})},
                            {"features", makeFloat32(refStyle, {1, c::styleDim})}};
  const auto predicted = extractFloats(
      singleOutput(*sampler, predict(*sampler, "fused_diffusion_sampler", diffusion), "fused_diffusion_sampler"));
  requireCount(predicted.size(), c::styleDim, "fused_diffusion_sampler", "[1, 256]");
  // The result has two parts used separately: s128 goes to the duration and pitch models, ref128
  // to the two decoder halves.
  const auto style = glue::blendStyle(predicted, refStyle, alpha, beta);

  // Durations.
  const auto durationModel = store_->durationPredictor();
  const auto durationOutputs = sortedOutputs(*durationModel,
                                             predict(*durationModel, "duration_predictor",
                                                     {{"d_en", makeFloat32(dEn, {1, static_cast<std::int64_t>(channels), n})},
                                                      {"s", makeFloat32(style.s128, {1, c::refSplit})},
                                                      {"text_mask", makeFloat32(zerosN, {1, n})}}),
                                             "duration_predictor", 2);
  const auto tokenFeatures = extractFloats(durationOutputs[0]);
  // This output is laid out token by token, n rows of D values, unlike the text encoder's
  // channel-first layout.
  const auto d = wholeRows(tokenFeatures.size(), un, "duration_predictor", "[1, " + std::to_string(n) + ", D]");
  const auto durations = glue::roundDurations(durationOutputs[1]);
  // The alignment needs one duration per token. One row more or fewer would give a matrix whose
  // token axis no longer matches the features multiplied with it below.
  if (durations.size() != un) {
    throw StyleTTS2Error::invalidTensorShape("duration_logits", "[1, " + std::to_string(n) + ", C]",
                                             glue::shapeText(StyleTTS2MultiArray::shape(durationOutputs[1])));
  }
  const auto alignment = glue::buildAlignmentMatrix(durations);
  // The sum of all token durations, which sets the length of everything that follows: 3 tokens of
  // 2 frames make 6.
  const int frames = alignment.totalFrames;
  logger_.info("StyleTTS2 alignment: " + std::to_string(n) + " tokens \u2192 " + std::to_string(frames) + " frames");

  // Frame-level features, one frame later.
  const int tokens = static_cast<int>(n);
  const auto di = static_cast<int>(d);
  const auto ei = static_cast<int>(e);
  // The product expects channels by tokens, so the token-first duration features are transposed
  // before it. The encoded text is channel-first already and goes in as it is.
  auto en = glue::matmulAligned(glue::transposeLast2D(tokenFeatures, tokens, di), di, tokens, alignment.matrix, frames);
  auto asr = glue::matmulAligned(encoded, ei, tokens, alignment.matrix, frames);
  // Both feature sets are shifted alike; shifting just one would put pitch and text a frame apart.
  en = glue::hifiganShift(en, di, frames);
  asr = glue::hifiganShift(asr, ei, frames);

  // Pitch, noise and harmonic source.
  const auto f0n = store_->fusedF0nHarSource();
  // Sorted positions are used as 0 for pitch, 1 for noise and 2 for the harmonic source, which
  // depends on the model's output names keeping that order.
  const auto curves = sortedOutputs(*f0n,
                                    predict(*f0n, "fused_f0n_har_source",
                                            {{"en", makeFloat32(en, {1, di, frames})},
                                             {"s", makeFloat32(style.s128, {1, c::refSplit})}}),
                                    "fused_f0n_har_source", 3);
  // The lengths are taken from the returned tensors, so the curves are passed on at whatever
  // length the model chose.
  const auto f0Length = curves[0].count();
  const auto noiseLength = curves[1].count();
  const auto harmonicLength = curves[2].count();

  // The two decoder halves.
  const auto pre = store_->decoderPre();
  const auto xPre = singleOutput(*pre,
                                 predict(*pre, "decoder_pre",
                                         {{"asr", makeFloat32(asr, {1, ei, frames})},
                                          {"f0_pred", asInput(curves[0], {1, f0Length})},
                                          {"n_pred", asInput(curves[1], {1, noiseLength})},
                                          {"ref", makeFloat32(style.ref128, {1, c::refSplit})}}),
                                 "decoder_pre");
  // The first half must give two columns per frame. For 6 frames that is 512 * 2 * 6 = 6144
  // values. The next call may wrap this storage under that shape without copying, so a smaller
  // tensor has to be refused before it.
  requireCount(static_cast<std::size_t>(xPre.count()), static_cast<std::size_t>(c::decoderChannels) * 2 * static_cast<std::size_t>(frames),
               "decoder_pre", "[1, 512, " + std::to_string(2 * frames) + "]");
  const auto upsample = store_->decoderUpsample();
  auto waveform = extractFloats(singleOutput(*upsample,
                                             predict(*upsample, "decoder_upsample",
                                                     {{"x_pre", asInput(xPre, {1, c::decoderChannels, 2 * frames})},
                                                      {"ref", makeFloat32(style.ref128, {1, c::refSplit})},
                                                      {"har_source", asInput(curves[2], {1, 1, harmonicLength})}}),
                                             "decoder_upsample"));
  // The comparison comes before the subtraction because sizes are unsigned: a waveform no longer
  // than the tail becomes empty instead of wrapping round to an enormous size.
  waveform.resize(waveform.size() > static_cast<std::size_t>(c::tailTrimSamples) ? waveform.size() - c::tailTrimSamples : 0);
  return waveform;
}

}  // namespace sonwick
