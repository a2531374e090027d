/*
 * Makes sure the files a Kokoro engine needs are on disk and returns where they are, fetching only
 * when something is missing or rejected. Variant files live in a folder per repository under the
 * models root, while the lexicon caches and the shared G2P models go into the common kokoro
 * folder. The voice and Mandarin functions take the repository folder as an argument, so its path
 * has to be worked out first. Required assets report failure by an exception; the jieba HMM, g2pW
 * and English lexicon functions log it and return nothing, so the caller can go on without them.
 */
#include "speech/tts/kokoro/KokoroAneResourceDownloader.h"

#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/japanese/JapaneseMecabDictionary.h"
#include "speech/tts/kokoro/KokoroAneModelCacheMigrationCoordinator.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick::KokoroAneResourceDownloader {

namespace fs = std::filesystem;
namespace C = KokoroAneConstants;

namespace {

const AppLogger& logger() {
  static const AppLogger instance("KokoroAneResourceDownloader");
  return instance;
}

// A path that cannot be queried counts as absent, since the error code overload returns false
// instead of throwing. Only existence is tested, not size or content, so whatever is stored under
// a final name is taken as complete by later calls.
bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Paths are counted from the root of the one G2P repository, so callers add the variant's
// subfolder themselves.
std::string hubURL(std::string_view path) {
  return ModelRegistry::resolveModel(C::g2pRemoteRepo, path, hubRevision);
}

std::string kilobytes(std::size_t bytes) { return std::to_string(bytes / 1024); }

// The single-file routine: GET into memory, 2xx only, written atomically.
void fetchAndStore(const std::string& url, const std::string& description, const fs::path& destination) {
  // The whole body is in memory before the file is touched. If the fetch throws, the destination
  // stays absent and the next call tries again.
  const std::string body = AssetDownloader::fetchData(url, description, ModelHub::session(), logger());
  quillory::files::writeAtomically(destination, body);
  logger().info("Cached " + destination.filename().string() + " (" + kilobytes(body.size()) + " KB)");
}

// The voice name with only its letters, numbers and "_".
std::string cleanVoiceName(const std::string& voice) {
  std::string clean;
  for (const char32_t c : quillory::text::scalars(voice)) {
    // Slashes and dots are dropped, so a name cannot lead out of the voice folder: "a/../b"
    // becomes "ab". Different names can therefore share one file.
    if (c == U'_' || quillory::text::isLetter(c) || quillory::text::isNumber(c)) quillory::text::appendUtf8(clean, c);
  }
  return clean;
}

// One GET whose body is returned only for a 2xx answer; nothing for every other outcome.
std::optional<std::string> tryFetch(const std::string& path, const std::string& description) {
  try {
    const std::string url = hubURL(path);
    logger().debug("Fetching " + description + " from " + redactedUrl(url));
    HttpRequest request;
    request.url = url;
    auto [body, response] = ModelHub::session().data(request, {});
    if (response.status < 200 || response.status > 299) return std::nullopt;
    // The explicit move is needed because a structured binding is not moved implicitly on return;
    // without it the body would be copied.
    return std::move(body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The local name is the one tested and written in the cache folder; the remote name is used only
// to build the URL.
struct AssetFile {
  std::string_view local;
  std::string_view remote;
};

fs::path kokoroFolder(const std::optional<fs::path>& directory) {
  return modelsRoot(directory) / folderName(Repo::kokoro);
}

}  // namespace

// A given directory is used as it stands, while the default cache directory gets the models
// subfolder added.
fs::path modelsRoot(const std::optional<fs::path>& directory) {
  if (directory) return *directory;
  return TtsCacheDirectory::ensure() / modelsSubdirectory;
}

fs::path repoDirectory(KokoroAneVariant variant, const std::optional<fs::path>& directory) {
  return modelsRoot(directory) / folderName(kokoroAneVariant::repo(variant));
}

fs::path ensureModels(KokoroAneVariant variant, const std::optional<fs::path>& directory,
                      const std::set<std::string>& additionalModelNames, const ProgressHandler& progressHandler) {
  const fs::path root = modelsRoot(directory);
  const Repo repo = kokoroAneVariant::repo(variant);
  const fs::path folder = root / folderName(repo);
  std::set<std::string> required = ModelNames::getRequiredModelNames(repo, std::nullopt);
  // Additional names join the presence check as well as the download. Left out here, they would
  // not be fetched once the standard models are in the folder.
  required.insert(additionalModelNames.begin(), additionalModelNames.end());

  // Migration comes before the presence check, so files it puts into the folder count as cached
  // and need no download.
  KokoroAneModelCacheMigrationCoordinator::shared().migrateIfNeeded(repo, root, folder, progressHandler);

  const std::string raw(kokoroAneVariant::rawValue(variant));
  bool complete = true;
  for (const auto& name : required) {
    if (!isPresent(folder / name)) {
      complete = false;
      break;
    }
  }
  if (complete) {
    logger().info("Kokoro models (" + raw + ") found in cache at " + folder.string());
    return folder;
  }
  logger().info("Downloading Kokoro models (" + raw + ") from HuggingFace...");
  ModelHub::download(repo, root, std::nullopt, additionalModelNames, DownloadConfig::defaults(), progressHandler);
  return folder;
}

// Tries the cached file, then the binary pack on the hub, then for some variants a JSON pack
// converted to binary. File names use the cleaned voice name, but the errors quote the name as it
// was passed in. A network failure and a voice that does not exist both end in voiceNotFound,
// because the fetch helper reports them alike.
fs::path ensureVoicePack(const std::string& voice, const fs::path& repoDirectory, KokoroAneVariant variant) {
  const std::string clean = cleanVoiceName(voice);
  if (clean.empty()) throw KokoroAneError::downloadFailed("Invalid voice name: " + voice);
  const std::string relative = (kokoroAneVariant::useVoicesSubdir(variant) ? "voices/" : "") + clean + ".bin";
  const fs::path destination = repoDirectory / relative;
  if (isPresent(destination)) return destination;
  ModelHub::createFolders(destination.parent_path());

  const Repo repo = kokoroAneVariant::repo(variant);
  const std::string raw(kokoroAneVariant::rawValue(variant));
  logger().info("Downloading voice pack '" + clean + "' (" + raw + ") from HuggingFace...");
  const auto sub = subPath(repo);
  // The hub keeps the same layout below the repository's subfolder, if it has one. With subfolder
  // "S", voice "ab" and a voices folder, the path is "S/voices/ab.bin".
  const std::string hubPath = sub ? *sub + "/" + relative : relative;
  // The exact size is required before storing. A short body or an error page sent with status 200
  // would otherwise be found in the cache and returned by each later call.
  if (const auto body = tryFetch(hubPath, clean + " voice pack");
      body && body->size() == KokoroAneVoicePack::byteCount) {
    quillory::files::writeAtomically(destination, *body);
    logger().info("Downloaded voice pack '" + clean + "' (" + kilobytes(body->size()) + " KB)");
    return destination;
  }
  // The JSON path has no subfolder prefix: these packs are looked up in "voices/" at the
  // repository root.
  if (!kokoroAneVariant::useVoicesSubdir(variant)) {
    if (const auto json = tryFetch("voices/" + clean + ".json", clean + " voice pack (json)")) {
      // A JSON body that fails to parse with a KokoroAneError leaves this empty, and the call
      // falls through to voiceNotFound. Other exceptions pass to the caller.
      std::optional<KokoroAneVoicePack> pack;
      try {
        pack.emplace(KokoroAneVoicePack::loadFromJSON(*json));
      } catch (const KokoroAneError&) {
      }
      if (pack) {
        quillory::files::writeAtomically(destination, pack->binaryData());
        logger().info("Converted voice pack '" + clean + "' from voices/" + clean + ".json (" +
                      kilobytes(json->size()) + " KB \u2192 510 KB)");
        return destination;
      }
    }
  }
  throw KokoroAneError::voiceNotFound(voice, raw, kokoroAneVariant::knownVoices(variant));
}

// The first file that cannot be fetched ends the call with an exception. Files stored before it
// stay, so the next call fetches only the rest.
fs::path ensureMandarinG2P(const fs::path& repoDirectory, const ProgressHandler&) {
  const fs::path folder = repoDirectory / C::g2pSubdir;
  fs::create_directories(folder);
  const AssetFile files[] = {{C::g2pPinyinPhrasesFile, C::g2pPinyinPhrasesRemoteFile},
                             {C::g2pPinyinSingleFile, C::g2pPinyinSingleRemoteFile}};
  for (const auto& file : files) {
    const std::string name(file.local);
    if (isPresent(folder / name)) continue;
    logger().info("Downloading Mandarin G2P asset '" + name + "' from Tarnvale/kokoro-82m-coreml/ANE-zh/assets/...");
    fetchAndStore(hubURL(std::string(C::g2pRemoteSubdir) + "/" + std::string(file.remote)), "Mandarin G2P asset " + name,
                  folder / name);
  }
  return folder;
}

// Unlike the Mandarin files, a cached file must also pass validation on each call, and one that
// fails is removed and fetched again.
fs::path ensureJapaneseG2P(const fs::path& repoDirectory) {
  const fs::path folder = repoDirectory / C::g2pSubdir;
  fs::create_directories(folder);
  for (const std::string_view file : C::japaneseG2PFiles) {
    const std::string name(file);
    const fs::path destination = folder / name;
    // Removal errors are ignored, so a rejected file may still be in place. The flag carries the
    // rejection into the download descriptor.
    bool rejected = false;
    if (isPresent(destination)) {
      try {
        JapaneseMecabDictionary::validateAssetFile(name, destination);
        continue;
      } catch (const std::exception& error) {
        logger().warning("Cached Japanese G2P asset '" + name + "' rejected (" + error.what() + "); re-downloading");
        std::error_code ignored;
        fs::remove(destination, ignored);
        rejected = true;
      }
    }
    logger().info("Downloading Japanese G2P asset '" + name + "' from Tarnvale/kokoro-82m-coreml/ANE-ja/assets/...");
    AssetDownloader::Descriptor descriptor{"Japanese G2P asset " + name,
                                           hubURL(std::string(C::japaneseG2PRemoteSubdir) + "/" + name), destination,
                                           !rejected,
                                           AssetDownloader::TransferMode::file(AssetDownloader::defaultFileMover())};
    AssetDownloader::ensure(descriptor, ModelHub::session(), logger());
  }
  return folder;
}

// The three tables count only as a set: the first failure returns nothing, even if the others are
// on disk. No failure is remembered here, so a later call tries the missing files again.
std::optional<fs::path> ensureMandarinJiebaHmm(const fs::path& repoDirectory) {
  const fs::path folder = repoDirectory / C::g2pSubdir;
  try {
    fs::create_directories(folder);
  } catch (const std::exception& error) {
    logger().warning(std::string("Could not create jieba HMM cache dir: ") + error.what());
    return std::nullopt;
  }
  const AssetFile files[] = {{C::jiebaHmmStartFile, C::jiebaHmmStartRemoteFile},
                             {C::jiebaHmmTransFile, C::jiebaHmmTransRemoteFile},
                             {C::jiebaHmmEmitFile, C::jiebaHmmEmitRemoteFile}};
  for (const auto& file : files) {
    const std::string name(file.local);
    if (isPresent(folder / name)) continue;
    logger().info("Downloading jieba HMM asset '" + name + "' from Tarnvale/kokoro-82m-coreml/ANE-zh/assets/...");
    try {
      fetchAndStore(hubURL(std::string(C::g2pRemoteSubdir) + "/" + std::string(file.remote)), "jieba HMM asset " + name,
                    folder / name);
    } catch (const std::exception& error) {
      logger().warning("Jieba HMM asset '" + name + "' unavailable (" + error.what() +
                       "); HMM segmentation disabled.");
      return std::nullopt;
    }
  }
  return folder;
}

std::optional<fs::path> ensureMandarinG2pw(const fs::path& repoDirectory) {
  const fs::path folder = repoDirectory / C::g2pwSubdir;
  try {
    fs::create_directories(folder);
  } catch (const std::exception& error) {
    logger().info(std::string("g2pW assets unavailable (could not create cache dir: ") + error.what() + ")");
    return std::nullopt;
  }
  const AssetFile files[] = {{C::g2pwVocabFile, C::g2pwVocabRemoteFile},
                             {C::g2pwPolyphonicCharsFile, C::g2pwPolyphonicCharsRemoteFile}};
  for (const auto& file : files) {
    const std::string name(file.local);
    if (isPresent(folder / name)) continue;
    try {
      fetchAndStore(hubURL(std::string(C::g2pwRemoteSubdir) + "/" + std::string(file.remote)),
                    "Mandarin g2pW asset " + name, folder / name);
    } catch (const std::exception& error) {
      logger().info("g2pW asset '" + name + "' unavailable (" + error.what() + ") \u2014 Mandarin G2P will run dict-only");
      return std::nullopt;
    }
  }
  // Only the two small files are fetched above. The model bundle is looked for but not downloaded
  // here, so it must already be in the folder.
  const fs::path bundle = folder / C::g2pwModelBundle;
  if (!isPresent(bundle)) {
    logger().info("g2pW CoreML bundle missing at " + bundle.string() + " \u2014 Mandarin G2P will run dict-only");
    return std::nullopt;
  }
  return folder;
}

// Failures are thrown, so a caller that can do without the lexicon has to catch them. The URL is
// built from the shared kokoro repository, not through the helper for the G2P repository.
fs::path ensureLexiconCache(std::string_view fileName, const std::optional<fs::path>& directory) {
  const std::string name(fileName);
  const fs::path folder = kokoroFolder(directory);
  fs::create_directories(folder);
  const fs::path destination = folder / name;
  if (isPresent(destination)) return destination;
  AssetDownloader::Descriptor descriptor{name, ModelRegistry::resolveModel(remotePath(Repo::kokoro), name, hubRevision),
                                         destination, true,
                                         AssetDownloader::TransferMode::data(AssetDownloader::defaultDataWriter())};
  return AssetDownloader::ensure(descriptor, ModelHub::session(), logger());
}

// Returns the folder that holds the lexicon, not the file, so the caller has to pick the British
// or US file itself.
std::optional<fs::path> ensureEnglishLexicon(const std::optional<fs::path>& directory, bool british) {
  try {
    const fs::path file = ensureLexiconCache(british ? "gb_lexicon_cache.json" : "us_lexicon_cache.json", directory);
    return file.parent_path();
  } catch (const std::exception& error) {
    logger().warning(std::string("English lexicon cache unavailable (") + error.what() +
                     ") \u2014 falling back to BART G2P only");
    return std::nullopt;
  }
}

// One missing model is enough to start the download for the whole G2P set, which the "g2p-only"
// argument selects.
void ensureG2PAssets(const std::optional<fs::path>& directory, const ProgressHandler& progressHandler) {
  const fs::path root = modelsRoot(directory);
  const fs::path folder = root / folderName(Repo::kokoro);
  bool complete = true;
  for (const auto& name : ModelNames::G2P::requiredModels()) {
    if (!isPresent(folder / name)) {
      complete = false;
      break;
    }
  }
  if (complete) return;
  logger().info("Downloading shared kokoro G2P assets from HuggingFace...");
  ModelHub::download(Repo::kokoro, root, std::string("g2p-only"), {}, DownloadConfig::defaults(), progressHandler);
}

// Bundles are checked and fetched one by one. If a download throws, those already complete stay
// and are skipped next time. Existence alone is not enough, because a bundle is a folder that can
// be there with only part of its content.
void ensureMultilingualG2PAssets(const std::optional<fs::path>& directory, const ProgressHandler& progressHandler) {
  const fs::path folder = kokoroFolder(directory);
  for (const auto& name : ModelNames::MultilingualG2P::requiredModels()) {  // ascending: the decoder first
    // A bundle is complete when it holds its graph (and any external data it names).
    if (isPresent(folder / name) && !ModelHub::missingModelComponent(folder / name)) continue;
    logger().info("Downloading " + name + " from HuggingFace...");
    ModelHub::downloadSubdirectory(Repo::kokoro, name, folder, DownloadConfig::defaults(), progressHandler);
  }
}

}  // namespace sonwick::KokoroAneResourceDownloader
