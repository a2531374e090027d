#pragma once
// How the Chatterbox synthesizers exchange numbers with their models: outputs of float16 or
// float32, of any shape and outer strides, read as dense row-major floats; key/value caches
// written into a decode state as half floats.
#include <span>
#include <string>
#include <vector>

#include "platform/ml/ModelState.h"
#include "platform/ml/MultiArray.h"

namespace sonwick {

// processingFailed "innermost stride [..] unsupported" or "unexpected MLMultiArray dataType N".
std::vector<float> readFloats(const quillory::ml::MultiArray& array);

// Narrows the values to half precision (round to nearest even) and writes them as the whole of
// the state `name`; the state's StateAccessError when it is unknown, not float16 or of another
// size.
void writeFloat16(std::span<const float> values, quillory::ml::ModelState& state, const std::string& name);

}  // namespace sonwick
