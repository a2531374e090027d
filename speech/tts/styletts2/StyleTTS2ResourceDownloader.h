#pragma once
// Makes sure the StyleTTS2 model folders and the English front end's files are in the model cache
// before anything loads them, fetching what is missing from the hub: the default model set, the
// per-bucket BERT and sampler pairs, the English G2P assets and the lexicon cache of the Kokoro
// repository. The last two are shared with the Inflect engine. Nothing here deletes or re-checks a
// file that exists. Every operation may run on any thread at the same time.
#include <filesystem>
#include <optional>

#include "speech/runtime/DownloadConfig.h"

namespace sonwick::StyleTTS2ResourceDownloader {

// The base folder: `directory` as given, else "Models" in the synthesis cache folder (created).
std::filesystem::path baseDirectory(const std::optional<std::filesystem::path>& directory);

// base/"styletts2"; the whole repository is fetched when one default model is missing
// (downloadFailed with the download error's description when that fails).
std::filesystem::path ensureDefaultModels(const std::optional<std::filesystem::path>& directory,
                                          const ProgressHandler& progressHandler = {});

// The two model folders of bucket `t` (64, 128 or 256) in the repository folder; noBucketAvailable
// for any other size, before any file is looked at.
void ensureBucket(int t, const std::filesystem::path& repositoryFolder);

// "G2PEncoder.mlmodelc", "G2PDecoder.mlmodelc" and "g2p_vocab.json" in base/"kokoro".
void ensureG2PAssets(const std::optional<std::filesystem::path>& directory,
                     const ProgressHandler& progressHandler = {});

// base/"kokoro", holding "us_lexicon_cache.json" (fetched alone from the hub when missing).
std::filesystem::path ensureLexiconCache(const std::optional<std::filesystem::path>& directory);

}  // namespace sonwick::StyleTTS2ResourceDownloader
