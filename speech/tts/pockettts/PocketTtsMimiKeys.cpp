/*
 * Pairs a decoder's state inputs with its outputs using only the names and shapes in the model
 * description. The audio output is settled first, so that it is kept out of the state candidates.
 * The remaining outputs are then split into those named like an input and those grouped by shape.
 * A last pass over the fixed name list draws from both and throws if an input finds no partner.
 */
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"

#include <algorithm>

#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsText.h"

namespace sonwick {

using quillory::ml::Shape;

PocketTtsMimiKeys::DiscoveryError PocketTtsMimiKeys::DiscoveryError::unmatchedStateInput(const std::string& name,
                                                                                         const Shape& shape) {
  return {Kind::unmatchedStateInput,
          "PocketTTS Mimi decoder: no output of shape " + shapeText(shape) + " for state input '" + name + "'"};
}

PocketTtsMimiKeys::DiscoveryError PocketTtsMimiKeys::DiscoveryError::missingAudioOutput() {
  return {Kind::missingAudioOutput, "PocketTTS Mimi decoder is missing a [1, 1, 1920] audio output"};
}

const std::vector<std::string>& PocketTtsMimiKeys::stateInputNames() {
  // Order matters here: inputs of equal shape without a namesake take their outputs in this
  // sequence, so swapping two such entries would cross their states without an error.
  static const std::vector<std::string> names = {
      "upsample_partial", "attn0_cache",      "attn0_offset",    "attn1_cache",      "attn1_offset",
      "conv0_prev",       "conv0_first",      "convtr0_partial", "res0_conv0_prev",  "res0_conv0_first",
      "res0_conv1_prev",  "res0_conv1_first", "convtr1_partial", "res1_conv0_prev",  "res1_conv0_first",
      "res1_conv1_prev",  "res1_conv1_first", "convtr2_partial", "res2_conv0_prev",  "res2_conv0_first",
      "res2_conv1_prev",  "res2_conv1_first", "conv_final_prev", "conv_final_first"};
  return names;
}

PocketTtsMimiKeys PocketTtsMimiKeys::discover(const quillory::ml::Model& decoder) {
  const auto& description = decoder.description();
  PocketTtsMimiKeys keys;
  // The first output of this shape wins; a second one would stay among the state candidates.
  const auto audio = std::find_if(description.outputs.begin(), description.outputs.end(),
                                  [](const auto& output) { return output.shape == Shape{1, 1, 1920}; });
  if (audio == description.outputs.end()) throw DiscoveryError::missingAudioOutput();
  keys.audioOutput = audio->name;

  for (const auto& input : description.inputs) {
    if (input.name != "latent") keys.stateShapes[input.name] = input.shape;
  }
  std::map<std::string, std::string> sameName;
  std::map<Shape, std::vector<std::string>> byShape;
  for (const auto& output : description.outputs) {
    if (output.name == keys.audioOutput) continue;
    // A namesake never enters the shape groups, so no other input can take it.
    if (keys.stateShapes.contains(output.name)) {
      sameName[output.name] = output.name;
    } else {
      byShape[output.shape].push_back(output.name);
    }
  }
  for (auto& entry : byShape) {
    auto& names = entry.second;
    sortByTrailingNumber(names);
    // Sorted outputs a, b, c become c, b, a, so back() yields a for the first input of that shape
    // and pop_back() leaves b for the next.
    std::reverse(names.begin(), names.end());  // taken from the back
  }
  for (const std::string& name : stateInputNames()) {
    const auto shape = keys.stateShapes.find(name);
    // A listed state this decoder lacks is skipped, not an error.
    if (shape == keys.stateShapes.end()) continue;
    if (sameName.contains(name)) {
      keys.stateMapping.push_back({name, name});
      continue;
    }
    const auto group = byShape.find(shape->second);
    if (group == byShape.end() || group->second.empty()) throw DiscoveryError::unmatchedStateInput(name, shape->second);
    keys.stateMapping.push_back({name, group->second.back()});
    group->second.pop_back();
  }
  return keys;
}

}  // namespace sonwick
