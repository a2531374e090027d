/*
 * Installs and checks the files of one language's model set under a folder named after the pinned
 * revision. ensureAssets is the entry point: it obtains the manifest, then the files the manifest
 * selects, the base packages, the English vocabulary and the default voice, and stores the
 * manifest last. Each step keeps a local file that already matches its expected size and digest
 * and fetches it otherwise, so a repeated or interrupted installation picks up where it stopped.
 * The digest table is the only state in memory shared between calls, and it has to be set before a
 * manifest can be accepted.
 */
#include "speech/tts/kokoro/KokoroAneV3Assets.h"

#include <algorithm>
#include <mutex>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/MappedFile.h"
#include "platform/json/Json.h"
#include "speech/models/ContentDigest.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Net.h"
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick::KokoroAneV3Assets {

namespace fs = std::filesystem;
namespace json = quillory::json;

namespace {

// Guards digestTable, which is read and replaced only as a whole.
std::mutex digestMutex;
PinnedDigests digestTable;

std::int64_t requireInteger(const json::Json& object, std::string_view key) {
  const auto found = object.find(std::string(key));
  if (found == object.end() || !found->is_number_integer()) {
    throw json::DecodeError("Expected an integer for \"" + std::string(key) + "\"");
  }
  return found->get<std::int64_t>();
}

json::Json parseOrThrow(std::string_view bytes) {
  auto parsed = json::parse(bytes);
  if (!parsed) throw json::DecodeError("The data is not valid JSON");
  return std::move(*parsed);
}

std::vector<std::string> requireStrings(const json::Json& object, std::string_view key) {
  std::vector<std::string> values;
  for (const auto& item : json::requireArray(object, key)) {
    if (!item.is_string()) throw json::DecodeError("Expected strings in \"" + std::string(key) + "\"");
    values.push_back(item.get<std::string>());
  }
  return values;
}

std::string pinnedManifestDigest(KokoroAneVariant variant) {
  const PinnedDigests digests = pinnedDigests();
  switch (variant) {
    case KokoroAneVariant::english: return digests.englishManifest;
    case KokoroAneVariant::mandarin: return digests.mandarinManifest;
    // Japanese is the default branch, so this relies on the variant having been checked;
    // ensureAssets calls validateVariant first.
    default: return digests.japaneseManifest;
  }
}

// The local file's bytes when it is a regular file of `size` bytes, read in place; none otherwise
// (the size is compared before anything is read).
template <class Check>
bool localFileMatches(const fs::path& file, std::optional<std::int64_t> size, Check check) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  const auto actual = fs::file_size(file, error);
  // An expected size that is absent counts as a mismatch, so a tree entry without a size is never
  // satisfied by a local file.
  if (error || !size || static_cast<std::int64_t>(actual) != *size) return false;
  try {
    const quillory::files::MappedFile mapped(file);
    const auto bytes = mapped.bytes();
    // The view points into the mapping, which ends with this block; the check may read it but must
    // not keep it.
    return check(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception&) {
    // A file that cannot be opened or mapped is treated as not matching, which makes the caller
    // download it again instead of failing the installation.
    return false;
  }
}

// The compiled folder of a path inside a package: "<path up to .mlpackage/>" + ".mlmodelc".
std::optional<fs::path> compiledFolder(const fs::path& root, std::string_view path) {
  // For example "fast/KokoroAlbert_32.mlpackage/Manifest.json" gives
  // "fast/KokoroAlbert_32.mlmodelc" under the root. A path outside any package has no compiled
  // form and yields nothing.
  const auto at = path.find(".mlpackage/");
  if (at == std::string_view::npos) return std::nullopt;
  return root / (std::string(path.substr(0, at)) + ".mlmodelc");
}

void checkStop(std::stop_token stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
}

}  // namespace

const std::set<std::string>& expectedBaseModels() {
  static const std::set<std::string> models = {"KokoroAlbert",   "KokoroPostAlbert", "KokoroAlignment", "KokoroProsody",
                                               "KokoroNoise_v2", "KokoroVocoder",    "KokoroTail"};
  return models;
}

const std::vector<std::string>& requiredPackages() {
  static const std::vector<std::string> packages = {"fast/KokoroAlbert_32", "fast/KokoroAlbert_64",
                                                    "fast/KokoroSourceGenerator", "decoder/KokoroDecoderPre_120",
                                                    "decoder/KokoroDecoderPre_200"};
  return packages;
}

PinnedDigests pinnedDigests() {
  // The copy is made under the lock, so a caller works on one consistent table even if
  // setPinnedDigests runs meanwhile.
  std::lock_guard lock(digestMutex);
  return digestTable;
}

void setPinnedDigests(PinnedDigests digests) {
  std::lock_guard lock(digestMutex);
  digestTable = std::move(digests);
}

// Checks only that members exist and have the right type. Whether the values are acceptable is
// decided later: the base checkpoint and language in pinnedManifest, the schema version and paths
// in requiredFiles.
Manifest Manifest::decode(std::string_view bytes) {
  const json::Json root = parseOrThrow(bytes);
  if (!root.is_object()) throw json::DecodeError("Expected a manifest object");
  Manifest manifest;
  manifest.schemaVersion = requireInteger(root, "schema_version");
  manifest.language = json::requireString(root, "language");
  const json::Json& base = json::requireObject(root, "base");
  manifest.base.repoId = json::requireString(base, "repo_id");
  manifest.base.revision = json::requireString(base, "revision");
  manifest.base.directory = json::requireString(base, "directory");
  manifest.base.models = requireStrings(base, "models");
  for (const auto& item : json::requireArray(root, "files")) {
    if (!item.is_object()) throw json::DecodeError("Expected file objects in \"files\"");
    manifest.files.push_back({json::requireString(item, "path"), requireInteger(item, "bytes"),
                              json::requireString(item, "sha256")});
  }
  return manifest;
}

std::vector<TreeFile> TreeFile::decodeList(std::string_view bytes) {
  const json::Json root = parseOrThrow(bytes);
  if (!root.is_array()) throw json::DecodeError("Expected an array of tree entries");
  std::vector<TreeFile> entries;
  for (const auto& item : root) {
    if (!item.is_object()) throw json::DecodeError("Expected tree entry objects");
    TreeFile entry;
    entry.type = json::requireString(item, "type");
    entry.path = json::requireString(item, "path");
    // Absent optional members leave the field empty, but a member that is present with the wrong
    // type still throws. An "lfs" object must likewise carry its "oid".
    if (item.contains("size")) entry.size = requireInteger(item, "size");
    entry.oid = json::optionalString(item, "oid");
    if (item.contains("lfs")) entry.lfsOid = json::requireString(json::requireObject(item, "lfs"), "oid");
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Writes the same member names that decodeList reads, so a list survives the round trip; members
// of the hub's listing that TreeFile does not hold are lost.
std::string TreeFile::encodeList(const std::vector<TreeFile>& entries) {
  json::Json list = json::Json::array();
  for (const auto& entry : entries) {
    json::Json item = {{"type", entry.type}, {"path", entry.path}};
    if (entry.size) item["size"] = *entry.size;
    if (entry.oid) item["oid"] = *entry.oid;
    if (entry.lfsOid) item["lfs"] = {{"oid", *entry.lfsOid}};
    list.push_back(std::move(item));
  }
  return list.dump();
}

void validateVariant(KokoroAneVariant variant) {
  if (variant != KokoroAneVariant::english && variant != KokoroAneVariant::mandarin &&
      variant != KokoroAneVariant::japanese) {
    throw KokoroAneError::inputProcessingFailed("ANE-v3 currently supports English, Japanese and Mandarin");
  }
}

std::string_view languageCode(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::mandarin: return "zh";
    case KokoroAneVariant::japanese: return "ja";
    // Any other variant also maps to "en", which is why unsupported ones have to be turned away by
    // validateVariant beforehand.
    default: return "en";
  }
}

std::string_view baseDirectory(KokoroAneVariant variant) {
  // English and Japanese share one base directory; only Mandarin has its own. pinnedManifest
  // compares this name with the manifest's.
  return variant == KokoroAneVariant::mandarin ? "ANE-zh" : "ANE";
}

std::string_view defaultVoice(KokoroAneVariant variant) { return kokoroAneVariant::defaultVoice(variant); }

fs::path languageRoot(KokoroAneVariant variant, const std::optional<fs::path>& directory) {
  const fs::path base =
      directory ? *directory : TtsCacheDirectory::ensure() / KokoroAneResourceDownloader::modelsSubdirectory;
  // With the revision in the path, files of different pinned commits never share a folder. The
  // cache directory is only looked up when the caller gives none.
  return base / ("kokoro-82m-coreml/ANE-v3/" + std::string(v3Revision) + "/" + std::string(languageCode(variant)));
}

std::string remoteDirectory(KokoroAneVariant variant) {
  // English lies directly in the remote root, as in "ANE-v3/manifest.json", while Mandarin uses
  // "ANE-v3/zh/manifest.json". Locally each language has its own folder, "en" included.
  if (variant == KokoroAneVariant::english) return std::string(remoteRoot);
  return std::string(remoteRoot) + "/" + std::string(languageCode(variant));
}

void validateAssetPath(std::string_view path) {
  // These paths become part of a URL as well as of a local file name. In a URL, ? and # would end
  // the path and % would start an escape; a leading slash would replace the root when joined to
  // it.
  bool unsafe = path.empty() || path.front() == '/' || path.find_first_of("\\?#%") != std::string_view::npos;
  // Walks the pieces between slashes and stops at the first bad one. "a//b" fails on its empty
  // middle piece, "a/" on the empty piece after the last slash, and "a/../b" on its second piece.
  for (std::size_t start = 0; !unsafe;) {
    const auto end = path.find('/', start);
    const std::string_view piece = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    unsafe = piece.empty() || piece == "." || piece == "..";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (unsafe) throw KokoroAneError::downloadFailed("Unsafe asset path: " + std::string(path));
}

std::string assetURL(std::string_view path, std::string_view revision) {
  validateAssetPath(path);
  const std::string text = ModelRegistry::baseURL() + "/" + std::string(repository) + "/resolve/" +
                           std::string(revision) + "/" + std::string(path);
  if (!Url::parse(text)) throw KokoroAneError::downloadFailed("Invalid asset URL");
  return text;
}

std::string fetchAsset(std::string_view path, std::string_view revision, std::stop_token stop) {
  const std::string url = assetURL(path, revision);
  return ModelHub::fetchFile(url, "Kokoro ANE-v3 " + std::string(path), 4, 1.0, stop);
}

std::vector<File> requiredFiles(const Manifest& manifest, bool includeDecoders) {
  if (manifest.schemaVersion != 1) throw KokoroAneError::downloadFailed("Unsupported v3 manifest");
  // Covers every listed file, including those the selection below passes over, so a single bad
  // path rejects the whole manifest.
  for (const auto& file : manifest.files) validateAssetPath(file.path);
  std::vector<File> selection;
  std::set<std::string> seen;
  for (const auto& file : manifest.files) {
    const std::string& path = file.path;
    const bool package = (path.starts_with("fast/") || path.starts_with("decoder/")) &&
                         path.find(".mlpackage/") != std::string::npos;
    // Voices are recognised only by ".bin" at the top level; a ".bin" in any folder other than the
    // two package folders is ignored.
    const bool topLevelVoice = path.find('/') == std::string::npos && path.ends_with(".bin");
    if (!package && path != "fast/native-source.json" && path != "vocab.json" && !topLevelVoice) continue;
    // Only selected paths are tested for duplicates. Two entries for one path could carry
    // different digests, and each would then overwrite the other's file.
    if (!seen.insert(path).second) throw KokoroAneError::downloadFailed("Incomplete v3 manifest");
    selection.push_back(file);
  }
  bool complete = !selection.empty() && seen.contains("fast/native-source.json");
  // A package counts as present when its Manifest.json is listed, for example
  // "fast/KokoroAlbert_32.mlpackage/Manifest.json"; its other files are not checked for here.
  for (const auto& name : requiredPackages()) complete = complete && seen.contains(name + ".mlpackage/Manifest.json");
  if (!complete) throw KokoroAneError::downloadFailed("Incomplete v3 manifest");
  if (includeDecoders) return selection;
  // Filtering comes after the completeness test, so a manifest lacking decoders is refused even
  // when the caller does not want them.
  std::erase_if(selection, [](const File& file) {
    return file.path.starts_with("decoder/") || file.path.starts_with("fast/KokoroSourceGenerator.mlpackage/") ||
           file.path == "fast/native-source.json";
  });
  return selection;
}

Manifest pinnedManifest(KokoroAneVariant variant, const fs::path& root, std::string& bytes, std::stop_token stop) {
  const std::string expected = pinnedManifestDigest(variant);
  std::error_code error;
  bytes = quillory::files::readFile(root / manifestFile, error).value_or(std::string());
  if (sha256Hex(bytes) != expected) {
    bytes = fetchAsset(remoteDirectory(variant) + "/" + std::string(manifestFile), v3Revision, stop);
  }
  // Applies to the local and the downloaded text alike, and comes before decoding, so only text
  // with the pinned digest is ever parsed.
  if (sha256Hex(bytes) != expected) throw KokoroAneError::downloadFailed("Invalid pinned v3 manifest checksum");
  Manifest manifest = Manifest::decode(bytes);
  // Compared as a set, so the order of the names and repeated names do not matter, but a missing
  // or additional model does.
  const std::set<std::string> models(manifest.base.models.begin(), manifest.base.models.end());
  // A correct digest is not enough: the manifest must also agree with the constants compiled in. A
  // Mandarin manifest's digest entered in the English slot, for instance, passes the checksum but
  // fails here, "zh" against "en".
  if (manifest.language != languageCode(variant) || manifest.base.repoId != repository ||
      manifest.base.revision != baseRevision || manifest.base.directory != baseDirectory(variant) ||
      models != expectedBaseModels()) {
    throw KokoroAneError::downloadFailed("Unexpected v3 checkpoint dependencies");
  }
  return manifest;
}

std::string sha256Hex(std::string_view bytes) {
  auto digest = ContentDigest::forFile(RemoteFile::ContentID{RemoteFile::ContentID::Kind::lfsSHA256, std::string(64, '0')},
                                       static_cast<std::int64_t>(bytes.size()));
  digest->update(bytes);
  return digest->finish();
}

bool matches(std::string_view bytes, std::int64_t size, std::string_view sha256) {
  // The size is compared first, so bytes of the wrong length are rejected without being hashed.
  return static_cast<std::int64_t>(bytes.size()) == size && sha256Hex(bytes) == sha256;
}

bool matches(std::string_view bytes, const TreeFile& entry) {
  if (!entry.size || *entry.size != static_cast<std::int64_t>(bytes.size())) return false;
  // The large-file id takes precedence because for such files the git object id describes the
  // small pointer file in the repository, not the content that is downloaded.
  if (entry.lfsOid) return sha256Hex(bytes) == *entry.lfsOid;
  if (!entry.oid) return false;
  // Git hashes a blob as a header holding its length followed by the content, so the digest
  // depends on the size as well as on the bytes.
  auto digest = ContentDigest::forFile(RemoteFile::ContentID{RemoteFile::ContentID::Kind::gitBlobSHA1, std::string(40, '0')},
                                       static_cast<std::int64_t>(bytes.size()));
  digest->update(bytes);
  return digest->finish() == *entry.oid;
}

bool isCompiledModel(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && fs::exists(folder / "coremldata.bin", error);
}

void ensureBaseFile(std::string_view localPath, const fs::path& root, const TreeFile& entry, std::stop_token stop) {
  checkStop(stop);
  // A compiled folder stands in for its whole package, so the package's source files may be absent
  // without being fetched again. Their digests are not consulted in that case.
  if (const auto compiled = compiledFolder(root, localPath); compiled && isCompiledModel(*compiled)) return;
  const fs::path file = root / std::string(localPath);
  if (localFileMatches(file, entry.size, [&](std::string_view bytes) { return matches(bytes, entry); })) return;
  // Two paths are in play: entry.path is the file's place in the repository, localPath its place
  // under the root.
  const std::string data = fetchAsset(entry.path, baseRevision, stop);
  if (!matches(data, entry)) throw KokoroAneError::downloadFailed("Checksum mismatch: " + std::string(localPath));
  quillory::files::writeAtomically(file, data);
}

fs::path ensureAssets(KokoroAneVariant variant, const std::optional<fs::path>& directory, bool includeDecoders,
                      std::stop_token stop) {
  // Must come first: languageCode would turn an unsupported variant into "en" and the files would
  // land in the English folder.
  validateVariant(variant);
  const fs::path root = languageRoot(variant, directory);
  std::error_code error;
  quillory::files::createPrivateFolders(root, error);
  if (error) throw fs::filesystem_error("Cannot create the v3 asset folder", root, error);

  std::string manifestBytes;
  const Manifest manifest = pinnedManifest(variant, root, manifestBytes, stop);
  for (const auto& file : requiredFiles(manifest, includeDecoders)) {
    checkStop(stop);
    if (const auto compiled = compiledFolder(root, file.path); compiled && isCompiledModel(*compiled)) continue;
    if (localFileMatches(root / file.path, file.bytes,
                         [&](std::string_view bytes) { return matches(bytes, file.bytes, file.sha256); })) {
      continue;
    }
    const std::string data = fetchAsset(remoteDirectory(variant) + "/" + file.path, v3Revision, stop);
    if (!matches(data, file.bytes, file.sha256)) throw KokoroAneError::downloadFailed("Checksum mismatch: " + file.path);
    quillory::files::writeAtomically(root / file.path, data);
  }

  // Replaces the base directory and its slash with "base/". For "ANE" that is 4 characters, so
  // "ANE/x/y" is stored as "base/x/y"; for "ANE-zh" it is 7. Packages thus lie in the same local
  // place for every language.
  const std::size_t strip = manifest.base.directory.size() + 1;
  for (const auto& entry : basePackageFiles(manifest, root, stop)) {
    ensureBaseFile("base/" + entry.path.substr(strip), root, entry, stop);
  }

  if (variant == KokoroAneVariant::english) {
    // The English vocabulary comes from the base revision and has a pinned digest of its own, so
    // it is checked apart from the manifest's files. A file that cannot be read counts as zero
    // bytes, fails the size of 1416 and is fetched.
    const std::string expected = pinnedDigests().englishVocab;
    const std::string local = quillory::files::readFile(root / "vocab.json", error).value_or(std::string());
    if (!matches(local, englishVocabBytes, expected)) {
      const std::string data = fetchAsset("ANE/vocab.json", baseRevision, stop);
      if (!matches(data, englishVocabBytes, expected)) {
        throw KokoroAneError::downloadFailed("Invalid English vocab checksum");
      }
      quillory::files::writeAtomically(root / "vocab.json", data);
    }
  }

  (void)ensureVoice(defaultVoice(variant), variant, root, stop);
  // Stored only after every other step has succeeded, so a first installation that breaks off
  // leaves no manifest behind. The raw bytes are written rather than a re-encoded manifest, since
  // the next run compares the file's digest with the pinned one.
  quillory::files::writeAtomically(root / manifestFile, manifestBytes);
  return root;
}

}  // namespace sonwick::KokoroAneV3Assets
