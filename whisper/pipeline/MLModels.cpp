/*
 * Holds a loaded model behind a mutex and runs the feature extractor and the audio encoder through
 * it. A prediction takes its own shared reference first, then wraps its input under the model's
 * feature name and reads the named output back. Loading and unloading merely swap the held
 * pointer, so they may happen while a prediction is running.
 */
#include "whisper/pipeline/MLModels.h"

#include "platform/errors/DomainError.h"
#include "whisper/pipeline/ModelRecords.h"
#include "whisper/core/Signposts.h"
#include "whisper/core/WhisperError.h"

namespace murmel {

namespace ml = quillory::ml;

std::string description(ModelState state) {
  switch (state) {
    case ModelState::unloading: return "Unloading";
    case ModelState::unloaded: return "Unloaded";
    case ModelState::loading: return "Loading";
    case ModelState::loaded: return "Loaded";
    case ModelState::prewarming: return "Specializing";
    case ModelState::prewarmed: return "Specialized";
    case ModelState::downloading: return "Downloading";
    case ModelState::downloaded: return "Downloaded";
  }
  // Reached only for a value outside the enumeration; without a default label, compilers can warn
  // about an enumerator left out above.
  return {};
}

// Returns a counted reference taken under the lock, so the model outlives a concurrent unload for
// as long as the caller holds it.
std::shared_ptr<ml::Model> WhisperMLModel::model() const {
  std::lock_guard lock(mutex_);
  return model_;
}

void WhisperMLModel::setModel(std::shared_ptr<ml::Model> model) {
  std::lock_guard lock(mutex_);
  model_ = std::move(model);
}

void WhisperMLModel::loadModel(const std::filesystem::path& at, ml::ComputeUnits computeUnits, bool prewarmMode,
                               const ml::ModelLoader& loader) {
  ml::ModelConfiguration config;
  config.computeUnits = computeUnits;
  // Loading happens outside the lock, so readers are not blocked and keep getting the previous
  // model until the swap.
  auto loaded = loader.load(at, config);
  // Prewarming also clears a model that was loaded before, since it stores null.
  setModel(prewarmMode ? nullptr : std::move(loaded));
}

void WhisperMLModel::unloadModel() { setModel(nullptr); }

// The raw pointer is only borrowed. Callers pass model().get(), whose temporary reference lasts
// until the full expression ends, which covers this call.
std::optional<std::int64_t> featureDimension(const ml::Model* model, const std::string& name, bool input,
                                             std::size_t dimension) {
  if (!model) return std::nullopt;
  const ml::FeatureDescription* feature = input ? model->description().input(name) : model->description().output(name);
  if (!feature || feature->shape.size() <= dimension) return std::nullopt;
  return feature->shape[dimension];
}

std::optional<std::int64_t> FeatureExtractor::melCount() const {
  return featureDimension(model().get(), "melspectrogram_features", false, 1);
}

std::optional<std::int64_t> FeatureExtractor::windowSamples() const {
  return featureDimension(model().get(), "audio", true, 0);
}

std::optional<ml::MultiArray> FeatureExtractor::logMelSpectrogram(const ml::MultiArray& audio, std::stop_token stop) {
  auto m = model();
  if (!m) throw WhisperError::modelsUnavailable("Models are unavailable");
  // Cancellation is checked once, before the prediction; a stop requested later does not interrupt
  // it. A missing model is reported first, even when a stop is pending.
  if (stop.stop_requested()) throw quillory::CancelledError();
  const auto interval = featureExtractorSignposter().interval("ExtractAudioFeatures");
  return MelSpectrogramOutput(m->predict(MelSpectrogramInput(audio))).melspectrogramFeatures();
}

std::optional<std::int64_t> AudioEncoder::embedSize() const {
  return featureDimension(model().get(), "encoder_output_embeds", false, 1);
}

std::optional<std::int64_t> AudioEncoder::sequenceLength() const {
  return featureDimension(model().get(), "encoder_output_embeds", false, 3);
}

std::optional<ml::MultiArray> AudioEncoder::encodeFeatures(const ml::MultiArray& features, std::stop_token stop) {
  // The local reference keeps the model alive through the prediction, as in the feature extractor.
  auto m = model();
  if (!m) throw WhisperError::modelsUnavailable("Models are unavailable");
  if (stop.stop_requested()) throw quillory::CancelledError();
  const auto interval = audioEncodingSignposter().interval("EncodeAudio");
  return AudioEncoderOutput(m->predict(AudioEncoderInput(features))).encoder_output_embeds();
}

NamedInputs::NamedInputs(std::initializer_list<std::pair<const char*, ml::MultiArray>> features) {
  for (const auto& [name, value] : features) features_.emplace_back(name, value);
}

std::set<std::string> NamedInputs::featureNames() const {
  std::set<std::string> names;
  for (const auto& f : features_) names.insert(f.first);
  return names;
}

std::optional<ml::MultiArray> NamedInputs::featureValue(const std::string& name) const {
  // A linear search in insertion order; if a name was given twice, the first value wins.
  for (const auto& f : features_) {
    if (f.first == name) return f.second;
  }
  return std::nullopt;
}

}  // namespace murmel
