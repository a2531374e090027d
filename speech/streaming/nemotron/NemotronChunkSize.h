#pragma once
// The chunk lengths in which the English Nemotron streaming model is published, each with its
// model repository and the repository's sub-folder.
#include <array>
#include <optional>
#include <string>

#include "speech/models/Repo.h"

namespace sonwick {

// The raw value is the milliseconds of audio per chunk.
enum class NemotronChunkSize { ms2240 = 2240, ms1120 = 1120, ms560 = 560 };

namespace nemotronChunkSize {

inline constexpr std::array<NemotronChunkSize, 3> allCases = {NemotronChunkSize::ms2240, NemotronChunkSize::ms1120,
                                                              NemotronChunkSize::ms560};

constexpr int rawValue(NemotronChunkSize size) { return static_cast<int>(size); }

// Exactly 560, 1120 and 2240 name a size.
constexpr std::optional<NemotronChunkSize> fromRawValue(long long milliseconds) {
  for (auto size : allCases) {
    if (rawValue(size) == milliseconds) return size;
  }
  return std::nullopt;
}

constexpr Repo repo(NemotronChunkSize size) {
  switch (size) {
    case NemotronChunkSize::ms1120: return Repo::nemotronStreaming1120;
    case NemotronChunkSize::ms560: return Repo::nemotronStreaming560;
    case NemotronChunkSize::ms2240: break;
  }
  return Repo::nemotronStreaming2240;
}

// "nemotron_coreml_<milliseconds>ms".
inline std::string subdirectory(NemotronChunkSize size) {
  return "nemotron_coreml_" + std::to_string(rawValue(size)) + "ms";
}

}  // namespace nemotronChunkSize
}  // namespace sonwick
