#pragma once
// Choices of other model families that decide which files those families need.
#include <optional>
#include <string_view>

namespace sonwick {

enum class UnifiedEncoderPrecision { int8, fp16 };
enum class CanaryPrecision { int4, fp16, int8 };
enum class ChatterboxNanoOutputCapacity { standard, extended };
enum class PocketTtsPrecision { fp16, int8 };
enum class PocketTtsModelPlacement { gpu, ane, aneState };
enum class LocalVqeVariant { v13, v12 };
enum class LocalVqeChunk { realtime16ms, batch256ms };

// "gpu", "ane" and "ane-state".
constexpr std::string_view rawValue(PocketTtsModelPlacement placement) {
  switch (placement) {
    case PocketTtsModelPlacement::gpu: return "gpu";
    case PocketTtsModelPlacement::ane: return "ane";
    case PocketTtsModelPlacement::aneState: return "ane-state";
  }
  return {};
}

// Exact, case-sensitive match of a raw value; anything else gives none.
constexpr std::optional<PocketTtsModelPlacement> pocketTtsModelPlacement(std::string_view raw) {
  for (const auto placement : {PocketTtsModelPlacement::gpu, PocketTtsModelPlacement::ane, PocketTtsModelPlacement::aneState}) {
    if (rawValue(placement) == raw) return placement;
  }
  return std::nullopt;
}

}  // namespace sonwick
