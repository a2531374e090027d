/*
 * Keeps all the facts about a preset in one table row, from which the name and unit lookups read
 * directly. The two parsers go the other way, trying the presets in the order of allCases until a
 * row matches.
 */
#include "speech/tts/shared/TtsComputeUnitPreset.h"

#include <initializer_list>

#include "platform/text/Unicode.h"

namespace sonwick::ttsComputeUnitPreset {

namespace {

struct Row {
  std::string_view raw;
  std::string_view cli;
  std::initializer_list<std::string_view> accepted;
  std::optional<ComputeUnits> units;
};

// The enum value is used as the row index, so the rows must stand in the order of the enumerators,
// and a new preset needs its row at the same position.
const Row& row(TtsComputeUnitPreset preset) {
  static const Row rows[] = {
      {"default", "default", {"default"}, std::nullopt},
      {"allAne", "all-ane", {"all-ane", "ane", "neural-engine"}, ComputeUnits::cpuAndNeuralEngine},
      {"cpuAndGpu", "cpu-and-gpu", {"cpu-and-gpu", "cpuandgpu", "gpu"}, ComputeUnits::cpuAndGPU},
      {"cpuOnly", "cpu-only", {"cpu-only", "cpu", "cpuonly"}, ComputeUnits::cpuOnly},
      {"aneTailGpu", "ane-tail-gpu", {"ane-tail-gpu", "anetailgpu", "m5"}, std::nullopt},
  };
  return rows[static_cast<int>(preset)];
}

}  // namespace

std::string_view rawValue(TtsComputeUnitPreset preset) { return row(preset).raw; }
std::string_view cliValue(TtsComputeUnitPreset preset) { return row(preset).cli; }
std::optional<ComputeUnits> uniformUnits(TtsComputeUnitPreset preset) { return row(preset).units; }

std::optional<TtsComputeUnitPreset> fromRawValue(std::string_view text) {
  for (auto preset : allCases) {
    if (row(preset).raw == text) return preset;
  }
  return std::nullopt;
}

std::optional<TtsComputeUnitPreset> fromCliValue(std::string_view text) {
  // The accepted spellings are stored in lower case, so this one conversion makes the comparison
  // ignore case: "Neural-Engine" finds "neural-engine".
  const std::string lowered = quillory::text::toLower(text);
  for (auto preset : allCases) {
    for (auto accepted : row(preset).accepted) {
      if (accepted == lowered) return preset;
    }
  }
  return std::nullopt;
}

}  // namespace sonwick::ttsComputeUnitPreset
