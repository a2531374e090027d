#pragma once
// Makes sure the files of one PocketTTS language pack lie in the model cache before the model
// store loads them, and fetches what is missing: the pack through the hub's folder download,
// single files (voices, backfilled constants, the re-projection matrix) with one GET each.
//
// Folders: base = `directory`, else the synthesis cache folder; repository root =
// base/"Models"/"pocket-tts"; pack folder = repository root/the language's repository folder.
// Stateless apart from its logger; nothing guards two calls for the same folders. A stop request
// ends a transfer with CancelledError.
#include <filesystem>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "speech/models/ModelFamilyOptions.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick::PocketTtsResourceDownloader {

std::filesystem::path repositoryRoot(const std::optional<std::filesystem::path>& directory);
std::filesystem::path packFolder(const std::filesystem::path& repositoryRoot, PocketTtsLanguage language);

// Whether the pack fetches the speaker projection and the re-projection matrix for cloning.
bool takesCloningBackfills(PocketTtsLanguage language);

// The pack folder. A pack whose required names all exist is used as it is (after removing the
// other precision's flow-LM bundle and backfilling constants it lacks); otherwise the pack is
// downloaded. Errors of the download are thrown unchanged; an aneState pack without
// "pocket_state.mlmodelc" is modelNotFound.
std::filesystem::path ensureModels(PocketTtsLanguage language, const std::optional<std::filesystem::path>& directory,
                                   PocketTtsPrecision precision, PocketTtsModelPlacement placement,
                                   const ProgressHandler& progressHandler = {}, std::stop_token stop = {});

// The shared voice-cloning encoder repository root/"mimi_encoderv2.mlmodelc".
std::filesystem::path ensureMimiEncoder(const std::optional<std::filesystem::path>& directory,
                                        std::stop_token stop = {});

// The pack's own encoder, complete, or nothing when the shared one must serve instead. Throws
// only a cancellation.
std::optional<std::filesystem::path> ensurePackMimiEncoder(PocketTtsLanguage language,
                                                           const std::optional<std::filesystem::path>& directory,
                                                           std::stop_token stop = {});

// A shipped voice of the pack at `languageRoot`, fetched when its file is missing.
PocketTtsVoiceData ensureVoice(const std::string& voice, PocketTtsLanguage language,
                               const std::filesystem::path& languageRoot, std::stop_token stop = {});

}  // namespace sonwick::PocketTtsResourceDownloader
