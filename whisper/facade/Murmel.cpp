/*
 * Takes speech from audio to text: it finds or downloads a model folder, loads the feature
 * extractor, encoder, decoder and tokenizer, then runs audio through them. Construction only wires
 * the parts together; initialize() then settles the folder, prewarms if asked and loads. Audio
 * files are first turned into sample arrays, and batches, single files and voice-split chunks all
 * end in runTranscribeTask(), which loads models on demand and runs one TranscribeTask. One mutex
 * guards the model state, tokenizer, timings and progress, and the state callbacks run outside it.
 */
#include "whisper/facade/Murmel.h"

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/errors/DomainError.h"
#include "platform/json/Json.h"
#include "whisper/audio/AudioChunker.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Logging.h"
#include "whisper/core/Signposts.h"
#include "whisper/core/WhisperError.h"
#include "whisper/tokenizer/TokenizerLoader.h"

namespace murmel {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {

// Uses the steady clock, so a change of the wall clock during a load cannot distort the measured
// time.
double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}


// The compiled model of a name in the folder, or its package's model file when only that exists.
fs::path modelFile(const fs::path& folder, const std::string& name) {
  const fs::path compiled = folder / (name + ".mlmodelc");
  const fs::path package = folder / (name + ".mlpackage");
  std::error_code ec;
  // With both present the compiled model wins. With neither, the compiled path is still returned,
  // and the existence check in loadModels() names it in its error. The error_code overloads make a
  // failed lookup count as absent instead of throwing.
  if (!fs::exists(compiled, ec) && fs::exists(package, ec)) return package;
  return compiled;
}

std::vector<std::string> folders(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  // Cuts each path at its first slash, so "a/x" and "a/y" both give "a" and one model's files
  // count as one folder in download(). A path without a slash stays whole, because substr()
  // accepts npos as a length.
  for (const auto& p : paths) out.push_back(p.substr(0, p.find('/')));
  return orderedSet(out);
}

}  // namespace

// ---- construction ----

Murmel::Murmel(const MurmelConfig& config)
    : modelCompute_(config.computeOptions.value_or(ModelComputeOptions{})),
      audioInputConfig_(config.audioInputConfig.value_or(AudioInputConfig{})),
      audioProcessor_(config.audioProcessor ? config.audioProcessor : std::make_shared<AudioProcessor>()),
      featureExtractor_(config.featureExtractor ? config.featureExtractor : std::make_shared<FeatureExtractor>()),
      audioEncoder_(config.audioEncoder ? config.audioEncoder : std::make_shared<AudioEncoder>()),
      textDecoder_(config.textDecoder ? config.textDecoder : std::make_shared<TextDecoder>()),
      segmentSeeker_(config.segmentSeeker ? config.segmentSeeker : std::make_shared<SegmentSeeker>()),
      voiceActivityDetector_(config.voiceActivityDetector),
      tokenizerFolder_(config.tokenizerFolder ? config.tokenizerFolder : config.downloadBase),
      useBackgroundDownloadSession_(config.useBackgroundDownloadSession),
      loader_(config.modelLoader ? config.modelLoader : &ml::onnxLoader()) {
  // Touched only when filters were given; a decoder supplied by the caller otherwise keeps those
  // it came with.
  if (config.logitsFilters) textDecoder_->setLogitsFilters(*config.logitsFilters);
  // The level is set through a static call, so the instance constructed last decides it for the
  // others too. Without verbose it is none, whatever logLevel says.
  Logging::setLevel(config.verbose ? config.logLevel : LogLevel::none);
}

void Murmel::initialize(const MurmelConfig& config) {
  // Has to come first, since prewarming and loading both read modelFolder_.
  setupModels(config.model, config.downloadBase, config.modelRepo, config.modelToken, config.modelFolder, config.download,
              Constants::defaultRemoteConfigName, config.modelEndpoint.value_or(defaultRemoteEndpoint()));
  if (config.prewarm.value_or(false)) {
    Logging::info("Prewarming models...");
    prewarmModels();
  }
  // Without an explicit load flag, models load here only if the caller named a folder. After a
  // download they stay unloaded until loadModels() is called or the first transcription needs
  // them.
  if (config.load.value_or(config.modelFolder.has_value())) {
    Logging::info("Loading models...");
    loadModels(false);
  }
}

std::unique_ptr<Murmel> Murmel::create(const MurmelConfig& config) {
  std::unique_ptr<Murmel> instance(new Murmel(config));
  // If this throws, the unique_ptr destroys the instance, and its destructor stops the recorder.
  instance->initialize(config);
  return instance;
}

// The processor may be an object the caller supplied and still holds; recording on it stops here
// all the same.
Murmel::~Murmel() { audioProcessor_->stopRecording(); }

// ---- state ----

void Murmel::setModelState(ModelState state) {
  std::optional<ModelState> previous;
  {
    std::lock_guard lock(mutex_);
    // Reading and replacing under one lock means that, with concurrent changes, each callback is
    // told the state its own change really replaced.
    previous = modelState_;
    modelState_ = state;
  }
  // Called after the lock is released, so a callback may call modelState() or other locking
  // getters without blocking on its own thread.
  if (modelStateCallback) modelStateCallback(previous, state);
}

ModelState Murmel::modelState() const {
  std::lock_guard lock(mutex_);
  return modelState_;
}

std::shared_ptr<const WhisperTokenizer> Murmel::tokenizer() const {
  std::lock_guard lock(mutex_);
  // The returned shared_ptr keeps this tokenizer alive for a running transcription even if
  // setTokenizer() replaces it meanwhile.
  return tokenizer_;
}

void Murmel::setTokenizer(std::shared_ptr<const WhisperTokenizer> tokenizer) {
  {
    std::lock_guard lock(mutex_);
    tokenizer_ = tokenizer;
  }
  // The decoder is given the same tokenizer, so that it and tokenizer() agree. This must follow
  // the assignment above, because the pointer is moved away here.
  textDecoder_->setTokenizer(std::move(tokenizer));
}

TranscriptionTimings Murmel::currentTimings() const {
  std::lock_guard lock(mutex_);
  return currentTimings_;
}

std::shared_ptr<Progress> Murmel::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

// ---- support tables, search and download ----

std::string Murmel::deviceName() {
  // A function-local static is initialised once, and safely across threads, so the file is read a
  // single time per process. If it cannot be opened, the line stays empty and the name becomes
  // "Linux".
  static const std::string name = [] {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return line.empty() ? std::string("Linux") : line;
  }();
  return name;
}

ModelSupport Murmel::recommendedModels() {
  const std::string device = deviceName();
  Logging::debug("Running on " + device);
  // Answers from the fallback table alone; recommendedRemoteModels() is the variant that asks the
  // repository first.
  return ModelSupportConfig::fallback().modelSupport(device);
}

ModelSupportConfig Murmel::fetchModelSupportConfig(const std::string& repo, const std::optional<fs::path>& downloadBase,
                                                   const std::optional<std::string>& token,
                                                   const std::string& remoteConfigName, const std::string& endpoint) {
  const HubClient hub(downloadBase, token, endpoint, false);
  Logging::debug("Searching for config file matching \"" + remoteConfigName + "\" in " + repo);
  // From here on, any std::exception from listing, downloading or decoding is logged and answered
  // with the fallback table, so a failed lookup does not stop a caller that only wants a
  // recommendation.
  try {
    const auto paths = hub.listFiles(repo, "main", {remoteConfigName});
    if (paths.empty()) {
      Logging::info("No config files found matching \"" + remoteConfigName + "\" in " + repo + ", using fallback");
      return ModelSupportConfig::fallback();
    }
    if (paths.size() > 1) {
      std::string list = "[";
      // Quotes and joins the paths: a.json and b.json become ["a.json", "b.json"], with the
      // closing bracket added in the log line.
      for (std::size_t i = 0; i < paths.size(); ++i) list += (i ? ", \"" : "\"") + paths[i] + "\"";
      Logging::info("Multiple config files found (" + std::to_string(paths.size()) + "): " + list +
                    "]. Using first matching file: " + paths.front());
    }
    // The chosen path itself serves as the pattern, which narrows the snapshot to the one file
    // read next.
    const fs::path folder = hub.snapshot(repo, "main", {paths.front()});
    std::ifstream in(folder / paths.front(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = quillory::json::parse(text.str());
    // Thrown to reach the handler below, so that invalid JSON ends in the fallback just as a
    // failed listing does.
    if (!parsed) throw quillory::json::DecodeError("the model support configuration is not valid JSON");
    return modelSupportConfigFromJson(*parsed);
  } catch (const std::exception& error) {
    Logging::error(std::string("Fetch model support config failed with error: ") + error.what());
    return ModelSupportConfig::fallback();
  }
}

ModelSupport Murmel::recommendedRemoteModels(const std::string& repo, const std::optional<fs::path>& downloadBase,
                                             const std::optional<std::string>& token, const std::string& remoteConfigName,
                                             const std::string& endpoint) {
  const std::string device = deviceName();
  return fetchModelSupportConfig(repo, downloadBase, token, remoteConfigName, endpoint).modelSupport(device);
}

std::vector<std::string> Murmel::fetchAvailableModels(const std::string& repo, const std::vector<std::string>& matching,
                                                      const std::optional<fs::path>& downloadBase,
                                                      const std::optional<std::string>& token,
                                                      const std::string& remoteConfigName, const std::string& endpoint) {
  const auto config = fetchModelSupportConfig(repo, downloadBase, token, remoteConfigName, endpoint);
  const auto supported = config.modelSupport(deviceName()).supported;
  std::vector<std::string> names;
  // Candidates come from the support table for this device, not from a listing of the model files.
  // They are gathered pattern by pattern, so a name that matches two patterns is in the list twice
  // until orderedSet().
  for (const auto& pattern : matching) {
    for (const auto& name : supported) {
      if (globMatches(pattern, name)) names.push_back(name);
    }
  }
  return formatModelFiles(orderedSet(names));
}

fs::path Murmel::download(const std::string& variant, const std::optional<fs::path>& downloadBase, bool useBackgroundSession,
                          const std::string& repo, const std::optional<std::string>& token, const std::string& endpoint,
                          const std::function<void(const DownloadProgress&)>& progressCallback, std::stop_token stop) {
  const HubClient hub(downloadBase, token, endpoint, useBackgroundSession);
  const std::string description = repo + " (model)";
  try {
    std::string pattern = "*" + variant + "/*";
    Logging::debug("Searching for models matching \"" + pattern + "\" in " + description);
    auto found = folders(hub.listFiles(repo, "main", {pattern}, stop));
    // No match and several matches are treated alike: one narrower search follows, and its result
    // decides whether the error begins with "No" or "Multiple".
    if (found.size() != 1) {
      Logging::debug("Multiple models found matching \"" + pattern + "\"");
      pattern = "*openai*" + variant + "/*";
      Logging::debug("Searching for models matching \"" + pattern + "\" in " + description);
      found = folders(hub.listFiles(repo, "main", {pattern}, stop));
      if (found.size() != 1) {
        const WhisperError error = WhisperError::modelsUnavailable(std::string(found.empty() ? "No" : "Multiple") +
                                                                   " models found matching \"" + pattern + "\" in " +
                                                                   description);
        Logging::debug(error.errorDescription());
        throw error;
      }
    }
    const std::string folder = found.front();
    // The name comes from the remote listing and is about to become part of a glob pattern and of
    // a local path, so it is checked before either use.
    if (!HubClient::isSafeFolderName(folder)) throw WhisperError::modelsUnavailable("Unsafe model folder name " + folder);
    Logging::debug("Downloading model " + folder + "...");
    const fs::path local = hub.snapshot(repo, "main", {folder + "/*"},
                                        [&](const DownloadProgress& progress) {
                                          Logging::debug(progress.debugDescription());
                                          if (progressCallback) progressCallback(progress);
                                        },
                                        stop);
    // The snapshot answers with the folder of the whole repository; the model lies one level below
    // it.
    return local / folder;
  } catch (const WhisperError&) {
    throw;
  } catch (const std::exception& error) {
    Logging::debug(error.what());
    // Rethrown with its own type, which lets setupModels() tell a cancelled download from a failed
    // one.
    throw;
  }
}

// ---- set-up, loading, unloading ----

void Murmel::setupModels(const std::optional<std::string>& model, const std::optional<fs::path>& downloadBase,
                         const std::optional<std::string>& modelRepo, const std::optional<std::string>& modelToken,
                         const std::optional<fs::path>& modelFolder, bool download, const std::string& remoteConfigName,
                         const std::string& endpoint) {
  if (modelFolder) {
    // A given folder overrides model name, repository and download flag. Its contents are not
    // looked at until loadModels().
    modelFolder_ = *modelFolder;
    return;
  }
  // modelFolder_ is left as it was; if it is still unset, loadModels() throws "Model folder is not
  // set."
  if (!download) return;
  const std::string repo = modelRepo.value_or(Constants::defaultModelRepo);
  // The support configuration is fetched only when no model was named; its default for this device
  // then becomes the name to search for.
  const std::string name =
      model ? *model : recommendedRemoteModels(repo, downloadBase, modelToken, remoteConfigName, endpoint).defaultModel;
  try {
    modelFolder_ = Murmel::download(name, downloadBase, useBackgroundDownloadSession_, repo, modelToken, endpoint);
  } catch (const quillory::CancelledError&) {
    // Kept apart from the handler below, so that callers see a cancellation as such and not as a
    // missing model.
    throw;
  } catch (const std::exception& error) {
    throw WhisperError::modelsUnavailable(
        std::string("Model not found. Please check the model or repo name and try again.\nError: ") + describe(error));
  }
}

void Murmel::prewarmModels() { loadModels(true); }

// Serves two modes with the same steps. Prewarming passes the flag to each part, records the
// specialization times and returns before the tokenizer; a normal load records the load times and
// goes on to the tokenizer. The state changes before any check, so after a throw it is not loaded,
// and the next transcription starts a load again.
void Murmel::loadModels(bool prewarmMode) {
  setModelState(prewarmMode ? ModelState::prewarming : ModelState::loading);
  const auto start = std::chrono::steady_clock::now();
  if (!modelFolder_) throw WhisperError::modelsUnavailable("Model folder is not set.");
  Logging::debug("Loading models from " + modelFolder_->string() + " with prewarmMode: " + (prewarmMode ? "true" : "false"));
  const fs::path mel = modelFile(*modelFolder_, "MelSpectrogram");
  const fs::path encoder = modelFile(*modelFolder_, "AudioEncoder");
  const fs::path decoder = modelFile(*modelFolder_, "TextDecoder");
  // All three files are checked before the first is loaded, so a missing one stops the load before
  // any part has been touched.
  for (const auto& file : {mel, encoder, decoder}) {
    std::error_code ec;
    if (!fs::exists(file, ec)) throw WhisperError::modelsUnavailable("Model file not found at " + file.string());
  }
  // A caller's own extractor need not be a WhisperMLModel. The cast then gives null and the step
  // is skipped; the decoder and encoder below are handled the same way.
  if (auto* model = dynamic_cast<WhisperMLModel*>(featureExtractor_.get())) {
    Logging::debug("Loading feature extractor");
    model->loadModel(mel, modelCompute_.melCompute, prewarmMode, *loader_);
    Logging::debug("Loaded feature extractor");
  }
  if (auto* model = dynamic_cast<WhisperMLModel*>(textDecoder_.get())) {
    Logging::debug("Loading text decoder");
    const auto t = std::chrono::steady_clock::now();
    model->loadModel(decoder, modelCompute_.textDecoderCompute, prewarmMode, *loader_);
    // Taken only after the model has loaded, so that threads reading the state, progress or
    // timings do not wait for the whole load.
    std::lock_guard lock(mutex_);
    (prewarmMode ? currentTimings_.decoderSpecializationTime : currentTimings_.decoderLoadTime) = seconds(t);
    Logging::debug("Loaded text decoder in " + format("%.2f", currentTimings_.decoderLoadTime) + "s");
  }
  if (auto* model = dynamic_cast<WhisperMLModel*>(audioEncoder_.get())) {
    Logging::debug("Loading audio encoder");
    const auto t = std::chrono::steady_clock::now();
    model->loadModel(encoder, modelCompute_.audioEncoderCompute, prewarmMode, *loader_);
    std::lock_guard lock(mutex_);
    (prewarmMode ? currentTimings_.encoderSpecializationTime : currentTimings_.encoderLoadTime) = seconds(t);
    Logging::debug("Loaded audio encoder in " + format("%.2f", currentTimings_.encoderLoadTime) + "s");
  }
  if (prewarmMode) {
    // Has to come before the guard below, because setModelState() locks the same mutex.
    setModelState(ModelState::prewarmed);
    std::lock_guard lock(mutex_);
    currentTimings_.prewarmLoadTime = seconds(start);
    return;
  }
  // Follows both models because the variant is worked out from sizes they report, and precedes the
  // loaded state so that a tokenizer failure does not leave the instance marked as loaded.
  loadTokenizerIfNeeded();
  setModelState(ModelState::loaded);
  double loading = 0;
  {
    std::lock_guard lock(mutex_);
    // Counts an earlier prewarm as part of loading: 4 s of prewarming and 1.5 s of loading give
    // 5.5. Without a prewarm the second term is 0.
    currentTimings_.modelLoading = seconds(start) + currentTimings_.prewarmLoadTime;
    loading = currentTimings_.modelLoading;
  }
  Logging::info("Loaded models for whisper size: " + description(modelVariant_) + " in " + format("%.2f", loading) + "s");
}

void Murmel::loadTokenizerIfNeeded() {
  // A tokenizer from setTokenizer() or an earlier load is kept, and the variant and the decoder's
  // multilingual flag are then left as they are. unloadModels() does not drop it, so a reload ends
  // here too.
  if (tokenizer()) {
    Logging::debug("Tokenizer already exists on Murmel, skipping load");
    return;
  }
  const auto logitsSize = textDecoder_->logitsSize();
  const auto embedSize = audioEncoder_->embedSize();
  // Both sizes are needed to determine the variant, and the variant decides which tokenizer to
  // load.
  if (!logitsSize || !embedSize) throw WhisperError::tokenizerUnavailable();
  // A logits size of 51864 is the English-only vocabulary. Any other, such as 51865, counts as
  // multilingual, which detectLangauge() later requires.
  textDecoder_->setModelMultilingual(*logitsSize != 51864);
  modelVariant_ = variantFromVocabulary(*logitsSize, *embedSize);
  Logging::debug("Loading tokenizer for " + description(modelVariant_));
  const auto start = std::chrono::steady_clock::now();
  std::vector<fs::path> extra;
  if (modelFolder_) {
    // Additional places for the tokenizer: the model folder itself, and the folder that the
    // tokenizer's repository would have beneath it. The HubClient is used here only to work out
    // that path.
    extra.push_back(*modelFolder_);
    extra.push_back(HubClient(*modelFolder_, std::nullopt, defaultRemoteEndpoint()).localRepoFolder(tokenizerRepository(modelVariant_)));
  }
  auto loaded = loadTokenizer(modelVariant_, tokenizerFolder_, extra, useBackgroundDownloadSession_);
  double elapsed = seconds(start);
  {
    // Held in a block of its own, because setTokenizer() below takes the same mutex.
    std::lock_guard lock(mutex_);
    currentTimings_.tokenizerLoadTime = elapsed;
  }
  setTokenizer(std::move(loaded));
  Logging::debug("Loaded tokenizer in " + format("%.2f", elapsed) + "s");
}

void Murmel::unloadModels() {
  setModelState(ModelState::unloading);
  for (WhisperMLModel* model : {dynamic_cast<WhisperMLModel*>(featureExtractor_.get()),
                                dynamic_cast<WhisperMLModel*>(audioEncoder_.get()),
                                dynamic_cast<WhisperMLModel*>(textDecoder_.get())}) {
    // Null for a part that is not a WhisperMLModel, as in loadModels(). The tokenizer, timings and
    // folder stay, so a later transcription can load the models again.
    if (model) model->unloadModel();
  }
  setModelState(ModelState::unloaded);
  Logging::info("Unloaded all models");
}

void Murmel::clearState() {
  audioProcessor_->stopRecording();
  std::lock_guard lock(mutex_);
  // Resets the prewarm time as well, so a later load counts only its own duration. Models,
  // tokenizer and progress are not touched.
  currentTimings_ = TranscriptionTimings{};
}

void Murmel::loggingCallback(std::function<void(const std::string&)> callback) { Logging::setCallback(std::move(callback)); }

// ---- language detection ----

std::pair<std::string, std::map<std::string, float>> Murmel::detectLanguage(const fs::path& audioPath) {
  const auto samples = AudioProcessor::loadAudio(audioPath, SumChannels{}, 0, 30.0);
  return detectLangauge(samples);
}

// Works on a single window: the samples are padded or cut to its length, turned into a mel
// spectrogram and encoded, and the decoder is then asked for the language with only the
// start-of-transcript token as prompt. A stage that returns nothing ends the call with a
// WhisperError.
std::pair<std::string, std::map<std::string, float>> Murmel::detectLangauge(const std::vector<float>& audioArray) {
  // Comes first because loading is what sets the multilingual flag and the tokenizer checked next.
  if (modelState() != ModelState::loaded) loadModels(false);
  if (!textDecoder_->isModelMultilingual()) throw WhisperError::decodingFailed("Language detection not supported for this model");
  const auto tok = tokenizer();
  if (!tok) throw WhisperError::tokenizerUnavailable();
  const DecodingOptions options;
  DecodingInputs inputs = textDecoder_->prepareDecoderInputs({tok->specialTokens().startOfTranscriptToken});
  const std::int64_t window = featureExtractor_->windowSamples().value_or(Constants::defaultWindowSamples);
  const ml::MultiArray padded({window}, ml::ElementType::float32);
  // An empty array skips the padding and goes on with the window as it was created; for any other
  // array, a false answer ends the call.
  if (!audioArray.empty() && !audioProcessor_->padOrTrim(audioArray, 0, padded)) {
    throw WhisperError::transcriptionFailed("Audio samples are nil");
  }
  auto mel = featureExtractor_->logMelSpectrogram(padded);
  if (!mel) throw WhisperError::transcriptionFailed("Mel output is nil");
  auto encoded = audioEncoder_->encodeFeatures(*mel);
  if (!encoded) throw WhisperError::transcriptionFailed("Encoder output is nil");
  GreedyTokenSampler sampler(0, tok->specialTokens().endToken, options);
  try {
    const auto result = textDecoder_->detectLanguage(*encoded, inputs, sampler, options, 0);
    return {result.language, result.languageProbs};
  } catch (const std::exception&) {
    // Replaces any std::exception of the detection step with one fixed message. Errors from the
    // earlier stages lie outside the try and keep their own.
    throw WhisperError::decodingFailed("Language detection failed");
  }
}

// ---- batch transcription ----

std::vector<TranscriptionOutcome> Murmel::transcribeWithResults(const std::vector<fs::path>& audioPaths,
                                                                const std::optional<DecodingOptions>& options,
                                                                const ProgressCallback& callback) {
  if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::convertingAudio);
  const auto start = std::chrono::steady_clock::now();
  // Each entry holds either the samples or the exception of its file, so one unreadable file does
  // not stop the rest.
  const auto loaded = AudioProcessor::loadAudio(audioPaths, audioInputConfig_.channelMode);
  std::vector<std::vector<float>> arrays;
  for (const auto& entry : loaded) {
    // Only readable files go on, so positions in this list can differ from those in audioPaths.
    // The windowId in progress reports counts in this shorter list.
    if (const auto* samples = std::get_if<std::vector<float>>(&entry)) arrays.push_back(*samples);
  }
  const double elapsed = seconds(start);
  {
    std::lock_guard lock(mutex_);
    // Stored before transcription starts, because runTranscribeTask() gives each task a snapshot
    // of these timings.
    currentTimings_.audioLoading = elapsed;
  }
  Logging::debug("Total Audio Loading and Converting Time: " + shortest(elapsed));
  if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::transcribing);
  const auto transcribed = transcribeWithResults(arrays, options, callback);
  std::vector<TranscriptionOutcome> answer;
  // Moves on only for readable files, which puts results back in the order of the paths. If the
  // second of three files fails, transcribed holds two entries, and the answer is the first
  // result, the error, then the second result. Should results run short, an empty list fills the
  // place.
  std::size_t next = 0;
  for (const auto& entry : loaded) {
    if (const auto* error = std::get_if<std::exception_ptr>(&entry)) {
      answer.emplace_back(*error);
    } else {
      answer.push_back(next < transcribed.size() ? transcribed[next++] : TranscriptionOutcome(ResultList{}));
    }
  }
  if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::finished);
  return answer;
}

std::vector<std::optional<ResultList>> Murmel::transcribe(const std::vector<fs::path>& audioPaths,
                                                          const std::optional<DecodingOptions>& options,
                                                          const ProgressCallback& callback) {
  // An optional has no room for an exception; use transcribeWithResults() where the reason for a
  // failure matters.
  return resultsAsOptionals(transcribeWithResults(audioPaths, options, callback));
}

std::vector<TranscriptionOutcome> Murmel::transcribeWithResults(const std::vector<std::vector<float>>& audioArrays,
                                                                const std::optional<DecodingOptions>& options,
                                                                const ProgressCallback& callback) {
  // Repeats the options once per array, since transcribeWithOptions() insists on equal lengths.
  // Without offsets, the seek values of reported segments are passed on unchanged.
  return transcribeWithOptions(audioArrays, std::vector<std::optional<DecodingOptions>>(audioArrays.size(), options),
                               std::nullopt, callback);
}

std::vector<std::optional<ResultList>> Murmel::transcribe(const std::vector<std::vector<float>>& audioArrays,
                                                          const std::optional<DecodingOptions>& options,
                                                          const ProgressCallback& callback) {
  return resultsAsOptionals(transcribeWithResults(audioArrays, options, callback));
}

std::vector<TranscriptionOutcome> Murmel::transcribeWithOptions(const std::vector<std::vector<float>>& audioArrays,
                                                                const std::vector<std::optional<DecodingOptions>>& optionsArray,
                                                                const std::optional<std::vector<std::int64_t>>& seekOffsets,
                                                                const ProgressCallback& callback) {
  if (optionsArray.size() != audioArrays.size()) {
    // A mismatch is returned and not thrown, as one single outcome, so the length of the answer
    // then says nothing about the number of arrays.
    return {std::make_exception_ptr(
        WhisperError::transcriptionFailed("The number of audio arrays and decoding options must be balanced."))};
  }
  if (seekOffsets && seekOffsets->size() != audioArrays.size()) {
    return {std::make_exception_ptr(
        WhisperError::transcriptionFailed("The number of audio arrays and seek offset indexes must be balanced."))};
  }
  std::int64_t batch = 0;
  // The largest worker count among the options applies to the whole batch; missing options count
  // as 0.
  for (const auto& o : optionsArray) batch = std::max<std::int64_t>(batch, o ? o->concurrentWorkerCount : 0);
  // With no count given, all arrays run in one round. Otherwise rounds have at most that many:
  // five arrays with a count of 2 run as 2, 2 and 1.
  const std::size_t size = batch > 0 ? static_cast<std::size_t>(batch) : std::max<std::size_t>(1, audioArrays.size());
  // Sized in advance so that each worker writes only its own slot. That needs no lock, and the
  // order follows the input whichever worker ends first.
  std::vector<TranscriptionOutcome> answer(audioArrays.size());
  for (std::size_t first = 0; first < audioArrays.size(); first += size) {
    // A jthread joins when destroyed, so the end of this loop body waits for the whole round
    // before the next one starts. It also keeps the locals that the workers capture by reference
    // alive long enough.
    std::vector<std::jthread> workers;
    for (std::size_t k = first; k < std::min(audioArrays.size(), first + size); ++k) {
      ProgressCallback forward;
      if (callback) {
        forward = [callback, k](const TranscriptionProgress& p) {
          TranscriptionProgress copy = p;
          // Replaced by the array's index, so that one callback can tell the arrays apart. Workers
          // of the same round may report at the same time, so the callback has to cope with
          // concurrent calls.
          copy.windowId = static_cast<std::int64_t>(k);
          return callback(copy);
        };
      }
      SegmentCallback segments = segmentDiscoveryCallback;
      if (seekOffsets && segments) {
        // A chunk's segments count seek from the start of the chunk; adding its offset places them
        // in the whole audio. With an offset of 480000, a seek of 16000 is reported as 496000. The
        // shift is made on a copy, and start and end are passed on as they are.
        segments = [segments, offset = (*seekOffsets)[k]](const std::vector<TranscriptionSegment>& list) {
          auto moved = list;
          for (auto& s : moved) s.seek += offset;
          segments(moved);
        };
      }
      workers.emplace_back([this, &audioArrays, &optionsArray, &answer, k, forward, segments] {
        try {
          answer[k] = transcribe(audioArrays[k], optionsArray[k], forward, segments);
        } catch (...) {
          // An exception that left the thread's function would terminate the program, so it
          // becomes the outcome of this array and the others go on.
          answer[k] = std::current_exception();
        }
      });
    }
  }
  return answer;
}

// ---- single transcription ----

ResultList Murmel::transcribe(const fs::path& audioPath, const std::optional<DecodingOptions>& options,
                              const ProgressCallback& callback, std::stop_token stop) {
  if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::convertingAudio);
  const auto start = std::chrono::steady_clock::now();
  std::vector<float> samples;
  std::exception_ptr failure;
  try {
    samples = AudioProcessor::loadAudioAsFloatArray(audioPath, audioInputConfig_.channelMode);
  } catch (...) {
    // Held back so that loading time and memory use are recorded for a failed load too. It is
    // rethrown below, before the transcribing state is announced.
    failure = std::current_exception();
  }
  const double elapsed = seconds(start);
  {
    std::lock_guard lock(mutex_);
    currentTimings_.audioLoading = elapsed;
  }
  Logging::debug("Audio loading and convert time: " + shortest(elapsed));
  Logging::logMemoryUsage("Audio Loading and Convert");
  if (failure) std::rethrow_exception(failure);
  if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::transcribing);
  try {
    // The empty segment callback makes the overload below fall back to segmentDiscoveryCallback.
    auto results = transcribe(samples, options, callback, {}, stop);
    if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::finished);
    return results;
  } catch (...) {
    // Reported on failure as on success, so a listener that has seen transcribing also learns that
    // the run has ended.
    if (transcriptionStateCallback) transcriptionStateCallback(TranscriptionState::finished);
    throw;
  }
}

ResultList Murmel::transcribe(const std::vector<float>& audioArray, const std::optional<DecodingOptions>& options,
                              const ProgressCallback& callback, const SegmentCallback& segmentCallback, std::stop_token stop) {
  const auto interval = transcribeTaskSignposter().interval("TranscribeAudio");
  const std::int64_t window = featureExtractor_->windowSamples().value_or(Constants::defaultWindowSamples);
  ResultList results;
  // Splitting needs more than one window of audio as well as options that ask for vad. Audio of
  // exactly one window, or a call without options, goes through runTranscribeTask() in one piece.
  if (static_cast<std::int64_t>(audioArray.size()) > window && options &&
      options->chunkingStrategy == ChunkingStrategy::vad) {
    auto vad = voiceActivityDetector_ ? voiceActivityDetector_ : std::make_shared<EnergyVAD>(16000, 1600, 0, 0.02f);
    const VADAudioChunker chunker(16000, vad);
    const auto chunks = chunker.chunkAll(audioArray, window, options);
    Logging::debug("Found " + std::to_string(chunks.size()) + " VAD chunks");
    {
      auto shared = progress();
      // Raised but not lowered here, since other runs may share this object: a total of 8 stays 8
      // when 3 chunks are found. Each chunk later fills one unit through its own child progress.
      shared->setTotalUnitCount(std::max<std::int64_t>(shared->totalUnitCount(), static_cast<std::int64_t>(chunks.size())));
    }
    DecodingOptions chunkOptions = *options;
    // Clip times refer to the whole audio, and chunkAll() has already received them with the
    // options. Left in place, they would be applied again within each chunk.
    chunkOptions.clipTimestamps.clear();
    std::vector<std::vector<float>> arrays;
    std::vector<std::int64_t> offsets;
    for (const auto& chunk : chunks) {
      arrays.push_back(chunk.audioSamples);
      offsets.push_back(chunk.seekOffsetIndex);
    }
    // Each chunk comes back through transcribe(); one no longer than the window takes the other
    // branch, which ends the recursion.
    const auto outcomes = transcribeWithOptions(arrays, std::vector<std::optional<DecodingOptions>>(arrays.size(), chunkOptions),
                                                offsets, callback);
    // Outcomes and chunks are in the same order, which the chunker needs to match each result with
    // its offset.
    results = chunker.updateSeekOffsetsForResults(outcomes, chunks);
  } else {
    // A callback passed in goes before the instance-wide one; transcribeWithOptions() relies on
    // this to deliver segments with shifted seek values.
    results = runTranscribeTask(audioArray, options, callback, segmentCallback ? segmentCallback : segmentDiscoveryCallback, stop);
  }
  // Chunks carry the same verbose flag, so each logs its own results before the combined list
  // appears here.
  if (options && options->verbose) {
    Logging::info("Total Transcription Results: " + std::to_string(results.size()));
    for (std::size_t i = 0; i < results.size(); ++i) {
      Logging::debug("[Result " + std::to_string(i) + "]");
      results[i]->logSegments();
    }
  }
  return results;
}

std::unique_ptr<TranscribeTask> Murmel::setupTranscribeTask(const TranscriptionTimings& currentTimings,
                                                            std::shared_ptr<Progress> progress,
                                                            std::shared_ptr<AudioProcessing> audioProcessor,
                                                            std::shared_ptr<AudioEncoding> audioEncoder,
                                                            std::shared_ptr<FeatureExtracting> featureExtractor,
                                                            std::shared_ptr<SegmentSeeking> segmentSeeker,
                                                            std::shared_ptr<TextDecoding> textDecoder,
                                                            std::shared_ptr<const WhisperTokenizer> tokenizer) {
  // Reads no member of its own; everything the task works with arrives as an argument.
  return std::make_unique<TranscribeTask>(currentTimings, std::move(progress), std::move(audioProcessor),
                                          std::move(audioEncoder), std::move(featureExtractor), std::move(segmentSeeker),
                                          std::move(textDecoder), std::move(tokenizer));
}

ResultList Murmel::runTranscribeTask(const std::vector<float>& audioArray, const std::optional<DecodingOptions>& options,
                                     const ProgressCallback& callback, const SegmentCallback& segmentCallback,
                                     std::stop_token stop) {
  // Lets an instance created without loading transcribe at once. Any state other than loaded leads
  // here, prewarmed included.
  if (modelState() != ModelState::loaded) loadModels(false);
  const auto tok = tokenizer();
  if (!tok) throw WhisperError::tokenizerUnavailable();
  // Installs a new object instead of resetting the old one, so the next run starts from zero while
  // anyone still holding the old pointer keeps what they were watching.
  auto replaceProgress = [this] {
    std::lock_guard lock(mutex_);
    progress_ = std::make_shared<Progress>();
  };
  // Checked before a child is attached, so that a run stopped in advance adds no unit of work that
  // would never finish.
  if (stop.stop_requested()) {
    replaceProgress();
    throw quillory::CancelledError();
  }
  auto child = std::make_shared<Progress>();
  const auto shared = progress();
  // Guarantees a unit for the child to fill. In a chunked run the total already covers the chunks,
  // so with 8 of them each child stands for one eighth.
  shared->setTotalUnitCount(std::max<std::int64_t>(shared->totalUnitCount(), 1));
  shared->addChild(child, 1);
  // The task starts from a copy of the timings, which carries the load and audio times measured so
  // far into its own figures.
  auto task = setupTranscribeTask(currentTimings(), child, audioProcessor_, audioEncoder_, featureExtractor_, segmentSeeker_,
                                  textDecoder_, tok);
  task->segmentDiscoveryCallback = segmentCallback;
  std::shared_ptr<TranscriptionResult> result;
  try {
    result = task->run(audioArray, options, callback, stop);
  } catch (const quillory::CancelledError&) {
    replaceProgress();
    throw;
  }
  if (options && options->verbose) result->logTimings();
  // With several chunks this holds only once the shared object's whole total is done, so earlier
  // chunks leave it in place for the others.
  if (shared->isFinished()) {
    std::lock_guard lock(mutex_);
    // Another worker may have installed a new object by now; the comparison keeps this run from
    // discarding it.
    if (progress_ == shared) progress_ = std::make_shared<Progress>();
  }
  // A list of one, so that whole and chunked runs give callers the same shape.
  return {result};
}

}  // namespace murmel
