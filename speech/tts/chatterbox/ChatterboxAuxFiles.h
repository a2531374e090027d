#pragma once
// The side files of a Chatterbox repository (tables, default voice, tokenizer files): fetched
// one at a time when missing, and repaired once when they fail to load.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick::ChatterboxAuxFiles {

// Fetches each of `files` that is not in `repoDir` from the hub's "main" revision, labelled
// `label` + " " + file in the log and in errors; stops at the first error (files fetched before
// it stay).
void fetchMissing(Repo repo, const std::string& label, const std::vector<std::string>& files,
                  const std::filesystem::path& repoDir, const AppLogger& logger);

// Runs `load`. When it fails online and not by cancellation, warns, deletes `files`, fetches
// them again and runs `load` once more, whose error then stands; offline the first error is
// thrown after a warning, and the files are left as they are.
void loadRepairingOnce(Repo repo, const std::string& label, const std::vector<std::string>& files,
                       const std::filesystem::path& repoDir, const AppLogger& logger,
                       const std::function<void()>& load);

}  // namespace sonwick::ChatterboxAuxFiles
