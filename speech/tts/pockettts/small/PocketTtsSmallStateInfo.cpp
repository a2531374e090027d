/*
 * Turns a small pack's JSON record into checked layout numbers and answers questions about them.
 * The path runs from load through fromJson, which bounds the single counts, gathers the buffer
 * shapes and only then tests how the counts fit together. A record it returns therefore has a
 * positive token count, which mimiPhase divides by. The last two functions translate the decoder
 * precision to and from its text.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/small/PocketTtsSmallJson.h"

namespace sonwick {
namespace {

using quillory::json::DecodeError;
using quillory::json::Json;
using namespace pockettts_small_json;

// Each shape sizes a buffer that is zeroed for every run: its dimensions are 1 or more and it
// holds at most maxShapeValues values.
std::map<std::string, std::vector<int>> shapes(const Json& object, std::string_view key) {
  const Json& table = quillory::json::requireObject(object, key);
  std::map<std::string, std::vector<int>> out;
  for (const auto& [name, shape] : table.items()) {
    const std::string where = "member \"" + name + "\" of \"" + std::string(key) + "\"";
    if (!shape.is_array()) throw DecodeError(where + " is not a shape");
    // The entry is made before the dimensions are read, so a shape of [] stays in the map with no
    // dimensions and counts as one value.
    auto& dims = out[name];
    std::int64_t values = 1;
    for (const Json& dim : shape) {
      dims.push_back(intValue(dim, name));
      // Refused before the multiplication: a 0 would hold the product at 0 and let any later
      // dimension slip under the limit.
      if (dims.back() < 1) throw DecodeError(where + " has the dimension " + std::to_string(dims.back()));
      values *= dims.back();
      // Tested after each factor, which keeps the product from overflowing: at most 2^24 before
      // the step, times an int, stays below 2^55. A shape of [1, 512, 3] comes to 1536.
      if (values > PocketTtsSmallStateInfo::maxShapeValues) {
        throw DecodeError(where + " holds more than " + std::to_string(PocketTtsSmallStateInfo::maxShapeValues) +
                          " values");
      }
    }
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
  // The counts first, each within what any buffer it sizes can hold; then how they fit together.
  info.kvCacheLen = requireIntIn(j, "kv_cache_len", std::numeric_limits<int>::min(), maxSlots);
  // The lower bound is left wide open so that a zero or negative count gets as far as the
  // consistency check and is reported there, with the other numbers, instead of as a decoding
  // error.
  info.condPrefillTMax = requireIntIn(j, "cond_prefill_t_max", std::numeric_limits<int>::min(), maxSlots);
  info.mimiPhases = requireIntIn(j, "mimi_phases", std::numeric_limits<int>::min(), 2 * maxSlots);
  info.mimiCapacity = requireIntIn(j, "mimi_capacity", std::numeric_limits<int>::min(), maxSlots);
  info.mimiTokensPerFrame = requireIntIn(j, "mimi_tokens_per_frame", std::numeric_limits<int>::min(), maxSlots);
  info.mimiConvIO = shapes(j, "mimi_conv_io");
  info.mimiState = shapes(j, "mimi_state");

  // A ring buffer of no frames has no phase to decode in: refused here rather than at the first
  // frame.
  const int tokens = info.mimiTokensPerFrame;
  // The test for positive tokens must come first, as it stops the remainder and the division from
  // running with 0. A capacity of 8 with 2 tokens per frame makes n = 4 and so demands exactly 8
  // phases; 9 tokens of capacity would fail on the remainder.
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

// Needs a record that passed fromJson, since a default one has 0 tokens per frame and would divide
// by zero. With n = 4, frame 3 gives phase 3, frame 4 gives 4 and frame 9 gives 4 + 9 % 4 = 5.
int PocketTtsSmallStateInfo::mimiPhase(long long frame) const {
  const long long n = mimiCapacity / mimiTokensPerFrame;
  return static_cast<int>(frame < n ? frame : n + frame % n);
}

// Whatever is not fp32 gets the second name, so a new precision needs its own branch here or the
// lookup below could not tell the two apart.
std::string_view rawValue(PocketTtsSmallMimiPrecision precision) {
  return precision == PocketTtsSmallMimiPrecision::fp32 ? "fp32" : "fp16-fused";
}

// Compares against rawValue itself, so both directions share one spelling. The match is exact,
// case included; other text gives no value.
std::optional<PocketTtsSmallMimiPrecision> pocketTtsSmallMimiPrecision(std::string_view raw) {
  for (auto precision : allPocketTtsSmallMimiPrecisions) {
    if (rawValue(precision) == raw) return precision;
  }
  return std::nullopt;
}

}  // namespace sonwick
