#pragma once
// Where each PocketTTS model runs: one optional choice per model; an absent one leaves it to the
// model store, which resolves the four models of the IO placements by a fixed rule.
#include <optional>

#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

struct PocketTtsComputeUnits {
  std::optional<ComputeUnits> conditioner;
  std::optional<ComputeUnits> flowLM;
  std::optional<ComputeUnits> flowDecoder;
  std::optional<ComputeUnits> mimiDecoder;
  std::optional<ComputeUnits> mimiEncoder;  // the voice-cloning encoder

  bool operator==(const PocketTtsComputeUnits&) const = default;

  struct Resolved {
    ComputeUnits conditioner, flowLM, flowDecoder, mimiDecoder;
    bool operator==(const Resolved&) const = default;
  };

  static PocketTtsComputeUnits defaults() { return {}; }
  static PocketTtsComputeUnits avoidNeuralEngine() {
    return {ComputeUnits::cpuAndGPU, ComputeUnits::cpuAndGPU, ComputeUnits::cpuAndGPU, ComputeUnits::cpuOnly,
            ComputeUnits::cpuAndGPU};
  }
  static PocketTtsComputeUnits uniform(ComputeUnits units) { return {units, units, units, units, units}; }

  // The given choices, else: everything for the conditioner and the flow decoder, the CPU and
  // Neural Engine for the flow LM on the ane placement and everything otherwise, the CPU alone
  // for the Mimi decoder.
  Resolved resolvedUnits(bool placementIsAne) const {
    return {conditioner.value_or(ComputeUnits::all),
            flowLM.value_or(placementIsAne ? ComputeUnits::cpuAndNeuralEngine : ComputeUnits::all),
            flowDecoder.value_or(ComputeUnits::all), mimiDecoder.value_or(ComputeUnits::cpuOnly)};
  }
};

}  // namespace sonwick
