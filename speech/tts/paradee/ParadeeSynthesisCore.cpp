/*
 * Turns one chunk of token ids into audio samples by running a text model, stretching its output
 * over time and running an acoustic model. synthesizeChunk drives the path: it checks its
 * arguments, reads the text model's outputs through readFloatOutput, gets frame counts from
 * frameDurations, and builds the second model's inputs with expandFrames and noise. The frame
 * total ties the stages together, since it fixes the width of these inputs and the audio length
 * that is accepted. Feature arrays pass between the helpers as dense rows, one channel after
 * another, and the functions here keep no state between calls.
 */
#include "speech/tts/paradee/ParadeeSynthesisCore.h"

#include <cmath>
#include <map>

#include "platform/text/Unicode.h"
#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/paradee/ParadeeConstants.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/shared/TextChunks.h"

namespace sonwick::ParadeeSynthesisCore {
namespace {

namespace ml = quillory::ml;
namespace C = ParadeeConstants;

constexpr float twoPi = 6.283185F;  // 0x40C90FDA

// Keeps the top 24 bits, which a float holds exactly, and adds 1. The result runs from 2^-24 up to
// and including 1, so noise never takes the logarithm of 0.
float uniform(std::uint64_t r) { return static_cast<float>((r >> 40) + 1) * 0x1.0p-24F; }

std::string shapeText(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// Both model calls go through here, so what a model throws as a std::exception leaves as
// predictionFailed with the original text.
ml::DictionaryFeatureProvider predict(ml::Model& model, std::map<std::string, ml::MultiArray> inputs) {
  try {
    return model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
  } catch (const ParadeeError&) {
    // Caught ahead of the general handler so that an error which is already a ParadeeError keeps
    // its kind and is not wrapped a second time.
    throw;
  } catch (const std::exception& e) {
    throw ParadeeError::predictionFailed(e.what());
  }
}

}  // namespace

// Each scalar becomes a string of its own first, so the splitter's limit counts scalars and not
// UTF-8 bytes. The splitter answers index ranges with an exclusive end, which are joined back into
// text here.
std::vector<std::string> phonemeChunks(const std::string& phonemes) {
  std::vector<std::string> characters;
  for (const char32_t c : quillory::text::scalars(phonemes)) {
    std::string one;
    quillory::text::appendUtf8(one, c);
    characters.push_back(std::move(one));
  }
  std::vector<std::string> chunks;
  for (const auto& [first, last] :
       splitTextIntoChunks(characters, static_cast<std::size_t>(C::maxPhonemeLength), chunkBreakCharacters())) {
    std::string chunk;
    for (std::size_t i = first; i < last; ++i) chunk += characters[i];
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::vector<float> noise(std::uint64_t seed, std::size_t count) {
  std::uint64_t state = seed == 0 ? splitMix64Increment : seed;
  std::vector<float> values(count);
  for (std::size_t k = 0; k < count; k += 2) {
    // The two draws are separate statements because their order matters: the first sets the
    // radius, the second the angle. Swapping them changes the noise for every seed.
    const float u1 = uniform(splitMix64Next(state));
    const float u2 = uniform(splitMix64Next(state));
    const float radius = std::sqrt(-2.0F * std::log(u1));
    const float angle = u2 * twoPi;
    values[k] = std::cos(angle) * radius;
    // An odd count still uses two draws for its last pair and drops the sine value.
    if (k + 1 < count) values[k + 1] = std::sin(angle) * radius;
  }
  return values;
}

std::vector<int> frameDurations(const std::vector<float>& durations, float speed) {
  std::vector<int> frames;
  frames.reserve(durations.size());
  for (const float x : durations) {
    const float rounded = std::nearbyint(x / speed);  // the default rounding: half to even
    // Beyond any frame budget; the total check refuses it.
    const float capped = std::isfinite(rounded) ? std::min(rounded, static_cast<float>(C::maxFrames + 1)) : 1.0F;
    // A duration of 0.2 at speed 1 rounds to 0 and is lifted to one frame. One of 5000 is capped
    // at 4001, which alone takes the total over the budget in synthesizeChunk.
    frames.push_back(std::max(1, static_cast<int>(capped)));
  }
  return frames;
}

// Expects channels x durations.size() values and no negative duration, as a negative one would
// turn into a huge repeat count.
std::vector<float> expandFrames(const std::vector<float>& features, int channels, const std::vector<int>& durations) {
  std::size_t total = 0;
  for (const int d : durations) total += static_cast<std::size_t>(d);
  const std::size_t tokens = durations.size();
  std::vector<float> out;
  out.reserve(total * static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    for (std::size_t k = 0; k < tokens; ++k) {
      out.insert(out.end(), static_cast<std::size_t>(durations[k]), features[static_cast<std::size_t>(c) * tokens + k]);
    }
  }
  return out;
}

std::vector<float> readFloatOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name, int channels,
                                   std::int64_t length) {
  const auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw ParadeeError::predictionFailed("missing output '" + name + "'");
  const ml::MultiArray& array = *value;
  if (array.elementType() != ml::ElementType::float32) {
    throw ParadeeError::predictionFailed("output '" + name + "' is not float32");
  }
  const auto& shape = array.shape();
  // Only the last axis and the element count are compared, so leading axes of 1 may be present or
  // absent: 2 channels of 3 pass as [1, 2, 3] and as [2, 3].
  if (shape.empty() || shape.back() != length || array.count() != channels * length) {
    throw ParadeeError::predictionFailed("output '" + name + "' has shape " + shapeText(shape) + ", expected " +
                                         std::to_string(channels) + "\u00D7" + std::to_string(length));
  }
  const auto& strides = array.strides();
  // A one-axis array has no row stride. The count check has left it a single channel, so 0 is
  // never multiplied by more than row 0.
  const std::int64_t rowStride = strides.size() >= 2 ? strides[strides.size() - 2] : 0;
  const std::int64_t step = strides.back();
  const float* data = array.dataAs<const float>();
  std::vector<float> out(static_cast<std::size_t>(channels * length));
  for (std::int64_t c = 0; c < channels; ++c) {
    for (std::int64_t l = 0; l < length; ++l) out[static_cast<std::size_t>(c * length + l)] = data[c * rowStride + l * step];
  }
  return out;
}

void checkSpeed(float speed) {
  // An infinite speed divides every duration down to no frame.
  if (const auto refusal = ArgumentRange::above(0).outside("speed", speed)) {
    throw ParadeeError::inputProcessingFailed(*refusal);
  }
}

std::vector<float> synthesizeChunk(const std::vector<std::int32_t>& ids, std::optional<int> voiceIndex,
                                   std::uint64_t noiseSeed, ml::Model& textModel, ml::Model& acousticModel,
                                   float speed) {
  const auto n = static_cast<std::int64_t>(ids.size());
  if (n < 3 || n > C::maxPhonemeLength + 2) {
    throw ParadeeError::inputProcessingFailed("token count " + std::to_string(n) + " out of range (3..." +
                                              std::to_string(C::maxPhonemeLength + 2) + ")");
  }
  checkSpeed(speed);
  std::map<std::string, ml::MultiArray> voice;
  // Without an index the map stays empty, so neither model is handed a "voice" input.
  if (voiceIndex) voice.emplace("voice", ml::MultiArray::fromInts({1}, std::vector<std::int32_t>{*voiceIndex}));

  // A copy, because predict consumes its map and the voice entry is needed again for the acoustic
  // model.
  auto textInputs = voice;
  textInputs.emplace("input_ids", ml::MultiArray::fromInts({1, n}, ids));
  const auto text = predict(textModel, std::move(textInputs));
  const auto durations = readFloatOutput(text, "duration", 1, n);
  const auto prosody = readFloatOutput(text, "d", C::prosodyChannels, n);
  const auto tokens = readFloatOutput(text, "asr_tok", C::textChannels, n);

  const auto frames = frameDurations(durations, speed);
  std::int64_t total = 0;
  for (const int f : frames) total += f;
  // Checked before the stretched features and the noise are allocated, since their sizes grow with
  // the total.
  if (total > C::maxFrames) throw ParadeeError::durationOverflow(total, C::maxFrames);

  const std::int64_t samples = total * C::samplesPerFrame;
  auto acousticInputs = voice;
  acousticInputs.emplace("en", ml::MultiArray::fromFloats({1, C::prosodyChannels, total},
                                                          expandFrames(prosody, C::prosodyChannels, frames)));
  acousticInputs.emplace("asr", ml::MultiArray::fromFloats({1, C::textChannels, total},
                                                           expandFrames(tokens, C::textChannels, frames)));
  acousticInputs.emplace("noise", ml::MultiArray::fromFloats({1, 1, samples},
                                                             noise(noiseSeed, static_cast<std::size_t>(samples))));
  const auto acoustic = predict(acousticModel, std::move(acousticInputs));
  // The model must answer exactly as many samples as it was given noise values; another length is
  // refused as predictionFailed.
  return readFloatOutput(acoustic, "audio", 1, samples);
}

}  // namespace sonwick::ParadeeSynthesisCore
