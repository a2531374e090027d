/*
 * Finds or downloads a variant's model files and keeps the loaded models. loadIfNeeded() comes
 * first: it settles the folder and loads the encoder. After that encoder() hands out that model,
 * and synthesizer() picks a bucket long enough for the frames and loads its model on first use.
 * One mutex guards the loaded models and is held during loading, so concurrent requests do not
 * load the same model twice.
 */
#include "speech/tts/inflect/InflectModelStore.h"

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/tts/inflect/InflectError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace c = InflectConstants;

const AppLogger& downloaderLogger() {
  static const AppLogger instance("InflectResourceDownloader");
  return instance;
}

// Whatever is not micro maps to nano, so a further variant would need its own case here.
Repo repoOf(InflectVariant variant) { return variant == InflectVariant::micro ? Repo::inflectMicro : Repo::inflectNano; }

std::string raw(InflectVariant variant) { return std::string(InflectVariants::rawValue(variant)); }

// A declared dimension that is fixed must be `expected`.
bool dimensionIs(const ml::FeatureDescription* feature, std::size_t index, std::int64_t expected) {
  // A size of zero or less counts as dynamic and fits any expected value: at index 1, [1, -1]
  // passes. A missing feature or a shape too short, such as [1], does not.
  return feature && feature->shape.size() > index && (feature->shape[index] <= 0 || feature->shape[index] == expected);
}

}  // namespace

fs::path InflectResourceDownloader::ensureModels(InflectVariant variant, const std::optional<fs::path>& directory,
                                                 const ProgressHandler& progressHandler) {
  fs::path root;
  if (directory) {
    // A directory given by the caller is used as it is; only the default one is created here.
    root = *directory;
  } else {
    root = TtsCacheDirectory::ensure() / "Models";
    fs::create_directories(root);
  }
  const Repo repo = repoOf(variant);
  const fs::path folder = root / folderName(repo);
  bool complete = true;
  for (const auto& name : ModelNames::Inflect::requiredModels()) {
    std::error_code error;
    // Tests presence only, not content. With the error_code form a failed lookup counts as missing
    // and leads to a download instead of an exception.
    if (!fs::exists(folder / name, error)) {
      complete = false;
      break;
    }
  }
  if (complete) {
    downloaderLogger().info("Inflect " + raw(variant) + " models found in cache at " + folder.string());
    return folder;
  }
  downloaderLogger().info("Downloading Inflect " + raw(variant) + " CoreML models from HuggingFace\u2026");
  try {
    // Takes the root, while the models are then looked for in the repo's folder beneath it.
    ModelHub::download(repo, root, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
  } catch (const std::exception& error) {
    throw InflectError::downloadFailed(error.what());
  }
  return folder;
}

InflectModelStore::InflectModelStore(InflectVariant variant, std::optional<fs::path> directory,
                                     ml::ComputeUnits computeUnits, const ml::ModelLoader& loader)
    : variant_(variant), directory_(std::move(directory)), computeUnits_(computeUnits), loader_(loader) {}

void InflectModelStore::loadIfNeeded() {
  // Held through the download and the load, so a second caller waits and then finds the encoder
  // ready.
  std::lock_guard lock(mutex_);
  if (encoderModel_) return;
  const fs::path folder = InflectResourceDownloader::ensureModels(variant_, directory_);
  repoDirectory_ = folder;
  // The 0 marks the encoder for loadModel(). If this throws, encoderModel_ stays null and the next
  // call tries again.
  encoderModel_ = loadModel(folder, std::string(ModelNames::Inflect::encoderFile), 0);
  logger_.info("Inflect " + raw(variant_) + " encoder loaded from " + folder.string());
}

InflectModelStore::ModelPtr InflectModelStore::loadModel(const fs::path& folder, const std::string& fileName,
                                                         int frames) const {
  const fs::path location = folder / fileName;
  std::error_code error;
  // Checked before loading, so a missing file is told apart from one that does not load.
  if (!fs::exists(location, error)) throw InflectError::modelFileNotFound(fileName);
  ml::ModelConfiguration configuration;
  configuration.computeUnits = computeUnits_;
  ModelPtr model;
  try {
    model = loader_.load(location, configuration);
  } catch (const std::exception& failure) {
    throw InflectError::corruptedModel(fileName, failure.what());
  }
  // The inputs are built for the variant's latent width and the bucket's frame length.
  const auto& description = model->description();
  const int channels = c::interChannels(variant_);
  // 0 stands for the encoder; any other value is the frame length the bucket's model must take. A
  // mismatch is reported here with the file name, before the model can be used.
  if (frames == 0) {
    if (!dimensionIs(description.input("tokens"), 1, c::encoderTokens)) {
      throw InflectError::corruptedModel(fileName, "input tokens is not [1, " + std::to_string(c::encoderTokens) + "]");
    }
    if (!dimensionIs(description.output("m_p"), 1, channels)) {
      throw InflectError::corruptedModel(fileName, "output m_p does not have " + std::to_string(channels) + " channels");
    }
  } else if (!dimensionIs(description.input("z_p"), 1, channels) || !dimensionIs(description.input("z_p"), 2, frames)) {
    throw InflectError::corruptedModel(fileName, "input z_p is not [1, " + std::to_string(channels) + ", " +
                                                     std::to_string(frames) + "]");
  }
  return model;
}

InflectModelStore::ModelPtr InflectModelStore::encoder() const {
  std::lock_guard lock(mutex_);
  if (!encoderModel_) throw InflectError::notInitialized();
  return encoderModel_;
}

InflectModelStore::Synthesizer InflectModelStore::synthesizer(long long frames) {
  int bucket = 0;
  // Takes the first bucket that fits, which is the smallest only while frameBuckets is in
  // ascending order.
  for (const int candidate : c::frameBuckets) {
    if (candidate >= frames) {
      bucket = candidate;
      break;
    }
  }
  // Comes before the lock and the folder check, so too many frames are reported as overflow even
  // when nothing is loaded.
  if (bucket == 0) throw InflectError::durationOverflow(frames, c::maxFrames);
  std::lock_guard lock(mutex_);
  if (const auto found = bucketModels_.find(bucket); found != bucketModels_.end()) return {found->second, bucket};
  if (!repoDirectory_) throw InflectError::notInitialized();
  ModelPtr model = loadModel(*repoDirectory_, ModelNames::Inflect::synthesizerFile(bucket), bucket);
  // Stored only after loading and checking succeed, so a failed bucket is tried again on the next
  // request.
  bucketModels_[bucket] = model;
  logger_.info("Inflect " + raw(variant_) + " synthesizer bucket f" + std::to_string(bucket) + " loaded");
  return {model, bucket};
}

void InflectModelStore::unload() {
  std::lock_guard lock(mutex_);
  // Drops the store's own references. loadIfNeeded() tests this pointer, so it can load the
  // encoder again afterwards.
  encoderModel_.reset();
  bucketModels_.clear();
}

}  // namespace sonwick
