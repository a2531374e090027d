/*
 * Checks model outputs for presence and size, and turns speech tokens into audio with two model
 * calls. render packs prompt and speech into fixed-size arrays, runs the flow model, cuts the
 * prompt's frames off the resulting mel and hands the rest to the vocoder. Its draws continue the
 * caller's generator, so adding, dropping or moving one changes the audio a seed gives.
 */
#include "speech/tts/chatterbox/ChatterboxStages.h"

#include <chrono>
#include <cmath>

#include "speech/tts/chatterbox/ChatterboxConstants.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxMultiArray.h"

namespace sonwick::ChatterboxStages {
namespace {

namespace ml = quillory::ml;
namespace C = ChatterboxConstants;
using Clock = std::chrono::steady_clock;

constexpr float piF = 3.1415925F;  // one unit in the last place below float(pi)

double stageSeconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

ml::MultiArray requiredOutput(const ml::DictionaryFeatureProvider& outputs, const char* name, const char* missing) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw ChatterboxError::processingFailed(missing);
  return *value;
}

std::vector<float> outputFloats(const ml::MultiArray& array, const std::string& model, const char* name,
                                std::int64_t count, bool exact) {
  auto values = readFloats(array);
  const auto have = static_cast<std::int64_t>(values.size());
  // Without exact, surplus values are returned too, so a caller must not take the vector's size
  // for count.
  if (exact ? have != count : have < count) {
    throw ChatterboxError::processingFailed(model + " output " + name + " holds " + std::to_string(have) +
                                            " values, expected " + (exact ? "" : "at least ") +
                                            std::to_string(count));
  }
  return values;
}

Speech render(ml::Model& flow, ml::Model& vocoder, const ChatterboxTables::Voice& voice, const std::vector<int>& speech,
              int tokenBucket, int melFrameBucket, ChatterboxRandom& random) {
  Speech result;
  const int p = static_cast<int>(voice.promptTokens.size());
  const int s = static_cast<int>(speech.size());
  const int n = p + s;
  const auto frames = static_cast<std::size_t>(melFrameBucket);
  constexpr auto bins = static_cast<std::size_t>(C::melBins);

  auto clock = Clock::now();
  // Prompt first, speech after it, zeros up to the bucket. The copies have no bound of their own:
  // p + s must be at most tokenBucket, and 2 * n at most melFrameBucket for the arrays below.
  std::vector<std::int32_t> tokens(static_cast<std::size_t>(tokenBucket), 0);
  std::copy(voice.promptTokens.begin(), voice.promptTokens.end(), tokens.begin());
  std::copy(speech.begin(), speech.end(), tokens.begin() + p);
  ml::MultiArray promptFeat({1, melFrameBucket, C::melBins}, ml::ElementType::float32);
  std::copy(voice.promptFeat.values.begin(), voice.promptFeat.values.end(), promptFeat.dataAs<float>());
  ml::MultiArray z({1, C::melBins, melFrameBucket}, ml::ElementType::float32);
  // Each bin is a run of melFrameBucket values, and noise goes into its first 2 * n columns, two
  // frames per token. The number of draws therefore depends on the token count.
  for (std::size_t b = 0; b < bins; ++b) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(2 * n); ++t) z.dataAs<float>()[b * frames + t] = random.nextGaussian();
  }
  const std::vector<std::int32_t> tokenLength{n};
  const std::vector<std::int32_t> promptLength{p};
  const auto flowed = flow.predict(ml::DictionaryFeatureProvider({
      {"tokens", ml::MultiArray::fromInts({1, tokenBucket}, tokens)},
      {"token_len", ml::MultiArray::fromInts({1}, tokenLength)},
      {"prompt_len", ml::MultiArray::fromInts({1}, promptLength)},
      {"prompt_feat", promptFeat},
      {"embedding", ml::MultiArray::fromFloats({1, C::speakerEmbeddingSize}, voice.embedding)},
      {"z", z},
  }));
  const auto mel = requiredOutput(flowed, "mel", "flow output missing");
  result.flowSeconds = stageSeconds(clock);

  clock = Clock::now();
  const auto q = outputFloats(mel, "flow", "mel", static_cast<std::int64_t>(bins * frames), true);
  ml::MultiArray vocoderMel({1, C::melBins, melFrameBucket}, ml::ElementType::float32);
  const auto used = static_cast<std::size_t>(2 * s);
  for (std::size_t b = 0; b < bins; ++b) {
    // The flow output starts with the prompt's 2 * p frames, which must not be spoken. With p =
    // 250 and s = 100, columns 500 to 699 of each bin move to columns 0 to 199.
    const float* from = q.data() + b * frames + 2 * static_cast<std::size_t>(p);
    std::copy(from, from + used, vocoderMel.dataAs<float>() + b * frames);
  }
  ml::MultiArray phases({1, C::hiftHarmonics, 1}, ml::ElementType::float32);
  // Entry 0 gets no draw. The others map u from 0..1 to -pi..pi, so u = 0.25 gives -pi/2.
  for (int i = 1; i < C::hiftHarmonics; ++i) {
    const auto u = static_cast<float>(random.nextUniform());
    phases.dataAs<float>()[i] = (u + u) * piF - piF;
  }
  ml::MultiArray noise({1, C::hiftHarmonics, static_cast<std::int64_t>(frames) * C::samplesPerMelFrame},
                       ml::ElementType::float32);
  float* noiseValues = noise.dataAs<float>();
  // Unlike the flow noise, this fills the whole bucket, whatever the speech length.
  for (std::int64_t i = 0; i < noise.count(); ++i) noiseValues[i] = random.nextGaussian();
  const auto vocoded =
      vocoder.predict(ml::DictionaryFeatureProvider({{"mel", vocoderMel}, {"phase_vec", phases}, {"noise", noise}}));
  auto samples = readFloats(requiredOutput(vocoded, "audio", "vocoder output missing"));

  // Drops the audio rendered from the unused end of the bucket: 100 speech tokens keep 200 frames,
  // or 96000 samples. Shorter output is left at its own length.
  const std::size_t keep = used * C::samplesPerMelFrame;
  if (samples.size() > keep) samples.resize(keep);
  constexpr std::size_t frame = C::samplesPerMelFrame;
  std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), frame)), 0.0F);
  // The gain is 0 at i = 0, where the cosine is that of pi, and 1 at i = 479, where the angle
  // reaches 0, so the fade meets the untouched samples without a step. The second bound covers
  // audio shorter than two frames.
  for (std::size_t i = 0; i < frame && frame + i < samples.size(); ++i) {
    samples[frame + i] *= (std::cos(static_cast<float>(i) * piF / -479.0F + piF) + 1.0F) * 0.5F;
  }
  result.vocoderSeconds = stageSeconds(clock);
  result.samples = std::move(samples);
  return result;
}

}  // namespace sonwick::ChatterboxStages
