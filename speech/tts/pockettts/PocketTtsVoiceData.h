#pragma once
// A PocketTTS voice: the conditioning frames of a cloned voice, or the stored key/value cache of
// a voice shipped with a language pack.
#include <cstdint>
#include <optional>
#include <vector>

namespace sonwick {

struct PocketTtsVoiceCacheSnapshot {
  struct LayerCache {
    // The layer's cache tensor [2, 1, S, 16, 64], keys first, then values, row-major.
    std::vector<float> cache;
    std::int64_t offset = 0;  // the layer's stored position counter
  };
  std::vector<LayerCache> layers;  // index = transformer layer
  std::int64_t cacheSeqLen = 0;    // S, the cached positions
};

struct PocketTtsVoiceData {
  std::vector<float> audioPrompt;  // frames of 1024 values; empty for a shipped voice
  std::int64_t promptLength = 0;
  std::optional<PocketTtsVoiceCacheSnapshot> cacheSnapshot;  // absent for a cloned voice
};

}  // namespace sonwick
