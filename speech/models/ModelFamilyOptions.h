#pragma once
// Choices of other model families that decide which files those families need.
#include <optional>

namespace sonwick {

enum class UnifiedEncoderPrecision { int8, fp16 };
enum class CanaryPrecision { int4, fp16, int8 };
enum class ChatterboxNanoOutputCapacity { standard, extended };
enum class PocketTtsPrecision { fp16, int8 };
enum class PocketTtsModelPlacement { gpu, ane, aneState };
enum class LocalVqeVariant { v13, v12 };
enum class LocalVqeChunk { realtime16ms, batch256ms };

}  // namespace sonwick
