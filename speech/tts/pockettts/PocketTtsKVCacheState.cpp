/*
 * Holds a transformer's attention caches and position counters between predictions, as parallel
 * lists with one entry per layer. A state starts empty or from a voice snapshot; after that, each
 * prediction takes its arrays through addInputs and replaces them through update. Keys and values
 * sit either in one combined array per layer or in two separate ones, and the presence of vCaches
 * marks which. The position is not stored apart: it is read back from the counters the model
 * returns, which must agree across layers.
 */
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"

#include <cmath>
#include <cstring>

#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick {
namespace {

using quillory::ml::ElementType;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

// Where the values begin in a combined array, counted in floats: 512 positions * 1024 = 524288.
constexpr std::int64_t kHalf = PocketTtsKVCacheState::capacity * PocketTtsKVCacheState::valuesPerPosition;

// One position takes 16 * 64 = 1024 floats, the same number a snapshot holds per position for keys
// or for values.
const Shape& splitShape() {
  static const Shape shape{1, 512, 16, 64};
  return shape;
}

// The leading 2 separates the keys, at index 0, from the values, at index 1.
const Shape& combinedShape() {
  static const Shape shape{2, 1, 512, 16, 64};
  return shape;
}

// Counters are float arrays of one element; a float holds whole numbers exactly far beyond the
// capacity of 512.
MultiArray counter(float value) { return MultiArray::fromFloats({1}, std::span(&value, 1)); }

// `element` and `count` are in floats, and the 4 turns them into bytes. The target must be float32
// and large enough, which is not checked here. A count of 0 skips the copy, as an empty source may
// have no data pointer.
void copyInto(const MultiArray& target, std::int64_t element, const float* values, std::int64_t count) {
  if (count > 0) std::memcpy(target.dataAs<float>() + element, values, static_cast<std::size_t>(count) * 4);
}

// `what` carries the model name and the kind of output, so the message names both along with the
// missing key.
MultiArray output(const quillory::ml::FeatureProvider& result, const std::string& key, const std::string& what) {
  auto value = result.featureValue(key);
  if (!value || !value->valid()) throw PocketTTSError::processingFailed("Missing " + what + key);
  return *value;
}

}  // namespace

// The layout chosen here has to match the layer keys used later, because update finds the value
// arrays through the keys.
PocketTtsKVCacheState PocketTtsKVCacheState::empty(int layerCount, bool splitKV) {
  PocketTtsKVCacheState state;
  if (splitKV) state.vCaches.emplace();
  for (int i = 0; i < layerCount; ++i) {
    state.caches.emplace_back(splitKV ? splitShape() : combinedShape(), ElementType::float32);
    if (splitKV) state.vCaches->emplace_back(splitShape(), ElementType::float32);
    state.positions.push_back(counter(0));
  }
  return state;
}

PocketTtsKVCacheState PocketTtsKVCacheState::fromVoiceSnapshot(
    const std::vector<PocketTtsVoiceCacheSnapshot::LayerCache>& layers, std::int64_t seqLen, int layerCount,
    bool splitKV) {
  if (layers.size() != static_cast<std::size_t>(layerCount)) {
    throw PocketTTSError::processingFailed("voice snapshot layer count " + std::to_string(layers.size()) +
                                           " != model layer count " + std::to_string(layerCount));
  }
  // Keeps the copies below inside their arrays: with more than 512 positions, the keys would run
  // into the values' half of a combined array.
  if (seqLen > capacity) {
    throw PocketTTSError::processingFailed("voice snapshot seqLen " + std::to_string(seqLen) +
                                           " exceeds model capacity " + std::to_string(capacity));
  }
  PocketTtsKVCacheState state;
  if (splitKV) state.vCaches.emplace();
  // For seqLen 2, half is 2048 and a layer must hold 4096 floats: the first 2048 are keys, the
  // rest values.
  const std::int64_t half = seqLen * valuesPerPosition;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const auto& cache = layers[i].cache;
    // A negative length never matches a count, so nothing below copies a negative span.
    if (seqLen < 0 || static_cast<std::int64_t>(cache.size()) != 2 * half) {
      throw PocketTTSError::processingFailed("voice snapshot layer " + std::to_string(i) + " has " +
                                             std::to_string(cache.size()) + " floats, expected " +
                                             std::to_string(seqLen * 2048));
    }
    if (splitKV) {
      MultiArray keys(splitShape(), ElementType::float32), values(splitShape(), ElementType::float32);
      copyInto(keys, 0, cache.data(), half);
      copyInto(values, 0, cache.data() + half, half);
      state.caches.push_back(keys);
      state.vCaches->push_back(values);
    } else {
      MultiArray both(combinedShape(), ElementType::float32);
      copyInto(both, 0, cache.data(), half);
      // The snapshot is packed to its own length, but the array is laid out for the full capacity,
      // so the values move from `half` in the source to kHalf in the target.
      copyInto(both, kHalf, cache.data() + half, half);
      state.caches.push_back(both);
    }
    // The counter comes from the layer's own offset, not from seqLen. Offsets that differ between
    // layers pass here and are refused by currentPosition.
    state.positions.push_back(counter(static_cast<float>(layers[i].offset)));
  }
  return state;
}

// Copies array by array, and sets vCaches only when the source has it, so the copy keeps the
// layout.
PocketTtsKVCacheState PocketTtsKVCacheState::deepCopy() const {
  PocketTtsKVCacheState copy;
  for (const auto& array : caches) copy.caches.push_back(array.copy());
  if (vCaches) {
    copy.vCaches.emplace();
    for (const auto& array : *vCaches) copy.vCaches->push_back(array.copy());
  }
  for (const auto& array : positions) copy.positions.push_back(array.copy());
  return copy;
}

std::int64_t PocketTtsKVCacheState::currentPosition() const {
  if (positions.empty()) throw PocketTTSError::processingFailed("PocketTTS KV cache state has no position counters");
  const auto read = [](const MultiArray& array) {
    const auto value = static_cast<float>(array.value(0));
    // A counter is a model output: one that is not a whole number in range is refused.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18f) {
      throw PocketTTSError::processingFailed("PocketTTS KV cache position counter is not a finite number");
    }
    return static_cast<std::int64_t>(std::trunc(value));
  };
  // The first layer's counter is the reference for the others; with a single layer there is
  // nothing to compare.
  const std::int64_t p = read(positions.front());
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (read(positions[i]) != p) {
      throw PocketTTSError::processingFailed("PocketTTS KV cache layer positions are inconsistent");
    }
  }
  return p;
}

void PocketTtsKVCacheState::checkCapacity(std::int64_t position, std::int64_t requested) {
  // Subtracting from the capacity avoids overflow with a huge request, and the position is known
  // to be within 0 to 512 by then. At 500 there are 12 free, so 20 is refused; at 511 a request
  // for 1 still fits.
  if (position < 0 || position > capacity || requested < 0 || requested > capacity - position) {
    throw PocketTTSError::processingFailed("PocketTTS KV cache capacity exceeded: position " +
                                           std::to_string(position) + ", requested " + std::to_string(requested) +
                                           " additional position(s), capacity " + std::to_string(capacity));
  }
}

// Layer 0 goes in as "k_cache0" and "v_cache0", or as "cache0", always with "position0". Entries
// of the same name are overwritten, and a layer the state lacks throws from at().
void PocketTtsKVCacheState::addInputs(std::map<std::string, MultiArray>& inputs, int layerCount) const {
  for (int i = 0; i < layerCount; ++i) {
    const std::string layer = std::to_string(i);
    const auto index = static_cast<std::size_t>(i);
    if (vCaches) {
      inputs["k_cache" + layer] = caches.at(index);
      inputs["v_cache" + layer] = vCaches->at(index);
    } else {
      inputs["cache" + layer] = caches.at(index);
    }
    inputs["position" + layer] = positions.at(index);
  }
}

void PocketTtsKVCacheState::update(const quillory::ml::FeatureProvider& result, const PocketTtsLayerKeys& keys,
                                   const std::string& modelName) {
  for (std::size_t i = 0; i < keys.cacheKeys.size(); ++i) {
    // Cache and counter are both fetched before either is stored, so a missing one cannot leave
    // this layer with a new cache and an old counter.
    auto cache = output(result, keys.cacheKeys[i], modelName + " cache output: ");
    auto position = output(result, keys.positionKeys.at(i), modelName + " position output: ");
    caches.at(i) = std::move(cache);
    positions.at(i) = std::move(position);
    if (keys.vCacheKeys) {
      // The output is required whenever the keys name it, even if the state is combined and does
      // not store it.
      auto values = output(result, keys.vCacheKeys->at(i), modelName + " v-cache output: ");
      if (vCaches) vCaches->at(i) = std::move(values);
    }
  }
}

MultiArray makeZeroArray(const Shape& shape) { return MultiArray(shape, ElementType::float32); }

MultiArray makeFrameArray(std::span<const float> values, std::size_t start, std::size_t count) {
  // Comparing with what is left after `start` avoids a sum that could wrap around. With 2560
  // values and start 2048, 512 are left, so a frame of 1024 is refused.
  if (start > values.size() || count > values.size() - start) {
    throw PocketTTSError::processingFailed("PocketTTS frame of " + std::to_string(count) + " values at " +
                                           std::to_string(start) + " exceeds its " + std::to_string(values.size()) +
                                           " values");
  }
  return MultiArray::fromFloats({1, 1, static_cast<std::int64_t>(count)}, values.subspan(start, count));
}

MultiArray makeRowArray(const MultiArray& source, std::size_t count) {
  // Read through the strides and converted, so that a float16 or strided output reads the same.
  const std::vector<float> values = source.toFloats();
  if (values.size() < count) {
    throw PocketTTSError::processingFailed("PocketTTS row of " + std::to_string(count) + " values exceeds its " +
                                           std::to_string(values.size()) + " source values");
  }
  // Takes the first `count` values in flattened order whatever the source's shape, and drops the
  // rest.
  return MultiArray::fromFloats({1, static_cast<std::int64_t>(count)}, std::span(values.data(), count));
}

}  // namespace sonwick
