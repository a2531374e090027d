#pragma once
// Where each Kokoro stage model runs, with the named presets. The default depends on the running
// system's major version, which is injected (this platform has no such version: it reads as 15.0).
#include "speech/runtime/ComputeUnits.h"
#include "speech/tts/kokoro/KokoroAneStage.h"
#include "speech/tts/shared/TtsComputeUnitPreset.h"

namespace sonwick {

struct KokoroAneSystemVersion {
  int major = 15;
  int minor = 0;
};

struct KokoroAneComputeUnits {
  ComputeUnits albert = ComputeUnits::cpuAndNeuralEngine;
  ComputeUnits postAlbert = ComputeUnits::cpuAndNeuralEngine;
  ComputeUnits alignment = ComputeUnits::cpuAndNeuralEngine;
  ComputeUnits prosody = ComputeUnits::cpuAndNeuralEngine;
  ComputeUnits noise = ComputeUnits::cpuAndGPU;
  ComputeUnits vocoder = ComputeUnits::cpuAndNeuralEngine;
  ComputeUnits tail = ComputeUnits::cpuAndGPU;

  bool operator==(const KokoroAneComputeUnits&) const = default;
  ComputeUnits forStage(KokoroAneStage stage) const;

  static KokoroAneComputeUnits uniform(ComputeUnits units) { return {units, units, units, units, units, units, units}; }
  static KokoroAneComputeUnits allAne() { return uniform(ComputeUnits::cpuAndNeuralEngine); }
  static KokoroAneComputeUnits cpuAndGpu() { return uniform(ComputeUnits::cpuAndGPU); }
  static KokoroAneComputeUnits cpuOnly() { return uniform(ComputeUnits::cpuOnly); }
  // Noise and tail on the GPU (or the CPU), the rest on the neural engine.
  static KokoroAneComputeUnits aneTailGpu() { return {}; }
  static KokoroAneComputeUnits aneTailCpu() {
    KokoroAneComputeUnits units;
    units.noise = units.tail = ComputeUnits::cpuOnly;
    return units;
  }
  // aneTailGpu below major version 27, aneTailCpu from 27 on.
  static KokoroAneComputeUnits defaultUnits(KokoroAneSystemVersion version = {});
  static KokoroAneComputeUnits fromPreset(TtsComputeUnitPreset preset, KokoroAneSystemVersion version = {});
};

}  // namespace sonwick
