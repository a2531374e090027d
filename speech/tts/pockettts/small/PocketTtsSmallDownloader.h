#pragma once
// Makes sure a small PocketTTS pack lies in the model cache, downloading the pack's folder when a
// required file is missing: <base>/Models/pocket-tts/<the pack's repository folder>. Stateless
// apart from its logger; two calls for one pack are not coordinated.
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/pockettts/small/PocketTtsSmallModel.h"

namespace sonwick::PocketTtsSmallDownloader {

const std::vector<std::string>& baseRequiredFiles();
// The base list, then the default voice's "constants_bin/<voice>.safetensors".
std::vector<std::string> requiredFiles(PocketTtsSmallModel model);

// The pack folder. Existence is all that is tested; the download's errors pass through.
std::filesystem::path ensurePack(PocketTtsSmallModel model, const std::optional<std::filesystem::path>& directory,
                                 const ProgressHandler& progressHandler = {}, std::stop_token stop = {});

// True for a repository path the pack download leaves out: sample audio and macOS records,
// model packages, compiled models other than the two the pack runs, a "constants" folder and the
// manifest.
bool shouldSkipFile(std::string_view path);

}  // namespace sonwick::PocketTtsSmallDownloader
