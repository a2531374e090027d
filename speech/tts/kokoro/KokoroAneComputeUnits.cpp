/*
 * Looks up the compute units of one stage, and turns a preset or a system version into a full set
 * for the seven stages.
 */
#include "speech/tts/kokoro/KokoroAneComputeUnits.h"

namespace sonwick {

ComputeUnits KokoroAneComputeUnits::forStage(KokoroAneStage stage) const {
  switch (stage) {
    case KokoroAneStage::albert: return albert;
    case KokoroAneStage::postAlbert: return postAlbert;
    case KokoroAneStage::alignment: return alignment;
    case KokoroAneStage::prosody: return prosody;
    case KokoroAneStage::noise: return noise;
    case KokoroAneStage::vocoder: return vocoder;
    case KokoroAneStage::tail: return tail;
  }
  // Reached only by a value outside the enumeration, since each stage returns above.
  return albert;
}

KokoroAneComputeUnits KokoroAneComputeUnits::defaultUnits(KokoroAneSystemVersion version) {
  // Only the major version counts: 26.9 still gets the GPU for noise and tail, 27.0 the CPU. The
  // default argument, major 15, gets the GPU.
  return version.major < 27 ? aneTailGpu() : aneTailCpu();
}

KokoroAneComputeUnits KokoroAneComputeUnits::fromPreset(TtsComputeUnitPreset preset, KokoroAneSystemVersion version) {
  switch (preset) {
    case TtsComputeUnitPreset::default_: return defaultUnits(version);
    case TtsComputeUnitPreset::allAne: return allAne();
    case TtsComputeUnitPreset::cpuAndGpu: return cpuAndGpu();
    case TtsComputeUnitPreset::cpuOnly: return cpuOnly();
    case TtsComputeUnitPreset::aneTailGpu: return aneTailGpu();
  }
  // A preset value outside the enumeration is treated like default_.
  return defaultUnits(version);
}

}  // namespace sonwick
