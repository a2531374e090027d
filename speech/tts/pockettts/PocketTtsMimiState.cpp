/*
 * Carries a streaming decoder's state through single-frame predictions. loadInitial builds the
 * starting tensors from a pack's files; decodeMimiFrame then hands each mapped tensor to the model
 * under its input name, copies the audio out with floatValues, and stores each matching output
 * back under that input name. Because a frame reads what the one before it wrote, the frames of a
 * stream must be decoded in order with one state object.
 */
#include "speech/tts/pockettts/PocketTtsMimiState.h"

#include <cstring>
#include <system_error>

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"

namespace sonwick {

using quillory::ml::ElementType;
using quillory::ml::MultiArray;

std::map<std::string, MultiArray> PocketTtsMimiState::loadInitial(
    const std::filesystem::path& packFolder, const std::map<std::string, quillory::ml::Shape>& stateShapes) {
  const auto folder = packFolder / "constants_bin" / "mimi_init_state";
  std::map<std::string, MultiArray> tensors;
  for (const auto& [name, shape] : stateShapes) {
    MultiArray array(shape, ElementType::float32);  // zero-filled
    // Four bytes per float32 value: a {1, 4} shape wants a file of exactly 16 bytes.
    const auto bytes = static_cast<std::uintmax_t>(array.count()) * 4;
    const auto file = folder / (name + ".bin");
    std::error_code error;
    // Only a file of exactly the state's size is read; any other leaves the state at zero.
    if (array.count() > 0 && std::filesystem::file_size(file, error) == bytes && !error) {
      const std::string data = PocketTtsConstantsLoader::readFileBytes(file);
      // The size was measured before the read, so the bytes actually read are counted again before
      // a copy of that length.
      if (data.size() == bytes) std::memcpy(array.data(), data.data(), data.size());
    }
    tensors.emplace(name, std::move(array));
  }
  return tensors;
}

std::vector<float> floatValues(const MultiArray& array, std::size_t count) {
  if (static_cast<std::size_t>(array.count()) < count) {
    throw PocketTTSError::processingFailed("Mimi output holds " + std::to_string(array.count()) +
                                           " values, fewer than " + std::to_string(count));
  }
  std::vector<float> values(count);
  // A plain copy is right only for float32 values lying next to each other. Other types or strides
  // are read by index and converted one at a time.
  if (array.elementType() == ElementType::float32 && array.isContiguous()) {
    if (count > 0) std::memcpy(values.data(), array.data(), count * sizeof(float));
  } else {
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(array.value(static_cast<std::int64_t>(i)));
  }
  return values;
}

std::vector<float> decodeMimiFrame(std::span<const float> latent, PocketTtsMimiState& state,
                                   quillory::ml::Model& model, const PocketTtsMimiKeys& keys) {
  constexpr std::size_t latentDim = PocketTtsConstants::latentDim;
  if (latent.size() < latentDim) {
    throw PocketTTSError::processingFailed("Mimi latent holds " + std::to_string(latent.size()) +
                                           " values, fewer than " + std::to_string(latentDim));
  }
  quillory::ml::DictionaryFeatureProvider inputs;
  inputs.set("latent", MultiArray::fromFloats({1, static_cast<std::int64_t>(latentDim)}, latent.first(latentDim)));
  for (const auto& pair : keys.stateMapping) {
    const auto tensor = state.tensors.find(pair.input);
    if (tensor == state.tensors.end()) {
      throw PocketTTSError::processingFailed("Mimi state missing tensor '" + pair.input + "'");
    }
    inputs.set(pair.input, tensor->second);
  }
  const auto outputs = model.predict(inputs);
  const auto audio = outputs.featureValue(keys.audioOutput);
  if (!audio) throw PocketTTSError::processingFailed("Missing Mimi audio output");
  // Taken before the state is touched: audio that holds too few values throws here and leaves the
  // tensors as they were.
  auto samples = floatValues(*audio, PocketTtsConstants::samplesPerFrame);
  for (const auto& pair : keys.stateMapping) {
    auto next = outputs.featureValue(pair.output);
    if (!next) {
      throw PocketTTSError::processingFailed("Missing Mimi state output: " + pair.output + " (for " + pair.input +
                                             ")");
    }
    // Stored under the input name, not the output's, because the next frame looks its tensors up
    // by input name.
    state.tensors[pair.input] = std::move(*next);
  }
  return samples;
}

}  // namespace sonwick
