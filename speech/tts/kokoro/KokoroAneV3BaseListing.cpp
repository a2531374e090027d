// The base package files of the v3 asset set: the hub's tree listing at the base revision, kept
// in "base-index-v3.json" of the language root.
#include <set>

#include "platform/files/AtomicFile.h"
#include "speech/models/HFTreeLister.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelRegistry.h"
#include "speech/tts/kokoro/KokoroAneV3Assets.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick::KokoroAneV3Assets {

namespace fs = std::filesystem;

namespace {

// The files a package needs to count as complete; compiled folders have their own list below.
// Other files inside a package are kept as well but are not demanded.
const std::vector<std::string_view> packageFiles = {"Manifest.json", "Data/com.apple.CoreML/model.mlmodel",
                                                    "Data/com.apple.CoreML/weights/weight.bin"};
const std::vector<std::string_view> compiledFiles = {"coremldata.bin", "model.mil", "weights/weight.bin"};

// The files of the listed entries inside the packages, each path checked, every package complete.
std::vector<TreeFile> packageEntries(const std::vector<TreeFile>& entries, const Manifest& manifest) {
  std::vector<std::string> prefixes;
  for (const auto& model : manifest.base.models) prefixes.push_back(basePackagePrefix(model, manifest.base));
  std::vector<TreeFile> kept;
  std::set<std::string> paths;
  for (const auto& entry : entries) {
    if (entry.type != "file") continue;
    // Each prefix ends with a slash, so "ANE/KokoroNoise_v2.mlpackage/" cannot match a folder
    // whose name merely starts the same way.
    const bool inside = std::any_of(prefixes.begin(), prefixes.end(),
                                    [&](const std::string& prefix) { return entry.path.starts_with(prefix); });
    if (!inside) continue;
    kept.push_back(entry);
    paths.insert(entry.path);
  }
  for (const auto& entry : kept) validateAssetPath(entry.path);
  // Checks every model of the manifest, so a listing cut short is refused here even if each of its
  // entries is fine. A model named twice is just checked twice.
  for (const auto& prefix : prefixes) {
    for (const auto file : prefix.ends_with(".mlmodelc/") ? compiledFiles : packageFiles) {
      if (!paths.contains(prefix + std::string(file))) {
        throw KokoroAneError::downloadFailed("Pinned base packages are incomplete");
      }
    }
  }
  return kept;
}

std::vector<TreeFile> listBaseFolder(const Manifest& manifest, std::stop_token stop) {
  std::optional<std::string> next = ModelRegistry::apiModels(
      repository, "tree/" + std::string(baseRevision) + "/" + manifest.base.directory + "?recursive=true&limit=1000");
  // Links to further pages come from the response, so they are held to this hub and this
  // repository before fetchWithAuth() is called on them.
  const std::string allowed = ModelRegistry::baseURL() + "/api/models/" + std::string(repository) + "/";
  std::vector<TreeFile> entries;
  std::set<std::string> visited;
  while (next) {
    // insert() reports false for an address already fetched. Without this a page linking back to
    // an earlier one would keep the loop going forever.
    if (!visited.insert(*next).second) throw KokoroAneError::downloadFailed("Repeated asset listing page");
    const auto [body, response] = ModelHub::fetchWithAuth(*next, stop);
    // Only 200 will do: a 206 may hold part of the list, and a 304 brings no list at all.
    if (response.status != 200) throw KokoroAneError::downloadFailed("Unable to list pinned base packages");
    auto page = TreeFile::decodeList(body);
    entries.insert(entries.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    next = HFTreeLister::nextPageURL(response);
    if (next && !next->starts_with(allowed)) throw KokoroAneError::downloadFailed("Invalid pagination URL");
  }
  return entries;
}

}  // namespace

std::string basePackagePrefix(std::string_view model, const Manifest::Base& base) {
  std::string name(model);
  // The manifest names these two models without the suffix, while their folders carry it:
  // "KokoroTail" in "ANE" gives "ANE/KokoroTail_v2.mlmodelc/".
  if (name == "KokoroProsody" || name == "KokoroTail") name += "_v2";
  const bool compiled = name == "KokoroProsody_v2" || name == "KokoroTail_v2" ||
                        (base.directory == "ANE-zh" && name == "KokoroNoise_v2");
  return base.directory + "/" + name + (compiled ? ".mlmodelc/" : ".mlpackage/");
}

std::vector<TreeFile> basePackageFiles(const Manifest& manifest, const fs::path& root, std::stop_token stop) {
  const fs::path index = root / baseIndexFile;
  std::optional<std::vector<TreeFile>> kept;
  std::error_code error;
  if (const auto bytes = quillory::files::readFile(index, error)) {
    try {
      // A cached index goes through the same checks as a fresh listing, so one made for other
      // models does not pass if it lacks a package this manifest needs.
      kept = packageEntries(TreeFile::decodeList(*bytes), manifest);
    } catch (const std::exception&) {
      // An index that does not decode or fails the checks is dropped and listed again, so that a
      // damaged file never fails every later installation.
      fs::remove(index, error);
    }
  }
  // Errors from here go to the caller, and since the index is written below, a failed listing
  // leaves none behind.
  if (!kept) kept = packageEntries(listBaseFolder(manifest, stop), manifest);
  // Also runs when the cached index was good, which drops entries outside the packages from the
  // file.
  quillory::files::writeAtomically(index, TreeFile::encodeList(*kept));
  return std::move(*kept);
}

}  // namespace sonwick::KokoroAneV3Assets
