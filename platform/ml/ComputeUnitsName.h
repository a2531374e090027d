#pragma once
// How log lines name the compute units a model was loaded with.
#include <string>

#include "platform/ml/Model.h"

namespace quillory::ml {

// "cpuOnly", "cpuAndGPU", "all" or "cpuAndNeuralEngine".
std::string computeUnitsName(ComputeUnits units);

}  // namespace quillory::ml
