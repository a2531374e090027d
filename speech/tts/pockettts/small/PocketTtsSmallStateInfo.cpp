#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"

#include <algorithm>

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/small/PocketTtsSmallJson.h"

namespace sonwick {
namespace {

using quillory::json::DecodeError;
using quillory::json::Json;
using namespace pockettts_small_json;

std::map<std::string, std::vector<int>> shapes(const Json& object, std::string_view key) {
  const Json& table = quillory::json::requireObject(object, key);
  std::map<std::string, std::vector<int>> out;
  for (const auto& [name, shape] : table.items()) {
    if (!shape.is_array()) throw DecodeError("member \"" + name + "\" of \"" + std::string(key) + "\" is not a shape");
    auto& dims = out[name];
    for (const Json& dim : shape) dims.push_back(intValue(dim, name));
  }
  return out;
}

}  // namespace

PocketTtsSmallStateInfo PocketTtsSmallStateInfo::load(const std::filesystem::path& packFolder) {
  return fromJson(readPackFile(packFolder, "pocket_state.json"));
}

PocketTtsSmallStateInfo PocketTtsSmallStateInfo::fromJson(const Json& j) {
  PocketTtsSmallStateInfo info;
  for (const Json& name : quillory::json::requireArray(j, "functions")) {
    if (!name.is_string()) throw DecodeError("member \"functions\" holds a value that is not a string");
    info.functions.push_back(name.get<std::string>());
  }
  info.kvCacheLen = requireInt(j, "kv_cache_len");
  info.condPrefillTMax = requireInt(j, "cond_prefill_t_max");
  info.mimiPhases = requireInt(j, "mimi_phases");
  info.mimiCapacity = requireInt(j, "mimi_capacity");
  info.mimiTokensPerFrame = requireInt(j, "mimi_tokens_per_frame");
  info.mimiConvIO = shapes(j, "mimi_conv_io");
  info.mimiState = shapes(j, "mimi_state");

  // A ring buffer of no frames has no phase to decode in: refused here rather than at the first
  // frame.
  const int tokens = info.mimiTokensPerFrame;
  const bool consistent = tokens > 0 && info.mimiCapacity % tokens == 0 && info.mimiCapacity > 0 &&
                          2LL * (info.mimiCapacity / tokens) == info.mimiPhases && info.kvCacheLen > 0 &&
                          info.condPrefillTMax > 0;
  if (!consistent) {
    throw PocketTTSError::processingFailed(
        "pocket_state.json is inconsistent: capacity " + std::to_string(info.mimiCapacity) + ", tokens/frame " +
        std::to_string(tokens) + ", phases " + std::to_string(info.mimiPhases) + ", L " +
        std::to_string(info.kvCacheLen));
  }
  return info;
}

bool PocketTtsSmallStateInfo::hasFusedGenerateDecode() const {
  return std::find(functions.begin(), functions.end(), "generate_decode") != functions.end();
}

int PocketTtsSmallStateInfo::mimiPhase(long long frame) const {
  const long long n = mimiCapacity / mimiTokensPerFrame;
  return static_cast<int>(frame < n ? frame : n + frame % n);
}

std::string_view rawValue(PocketTtsSmallMimiPrecision precision) {
  return precision == PocketTtsSmallMimiPrecision::fp32 ? "fp32" : "fp16-fused";
}

std::optional<PocketTtsSmallMimiPrecision> pocketTtsSmallMimiPrecision(std::string_view raw) {
  for (auto precision : allPocketTtsSmallMimiPrecisions) {
    if (rawValue(precision) == raw) return precision;
  }
  return std::nullopt;
}

}  // namespace sonwick
