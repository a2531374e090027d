#pragma once
// The pinned file set of the bucketed (v3) Kokoro pipeline, from two fixed commits of the hub
// repository: the v3 revision holds each language's manifest (every v3 file with its size and
// SHA-256) and the files it lists; the base revision holds the seven base model packages, found
// through the hub's tree listing and checked against its sizes and object ids, the English
// vocabulary and the voices. Downloads are held in memory, verified, then written atomically;
// unverified bytes are never written.
//
// The manifests and the English vocabulary are accepted only by the digests of
// `pinnedDigests()`. Their published values are not part of this build, so by default every
// manifest fails with "Invalid pinned v3 manifest checksum" until a caller sets the table.
//
// Threading: every operation may run on any thread; they share no state but the digest table
// (read under a lock) and the files. A stop request ends an installation between two files
// with CancelledError.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/kokoro/KokoroAneConstants.h"

namespace sonwick::KokoroAneV3Assets {

inline constexpr std::string_view repository = "Tarnvale/kokoro-82m-coreml";
inline constexpr std::string_view v3Revision = "6c0750dd02ef9d981fb82f147d784a3f171755ee";
inline constexpr std::string_view baseRevision = "006395f65025af251858b1ab0a7178a6a1e73f9f";
inline constexpr std::string_view remoteRoot = "ANE-v3";
inline constexpr std::string_view manifestFile = "manifest.json";
inline constexpr std::string_view baseIndexFile = "base-index-v3.json";
inline constexpr std::int64_t englishVocabBytes = 1416;

const std::set<std::string>& expectedBaseModels();
const std::vector<std::string>& requiredPackages();

// SHA-256 texts (64 lower-case hex characters) of the accepted manifests and English vocabulary.
struct PinnedDigests {
  std::string englishManifest;
  std::string mandarinManifest;
  std::string japaneseManifest;
  std::string englishVocab;
};
PinnedDigests pinnedDigests();
void setPinnedDigests(PinnedDigests digests);

struct File {
  std::string path;
  std::int64_t bytes = 0;
  std::string sha256;
  bool operator==(const File&) const = default;
};

struct Manifest {
  struct Base {
    std::string repoId;
    std::string revision;
    std::string directory;
    std::vector<std::string> models;
  };
  std::int64_t schemaVersion = 0;
  std::string language;
  Base base;
  std::vector<File> files;

  // quillory::json::DecodeError when the text is no JSON, a member is missing or of another type.
  static Manifest decode(std::string_view bytes);
};

struct TreeFile {
  std::string type;
  std::string path;
  std::optional<std::int64_t> size;
  std::optional<std::string> oid;     // git blob SHA-1
  std::optional<std::string> lfsOid;  // "lfs" -> "oid": SHA-256 of the content
  bool operator==(const TreeFile&) const = default;

  // A JSON array of entries; quillory::json::DecodeError as for manifests.
  static std::vector<TreeFile> decodeList(std::string_view bytes);
  // Absent optional members are left out.
  static std::string encodeList(const std::vector<TreeFile>& entries);
};

// inputProcessingFailed unless english, mandarin or japanese.
void validateVariant(KokoroAneVariant variant);
std::string_view languageCode(KokoroAneVariant variant);
std::string_view baseDirectory(KokoroAneVariant variant);
std::string_view defaultVoice(KokoroAneVariant variant);
// `directory`, else "Models" of the speech-synthesis cache, + the pinned v3 path + the language.
std::filesystem::path languageRoot(KokoroAneVariant variant, const std::optional<std::filesystem::path>& directory);
std::string remoteDirectory(KokoroAneVariant variant);

// downloadFailed("Unsafe asset path: <path>") for an empty, absolute or dotted path, an empty
// piece, or any of \ ? # %.
void validateAssetPath(std::string_view path);
std::string assetURL(std::string_view path, std::string_view revision);
// The file's bytes in memory (four attempts, back-off from one second).
std::string fetchAsset(std::string_view path, std::string_view revision, std::stop_token stop = {});

// The manifest's files that an installation fetches: packages under "fast/" and "decoder/",
// "fast/native-source.json", "vocab.json" and top-level voice files. The decoders, the source
// generator and the native source are required in every manifest and returned only with
// `includeDecoders`.
std::vector<File> requiredFiles(const Manifest& manifest, bool includeDecoders);
// The local manifest when it matches the pinned digest, else the downloaded one, checked against
// the digest and the pinned base checkpoint. `bytes` receives the raw manifest.
Manifest pinnedManifest(KokoroAneVariant variant, const std::filesystem::path& root, std::string& bytes,
                        std::stop_token stop = {});

// Lower-case hex digests of bytes.
std::string sha256Hex(std::string_view bytes);
bool matches(std::string_view bytes, std::int64_t size, std::string_view sha256);
// Size, then the large-file SHA-256 or the git blob SHA-1; an entry without size or id never matches.
bool matches(std::string_view bytes, const TreeFile& entry);
// A folder holding "coremldata.bin".
bool isCompiledModel(const std::filesystem::path& folder);

// Makes the language's pinned set complete and verified under its root and returns the root.
std::filesystem::path ensureAssets(KokoroAneVariant variant, const std::optional<std::filesystem::path>& directory,
                                   bool includeDecoders, std::stop_token stop = {});
void ensureBaseFile(std::string_view localPath, const std::filesystem::path& root, const TreeFile& entry,
                    std::stop_token stop = {});

// "<base directory>/<model folder>/" of one base model name.
std::string basePackagePrefix(std::string_view model, const Manifest::Base& base);
// The files of the manifest's base packages, from "base-index-v3.json" when it holds a complete
// set, else from the hub's listing at the base revision; written back to the index each time.
std::vector<TreeFile> basePackageFiles(const Manifest& manifest, const std::filesystem::path& root,
                                       std::stop_token stop = {});

// invalidVoicePack unless the id belongs to the variant.
void validateVoice(std::string_view voice, KokoroAneVariant variant);
// 522,240 bytes of little-endian floats, none infinite or NaN.
bool isValidVoiceData(std::string_view bytes);
// The binary form of a JSON voice (members "1" ... "510" of 256 finite numbers each).
std::string englishVoiceData(std::string_view json);
// A valid local voice file of the root, else the downloaded one stored in "voices/".
std::filesystem::path ensureVoice(std::string_view voice, KokoroAneVariant variant, const std::filesystem::path& root,
                                  std::stop_token stop = {});

}  // namespace sonwick::KokoroAneV3Assets
