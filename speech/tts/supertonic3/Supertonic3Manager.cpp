#include "speech/tts/supertonic3/Supertonic3Manager.h"

#include "platform/ml/ComputeUnitsName.h"
#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/HugePages.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3NoiseAhead.h"
#include "speech/tts/supertonic3/Supertonic3TextChunker.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

Supertonic3Manager::Supertonic3Manager(std::optional<fs::path> directory, ml::ComputeUnits computeUnits,
                                       Supertonic3VectorEstimator vectorEstimator, const ml::ModelLoader& loader,
                                       Supertonic3RandomBits random)
    : directory_(std::move(directory)),
      computeUnits_(computeUnits),
      vectorEstimatorOption_(vectorEstimator),
      loader_(loader),
      random_(std::move(random)) {}

std::unique_ptr<Supertonic3Manager> Supertonic3Manager::downloadAndCreate(std::optional<fs::path> cacheDirectory,
                                                                          ml::ComputeUnits computeUnits,
                                                                          Supertonic3VectorEstimator vectorEstimator) {
  auto manager = std::make_unique<Supertonic3Manager>(std::move(cacheDirectory), computeUnits, vectorEstimator);
  manager->initialize();
  return manager;
}

bool Supertonic3Manager::isAvailable() const {
  std::lock_guard lock(mutex_);
  return synthesizer_.has_value();
}

void Supertonic3Manager::initialize() {
  std::lock_guard lock(mutex_);
  if (synthesizer_) return;
  auto store = std::make_shared<Supertonic3ModelStore>(directory_, computeUnits_, vectorEstimatorOption_, loader_);
  store->loadIfNeeded();
  auto indexer = Supertonic3UnicodeProcessor::readIndexer(store->unicodeIndexerURL());
  synthesizer_.emplace(store, Supertonic3UnicodeProcessor(std::move(indexer)), random_);
  store_ = std::move(store);
  logger_.info("Supertonic-3 ready (compute units: " + ml::computeUnitsName(computeUnits_) + ")");
}

Supertonic3Manager::Result Supertonic3Manager::synthesize(const std::string& text, const std::string& language,
                                                          const Supertonic3VoiceStyle& style, int totalSteps,
                                                          float speed, float silenceDuration) {
  std::lock_guard lock(mutex_);
  if (!synthesizer_) throw Supertonic3Error::notInitialized();
  Supertonic3Synthesizer::checkArguments(totalSteps, speed);
  // Also refuses a pause too long for its sample count to be sized.
  if (const auto refusal = ArgumentRange::between(0, Supertonic3Constants::maxSilenceDuration)
                               .outside("silenceDuration", silenceDuration)) {
    throw Supertonic3Error::invalidArgument(*refusal);
  }
  const auto chunks = Supertonic3TextChunker::chunksForModel(text, language);
  if (chunks.empty()) throw Supertonic3Error::emptyText();
  const float pauseSamples = static_cast<float>(store_->config().ae.sampleRate) * silenceDuration;
  const std::size_t pause = pauseSamples >= 1.0F ? static_cast<std::size_t>(pauseSamples) : 0;
  // Every chunk is sized first (its duration predictor), so that the result is allocated once and
  // each waveform written into it once, straight from the vocoder's output.
  const Supertonic3StyleTensors styleTensors = Supertonic3Synthesizer::styleTensors(style);
  std::vector<Supertonic3PreparedChunk> prepared;
  prepared.reserve(chunks.size());
  std::size_t expected = pause * (chunks.size() - 1);
  for (const std::string& chunk : chunks) {
    prepared.push_back(synthesizer_->prepare(chunk, language, styleTensors, speed));
    expected += prepared.back().expectedSamples;
  }
  Result result;
  result.samples.reserve(expected);
  // The result's memory is faulted in once, up front, in huge pages where the kernel has them:
  // first written chunk by chunk between the model runs, it faulted page by page and cost a tenth
  // of the synthesis's model time (10,000 characters make about 100 MB). The kernel's zeroing
  // suffices; only a kernel that cannot fault in on request has the zeros written here.
  adviseHugePages(result.samples.data(), expected * sizeof(float));
  if (!populateForWriting(result.samples.data(), expected * sizeof(float))) {
    result.samples.resize(expected);
    result.samples.clear();
  }
  // Each chunk's noise is drawn while the chunk before it renders.
  Supertonic3NoiseAhead noise(prepared.size(), [&](std::size_t i) { return synthesizer_->noise(prepared[i]); });
  const std::function<Supertonic3NoisyLatent()> next = [&noise] { return noise.take(); };
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    if (i > 0) result.samples.insert(result.samples.end(), pause, 0.0F);
    const float duration = synthesizer_->render(prepared[i], styleTensors, totalSteps, next, result.samples);
    result.duration = i == 0 ? duration : (duration + silenceDuration) + result.duration;
  }
  // One line a request: a line a chunk cost a tenth of a millisecond each in the journal.
  logger_.debug("Supertonic-3 spoke " + std::to_string(prepared.size()) + " chunks, " +
                std::to_string(result.samples.size()) + " samples");
  return result;
}

void Supertonic3Manager::cleanup() {
  std::lock_guard lock(mutex_);
  if (store_) store_->unload();
  store_.reset();
  synthesizer_.reset();
}

}  // namespace sonwick
