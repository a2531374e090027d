#pragma once
// Where a model may run: the model runtime's choice, recorded with every model load (execution
// is on the CPU here).
#include <string>

#include "platform/ml/Model.h"

namespace sonwick {

using ComputeUnits = quillory::ml::ComputeUnits;

// The name log lines give a choice: "cpuOnly", "cpuAndGPU", "all", "cpuAndNeuralEngine", or
// "unknown(<raw value>)".
inline std::string computeUnitsDescription(ComputeUnits units) {
  switch (units) {
    case ComputeUnits::cpuOnly: return "cpuOnly";
    case ComputeUnits::cpuAndGPU: return "cpuAndGPU";
    case ComputeUnits::all: return "all";
    case ComputeUnits::cpuAndNeuralEngine: return "cpuAndNeuralEngine";
  }
  return "unknown(" + std::to_string(static_cast<int>(units)) + ")";
}

}  // namespace sonwick
