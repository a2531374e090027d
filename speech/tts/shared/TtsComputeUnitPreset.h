#pragma once
// Named choices of compute units for the synthesis engines, with their command-line spellings.
#include <array>
#include <optional>
#include <string_view>

#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

// `default_` is the preset "default" (the word itself is taken by the language).
enum class TtsComputeUnitPreset { default_, allAne, cpuAndGpu, cpuOnly, aneTailGpu };

namespace ttsComputeUnitPreset {

inline constexpr std::array<TtsComputeUnitPreset, 5> allCases = {
    TtsComputeUnitPreset::default_, TtsComputeUnitPreset::allAne, TtsComputeUnitPreset::cpuAndGpu,
    TtsComputeUnitPreset::cpuOnly, TtsComputeUnitPreset::aneTailGpu};

std::string_view rawValue(TtsComputeUnitPreset preset);
std::string_view cliValue(TtsComputeUnitPreset preset);
// Compares the raw values exactly, case included.
std::optional<TtsComputeUnitPreset> fromRawValue(std::string_view text);
// Lower-cases the text (no trimming) and compares it with each preset's accepted spellings.
std::optional<TtsComputeUnitPreset> fromCliValue(std::string_view text);
// One setting for every model, or none when the engine chooses per model.
std::optional<ComputeUnits> uniformUnits(TtsComputeUnitPreset preset);

}  // namespace ttsComputeUnitPreset

}  // namespace sonwick
