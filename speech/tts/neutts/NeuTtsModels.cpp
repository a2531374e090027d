/*
 * Finds the engine's assets on disk or fetches them, opens the three models and the tokenizer, and
 * refuses models that do not fit the geometry. `load` runs the whole path: it picks the base
 * folder, looks for the required files, downloads when one is missing, then opens and checks. The
 * check reads model descriptions alone, so a mismatch shows up at load and not in the middle of
 * synthesis. Errors leave as exceptions, so a caller never gets a half-filled `NeuTtsModels`.
 */
#include "speech/tts/neutts/NeuTtsModels.h"

#include <algorithm>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/ml/ModelState.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Repo.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::NeuTts;

const AppLogger& logger() {
  static const AppLogger instance("NeuTtsModels");
  return instance;
}

std::string samplePath(std::string_view speaker) { return "samples/" + std::string(speaker) + ".json"; }

// Being `[[noreturn]]`, it lets callers go on to use a pointer or iterator right after their
// failed-lookup branch.
[[noreturn]] void mismatch(std::string_view file, const std::string& what) {
  throw ml::ModelError(std::string(file) + " " + what);
}

// The element count of a fully known shape; -1 when a dimension is fixed only at run time.
std::int64_t knownCount(const ml::Shape& shape) {
  // A negative dimension must be caught before the multiplication: [1, -1, 64] gives -1 here, not
  // a product of -64.
  if (std::any_of(shape.begin(), shape.end(), [](auto d) { return d < 0; })) return -1;
  const auto count = ml::MultiArray::elementCount(shape);
  if (!count) throw ml::ModelError("a shape of " + std::to_string(shape.size()) + " dimensions is too large to hold");
  return *count;
}

void expectCount(const ml::Model& model, std::string_view file, const std::string& feature, std::int64_t count) {
  const auto* found = model.description().output(feature);
  if (!found) mismatch(file, "output " + feature + " missing");
  const auto have = knownCount(found->shape);
  // An unknown count (-1) passes, because a size fixed at run time cannot be compared at load.
  if (have >= 0 && have != count) {
    mismatch(file, "output " + feature + " holds " + std::to_string(have) + " values, expected " + std::to_string(count));
  }
}

void checkGeometry(const NeuTtsModels& models, const NeuTtsGeometry& g) {
  const auto* ids = models.prefill->description().input("input_ids");
  // The whole shape is compared, so a prompt input of flexible length is refused here, unlike a
  // flexible cache output.
  if (!ids || ids->shape != ml::Shape{1, g.prefillLength}) {
    mismatch(names::prefillFile, "input input_ids must be [1, " + std::to_string(g.prefillLength) + "]");
  }
  // The prefill model returns the cache of all layers in one output per side, hence the product;
  // the decode states below hold one layer each.
  const std::int64_t cache = g.layerCount * g.layerCacheCount();
  expectCount(*models.prefill, names::prefillFile, "kv_k", cache);
  expectCount(*models.prefill, names::prefillFile, "kv_v", cache);
  const auto states = ml::ModelState::declaredStates(models.decode->description());
  for (int layer = 0; layer < g.layerCount; ++layer) {
    for (const char* side : {"kv_k_", "kv_v_"}) {
      // With two layers the names are kv_k_0, kv_v_0, kv_k_1 and kv_v_1.
      const std::string name = side + std::to_string(layer);
      const auto found = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == name; });
      // The test against `end()` comes first because the other two read through the iterator.
      if (found == states.end() || found->elementType != ml::ElementType::float16 ||
          found->count() != g.layerCacheCount()) {
        mismatch(names::decodeFile, "state " + name + " must be float16 of " + std::to_string(g.layerCacheCount()) +
                                        " values");
      }
    }
  }
  if (!models.codec->description().input("codes")) mismatch(names::codecFile, "input codes missing");
}

}  // namespace

fs::path NeuTtsModels::defaultDirectory() {
  const fs::path models = TtsCacheDirectory::ensure() / "Models";
  std::error_code error;
  quillory::files::createPrivateFolders(models, error);
  if (error) throw fs::filesystem_error("cannot create the models folder", models, error);
  return models;
}

void NeuTtsModels::ensureSpeakerSamples(const fs::path& repoDir) {
  std::error_code error;
  quillory::files::createPrivateFolders(repoDir / "samples", error);
  if (error) throw fs::filesystem_error("cannot create folder", repoDir / "samples", error);
  for (const auto speaker : NeuTtsConstants::speakers) {
    const std::string path = samplePath(speaker);
    const fs::path destination = repoDir / path;
    // A failed lookup counts as missing, so the file is then fetched.
    if (std::error_code ignored; fs::exists(destination, ignored)) continue;
    const std::string url = ModelRegistry::resolveModel(remotePath(Repo::neuTts), path, "main");
    const std::string bytes = AssetDownloader::fetchData(url, "neutts " + path, ModelHub::session(), logger());
    // Existence is the sole test on the next run, so a partly written file would pass for a
    // finished one; hence the atomic write.
    quillory::files::writeAtomically(destination, bytes);
  }
}

NeuTtsModels NeuTtsModels::load(const std::optional<fs::path>& directory, const ProgressHandler& progressHandler,
                                const ml::ModelLoader& loader, const NeuTtsGeometry& geometry) {
  const fs::path base = directory ? *directory : defaultDirectory();
  const fs::path repoDir = base / folderName(Repo::neuTts);
  // The list covers the models, the tokenizer and one sample per speaker; a single absent file
  // sends `load` down the download path.
  std::vector<std::string> required(names::requiredModels().begin(), names::requiredModels().end());
  required.emplace_back(names::tokenizerFile);
  for (const auto speaker : NeuTtsConstants::speakers) required.push_back(samplePath(speaker));
  bool complete = true;
  for (const auto& path : required) {
    std::error_code ignored;
    complete = complete && fs::exists(repoDir / path, ignored);
  }
  if (complete) {
    logger().info("NeuTTS-2E assets found in cache at " + repoDir.string());
  } else {
    logger().info("Downloading NeuTTS-2E CoreML assets from HuggingFace\u2026");
    // The hub gets `base`, while the checks and loads use the repository folder below it.
    ModelHub::download(Repo::neuTts, base, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
    ensureSpeakerSamples(repoDir);
  }

  NeuTtsModels models;
  models.repoDir = repoDir;
  models.geometry = geometry;
  // Each model gets a fresh configuration, so the units chosen for one do not carry over to the
  // next.
  const auto configured = [](ml::ComputeUnits units) {
    ml::ModelConfiguration configuration;
    configuration.computeUnits = units;
    return configuration;
  };
  models.prefill = loader.load(repoDir / names::prefillFile, configured(ml::ComputeUnits::all));
  models.decode = loader.load(repoDir / names::decodeFile, configured(ml::ComputeUnits::cpuAndGPU));
  models.codec = loader.load(repoDir / names::codecFile, configured(ml::ComputeUnits::cpuAndNeuralEngine));
  // Needs the three models in place, since it reads through their pointers.
  checkGeometry(models, geometry);
  models.tokenizer = std::make_shared<const NeuTtsBpeTokenizer>(repoDir / names::tokenizerFile);
  return models;
}

}  // namespace sonwick
