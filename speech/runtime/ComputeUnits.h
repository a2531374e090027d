#pragma once
// Where a model may run. Recorded with every model load; execution is on the CPU here.
namespace sonwick {

enum class ComputeUnits { cpuOnly, cpuAndGPU, all, cpuAndNeuralEngine };

}  // namespace sonwick
