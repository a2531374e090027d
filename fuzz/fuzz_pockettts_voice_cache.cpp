// A PocketTTS shipped voice as the synthesis engine reads it: a safetensors file of per-layer
// key/value caches and position counters. Every tensor the header declares must lie inside the
// file, and every snapshot that comes back must be consistent.
#include <cstdint>
#include <span>

#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sonwick;
  const std::span bytes(data, size);
  try {
    for (const auto& [name, tensor] : PocketTtsConstantsLoader::parseSafetensors(bytes, "voice")) {
      if (tensor.byteOffset < 8 || tensor.byteCount < 0 ||
          static_cast<std::size_t>(tensor.byteOffset + tensor.byteCount) > size) {
        __builtin_trap();
      }
    }
    const auto snapshot = PocketTtsConstantsLoader::parseVoiceCacheSnapshot(bytes, "voice");
    if (snapshot.layers.empty()) __builtin_trap();
    for (const auto& layer : snapshot.layers) {
      if (layer.cache.size() * sizeof(float) > size) __builtin_trap();
    }
  } catch (const PocketTtsConstantsLoader::LoadError&) {
    // A refused file ends with its error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
