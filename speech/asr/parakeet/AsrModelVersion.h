#pragma once
// The ten Parakeet model versions and how they differ: blank token, decoder depth, encoder width,
// fused or split encoder, and the repository each one comes from.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "speech/models/Repo.h"

namespace sonwick {

enum class AsrModelVersion { v2, v3, redux, ultra, zevizi2, zevizi25, ziza3, ziza3Clean, tdtCtc110m, tdtJa };

namespace asrModelVersion {
bool isV3Family(AsrModelVersion v);
int decoderLayers(AsrModelVersion v);
int blankId(AsrModelVersion v);
int encoderHiddenSize(AsrModelVersion v);
bool hasFusedEncoder(AsrModelVersion v);
// The case name ("v3", "tdtCtc110m", ...).
std::string_view name(AsrModelVersion v);
Repo repo(AsrModelVersion v);
// The version a folder path names: first a last component equal to a version's folder name (any
// letter case), then any path that contains one; none otherwise.
std::optional<AsrModelVersion> inferred(const std::filesystem::path& folder);
}  // namespace asrModelVersion

}  // namespace sonwick
