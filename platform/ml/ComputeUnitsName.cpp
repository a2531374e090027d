/*
 * Maps each compute-units value to its fixed text for logs; a value outside the four enumerators
 * yields "unknown" and does not throw.
 */
#include "platform/ml/ComputeUnitsName.h"

namespace quillory::ml {

std::string computeUnitsName(ComputeUnits units) {
  switch (units) {
    case ComputeUnits::cpuOnly: return "cpuOnly";
    case ComputeUnits::cpuAndGPU: return "cpuAndGPU";
    case ComputeUnits::all: return "all";
    case ComputeUnits::cpuAndNeuralEngine: return "cpuAndNeuralEngine";
  }
  return "unknown";
}

}  // namespace quillory::ml
