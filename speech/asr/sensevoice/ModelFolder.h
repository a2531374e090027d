#pragma once
// Reading the model folders of the whole-recording recognisers (SenseVoice, Paraformer): a model
// by its base name, compiled or as a package, and the "vocab.json" of id -> piece.
//
// Pure apart from the file reads; may run on any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ml/Model.h"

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

}  // namespace sonwick
