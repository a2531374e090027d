/*
 * Turns the token ids of one chunk into audio in two model passes. The encoder gives means and log
 * deviations for each channel and token, and a log duration for each token; the durations decide
 * how many frames a token fills and so which bucket model the store hands out for the second pass.
 * Counts and output sizes are checked before the loops that index by them. The noise source is
 * built from the seed in each call, so no draws carry over.
 */
#include "speech/tts/inflect/InflectSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/inflect/InflectError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace c = InflectConstants;

// Standard exceptions from the model become predictionFailed with their text kept, so callers see
// the same error type as for a bad output.
ml::DictionaryFeatureProvider predict(ml::Model& model, std::map<std::string, ml::MultiArray> inputs) {
  try {
    return model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
  } catch (const std::exception& error) {
    throw InflectError::predictionFailed(error.what());
  }
}

// The named output as floats, at least `minimum` of them.
std::vector<float> readFloats(const ml::DictionaryFeatureProvider& outputs, const std::string& name,
                              std::size_t minimum = 0) {
  const auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw InflectError::predictionFailed("missing output '" + name + "'");
  const auto type = value->elementType();
  // Integer outputs are refused instead of being converted.
  if (type != ml::ElementType::float16 && type != ml::ElementType::float32 && type != ml::ElementType::float64) {
    throw InflectError::predictionFailed("unsupported dtype for '" + name + "'");
  }
  auto values = value->toFloats();
  // Callers index the result without further checks, so a short output has to stop here.
  if (values.size() < minimum) {
    throw InflectError::predictionFailed("output '" + name + "' holds " + std::to_string(values.size()) +
                                         " values, expected at least " + std::to_string(minimum));
  }
  return values;
}

}  // namespace

InflectNoiseSource::InflectNoiseSource(std::uint64_t seed) : state_(seed == 0 ? splitMix64Increment : seed) {}

float InflectNoiseSource::nextUniform() {
  // The top 24 bits of the mix; the final xor-shift of the step leaves them as they are.
  const std::uint64_t z = splitMix64Next(state_);
  // The sum runs from 1 to 2^24, which a float holds exactly, so the result is at least 2^-24 and
  // at most 1. Without the + 1 a zero could reach the logarithm in nextGaussian.
  return static_cast<float>((z >> 40) + 1) * 0x1.0p-24F;
}

float InflectNoiseSource::nextGaussian() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  // Two separate statements fix the order of the draws; inside one expression the calls could run
  // in either order and change the samples of a seed. With u1 at least 2^-24, r stays below about
  // 5.8.
  const float u1 = nextUniform();
  const float u2 = nextUniform();
  const float r = std::sqrt(-2.0F * std::log(u1));
  const float theta = u2 * 6.283185F;
  spare_ = r * std::sin(theta);
  hasSpare_ = true;
  return r * std::cos(theta);
}

void InflectSynthesizer::checkArguments(float noiseScale, float speed) {
  // The order of this list decides which argument is named when both are out of range.
  for (const auto& refusal : {ArgumentRange::between(0, 100).outside("noiseScale", noiseScale),
                              ArgumentRange::above(0).outside("speed", speed)}) {
    if (refusal) throw InflectError::inputProcessingFailed(*refusal);
  }
}

std::vector<float> InflectSynthesizer::synthesize(std::span<const std::int32_t> tokenIds, std::uint64_t noiseSeed,
                                                  float noiseScale, float speed) const {
  checkArguments(noiseScale, speed);
  const auto n = tokenIds.size();
  if (n < 1 || n > static_cast<std::size_t>(c::encoderTokens)) {
    throw InflectError::inputProcessingFailed("token count " + std::to_string(n) + " out of range (1..." +
                                              std::to_string(c::encoderTokens) + ")");
  }
  constexpr std::size_t kTokens = c::encoderTokens;
  // The encoder's inputs have a fixed length: with 3 tokens, ids 3 to 511 stay 0 and the mask is 1
  // for the first three places.
  std::vector<std::int32_t> ids(kTokens, 0);
  std::vector<float> mask(kTokens, 0.0F);
  std::copy(tokenIds.begin(), tokenIds.end(), ids.begin());
  std::fill_n(mask.begin(), n, 1.0F);

  const auto encoder = store_->encoder();
  const auto encoded = predict(*encoder, {{"tokens", ml::MultiArray::fromInts({1, c::encoderTokens}, ids)},
                                          {"x_mask", ml::MultiArray::fromFloats({1, 1, c::encoderTokens}, mask)}});
  const auto channels = static_cast<std::size_t>(c::interChannels(variant_));
  // Values lie channel after channel, 512 tokens each, so 128 channels need 65,536 values.
  const auto mean = readFloats(encoded, "m_p", channels * kTokens);
  const auto logStd = readFloats(encoded, "logs_p", channels * kTokens);
  const auto logw = readFloats(encoded, "logw", n);

  const float lengthScale = 1.0F / speed;
  std::vector<long long> durations(n);
  double total = 0;
  for (std::size_t t = 0; t < n; ++t) {
    // Rounding up follows the scaling: exp(logw) of 3 at speed 2 is 1.5 and gives 2 frames. Any
    // positive product gives at least one frame.
    const double frames = std::ceil(static_cast<double>(std::exp(logw[t]) * lengthScale));
    // This check must precede the clamp, which would turn an infinite count into 2049 and hide the
    // bad output.
    if (!std::isfinite(frames)) {
      throw InflectError::predictionFailed("output 'logw' gives no finite duration for token " + std::to_string(t));
    }
    // Beyond the largest bucket the exact count no longer matters.
    const double clamped = std::clamp(frames, 0.0, static_cast<double>(c::maxFrames) + 1);
    durations[t] = static_cast<long long>(clamped);
    total += clamped;
  }
  const auto totalFrames = static_cast<long long>(total);
  if (totalFrames < 1) throw InflectError::inputProcessingFailed("predicted zero total duration");
  // Refusing here keeps the expansion below within its bucket, since f ends at totalFrames.
  if (totalFrames > c::maxFrames) throw InflectError::durationOverflow(totalFrames, c::maxFrames);

  const auto [model, bucket] = store_->synthesizer(totalFrames);
  const auto b = static_cast<std::size_t>(bucket);
  std::vector<float> latent(channels * b, 0.0F);
  std::vector<float> frameMask(b, 0.0F);
  std::fill_n(frameMask.begin(), totalFrames, 1.0F);
  InflectNoiseSource noise(noiseSeed);
  std::size_t f = 0;
  // Noise is drawn frame by frame and, within a frame, channel by channel. Swapping the loops
  // would give other samples for the same seed. For channel 2, token 3, frame 5 and bucket 256, it
  // reads index 1027 and writes index 517.
  for (std::size_t t = 0; t < n; ++t) {
    for (long long repeat = 0; repeat < durations[t]; ++repeat) {
      for (std::size_t ch = 0; ch < channels; ++ch) {
        const float g = noise.nextGaussian();
        const std::size_t at = ch * kTokens + t;
        latent[ch * b + f] = g * std::exp(logStd[at]) * noiseScale + mean[at];
      }
      ++f;
    }
  }

  const auto produced = predict(*model, {{"z_p", ml::MultiArray::fromFloats({1, static_cast<std::int64_t>(channels), bucket}, latent)},
                                         {"y_mask", ml::MultiArray::fromFloats({1, 1, bucket}, frameMask)}});
  auto audio = readFloats(produced, "audio");
  // The model fills the whole bucket, so 6 frames are cut to 1536 samples. A shorter output is
  // kept at its own length.
  const auto wanted = static_cast<std::size_t>(totalFrames) * c::hopLength;
  if (audio.size() > wanted) audio.resize(wanted);

  const std::size_t length = audio.size();
  if (length >= 2) {
    // Half the length is the limit so that the two ramps do not overlap: 5 samples give a fade of
    // 2 with gains 0 and 0.5.
    const std::size_t fade = std::min<std::size_t>(c::edgeFadeSamples, length / 2);
    for (std::size_t k = 0; k < fade; ++k) {
      const float gain = static_cast<float>(k) / static_cast<float>(fade);
      audio[k] *= gain;
      audio[length - 1 - k] *= gain;
    }
  }
  // Clamping comes after the fade: 1.7 under a gain of 0.5 ends as 0.85, where clamping first
  // would give 0.5.
  for (auto& sample : audio) sample = std::min(std::max(sample, -1.0F), 1.0F);
  return audio;
}

}  // namespace sonwick
