#pragma once
// The streaming state of the Mimi decoder, which turns one 32-value latent into 1920 samples at
// 24 kHz: its convolution and attention layers keep state from frame to frame, passed in as
// inputs and taken back from the outputs. A stream starts from the pack's initial state
// ("constants_bin/mimi_init_state/<input>.bin") and decodes its frames in order through one state.
//
// Not safe for two decodes at once; errors are PocketTTSError, model and file errors pass through.
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"

namespace sonwick {

struct PocketTtsMimiState {
  std::map<std::string, quillory::ml::MultiArray> tensors;  // by state input name

  // One float32 array per state shape: the pack's file when it holds exactly the shape's values,
  // zeros otherwise.
  static std::map<std::string, quillory::ml::MultiArray> loadInitial(
      const std::filesystem::path& packFolder, const std::map<std::string, quillory::ml::Shape>& stateShapes);
};

// Decodes one latent (its first 32 values) and advances the state, adopting the state outputs.
std::vector<float> decodeMimiFrame(std::span<const float> latent, PocketTtsMimiState& state,
                                   quillory::ml::Model& model, const PocketTtsMimiKeys& keys);

// The first `count` values, whatever the array's float type or strides.
std::vector<float> floatValues(const quillory::ml::MultiArray& array, std::size_t count);

}  // namespace sonwick
