#pragma once
// The key/value caches and position counters of a PocketTTS transformer model that keeps no
// state of its own: every prediction takes them as inputs and returns the updated ones, which
// this state adopts. The split layout has a key and a value cache [1, 512, 16, 64] per layer,
// the combined layout one [2, 1, 512, 16, 64] cache (keys, then values); each layer has a [1]
// counter of the positions filled.
//
// A value type; copies share their arrays (deepCopy() does not). Errors are PocketTTSError.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick {

struct PocketTtsKVCacheState {
  static constexpr std::int64_t capacity = 512;
  static constexpr std::int64_t valuesPerPosition = 1024;  // 16 heads of 64

  std::vector<quillory::ml::MultiArray> caches;
  std::optional<std::vector<quillory::ml::MultiArray>> vCaches;  // split layout only
  std::vector<quillory::ml::MultiArray> positions;

  static PocketTtsKVCacheState empty(int layerCount, bool splitKV);
  // The voice's keys and values at the start of each layer's cache, each counter at its layer's
  // stored offset.
  static PocketTtsKVCacheState fromVoiceSnapshot(const std::vector<PocketTtsVoiceCacheSnapshot::LayerCache>& layers,
                                                 std::int64_t seqLen, int layerCount, bool splitKV);
  PocketTtsKVCacheState deepCopy() const;

  // The position every layer's counter holds.
  std::int64_t currentPosition() const;
  // Whether `requested` more positions fit after `position`.
  static void checkCapacity(std::int64_t position, std::int64_t requested);

  // k_cache<i>, v_cache<i>, position<i> (split) or cache<i>, position<i> for the first layers.
  void addInputs(std::map<std::string, quillory::ml::MultiArray>& inputs, int layerCount) const;
  // Adopts the outputs the keys name; the layers before a missing output are already replaced.
  void update(const quillory::ml::FeatureProvider& result, const PocketTtsLayerKeys& keys,
              const std::string& modelName);
};

quillory::ml::MultiArray makeZeroArray(const quillory::ml::Shape& shape);
// [1, 1, count] from values[start, start + count).
quillory::ml::MultiArray makeFrameArray(std::span<const float> values, std::size_t start, std::size_t count);
// [1, count] from the first count values of the source, whatever its float type.
quillory::ml::MultiArray makeRowArray(const quillory::ml::MultiArray& source, std::size_t count);

}  // namespace sonwick
