#pragma once
// Fills the Kokoro engine's part of the model cache from the model hub before anything loads,
// fetching only what is missing: a variant's repository folder (stage bundles, "vocab.json", the
// default voice), single voice packs (binary, else converted from the JSON form), the Mandarin,
// jieba, g2pW and Japanese front-end assets, the lexicon caches and the shared neural
// grapheme-to-phoneme bundles. Files are written atomically; other engines reuse these calls.
//
// Every hub address is repository "Tarnvale/kokoro-82m-coreml" at revision "main". `directory` is
// the models root; absent, it is "Models" in the synthesis cache folder. Required resources throw
// when they cannot be had; optional ones (jieba, g2pW, the English lexicon) return nothing after
// exactly one log line.
//
// Threading: stateless; any number of calls may run at once (two fetching the same file both
// write it atomically, the last rename wins).
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"

namespace sonwick::KokoroAneResourceDownloader {

inline constexpr std::string_view modelsSubdirectory = "Models";
inline constexpr std::string_view hubRevision = "main";

// `directory`, else the synthesis cache folder's "Models" (created); throws its file-system error.
std::filesystem::path modelsRoot(const std::optional<std::filesystem::path>& directory);
// The models root joined with the folder of the variant's repository.
std::filesystem::path repoDirectory(KokoroAneVariant variant, const std::optional<std::filesystem::path>& directory);

// Runs the cache migration, then returns the variant's repository folder once the seven stage
// bundles, the variant's files and `additionalModelNames` are there (existence only), downloading
// the repository when one is missing. The download's error is thrown.
std::filesystem::path ensureModels(KokoroAneVariant variant, const std::optional<std::filesystem::path>& directory,
                                   const std::set<std::string>& additionalModelNames = {},
                                   const ProgressHandler& progressHandler = {});

// The voice's binary pack in `repoDirectory` ("voices/" for Mandarin and Japanese), fetched when
// missing; English, Spanish and French fall back to "voices/<name>.json", converted. Only letters,
// numbers and "_" of the name are kept (downloadFailed "Invalid voice name: " when none is);
// voiceNotFound with the variant's known voices when no pack can be had.
std::filesystem::path ensureVoicePack(const std::string& voice, const std::filesystem::path& repoDirectory,
                                      KokoroAneVariant variant);

// "g2p" of the Mandarin repository folder with the two pinyin tables; fetch errors are thrown.
std::filesystem::path ensureMandarinG2P(const std::filesystem::path& repoDirectory,
                                        const ProgressHandler& progressHandler = {});
// "g2p" of the Japanese repository folder with the dictionary files, each cached one validated
// (a rejected one is fetched again); fetch errors are thrown.
std::filesystem::path ensureJapaneseG2P(const std::filesystem::path& repoDirectory);
// "g2p" with the three jieba HMM tables, or nothing (one warning) when one cannot be had.
std::optional<std::filesystem::path> ensureMandarinJiebaHmm(const std::filesystem::path& repoDirectory);
// "g2pw" with the g2pW vocabulary and polyphone list and the model bundle, or nothing (one info line).
std::optional<std::filesystem::path> ensureMandarinG2pw(const std::filesystem::path& repoDirectory);

// The lexicon cache file `fileName` in the "kokoro" folder of the models root, fetched when
// missing; every failure is thrown.
std::filesystem::path ensureLexiconCache(std::string_view fileName,
                                         const std::optional<std::filesystem::path>& directory);
// The "kokoro" folder once it holds "us_lexicon_cache.json" (or "gb_..." when `british`), or
// nothing after one warning when it cannot be had.
std::optional<std::filesystem::path> ensureEnglishLexicon(const std::optional<std::filesystem::path>& directory,
                                                          bool british);

// The English neural G2P bundles and vocabulary in "kokoro" (repository download, "g2p-only").
void ensureG2PAssets(const std::optional<std::filesystem::path>& directory,
                     const ProgressHandler& progressHandler = {});
// The multilingual G2P bundles in "kokoro", each fetched when incomplete.
void ensureMultilingualG2PAssets(const std::optional<std::filesystem::path>& directory,
                                 const ProgressHandler& progressHandler = {});

}  // namespace sonwick::KokoroAneResourceDownloader
