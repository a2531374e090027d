#pragma once
// The layout of a small pack's multifunction state model, read from its "pocket_state.json": the
// model's functions, its fixed-slot KV cache length, the longest conditioning prefill, and the
// ring buffer in which the Mimi decoder keeps its per-frame state.
//
// A value type. Loading throws PocketTTSError for a missing or inconsistent file and
// quillory::json::DecodeError for a file that is not such a record.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace sonwick {

struct PocketTtsSmallStateInfo {
  // fromJson sets every member.
  std::vector<std::string> functions;
  int kvCacheLen{};
  int condPrefillTMax{};
  int mimiPhases{};
  int mimiCapacity{};
  int mimiTokensPerFrame{};
  std::map<std::string, std::vector<int>> mimiConvIO;
  std::map<std::string, std::vector<int>> mimiState;

  // The most slots of the KV cache, rows of a prefill, tokens of the ring buffer (and twice that
  // of its phases); the most values of a convolution or state buffer.
  static constexpr int maxSlots = 65536;
  static constexpr std::int64_t maxShapeValues = std::int64_t{1} << 24;

  static PocketTtsSmallStateInfo load(const std::filesystem::path& packFolder);
  // Decodes and checks the ring buffer's numbers: DecodeError for one above its maximum or a
  // shape with a dimension below 1 or too many values, then PocketTTSError processingFailed for
  // counts that do not fit together (or are not positive).
  static PocketTtsSmallStateInfo fromJson(const quillory::json::Json& json);

  bool hasFusedGenerateDecode() const;
  // The ring buffer's phase for a frame of a decoding run: the filling phases 0 … n − 1 for the
  // first n frames, then the steady phases n … 2n − 1 in turn (n = capacity / tokens per frame).
  int mimiPhase(long long frame) const;
};

// The precision variant of the Mimi decoder in use.
enum class PocketTtsSmallMimiPrecision { fp32, fp16Fused };
inline constexpr PocketTtsSmallMimiPrecision allPocketTtsSmallMimiPrecisions[] = {PocketTtsSmallMimiPrecision::fp32,
                                                                                PocketTtsSmallMimiPrecision::fp16Fused};
// "fp32", "fp16-fused".
std::string_view rawValue(PocketTtsSmallMimiPrecision precision);
std::optional<PocketTtsSmallMimiPrecision> pocketTtsSmallMimiPrecision(std::string_view raw);

}  // namespace sonwick
