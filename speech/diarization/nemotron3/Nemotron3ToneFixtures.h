#pragma once
// Test support: where the Nemotron 3 tone models are, their shapes, and the split preset the
// tests load them with.
#include <cstdint>
#include <filesystem>

#include "speech/diarization/nemotron3/Nemotron3Config.h"

namespace sonwick::nemotron3test {

inline const std::filesystem::path fixtures =
    std::filesystem::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "nemotron3";
inline constexpr std::int64_t S = 8;    // speakers
inline constexpr std::int64_t D = 512;  // width of an embedding row

inline const Nemotron3Config& split() {
  static const auto config = *Nemotron3Config::preset("fast32-split");
  return config;
}

}  // namespace sonwick::nemotron3test
