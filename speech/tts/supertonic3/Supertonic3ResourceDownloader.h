#pragma once
// Makes sure the Supertonic-3 repository's files are in the model cache before the store loads
// them, and fetches single voice-style files. The transfer is the hub download layer's.
#include <filesystem>
#include <optional>
#include <string>

#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

namespace sonwick::Supertonic3ResourceDownloader {

// The base folder: `directory` as given, else "Models" in the synthesis cache folder (created).
std::filesystem::path baseDirectory(const std::optional<std::filesystem::path>& directory);

// The repository folder ("supertonic-3" below the base folder) once every file the variant needs
// is there, downloading the repository when one is missing; downloadFailed when that fails.
std::filesystem::path ensureModels(const std::optional<std::filesystem::path>& directory,
                                   const std::optional<std::string>& veVariant,
                                   const ProgressHandler& progressHandler = {});

// The voice's style file inside the repository folder, fetched alone when it is missing.
std::filesystem::path downloadVoiceStyle(Supertonic3Voice voice, const std::optional<std::filesystem::path>& directory,
                                         const ProgressHandler& progressHandler = {});

Supertonic3VoiceStyle loadVoiceStyle(Supertonic3Voice voice, const std::optional<std::filesystem::path>& directory,
                                     const ProgressHandler& progressHandler = {});

}  // namespace sonwick::Supertonic3ResourceDownloader
