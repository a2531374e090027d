#pragma once
// Reading the model folders of the whole-recording recognisers (SenseVoice, Paraformer): a model
// by its base name, compiled or as a package, and the "vocab.json" of id -> piece.
//
// Pure apart from the file reads; may run on any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>

#include "platform/ml/Model.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

using PieceVocabulary = std::unordered_map<std::int64_t, std::string>;

// <folder>/<name>.mlmodelc, else <folder>/<name>.mlpackage compiled for this load only. Neither:
// ASRError::processingFailed with `family` + " model not found: " + name. Load and compile
// errors pass through.
std::shared_ptr<quillory::ml::Model> loadFolderModel(const std::filesystem::path& folder, const std::string& name,
                                                     const std::string& family,
                                                     const quillory::ml::ModelConfiguration& config,
                                                     const quillory::ml::ModelLoader& loader);

// A JSON array of strings (position = id) or an object of decimal id keys (an optional sign
// allowed; other keys skipped) to string pieces. A missing or unreadable file throws
// std::system_error; any other content ASRError::processingFailed with "Failed to parse
// vocab.json (expected array or dict)".
PieceVocabulary loadPieceVocabulary(const std::filesystem::path& file);

// Fetches the repository into its folder under `cacheRoot` unless every required file is there
// already; `force` deletes the folder first and always fetches. Logs as `family` ("SenseVoice
// models already present at: ..."). Returns the repository folder.
std::filesystem::path downloadRepositoryFolder(Repo repo, const std::filesystem::path& cacheRoot,
                                               const std::optional<std::string>& variant,
                                               const std::set<std::string>& requiredFiles, bool force,
                                               const std::string& family, const AppLogger& logger,
                                               const ProgressHandler& progress, std::stop_token stop);

}  // namespace sonwick
